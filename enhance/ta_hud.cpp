// The HD race HUD: what the capture recorded for the last completed game
// frame, drawn again at the output resolution. Every element is laid out in
// the game's 320 x 240 pixels and mapped into the picture's rectangle by one
// scale and a horizontal anchor of its own; the game's HUD text is redrawn
// glyph by glyph in the overlay's font, the course map, the tachometer, the
// tyres and the licence targets as vector art from the captured values, and
// the race results as a panel of their own. Nothing is kept between calls.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "enhance/race_overlays.h"
#include "enhance/ta_hud_capture.h"
#include "frontend/arcade_courses.h"
#include "frontend/ta_screens.h"
#include "game/tamain/race_cells.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"
#include "runtime/pgxp.h"

namespace {

using namespace ta_hud;

constexpr float kPi = 3.14159265358979f;
constexpr float kCap[4] = {5, 7, 13, 19};  // ink height a font size, game pixels
constexpr float kRpmPerMark = 250;
constexpr int32_t kMostMarks = 64;

uint32_t with_alpha(uint32_t c, uint32_t a) { return (c & 0x00FFFFFFu) | (a << 24); }
uint32_t clear(uint32_t c) { return c & 0x00FFFFFFu; }

// An item with the fields every builder sets the same: left-aligned or
// open, no shadow, no outline, black outline colour.
UiItem item(UiItem::Kind kind, uint32_t colour, uint32_t colour2) {
  UiItem it;
  it.kind = kind;
  it.colour = colour, it.colour2 = colour2;
  it.mode = -1;
  it.shadow = 0, it.outline = 0;
  it.outline_colour = BLACK;
  return it;
}

// The output rectangle, its scale and the anchors of the elements in it.
struct Place {
  float x, y, w, h;
  float s;   // output pixels a game pixel
  float fe;  // the edge feather of strokes, dots and quads
  float left43;
  int mode;

