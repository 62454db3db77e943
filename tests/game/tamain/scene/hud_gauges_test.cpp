// The race HUD's tachometer, tyre display, course map and pause menu, and
// the race pictures' set-ups, on synthetic dials, car records, sine-table
// entries, stack records, pause lists and packed pictures (named so). The
// 2D packets are the game's own and are read back from the entry's list;
// the text routines and the uploads stand in and log what they are asked.
// Expected values are worked out in the comments from the drawing rules.
#include "tests/game/common/lib_kit.h"

#include "game/common/engine/image_block.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/scene_cells.h"
#include "hud_gauges_test.routines.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "enhance/ta_restart.h"
#include "game/common/cars/race_entry.h"
#include "tests/game/tamain/scene/hud_spans.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/maths/math_kit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using files_test::Bytes;

constexpr uint32_t kEntry = 0x80120000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
constexpr uint32_t kEnd = 0x00FFFFFF;
constexpr uint32_t kCar = kCars;
constexpr uint32_t kDial = kCar + kCarTach;

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%x", v);
  return b;
}
std::string at(uint32_t x, uint32_t y) { return std::to_string(int32_t(x)) + "," + std::to_string(int32_t(y)); }

uint32_t pt(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

// The packets of an entry in the order the GPU meets them.
std::vector<uint32_t> walk(uint32_t entry) {
  std::vector<uint32_t> out;
  for (uint32_t a = lw(entry) & 0xFFFFFF; a != kEnd && out.size() < 1000; a = lw(0x80000000 | a) & 0xFFFFFF)
    out.push_back(0x80000000 | a);
  return out;
}
uint32_t command(uint32_t packet) { return lw(packet + 4) >> 24; }
uint32_t count(uint32_t packet) { return lw(packet) >> 24; }

// A filled rectangle's packet as its two included corners.
struct Rect {
  int x0, y0, x1, y1;
  uint32_t colour;
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") " << hex(r.colour);
}
Rect rect_of(uint32_t p) {
  // Vertices (xa, ya), (xb, ya), (xa, yb), (xb, yb); the far edge is one out.
  return {int16_t(lhu(p + 8)), int16_t(lhu(p + 10)), int16_t(lhu(p + 20)) - 1, int16_t(lhu(p + 22)) - 1,
          lw(p + 4) & 0xFFFFFF};
}

// The text routines' calls, one line each; the width answers 8 a character
// unless a test says otherwise.
class TextLog {
 public:
  TextLog()
      : size_(TA_SLOT(tamain_8006c770), [this](CPU* c) { add("size " + std::to_string(c->a0())); }),
        colour_(TA_SLOT(tamain_8006c854), [this](CPU* c) { add("colour " + hex(c->a0())); }),
        draw_(TA_SLOT(tamain_8006c9f0),
              [this](CPU* c) { add("text " + hex(c->a0()) + " " + at(c->a1(), c->a2()) + " " + get_str(c->a3())); }),
        fixed_(TA_SLOT(tamain_8006c700),
               [this](CPU* c) { add("fixed " + hex(c->a0()) + " " + at(c->a1(), c->a2()) + " " + get_str(c->a3())); }),
        print_(TA_SLOT(tamain_8006c6a8),
               [this](CPU* c) {
                 add("print " + hex(c->a0()) + " " + at(c->a1(), c->a2()) + " " + get_str(c->a3()) + " " +
                     std::to_string(int32_t(arg<4>(c))));
               }),
        width_(TA_SLOT(tamain_8006c8e0), [this](CPU* c) {
          const std::string s = get_str(c->a1());
          c->v0() = wide.empty() || s != wide ? uint32_t(8 * s.size()) : wide_width;
          add("width " + std::to_string(c->a0()) + " " + s);
        }) {}
  void add(const std::string& line) { lines.push_back(line); }
  Lines lines;
  std::string wide;  // a text the width answers wide_width for
  uint32_t wide_width = 0;

 private:
  StandIn size_, colour_, draw_, fixed_, print_, width_;
};

class HudGaugesTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_original_game;
    g_original_game = 1;
    sw(kWrite, kPackets);
    sw(kEntry, kEnd);
    ta_hud_reset();
  }
  void TearDown() override {
    g_original_game = saved_;
    LibTest::TearDown();
  }
  int saved_ = 0;
};

// ---------------------------------------------------------------------------
// The tachometer.

// The sine table's entries a quarter turn apart: sin 0 = 0, sin 1,024 =
// 4,096 (also cos 0), cos 1,024 = sin 2,048 = 0.
void plant_quarter_sines() {
  sh(0x80094280, 0);
  sh(0x80094280 + 2 * 1024, 4096);
  sh(0x80094280 + 2 * 2048, 0);
}

