// The HD race HUD built from planted capture records (synthetic frames of
// the tests' own): the early exits, the scale and anchors, the result bars,
// the words, baselines, ink heights and glyph centres of the HUD text, the
// colour rules, the course map, the tachometer, the tyres and the licence
// targets, and bad records.
//
// The headless font measures capitals 96, digits 84, most lower case 80 and
// "il.,:;'!|`" 34 cell pixels on a cap height of 92 (tests/render/
// hud_overlay_test.cpp), so a character's width at size z is its cell
// width x z / 92.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enhance/race_overlays.h"
#include "enhance/ta_hud_capture.h"
#include "frontend/arcade_courses.h"
#include "game/tamain/race_cells.h"
#include "render/hud_overlay.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"
#include "runtime/pgxp.h"
#include "tests/render/hud_frames.h"
#include "tests/render/recording_device.h"

namespace {

using namespace ta_hud;
constexpr double kPi = 3.14159265358979323846;

class HudBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hud_frames_reset();
    dev.program_ok = true;
    ASSERT_TRUE(ov.init(&dev, 1));
  }
  void TearDown() override { hud_frames_reset(); }

  // The list for a 1280 x 960 picture (s = 4) unless told otherwise.
  bool build(float x = 0, float y = 0, float w = 1280, float h = 960, int mode = 1) {
    items.clear();
    return ta_hud_build(items, ov, x, y, w, h, mode);
  }
  std::vector<const UiItem*> of_kind(UiItem::Kind k) const {
    std::vector<const UiItem*> out;
    for (const UiItem& it : items)
      if (it.kind == k) out.push_back(&it);
    return out;
  }

  RecordingDevice dev;
  HudOverlay ov;
  std::vector<UiItem> items;
};

// The headless font's width of one character at size z.
float cell(char c, float z) {
  const float w = std::isupper(static_cast<unsigned char>(c))              ? 96
                  : std::isdigit(static_cast<unsigned char>(c))            ? 84
                  : std::string("il.,:;'!|`").find(c) != std::string::npos ? 34
                                                                           : 80;
  return w * z / 92;
}

TEST_F(HudBuildTest, NothingCapturedDrawsNothing) {
  shown.glyphs.push_back(glyph('A', Role::kLap, 1, 10, 10, 18, 20));
  EXPECT_FALSE(build());  // drawn clear
  shown = ta_hud::Frame{};
  shown.drawn = true;
  // A tachometer with a scale it cannot draw (one mark) is nothing to draw.
  shown.tach.valid = true, shown.tach.marks = 1;
  EXPECT_FALSE(build());
  EXPECT_TRUE(items.empty());
  // Nor is a rectangle without height.
  shown.glyphs.push_back(glyph('A', Role::kLap, 1, 10, 10, 18, 20));
  EXPECT_FALSE(build(0, 0, 1280, 0));
}

// A licence drive's HUD may be its tachometer alone, whose dial the capture
// has taken out of the game's list: the gauge is drawn (its marks' strokes),
// as the map alone is.
TEST_F(HudBuildTest, TachometerAloneIsAHud) {
  shown.drawn = true;
  shown.tach.valid = true, shown.tach.marks = 9, shown.tach.x = 250, shown.tach.y = 190;
  ASSERT_TRUE(build());
  EXPECT_FALSE(items.empty());
}

TEST_F(HudBuildTest, MapAloneIsAHud) {
  shown.drawn = true, shown.map_shown = true;
  path.points = {0, 0, 10, 0, 10, 10};
  EXPECT_TRUE(build());
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(of_kind(UiItem::kStroke).size(), 2u);
}

// Anchors worked out by hand: s = h / 240, L = x + (w - 320 s) / 2; mode 0
// takes x left of game x 160 and x + w - 320 s from 160 on. A lone glyph
// keeps its sprite's centre (x0 + 4) and sits on y + s (b - t / 2), b = 109
// and t = (110 - 100 - 2) x 0.97.
TEST_F(HudBuildTest, ElementsFollowTheirAnchor) {
  struct Case {
    float x, y, w, h;
    int mode;
    float left_at_159, left_at_160;  // the anchors
    float s;
  } cases[] = {
      {0, 0, 1280, 960, 1, 0, 0, 4},            // 4:3 output
      {0, 0, 2560, 1440, 2, 320, 320, 6},       // 16:9, centred arrangement
      {0, 0, 2560, 1440, 0, 0, 640, 6},         // 16:9, each to its side: 2560 - 1920
      {0, 0, 2560, 1440, 1, 320, 320, 6},       // 16:9, 4:3 centred
      {240, 0, 1440, 1080, 0, 240, 240, 4.5f},  // a 4:3 box: both sides meet
      {100, 50, 640, 240, 0, 100, 420, 1},      // a wide box, s = 1: 100 + 640 - 320
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w * 10000 + c.mode);
    hud_frames_reset();
    shown.drawn = true;
    shown.glyphs = {glyph('A', Role::kLap, 1, 159, 100, 167, 110),
                    glyph('B', Role::kPosition, 1, 160, 100, 168, 110)};
    ASSERT_TRUE(build(c.x, c.y, c.w, c.h, c.mode));
    const auto t = of_kind(UiItem::kText);
    ASSERT_EQ(t.size(), 2u);
    const float tt = 8 * 0.97f;
    EXPECT_NEAR(t[0]->x0, c.left_at_159 + c.s * 163, 1e-3);
    EXPECT_NEAR(t[1]->x0, c.left_at_160 + c.s * 164, 1e-3);
    EXPECT_NEAR(t[0]->y0, c.y + c.s * (109 - tt / 2), 1e-3);
    EXPECT_NEAR(t[0]->size, c.s * tt, 1e-4);
    EXPECT_EQ(t[0]->mode, 0);
    EXPECT_EQ(t[0]->text, "A");
  }
}