  Place(float x, float y, float w, float h, int mode) : x(x), y(y), w(w), h(h), mode(mode) {
    s = h / 240;
    fe = std::max(0.35f * s, 1.0f);
    left43 = x + (w - 320 * s) / 2;
  }
  // With mode 0 an element keeps to the nearer side of the rectangle, its
  // distance from the 4:3 edge kept; otherwise the 4:3 arrangement is centred.
  float anchor(float px) const {
    if (mode != 0) return left43;
    return px < 160 ? x : x + w - 320 * s;
  }
};

UiItem text_item(const std::string& s, float x, float y, float size, uint32_t top, uint32_t bottom,
                 int align, float outline) {
  UiItem it = item(UiItem::kText, top, bottom);
  it.text = s;
  it.x0 = x, it.y0 = y;
  it.size = size;
  it.mode = align;
  it.outline = outline;
  return it;
}

// ---- The course map, the tachometer, the tyres, the licence targets ----

void course_map(std::vector<UiItem>& out, const Place& pl) {
  const float a = pl.anchor(shown.map_x), s = pl.s, fe = pl.fe;
  std::vector<float> pts(path.points.size() & ~size_t(1));
  for (size_t i = 0; i < pts.size(); i += 2) {
    pts[i] = a + s * (path.points[i] + shown.map_x);
    pts[i + 1] = pl.y + s * (path.points[i + 1] + shown.map_y);
  }
  auto stroke = [&](float width, uint32_t c, uint32_t c2) {
    UiItem it = item(UiItem::kStroke, c, c2);
    it.size = width;
    it.outline = fe;
    it.mode = path.closed ? 1 : -1;
    it.points = pts;
    out.push_back(std::move(it));
  };
  stroke(4 * s - 2 * fe, 0xeb080808u, 0x00080808u);
  stroke(1.9f * s - 2 * fe, WHITE, 0x00ffffffu);
  auto dot = [&](float dx, float dy, float r, uint32_t c) {
    UiItem it = item(UiItem::kDot, c, clear(c));
    it.x0 = a + s * dx, it.y0 = pl.y + s * dy;
    it.size = r * s - fe;
    it.outline = fe;
    out.push_back(std::move(it));
  };
  const std::vector<MapDot>& d = shown.dots;
  for (size_t i = d.size(); i-- > 1;) dot(d[i].x, d[i].y, 2.1f, BLACK);
  for (size_t i = d.size(); i-- > 1;) dot(d[i].x, d[i].y, 1.25f, with_alpha(d[i].colour, 0xff));
  // The first dot, the player's, over all the others.
  if (!d.empty()) {
    dot(d[0].x, d[0].y, 2.1f, BLACK);
    dot(d[0].x, d[0].y, 1.25f, with_alpha(d[0].colour, 0xff));
  }
}

void tachometer(std::vector<UiItem>& out, const Place& pl) {
  const Tach& tc = shown.tach;
  const float a = pl.anchor(tc.x), s = pl.s, fe = pl.fe;
  const float cx = a + s * (tc.x + 36), cy = pl.y + s * (tc.y + 36);
  const int32_t n = tc.marks - 1;  // the last mark
  auto theta = [&](float m) { return (m * 2298 / float(n) + 1399) * 2 * kPi / 4096; };
  auto at = [&](float r, float th, float& px, float& py) {
    px = cx + r * s * std::cos(th);
    py = cy + r * s * std::sin(th);
  };
  auto arc = [&](float from, float to, uint32_t c) {
    if (from >= to) return;
    const int segs = std::max(int(std::ceil(3 * (to - from))), 2);
    UiItem it = item(UiItem::kStroke, c, clear(c));
    it.size = 7 * s - fe;
    it.outline = fe;
    it.points.resize(size_t(2 * (segs + 1)));
    for (int i = 0; i <= segs; ++i)
      at(35.5f, theta(from + float(i) * (to - from) / float(segs)), it.points[size_t(2 * i)],
         it.points[size_t(2 * i + 1)]);
    out.push_back(std::move(it));
  };
  const float red = tc.red_mark >= 0 ? float(std::min(tc.red_mark, n)) : 0.0f;
  arc(0, red, 0xff000000u);
  arc(red, float(n), 0xff000080u);
  for (int32_t i = 0; i <= n; ++i) {
    const bool major = i % 4 == 0;
    const float r_in = major ? 32.25f : (i & 1) ? 35.0f : 33.6f;
    const uint32_t c = major ? WHITE : 0xffc0c0c0u;
    UiItem it = item(UiItem::kStroke, c, clear(c));
    it.size = (major ? 1.1f : 0.8f) * s - fe;
    it.outline = fe;
    it.points.resize(4);
    at(r_in, theta(float(i)), it.points[0], it.points[1]);
    at(38.75f, theta(float(i)), it.points[2], it.points[3]);
    out.push_back(std::move(it));
  }
  // The thousands of rpm at every fourth mark.
  for (int32_t k = 0; 4 * k <= n; ++k) {
    float px, py;
    at(26, theta(float(4 * k)), px, py);
    out.push_back(text_item(std::to_string(k), px, py, 5 * s, WHITE, WHITE_B, 0, 0.85f * s));
  }
  float p = tc.rpm / kRpmPerMark;
  p = p > 0 ? std::min(p, float(n)) : 0.0f;  // a NaN reads as 0 too
  const float th = theta(p);
  const float dx = std::cos(th), dy = std::sin(th), qx = -dy, qy = dx;
  auto corner = [&](float along, float across) {
    return std::pair<float, float>{cx + s * (along * dx + across * qx),
                                   cy + s * (along * dy + across * qy)};
  };
  const std::pair<float, float> c[4] = {corner(37.5625f, 0.5625f), corner(-9.75f, 1.5f),
                                        corner(-9.75f, -1.5f), corner(37.5625f, -0.5625f)};
  UiItem needle = item(UiItem::kQuad, 0xff8080ffu, 0xff000080u);
  needle.outline = fe;
  for (const auto& q : c) needle.points.push_back(q.first), needle.points.push_back(q.second);
  out.push_back(std::move(needle));
}

// Green through yellow to red as a tyre heats, green to blue as it cools.
uint32_t tyre_colour(float level) {
  const float v = 4 * level;
  uint32_t r = 0, g = 0, b = 0;
  if (!(v >= -255)) {  // a NaN shows black too
  } else if (v < 0) {
    g = uint32_t(255 + v), b = uint32_t(-v);
  } else if (v < 256) {
    r = uint32_t(v), g = 255;
  } else {
    r = 255, g = uint32_t(std::clamp(511 - v, 0.0f, 255.0f));
  }
  return 0xff000000u | b << 16 | g << 8 | r;
}

uint32_t three_quarters(uint32_t c) {
  uint32_t out = 0xff000000u;
  for (int sh = 0; sh < 24; sh += 8) out |= (((c >> sh) & 0xff) * 3 / 4) << sh;
  return out;
}

void tyre_graphic(std::vector<UiItem>& out, const Place& pl) {
  const Tyres& ty = shown.tyres;
  const float a = pl.anchor(ty.x), s = pl.s;
  auto rr = [&](float l, float t, float r, float b, float radius, uint32_t c, uint32_t c2) {
    UiItem it = item(UiItem::kRoundRect, c, c2);
    it.x0 = a + s * (ty.x + l), it.y0 = pl.y + s * (ty.y + t);
    it.x1 = a + s * (ty.x + r), it.y1 = pl.y + s * (ty.y + b);
    it.size = radius * s;
    out.push_back(std::move(it));
  };
  constexpr uint32_t kAxle = 0xff545454u, kAxleB = 0xff383838u, kTyre = 0xff2e2e2eu,
                     kTyreB = 0xff222222u;
  rr(0, 0, 16, 26, 1.6f, 0xeb080808u, 0xeb080808u);
  rr(4.6f, 4.9f, 11.4f, 6.6f, 0.5f, kAxle, kAxleB);
  rr(4.6f, 19.9f, 11.4f, 21.6f, 0.5f, kAxle, kAxleB);
  rr(7.1f, 5.5f, 8.9f, 21.0f, 0.5f, kAxle, kAxleB);
  // Upper left, upper right, lower left, lower right.
  for (int i = 0; i < 4; ++i) {
    const float l = (i & 1) ? 11 : 0, t = (i & 2) ? 15 : 0;
    rr(l + 0.55f, t + 1.55f, l + 4.45f, t + 9.45f, 1.1f, kTyre, kTyreB);
    const uint32_t c = tyre_colour(ty.level[i]);
    rr(l + 1, t + 2, l + 4, t + 9, 0.8f, c, three_quarters(c));
  }
}

void licence_targets(std::vector<UiItem>& out, const Place& pl) {
  float tx = 16;
  const double k = pgxp_ws_scale();
  if (g_ta_hud_edges && pgxp_ws_active() && k > 0.1 && k < 1.0)
    tx = float(16 - std::lround(160 / k - 160));
  const float a = pl.anchor(tx), s = pl.s;
  const float rows[3] = {196, 208, 220};
  for (int i = 0; i < 3; ++i) {
    ta_trophy_items(out, 3 - i, a + s * (tx + 4.5f), pl.y + s * rows[i], 11 * s);
    const uint32_t t = lic_targets[i];
    char text[24];
    std::snprintf(text, sizeof text, "%u'%02u.%03u", t / 60000, t / 1000 % 60, t % 1000);
    out.push_back(text_item(text, a + s * (tx + 13), pl.y + s * rows[i], 6.8f * s, ORANGE_T,
                            ORANGE_B, -1, 0.85f * s));
  }
}

// ---- The result bars and the HUD text ----

void result_bars(std::vector<UiItem>& out, const Place& pl) {
  for (const Box& b : shown.bars) {
    const float a = pl.anchor(b.x0), s = pl.s;
    const uint32_t c = with_alpha(b.colour, b.semi ? 0x80 : 0xff);
    UiItem it = item(UiItem::kGradientRect, c, c);
    it.x0 = b.x0 <= 0 ? pl.x : a + s * float(b.x0);
    it.x1 = b.x1 >= 319 ? pl.x + pl.w : a + s * float(b.x1);
    it.y0 = pl.y + s * float(b.y0), it.y1 = pl.y + s * float(b.y1);
    out.push_back(std::move(it));
  }
}

// Marks that hang from or sit above the line, which neither cut a word nor
// give it its baseline.
bool punctuation(char c) {
  return c == '"' || c == '\'' || c == ',' || c == '-' || c == '.' || c == '`';
}
bool descender(char c) { return c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y'; }
bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool capital(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c));
}

