// The settings pages' performance graph and gear chart, with the chart
// lines, curves, figure lines, text and palette standing in and logging
// (the palette answers entry << 16 | level) and the C library's sprintf
// and strlen the game's. The figures, scales and texts are synthetic; the
// expected places are worked out from the charts' rules in the comments,
// and every call of a set of cases is compared with the independent model
// tests/game/tamain/settings/gen_charts.py (its output chart_model.inc).
#include "game/tamain/settings/chart_scale.h"
#include "game/tamain/settings/graph_record.h"
#include "perf_charts_test.routines.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/settings/chart_case.h"
#include "tests/game/tamain/tamain_kit.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEntry = 0x80124000, kRecord = 0x80125000;
constexpr int32_t kX = 100, kY = 50;

struct Line {
  int32_t x0, y0, x1, y1;
  uint32_t palette, level;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "(" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ") pal " << l.palette << " level "
           << l.level;
}
struct Text {
  uint32_t entry;
  int32_t x, y;
  std::string s;
  bool cells;
  bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Text& t) {
  return o << std::hex << t.entry << std::dec << " " << t.x << "," << t.y << " '" << t.s << "'" << (t.cells ? " cells" : "");
}
struct Curve {
  uint32_t segments, xs, ys, palette, level;
  int16_t scale[4];
};

class ChartsTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    plant_format_tables();
    put_str(0x8008dec0, "%d");
    put_str(0x8008dec4, "G%d");
    put_str(0x800bcf65, "%drpm");
    for (uint32_t at : {0x800bcf4eu, 0x800bcf74u, 0x800bcf6bu, 0x800bcf81u, 0x800bcf85u, 0x800bcf7au, 0x800bcf95u,
                        0x800bcf5cu, 0x800bcf60u}) {
      char text[8];
      std::snprintf(text, sizeof text, "L%02x", at & 0xFF);  // 3 letters: 0x800bcf81 is 4 bytes from the next
      put_str(at, text);
    }
    // The scale templates' multipliers (divisors replaced by the charts).
    sh(0x8008decc + kChartXMul, 95), sh(0x8008decc + kChartYMul, 100);
    sh(0x8008deb8 + kChartXMul, 110), sh(0x8008deb8 + kChartYMul, 74), sh(0x8008deb8 + kChartXDiv, 350);
    for (uint32_t i = 0; i < 7; ++i) sw(0x8009363c + 4 * i, 1 + i);
    log_.add(TA_SLOT(tamain_8004c39c), "line", 0, [this](CPU* c) {
      lines.push_back({int32_t(c->a3()), int32_t(arg<4>(c)), int32_t(arg<5>(c)), int32_t(arg<6>(c)), arg<8>(c),
                       arg<9>(c)});
      EXPECT_EQ(c->a0(), kEntry);
      EXPECT_EQ(c->a1(), uint32_t(kX));
      const uint32_t sc = arg<7>(c);
      add("line %d,%d %d,%d scale %d %d %d %d pal %u level %u", int32_t(c->a3()), int32_t(arg<4>(c)),
          int32_t(arg<5>(c)), int32_t(arg<6>(c)), int16_t(lhu(sc)), int16_t(lhu(sc + 2)), int16_t(lhu(sc + 4)),
          int16_t(lhu(sc + 6)), arg<8>(c), arg<9>(c));
    });
    log_.add(TA_SLOT(tamain_8004cd44), "curve", 0, [this](CPU* c) {
      const uint32_t sc = arg<7>(c);
      curves.push_back({arg<4>(c), arg<5>(c), arg<6>(c), arg<8>(c), c->a3(),
                        {int16_t(lhu(sc)), int16_t(lhu(sc + 2)), int16_t(lhu(sc + 4)), int16_t(lhu(sc + 6))}});
      const uint32_t ys = arg<6>(c) - kRecord - kGraphCurves;
      add("curve %u of %s pal %u level %u scale %d %d %d %d", arg<4>(c),
          ys == kEfPointPower ? "power" : ys == kEfPointTorque ? "torque" : "?", arg<8>(c), c->a3(),
          int16_t(lhu(sc)), int16_t(lhu(sc + 2)), int16_t(lhu(sc + 4)), int16_t(lhu(sc + 6)));
    });
    log_.add(TA_SLOT(tamain_8004ce1c), "figure", 0, [this](CPU* c) {
      readouts.push_back(std::to_string(c->a1()) + "," + std::to_string(c->a2()) + " " + std::to_string(arg<4>(c)) +
                         " " + get_str(arg<5>(c)) + " pal " + std::to_string(arg<7>(c)));
      add("figure %d,%d level %u %d '%s' '%s' pal %u '%s'", int32_t(c->a1()), int32_t(c->a2()), c->a3(),
          int32_t(arg<4>(c)), get_str(arg<5>(c)).c_str(), get_str(arg<6>(c)).c_str(), arg<7>(c),
          get_str(arg<8>(c)).c_str());
    });
    log_.add(TA_SLOT(tamain_8003a874), "big", 0, [this](CPU* c) {
      texts.push_back({c->a0(), int32_t(c->a1()), int32_t(c->a2()), get_str(c->a3()), false});
      add("big %s %d,%d '%s'", entry_name(c->a0()), int32_t(c->a1()), int32_t(c->a2()), get_str(c->a3()).c_str());
    });
    log_.add(TA_SLOT(tamain_8003a924), "cells", 0, [this](CPU* c) {
      EXPECT_EQ(arg<4>(c), 7u);
      EXPECT_EQ(arg<5>(c), 1u);
      texts.push_back({c->a0(), int32_t(c->a1()), int32_t(c->a2()), get_str(c->a3()), true});
      add("cells %s %d,%d '%s'", entry_name(c->a0()), int32_t(c->a1()), int32_t(c->a2()), get_str(c->a3()).c_str());
    });
    log_.add(TA_SLOT(tamain_80035360), "palette", 0, [](CPU* c) { c->v0() = c->a0() << 16 | c->a1(); });
    log_.add(TA_SLOT(tamain_8006c854), "colour");
    log_.add(TA_SLOT(tamain_8006c770), "size");
    log_.add(TA_SLOT(tamain_8006f4d0), "fill");
  }
  // Lines of a palette.
  std::vector<Line> of(uint32_t palette) const {
    std::vector<Line> out;
    for (const Line& l : lines)
      if (l.palette == palette) out.push_back(l);
    return out;
  }
  std::vector<Text> texts_at(bool cells, uint32_t entry) const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.cells == cells && t.entry == entry) out.push_back(t);
    return out;
  }
  void clear() {
    lines.clear(), curves.clear(), readouts.clear(), texts.clear(), calls.clear();
  }
  // Each call as the model writes it.
  template <typename... V>
  void add(const char* format, V... v) {
    char b[256];
    std::snprintf(b, sizeof b, format, v...);
    calls.push_back(b);
  }
  static const char* entry_name(uint32_t e) { return e == kEntry ? "e" : e == kEntry + 4 ? "e+4" : "?"; }
  std::vector<std::string> calls;
  SlotLog log_;
  std::vector<Line> lines;
  std::vector<Curve> curves;
  std::vector<std::string> readouts;
  std::vector<Text> texts;
};

