// The settings pages drawn as the game's own option pages are: text runs and
// flat boxes in the game's 320 x 240 pixels, handed to the options screen's
// HD panel, so that a page slides exactly as the game's pages do; over the
// panel the selector arrows, the scroll triangles, the message line and the
// prompts.
#include <algorithm>
#include <cmath>

#include "frontend/fe_text_screen.h"
#include "game/common/menus/gen_menu.h"
#include "game/taos/options_screen.h"
#include "launcher/options_pages.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "runtime/guest.h"

namespace options {

// Draws the settings pages and joins their slides with those of the game's own pages. page_content
// turns a page into text runs and boxes in 320 x 240 units, shifted moves and clips them, and
// options_pages_draw hands the result to the panel and adds the marks on top. While a game page is
// at rest, options_pages_game_strings saves its content in these two lists, so that a later slide
// can show it moving away. In the other direction it adds the page being left to the game's own
// lists.
std::vector<FeString> g_game_strs;
std::vector<FeBox> g_game_boxes;

namespace {

// The literal 12s in the fades and slide steps are this same slide length, so change them
// together. The ten rows include the pinned ones.
constexpr int kScreenW = 320, kRowsShown = 10, kSlideFrames = 12;
// The columns are 70 apart; fitted cuts texts to 64, which leaves a gap between them.
constexpr int kBindX[3] = {110, 180, 250};
constexpr uint32_t kColColour[3] = {0x6D2513, 0x00497F, 0x00007F};
constexpr uint32_t kFull = 0x7F7F7F, kGreyed = 0x101010, kBar = 0xFF0000;

// Repeats v in all three bytes: 0x7F gives 0x7F7F7F. Keep v within 0 .. 255, or it spills into the
// next byte.
uint32_t grey(int v) { return uint32_t(v) * 0x010101u; }

// Lays runs out in game pixels, measuring them as the panel will draw them.
struct Runs {
  FeCanvas& c;
  std::vector<FeString>& out;
  // Output pixels for one game pixel.
  float k;