enum class Tint { kPlain, kTinted, kBright };

struct Style {
  bool drawn;
  Tint tint;
  float f;  // the size factor
  bool respaced;
};

Style role_style(uint8_t role, uint8_t size, bool results_mode) {
  switch (role) {
    case Role::kTachometer: return {!(size == 0 && shown.tach.valid), Tint::kPlain, 1, false};
    case Role::kTitle:
    case Role::kReplayTitle: return {true, Tint::kBright, 0.6f, true};
    case Role::kCount:
    case Role::kPauseMenu:
    case Role::kMessage: return {true, Tint::kBright, 1, false};
    case Role::kLapPopup:
    case Role::kSplit: return {true, Tint::kTinted, 1, false};
    case Role::kResults:
    case Role::kResultBars:
    case Role::kBigWord: return {!results_mode, Tint::kBright, 1, false};
    default: return {true, Tint::kPlain, 1, false};
  }
}

uint32_t channel(uint32_t c, int sh) { return (c >> sh) & 0xff; }

// The top and bottom colours of a glyph by its role's rule.
void glyph_colours(const Glyph& g, Tint tint, uint32_t& top, uint32_t& bottom) {
  const uint32_t base_t = g.size == 0 ? WHITE : ORANGE_T, base_b = g.size == 0 ? WHITE_B : ORANGE_B;
  top = 0xff000000u, bottom = 0xff000000u;
  switch (tint) {
    case Tint::kPlain: top = base_t, bottom = base_b; return;
    case Tint::kTinted:
      for (int sh = 0; sh < 24; sh += 8) {
        const uint32_t m = channel(g.colour, sh);
        top |= std::min(channel(base_t, sh) * m / 128, 255u) << sh;
        bottom |= std::min(channel(base_b, sh) * m / 128, 255u) << sh;
      }
      return;
    case Tint::kBright:
      for (int sh = 0; sh < 24; sh += 8) {
        const uint32_t d = std::min(channel(g.colour, sh) * 2, 255u);
        top |= d << sh;
        bottom |= std::min(uint32_t(float(d) * 0.8f), 255u) << sh;
      }
      return;
  }
}