// ---------------------------------------------------------------------------
// The graph.

class GraphTest : public ChartsTest {
 protected:
  void record(int32_t s, int16_t p, int16_t t, int16_t points = 9) {
    sw(kRecord + kGraphRpmScale, uint32_t(s));
    sh(kRecord + kGraphPowerScale, uint32_t(p));
    sh(kRecord + kGraphTorqueScale, uint32_t(t));
    sh(kRecord + kGraphCurves + kEfPoints, uint32_t(points));
  }
  void draw(bool framed, bool readouts_on, uint32_t b = 200) {
    clear();
    guest_call(tamain_8004cfe8, {kEntry, uint32_t(kX), uint32_t(kY), b, kRecord, 180, 300, 60, 300, 90,
                                 framed ? 1u : 0u, readouts_on ? 1u : 0u});
  }
};

// S 7,500: grid lines at 2,000, 4,000 and 6,000, figures at x + k x 190,000
// / S - 4 (25, 50, 76); S 2,000: none.
TEST_F(GraphTest, EngineSpeedGridBelowTheScaleOnly) {
  record(7500, 400, 300);
  draw(true, false);
  const std::vector<Line> grid = of(5);
  ASSERT_GE(grid.size(), 3u);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(grid[size_t(k - 1)], (Line{2000 * k, 0, 2000 * k, 400, 5, 100})) << k;
  const std::vector<Text> big = texts_at(false, kEntry);
  ASSERT_EQ(big.size(), 4u);  // the label, then the figures
  EXPECT_EQ(big[0], (Text{kEntry, kX + 76, kY + 91, "L6b", false}));
  EXPECT_EQ(big[1], (Text{kEntry, kX + 21, kY + 102, "2", false}));
  EXPECT_EQ(big[2], (Text{kEntry, kX + 46, kY + 102, "4", false}));
  EXPECT_EQ(big[3], (Text{kEntry, kX + 72, kY + 102, "6", false}));
  record(2000, 400, 300);
  draw(true, false);
  EXPECT_EQ(texts_at(false, kEntry).size(), 1u);
  for (const Line& l : of(5)) EXPECT_EQ(l.x0, 0) << l;  // only the torque grid's horizontals
}