// (x + 576) >> 4 after the turn, from the corner: a floor division by 16.
TEST_F(HudGaugesTest, PointTurnsAboutTheDialCentreAndFloorsToPixels) {
  plant_quarter_sines();
  const struct {
    int16_t x, y;
    uint32_t angle, cx, cy;
    int16_t wx, wy;
  } cases[] = {
      {601, 9, 0, 0, 0, 73, 36},        // (1,177 >> 4, 585 >> 4)
      {601, 9, 1024, 0, 0, 35, 73},     // turned to (-9, 601): (567 >> 4, 1,177 >> 4)
      {601, 9, 1024 + 4096, 0, 0, 35, 73},  // the angle's low 12 bits
      {-600, 0, 0, 0, 0, -2, 36},       // -24 >> 4 = -2, not -1
      {-577, -577, 0, 0, 0, -1, -1},    // -1 >> 4
      {601, 9, 0, 238, 150, 311, 186},  // from the element's corner
  };
  for (const auto& c : cases) {
    const uint32_t p = 0x80110000;
    sh(p, uint32_t(c.x));
    sh(p + 2, uint32_t(c.y));
    guest_call(tamain_8002bf4c, {p, c.angle, c.cx, c.cy});
    EXPECT_EQ(int16_t(lhu(p)), c.wx) << c.x << "," << c.y << " at " << c.angle;
    EXPECT_EQ(int16_t(lhu(p + 2)), c.wy) << c.x << "," << c.y << " at " << c.angle;
  }
}

// The needle's angle is rpm x 2,298 / full scale (truncated) + 1,399; the
// packet is a 36-byte shaded polygon with its four vertices turned by it.
class TachTest : public HudGaugesTest {
 protected:
  struct Run {
    std::vector<uint32_t> angles;  // each vertex's turn
    Lines text;
  };
  Run run(int16_t rpm, int16_t scale, uint32_t x = 238, uint32_t y = 150) {
    sh(kCar + kCarRpm, uint32_t(rpm));
    sh(kDial + kTachTop, uint32_t(scale));
    Run r;
    TextLog log;
    StandIn dial(TA_SLOT(tamain_8002bff0), [&](CPU* c) {
      log.add("dial " + hex(c->a0()) + " " + at(c->a1(), c->a2()) + " " + hex(c->a3()));
    });
    StandIn gear(TA_SLOT(tamain_8002c22c), [&](CPU* c) {
      log.add("gear " + hex(c->a0()) + " " + at(c->a1(), c->a2()) + " box " + hex(lw(c->a3())) + " " +
              hex(lw(c->a3() + 4)) + " car " + hex(arg<4>(c)));
    });
    StandIn turn(TA_SLOT(tamain_8002bf4c), [&](CPU* c) {
      r.angles.push_back(c->a1());
      tamain_8002bf4c(c);
    });
    guest_call(tamain_8002c2e0, {kEntry, x, y, kCar});
    r.text = log.lines;
    return r;
  }
};

TEST_F(TachTest, NeedleAngleSweepsFromMarkZeroToFullScale) {
  plant_sine();
  const struct {
    int16_t rpm, scale;
    uint32_t angle;
  } cases[] = {
      {0, 7000, 1399},
      {7000, 7000, 3697},   // 2,298 + 1,399
      {3500, 7000, 2548},   // 1,149 + 1,399
      {9000, 7000, 4353},   // 20,682,000 / 7,000 = 2,954: past the last mark
      {-3000, 7000, 415},   // -6,894,000 / 7,000 = -984 (toward 0)
      {32767, 1000, uint32_t(int16_t(75298 + 1399))},  // 76,697 kept as 16 bits
  };
  for (const auto& c : cases) {
    Run r = run(c.rpm, c.scale);
    ASSERT_EQ(r.angles.size(), 4u) << c.rpm;
    for (uint32_t a : r.angles) EXPECT_EQ(a, c.angle) << c.rpm;
  }
}

// Full scale 0: the divider's quotient, -1 for rpm 0, and the trap logged.
TEST_F(TachTest, ZeroFullScaleTakesTheDividersQuotientAndLogsTheBreak) {
  plant_sine();
  const size_t from = log_size();
  Run r = run(0, 0);
  ASSERT_EQ(r.angles.size(), 4u);
  EXPECT_EQ(r.angles[0], 1398u);
  EXPECT_EQ(last_log_line(), "break at 8002c2e0 (ignored)");
  EXPECT_EQ(log_lines_since(from, "break at 8002c2e0"), 1);
  Run n = run(-5, 0);  // a negative rpm: quotient +1
  EXPECT_EQ(n.angles[0], 1400u);
}

// An independent model of the turn, from the rule.
int16_t turned(int32_t x, int32_t y, uint32_t angle, bool want_y, int32_t cx, int32_t cy) {
  const uint32_t k = angle & 0xFFF;
  const int32_t sn = int16_t(lhu(0x80094280 + 2 * k)), cs = int16_t(lhu(0x80094a80 + 2 * k));
  const int32_t rx = ((x * cs) >> 12) - ((y * sn) >> 12), ry = ((x * sn) >> 12) + ((y * cs) >> 12);
  return int16_t(want_y ? cy + ((ry + 576) >> 4) : cx + ((rx + 576) >> 4));
}