// One word of HUD text: glyphs [first, end) of `shown`.
void word(std::vector<UiItem>& out, const HudOverlay& ov, const Place& pl, size_t first, size_t end,
          const Style& st, std::vector<float>& centre) {
  const std::vector<Glyph>& gl = shown.glyphs;
  const Glyph& g0 = gl[first];
  const float s = pl.s;
  int baseline = -1 << 30, ink = -1 << 30;
  for (size_t i = first; i < end; ++i) {
    const Glyph& g = gl[i];
    if (punctuation(g.ch) || descender(g.ch)) continue;
    baseline = std::max(baseline, g.y1 - 1);
    if (capital(g.ch)) ink = std::max(ink, g.y1 - g.y0 - 2);
  }
  const float b = baseline == -1 << 30 ? float(g0.y1 - 3) : float(baseline);
  const uint8_t size = std::min<uint8_t>(g0.size, 3);
  const float c = ink > 0 ? float(ink) : kCap[size];
  const float t = c * (size <= 1 ? 0.97f : 0.92f);
  const float a = pl.anchor(g0.x0);

  const size_t n = end - first;
  centre.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    centre[i] = (float(gl[first + i].x0) + float(gl[first + i].x1)) / 2;
  auto width = [&](char ch, float size_px) {
    return ov.text_width(std::string(1, ch), size_px) / s;
  };
  if (st.respaced) {
    // Reduced and spaced out again round the word's captured centre.
    std::vector<float> wk(n), before(n);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) total += (gl[first + i].x0 - gl[first + i - 1].x1 < 4 ? 0.06f : 0.45f) * t * st.f;
      wk[i] = width(gl[first + i].ch, s * t * st.f);
      before[i] = total;
      total += wk[i];
    }
    const float z = (float(g0.x0) + float(gl[end - 1].x1)) / 2;
    for (size_t i = 0; i < n; ++i) centre[i] = z - total / 2 + before[i] + wk[i] / 2;
  } else {
    // Runs of touching glyphs with a letter among them, laid out again in
    // the overlay's font so that its letters neither overlap nor drift.
    for (size_t r0 = 0; r0 < n;) {
      size_t r1 = r0 + 1;
      while (r1 < n && gl[first + r1].x0 - gl[first + r1 - 1].x1 < 3) ++r1;
      const size_t m = r1 - r0;
      bool letters = false;
      for (size_t i = r0; i < r1; ++i) letters |= letter(gl[first + i].ch);
      if (m >= 2 && letters) {
        float sum = 0;
        std::vector<float>& wi = centre;  // widths first, then centres in place
        for (size_t i = r0; i < r1; ++i) wi[i] = width(gl[first + i].ch, s * t), sum += wi[i];
        const float span = float(gl[first + r1 - 1].x1 - gl[first + r0].x0 - 2);
        const float gap =
            std::clamp((span - sum) / float(m - 1), -0.5f, std::max(0.35f * t, -0.5f));
        float at = float(gl[first + r0].x0) + 1 + (span - (sum + float(m - 1) * gap)) / 2;
        for (size_t i = r0; i < r1; ++i) {
          const float w = wi[i];
          centre[i] = at + w / 2;
          at += w + gap;
        }
      }
      r0 = r1;
    }
  }
  const float outline = s * st.f * (st.tint == Tint::kBright ? 1.1f : 0.85f);
  for (size_t i = 0; i < n; ++i) {
    const Glyph& g = gl[first + i];
    uint32_t top, bottom;
    glyph_colours(g, st.tint, top, bottom);
    out.push_back(text_item(std::string(1, g.ch), a + s * centre[i], pl.y + s * (b - t / 2),
                            s * t * st.f, top, bottom, 0, outline));
  }
}