  // A run of glyph height h is this wide, in whole game pixels.
  int width(const std::string& text, int h) const {
    // Uses the size the panel will draw with, including its smallest size, then divides by k to
    // return to game pixels. Rounding up keeps the run from being measured too narrow.
    const float size = std::max(float(h) * k * 0.95f, 14 * c.scale);
    return int(std::ceil(c.text_w(text, size, 1) / k));
  }
  // x < 0: centred on the screen.
  void add(const std::string& text, int x, int y, int height, int glyph, uint32_t colour) {
    if (text.empty()) return;
    const int w = width(text, glyph);
    FeString s;
    s.text = text;
    if (x < 0) {
      // x1 mirrors x0, so the middle stays exactly at 160 even for an odd width: 51 gives 135 and
      // 185.
      s.x0 = kScreenW / 2 - w / 2;
      s.x1 = kScreenW - s.x0;
    } else {
      s.x0 = x;
      s.x1 = x + w;
    }
    s.y0 = y, s.y1 = y + height;
    s.height = glyph;
    s.colour = colour;
    out.push_back(std::move(s));
  }
};
constexpr int kCentred = -1;

void box(std::vector<FeBox>& out, float x0, float y0, float x1, float y1, uint32_t colour, bool semi) {
  FeBox b;
  b.x0 = x0, b.y0 = y0, b.x1 = x1, b.y1 = y1;
  b.colour = colour;
  b.semi = semi;
  out.push_back(b);
}

// A binding text cut with a trailing "." to fit its column.
std::string fitted(const Runs& runs, std::string t) {
  while (t.size() > 3 && runs.width(t, 10) > 64) t = t.substr(0, t.size() - 2) + ".";
  // Each turn above drops two characters and adds a dot, so the text gets one shorter: "D-pad
  // Right", "D-pad Rig.", "D-pad Ri.". At three characters it stops, fitting or not.
  return t;
}

void binding_row(Runs& runs, std::vector<FeBox>& boxes, const Row& r, int y, bool lit) {
  runs.add(r.label, 30, y, 17, 13, kFull);
  for (int j = 0; j < 3; ++j) {
    const int x = kBindX[j];
    // Action 0 has no keyboard binding, so that cell stays blank instead of showing "-".
    const bool applies = !(j == 1 && r.bind == 0);
    const bool chosen = lit && j == g_col;
    std::string t;
    // Added before the text is known, so the bar stays visible while "Press..." blinks off.
    if (chosen) box(boxes, float(x - 4), float(y + 1), float(x + 64), float(y + 15), kBar, true);
    if (chosen && capture_column() >= 0) {
      // Twenty frames on, twenty off.
      t = frame_now() / 20 % 2 == 0 ? "Press..." : "";
    } else if (applies) {
      t = column_text(r.bind, j);
      if (t.empty()) t.push_back('-');  // not = "-": GCC 12's false -Wrestrict
    }
    if (t.empty()) continue;
    t = fitted(runs, t);
    const int w = runs.width(t, 10);
    FeString s;
    s.text = t;
    s.x0 = x, s.y0 = y, s.x1 = x + w, s.y1 = y + 15;
    s.height = 10;
    s.colour = applies ? kFull : kGreyed;
    runs.out.push_back(std::move(s));
  }
}

void value_row(Runs& runs, std::vector<FeBox>& boxes, const Row& r, int y, bool lit, Arrows* arrows) {
  // A row without an `enabled` function counts as enabled.
  const bool on = !r.enabled || r.enabled();
  const uint32_t g = on ? kFull : kGreyed;
  if (lit) box(boxes, 22, float(y + 1), 298, float(y + 16), kBar, true);
  runs.add(r.label, 30, y, 17, 13, g);
  if (r.kind == kRowSlider) {
    const int v = r.get ? r.get() : 0;
    // Keeps the division below away from zero when a slider has no usable maximum.
    const int m = r.max < 2 ? 1 : r.max;
    // The value in sixteenths, rounded: 50 of 100 lights 8 segments, 3 of 100 lights none.
    const long lit_n = std::lround(double(v) * 16 / m);
    for (int j = 0; j < 16; ++j) {
      const float x = float(200 + 5 * j);
      box(boxes, x, float(y + 1), x + 4, float(y + 13), j < lit_n ? 0xFFFFFF : 0x404040, false);
    }
    runs.add(std::to_string(v) + "%", 284, y, 15, 10, g);
    // 80 is the width of the bar, 16 segments of 5.
    if (lit && arrows) *arrows = {true, 200, 80, float(y) + 7};
    return;
  }
  std::string value;
  // The number from `get` is clamped, so a value outside the list shows the nearest end instead of
  // reading past it.
  if (r.kind == kRowChoice) {
    if (!r.choices.empty() && r.get)
      value = r.choices[size_t(std::clamp(r.get(), 0, int(r.choices.size()) - 1))];
  } else if (r.text) {
    value = r.text();
  }
  runs.add(value, r.value_x, y, 15, 10, g);
  // A greyed choice gets no arrows, as it cannot be changed.
  if (lit && arrows && r.kind == kRowChoice && on)
    *arrows = {true, float(r.value_x), float(value.empty() ? 0 : runs.width(value, 10)), float(y) + 7.5f};
}

// The panel's layout maps a game point to output pixels.
float out_x(const TextPanelLayout& l, float gx) { return l.cx + (gx - 160) * l.k; }
float out_y(const TextPanelLayout& l, float gy) { return 230 * l.s + (gy - 44) * l.k; }

// Picks one message by priority: the capture prompt, a note that has not run out, help for the
// selected row, then the page's subtitle.
void message_line(FeCanvas& c, const TextPanelLayout& l, const Page& p) {
  std::string msg;
  const Row* r = g_row >= 0 && g_row < int(p.rows.size()) ? &p.rows[size_t(g_row)] : nullptr;
  if (capture_column() >= 0) {
    msg = capture_prompt();
  } else if (!g_note.empty() && frame_now() < g_note_until) {
    msg = g_note;
  } else if (g_edit && r) {
    msg = r->kind == kRowBinding ? binding_help(r->bind, g_col) : r->help;
    // Matched by label, so renaming the "Quit Game" row would lose this warning.
    if (g_exit_armed && r->label == "Quit Game")
      msg = "Press Cross again to quit to the desktop. Any other button: stay.";
  } else {
    msg = p.subtitle_fn ? p.subtitle_fn() : p.subtitle;
  }
  const float s = c.scale;
  // Placed under the panel, but held at least 122 scaled pixels above the bottom edge.
  const float y = std::min(c.h - 122 * s, std::max(0.0f, l.y1 + 36 * s));
  c.text(msg, c.w / 2, y, 24 * s, 0xFFE8DCD6u, 0xFFE8DCD6u, kFeCentre, 1, 2 * s, 0);
}

void scroll_marks(FeCanvas& c, const TextPanelLayout& l, const Page& p) {
  const float s = c.scale, x = l.x1 - 46 * s;
  const uint32_t bright = 0xC8FFFFFFu, faint = 0x28FFFFFFu;
  // Level with the first row under the pinned ones, using the same 79 and 16 as page_content.
  const float up = 230 * s + float(79 + 16 * p.pinned - 44) * l.k + 4 * s;
  const uint32_t up_c = g_top > 0 ? bright : faint;
  c.quad(x, up, x, up, x + 12 * s, up + 12 * s, x - 12 * s, up + 12 * s, up_c, up_c, 1.2f * s);
  const float down = 230 * s + 195 * l.k - 4 * s;
  // g_top does not count pinned rows, yet the sum works out: with 14 rows, 2 of them pinned, the
  // last position is 4, and 4 + 10 is no longer below 14.
  const uint32_t down_c = g_top + kRowsShown < int(p.rows.size()) ? bright : faint;
  c.quad(x, down, x, down, x + 12 * s, down - 12 * s, x - 12 * s, down - 12 * s, down_c, down_c, 1.2f * s);
}

// No prompts are shown during a capture, when a press means a binding and not a command.
void footer(FeCanvas& c, const Page& p) {
  const Row* r = g_row >= 0 && g_row < int(p.rows.size()) ? &p.rows[size_t(g_row)] : nullptr;
  if (capture_column() >= 0)
    c.footer({});
  else if (!g_edit)
    c.footer({{2, "Page"}, {0, "Select"}, {1, "Back"}});
  else if (r && r->kind == kRowBinding)
    c.footer({{3, "Choose"}, {0, "Set"}, {5, "Clear"}, {1, "Back"}});
  else if (r && r->kind == kRowAction && r->act)
    c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
  else if (r && r->kind == kRowAction)
    c.footer({{3, "Choose"}, {1, "Back"}});
  else
    c.footer({{3, "Choose"}, {2, "Change"}, {1, "Back"}});
}

// A page number outside the list stands for one of the game's own pages.
bool valid_page(int page) { return page >= 0 && page < int(g_pages.size()); }

int slide_width() {
  const int w = game_pages().slide_width;
  return w < 2 ? 1 : w;
}

}  // namespace

// `page` must be valid. Sliding pages pass interactive as false and arrows as null, so they show
// no selection.
void page_content(FeCanvas& c, int page, int top, bool interactive, uint32_t title_colour,
                  std::vector<FeString>& out, std::vector<FeBox>& out_boxes, Arrows* arrows) {
  const Page& p = g_pages[size_t(page)];
  Runs runs{c, out, 3.4f * c.scale};
  runs.add(p.title, kCentred, 49, 25, 15, title_colour);
  const int n = int(p.rows.size());
  int listed = 0;
  auto show = [&](int i) {
    const Row& r = p.rows[size_t(i)];
    // Counts rows as shown, not their place in the page: with 2 pinned and top 3, row 5 is third
    // and lands on 111.
    const int y = 79 + 16 * listed++;
    const bool lit = interactive && g_edit && i == g_row;
    switch (r.kind) {
      case kRowHeading: runs.add(r.label, 19, y, 17, 10, r.colour); break;
      case kRowColumns:
        for (int j = 0; j < 3; ++j) runs.add(kColName[j], kBindX[j], y, 17, 10, kColColour[j]);
        break;
      case kRowBinding: binding_row(runs, out_boxes, r, y, lit); break;
      default: value_row(runs, out_boxes, r, y, lit, arrows); break;
    }
  };
  // Pinned rows come first whatever the scroll position; the rest share what is left of the ten.
  for (int i = 0; i < std::min(p.pinned, n) && listed < kRowsShown; ++i) show(i);
  for (int i = p.pinned + std::max(top, 0); i < n && listed < kRowsShown; ++i) show(i);
}

// Moves a page sideways by dx and cuts what leaves the 320 pixel screen. Text is cut by whole
// characters.
void shifted(const std::vector<FeString>& strings, const std::vector<FeBox>& boxes, int dx,
             std::vector<FeString>& out, std::vector<FeBox>& out_boxes) {
  for (const FeString& src : strings) {
    FeString s = src;
    s.x0 += dx, s.x1 += dx;
    if (s.x0 >= kScreenW || s.x1 <= 0 || s.text.empty()) continue;
    // Average character width, taken from the run before it moved. Empty texts were skipped above,
    // so this does not divide by zero.
    const float c = float(std::max(src.x1 - src.x0, 1)) / float(src.text.size());
    if (s.x0 < 0) {
      // With 5 pixels a character and x0 at -12, three characters go and the run starts at 3.
      const size_t n = std::min(s.text.size(), size_t(std::ceil(float(-s.x0) / c)));
      s.text.erase(0, n);
      s.x0 += int(std::lround(float(n) * c));
    }
    if (s.x1 > kScreenW) {
      const size_t n = std::min(s.text.size(), size_t(std::ceil(float(s.x1 - kScreenW) / c)));
      s.text.erase(s.text.size() - n);
      s.x1 -= int(std::lround(float(n) * c));
    }
    // A cut can leave a space in front; removing it and moving x0 along keeps the letters in
    // place.
    while (!s.text.empty() && s.text[0] == ' ') {
      s.text.erase(0, 1);
      s.x0 += int(c);
    }
    if (!s.text.empty()) out.push_back(std::move(s));
  }
  for (const FeBox& src : boxes) {
    if (src.y0 < 44 || src.x1 - src.x0 > 300) continue;
    FeBox b = src;
    b.x0 = std::max(src.x0 + float(dx), 0.0f);
    b.x1 = std::min(src.x1 + float(dx), float(kScreenW));
    // Also drops boxes wholly off screen, whose clipped width is negative.
    if (b.x1 - b.x0 >= 1) out_boxes.push_back(b);
  }
}

}  // namespace options