TEST_F(HudBuildTest, ResultBarsReachTheSidesTheyTouch) {
  shown.drawn = true;
  shown.bars = {{0, 100, 320, 120, 0x00302010, 0},
                {1, 130, 200, 140, 0x00302010, 1},
                {200, 150, 319, 160, 0, 0}};
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(build(0, 0, 2560, 1440, mode));  // s = 6, L = 320
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].x0, 0);
    EXPECT_EQ(items[0].x1, 2560);
    EXPECT_FLOAT_EQ(items[0].y0, 600);
    EXPECT_FLOAT_EQ(items[0].y1, 720);
    EXPECT_EQ(items[0].colour, 0xff302010u);
    EXPECT_EQ(items[0].colour2, 0xff302010u);
    EXPECT_FLOAT_EQ(items[1].x0, mode == 0 ? 6 : 326);  // from 1 the left edge stays short
    EXPECT_FLOAT_EQ(items[1].x1, mode == 0 ? 1200 : 1520);
    EXPECT_EQ(items[1].colour, 0x80302010u);  // semi-transparent
    EXPECT_FLOAT_EQ(items[2].x0, mode == 0 ? 640 + 1200 : 320 + 1200);
    EXPECT_EQ(items[2].x1, 2560);
  }
}

// Baseline and ink height: punctuation and descenders give no baseline;
// only digits and capitals give the ink height.
TEST_F(HudBuildTest, WordsTakeBaselineAndInkFromTheirGlyphs) {
  struct Case {
    const char* text;
    uint8_t size;
    int y0, y1;
    float b, t;
  } cases[] = {
      {"..", 1, 90, 100, 97, 7 * 0.97f},   // punctuation alone: y1 - 3; no capitals: kCap
      {"gy", 2, 90, 100, 97, 13 * 0.92f},  // descenders alone too
      {"ab", 0, 90, 100, 99, 5 * 0.97f},   // lower case: its baseline, kCap
      {"A1", 3, 80, 100, 99, 18 * 0.92f},  // 100 - 80 - 2
      {"x", 7, 90, 100, 99, 19 * 0.92f},   // a size beyond 3 reads as 3
      {"AB", 1, 99, 100, 99, 7 * 0.97f},   // an ink height of -1: kCap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hud_frames_reset();
    shown.drawn = true;
    int x = 10;
    for (const char* p = c.text; *p; ++p, x += 20)
      shown.glyphs.push_back(glyph(*p, Role::kLap, c.size, x, c.y0, x + 8, c.y1));
    ASSERT_TRUE(build(0, 0, 320, 240));  // s = 1
    const auto t = of_kind(UiItem::kText);
    ASSERT_FALSE(t.empty());
    EXPECT_NEAR(t[0]->size, c.t, 1e-4);
    EXPECT_NEAR(t[0]->y0, c.b - c.t / 2, 1e-4);
  }
}

// A word ends at another role or size, a line more than 3 pixels away
// (but for marks), or a step back to the left.
TEST_F(HudBuildTest, WordsEndWhereTheCaptureChangesLineOrRole) {
  shown.drawn = true;
  shown.glyphs = {
      glyph('A', Role::kLap, 1, 10, 90, 18, 100),     glyph('\'', Role::kLap, 1, 30, 80, 33, 88),
      glyph('B', Role::kLap, 1, 40, 93, 48, 103),     glyph('C', Role::kLap, 1, 50, 94, 58, 104),
      glyph('D', Role::kLap, 1, 40, 90, 48, 100),     glyph('E', Role::kLap, 2, 50, 90, 58, 100),
      glyph('F', Role::kPosition, 2, 60, 90, 68, 100)};
  ASSERT_TRUE(build(0, 0, 320, 240));
  const auto t = of_kind(UiItem::kText);
  ASSERT_EQ(t.size(), 7u);
  // Words: A ' B (baseline 102 from B), C, D, E, F: the first word's glyphs share a line.
  const float tA = 8 * 0.97f;  // 100 - 90 - 2 and 103 - 93 - 2
  EXPECT_NEAR(t[0]->y0, 102 - tA / 2, 1e-4);
  EXPECT_NEAR(t[2]->y0, t[0]->y0, 1e-6);
  EXPECT_NEAR(t[3]->y0, 103 - 8 * 0.97f / 2, 1e-4);  // C on its own
  EXPECT_NEAR(t[4]->y0, 99 - 8 * 0.97f / 2, 1e-4);   // D, back to the left
  EXPECT_NEAR(t[5]->y0, 99 - 8 * 0.92f / 2, 1e-4);   // E, size 2
}

// Sprite centres stay for lone glyphs and letterless runs; touching letters
// are laid out again in the overlay's font, their gap clamped.
TEST_F(HudBuildTest, TouchingLettersAreLaidOutAgain) {
  shown.drawn = true;
  // "1'23" digits touching, then "AB" touching, then "WIDE" touching with room to spare.
  shown.glyphs = {glyph('1', Role::kLapTime, 1, 10, 90, 16, 100),
                  glyph('\'', Role::kLapTime, 1, 16, 90, 19, 100),
                  glyph('2', Role::kLapTime, 1, 19, 90, 25, 100),
                  glyph('3', Role::kLapTime, 1, 25, 90, 31, 100),
                  glyph('A', Role::kLap, 1, 60, 90, 68, 100),
                  glyph('B', Role::kLap, 1, 68, 90, 76, 100),
                  glyph('I', Role::kMessage, 1, 100, 90, 110, 100),
                  glyph('i', Role::kMessage, 1, 111, 90, 140, 100)};
  ASSERT_TRUE(build(0, 0, 1280, 960));  // s = 4
  const auto t = of_kind(UiItem::kText);
  ASSERT_EQ(t.size(), 8u);
  EXPECT_FLOAT_EQ(t[0]->x0, 4 * 13.0f);
  EXPECT_FLOAT_EQ(t[1]->x0, 4 * 17.5f);
  EXPECT_FLOAT_EQ(t[3]->x0, 4 * 28.0f);
  const float tt = 8 * 0.97f;
  {  // AB: widths 96 tt / 92 each, span 14, the gap (14 - 2w) clamped to -0.5.
    const float w = cell('A', 4 * tt) / 4, span = 14, g = std::max(span - 2 * w, -0.5f);
    const float start = 61 + (span - (2 * w + g)) / 2;
    EXPECT_NEAR(t[4]->x0, 4 * (start + w / 2), 1e-3);
    EXPECT_NEAR(t[5]->x0, 4 * (start + w + g + w / 2), 1e-3);
  }
  {  // Ii: span 38, the gap capped at 0.35 tt; the run centred in its span.
    const float wI = cell('I', 4 * tt) / 4, wi = cell('i', 4 * tt) / 4, span = 38;
    const float g = std::min(span - wI - wi, 0.35f * tt);
    const float start = 101 + (span - (wI + wi + g)) / 2;
    EXPECT_NEAR(t[6]->x0, 4 * (start + wI / 2), 1e-3);
    EXPECT_NEAR(t[7]->x0, 4 * (start + wI + g + wi / 2), 1e-3);
  }
}