void hud_text(std::vector<UiItem>& out, const HudOverlay& ov, const Place& pl, bool results_mode) {
  const std::vector<Glyph>& gl = shown.glyphs;
  std::vector<float> centre;
  for (size_t i = 0; i < gl.size();) {
    const Glyph& g0 = gl[i];
    size_t j = i + 1;
    while (j < gl.size()) {
      const Glyph& g = gl[j];
      if (g.role != g0.role || g.size != g0.size) break;
      if (std::abs(g.y1 - g0.y1) > 3 && !punctuation(g.ch)) break;
      if (g.x0 < gl[j - 1].x0) break;
      ++j;
    }
    const Style st = role_style(g0.role, g0.size, results_mode);
    if (st.drawn) word(out, ov, pl, i, j, st, centre);
    i = j;
  }
}

// ---- The results panel and the result buttons ----

struct ResultRow {
  std::string position, name, time;
  bool highlight;  // the player's line
};

// The game writes times as 1:23:456 and gaps as +1 23"456; the panel shows
// 1'23.456 and +1.23.456.
std::string result_time(std::string t) {
  t.erase(std::remove(t.begin(), t.end(), '"'), t.end());
  if (!t.empty() && t[0] == '+') {
    for (char& c : t)
      if (c == ' ' || c == '\'') c = '.';
    const size_t p = t.find(':');
    if (p != std::string::npos) t[p] = '\'';
  } else if (std::count(t.begin(), t.end(), ':') >= 2) {
    t[t.rfind(':')] = '.';
    t[t.find(':')] = '\'';
  }
  return t;
}