TEST_F(TachTest, NeedlePacketIsAShadedQuadOverEverythingElse) {
  plant_sine();
  sw(kEntry, 0x5A000000 | kEnd);  // the entry's top byte is the table's
  sh(kCar + kCarSpeed, uint32_t(-123));
  sb(kSpeedUnits, 1);
  put_str(0x8008c070, "%d");
  put_str(0x8008c074, "KMH");
  put_str(0x8008c07c, "MPH");
  Run r = run(3500, 7000);
  EXPECT_EQ(lw(kWrite), kPackets + 36);
  const std::vector<uint32_t> list = walk(kEntry);
  ASSERT_EQ(list.size(), 1u);
  const uint32_t p = list[0];
  EXPECT_EQ(p, kPackets);
  EXPECT_EQ(lw(kEntry) >> 24, 0x5Au);
  EXPECT_EQ(count(p), 8u);
  EXPECT_EQ(lw(p + 4), 0x388080FFu);
  const int16_t xs[4] = {601, 601, -156, -156}, ys[4] = {9, -9, 24, -24};
  const uint32_t colours[4] = {0, 0x00000080, 0x008080FF, 0x00000080};
  for (uint32_t v = 0; v < 4; ++v) {
    const uint32_t w = p + 8 + 8 * v;
    if (v > 0) {
      EXPECT_EQ(lw(w - 4), colours[v]) << v;
    }
    EXPECT_EQ(int16_t(lhu(w)), turned(xs[v], ys[v], 2548, false, 238, 150)) << v;
    EXPECT_EQ(int16_t(lhu(w + 2)), turned(xs[v], ys[v], 2548, true, 238, 150)) << v;
  }
  // Then the dial, the speed's absolute value, the units by the byte, the gear.
  const std::string e = hex(kEntry), box = hex(pt(285, 178)) + " " + hex(pt(301, 194));  // 17 x 17
  EXPECT_EQ(r.text, (Lines{"dial " + e + " 238,150 " + hex(kCar), "colour 4080", "size 2",
                           "print " + e + " 264,198 %d 123", "size 1", "text " + e + " 280,216 MPH",
                           "gear " + e + " 288,178 box " + box + " car " + hex(kCar)}));
  sb(kSpeedUnits, 0);
  r = run(3500, 7000);
  EXPECT_EQ(r.text[5], "text " + e + " 280,216 KMH");
}


// A dial of n marks: mark i's figure place (10 + i, 20 - i), A (i, 1), B (i,
// 2), C (i, 3), as packed words.
void plant_dial(int16_t n, int16_t red) {
  sh(kDial + kTachTickCount, uint32_t(n));
  sh(kDial + kTachFirstRed, uint32_t(red));
  for (int32_t i = 0; i < std::max<int32_t>(n, 0) && i < int32_t(kTachRoom); ++i) {
    const uint32_t m = kDial + kTachTicks + kTachTickSize * uint32_t(i);
    sh(m + kTachLabel, uint32_t(10 + i));
    sh(m + kTachLabel + 2, uint32_t(20 - i));
    sw(m + kTachInner, pt(i, 1));
    sw(m + kTachOuter, pt(i, 2));
    sw(m + kTachMid, pt(i, 3));
  }
}

struct DialRun {
  std::vector<uint32_t> list;  // the entry's packets, GPU order
  Lines text;
};
DialRun dial_at(uint32_t x, uint32_t y) {
  TextLog log;
  put_str(0x8008c06c, "%d");
  guest_call(tamain_8002bff0, {kEntry, x, y, kCar});
  return {walk(kEntry), log.lines};
}

TEST_F(HudGaugesTest, DialOfNoMarksDrawsNothing) {
  plant_dial(0, 0);
  DialRun r = dial_at(238, 150);
  EXPECT_TRUE(r.list.empty());
  EXPECT_EQ(lw(kWrite), kPackets);
  EXPECT_EQ(r.text, (Lines{"size 0", "colour 808080"}));
  plant_dial(-3, 0);
  r = dial_at(238, 150);
  EXPECT_TRUE(r.list.empty());
}

TEST_F(HudGaugesTest, DialOfOneMarkIsOneTickAndItsFigure) {
  plant_dial(1, 0);
  DialRun r = dial_at(100, 50);
  ASSERT_EQ(r.list.size(), 1u);
  const uint32_t p = r.list[0];
  EXPECT_EQ(count(p), 3u);
  EXPECT_EQ(lw(p + 4), 0x40FFFFFFu);
  EXPECT_EQ(lw(p + 8), pt(100, 51));
  EXPECT_EQ(lw(p + 12), pt(100, 52));
  EXPECT_EQ(lw(kWrite), kPackets + 16);
  // Mark 0's figure: x 100 + 10 - 7 + 4, y 50 + 20 - 3.
  EXPECT_EQ(r.text, (Lines{"size 0", "colour 808080", "print " + hex(kEntry) + " 107,67 %d 0"}));
}

// Six marks: six ticks (white at 0 and 4), five segments black below the
// first red one, written one after another from the write pointer; the
// GPU meets the segments last first, then the ticks.
TEST_F(HudGaugesTest, DialTicksAndRingSegmentsByTheRedLine) {
  for (int16_t red : {0, 2, 5, 9}) {
    SCOPED_TRACE(red);
    sw(kWrite, kPackets);
    sw(kEntry, kEnd);
    plant_dial(6, red);
    DialRun r = dial_at(0, 0);
    ASSERT_EQ(r.list.size(), 11u);
    EXPECT_EQ(lw(kWrite), kPackets + 6 * 16 + 5 * 24);
    for (int i = 0; i < 6; ++i) {
      const uint32_t p = r.list[10 - size_t(i)];
      EXPECT_EQ(p, kPackets + 16 * uint32_t(i)) << i;
      EXPECT_EQ(lw(p + 4), i % 4 == 0 ? 0x40FFFFFFu : 0x40C0C0C0u) << i;
      EXPECT_EQ(lw(p + 8), pt(i, 1)) << i;
      EXPECT_EQ(lw(p + 12), pt(i, 2)) << i;
    }
    for (int i = 0; i < 5; ++i) {
      const uint32_t p = r.list[4 - size_t(i)];
      EXPECT_EQ(p, kPackets + 96 + 24 * uint32_t(i)) << i;
      EXPECT_EQ(count(p), 5u);
      EXPECT_EQ(lw(p + 4), i < red ? 0x28000000u : 0x28000080u) << i;
      EXPECT_EQ(lw(p + 8), pt(i, 2));
      EXPECT_EQ(lw(p + 12), pt(i, 3));
      EXPECT_EQ(lw(p + 16), pt(i + 1, 2));
      EXPECT_EQ(lw(p + 20), pt(i + 1, 3));
    }
    // Figures at marks 0 and 4, one-digit ones 4 further right.
    const std::string e = hex(kEntry);
    EXPECT_EQ(r.text, (Lines{"size 0", "colour 808080", "print " + e + " 7,17 %d 0", "print " + e + " 11,13 %d 1"}));
  }
}