// Titles are drawn at 0.6 of their size and spaced out round their centre.
TEST_F(HudBuildTest, TitlesAreRespacedRoundTheirCentre) {
  shown.drawn = true;
  shown.glyphs = {glyph('A', Role::kTitle, 2, 100, 80, 112, 100),
                  glyph('B', Role::kTitle, 2, 114, 80, 126, 100),
                  glyph('C', Role::kTitle, 2, 140, 80, 152, 100)};
  ASSERT_TRUE(build(0, 0, 320, 240));
  const auto t = of_kind(UiItem::kText);
  ASSERT_EQ(t.size(), 3u);
  const float tt = 18 * 0.92f, f = 0.6f, w = cell('A', tt * f);
  const float total = 3 * w + 0.06f * tt * f + 0.45f * tt * f, z = (100 + 152) / 2.0f;
  EXPECT_NEAR(t[0]->x0, z - total / 2 + w / 2, 1e-3);
  EXPECT_NEAR(t[1]->x0, z - total / 2 + w + 0.06f * tt * f + w / 2, 1e-3);
  EXPECT_NEAR(t[2]->x0, z + total / 2 - w / 2, 1e-3);
  EXPECT_NEAR(t[0]->size, tt * f, 1e-4);
  EXPECT_NEAR(t[0]->y0, 99 - tt / 2, 1e-4);  // the line keeps the unreduced size
  EXPECT_NEAR(t[0]->outline, f * 1.1f, 1e-5);
}

// Plain, tinted and bright colours; the gauge hides the tachometer's small digits.
TEST_F(HudBuildTest, RolesChooseColoursAndVisibility) {
  struct Case {
    uint8_t role, size;
    uint32_t glyph_colour;
    uint32_t top, bottom;
    float outline;  // at s = 1, f = 1
  } cases[] = {
      {Role::kLap, 0, 0x00101010, WHITE, WHITE_B, 0.85f},
      {Role::kTotalTime, 1, 0x00101010, ORANGE_T, ORANGE_B, 0.85f},
      {99, 2, 0x00101010, ORANGE_T, ORANGE_B, 0.85f},  // an unknown role: plain
      // Tinted: ORANGE 0xff0880ff and 0xff0062d2 times (0x80, 0x40, 0x40) / 128.
      {Role::kLapPopup, 1, 0x00404080, 0xff0440ff, 0xff0031d2, 0.85f},
      {Role::kSplit, 0, 0x00ff00c0, 0xffff00ffu, 0xffff00ffu,
       0.85f},  // WHITE and WHITE_B: capped at 255
      // Bright: channels doubled and capped, the bottom 0.8 of them.
      {Role::kPauseMenu, 1, 0x00a04020, 0xffff8040, 0xffcc6633, 1.1f},
      {Role::kCount, 2, 0x00808080, 0xffffffff, 0xffcccccc, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.role));
    hud_frames_reset();
    shown.drawn = true;
    Glyph g = glyph('A', c.role, c.size, 10, 90, 18, 100);
    g.colour = c.glyph_colour;
    shown.glyphs = {g};
    ASSERT_TRUE(build(0, 0, 320, 240));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].colour, c.top);
    EXPECT_EQ(items[0].colour2, c.bottom);
    EXPECT_NEAR(items[0].outline, c.outline, 1e-6);
    EXPECT_EQ(items[0].outline_colour, BLACK);
    EXPECT_EQ(items[0].shadow, 0);
  }
  // The tachometer's size-0 digits give way to the gauge; its larger text stays.
  hud_frames_reset();
  shown.drawn = true;
  shown.glyphs = {glyph('3', Role::kTachometer, 0, 10, 90, 16, 100),
                  glyph('9', Role::kTachometer, 2, 40, 90, 50, 110)};
  ASSERT_TRUE(build(0, 0, 320, 240));
  EXPECT_EQ(of_kind(UiItem::kText).size(), 2u);  // no gauge
  shown.tach = {true, 200, 150, 0, 1, 9, 7};
  ASSERT_TRUE(build(0, 0, 320, 240));
  int digits = 0;
  for (const UiItem* t : of_kind(UiItem::kText)) digits += t->text == "3" || t->text == "9";
  EXPECT_EQ(digits, 1);  // the scale's own "0", "1", "2" aside
  bool nine = false;
  for (const UiItem* t : of_kind(UiItem::kText))
    nine |= t->text == "9" && std::fabs(t->size - 18 * 0.92f) < 1e-4;
  EXPECT_TRUE(nine);
}

// A frame with result glyphs hides its big words, result-bar texts and bars.
TEST_F(HudBuildTest, ResultsModeHidesBarsAndBigWords) {
  shown.drawn = true;
  shown.bars = {{0, 100, 320, 120, 0x00302010, 0}};
  shown.glyphs = {glyph('W', Role::kBigWord, 3, 100, 80, 120, 100),
                  glyph('T', Role::kResultBars, 1, 10, 102, 18, 112),
                  glyph('P', Role::kPauseMenu, 1, 10, 30, 18, 40)};
  ASSERT_TRUE(build(0, 0, 320, 240));
  EXPECT_EQ(of_kind(UiItem::kGradientRect).size(), 1u);
  EXPECT_EQ(of_kind(UiItem::kText).size(), 3u);
  shown.glyphs.push_back(glyph('R', Role::kResults, 1, 10, 60, 18, 70));  // a line that is no row
  ASSERT_TRUE(build(0, 0, 320, 240));
  const auto t = of_kind(UiItem::kText);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->text, "P");
  EXPECT_TRUE(of_kind(UiItem::kGradientRect).empty());
}