// Power figures every 100 below a scale of 600, every 200 from 601, right-
// aligned to end at x - 1, at y + 100 - 95 v / P - 4, in the next entry.
TEST_F(GraphTest, PowerGridStepsBy100UpTo600And200Above) {
  record(6000, 600, 300);
  draw(true, false);
  std::vector<Line> grid = of(7);
  ASSERT_EQ(grid.size(), 5u);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(grid[size_t(k - 1)], (Line{0, 100 * k, 6000, 100 * k, 7, 100}));
  std::vector<Text> figures = texts_at(true, kEntry + 4);
  ASSERT_GE(figures.size(), 5u);
  EXPECT_EQ(figures[0], (Text{kEntry + 4, kX - 1 - 21, kY + 100 - 15 - 4, "100", true}));  // 9,500 / 600 = 15
  EXPECT_EQ(figures[4], (Text{kEntry + 4, kX - 1 - 21, kY + 100 - 79 - 4, "500", true}));  // 47,500 / 600 = 79
  record(6000, 601, 300);
  draw(true, false);
  grid = of(7);
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid[2].y0, 600);
}

// The torque figures go one step past the scale: 250 gives 10, 20 and 30 at
// x + 101, y + 100 - 80 v / T - 4.
TEST_F(GraphTest, TorqueFiguresGoOneStepPastTheScale) {
  record(6000, 400, 250);
  draw(true, false);
  std::vector<Text> right;
  for (const Text& t : texts_at(true, kEntry + 4))
    if (t.x == kX + 101) right.push_back(t);
  ASSERT_EQ(right.size(), 3u);
  EXPECT_EQ(right[0], (Text{kEntry + 4, kX + 101, kY + 100 - 32 - 4, "10", true}));   // 8,000 / 250
  EXPECT_EQ(right[1], (Text{kEntry + 4, kX + 101, kY + 100 - 64 - 4, "20", true}));
  EXPECT_EQ(right[2], (Text{kEntry + 4, kX + 101, kY + 100 - 96 - 4, "30", true}));
  // Their grid lines: palette 5 horizontals after the (absent) vertical grid.
  std::vector<Line> horizontal;
  for (const Line& l : of(5))
    if (l.x0 == 0) horizontal.push_back(l);
  ASSERT_EQ(horizontal.size(), 3u);
  EXPECT_EQ(horizontal[2], (Line{0, 300, 6000, 300, 5, 100}));
}

// The curves through the record's points with the scale as each stage sets
// it; with both flags clear nothing else.
TEST_F(GraphTest, CurvesOnlyWithBothFlagsClear) {
  record(6000, 400, 300, 9);
  draw(false, false);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(readouts.empty());
  ASSERT_EQ(curves.size(), 2u);
  const Curve& p = curves[0];
  EXPECT_EQ(p.segments, 8u);
  EXPECT_EQ(p.xs, kRecord + kGraphCurves + kEfPointRpm);
  EXPECT_EQ(p.ys, kRecord + kGraphCurves + kEfPointPower);
  EXPECT_EQ(p.palette, 2u);
  EXPECT_EQ(p.level, 180u);
  EXPECT_EQ((std::vector<int16_t>(p.scale, p.scale + 4)), (std::vector<int16_t>{95, 95, 6000, 400}));
  const Curve& t = curves[1];
  EXPECT_EQ(t.ys, kRecord + kGraphCurves + kEfPointTorque);
  EXPECT_EQ(t.palette, 4u);
  EXPECT_EQ((std::vector<int16_t>(t.scale, t.scale + 4)), (std::vector<int16_t>{95, 80, 6000, 300}));
}

// The readouts: the peak power formatted, the peak torque in tenths as
// "W / 10" "." "W mod 10".
TEST_F(GraphTest, ReadoutsOfThePeaks) {
  record(6000, 400, 300);
  for (auto [w, text] : {std::pair{300, "30.0"}, std::pair{295, "29.5"}, std::pair{7, "0.7"}}) {
    sh(kRecord + kGraphCurves + kEfPeakPower, 412);
    sh(kRecord + kGraphCurves + kEfPeakPowerRpm, 6100);
    sh(kRecord + kGraphCurves + kEfPeakTorque, uint32_t(w));
    sh(kRecord + kGraphCurves + kEfPeakTorqueRpm, 4300);
    draw(false, true);
    EXPECT_EQ(readouts, (std::vector<std::string>{"300,60 6100 412 pal 2", std::string("300,90 4300 ") + text + " pal 4"}));
  }
}