// Marks 40 and on have two-digit figures: no shift.
TEST_F(HudGaugesTest, DialFiguresAtEveryFourthMarkShiftedBelowMarkForty) {
  plant_dial(45, 45);
  DialRun r = dial_at(0, 0);
  ASSERT_EQ(r.text.size(), 2u + 12);
  const std::string e = hex(kEntry);
  EXPECT_EQ(r.text[2 + 9], "print " + e + " 43,-19 %d 9");   // mark 36: 46 - 7 + 4, 20 - 36 - 3
  EXPECT_EQ(r.text[2 + 10], "print " + e + " 43,-23 %d 10");  // mark 40: 50 - 7, 20 - 40 - 3
  EXPECT_EQ(r.text[2 + 11], "print " + e + " 47,-27 %d 11");  // mark 44
}

// The place is one packed word added to each point: x -3 borrows from y.
TEST_F(HudGaugesTest, DialPointsMoveByOnePackedAdditionThatCarries) {
  plant_dial(1, 0);
  sw(kDial + kTachTicks + kTachInner, 0x000AFFFD);  // (-3, 10)
  DialRun r = dial_at(238, 150);
  ASSERT_EQ(r.list.size(), 1u);
  const uint32_t a = lw(r.list[0] + 8);
  EXPECT_EQ(a, 0x00A100EBu);
  EXPECT_EQ(int16_t(a & 0xFFFF), 235);
  EXPECT_EQ(int16_t(a >> 16), 161);  // 160 + the carry
}

// The gear: "R" for reverse, the digit else, lit by the car's gear light,
// over its black box.
TEST_F(HudGaugesTest, GearBoxShowsTheGearOverABlackBox) {
  const struct {
    uint8_t gear, light;
    const char* text;
    uint32_t colour;
  } cases[] = {{0, 1, "R", 0x004080}, {3, 1, "3", 0x004080}, {1, 0, "1", 0x002040}, {6, 2, "6", 0x002040}};
  for (const auto& c : cases) {
    sw(kWrite, kPackets);
    sw(kEntry, kEnd);
    sb(kCar + kCarGear, c.gear);
    sb(kCar + kCarGearLight, c.light);
    const uint32_t box = 0x80110000;
    sw(box, pt(285, 178));
    sw(box + 4, pt(301, 194));
    TextLog log;
    guest_call(tamain_8002c22c, {kEntry, 288, 178, box, kCar});
    EXPECT_EQ(log.lines, (Lines{"colour " + hex(c.colour), "size 2", "fixed " + hex(kEntry) + " 288,178 " + c.text}));
    const std::vector<uint32_t> list = walk(kEntry);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(command(list[0]), 0x29u);
    EXPECT_EQ(rect_of(list[0]), (Rect{285, 178, 301, 194, 0}));  // 17 x 17
  }
}

// ---------------------------------------------------------------------------
// The tyre display.

TEST_F(HudGaugesTest, TyreColourByLevel) {
  const struct {
    int32_t v;
    uint32_t colour;
  } cases[] = {
      {-128, 0}, {-64, 0},            // black from -64 down
      {-63, 0xFC0300},                // (0, 3, 252)
      {-32, 0x807F00},                // (0, 127, 128)
      {-1, 0x04FB00},                 // (0, 251, 4)
      {0, 0x00FF00},                  // green
      {32, 0x00FF80},                 // (128, 255, 0)
      {63, 0x00FFFC},                 // (252, 255, 0)
      {64, 0x00FFFF},                 // yellow
      {100, 0x006FFF},                // (255, 255 - 144, 0)
      {127, 0x0003FF},                // (255, 3, 0)
  };
  for (const auto& c : cases) EXPECT_EQ(guest_call(tamain_8002c8ac, {uint32_t(c.v)}).v0, c.colour) << c.v;
}

// At (16, 72): wheels 0 and 2 at x 17-19, 1 and 3 at 28-30, lines 74-80 and
// 89-95; the GPU meets the draw mode, the outline, then the boxes from
// wheel 3 back.
TEST_F(HudGaugesTest, TyreDisplayBoxesOverTheOutline) {
  const int8_t levels[4] = {0, -63, 64, -100};
  for (uint32_t w = 0; w < 4; ++w) sb(kCar + 215 + 68 * w, uint32_t(levels[w]));
  guest_call(tamain_8002c95c, {kEntry, 16, 72, kCar});
  const std::vector<uint32_t> list = walk(kEntry);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(lw(list[0] + 4), 0xE1000206u);
  const uint32_t s = list[1];
  EXPECT_EQ(count(s), 4u);
  EXPECT_EQ(lw(s + 4), 0x65000000u);  // raw texels, colour 0
  EXPECT_EQ(lw(s + 8), pt(16, 72));
  EXPECT_EQ(lw(s + 12), 0x1F1A6280u);
  EXPECT_EQ(lw(s + 16), 0x001A0010u);  // 16 x 26
  const Rect want[4] = {{17, 74, 19, 80, 0x00FF00}, {28, 74, 30, 80, 0xFC0300},
                        {17, 89, 19, 95, 0x00FFFF}, {28, 89, 30, 95, 0}};
  for (uint32_t w = 0; w < 4; ++w) {
    EXPECT_EQ(command(list[5 - w]), 0x29u) << w;
    EXPECT_EQ(rect_of(list[5 - w]), want[w]) << w;
  }
}