// ---- Gauges ----

// θ(m) in double precision, from the scale's own numbers.
double theta(double m, double n) { return (m * 2298 / n + 1399) * 2 * kPi / 4096; }

TEST_F(HudBuildTest, MapStrokesItsOutlineAndDrawsTheFirstDotLast) {
  shown.drawn = true, shown.map_shown = true;
  shown.map_x = 250, shown.map_y = 40;
  path.points = {0, 0, 20, 0, 20, 30};
  ASSERT_TRUE(build());         // s = 4, fe = 1.4
  ASSERT_EQ(items.size(), 2u);  // no dots: the two strokes
  const float fe = 1.4f;
  EXPECT_EQ(items[0].kind, UiItem::kStroke);
  EXPECT_NEAR(items[0].size, 16 - 2 * fe, 1e-5);
  EXPECT_EQ(items[0].colour, 0xeb080808u);
  EXPECT_EQ(items[0].colour2, 0x00080808u);
  EXPECT_NEAR(items[1].size, 7.6f - 2 * fe, 1e-5);
  EXPECT_EQ(items[1].colour, WHITE);
  EXPECT_EQ(items[1].colour2, 0x00ffffffu);
  EXPECT_NEAR(items[1].outline, fe, 1e-6);
  EXPECT_EQ(items[1].mode, -1);  // open
  const std::vector<float> want = {1000, 160, 1080, 160, 1080, 280};
  ASSERT_EQ(items[1].points.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(items[1].points[i], want[i]);
  path.closed = true;
  ASSERT_TRUE(build());
  EXPECT_EQ(items[0].mode, 1);
  EXPECT_EQ(items[1].mode, 1);

  // One dot: its black ring, then its colour, once.
  shown.dots = {{260, 50, 0x002040c0}};
  ASSERT_TRUE(build());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2].kind, UiItem::kDot);
  EXPECT_FLOAT_EQ(items[2].x0, 1040);
  EXPECT_FLOAT_EQ(items[2].y0, 200);
  EXPECT_NEAR(items[2].size, 8.4f - fe, 1e-5);
  EXPECT_EQ(items[2].colour, BLACK);
  EXPECT_EQ(items[2].colour2, 0u);
  EXPECT_NEAR(items[3].size, 5 - fe, 1e-5);
  EXPECT_EQ(items[3].colour, 0xff2040c0u);
  EXPECT_EQ(items[3].colour2, 0x002040c0u);
  // Three dots: the rings and colours of the others from the last, then the first.
  shown.dots = {{260, 50, 1}, {261, 50, 2}, {262, 50, 3}};
  ASSERT_TRUE(build());
  ASSERT_EQ(items.size(), 8u);
  const float xs[6] = {262, 261, 262, 261, 260, 260};
  const uint32_t cs[6] = {BLACK, BLACK, 0xff000003u, 0xff000002u, BLACK, 0xff000001u};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(items[size_t(2 + i)].x0, 4 * xs[i]);
    EXPECT_EQ(items[size_t(2 + i)].colour, cs[i]);
  }
}

TEST_F(HudBuildTest, TachometerScaleMarksAndNumbers) {
  shown.drawn = true;
  shown.glyphs = {glyph('X', Role::kLap, 1, 0, 0, 8, 10)};
  shown.tach = {true, 220, 140, 0, 1, 2, 5};  // marks 2: n = 1
  ASSERT_TRUE(build(0, 0, 320, 240));         // s = 1, fe = 1
  const double cx = 256, cy = 176;
  // The band: red' = min(5, 1) = 1, so black from 0 to 1 with 3 segments, no red.
  const auto strokes = of_kind(UiItem::kStroke);
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_EQ(strokes[0]->colour, 0xff000000u);
  ASSERT_EQ(strokes[0]->points.size(), 8u);
  EXPECT_NEAR(strokes[0]->points[6], cx + 35.5 * std::cos(theta(1, 1)), 1e-3);
  EXPECT_NEAR(strokes[0]->points[7], cy + 35.5 * std::sin(theta(1, 1)), 1e-3);
  EXPECT_NEAR(strokes[0]->size, 7 - 1, 1e-5);
  // Mark 0 from 32.25, mark 1 from 35, both to 38.75.
  const double r_in[2] = {32.25, 35};
  for (int i = 0; i < 2; ++i) {
    const UiItem& m = *strokes[size_t(1 + i)];
    ASSERT_EQ(m.points.size(), 4u);
    EXPECT_NEAR(m.points[0], cx + r_in[i] * std::cos(theta(i, 1)), 1e-3);
    EXPECT_NEAR(m.points[1], cy + r_in[i] * std::sin(theta(i, 1)), 1e-3);
    EXPECT_NEAR(m.points[2], cx + 38.75 * std::cos(theta(i, 1)), 1e-3);
    EXPECT_EQ(m.colour, i == 0 ? WHITE : 0xffc0c0c0u);
    EXPECT_NEAR(m.size, (i == 0 ? 1.1 : 0.8) - 1, 1e-5);
  }
  int numbers = 0;
  for (const UiItem* t : of_kind(UiItem::kText))
    if (t->text != "X") {
      ++numbers;
      EXPECT_EQ(t->text, "0");
      EXPECT_NEAR(t->x0, cx + 26 * std::cos(theta(0, 1)), 1e-3);
      EXPECT_FLOAT_EQ(t->size, 5);
      EXPECT_EQ(t->colour, WHITE);
      EXPECT_EQ(t->colour2, WHITE_B);
    }
  EXPECT_EQ(numbers, 1);

  // Nine marks, n = 8: marks 0 to 8, numbers 0, 1, 2; the band split at the red mark.
  struct Band {
    int32_t red;
    std::vector<std::pair<uint32_t, size_t>> arcs;  // colour, points
  } bands[] = {
      {-1, {{0xff000080u, 25}}},  // all dark red: 24 segments
      {8, {{0xff000000u, 25}}},   // all black
      {12, {{0xff000000u, 25}}}, {6, {{0xff000000u, 19}, {0xff000080u, 7}}},  // 18 and 6 segments
      {0, {{0xff000080u, 25}}},
  };
  for (const Band& b : bands) {
    SCOPED_TRACE(b.red);
    shown.tach = {true, 220, 140, 0, 1, 9, b.red};
    ASSERT_TRUE(build(0, 0, 320, 240));
    const auto st = of_kind(UiItem::kStroke);
    ASSERT_EQ(st.size(), b.arcs.size() + 9);
    for (size_t i = 0; i < b.arcs.size(); ++i) {
      EXPECT_EQ(st[i]->colour, b.arcs[i].first);
      EXPECT_EQ(st[i]->points.size(), 2 * b.arcs[i].second);
      EXPECT_EQ(st[i]->mode, -1);
    }
    int nums = 0;
    for (const UiItem* t : of_kind(UiItem::kText)) nums += t->text != "X";
    EXPECT_EQ(nums, 3);
  }
}

