/*
 * Paints the picture the simulation home must give on a 1920 x 1080 canvas and compares a
 * rasterised frame with it. The builder plants the state, sets the clock to zero and records the
 * page's operations; the check repaints the page from its own constants, so a layout change has to
 * be made here too. While painting, ordinary texts are collected in a list for the shared
 * comparison, but the names of unselected places go to a file-level list. Those names' boxes are
 * taken out of the comparison and then judged by counting pixels that differ from the painted
 * ground.
 */
#include "tests/render/fe_home_picture.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_home.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "tests/frontend/home_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;

constexpr uint32_t kAccent = 0xFF1C70FFu, kAccentDark = 0xFF0A40D6u;
constexpr uint32_t kLight = 0xFFE8DCD6u, kGrey = 0xFFAE9E96u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kPanelTop = 0xD616100Eu, kPanelBottom = 0xE40A0706u;
// The map is 716 high and 4:3, so it runs from 96 to about 1050.67. kK, about 1.4917, turns page
// units into canvas units on both axes: 640 page units fill the width and 480 give 716 of height,
// from 200 to 916.
constexpr float kM0 = 96, kM1 = 96 + 716.0f * 4 / 3, kK = (kM1 - kM0) / 640;
constexpr float kX0 = kM1 + 48, kX1 = 1920 - 96;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

// The one-unit band along the edges is left unjudged, since rasterised edges need not match pixel
// for pixel.
void tri(RefPicture& p, Pt a, Pt b, Pt c, uint32_t colour) {
  p.triangle(a, b, c, colour, colour, colour);
  p.edge_band({a, b, c}, 1);
}

// The icons of the place kinds at full alpha.
void icon(RefPicture& p, std::vector<FePictureText>& texts, int kind, float x, float y, float r) {
  // Colours are 0xBBGGRR without alpha, which is added below. Entry 4 only keeps the index in
  // step: marker() sends that kind to dealer().
  static const uint32_t kColour[7] = {0xff6e28, 0x84746e, 0x28201e, 0xc4a800, 0x009cff, 0xe65c8c, 0x1c1ce2};
  const uint32_t c = kColour[kind], body = 0xff000000u | c;
  // Glyphs are laid out in g, half the disc's radius, and stroked w wide, so they scale with the
  // marker: a radius of 21 gives 10.5 and 2.73.
  const float g = r / 2, w = 0.13f * r;
  fe_ref_disc(p, x, y + 0.12f * r, 1.12f * r, 0x78000000u, 0);  // 255 x 120 div 255
  fe_ref_disc(p, x, y, r, body, 0xdc000000u | c);                // 255 x 220 div 255
  switch (kind) {
    case 0:
      tri(p, {x, y - 1.05f * g}, {x + 1.05f * g, y - 0.05f * g}, {x - 1.05f * g, y - 0.05f * g}, kWhite);
      fe_ref_rect(p, x - 0.72f * g, y - 0.1f * g, x + 0.72f * g, y + 0.85f * g, kWhite, kWhite);
      fe_ref_rect(p, x - 0.2f * g, y + 0.25f * g, x + 0.2f * g, y + 0.85f * g, body, body);
      break;
    case 1:
      p.line(x - 0.8f * g, y - 0.9f * g, x - 0.8f * g, y + 0.9f * g, w, kWhite);
      p.line(x - 0.8f * g, y - 0.9f * g, x + 0.1f * g, y - 0.9f * g, w, kWhite);
      p.line(x - 0.8f * g, y + 0.9f * g, x + 0.1f * g, y + 0.9f * g, w, kWhite);
      p.line(x - 0.3f * g, y, x + 0.75f * g, y, w, kWhite);
      tri(p, {x + 1.05f * g, y}, {x + 0.55f * g, y + 0.42f * g}, {x + 0.55f * g, y - 0.42f * g}, kWhite);
      break;
    case 2:
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          // Sixteen squares of side g / 2 cover -g to g around the centre; an even i + j is white,
          // so the top left one is.
          const uint32_t sq = (i + j) % 2 ? 0xff0f0b0au : kWhite;
          fe_ref_rect(p, x - g + float(j) * g / 2, y - g + float(i) * g / 2, x - g / 2 + float(j) * g / 2,
               y - g / 2 + float(i) * g / 2, sq, sq);
        }
      break;
    case 3:
      for (Pt d : {Pt{x - 0.72f * g, y + 0.2f * g}, Pt{x + 0.72f * g, y + 0.2f * g}, Pt{x, y - 0.25f * g}}) {
        fe_ref_disc(p, d.x, d.y + 0.22f * g, 0.3f * g, kWhite, kWhite);
        tri(p, {d.x, d.y - 0.42f * g}, {d.x + 0.29f * g, d.y + 0.16f * g}, {d.x - 0.29f * g, d.y + 0.16f * g}, kWhite);
      }
      break;
    case 5: {
      // y grows downwards, so 210 to 360 degrees pass over the top of the dial: seven ticks, 25
      // degrees apart.
      const float cy = y + 0.15f * g, deg = 3.14159265f / 180;
      for (int a = 210; a <= 360; a += 25)
        p.line(x + 0.72f * g * std::cos(float(a) * deg), cy + 0.72f * g * std::sin(float(a) * deg),
               x + 0.98f * g * std::cos(float(a) * deg), cy + 0.98f * g * std::sin(float(a) * deg), 0.8f * w, kWhite);
      p.line(x, cy, x + 0.85f * g * std::cos(322.5f * deg), cy + 0.85f * g * std::sin(322.5f * deg), w, kWhite);
      fe_ref_disc(p, x, cy, 0.17f * g, kWhite, kWhite);
      break;
    }
    case 6: {
      // The letter is too small for the ink check: its box is left out.
      const float s = 1.5f * g, lw = width("L", s, 1);
      p.skip_box(x - lw / 2 - 0.4f * s, y + 0.04f * g - s - 2, x + lw / 2 + 0.4f * s, y + 0.04f * g + s + 2);
      (void)texts;
      break;
    }
    default: break;
  }
}