// ---------------------------------------------------------------------------
// The HUD graphics set-up.

TEST_F(HudGaugesTest, PixelUploadStepsOverTheColourTable) {
  constexpr uint32_t kImage = 0x80110000;
  for (uint32_t flags : {0x0u, 0x8u, 0x7u, 0xFFFFFFF7u, 0x10008u}) {
    SCOPED_TRACE(flags);
    sw(kImage + 4, flags);
    sw(kImage + 8, 0x20);            // the first part's length
    sw(kImage + 8 + 0x20, 0x1C);     // the second's
    StandIn upload(TA_SLOT(tamain_800704e0));
    for (uint32_t place : {0x00E70140u, 0xFFFFFFFFu}) {
      const uint32_t next = guest_call(tamain_8002c714, {kImage, place}).v0;
      const uint32_t block = (flags & 8) != 0 ? kImage + 8 + 0x20 : kImage + 8;
      ASSERT_FALSE(upload.calls().empty());
      const auto& c = upload.calls().back();
      EXPECT_EQ(c[0], block);
      EXPECT_EQ(c[1], place);
      EXPECT_EQ(c[2], 0xFFFFFFFFu);
      EXPECT_EQ(next, block + lw(block));
    }
    EXPECT_EQ(upload.calls().size(), 2u);
  }
}

TEST_F(HudGaugesTest, TyrePictureUnpacksOnTheStackAndUploadsColourTableFirst) {
  StandIn unpack(TA_SLOT(tamain_80070578)), upload(TA_SLOT(tamain_800705d4));
  guest_call(tamain_8002c85c);
  ASSERT_EQ(unpack.calls().size(), 1u);
  const uint32_t buffer = kKitSp - 8224 + 24;
  EXPECT_EQ(unpack.calls()[0][0], buffer);
  EXPECT_EQ(unpack.calls()[0][1], 0x8008fba0u);
  ASSERT_EQ(upload.calls().size(), 1u);
  const auto& c = upload.calls()[0];
  EXPECT_EQ(c[0], buffer);
  EXPECT_EQ(c[1], 0x007C01A0u);  // colour table (416, 124)
  EXPECT_EQ(c[2], 0xFFFFFFFFu);
  EXPECT_EQ(c[3], 0x006201A0u);  // pixels (416, 98)
  EXPECT_EQ(c[4], 0xFFFFFFFFu);
  EXPECT_EQ(c[5], 0u);           // colour table first
}