TEST_F(HudBuildTest, NeedleFollowsTheRpmWithinTheScale) {
  shown.drawn = true;
  shown.glyphs = {glyph('X', Role::kLap, 1, 0, 0, 8, 10)};
  struct Case {
    float rpm;
    double at;  // the scale position
  } cases[] = {{1000, 4}, {625, 2.5}, {1e9f, 8}, {-300, 0}, {2000, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    shown.tach = {true, 100, 100, c.rpm, 1, 9, 7};
    ASSERT_TRUE(build(0, 0, 640, 480, 1));  // s = 2, fe = 1
    const auto q = of_kind(UiItem::kQuad);
    ASSERT_EQ(q.size(), 1u);
    const double th = theta(c.at, 8), cx = 2 * 136.0, cy = 2 * 136.0;
    const double dx = std::cos(th), dy = std::sin(th);
    const double along[4] = {37.5625, -9.75, -9.75, 37.5625},
                 across[4] = {0.5625, 1.5, -1.5, -0.5625};
    ASSERT_EQ(q[0]->points.size(), 8u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(q[0]->points[size_t(2 * k)], cx + 2 * (along[k] * dx - across[k] * dy), 2e-3);
      EXPECT_NEAR(q[0]->points[size_t(2 * k + 1)], cy + 2 * (along[k] * dy + across[k] * dx), 2e-3);
    }
    EXPECT_EQ(q[0]->colour, 0xff8080ffu);
    EXPECT_EQ(q[0]->colour2, 0xff000080u);
    EXPECT_FLOAT_EQ(q[0]->outline, 1);
  }
}

TEST_F(HudBuildTest, TyresShowTheirLevels) {
  struct Case {
    float level;
    uint32_t colour, colour2;
  } cases[] = {
      {0, 0xff00ff00u, 0xff00bf00u},    // green; 255 x 3 / 4 = 191
      {127, 0xff0003ffu, 0xff0002bfu},  // v = 508: red, green 511 - 508
      {-64, 0xff000000u, 0xff000000u},  // v = -256: black
      {-32, 0xff807f00u, 0xff605f00u},  // v = -128: green 127, blue 128
      {40, 0xff00ffa0u, 0xff00bf78u},   // v = 160: red 160
      {100, 0xff006fffu, 0xff0053bfu},  // v = 400: green 111
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    hud_frames_reset();
    shown.drawn = true;
    shown.tyres = {true, 280, 190, {c.level, 0, 0, 0}};
    ASSERT_TRUE(build(0, 0, 640, 480));  // s = 2
    ASSERT_EQ(items.size(), 12u);
    for (const UiItem& it : items) EXPECT_EQ(it.kind, UiItem::kRoundRect);
    // The panel, then the upper-left tyre's inner part, sixth.
    EXPECT_FLOAT_EQ(items[0].x0, 560);
    EXPECT_FLOAT_EQ(items[0].y1, 2 * 216.0f);
    EXPECT_FLOAT_EQ(items[0].size, 3.2f);
    EXPECT_EQ(items[0].colour, 0xeb080808u);
    EXPECT_FLOAT_EQ(items[5].x0, 2 * 281.0f);
    EXPECT_FLOAT_EQ(items[5].y0, 2 * 192.0f);
    EXPECT_FLOAT_EQ(items[5].x1, 2 * 284.0f);
    EXPECT_FLOAT_EQ(items[5].y1, 2 * 199.0f);
    EXPECT_EQ(items[5].colour, c.colour);
    EXPECT_EQ(items[5].colour2, c.colour2);
    // Lower-right tyre: 12, 17 to 15, 24.
    EXPECT_FLOAT_EQ(items[11].x0, 2 * 292.0f);
    EXPECT_FLOAT_EQ(items[11].y0, 2 * 207.0f);
    EXPECT_EQ(items[11].colour, 0xff00ff00u);
  }
}

TEST_F(HudBuildTest, LicenceTargetsListTheTimes) {
  shown.drawn = true;
  shown.glyphs = {glyph('X', Role::kLap, 1, 0, 0, 8, 10)};
  lic_targets[0] = 83456, lic_targets[1] = 90000, lic_targets[2] = 3599999;
  auto times = [&] {
    std::vector<const UiItem*> out;
    for (const UiItem* t : of_kind(UiItem::kText))
      if (t->text.find('\'') != std::string::npos) out.push_back(t);
    return out;
  };
  ASSERT_TRUE(build());
  EXPECT_TRUE(times().empty());  // no column while the tachometer record is invalid
  shown.tach = {true, 200, 150, 0, 1, 9, 7};
  ASSERT_TRUE(build(0, 0, 1280, 960));  // s = 4
  auto t = times();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0]->text, "1'23.456");
  EXPECT_EQ(t[1]->text, "1'30.000");
  EXPECT_EQ(t[2]->text, "59'59.999");
  EXPECT_FLOAT_EQ(t[0]->x0, 4 * 29.0f);
  EXPECT_FLOAT_EQ(t[1]->y0, 4 * 208.0f);
  EXPECT_FLOAT_EQ(t[0]->size, 4 * 6.8f);
  EXPECT_EQ(t[0]->mode, -1);
  EXPECT_EQ(t[0]->colour, ORANGE_T);
  EXPECT_EQ(t[0]->colour2, ORANGE_B);
  // Pulled to the edges of a widened picture: 16 - lround(160 / 0.75 - 160) = -37.
  g_ta_hud_edges = true;
  pgxp_set_ws_scale(0.75);
  pgxp_set_ws_active(true);
  ASSERT_TRUE(build(0, 0, 1280, 960));
  t = times();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FLOAT_EQ(t[0]->x0, 4 * (-37 + 13.0f));
  pgxp_set_ws_active(false);
  g_ta_hud_edges = false;
}