// The result list's lines read back from its glyphs. Only lines that start
// with a position and a name become rows.
std::vector<ResultRow> result_rows() {
  std::vector<const Glyph*> g;
  for (const Glyph& gl : shown.glyphs)
    if (gl.role == Role::kResults) g.push_back(&gl);
  std::vector<ResultRow> rows;
  std::vector<std::string> cells;
  for (size_t i = 0; i < g.size();) {
    size_t j = i + 1;
    while (j < g.size() && (std::abs(g[j]->y1 - g[i]->y1) <= 3 || punctuation(g[j]->ch)) &&
           g[j]->x0 >= g[j - 1]->x0)
      ++j;
    cells.assign(1, std::string());
    bool highlight = false;
    for (size_t k = i; k < j; ++k) {
      const Glyph& c = *g[k];
      if (k > i) {
        const int gap = c.x0 - g[k - 1]->x1;
        if (gap >= 15)
          cells.emplace_back();
        else if (gap > (punctuation(c.ch) || punctuation(g[k - 1]->ch) ? 5 : 2))
          cells.back() += ' ';
      }
      cells.back() += c.ch;
      // The game draws the player's line in blue.
      highlight |= channel(c.colour, 0) < 64 && channel(c.colour, 16) >= 0x51;
    }
    i = j;
    const std::string& first = cells[0];
    const size_t space = first.find(' ');
    if (first.empty() || !std::isdigit(static_cast<unsigned char>(first[0])) ||
        space == std::string::npos)
      continue;
    rows.push_back({first.substr(0, space), first.substr(space + 1),
                    cells.size() > 1 ? result_time(cells.back()) : std::string(), highlight});
  }
  return rows;
}

// Frames since a capture stamp; `never` while it is all ones.
double frames_since(uint64_t from, double never) {
  return from == ~uint64_t(0) ? never : double(g_hud_vblank - from);
}

float ease(double t, double frames) {
  const double a = std::min(t / frames, 1.0);
  return float(1 - (1 - a) * (1 - a) * (1 - a));
}

uint32_t alpha_of(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255) << 24; }

// A bar whose top edge is shifted right by `skew`.
void slanted_bar(std::vector<UiItem>& out, float x0, float y0, float x1, float y1, float skew,
                 uint32_t c, uint32_t c2, float feather) {
  UiItem it = item(UiItem::kQuad, c, c2);
  it.points = {x0 + skew, y0, x1 + skew, y0, x1, y1, x0, y1};
  it.outline = feather;
  out.push_back(std::move(it));
}

void panel_text(std::vector<UiItem>& out, const std::string& s, float x, float y, float size,
                uint32_t c, uint32_t c2, int align, float outline) {
  UiItem it = text_item(s, x, y, size, c, c2, align, outline);
  it.outline_colour = 0xc8000000u;
  out.push_back(std::move(it));
}

void result_buttons(std::vector<UiItem>& out, const HudOverlay& ov, const ta_hud::Frame& f,
                    float cx, float top, float k) {
  const float e = ease(frames_since(g_bar_from, 1e8), 10);
  auto faded = [&](uint32_t c) { return (c & 0x00FFFFFFu) | uint32_t(float(c >> 24) * e) << 24; };
  auto bar = [&](float x0, float y0, float x1, float y1, float skew, uint32_t c, uint32_t c2,
                 float feather) {
    slanted_bar(out, x0, y0, x1, y1, skew, faded(c), faded(c2), feather);
  };
  const float yy = top + 24 * k * (1 - e), skew = 0.22f * 74 * k;
  for (uint32_t i = 0; i < 2; ++i) {
    const float x0 = cx - 17 * k - 360 * k + float(i) * 394 * k, x1 = x0 + 360 * k;
    const bool selected = i == f.choice_cursor;
    if (selected) {
      bar(x0 - 6 * k, yy - 6 * k, x1 + 6 * k, yy + 80 * k, skew, 0x461c70ffu, 0x221c70ffu, 10 * k);
      bar(x0, yy, x1, yy + 74 * k, skew, 0xfafffbfau, 0xfae8dad4u, 1.2f * k);
      bar(x0, yy + 68 * k, x1, yy + 74 * k, 0.22f * 6 * k, 0xff1c70ffu, 0xff0a40d6u, 0);
    } else {
      bar(x0, yy, x1, yy + 74 * k, skew, 0xdc16100eu, 0xe80a0706u, 1.2f * k);
    }
    std::string label = i == 0 ? f.choice_left : f.choice_right;
    for (char& c : label) c = char(std::toupper(static_cast<unsigned char>(c)));
    float size = 28 * k;
    const float wd = ov.text_width(label, size);
    if (wd > 300 * k) size = 28 * k * (300 * k) / wd;
    const uint32_t c = (selected ? 0x181210u : 0xffffffu) | uint32_t(e * 255) << 24;
    panel_text(out, label, (x0 + x1) / 2 + skew / 2, yy + 37 * k, size, c, c, 0, 0);
  }
}