// A packed block that claims 16 KB unpacks past the 8 KB buffer and the end
// of main RAM; the writes wrap into guest memory's mirror and the host goes
// on. The frame's saved return address is overwritten (on the console a
// crash), so the call is made without the kit's register check.
TEST_F(HudGaugesTest, OversizedTyrePictureWritesOnlyGuestMemory) {
  Bytes payload(16384);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7 + (i >> 8));
  const Bytes block = files_test::packed_block(payload);
  put_bytes(0x8008fba0, block.data(), block.size());
  StandIn upload(TA_SLOT(tamain_800705d4));
  g_cpu.sp() = kKitSp;
  g_cpu.ra() = kKitRa;
  tamain_8002c85c(&g_cpu);
  EXPECT_EQ(g_cpu.sp(), kKitSp);
  const uint32_t buffer = kKitSp - 8224 + 24;
  EXPECT_EQ(lbu(buffer + 100), payload[100]);
  // Past the end of the 2 MB: the mirror's start.
  const uint32_t past = 0x80200000 - buffer;
  EXPECT_EQ(lbu(0x80000000 + 40), payload[past + 40]);
  EXPECT_EQ(upload.calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// The course map.

class MapTest : public HudGaugesTest {
 protected:
  static constexpr uint32_t kDots = kKitSp - 160 + 24;  // the map's six records on its stack
  static uint32_t car(uint32_t k) { return kCars + kCarSize * k; }
  void show(uint32_t k, int16_t xh, int16_t zh) {
    sw(car(k) + kCarFlags, lw(car(k) + kCarFlags) | 1);
    sh(car(k) + 2230, uint32_t(xh));
    sh(car(k) + 2238, uint32_t(zh));
  }
  // A record the map does not write this call, planted on its stack.
  static void plant_record(uint32_t k, int16_t x, int16_t y) {
    const uint32_t r = kDots + 16 * k;
    for (uint32_t i = 0; i < 4; ++i) sw(r + 4 * i, pt(x + int16_t(i), y + int16_t(i)));
  }
  std::vector<uint32_t> draw() {
    guest_call(tamain_800301bc, {kEntry, 16, 144, 0x77777777});
    return walk(kEntry);
  }
};

TEST_F(MapTest, MapOffDrawsNoPacket) {
  sh(kCarCount, 2);
  show(0, 0, 0);
  sb(kMapOff, 1);
  EXPECT_TRUE(draw().empty());
  EXPECT_EQ(lw(kWrite), kPackets);
}

// A car at the origin with the map at (16, 144): outer x 46-49, lines
// 190-193, inner 47-48, 191-192; the plan at (0, 160) drawn first.
TEST_F(MapTest, OneCarAtTheOriginGetsTheRedCentredDot) {
  sh(kCarCount, 1);
  show(0, 0, 0);
  const std::vector<uint32_t> list = draw();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(lw(list[0] + 4), 0xE1000206u);
  EXPECT_EQ(lw(list[1] + 4), 0x65808080u);
  EXPECT_EQ(lw(list[1] + 8), pt(0, 160));
  EXPECT_EQ(lw(list[1] + 12), 0x181A1080u);
  EXPECT_EQ(lw(list[1] + 16), 0x00500060u);  // 96 x 80
  EXPECT_EQ(rect_of(list[2]), (Rect{46, 190, 49, 193, 0}));
  EXPECT_EQ(rect_of(list[3]), (Rect{47, 191, 48, 192, 0x0000FF}));
}

// xh 100: 16,300 >> 12 = 3 right; zh -50: -8,150 >> 12 = -2, so 2 down.
TEST_F(MapTest, DotsScaleTheHighHalvesAndFloor) {
  sh(kCarCount, 1);
  show(0, 100, -50);
  const std::vector<uint32_t> list = draw();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(rect_of(list[2]), (Rect{49, 192, 52, 195, 0}));
  EXPECT_EQ(rect_of(list[3]), (Rect{50, 193, 51, 194, 0x0000FF}));
}

// Cars 0 and 2 shown, 1 not: two cars, so records 0 and 1 are drawn, and
// record 1 is what the stack held; car 2's record is written, not drawn.
TEST_F(MapTest, TheFirstRecordsAreDrawnForTheCarsShown) {
  sh(kCarCount, 3);
  show(0, 0, 0);
  show(2, 400, 400);  // 65,200 >> 12 = 15
  plant_record(1, 100, 20);
  const std::vector<uint32_t> list = draw();
  ASSERT_EQ(list.size(), 6u);
  // GPU order: mode, plan, record 1's black, its green, record 0's black, red.
  EXPECT_EQ(rect_of(list[2]), (Rect{100, 20, 101, 21, 0}));
  EXPECT_EQ(rect_of(list[3]), (Rect{102, 22, 103, 23, 0x00FF00}));
  EXPECT_EQ(rect_of(list[4]), (Rect{46, 190, 49, 193, 0}));
  EXPECT_EQ(rect_of(list[5]), (Rect{47, 191, 48, 192, 0x0000FF}));
  EXPECT_EQ(lw(kDots + 32), pt(15 + 46, 144 - 15 + 46));
}

// Green centres are all linked before the black squares, so no black square
// covers another car's centre; record 0 lies over all.
TEST_F(MapTest, BlackSquaresGoUnderEveryGreenCentre) {
  sh(kCarCount, 3);
  for (uint32_t k = 0; k < 3; ++k) show(k, int16_t(30 * k), 0);
  const std::vector<uint32_t> list = draw();
  ASSERT_EQ(list.size(), 8u);
  const uint32_t colours[6] = {0, 0, 0x00FF00, 0x00FF00, 0, 0x0000FF};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(list[2 + i] + 4) & 0xFFFFFF, colours[i]) << i;
  EXPECT_EQ(rect_of(list[2]).x0, 46 + 2);  // record 2 first: 60 x 163 >> 12 = 2
}

TEST_F(MapTest, NoCarShownStillDrawsRecordZero) {
  sh(kCarCount, 2);
  plant_record(0, 10, 10);
  const std::vector<uint32_t> list = draw();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(rect_of(list[2]), (Rect{10, 10, 11, 11, 0}));
  EXPECT_EQ(rect_of(list[3]), (Rect{12, 12, 13, 13, 0x0000FF}));
}

// ---------------------------------------------------------------------------
// The pause menu.

class PauseTest : public HudGaugesTest {
 protected:
  static constexpr uint32_t kLayerEntry = 0x80120100, kLabels = 0x80130000, kList = 0x80131000;
  void SetUp() override {
    HudGaugesTest::SetUp();
    plant_format_tables();
    sw(kPauseLayerTable, kLayerEntry);
    sw(kLayerEntry, kEnd);
    sb(kPauseState, 1);
    sh(kRaceState, 0);
    sh(kPauseBoxLeft, 100);
    sh(kPauseBoxTop, 80);
    sh(kPauseBoxWidth, 120);
    sh(kPauseBoxHeight, 44);
    for (uint32_t c = 0; c < 10; ++c) {
      put_str(kLabels + 16 * c, "ITEM" + std::to_string(c));
      sw(kPauseTexts + 4 * c, kLabels + 16 * c);
    }
    put_str(kPauseItemFormat, "%s:%s");
    put_str(kOptionOnText, "ON");
    put_str(kOptionOffText, "OFF");
  }
  void list(const std::vector<uint8_t>& codes, int8_t cursor, uint32_t at = kList) {
    for (size_t i = 0; i < codes.size(); ++i) sb(at + uint32_t(i), codes[i]);
    sw(kPauseList, at);
    sb(kPauseItems, uint32_t(codes.size()));
    sb(kPauseCursor, uint32_t(cursor));
  }
  // The box's packets as the GPU meets them: the draw mode, the darkening
  // rectangle, then (after it) the items' runs.
  void expect_box() {
    const std::vector<uint32_t> l = walk(kLayerEntry);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(lw(l[0] + 4), 0xE1000040u);
    EXPECT_EQ(command(l[1]), 0x2Bu);
    EXPECT_EQ(lw(l[1] + 4), 0x2B606060u);
    EXPECT_EQ(rect_of(l[1]), (Rect{100, 80, 220, 124, 0x606060}));
  }
  uint32_t box_packet() { return walk(kLayerEntry).at(1); }
};