// Records no capture should make, drawn without a crash and with finite numbers.
TEST_F(HudBuildTest, BadRecordsStayFinite) {
  struct Case {
    const char* what;
    void (*plant)();
    float h;
  } cases[] = {
      {"glyphs backwards",
       [] {
         shown.glyphs = {glyph('A', Role::kLap, 1, 50, 90, 10, 80),
                         glyph('b', Role::kLap, 1, 60, 90, 20, 80)};
       },
       960},
      {"size 255",
       [] {
         shown.glyphs = {glyph('A', Role::kLap, 255, 10, 90, 18, 100),
                         glyph('B', Role::kLap, 255, 18, 90, 26, 100)};
       },
       960},
      {"roles 0 and 99",
       [] {
         shown.glyphs = {glyph('A', 0, 1, 10, 90, 18, 100), glyph('B', 99, 1, 18, 90, 26, 100)};
       },
       960},
      {"wild tachometer",
       [] {
         shown.glyphs = {glyph('A', 1, 1, 10, 90, 18, 100)};
         shown.tach = {true, 200, 150, 1e9f, 1, 64, 1000};
       },
       960},
      {"tachometer of one mark",
       [] {
         shown.glyphs = {glyph('A', 1, 1, 10, 90, 18, 100)};
         shown.tach = {true, 200, 150, 100, 1, 1, 0};
       },
       960},
      {"tachometer of many marks",
       [] {
         shown.glyphs = {glyph('A', 1, 1, 10, 90, 18, 100)};
         shown.tach = {true, 200, 150, 100, 1, 100000, 0};
       },
       960},
      {"NaN levels",
       [] {
         shown.tyres = {true, 10, 10, {NAN, INFINITY, -INFINITY, 1e30f}};
       },
       960},
      {"height 1",
       [] {
         shown.glyphs = {glyph('A', 1, 1, 10, 90, 18, 100)};
         shown.tach = {true, 200, 150, 5000, 1, 9, 7};
         shown.bars = {{0, 0, 320, 10, 0, 0}};
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hud_frames_reset();
    shown.drawn = true;
    c.plant();
    ASSERT_TRUE(build(0, 0, 1280, c.h));
    for (const UiItem& it : items) {
      EXPECT_TRUE(std::isfinite(it.x0) && std::isfinite(it.y0) && std::isfinite(it.x1) &&
                  std::isfinite(it.y1));
      EXPECT_TRUE(std::isfinite(it.size) && std::isfinite(it.outline));
      for (float p : it.points) EXPECT_TRUE(std::isfinite(p));
    }
    // The list draws.
    ov.draw_ui(&dev, items, 1280, 960);
  }
}

// ---- The results panel and the result buttons ----

class HudResultsTest : public HudBuildTest {
 protected:
  void SetUp() override {
    HudBuildTest::SetUp();
    sb(kModeCarCount, 6);
    g_race_course_name.clear();
    shown.drawn = true;
  }
  void TearDown() override {
    sb(kModeCarCount, 0);
    g_race_course_name.clear();
    HudBuildTest::TearDown();
  }
  // The text items of one alignment, in order.
  std::vector<const UiItem*> texts(int mode) const {
    std::vector<const UiItem*> out;
    for (const UiItem* t : of_kind(UiItem::kText))
      if (t->mode == mode) out.push_back(t);
    return out;
  }
  const UiItem* text(const std::string& s) const {
    for (const UiItem* t : of_kind(UiItem::kText))
      if (t->text == s) return t;
    return nullptr;
  }
};

TEST_F(HudResultsTest, LinesWithoutAPositionAreNoRows) {
  shown.bars = {{0, 0, 320, 20, 0, 0}};
  shown.choice_shown = true;
  result_line("RESULTS", 20);
  result_line("POS NAME|TIME", 40);
  result_line("1ST", 60);  // a digit but no name
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  EXPECT_TRUE(items.empty());  // no panel, no buttons, no bars, no result texts
  result_line("1 ANNA|1:02:003", 80);
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  EXPECT_NE(text("RESULTS"), nullptr);
  ASSERT_NE(text("ANNA"), nullptr);
  EXPECT_NE(text("1'02.003"), nullptr);
}

// The panel is 130 + count x 90 + 110 units high and centred; count is the
// rows or the race's cars, 1 to 8, whichever is more.
TEST_F(HudResultsTest, PanelHeightFollowsRowsAndCars) {
  struct Case {
    int rows, cars;
    float height;
  } cases[] = {
      {6, 6, 780},    // 130 + 540 + 110
      {1, 1, 330},    // a one-car trial reserves one slot
      {1, 0, 330},    // no car count: one slot
      {2, 12, 960},   // at most 8 slots
      {10, 8, 1140},  // more rows than slots: the panel grows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows * 100 + c.cars);
    shown.glyphs.clear();
    sb(kModeCarCount, uint32_t(c.cars));
    for (int i = 0; i < c.rows; ++i)
      result_line(std::to_string(i + 1) + " CAR|1:00:000", 20 + 12 * i);
    ASSERT_TRUE(build(0, 0, 1920, 1080));  // k = 1
    const float top = (1080 - c.height) / 2;
    ASSERT_NE(text("RESULTS"), nullptr);
    EXPECT_FLOAT_EQ(text("RESULTS")->y0, top + 40);
    EXPECT_FLOAT_EQ(text("RESULTS")->x0, 960 - 580 + 44);
    EXPECT_FLOAT_EQ(text("RESULTS")->size, 58);
    // The first row's body: from (380, top + 120), skewed 0.22 x 78.
    const auto q = of_kind(UiItem::kQuad);
    ASSERT_GE(q.size(), 3u);
    const UiItem& body = *q[1];  // after the title's accent bar
    EXPECT_FLOAT_EQ(body.points[1], top + 120);
    EXPECT_FLOAT_EQ(body.points[0], 380 + 0.22f * 78);
    EXPECT_FLOAT_EQ(body.points[5], top + 198);
    EXPECT_EQ(body.colour, 0xdc16100eu);  // 220 and 232 of alpha, fully faded in
    EXPECT_EQ(body.colour2, 0xe80a0706u);
    // Rows stand 90 apart.
    EXPECT_EQ(texts(1).size(), size_t(c.rows));
    if (c.rows > 1) {
      EXPECT_FLOAT_EQ(texts(1)[1]->y0 - texts(1)[0]->y0, 90);
    }
  }
}

TEST_F(HudResultsTest, RowsReadPositionNameAndTime) {
  struct Case {
    const char* line;
    const char* position;
    const char* name;
    const char* time;  // null: no time text
  } cases[] = {
      {"1 ANNA BELL|1:23:456", "1", "ANNA BELL", "1'23.456"},
      {"2 BO|+1'23 456", "2", "BO", "+1.23.456"},        // a gap: spaces and marks to points
      {"3 CY|+0:01'234", "3", "CY", "+0'01.234"},        // the first colon an apostrophe
      {"4 DI|1:23", "4", "DI", "1:23"},                  // one colon stays
      {"5 ED|1'23\"456", "5", "ED", "1'23456"},          // double quotes go
      {"12 FAY", "12", "FAY", nullptr},                  // one cell: no time
      {"6 GUS|LAP 2|0:59:990", "6", "GUS", "0'59.990"},  // the last cell is the time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    shown.glyphs.clear();
    result_line(c.line, 100);
    ASSERT_TRUE(build(0, 0, 1920, 1080));
    const auto centred = texts(0), left = texts(-1), right = texts(1);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0]->text, c.position);
    ASSERT_EQ(left.size(), 2u);  // RESULTS, the name
    EXPECT_EQ(left[1]->text, c.name);
    if (c.time) {
      ASSERT_EQ(right.size(), 1u);
      EXPECT_EQ(right[0]->text, c.time);
    } else {
      ASSERT_EQ(right.size(), 1u);
      EXPECT_EQ(right[0]->text, "");
    }
  }
}