using namespace options;

void options_pages_draw(FeCanvas& c) {
  if (!valid_page(g_page)) return;
  const Page& p = g_pages[size_t(g_page)];
  std::vector<FeString> strs;
  std::vector<FeBox> boxes;
  Runs runs{c, strs, 3.4f * c.scale};
  const int w = runs.width("Options", 20);
  // Added directly, outside the shifted content, so the title stays still during a slide.
  strs.push_back({"Options", 121, 18, 121 + w, 43, 20, kFull});

  const uint64_t since = frame_now() - g_slide.start;
  const bool sliding = g_slide.active && since < uint64_t(kSlideFrames);
  Arrows arrows;
  if (sliding) {
    const int k = int(since);
    const int dist = g_slide.dir * slide_width();
    std::vector<FeString> from_strs;
    std::vector<FeBox> from_boxes;
    // Arriving from a game page: its saved content slides out in place of a page of ours.
    if (!valid_page(g_slide.from_page)) {
      from_strs = g_game_strs;
      from_boxes = g_game_boxes;
      const uint32_t f = uint32_t((12 - k) * 255 / 12);
      for (FeString& s : from_strs) {
        // Only runs in the band of the page title fade; the rest slides out at full colour.
        if (s.y0 < 40 || s.y0 > 62 || s.height < 12) continue;
        uint32_t dimmed = 0;
        // Scales the three colour bytes separately, so none carries into its neighbour.
        for (int shift = 0; shift < 24; shift += 8) dimmed |= ((s.colour >> shift & 0xFF) * f / 255) << shift;
        s.colour = dimmed;
      }
    } else {
      page_content(c, g_slide.from_page, g_slide.from_top, false, grey((12 - k) * 255 / 24), from_strs, from_boxes,
                   nullptr);
    }
    // The new page follows one full width behind the old one: with a distance of 320 at frame 6
    // they stand at -160 and 160.
    shifted(from_strs, from_boxes, -(dist * k) / 12, strs, boxes);
    std::vector<FeString> new_strs;
    std::vector<FeBox> new_boxes;
    page_content(c, g_page, g_top, false, grey(std::min(k * 255 / 12, 255) / 2), new_strs, new_boxes, nullptr);
    shifted(new_strs, new_boxes, -(dist * k) / 12 + dist, strs, boxes);
  } else {
    // Selection, arrows and title marks belong to a page at rest.
    g_slide.active = false;
    page_content(c, g_page, g_top, true, g_edit ? 0x3F3F3F : kFull, strs, boxes, &arrows);
    // On for 25 of every 33 frames, while the player is choosing a page and not a row.
    if (!g_edit && frame_now() % 33 < 25) {
      box(boxes, 28, 55, 34, 67, 0x004FD1, false);
      box(boxes, 286, 55, 292, 67, 0x004FD1, false);
    }
  }
  const TextPanelLayout l = fe_text_panel(c, strs, boxes, "TORVI ANCALA", "fe_menu", "OPTIONS");
  // Starts a new layer, so the marks and texts below lie over the panel.
  c.layer();
  const float s = c.scale;
  if (arrows.show)
    c.arrows(out_x(l, arrows.x + arrows.w / 2), out_y(l, arrows.y), arrows.w / 2 * l.k + 16 * s, 9 * s, true);
  if (p.rows.size() > size_t(kRowsShown) && !sliding) scroll_marks(c, l, p);
  message_line(c, l, p);
  footer(c, p);
}