// ---------------------------------------------------------------------------
// The gear chart.

class GearChartTest : public ChartsTest {
 protected:
  // n gears: gear i starts at 2,000 + 100 i rpm and 40 i road speed and ends
  // at the top speed M (the last gear's end) - 10 (n - 1 - i) rpm, road 40 i + 30.
  void gears(int32_t n, int16_t top) {
    gears_ = [=](CPU* c) {
      const uint32_t g = c->a1();
      sw(g, uint32_t(n));
      for (int32_t i = 0; i < n; ++i) {
        sh(g + 4 + 2 * uint32_t(i), uint32_t(2000 + 100 * i));
        sh(g + 18 + 2 * uint32_t(i), uint32_t(top - 10 * (n - 1 - i)));
        sh(g + 32 + 2 * uint32_t(i), uint32_t(40 * i));
        sh(g + 46 + 2 * uint32_t(i), uint32_t(40 * i + 30));
      }
    };
  }
  void draw(uint32_t marked, uint32_t b = 200) {
    clear();
    StandIn figures(TA_SLOT(tamain_80058b10), [this](CPU* c) {
      EXPECT_EQ(c->a0(), 0x800bb880u);
      gears_(c);
    });
    guest_call(tamain_8004c530, {kEntry, uint32_t(kX), uint32_t(kY), b, marked, 20, 150});
  }
  std::function<void(CPU*)> gears_;
};

TEST_F(GearChartTest, OneLineAGearAndTheMarkedGearsSpeeds) {
  gears(5, 8000);
  draw(2);
  const std::vector<Line> gear_lines = of(2), marked = of(4), marks = of(7);
  ASSERT_EQ(gear_lines.size(), 4u);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0], (Line{80, 2200, 110, 7980, 4, 200}));
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0], (Line{0, 7980, 110, 7980, 7, 100}));
  EXPECT_EQ(marks[1], (Line{0, 2200, 80, 2200, 7, 100}));
  // Their figures end at x - 1: 7,980 at y + 80 - 74 x 7,980 / 8,000 - 4 = y + 3.
  const std::vector<Text> left = texts_at(true, kEntry);
  EXPECT_EQ(left[1], (Text{kEntry, kX - 1 - 28, kY + 80 - 73 - 4, "7980", true}));
  EXPECT_EQ(left[2], (Text{kEntry, kX - 1 - 28, kY + 80 - 20 - 4, "2200", true}));  // 162,800 / 8,000 = 20
}

// Cursor 7 of 7 gears marks none.
TEST_F(GearChartTest, ACursorPastTheGearsMarksNone) {
  gears(7, 8000);
  draw(7);
  EXPECT_EQ(of(2).size(), 7u);
  EXPECT_TRUE(of(4).empty());
  EXPECT_TRUE(of(7).empty());
}

// Three road-speed lines always; engine-speed lines by 2,000 below M over
// 2,000; the top line always.
TEST_F(GearChartTest, GridOfRoadAndEngineSpeeds) {
  gears(5, 8000);
  draw(9);
  std::vector<Line> grid = of(5);
  // Road 100, 200, 300 up to 80 M / 74 = 8,648; engine 2,000, 4,000, 6,000; the top.
  ASSERT_EQ(grid.size(), 7u);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(grid[size_t(k - 1)], (Line{100 * k, 0, 100 * k, 8648, 5, 100}));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(grid[size_t(k + 2)], (Line{0, 2000 * k, 350, 2000 * k, 5, 100}));
  EXPECT_EQ(grid[6], (Line{0, 8000, 350, 8000, 5, 100}));
  // Road figures at x + k x 11,000 / 350 - 16: 31, 62, 94.
  const std::vector<Text> big = texts_at(false, kEntry);
  ASSERT_EQ(big.size(), 4u);
  EXPECT_EQ(big[1], (Text{kEntry, kX + 15, kY + 80, "100", false}));
  EXPECT_EQ(big[2], (Text{kEntry, kX + 46, kY + 80, "200", false}));
  EXPECT_EQ(big[3], (Text{kEntry, kX + 78, kY + 80, "300", false}));
  // Engine figures in the next entry at y + 80 - k x 148,000 / M.
  const std::vector<Text> next = texts_at(true, kEntry + 4);
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(next[0], (Text{kEntry + 4, kX - 1 - 28, kY + 80 - 18, "2000", true}));
  EXPECT_EQ(next[2], (Text{kEntry + 4, kX - 1 - 28, kY + 80 - 55, "6000", true}));  // 444,000 / 8,000
  gears(5, 2000);
  draw(9);
  grid = of(5);
  ASSERT_EQ(grid.size(), 4u);  // the road lines and the top
  EXPECT_EQ(grid[3], (Line{0, 2000, 350, 2000, 5, 100}));
  EXPECT_TRUE(texts_at(true, kEntry + 4).empty());
}