// Cells: a gap of 15 cuts, one above 2 (above 5 beside a mark) is a space.
TEST_F(HudResultsTest, GapsBecomeSpacesOrCells) {
  auto put = [&](char c, int x0) {
    shown.glyphs.push_back(glyph(c, Role::kResults, 1, x0, 100, x0 + 6, 110));
  };
  put('1', 10), put('A', 19), put('B', 27), put('.', 36), put('C', 48), put('D', 56), put('9', 70);
  // Gaps: 1 +3 A +2 B +3 . +6 C +2 D +8 9, so one cell "1 AB. CD 9".
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  ASSERT_EQ(texts(-1).size(), 2u);
  EXPECT_EQ(texts(-1)[1]->text, "AB. CD 9");  // 3 beside the point is no space, 6 is
  shown.glyphs.push_back(glyph('7', Role::kResults, 1, 91, 100, 97, 110));  // 15 after 9
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  EXPECT_EQ(texts(-1)[1]->text, "AB. CD 9");
  EXPECT_EQ(texts(1)[0]->text, "7");
}

TEST_F(HudResultsTest, PlayersRowIsHighlighted) {
  g_race_course_name = "SUNSET BAY";
  result_line("1 ANNA|1:00:000", 40);
  result_line("2 YOU TOO|1:01:000", 52, 0x00a03010);  // red 0x10, blue 0xa0: the player's blue
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  const float top = (1080 - 780.0f) / 2, r1 = top + 120 + 90, o = 22;
  const auto q = of_kind(UiItem::kQuad);
  // Accent, row 0 body and badge, row 1 glow, body, stripe and badge.
  ASSERT_EQ(q.size(), 7u);
  EXPECT_FLOAT_EQ(q[3]->points[6], 380 + o - 6);
  EXPECT_FLOAT_EQ(q[3]->points[1], r1 - 6);
  EXPECT_EQ(q[3]->colour, 0x461c70ffu);  // 70 and 34 of alpha
  EXPECT_EQ(q[3]->colour2, 0x221c70ffu);
  EXPECT_FLOAT_EQ(q[3]->outline, 10);
  EXPECT_EQ(q[4]->colour, 0xfafffbfau);
  EXPECT_EQ(q[5]->colour, 0xff1c70ffu);
  EXPECT_FLOAT_EQ(q[5]->points[1], r1 + 72);
  EXPECT_NEAR(q[5]->points[0] - q[5]->points[6], 0.22f * 6, 1e-4);
  // Badges: gold for the first, silver for the second.
  EXPECT_EQ(q[2]->colour, 0xff40ccffu);
  EXPECT_EQ(q[2]->colour2, 0xff1496d6u);
  EXPECT_EQ(q[6]->colour, 0xffeaded6u);
  EXPECT_FLOAT_EQ(q[6]->points[6], 380 + o + 22);
  // Dark texts on the light bar; the second row's time dimmer than the first's.
  ASSERT_NE(text("YOU TOO"), nullptr);
  EXPECT_EQ(text("YOU TOO")->colour, 0xff181210u);
  EXPECT_EQ(text("ANNA")->colour, 0xffffffffu);
  EXPECT_EQ(text("1'00.000")->colour, 0xffffffffu);
  EXPECT_EQ(text("1'01.000")->colour, 0xff382c28u);
  EXPECT_EQ(text("2")->colour, 0xff1a1414u);
  const UiItem* you = text("YOU");
  ASSERT_NE(you, nullptr);
  EXPECT_NEAR(you->x0, 380 + o + 134 + (6 * 96 + 38) * 30 / 92.0f + 22,
              1e-3);  // six capitals and a space
  EXPECT_FLOAT_EQ(you->size, 18);
  EXPECT_EQ(you->outline_colour, 0xc8000000u);
  // The course name right of the title.
  ASSERT_NE(text("SUNSET BAY"), nullptr);
  EXPECT_FLOAT_EQ(text("SUNSET BAY")->x0, 960 + 580 + 30);
  EXPECT_EQ(text("SUNSET BAY")->mode, 1);
}