void options_pages_game_strings(FeCanvas& c, std::vector<FeString>& strings, std::vector<FeBox>& boxes) {
  const GamePages gp = game_pages();
  if (!valid_page(g_leave.page)) {
    // Saved only at rest; during a slide the lists would hold half moved content.
    if (gp.slide != 0 || !gp.settled()) return;
    g_game_strs.clear();
    for (const FeString& s : strings)
      if (s.y0 > 43) g_game_strs.push_back(s);
    g_game_boxes.clear();
    for (const FeBox& b : boxes) {
      // The small marks beside the title blink, so they are left out; otherwise one would be
      // frozen into the slide.
      const bool marker = b.y0 >= 54 && b.y1 <= 68 && b.x1 - b.x0 <= 8 && (b.x0 < 40 || b.x0 > 280);
      if (!marker) g_game_boxes.push_back(b);
    }
    return;
  }
  int k = 0;
  if (gp.slide != 0) {
    k = gp.slide_frame;
    // From frame 12 on, the page has gone.
    if (k > 11) return;
  } else if (g_leave.seen) {
    return;
  }
  k = std::max(k, 0);
  std::vector<FeString> strs;
  std::vector<FeBox> bxs;
  page_content(c, g_leave.page, g_leave.top, false, grey((12 - k) * 255 / 24), strs, bxs, nullptr);
  shifted(strs, bxs, -(g_leave.dir * k * std::max(gp.slide_width, 1)) / 12, strings, boxes);
}