// The inner disc of 0.86 r leaves an amber ring 0.14 r wide. Map markers and the place panel share
// this drawing.
void dealer(RefPicture& p, float x, float y, float r) {
  fe_ref_disc(p, x, y + 0.12f * r, 1.12f * r, 0x78000000u, 0);
  fe_ref_disc(p, x, y, r, 0xff009cffu, 0xff0078d6u);
  fe_ref_disc(p, x, y, 0.86f * r, 0xff201816u, 0xff0f0b0au);
  // The logo is an HD picture.
}

// Indexed by place number together with kKinds below and home_kit's positions; the three must stay
// in the same order.
const char* const kNames[16] = {"HOME",   "EXIT",  "GO RACE", "CAR WASH",     "TOYOTA",     "NISSAN",
                                "HONDA / ACURA", "MAZDA", "SUBARU", "ASTON MARTIN", "DODGE", "TVR",
                                "MITSUBISHI", "CHEVROLET", "MACHINE TEST", "LICENSE"};
const int kKinds[16] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 6};

// The outlined 15-unit names of the places: too thin in some system faces
// for the colour part of the ink check, so their boxes are judged apart for
// ink only.
std::vector<FePictureText> g_small;

void marker(RefPicture& p, std::vector<FePictureText>& texts, int i, bool selected) {
  const float x = kM0 + home_kit::place_page_x(i) * kK, y = 200 + home_kit::place_page_y(i) * kK;
  // Places 0 to 2 and 15 are larger. Selection scales either size, so a dealer's 21 becomes 25.62,
  // and the label's distance below follows it.
  float r = (i <= 2 || i == 15) ? 25 : 21;
  if (selected) {
    r *= 1.22f;
    fe_ref_disc(p, x, y, 2.1f * r, 100u << 24 | 0x1c70ff, 0x001c70ff);  // frame 0: 70 + 60 x 0.5
    fe_ref_disc(p, x, y, r + 5, kAccent, kAccent);
  } else {
    fe_ref_disc(p, x, y, r + 2.5f, 0xdc0f0b0au, 0xdc0f0b0au);
  }
  if (kKinds[i] == 4)
    dealer(p, x, y, r);
  else
    icon(p, texts, kKinds[i], x, y, r);
  const float ly = y + r + 18;
  if (selected) {
    const float w = width(kNames[i], 19, 1) + 28;
    // The name plate leans: its top edge lies 6 to the right of its bottom edge.
    p.shape({{x - w / 2 + 6, ly - 15}, {x + w / 2 + 6, ly - 15}, {x + w / 2, ly + 15}, {x - w / 2, ly + 15}},
         0xf5fffbfau, 0xf5e8dad4u, 0);
    texts.push_back({kNames[i], x, ly, 19, 0xff181210u, 0, 1, 0});
  } else {
    g_small.push_back({kNames[i], x, ly, 15, kWhite, 0, 1, 2.5f});  // its outline in the box
  }
}