TEST_F(PauseTest, NothingWhileNotHeldOrPastTheRace) {
  list({1, 2}, 0);
  sb(kPauseFlash, 9);
  for (auto [held, state] : {std::pair{0, 0}, std::pair{1, 6}, std::pair{1, -1}}) {
    sb(kPauseState, uint32_t(held));
    sh(kRaceState, uint32_t(state));
    TextLog log;
    guest_call(tamain_8002d198);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(lw(kWrite), kPackets);
    EXPECT_EQ(lbu(kPauseFlash), 9u);
  }
}

TEST_F(PauseTest, NoItemsDrawsTheDarkeningBoxOnly) {
  list({}, 0);
  sb(kPauseFlash, 4);
  TextLog log;
  guest_call(tamain_8002d198);
  expect_box();
  EXPECT_EQ(walk(kLayerEntry).size(), 2u);
  EXPECT_EQ(log.lines, (Lines{"size 1"}));
  EXPECT_EQ(lbu(kPauseFlash), 5u);
}

// Lines from the box's top + 3, 10 apart, centred: x = 100 + (120 - w) >> 1;
// item 7 shows the option's value; the cursor red on an odd flash count.
TEST_F(PauseTest, ItemsCentredOneALineTheCursorFlashing) {
  list({1, 7, 3}, 1);
  sb(kPauseFlash, 5);
  sb(kRaceOption, 1);
  TextLog log;
  guest_call(tamain_8002d198);
  expect_box();
  const std::string r = hex(box_packet());
  EXPECT_EQ(log.lines, (Lines{"size 1", "colour 808080", "width 1 ITEM1", "text " + r + " 140,83 ITEM1",
                              "colour 80", "width 1 ITEM7:ON", "text " + r + " 128,93 ITEM7:ON",
                              "colour 808080", "width 1 ITEM3", "text " + r + " 140,103 ITEM3"}));
  EXPECT_EQ(lbu(kPauseFlash), 6u);
  // The next frame: even, no red; the option off.
  sb(kRaceOption, 0);
  TextLog next;
  guest_call(tamain_8002d198);
  EXPECT_EQ(next.lines[4], "colour 808080");
  EXPECT_EQ(next.lines[6], "text " + hex(walk(kLayerEntry).at(1)) + " 124,93 ITEM7:OFF");
}

TEST_F(PauseTest, FlashCounterWrapsAsASignedByte) {
  list({2, 4}, 0);
  sb(kPauseFlash, 127);
  TextLog log;
  guest_call(tamain_8002d198);
  EXPECT_EQ(int8_t(lbu(kPauseFlash)), -128);
  EXPECT_EQ(log.lines[1], "colour 80");  // 127 is odd
  TextLog again;
  guest_call(tamain_8002d198);
  EXPECT_EQ(int8_t(lbu(kPauseFlash)), -127);
  EXPECT_EQ(again.lines[1], "colour 808080");  // -128 is even
}

// A line wider than the box starts left of it by half the excess; a cursor
// on no item lights none.
TEST_F(PauseTest, WideLineStartsLeftOfTheBox) {
  list({5, 6}, -1);
  sb(kPauseFlash, 1);
  TextLog log;
  log.wide = "ITEM5";
  log.wide_width = 161;  // (120 - 161) >> 1 = -21
  guest_call(tamain_8002d198);
  const std::string r = hex(box_packet());
  EXPECT_EQ(log.lines, (Lines{"size 1", "colour 808080", "width 1 ITEM5", "text " + r + " 79,83 ITEM5",
                              "colour 808080", "width 1 ITEM6", "text " + r + " 140,93 ITEM6"}));
}

// The list and a label moved to extension RAM are read there.
TEST_F(PauseTest, ListAndLabelInExtensionRam) {
  constexpr uint32_t kExt = 0x80800100;
  list({8, 1}, 5, kExt);
  put_str(kExt + 0x40, "RESTART");
  sw(kPauseTexts + 4 * 8, kExt + 0x40);  // code 8: the word the restart item borrows
  TextLog log;
  guest_call(tamain_8002d198);
  EXPECT_EQ(log.lines[2], "width 1 RESTART");
  EXPECT_EQ(log.lines[3], "text " + hex(box_packet()) + " 132,83 RESTART");
}

// ---------------------------------------------------------------------------
// The race pictures' re-setup.

// Four pictures, the first and third with a colour table; each part's
// stored place is one the routine does not use.
Bytes race_pictures() {
  Bytes b;
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto part = [&](uint32_t w, uint32_t h, uint32_t seed) {
    put32(12 + 2 * w * h);
    put32(0x00330077);
    put32(h << 16 | w);
    for (uint32_t i = 0; i < w * h; ++i) b.push_back(uint8_t(seed + i)), b.push_back(uint8_t(seed));
  };
  for (uint32_t k = 0; k < 4; ++k) {
    put32(0x10);
    const bool clut = k % 2 == 0;
    put32(clut ? 8 : 0);
    if (clut) part(16, 1, 0x40 + k);
    part(4, 3 + k, 0x10 * k);
  }
  return b;
}