// Upper and lower badge colours of the first three places and of the rest.
constexpr uint32_t kBadge[4][2] = {{0x0040ccff, 0x001496d6},
                                   {0x00eaded6, 0x00b2a096},
                                   {0x004a8cd6, 0x00285ca0},
                                   {0x005c4c46, 0x003c302c}};
constexpr uint32_t kAccent = 0x1c70ff, kAccentDark = 0x0a40d6;

void results_panel(std::vector<UiItem>& out, const HudOverlay& ov, const Place& pl,
                   const std::vector<ResultRow>& rows) {
  const float k = pl.h / 1080;
  const double t = frames_since(g_results_from, 1e9);
  const float e = ease(t, 14);
  const uint32_t A = alpha_of(e);
  {
    const uint32_t dim = uint32_t(120 * e) << 24;
    UiItem it = item(UiItem::kGradientRect, dim, dim);
    it.x0 = pl.x, it.y0 = pl.y, it.x1 = pl.x + pl.w, it.y1 = pl.y + pl.h;
    out.push_back(std::move(it));
  }
  const float cx = pl.x + pl.w / 2, left = cx - 580 * k, right = cx + 580 * k;
  uint32_t slots = lbu(kModeCarCount);
  slots = slots == 0 ? 1 : std::min(slots, 8u);
  const float count = float(std::max<size_t>(rows.size(), slots));
  const float height = 130 * k + count * 90 * k + 110 * k;
  const float top = pl.y + (pl.h - height) / 2, title = top + 40 * k, slide = 60 * k * (1 - e);

  slanted_bar(out, left - slide, title - 44 * k, left + 12 * k - slide, title + 44 * k, 16 * k,
              A | kAccent, A | kAccentDark, 0);
  panel_text(out, "RESULTS", left + 44 * k - slide, title, 58 * k, A | 0xffffff, A | 0xeee2dc, -1,
             2 * k);
  if (!g_race_course_name.empty())
    panel_text(out, g_race_course_name, right + 30 * k, title + 8 * k, 26 * k, A | 0xe8dcd6,
               A | 0xc2b2aa, 1, 1.2f * k);

  float r = top + 120 * k;
  for (size_t i = 0; i < rows.size(); ++i, r += 90 * k) {
    const ResultRow& row = rows[i];
    // Each row slides in 5 frames after the one above it.
    const double a = (t - 8 - 5 * double(i)) / 14;
    const double u = a < 0 ? 1 : 1 - std::min(a, 1.0);
    const float ei = float(1 - u * u * u);
    if (!(ei > 0)) continue;
    const float m = std::min(ei, 1.0f);
    const uint32_t W = uint32_t(m * 255) << 24;
    const float o = (1 - ei) * 140 * k + (row.highlight ? 22 * k : 0);
    const float L = left + o, R = right + o, skew = 0.22f * 78 * k, middle = r + 39 * k;
    if (row.highlight) {
      slanted_bar(out, L - 6 * k, r - 6 * k, R + 6 * k, r + 78 * k + 6 * k, skew,
                  uint32_t(m * 70) << 24 | kAccent, uint32_t(m * 34) << 24 | kAccent, 10 * k);
      slanted_bar(out, L, r, R, r + 78 * k, skew, uint32_t(m * 250) << 24 | 0xfffbfa,
                  uint32_t(m * 250) << 24 | 0xe8dad4, 1.2f * k);
      slanted_bar(out, L, r + 72 * k, R, r + 78 * k, 0.22f * 6 * k, W | kAccent, W | kAccentDark,
                  0);
    } else {
      slanted_bar(out, L, r, R, r + 78 * k, skew, uint32_t(m * 220) << 24 | 0x16100e,
                  uint32_t(m * 232) << 24 | 0x0a0706, 1.2f * k);
    }
    const int p = std::atoi(row.position.c_str());
    const uint32_t* badge = kBadge[p >= 1 && p <= 3 ? p - 1 : 3];
    slanted_bar(out, L + 22 * k, r + 10 * k, L + 100 * k, r + 68 * k, 0.22f * 58 * k, W | badge[0],
                W | badge[1], k);
    const uint32_t pc = W | (p >= 1 && p <= 3 ? 0x1a1414u : 0xffffffu);
    panel_text(out, row.position, L + 69 * k, middle, 34 * k, pc, pc, 0, 0);

    float size = 30 * k;
    const float room = R - (L + 134 * k) - 320 * k, wd = ov.text_width(row.name, size);
    if (wd > room) size = 30 * k * room / wd;
    const uint32_t nc = W | (row.highlight ? 0x181210u : 0xffffffu);
    panel_text(out, row.name, L + 134 * k, middle, size, nc, nc, -1, 0);
    if (row.highlight)
      panel_text(out, "YOU", L + 134 * k + ov.text_width(row.name, size) + 22 * k, middle, 18 * k,
                 W | kAccent, W | kAccentDark, -1, 0);
    const uint32_t tc = W | (i == 0 ? (row.highlight ? 0x181210u : 0xffffffu)
                                    : (row.highlight ? 0x382c28u : 0xe8dcd6u));
    panel_text(out, row.time, R - 60 * k, middle, 30 * k, tc, tc, 1, 0);
  }
  if (shown.choice_shown)
    result_buttons(out, ov, shown, cx, top + 120 * k + count * 90 * k + 34 * k, k);
}

}  // namespace