// The place panel passes no bar because it has an amber strip along its top instead.
void panel(RefPicture& p, float y0, float y1, bool bar) {
  p.shape({{kX0, y0}, {kX1, y0}, {kX1, y1}, {kX0, y1}}, kPanelTop, kPanelBottom, 1.5f);
  if (bar) fe_ref_rect(p, kX0, y0, kX0 + 8, y1, kAccent, kAccentDark);
}

// Painted back to front, as later shapes cover earlier ones. Besides filling texts it appends to
// g_small through marker().
RefPicture expected(std::vector<FePictureText>& texts) {
  RefPicture p(kFePictureW, kFePictureH);
  // Backdrop: the gradient and the veil of 0.2 (alpha 51).
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, 0x33000000u, 0x33000000u);
  // Header.
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kAccent, kAccentDark, 0);
  texts.push_back({"TORVI ANCALA", 96, 66, 22, kAccent, -1, 1, 0});
  texts.push_back({"SIMULATION MODE", 92, 116, 52, kWhite, -1, 0, 3});
  // The map: its shadow 6 larger, the accent bar along its top.
  fe_ref_rect(p, kM0 - 6, 194, kM1 + 6, 922, 0x8c000000u, 0xaa000000u);
  // No town picture here: its frame is a plain one of the cards' face colour.
  fe_ref_rect(p, kM0, 200, kM1, 916, 0xff231b18u, 0xff231b18u);
  fe_ref_rect(p, kM0, 200, kM1, 204, kAccent, kAccentDark);
  for (int i = 0; i < 16; ++i)
    if (i != int(home_kit::kSelected)) marker(p, texts, i, false);
  // Painted after the other markers so that its halo and name plate lie over its neighbours.
  marker(p, texts, int(home_kit::kSelected), true);
  // The pointer's arrow, its tip 8 units right and down of the pointer; L = 30.
  const float tx = kM0 + float(home_kit::kPointerPageX) * kK + 8, ty = 200 + float(home_kit::kPointerPageY) * kK + 8;
  auto at = [&](float a, float b) { return Pt{tx + 30 * a, ty + 30 * b}; };
  fe_ref_quad(p, at(0, 0), at(0.95f, 0.42f), at(0.5f, 0.5f), at(0.42f, 0.95f), 0x78000000u, 0x78000000u, 4);
  fe_ref_quad(p, {tx - 2, ty - 2}, at(0.9f, 0.36f), at(0.46f, 0.46f), at(0.36f, 0.9f), kWhite, kLight, 1.2f);
  fe_ref_quad(p, {tx + 3, ty + 3}, at(0.72f, 0.34f), at(0.44f, 0.44f), at(0.34f, 0.72f), kAccent, kAccentDark, 1);
  // Status panel.
  panel(p, 200, 330, true);
  texts.push_back({"CREDITS", kX0 + 40, 240, 18, kGrey, -1, 1, 0});
  texts.push_back({"1,234,567 Cr.", kX0 + 40, 288, 44, kWhite, -1, 0, 3});
  texts.push_back({"DAY", kX1 - 40, 240, 18, kGrey, 1, 1, 0});
  texts.push_back({"42", kX1 - 40, 288, 44, kWhite, 1, 0, 3});
  // Car panel: the Nissan's logo disc, the name at X0 + 178.
  panel(p, 350, 550, true);
  texts.push_back({"YOUR CAR", kX0 + 40, 390, 18, kGrey, -1, 1, 0});
  texts.push_back({"3 CARS IN GARAGE", kX1 - 40, 390, 18, kGrey, 1, 1, 0});
  fe_ref_disc(p, kX0 + 96, 472, 58, 0xff201816u, 0xff0f0b0au);
  // A name wider than the room, about 507.33, shrinks in proportion: one 600 wide at size 40 would
  // be drawn at about 33.8.
  const float room = kX1 - 40 - (kX0 + 178), wide = width("SKYLINE GT-R", 40, 0);
  texts.push_back({"SKYLINE GT-R", kX0 + 178, 458, wide > room ? 40 * room / wide : 40, kWhite, -1, 0, 3});
  texts.push_back({"V-spec II", kX0 + 180, 506, 22, kLight, -1, 1, 0});
  // Place panel of the Nissan dealer: the amber accent, its disc at (X1 - 80, 654), S = 40.
  panel(p, 570, 916, false);
  fe_ref_rect(p, kX0, 570, kX1, 576, 0xff009cffu, 0xff009cffu);
  dealer(p, kX1 - 80, 654, 40);
  texts.push_back({"DEALER  /  JAPAN", kX0 + 40, 620, 20, kAccent, -1, 1, 0});
  texts.push_back({"NISSAN", kX0 + 38, 674, 46, kWhite, -1, 0, 3});
  // The width leaves a margin of 40 on both sides of the panel; the lines then stand 42 apart from
  // 748.
  const std::vector<std::string> lines =
      wrap("The Nissan showroom: look over the line-up and buy.", 24, kX1 - kX0 - 80);
  for (size_t k = 0; k < lines.size(); ++k) texts.push_back({lines[k], kX0 + 40, 748 + 42 * float(k), 24, kLight, -1, 1, 0});
  // Footer: "Move" with the up/down glyph, "Enter" with the cross, from the right.
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  const float y = 1018, r = 19;
  const uint32_t base = 0xF028201Eu;
  // x walks from right to left. Each text ends at x; its width, a gap of 12 and the radius lead to
  // the glyph's centre, and 44 plus the radius to the next text's end. Were "Enter" 60 wide, its
  // glyph would be at 1733 and "Move" would end at 1670.
  float x = 1824;
  texts.push_back({"Enter", x, y, 22, kLight, 1, 1, 0});
  x -= 12 + width("Enter", 22, 1) + r;
  fe_ref_disc(p, x, y, r, base, base);
  const float d = 0.42f * r;
  p.line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu);
  p.line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu);
  x -= 44 + r;
  texts.push_back({"Move", x, y, 22, kLight, 1, 1, 0});
  x -= 12 + width("Move", 22, 1) + r;
  fe_ref_disc(p, x, y, r, base, base);
  const float k = 0.42f * r, g = 0.2f * r;
  tri(p, {x, y - k - g}, {x + k, y - g}, {x - k, y - g}, kLight);
  tri(p, {x, y + k + g}, {x - k, y + g}, {x + k, y + g}, kLight);
  fe_ref_footer_bars(p, texts, "TORVI ANCALA  SIMULATION");
  return p;
}

}  // namespace