// The side list: a row a gear but the top, 9 apart, then the first gear's
// end speed below the rows.
TEST_F(GearChartTest, SideListRowsForAllButTheTopGear) {
  for (int32_t n : {1, 5, 7}) {
    SCOPED_TRACE(n);
    gears(n, 8000);
    draw(9);
    std::vector<Text> rows;
    for (const Text& t : texts_at(true, kEntry))
      if (t.x >= 20 && t.y >= 150) rows.push_back(t);
    ASSERT_EQ(rows.size(), size_t(3 * (n - 1) + 1));
    for (int32_t i = 0; i < n - 1; ++i) {
      std::string gear = "G";
      gear += std::to_string(i + 1);
      EXPECT_EQ(rows[size_t(3 * i)], (Text{kEntry, 20, 150 + 9 * i, gear, true}));
      EXPECT_EQ(rows[size_t(3 * i + 1)], (Text{kEntry, 95, 150 + 9 * i, "L60", true}));
      const std::string speed = std::to_string(40 * i + 30);
      EXPECT_EQ(rows[size_t(3 * i + 2)],
                (Text{kEntry, 95 - 7 * int32_t(speed.size()), 150 + 9 * i, speed, true}));
    }
    std::string end_speed = std::to_string(8000 - 10 * (n - 1));
    end_speed += "rpm";
    EXPECT_EQ(rows.back(), (Text{kEntry, 67, 150 + 9 * (n - 1) + 2, end_speed, true}));
  }
}

// ---------------------------------------------------------------------------
// Against the model: every chart line, curve, figure line and text of each
// case, in order.

#include "tests/game/tamain/settings/chart_model.inc"

using ChartModelTest = ChartsTest;

TEST_F(ChartModelTest, GraphCallsEqualTheModels) {
  for (const ChartCase& c : kGraphCases) {
    SCOPED_TRACE("S " + std::to_string(c.in[0]) + " P " + std::to_string(c.in[1]));
    sw(kRecord + kGraphRpmScale, uint32_t(c.in[0]));
    sh(kRecord + kGraphPowerScale, uint32_t(c.in[1]));
    sh(kRecord + kGraphTorqueScale, uint32_t(c.in[2]));
    sh(kRecord + kGraphCurves + kEfPeakPower, uint32_t(c.in[3]));
    sh(kRecord + kGraphCurves + kEfPeakPowerRpm, uint32_t(c.in[4]));
    sh(kRecord + kGraphCurves + kEfPeakTorque, uint32_t(c.in[5]));
    sh(kRecord + kGraphCurves + kEfPeakTorqueRpm, uint32_t(c.in[6]));
    sh(kRecord + kGraphCurves + kEfPoints, 9);
    calls.clear();
    guest_call(tamain_8004cfe8, {kEntry, uint32_t(kX), uint32_t(kY), 200, kRecord, 180, 300, 60, 300, 90,
                                 uint32_t(c.in[7]), uint32_t(c.in[8])});
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(ChartModelTest, GearChartCallsEqualTheModels) {
  for (const ChartCase& c : kGearCases) {
    const int32_t n = c.in[0], top = c.in[1];
    SCOPED_TRACE("n " + std::to_string(n) + " M " + std::to_string(top) + " marked " + std::to_string(c.in[2]));
    StandIn figures(TA_SLOT(tamain_80058b10), [=](CPU* cpu) {
      const uint32_t g = cpu->a1();
      sw(g, uint32_t(n));
      for (int32_t i = 0; i < n; ++i) {
        sh(g + 4 + 2 * uint32_t(i), uint32_t(2000 + 100 * i));
        sh(g + 18 + 2 * uint32_t(i), uint32_t(top - 10 * (n - 1 - i)));
        sh(g + 32 + 2 * uint32_t(i), uint32_t(40 * i));
        sh(g + 46 + 2 * uint32_t(i), uint32_t(40 * i + 30));
      }
    });
    calls.clear();
    guest_call(tamain_8004c530, {kEntry, uint32_t(kX), uint32_t(kY), 200, uint32_t(c.in[2]), 20, 150});
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace
