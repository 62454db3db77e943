// The text screen: whatever taos drew on a list screen that has no redraw of
// its own, laid out again as an HD page. The game's screen title becomes the
// page title; its rows and boxes go onto a panel at 3.4 times the game's
// scale, their colours sorted onto the front end's palette.
#include "frontend/fe_text_screen.h"

#include <algorithm>
#include <cmath>

#include "frontend/fe_screen.h"
#include "frontend/fe_services.h"

namespace {

constexpr uint32_t kOptionsScreen = 0x8004e82c, kReplayScreen = 0x8004e894, kBattleCars = 0x8004e480;
constexpr uint32_t kAccent = 0xff1c70ffu, kAccentDark = 0xff0a40d6u;

// The three channels of a 0x00BBGGRR colour, and their largest and smallest.
struct Rgb {
  int r, g, b;
  int hi() const { return std::max({r, g, b}); }
  int lo() const { return std::min({r, g, b}); }
};
Rgb rgb(uint32_t c) { return {int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)}; }

// The front end's colour for a box the game drew.
uint32_t box_class(uint32_t colour) {
  const Rgb c = rgb(colour);
  const int M = c.hi(), m = c.lo();
  if (M < 40) return 0xe6100c0au;
  if (M - m < 40) return 0x28ffffffu;
  if (c.b > c.r && c.b > c.g) return 0xff1c70ffu;
  if (2 * c.g < c.r && 2 * c.b < c.r) return 0xff2222d6u;
  if (c.b < c.g && 2 * c.b < c.r) return 0xff00baffu;
  if (c.b < c.g && c.r < c.g) return 0xff6eaa28u;
  return 0x28ffffffu;
}

// The front end's colour for a text the game drew, its colour on the
// console's scale (128 full) unless a channel lies above it.
uint32_t string_class(uint32_t colour) {
  Rgb c = rgb(colour);
  const bool console = c.hi() <= 128;
  if (console) {
    for (int* v : {&c.r, &c.g, &c.b}) *v = *v == 128 ? 255 : 2 * *v;
  }
  const int M = c.hi(), m = c.lo();
  if (console && M <= 39) return 0xff766660u;
  if (M - m <= 39) return M >= 151 ? 0xffffffffu : 0xffe8dcd6u;
  if (c.r < c.b && c.g < c.b) return 0xffffaa78u;
  if (2 * c.g < c.r && 2 * c.b < c.r) return 0xff1c70ffu;
  if (2 * c.b < c.r && c.b < c.g) return 0xff00baffu;
  if (c.b < c.g && c.r < c.g) return 0xff8cd246u;
  return 0xffe8dcd6u;
}

// Game pixels to output pixels: `k` per game pixel, column 160 at cx, game
// row `row` at output y `y0`.
struct Map {
  float k, cx, row, y0;
  float x(float gx) const { return cx + (gx - 160) * k; }
  float y(float gy) const { return (gy - row) * k + y0; }
};

// A game box in its class colour: a line when under 3 units tall, else a
// card leaning right; `colour` already chosen.
void draw_box(FeCanvas& c, const Map& m, const FeBox& b, uint32_t colour) {
  const float x0 = m.x(b.x0), x1 = m.x(b.x1), y0 = m.y(b.y0), y1 = m.y(b.y1);
  if (y1 - y0 < 3 * c.scale) {
    const uint32_t rgb = colour & 0xffffffu;
    c.rect(x0, y0, x1, y0 + 2 * c.scale, rgb | 0x80000000u, rgb | 0x30000000u);
  } else {
    c.slant(x0, y0, x1, y1, 0.22f * (y1 - y0), colour, colour, 1.2f * c.scale);
  }
}

// A game string, centred when the game centred it on its screen (its middle
// within 6 pixels of column 160), else from its left edge.
void draw_string(FeCanvas& c, const Map& m, const FeString& s, float factor) {
  const float mid = 0.5f * float(s.x0 + s.x1);
  const bool centred = std::fabs(mid - 160) <= 6;
  const float size = std::max(0.95f * float(s.height) * factor, 14.0f) * c.scale;
  const uint32_t colour = string_class(s.colour);
  c.text(s.text, centred ? m.x(mid) : m.x(float(s.x0)), m.y(0.5f * float(s.y0 + s.y1)), size, colour, colour,
         centred ? kFeCentre : kFeLeft, 1, 0, 2 * c.scale);
}

void footer(FeCanvas& c) { c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}}); }

