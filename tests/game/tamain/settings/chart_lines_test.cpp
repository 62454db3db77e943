// tamain's chart lines, chart curves and figure lines, with the packets,
// palette, font, text and formatting services standing in (the palette
// answers entry << 16 | level; the number formatted in decimal) and the C
// library's strlen the game's. Scales, values and texts are synthetic.
#include "chart_lines_test.routines.h"
#include "game/tamain/settings/chart_scale.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kOt = 0x80124000, kScale = 0x80120000, kXs = 0x80120100, kYs = 0x80120200;
constexpr uint32_t kStrings = 0x80121000;
constexpr uint32_t kFormat = 0x8008dec0, kFixedText = 0x800bcf5c;

// Packs a vertex as one packet word, y in the high half and x in the low. Both are cut to 16 bits,
// so a sum past 65,535 wraps here just as it must in the drawn line: x = 70,100 is kept as 4,564.
uint32_t point(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

// One call of the line service: the list entry, the two packed end points and the colour word.
struct Line {
  uint32_t entry, from, to, colour;
  bool operator==(const Line&) const = default;
};
// Lets a failed comparison print the packed points in hex, where x and y can be read off as
// halves.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << std::hex << l.entry << " " << l.from << "-" << l.to << " " << l.colour;
}

class TamainChartTest : public TamainTest {
 protected:
  // The four fields are signed 16-bit cells, so a negative multiplier or divisor is stored as its
  // bit pattern.
  void scale(int16_t xm, int16_t ym, int16_t xd, int16_t yd) {
    sh(kScale + kChartXMul, uint16_t(xm));
    sh(kScale + kChartYMul, uint16_t(ym));
    sh(kScale + kChartXDiv, uint16_t(xd));
    sh(kScale + kChartYDiv, uint16_t(yd));
  }
  // A line from (x1, y1) to (x2, y2) about the origin (100, 150), palette 3, level 200.
  Line line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    lines_.clear();
    // Palette comes before level here; the curve routine takes its level early and its palette
    // last.
    guest_call(tamain_8004c39c, {kOt, 100, 150, uint32_t(x1), uint32_t(y1), uint32_t(x2), uint32_t(y2), kScale, 3, 200});
    EXPECT_EQ(lines_.size(), 1u);
    // The expectation above does not stop the test, so a call that drew nothing answers a blank
    // line rather than reading an empty vector.
    return lines_.empty() ? Line{} : lines_[0];
  }
  std::vector<Line> lines_;
  StandIn line_{TA_SLOT(tamain_8006f5b4), [this](CPU* cpu) {
                  // The end points are read through the pointer during the call, so later reuse of
                  // that memory cannot change what was recorded.
                  lines_.push_back({cpu->a0(), lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
};

TEST_F(TamainChartTest, ChartValuesMapAboutTheOriginWithYUpwards) {
  scale(95, 95, 2000, 2000);
  const uint32_t colour = 0x02000000 | 3 << 16 | 200;  // semi-transparent
  // 1000 x 95 / 2000 is 47.5, cut to 47: x = 100 + 47, and y = 150 - 47 because screen y runs
  // downwards.
  EXPECT_EQ(line(0, 0, 1000, 1000), (Line{kOt, point(100, 150), point(147, 103), colour}));
  // Quotients truncate toward zero: -47.5 is -47.
  EXPECT_EQ(line(-1000, -1000, 2000, 0), (Line{kOt, point(53, 197), point(195, 150), colour}));
  // A negative multiplier flips its axis: y is 150 - (10 x -2) = 170, below the origin.
  scale(3, -2, 1, 1);
  EXPECT_EQ(line(10, 10, 0, 0), (Line{kOt, point(130, 170), point(100, 150), colour}));
  // The product is 32 bits and the coordinates 16.
  scale(1, 1, 1, 1);
  EXPECT_EQ(line(70000, 0, 0, 0).from, point(70100 & 0xFFFF, 150));
  scale(0x4000, 1, 1, 1);
  EXPECT_EQ(line(0x40000, 0, 0, 0).from, point(100, 150));  // 2^32 wraps to 0
}

TEST_F(TamainChartTest, AZeroDivisorKeepsTheConsolesQuotientAndLogsTheTrap) {
  scale(10, 10, 0, 0);
  // Taken before the call so that only this line's breaks are counted.
  const size_t from = log_size();
  // Non-negative products give -1, negative ones +1.
  const Line l = line(5, 0, -5, -1);
  // Zero counts as non-negative, so y's 0 / 0 also gives -1 and lands one below the origin at 151.
  EXPECT_EQ(l.from, point(99, 151));
  EXPECT_EQ(l.to, point(101, 149));
  // One break for each division: x and y of both end points.
  EXPECT_EQ(log_lines_since(from, "break at 8004c39c (ignored)"), 4);
}

TEST_F(TamainChartTest, ACurveJoinsItsPointsSegmentBySegment) {
  scale(1, 1, 1, 1);
  const uint16_t xs[4] = {0, 10, 20, 0xFFFF}, ys[4] = {0, 5, 30, 1};
  put_bytes(kXs, xs, sizeof xs);
  put_bytes(kYs, ys, sizeof ys);
  // The count is of segments, not points: 3 segments read 4 entries from each table.
  guest_call(tamain_8004cd44, {kOt, 100, 150, 77, 3, kXs, kYs, kScale, 4});
  const uint32_t colour = 0x02000000 | 4 << 16 | 77;
  EXPECT_EQ(lines_, (std::vector<Line>{{kOt, point(100, 150), point(110, 145), colour},
                                       {kOt, point(110, 145), point(120, 120), colour},
                                       {kOt, point(120, 120), point(100 + 65535, 149), colour}}));  // unsigned
  // The count is signed: 0xFFFFFFFF is -1 and must draw nothing, not run on through memory.
  for (uint32_t n : {0u, 0xFFFFFFFFu}) {
    lines_.clear();
    guest_call(tamain_8004cd44, {kOt, 100, 150, 77, n, kXs, kYs, kScale, 4});
    EXPECT_TRUE(lines_.empty()) << int32_t(n);
  }
  guest_call(tamain_8004cd44, {kOt, 100, 150, 77, 1, kXs, kYs, kScale, 4});
  EXPECT_EQ(lines_, (std::vector<Line>{{kOt, point(100, 150), point(110, 145), colour}}));
}

// One text call of either service. For the caption's service `cell` is the extra letter spacing
// and `size` the last size set; for the fixed-pitch service both are arguments, the cell's width
// and the size.
struct Drawn {
  uint32_t entry;
  int x, y;
  std::string s;
  uint32_t cell, size, colour;
};

class TamainFigureLineTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    put_str(kFixedText, "km");
    put_str(kFormat, "%d");
    put_str(kStrings, "12");
    put_str(kStrings + 16, "ab");
    put_str(kStrings + 32, "");
    put_str(kStrings + 48, "SPEED");
  }
  // Draws at x 200, y 50, level 200, with the number 1234, the large text "12", palette 3 and the
  // caption "SPEED"; only the small text varies.
  void figure(uint32_t small) {
    guest_call(tamain_8004ce1c, {kOt, 200, 50, 200, 1234, kStrings, small, 3, kStrings + 48});
  }
  uint32_t size_ = 0, colour_ = 0;
  std::vector<Drawn> drawn_, texts_;
  StandIn size_in_{TA_SLOT(tamain_8006c770), [this](CPU* cpu) { size_ = cpu->a0(); }};
  StandIn colour_in_{TA_SLOT(tamain_8006c854), [this](CPU* cpu) { colour_ = cpu->a0(); }};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) {
                  texts_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), arg<4>(cpu),
                                    size_, colour_});
                }};
  StandIn pitch_{TA_SLOT(tamain_8003a924), [this](CPU* cpu) {
                   drawn_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), arg<4>(cpu),
                                     arg<5>(cpu), colour_});
                 }};
  std::vector<uint32_t> buffers_;
  StandIn format_{TA_SLOT(tamain_8007bf4c), [this](CPU* cpu) {
                    EXPECT_EQ(cpu->a1(), kFormat);
                    buffers_.push_back(cpu->a0());
                    // The text has to be written to the caller's buffer, since the routine
                    // measures the number's width from it.
                    put_str(cpu->a0(), std::to_string(int32_t(cpu->a2())));
                  }};
};