TEST_F(HudResultsTest, WideNamesShrink) {
  const std::string name(30, 'H');  // 30 x 96 x 30 / 92 = 939.1 wide at 30
  result_line("7 " + name + "|1:00:000", 40);
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  const UiItem* t = text(name);
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->size, 30 * 706 / (30 * 96 * 30 / 92.0f), 1e-3);
  EXPECT_NEAR(ov.text_width(name, t->size), 706, 1e-2);
  EXPECT_EQ(text("7")->colour, 0xffffffffu);  // a place beyond 3: white on the plain badge
}

// The dimming, title and rows fade and slide in after the list appeared.
TEST_F(HudResultsTest, PanelFadesInRowByRow) {
  for (int i = 0; i < 3; ++i) result_line(std::to_string(i + 1) + " CAR|1:00:000", 20 + 12 * i);
  g_results_from = 100;
  g_hud_vblank = 107;  // t = 7: a = 0.5, e = 0.875; no row yet
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  EXPECT_EQ(items[0].kind, UiItem::kGradientRect);
  EXPECT_EQ(items[0].colour, uint32_t(120 * 0.875f) << 24);
  EXPECT_FLOAT_EQ(items[0].x1, 1920);
  ASSERT_NE(text("RESULTS"), nullptr);
  EXPECT_EQ(text("RESULTS")->colour, 0xdfffffffu);  // 0.875 x 255 = 223
  EXPECT_FLOAT_EQ(text("RESULTS")->x0, 424 - 60 * 0.125f);
  EXPECT_TRUE(texts(1).empty());
  g_hud_vblank = 100 + 18;  // t = 18: row 0 at a = 10 / 14, row 1 at 5 / 14, row 2 just starting
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  ASSERT_EQ(texts(1).size(), 2u);
  const float u = 9 / 14.0f, e1 = 1 - u * u * u;
  EXPECT_EQ(texts(1)[1]->colour >> 24, uint32_t(e1 * 255));
  EXPECT_FLOAT_EQ(texts(1)[1]->x0, 960 + 580 + (1 - e1) * 140 - 60);
}

TEST_F(HudResultsTest, ButtonsRiseAndFadeIn) {
  shown.glyphs.clear();
  shown.choice_shown = true;
  shown.choice_left = "Retry", shown.choice_right = "quit";
  shown.choice_cursor = 1;
  shown.choice_box[2] = 180;  // the buttons' game y
  g_hud_vblank = 1000;
  struct Case {
    uint64_t from;
    float e;
  } cases[] = {{~uint64_t(0), 1}, {995, 0.875f}, {1000, 0}, {990, 1}, {980, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    g_bar_from = c.from;
    ASSERT_TRUE(build(0, 0, 1920, 1080));  // s = 4.5, k = 1
    const auto q = of_kind(UiItem::kQuad);
    ASSERT_EQ(q.size(), 4u);  // button 0's body; button 1's glow, body and stripe
    const float yy = 4.5f * 180 + 24 * (1 - c.e), skew = 0.22f * 74;
    EXPECT_FLOAT_EQ(q[0]->points[1], yy);
    EXPECT_FLOAT_EQ(q[0]->points[6], 960 - 17 - 360);
    EXPECT_FLOAT_EQ(q[0]->points[0], 960 - 377 + skew);
    EXPECT_EQ(q[0]->colour, 0x0016100eu | uint32_t(0xdc * c.e) << 24);
    EXPECT_EQ(q[1]->colour, 0x001c70ffu | uint32_t(0x46 * c.e) << 24);
    EXPECT_FLOAT_EQ(q[1]->outline, 10);
    EXPECT_FLOAT_EQ(q[2]->points[6], 960 + 17);
    EXPECT_FLOAT_EQ(q[2]->points[5], yy + 74);
    EXPECT_EQ(q[2]->colour, 0x00fffbfau | uint32_t(0xfa * c.e) << 24);
    const auto t = of_kind(UiItem::kText);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "RETRY");
    EXPECT_EQ(t[1]->text, "QUIT");
    EXPECT_FLOAT_EQ(t[1]->x0, 960 + 17 + 180 + skew / 2);
    EXPECT_FLOAT_EQ(t[1]->y0, yy + 37);
    EXPECT_EQ(t[0]->colour, 0x00ffffffu | uint32_t(c.e * 255) << 24);
    EXPECT_EQ(t[1]->colour, 0x00181210u | uint32_t(c.e * 255) << 24);
    EXPECT_EQ(t[1]->outline, 0);
  }
  // Inside the panel they sit under its rows: top + 120 + count x 90 + 34.
  g_bar_from = ~uint64_t(0);
  result_line("1 ANNA|1:00:000", 40);
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  const UiItem* quit = text("QUIT");
  ASSERT_NE(quit, nullptr);
  EXPECT_FLOAT_EQ(quit->y0, 150 + 120 + 540 + 34 + 37);
  // A long label is fitted into 300.
  shown.choice_left = std::string(20, 'M');
  ASSERT_TRUE(build(0, 0, 1920, 1080));
  EXPECT_NEAR(ov.text_width(std::string(20, 'M'), text(std::string(20, 'M'))->size), 300, 1e-2);
}

}  // namespace