TEST_F(HudGaugesTest, RacePicturesSideBySideAndTheFirstColourTableAtTheFoot) {
  const Bytes pics = race_pictures();
  const Bytes block = files_test::packed_block(pics);
  put_bytes(0x8009172c, block.data(), block.size());
  const uint32_t buffer = kKitSp - 8224 + 16;
  // Where each picture's parts start in the unpacked buffer.
  const uint32_t clut_len = 12 + 32;
  uint32_t pixels[4];
  uint32_t off = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    pixels[k] = off + 8 + (k % 2 == 0 ? clut_len : 0);
    off = pixels[k] + 12 + 2 * 4 * (3 + k);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (uint32_t i = 0; i < 16; ++i) sb(kSmokeMap + i, 0xA5);
    StandIn upload(TA_SLOT(tamain_800704e0));
    guest_call(tamain_8002e3e4);
    ASSERT_EQ(upload.calls().size(), 5u);
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(upload.calls()[k][0], buffer + pixels[k]) << k;
      EXPECT_EQ(upload.calls()[k][1], 0x1A0u + 4 * k) << k;  // x 416 + 4 k, y 0
      EXPECT_EQ(upload.calls()[k][2], 0xFFFFFFFFu) << k;
    }
    EXPECT_EQ(upload.calls()[4][0], buffer + 8);  // the first picture's colour table
    EXPECT_EQ(upload.calls()[4][1], 0x01FF0000u); // (0, 511)
    EXPECT_EQ(upload.calls()[4][2], 0xFFFFFFFFu);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(lbu(kSmokeMap + i), 0u) << i;
    EXPECT_EQ(get_bytes(buffer, pics.size()), std::vector<uint8_t>(pics.begin(), pics.end()));
  }
}

// The race pictures' step: the pixels of a picture to the place, v0 = the
// next picture.
TEST_F(HudGaugesTest, RacePictureStepReturnsTheNextPicture) {
  constexpr uint32_t kImage = 0x80110000;
  sw(kImage + 4, 8);
  sw(kImage + 8, 0x2C);
  sw(kImage + 8 + 0x2C, 0x24);
  StandIn upload(TA_SLOT(tamain_800704e0));
  EXPECT_EQ(guest_call(tamain_8002e38c, {kImage, 0x1A4}).v0, kImage + 8 + 0x2C + 0x24);
  EXPECT_EQ(upload.calls().at(0)[0], kImage + 8 + 0x2C);
  sw(kImage + 4, 0);
  EXPECT_EQ(guest_call(tamain_8002e38c, {kImage, 0x1A4}).v0, kImage + 8 + 0x2C);
  EXPECT_EQ(upload.calls().at(1)[0], kImage + 8);
}

// ---------------------------------------------------------------------------
// The entries: the HUD elements' and the pause menu's hooks run at 0 and 2
// (Preservation+ keeps them) and record the call's span, the race pictures'
// only at 0; the body runs once in every mode.
TEST_F(HudGaugesTest, EntriesCallTheirHooksByThePreservationLevel) {
  sb(kMapOff, 1);            // the map's body returns at once
  sb(kPauseState, 0);        // the pause menu's too
  plant_dial(0, 0);
  StandIn dial(TA_SLOT(tamain_8002bff0)), gear(TA_SLOT(tamain_8002c22c)), box(TA_SLOT(tamain_8002c90c));
  StandIn unpack(TA_SLOT(tamain_80070578)), step(TA_SLOT(tamain_8002e38c)), clear(TA_SLOT(tamain_8002e45c));
  StandIn upload(TA_SLOT(tamain_800704e0));
  TextLog log;
  const struct {
    NativeFn fn;
    const char* hook;
    const StandIn* body;  // what the body calls once
  } entries[] = {
      {tamain_8002c2e0, "hook_draw_tach", &dial},
      {tamain_8002c95c, "hook_hud_tyres", &box},
      {tamain_800301bc, "hook_hud_map", nullptr},
      {tamain_8002d198, "hook_pause_menu", nullptr},
  };
  for (const auto& e : entries) {
    for (int mode : {0, 1, 2}) {
      SCOPED_TRACE(std::string(e.hook) + " at " + std::to_string(mode));
      g_original_game = mode;
      const size_t before = e.body != nullptr ? e.body->calls().size() : 0;
      HudSpanCheck spans;
      guest_call(e.fn, {kEntry, 16, 72, kCar});
      spans.expect(mode != 1);
      if (e.body != nullptr) {
        EXPECT_GT(e.body->calls().size(), before);
      }
    }
  }
  // The race pictures after a restart's skipped settings, from the race
  // loop's call: the restart patch (only at 0) sets the race kind 1 for the
  // re-setup and keeps the race's own.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    sb(kRaceKind, 3);
    ta_restart::restart_full = ta_restart::kSkipped;
    const size_t before = clear.calls().size();
    g_cpu.sp() = kKitSp;
    g_cpu.ra() = 0x8002be14;
    tamain_8002e3e4(&g_cpu);
    EXPECT_EQ(clear.calls().size(), before + 1);
    EXPECT_EQ(lbu(kRaceKind), mode == 0 ? 1u : 3u);
    EXPECT_EQ(ta_restart::restart_full, mode == 0 ? 3 : ta_restart::kSkipped);
  }
  ta_restart_exec();
}

}  // namespace