TEST_F(TamainFigureLineTest, TheLowerLineIsRightAlignedAndTheLargeTextStandsLeftOfIt) {
  figure(kStrings + 16);
  ASSERT_EQ(texts_.size(), 1u);  // the caption at x - 112, palette 3 at half the level, size 1
  EXPECT_EQ(texts_[0].entry, kOt);
  EXPECT_EQ(texts_[0].x, 88);
  EXPECT_EQ(texts_[0].y, 50);
  EXPECT_EQ(texts_[0].s, "SPEED");
  EXPECT_EQ(texts_[0].cell, 0u);  // no extra letter spacing
  EXPECT_EQ(texts_[0].size, 1u);
  EXPECT_EQ(texts_[0].colour, 3u << 16 | 100);
  ASSERT_EQ(drawn_.size(), 4u);
  // In the order drawn: the fixed text, the small text, the number, the large text.
  const uint32_t dim = 50 * 0x010101, number = 6 << 16 | 100;
  // Widths are taken off leftwards from x = 200 in cells of 7: "km" starts at 200 - 14 = 186,
  // "1234" at 186 - 28 = 158, "ab" at 158 - 14 = 144. The large text has cells of 8, so it starts
  // at 144 - 16 = 128. The dim grey is a quarter of the level in each channel, the number's level
  // half of it.
  const std::vector<std::tuple<std::string, int, int, uint32_t, uint32_t, uint32_t>> want = {
      {"km", 186, 66, 7, 1, dim}, {"ab", 144, 66, 7, 1, dim}, {"1234", 158, 66, 7, 1, number}, {"12", 128, 59, 8, 2, number}};
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& [s, x, y, cell, size, colour] = want[i];
    EXPECT_EQ(drawn_[i].entry, kOt);
    EXPECT_EQ(drawn_[i].s, s);
    EXPECT_EQ(drawn_[i].x, x) << s;
    EXPECT_EQ(drawn_[i].y, y) << s;
    EXPECT_EQ(drawn_[i].cell, cell) << s;
    EXPECT_EQ(drawn_[i].size, size) << s;
    EXPECT_EQ(drawn_[i].colour, colour) << s;
  }
  // The size setting is left at 2 after the call, not put back to the caption's 1.
  EXPECT_EQ(size_, 2u);
  // The number was formatted on the routine's own stack.
  ASSERT_EQ(buffers_.size(), 1u);
  // The stack grows downwards, so a local buffer lies below the caller's stack pointer, here by at
  // most 128 bytes.
  EXPECT_LT(buffers_[0], kKitSp);
  EXPECT_GE(buffers_[0], kKitSp - 128);
}

TEST_F(TamainFigureLineTest, AnEmptySmallTextPutsTheLargeTextAgainstTheNumber) {
  figure(kStrings + 32);
  // The empty text is still passed to the drawing service, so the large text stays at index 3.
  ASSERT_EQ(drawn_.size(), 4u);
  EXPECT_EQ(drawn_[1].s, "");
  EXPECT_EQ(drawn_[1].x, 158);
  EXPECT_EQ(drawn_[3].x, 158 - 16);  // ends at 158
}

TEST_F(TamainFigureLineTest, ANegativeNumberTakesItsSignsCell) {
  guest_call(tamain_8004ce1c, {kOt, 200, 50, 200, uint32_t(-5), kStrings, kStrings + 16, 3, kStrings + 48});
  EXPECT_EQ(drawn_[2].s, "-5");
  // The sign counts as a character: two cells of 7 off 186 put the number at 172, and the small
  // text's two more put it at 158.
  EXPECT_EQ(drawn_[2].x, 186 - 14);
  EXPECT_EQ(drawn_[1].x, 186 - 28);
}

}  // namespace