// The two-player battle's car screen: the game's split picture framed by a
// panel for each player, the game's boxes, sprites and texts over it.
void battle(FeCanvas& c) {
  const float s = c.scale;
  auto X = [&](float v) { return c.left + v * s; };
  c.backdrop("fe_garage", 0.25f);
  c.header("ARCADE  /  2 PLAYER BATTLE", "CARS", "");
  const Map m{3 * s, X(960), 0, 205 * s};
  struct Player {
    float top, bottom, label_y;
    uint32_t accent;
    const char* label;
  };
  const Player players[2] = {{205, 557, 231, kAccent, "PLAYER 1"}, {573, 925, 599, 0xffff6e28u, "PLAYER 2"}};
  for (const Player& p : players) {
    c.quad(X(450), p.top * s, X(1470), p.top * s, X(1470), p.bottom * s, X(450), p.bottom * s, 0x9616100eu,
           0xbe0a0706u, 1.5f * s);
    c.rect(X(450), p.top * s, X(458), p.bottom * s, p.accent, p.accent);
    c.text(p.label, X(470), p.label_y * s, 20 * s, p.accent, p.accent, kFeLeft, 1);
  }
  c.game(0, 0, 320, 240, X(480), 205 * s, X(1440), 925 * s);

  for (const FeBox& b : fe_boxes()) {
    const float w = b.x1 - b.x0;
    if (w < 1 || w > 300) continue;
    draw_box(c, m, b, box_class(b.colour));
  }
  const std::vector<FeString>& strings = fe_strings();
  for (const FeSprite& p : fe_sprites()) {
    const float w = p.x1 - p.x0, h = p.y1 - p.y0;
    if (w > 200 || w <= 0 || h > 120) continue;
    // The font's glyphs come back as text from the strings.
    if (p.tw <= 32 && p.th <= 32 && fe_glyph_char(p.u, p.v, p.tw, p.th) != 0) continue;
    const bool in_string = std::any_of(strings.begin(), strings.end(), [&](const FeString& t) {
      return p.x0 >= float(t.x0 - 1) && p.x1 <= float(t.x1 + 1) && p.y0 >= float(t.y0 - 1) &&
             p.y1 <= float(t.y1 + 1);
    });
    if (in_string) continue;
    c.sprite(p.x0, p.y0, p.x1, p.y1, m.x(p.x0), m.y(p.y0), m.x(p.x1), m.y(p.y1), -1, false, nullptr);
  }
  c.layer();
  for (const FeString& t : strings) {
    if (t.text == "PLAYER 1" || t.text == "PLAYER 2") continue;
    draw_string(c, m, t, 3);
  }
  footer(c);
}

}  // namespace

TextPanelLayout text_panel(FeCanvas& c, const std::vector<FeString>& strings, const std::vector<FeBox>& boxes,
                           const char* small_title, const char* image, const std::string& fallback_title) {
  const float s = c.scale;
  auto X = [&](float v) { return c.left + v * s; };
  c.backdrop(image, 0.35f);

  const FeString* title = nullptr;
  for (const FeString& t : strings)
    if (t.y0 <= 43 && (!title || t.height > title->height)) title = &t;
  c.header(small_title, title ? fe_upper(title->text) : fallback_title, "");

  TextPanelLayout out;
  out.k = 3.4f * s, out.cx = X(960), out.s = s;
  const Map m{out.k, out.cx, 44, 230 * s};

  // The panel spans what the game drew below its title, and at least the middle of the band.
  float gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
  bool any = false;
  auto cover = [&](float a, float b, float e, float f) {
    if (!any) gx0 = a, gy0 = b, gx1 = e, gy1 = f;
    gx0 = std::min(gx0, a), gy0 = std::min(gy0, b), gx1 = std::max(gx1, e), gy1 = std::max(gy1, f);
    any = true;
  };
  for (const FeString& t : strings)
    if (&t != title) cover(float(t.x0), float(t.y0), float(t.x1), float(t.y1));
  for (const FeBox& b : boxes)
    if (b.y1 >= 44 && b.x1 - b.x0 <= 300) cover(b.x0, b.y0, b.x1, b.y1);
  if (any) {
    out.x0 = std::min(X(400), m.x(gx0) - 60 * s);
    out.x1 = std::max(X(1520), m.x(gx1) + 60 * s);
    out.y0 = m.y(gy0) - 40 * s;
    out.y1 = m.y(gy1) + 40 * s;
    c.quad(out.x0, out.y0, out.x1, out.y0, out.x1, out.y1, out.x0, out.y1, 0xd616100eu, 0xe40a0706u, 1.5f * s);
    c.rect(out.x0, out.y0, out.x0 + 8 * s, out.y1, kAccent, kAccentDark);
  }

  for (const FeBox& b : boxes) {
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    if (b.y1 < 44 || w < 1 || w > 300) continue;
    uint32_t colour = box_class(b.colour);
    if (b.semi) colour = (colour & 0xffffffu) | 0x90000000u;
    const Rgb g = rgb(b.colour);
    // Small grey boxes are the game's check marks and dots: lit or unlit.
    if (w <= 6 && h <= 14 && g.hi() - g.lo() <= 39) colour = g.hi() >= 151 ? 0xe1ffffffu : 0x28ffffffu;
    draw_box(c, m, b, colour);
  }
  for (const FeString& t : strings)
    if (&t != title) draw_string(c, m, t, 3.4f);
  return out;
}

TextPanelLayout fe_text_panel(FeCanvas& c, const std::vector<FeString>& strings, const std::vector<FeBox>& boxes,
                              const char* small_title, const char* image, const std::string& fallback_title) {
  return text_panel(c, strings, boxes, small_title, image, fallback_title);
}

void text_screen(FeCanvas& c) {
  const uint32_t d = fe_top_descriptor();  // 0 without a valid menu work record: the card screen
  if (d == kOptionsScreen && g_fe_host.options_pages_active()) {
    g_fe_host.options_pages_draw(c);
    return;
  }
  if (d == kBattleCars) {
    battle(c);
    return;
  }
  std::vector<FeString> strings = fe_strings();
  std::vector<FeBox> boxes = fe_boxes();
  if (d == kOptionsScreen) {
    g_fe_host.options_pages_game_strings(c, strings, boxes);
    text_panel(c, strings, boxes, "TORVI ANCALA", "fe_menu", "OPTIONS");
  } else if (d == kReplayScreen) {
    text_panel(c, strings, boxes, "TORVI ANCALA", "fe_course", "REPLAY THEATER");
  } else {
    text_panel(c, strings, boxes, "MEMORY CARD", "fe_menu", "REPLAY THEATER");
  }
  footer(c);
}
