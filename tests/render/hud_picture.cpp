#include "tests/render/hud_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enhance/race_overlays.h"
#include "enhance/ta_hud_capture.h"
#include "formats/image_decode.h"
#include "frontend/arcade_courses.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "tests/render/hud_frames.h"

namespace {

using namespace ta_hud;
using Pt = RefPicture::Pt;

constexpr uint32_t kBackdrop = 0xff705848u;
constexpr float kS = 1.5f, kL = 80;  // 360 / 240; (640 - 480) / 2
constexpr float kFe = 1;             // max(0.35 s, 1)
constexpr double kPi = 3.14159265358979323846;

// A text the expected picture leaves to the ink check: its box and colour.
struct Text {
  float x0, y0, x1, y1;
  float size;
  uint32_t colour;
};

// A pixel whose colour is known exactly.
struct Pin {
  int x, y;
  uint32_t colour;
};

// A trophy cup the expected picture leaves to the metal check: its centre,
// size and kind (1 bronze, 2 silver, 3 gold).
struct Cup {
  float x, y, d;
  int kind;
};

struct Expected {
  RefPicture pic{kHudPictureW, kHudPictureH, kBackdrop};
  std::vector<Text> texts;
  std::vector<Pin> pins;
  std::vector<Cup> cups;
};

// The metals' dark and light shades (red, green, blue) by kind: every
// colour of a cup is dark + b (light - dark) for a brightness b in 0 to 1,
// brought nearer white by its gloss g in 0 to 1.
constexpr float kMetalShades[4][2][3] = {
    {{40, 44, 54}, {118, 124, 140}},
    {{78, 34, 12}, {240, 160, 104}},
    {{70, 76, 90}, {242, 246, 252}},
    {{104, 56, 2}, {255, 216, 86}},
};

// Whether the pixel is a colour of the metal of `kind`, within `tol` a channel.
bool metal_colour(uint32_t c, int kind, int tol) {
  const float* dark = kMetalShades[kind][0];
  const float* light = kMetalShades[kind][1];
  for (int bi = 0; bi <= 64; ++bi) {
    const float b = float(bi) / 64;
    float base[3];
    for (int k = 0; k < 3; ++k) base[k] = dark[k] + b * (light[k] - dark[k]);
    for (int gi = 0; gi <= 64; ++gi) {
      const float g = float(gi) / 64;
      bool close = true;
      for (int k = 0; k < 3 && close; ++k)
        close =
            std::abs(float((c >> (8 * k)) & 0xff) - (base[k] + (255 - base[k]) * g)) <= float(tol);
      if (close) return true;
    }
  }
  return false;
}

// The game's picture point of an element on the centred 4:3 arrangement.
Pt game(float gx, float gy) { return {kL + kS * gx, kS * gy}; }

void banded(RefPicture& p, const std::vector<Pt>& pts, uint32_t top, uint32_t bottom, float band) {
  float y0 = pts[0].y, y1 = pts[0].y;
  for (const Pt& q : pts) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  p.polygon(pts, top, bottom, y0, y1);
  p.edge_band(pts, band);
}

// A straight piece of stroke of `width`, its soft fringe and a pixel left unjudged.
void piece(RefPicture& p, Pt a, Pt b, float width, uint32_t colour, float band) {
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const std::vector<Pt> pts = {
      {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  p.polygon(pts, colour);
  p.edge_band(pts, band);
}

// A slanted bar: the top edge shifted right by `skew`.
void slant(RefPicture& p, float x0, float y0, float x1, float y1, float skew, uint32_t c,
           uint32_t c2, float feather) {
  banded(p, {{x0 + skew, y0}, {x1 + skew, y0}, {x1, y1}, {x0, y1}}, c, c2, feather + 1);
}

// A text's box from its anchor, alignment and measured width.
Text text_at(const HudOverlay& ov, const std::string& s, float x, float y, float size, int align,
             uint32_t colour) {
  const float w = ov.text_width(s, size);
  const float left = align < 0 ? x : align == 0 ? x - w / 2 : x - w;
  const float m = 0.4f * size + 1;
  return {left - m, y - size, left + w + m, y + size, size, colour};
}

// A word of HUD glyphs: its sprites' box with three game pixels round it.
Text word_at(int x0, int y0, int x1, int y1, float size, uint32_t colour) {
  const Pt a = game(float(x0 - 3), float(y0 - 3)), b = game(float(x1 + 3), float(y1 + 3));
  return {a.x, a.y, b.x, b.y, size, colour};
}

double theta(double m) { return (m * 2298 / 8 + 1399) * 2 * kPi / 4096; }

// The tachometer round (200 + 36, 150 + 36): the band black to mark 6,
// dark red to mark 8, on radius 35.5, 7 s - fe wide.
void tachometer(Expected& e) {
  RefPicture& p = e.pic;
  const Pt tc = game(236, 186);
  auto at = [&](double r, double th) {
    return Pt{float(tc.x + r * kS * std::cos(th)), float(tc.y + r * kS * std::sin(th))};
  };
  auto arc = [&](double a, double b, int segs, uint32_t colour) {
    for (int i = 0; i < segs; ++i)
      piece(p, at(35.5, theta(a + (b - a) * i / segs)),
            at(35.5, theta(a + (b - a) * (i + 1) / segs)), 7 * kS - kFe, colour, kFe + 1);
  };
  arc(0, 6, 18, 0xff000000u);
  arc(6, 8, 6, 0xff000080u);
  for (int i = 0; i <= 8; ++i) {
    const bool major = i % 4 == 0;
    const double r_in = major ? 32.25 : (i & 1) ? 35 : 33.6;
    const float w = (major ? 1.1f : 0.8f) * kS - kFe;
    piece(p, at(r_in, theta(i)), at(38.75, theta(i)), w, major ? WHITE : 0xffc0c0c0u,
          w / 2 + kFe + 1.5f);
  }
  for (int k = 0; k <= 2; ++k) {
    const Pt c = at(26, theta(4 * k));
    const float z = 5 * kS;
    e.texts.push_back({c.x - z, c.y - z, c.x + z, c.y + z, z, WHITE});
  }
  {  // The needle at 1250 / 250 = mark 5: left to the ink of the lit and shaded halves.
    const double th = theta(5);
    const Pt tip = at(37.5625, th), tail = at(-9.75, th);
    p.skip_box(std::min(tip.x, tail.x) - 4, std::min(tip.y, tail.y) - 4,
               std::max(tip.x, tail.x) + 4, std::max(tip.y, tail.y) + 4);
  }
}

Expected race(const HudOverlay&) {
  Expected e;
  RefPicture& p = e.pic;
  // The map: its outline (0, 0)-(30, 40) from the point (270, 40), closed:
  // a casing 4 s - 2 fe = 4 wide and a white line 0.85 wide, each feathered by 1.
  const Pt c0 = game(270, 40), c1 = game(300, 80);  // (485, 60) and (530, 120)
  auto ring = [&](float half, uint32_t colour) {
    p.rect(c0.x - half, c0.y - half, c1.x + half, c0.y + half, colour, colour);
    p.rect(c0.x - half, c1.y - half, c1.x + half, c1.y + half, colour, colour);
    p.rect(c0.x - half, c0.y + half, c0.x + half, c1.y - half, colour, colour);
    p.rect(c1.x - half, c0.y + half, c1.x + half, c1.y - half, colour, colour);
  };
  ring(2, 0xeb080808u);
  ring(0.425f, WHITE);
  const Pt corners[4] = {c0, {c1.x, c0.y}, c1, {c0.x, c1.y}};
  for (int i = 0; i < 4; ++i) p.edge_band({corners[i], corners[(i + 1) % 4]}, 2 + kFe + 1);
  // Inside the casing, clear of the white line's fringe, the casing alone.
  const uint32_t casing = raster_blend(kBackdrop, 0xeb080808u);
  e.pins.push_back({507, 61, casing});
  e.pins.push_back({507, 58, casing});
  e.pins.push_back({528, 90, casing});
  // The dots: a black ring of radius 2.1 s - fe and the colour 1.25 s - fe, each feathered.
  const struct {
    float x, y;
    uint32_t colour;
  } dots[3] = {{275, 45, 0xff00ff00u}, {291, 65, 0xffff0000u}, {281, 75, 0xff0000ffu}};
  for (int i = 2; i >= 0; --i) {
    const Pt c = game(dots[i].x, dots[i].y);
    p.circle(c.x, c.y, 2.1f * kS - kFe, BLACK);
    p.circle(c.x, c.y, 1.25f * kS - kFe, dots[i].colour);
    p.circle_band(c.x, c.y, 2.1f * kS - kFe, kFe + 1);
    p.circle_band(c.x, c.y, 1.25f * kS - kFe, kFe + 1.2f);
    e.pins.push_back({int(c.x), int(c.y), dots[i].colour});  // at the pixel's centre
  }

  tachometer(e);

  // The tyres at (24, 190), levels 0, 40, -32 and 127.
  const struct {
    float a, b, c, d, r;
    uint32_t top, bottom;
  } parts[] = {
      {0, 0, 16, 26, 1.6f, 0xeb080808u, 0xeb080808u},
      {4.6f, 4.9f, 11.4f, 6.6f, 0.5f, 0xff545454u, 0xff383838u},
      {4.6f, 19.9f, 11.4f, 21.6f, 0.5f, 0xff545454u, 0xff383838u},
      {7.1f, 5.5f, 8.9f, 21.0f, 0.5f, 0xff545454u, 0xff383838u},
  };
  for (const auto& q : parts) {
    const Pt a = game(24 + q.a, 190 + q.b), b = game(24 + q.c, 190 + q.d);
    banded(p, {a, {b.x, a.y}, b, {a.x, b.y}}, q.top, q.bottom, q.r * kS + 1);
  }
  // Green; v = 160: red 160; v = -128: green 127, blue 128; v = 508: red, green 3.
  const uint32_t tyre[4][2] = {{0xff00ff00u, 0xff00bf00u},
                               {0xff00ffa0u, 0xff00bf78u},
                               {0xff807f00u, 0xff605f00u},
                               {0xff0003ffu, 0xff0002bfu}};
  for (int i = 0; i < 4; ++i) {
    const float l = (i & 1) ? 11 : 0, t = (i & 2) ? 15 : 0;
    const Pt oa = game(24 + l + 0.55f, 190 + t + 1.55f), ob = game(24 + l + 4.45f, 190 + t + 9.45f);
    banded(p, {oa, {ob.x, oa.y}, ob, {oa.x, ob.y}}, 0xff2e2e2eu, 0xff222222u, 1.1f * kS + 1);
    const Pt a = game(24 + l + 1, 190 + t + 2), b = game(24 + l + 4, 190 + t + 9);
    banded(p, {a, {b.x, a.y}, b, {a.x, b.y}}, tyre[i][0], tyre[i][1], 0.8f * kS + 1);
    // The middle of the inner part, on its vertical gradient.
    const int px = int((a.x + b.x) / 2), py = int((a.y + b.y) / 2);
    e.pins.push_back(
        {px, py, raster_mix(tyre[i][0], tyre[i][1], (float(py) + 0.5f - a.y) / (b.y - a.y))});
  }

  // The result bar from the left side to the right, half transparent.
  banded(p, {{0, 150}, {640, 150}, {640, 168}, {0, 168}}, 0x80402010u, 0x80402010u, 1);

  // The text: "LAP2/3" and the total time in their fonts' colours, the position.
  e.texts.push_back(word_at(12, 10, 54, 20, 8 * 0.97f * kS, ORANGE_T));
  e.texts.push_back(word_at(12, 30, 54, 38, 6 * 0.97f * kS, WHITE));
  e.texts.push_back(word_at(270, 10, 282, 30, 18 * 0.92f * kS, ORANGE_T));
  return e;
}

Expected results(const HudOverlay& ov) {
  Expected e;
  RefPicture& p = e.pic;
  const float k = 360.0f / 1080, cx = 320, left = cx - 580 * k, right = cx + 580 * k;
  // Three cars, three rows: 130 + 3 x 90 + 110 = 510 units, centred.
  const float top = (360 - 510 * k) / 2, title = top + 40 * k;
  p.rect(0, 0, 640, 360, 0x78000000u, 0x78000000u);  // dimmed by 120 of alpha
  slant(p, left, title - 44 * k, left + 12 * k, title + 44 * k, 16 * k, 0xff1c70ffu, 0xff0a40d6u,
        0);
  e.texts.push_back(text_at(ov, "RESULTS", left + 44 * k, title, 58 * k, -1, 0xffffffffu));
  e.texts.push_back(
      text_at(ov, "SUNSET BAY", right + 30 * k, title + 8 * k, 26 * k, 1, 0xffe8dcd6u));
  const struct {
    const char *pos, *name, *time;
    bool you;
    uint32_t badge, badge2, pos_colour, name_colour, time_colour;
  } rows[3] = {
      {"1", "ANNA", "1'23.456", false, 0xff40ccffu, 0xff1496d6u, 0xff1a1414u, 0xffffffffu,
       0xffffffffu},
      {"2", "YOU", "1'24.000", true, 0xffeaded6u, 0xffb2a096u, 0xff1a1414u, 0xff181210u,
       0xff382c28u},
      {"3", "CARL", "+0'02.500", false, 0xff4a8cd6u, 0xff285ca0u, 0xff1a1414u, 0xffffffffu,
       0xffe8dcd6u},
  };
  const float skew = 0.22f * 78 * k;
  for (int i = 0; i < 3; ++i) {
    const float r = top + 120 * k + float(i) * 90 * k, o = rows[i].you ? 22 * k : 0;
    const float L = left + o, R = right + o, mid = r + 39 * k;
    if (rows[i].you) {
      slant(p, L - 6 * k, r - 6 * k, R + 6 * k, r + 84 * k, skew, 0x461c70ffu, 0x221c70ffu, 10 * k);
      slant(p, L, r, R, r + 78 * k, skew, 0xfafffbfau, 0xfae8dad4u, 1.2f * k);
      slant(p, L, r + 72 * k, R, r + 78 * k, 0.22f * 6 * k, 0xff1c70ffu, 0xff0a40d6u, 0);
    } else {
      slant(p, L, r, R, r + 78 * k, skew, 0xdc16100eu, 0xe80a0706u, 1.2f * k);
    }
    slant(p, L + 22 * k, r + 10 * k, L + 100 * k, r + 68 * k, 0.22f * 58 * k, rows[i].badge,
          rows[i].badge2, k);
    e.texts.push_back(text_at(ov, rows[i].pos, L + 69 * k, mid, 34 * k, 0, rows[i].pos_colour));
    e.texts.push_back(text_at(ov, rows[i].name, L + 134 * k, mid, 30 * k, -1, rows[i].name_colour));
    if (rows[i].you)
      e.texts.push_back(text_at(ov, "YOU", L + 134 * k + ov.text_width("YOU", 30 * k) + 22 * k, mid,
                                18 * k, -1, 0xff1c70ffu));
    e.texts.push_back(text_at(ov, rows[i].time, R - 60 * k, mid, 30 * k, 1, rows[i].time_colour));
  }
  // The buttons under the rows, fully faded in: "RETRY" selected.
  const float yy = top + 120 * k + 3 * 90 * k + 34 * k, bskew = 0.22f * 74 * k;
  for (int i = 0; i < 2; ++i) {
    const float x0 = cx - 17 * k - 360 * k + float(i) * 394 * k, x1 = x0 + 360 * k;
    if (i == 0) {
      slant(p, x0 - 6 * k, yy - 6 * k, x1 + 6 * k, yy + 80 * k, bskew, 0x461c70ffu, 0x221c70ffu,
            10 * k);
      slant(p, x0, yy, x1, yy + 74 * k, bskew, 0xfafffbfau, 0xfae8dad4u, 1.2f * k);
      slant(p, x0, yy + 68 * k, x1, yy + 74 * k, 0.22f * 6 * k, 0xff1c70ffu, 0xff0a40d6u, 0);
    } else {
      slant(p, x0, yy, x1, yy + 74 * k, bskew, 0xdc16100eu, 0xe80a0706u, 1.2f * k);
    }
    e.texts.push_back(text_at(ov, i == 0 ? "RETRY" : "QUIT", (x0 + x1) / 2 + bskew / 2, yy + 37 * k,
                              28 * k, 0, i == 0 ? 0xff181210u : 0xffffffffu));
  }
  return e;
}

// A licence test's frame: the total time, the tachometer, and the target
// column at tx = 16 (no widescreen margin) with the rows at 196, 208 and 220
// for the gold, silver and bronze targets; each time text left-aligned at
// tx + 13.
Expected licence(const HudOverlay& ov) {
  Expected e;
  tachometer(e);
  e.texts.push_back(word_at(12, 30, 54, 38, 6 * 0.97f * kS, WHITE));
  const char* const times[3] = {"1'23.456", "1'26.000", "1'32.500"};
  for (int i = 0; i < 3; ++i) {
    const Pt t = game(16 + 13, float(196 + 12 * i));
    e.texts.push_back(text_at(ov, times[i], t.x, t.y, 6.8f * kS, -1, ORANGE_T));
    const Pt c = game(16 + 4.5f, float(196 + 12 * i));
    e.cups.push_back({c.x, c.y, 11 * kS, 3 - i});
  }
  return e;
}

// Touching glyphs of one role and size, 6 wide (3 for marks), from x.
void hud_word(const std::string& text, uint8_t role, uint8_t size, int x, int y0, int y1) {
  for (char c : text) {
    const int w = c == '\'' || c == '.' ? 3 : 6;
    shown.glyphs.push_back(glyph(c, role, size, x, y0, x + w, y1));
    x += w;
  }
}

}  // namespace

void hud_picture_plant(HudPicture which) {
  hud_frames_reset();
  shown.drawn = true;
  if (which == HudPicture::kRace) {
    hud_word("LAP", Role::kLap, 1, 12, 10, 20);
    hud_word("2/3", Role::kLap, 1, 36, 10, 20);
    shown.glyphs.push_back(glyph('3', Role::kPosition, 2, 270, 10, 282, 30));
    hud_word("1'23.456", Role::kTotalTime, 0, 12, 30, 38);
    shown.map_shown = true;
    shown.map_x = 270, shown.map_y = 40;
    path.points = {0, 0, 30, 0, 30, 40, 0, 40};
    path.closed = true;
    shown.dots = {{275, 45, 0x0000ff00}, {291, 65, 0x00ff0000}, {281, 75, 0x000000ff}};
    shown.tach = {true, 200, 150, 1250, 1, 9, 6};
    shown.tyres = {true, 24, 190, {0, 40, -32, 127}};
    shown.bars = {{0, 100, 320, 112, 0x00402010, 1}};
    return;
  }
  if (which == HudPicture::kLicence) {
    hud_word("1'23.456", Role::kTotalTime, 0, 12, 30, 38);
    shown.tach = {true, 200, 150, 1250, 1, 9, 6};
    lic_targets[0] = 83456, lic_targets[1] = 86000, lic_targets[2] = 92500;
    return;
  }
  sb(kModeCarCount, 3);
  g_race_course_name = "SUNSET BAY";
  result_line("1 ANNA|1:23:456", 40, 0x00808080);
  result_line("2 YOU|1:24:000", 52, 0x00a03010);  // the player's blue
  result_line("3 CARL|+0:02'500", 64, 0x00808080);
  // What results mode hides: a result bar and a big word.
  shown.bars = {{0, 100, 320, 112, 0x00402010, 1}};
  shown.glyphs.push_back(glyph('W', Role::kBigWord, 3, 150, 150, 170, 170));
  shown.choice_shown = true;
  shown.choice_left = "Retry", shown.choice_right = "Quit";
  shown.choice_cursor = 0;
}

std::string hud_picture_stem(HudPicture which) {
  switch (which) {
    case HudPicture::kRace: return "hud_race";
    case HudPicture::kResults: return "hud_results";
    case HudPicture::kLicence: return "hud_licence";
  }
  return "hud";
}

void hud_picture_forget() {
  hud_frames_reset();
  sb(kModeCarCount, 0);
  g_race_course_name.clear();
}

std::vector<UiItem> hud_picture_items(const HudOverlay& overlay) {
  std::vector<UiItem> items(1);
  items[0].kind = UiItem::kGradientRect;
  items[0].x1 = kHudPictureW, items[0].y1 = kHudPictureH;
  items[0].colour = items[0].colour2 = kBackdrop;
  EXPECT_TRUE(ta_hud_build(items, overlay, 0, 0, kHudPictureW, kHudPictureH, 2));
  return items;
}

void hud_picture_check(HudPicture which, const HudOverlay& overlay, const RasterFrame& got,
                       int tolerance, const std::string& stem) {
  Expected e = which == HudPicture::kRace      ? race(overlay)
               : which == HudPicture::kResults ? results(overlay)
                                               : licence(overlay);
  for (const Text& t : e.texts) e.pic.skip_box(t.x0, t.y0, t.x1, t.y1);
  // A cup from the lip above its mouth (y - 0.4 d) to its shadow (centre
  // y + 0.425 d, radius 0.3 d), its handles 0.384 d to each side.
  for (const Cup& c : e.cups)
    e.pic.skip_box(c.x - 0.45f * c.d, c.y - 0.5f * c.d, c.x + 0.45f * c.d, c.y + 0.75f * c.d);
  const std::string dir = raster_picture_dir();
  const bool png_drawn = raster_write_png(dir + "/" + stem + "_drawn.png", got);
  const bool png_expected = raster_write_png(dir + "/" + stem + "_expected.png", e.pic.frame());
  const bool png_diff =
      raster_write_png(dir + "/" + stem + "_diff.png", raster_diff_picture(got, e.pic, tolerance));
  if (image_decode_available()) {
    EXPECT_TRUE(png_drawn && png_expected && png_diff) << dir;
  }
  ASSERT_EQ(got.w, kHudPictureW);
  ASSERT_EQ(got.h, kHudPictureH);

  const RasterDiff diff = raster_compare(got, e.pic, tolerance);
  EXPECT_GT(diff.judged, size_t(kHudPictureW) * kHudPictureH * 3 / 4);
  EXPECT_EQ(diff.differing, 0u) << "first at " << diff.first_x << "," << diff.first_y << std::hex
                                << ": drawn " << diff.got << ", expected " << diff.want << " (see "
                                << dir << "/" << stem << "_*.png)";
  auto near = [&](uint32_t a, uint32_t b, int tol) {
    for (int sh = 0; sh < 24; sh += 8)
      if (std::abs(int((a >> sh) & 0xff) - int((b >> sh) & 0xff)) > tol) return false;
    return true;
  };
  for (const Pin& pin : e.pins) {
    SCOPED_TRACE(testing::Message() << "pin " << pin.x << "," << pin.y);
    EXPECT_TRUE(near(got.at(pin.x, pin.y), pin.colour, tolerance + 1))
        << std::hex << got.at(pin.x, pin.y) << " for " << pin.colour;
  }
  // Each text is inked inside its box, some of it in its top colour (the
  // thin strokes of a small text smoothed by a system face come near it only).
  for (const Text& t : e.texts) {
    SCOPED_TRACE(testing::Message() << "text at " << t.x0 << "," << t.y0);
    const bool small = t.size < 12;
    int inked = 0, in_colour = 0;
    for (int y = std::max(int(t.y0), 0); y <= std::min(int(t.y1), got.h - 1); ++y)
      for (int x = std::max(int(t.x0), 0); x <= std::min(int(t.x1), got.w - 1); ++x) {
        const uint32_t g = got.at(x, y);
        inked += !near(g, e.pic.frame().at(x, y), 40);
        in_colour += near(g, t.colour, small ? 64 : 24);
      }
    EXPECT_GT(inked, int(t.size * t.size / 4));
    EXPECT_GT(in_colour, small ? 0 : int(t.size / 3));
  }
  // Each cup's body, from its mouth to its foot, is inked in its own metal
  // more than in either other one.
  for (const Cup& c : e.cups) {
    SCOPED_TRACE(testing::Message() << "cup of kind " << c.kind << " at " << c.x << "," << c.y);
    int inked = 0, metal[4] = {};
    for (int y = int(c.y - 0.4f * c.d); y <= int(c.y + 0.385f * c.d); ++y)
      for (int x = int(c.x - 0.3f * c.d); x <= int(c.x + 0.3f * c.d); ++x) {
        const uint32_t g = got.at(x, y);
        if (near(g, kBackdrop, 40)) continue;
        ++inked;
        for (int k = 1; k <= 3; ++k) metal[k] += metal_colour(g, k, tolerance + 6);
      }
    EXPECT_GT(inked, int(0.6f * c.d * 0.785f * c.d / 3));  // a third of the body's box
    for (int k = 1; k <= 3; ++k) {
      if (k == c.kind) continue;
      EXPECT_GT(metal[c.kind], metal[k]) << "kind " << k;
    }
    EXPECT_GT(metal[c.kind], inked / 2);
  }
}