std::vector<FeOp> fe_home_picture_ops() {
  home_kit::plant_home();
  // The selected marker's halo pulses with the clock; its expected alpha of 100 holds for frame 0
  // only.
  g_cpu.cycles = 0;
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  ta_home(c);
  return ops;
}

void fe_home_picture_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<FePictureText> texts;
  // Must come before expected(), which appends to the list; names left from an earlier check would
  // be judged again.
  g_small.clear();
  RefPicture want = expected(texts);
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (const FePictureText& t : g_small) {
    // The box allows for the outline and is rounded outwards. At size 15 with outline 2.5 it
    // reaches 8.5 past the text's sides and 19.5 above and below its centre.
    const float w = width(t.s, t.size, t.font), m = 0.4f * t.size + t.shadow;
    boxes.push_back({int(std::floor(t.x - w / 2 - m)), int(std::floor(t.y - t.size - 2 - t.shadow)),
                     int(std::ceil(t.x + w / 2 + m)), int(std::ceil(t.y + t.size + 2 + t.shadow))});
    want.skip_box(float(boxes.back().x0), float(boxes.back().y0), float(boxes.back().x1), float(boxes.back().y1));
  }
  // The last argument asks for at least three quarters of the pixels to be judged, so that skipped
  // boxes and edges cannot hollow out the test.
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 3 / 4);
  for (size_t k = 0; k < g_small.size(); ++k) {
    SCOPED_TRACE(g_small[k].s);
    int inked = 0;
    for (int y = std::max(boxes[k].y0, 0); y <= std::min(boxes[k].y1, got.h - 1); ++y)
      for (int x = std::max(boxes[k].x0, 0); x <= std::min(boxes[k].x1, got.w - 1); ++x) {
        // The names were never painted into want, so a clear difference from it inside the box
        // counts as ink.
        const uint32_t g = got.at(x, y), w = want.frame().at(x, y);
        bool differs = false;
        // One colour channel more than 40 apart is enough; the top byte, alpha, is ignored.
        for (int sh = 0; sh < 24; sh += 8) differs |= std::abs(int((g >> sh) & 0xFF) - int((w >> sh) & 0xFF)) > 40;
        inked += differs;
      }
    // A quarter of the size squared: at 15 the limit is 56, so 57 pixels are needed.
    EXPECT_GT(inked, int(g_small[k].size * g_small[k].size / 4));
  }
}