bool ta_hud_build(std::vector<UiItem>& out, const HudOverlay& overlay, float x, float y, float w,
                  float h, int mode) {
  if (!shown.drawn) return false;
  // The gauges count as a HUD as the map does: the capture has already taken
  // the game's own dial out of its list, so a HUD of a tachometer alone (a
  // licence drive's) would otherwise leave the player none at all.
  const bool gauge = shown.tach.valid && shown.tach.marks >= 2 && shown.tach.marks <= kMostMarks;
  const bool targets = lic_targets[2] != 0 && shown.tach.valid;
  if (shown.glyphs.empty() && !shown.map_shown && shown.bars.empty() && !shown.choice_shown &&
      !shown.tyres.valid && !gauge && !targets)
    return false;
  // A rectangle without height has no scale to lay anything out with.
  if (!(h > 0) || !std::isfinite(h) || !std::isfinite(w) || !std::isfinite(x) || !std::isfinite(y))
    return false;
  const Place pl(x, y, w, h, mode);
  if (shown.map_shown && path.points.size() >= 2) course_map(out, pl);
  if (gauge) tachometer(out, pl);
  if (shown.tyres.valid) tyre_graphic(out, pl);
  if (targets) licence_targets(out, pl);
  const bool results_mode = std::any_of(shown.glyphs.begin(), shown.glyphs.end(),
                                        [](const Glyph& g) { return g.role == Role::kResults; });
  if (results_mode) {
    const std::vector<ResultRow> rows = result_rows();
    if (!rows.empty()) results_panel(out, overlay, pl, rows);
  } else if (shown.choice_shown) {
    // The buttons' y: the box's halfword at 2, as the game stores it.
    const int16_t top = int16_t(shown.choice_box[2] | shown.choice_box[3] << 8);
    result_buttons(out, overlay, shown, x + w / 2, y + pl.s * float(top), h / 1080);
  }
  if (!results_mode) result_bars(out, pl);
  hud_text(out, overlay, pl, results_mode);
  return true;
}
