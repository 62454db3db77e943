// The capture of the game's 2D drawing. Reports of the frame being drawn go
// to pending lists; at the end of a presented frame they become the shown
// lists the screen builders read. Sprites of the screens that print text glyph
// by glyph are read back into text through the game's own font tables.
#include "frontend/fe_notes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/fe_screen.h"
#include "runtime/guest.h"

int64_t g_title_items_vblank = -1;

namespace {

constexpr size_t kNotesMax = 256, kStringsMax = 256, kBoxesMax = 256, kSpritesMax = 512;

std::vector<Str> g_str_pending, g_str_shown;
std::vector<FeString> g_pstr_pending, g_pstr_shown;
std::vector<FeBox> g_box_pending, g_box_shown;
std::vector<FeSprite> g_spr_pending, g_spr_shown;

// The resident executable's glyph tables: the first table of taos's font
// sizes 2 and 3, the four of tamenu.
constexpr uint32_t kTaosGlyphs[] = {0x8005b704, 0x80061004};
constexpr uint32_t kTamenuGlyphs[] = {0x80058d30, 0x8005e630, 0x80068fbc, 0x8006ad7c};

// A sprite read as a glyph.
struct G {
  float x0, y0, x1, y1;
  char ch;
  uint32_t colour;
};

bool near1(int a, int b) { return a - b <= 1 && b - a <= 1; }

// The font glyph whose texture rectangle is (u, v, w, h) within a pixel, by
// the resident executable's glyph tables; 0 for none.
char glyph_char(int u, int v, int w, int h) {
  const char* name = fe_resident();
  const uint32_t* tables = nullptr;
  size_t count = 0;
  if (std::strcmp(name, "tamenu") == 0) {
    tables = kTamenuGlyphs, count = std::size(kTamenuGlyphs);
  } else if (std::strcmp(name, "taos") == 0) {
    tables = kTaosGlyphs, count = std::size(kTaosGlyphs);
  }
  for (size_t t = 0; t < count; ++t) {
    for (int c = 33; c <= 126; ++c) {
      const uint32_t e = lw(tables[t] + 8 * uint32_t(c));
      const int eu = e & 0xFF, ev = (e >> 8) & 0xFF, ew = (e >> 16) & 0xFF, eh = e >> 24;
      if (eh == 0) continue;
      if (near1(eu, u) && near1(ev, v) && near1(ew, w) && near1(eh, h)) return char(c);
    }
  }
  return 0;
}

// Appends the runs the shown sprites spell, line by line, to the shown runs.
void glyph_strings() {
  std::vector<G> gs;
  for (const FeSprite& s : g_spr_shown) {
    const bool covered = std::any_of(g_pstr_shown.begin(), g_pstr_shown.end(), [&](const FeString& r) {
      return s.x0 >= r.x0 - 1 && s.x1 <= r.x1 + 1 && s.y0 >= r.y0 - 1 && s.y1 <= r.y1 + 1;
    });
    if (covered || s.tw > 32 || s.th > 32) continue;
    if (const char c = glyph_char(s.u, s.v, s.tw, s.th)) gs.push_back({s.x0, s.y0, s.x1, s.y1, c, s.colour});
  }
  std::sort(gs.begin(), gs.end(), [](const G& a, const G& b) { return a.y0 + a.y1 < b.y0 + b.y1; });
  for (size_t i = 0; i < gs.size();) {
    const float f = gs[i].y0 + gs[i].y1;
    size_t j = i + 1;
    while (j < gs.size() && (gs[j].y0 + gs[j].y1 - f) * 0.5f <= 4) ++j;
    std::stable_sort(gs.begin() + i, gs.begin() + j, [](const G& a, const G& b) { return a.x0 < b.x0; });
    i = j;
  }
  for (size_t i = 0; i < gs.size();) {
    const G& s = gs[i];
    FeString run;
    run.text = s.ch;
    run.x0 = int32_t(s.x0), run.y0 = int32_t(s.y0), run.x1 = int32_t(s.x1), run.y1 = int32_t(s.y1);
    run.height = int32_t((s.y1 - s.y0) * 0.72f);
    run.colour = s.colour;
    const float k = s.y1 - s.y0;
    float p = s.x1;
    size_t j = i + 1;
    for (; j < gs.size(); ++j) {
      const G& g = gs[j];
      // A screen drawn twice in one frame gives each glyph twice in place:
      // one character.
      const G& b = gs[j - 1];
      if (g.ch == b.ch && g.x0 == b.x0 && g.y0 == b.y0 && g.x1 == b.x1 && g.y1 == b.y1) continue;
      const float gap = g.x0 - p;
      if (std::fabs(g.y0 + g.y1 - s.y0 - s.y1) * 0.5f > 4 || gap >= 1.6f * k) break;
      if (gap > std::max(0.16f * k, 2.5f)) run.text += ' ';
      run.text += g.ch;
      run.y0 = std::min(run.y0, int32_t(g.y0));
      run.x1 = std::max(run.x1, int32_t(g.x1));
      run.y1 = std::max(run.y1, int32_t(g.y1));
      p = g.x1;
    }
    g_pstr_shown.push_back(std::move(run));
    i = j;
  }
}

}  // namespace

void fe_note_text(int kind, int x, int y, const char* text) {
  if (g_str_pending.size() >= kNotesMax) return;
  g_str_pending.push_back({kind, x, y, text ? text : ""});
}

void fe_note_string(const char* text, int x0, int y0, int x1, int y1, int height, uint32_t colour) {
  if (!text || !*text || g_pstr_pending.size() >= kStringsMax) return;
  // A screen drawn twice in one frame tells each string twice in place.
  for (const FeString& r : g_pstr_pending)
    if (r.x0 == x0 && r.y0 == y0 && r.x1 == x1 && r.y1 == y1 && r.text == text) return;
  g_pstr_pending.push_back({text, x0, y0, x1, y1, height, colour});
}

void fe_note_box(float x0, float y0, float x1, float y1, uint32_t colour, bool semi) {
  if (g_box_pending.size() >= kBoxesMax) return;
  if (!g_box_pending.empty()) {
    const FeBox& b = g_box_pending.back();
    if (b.x0 == x0 && b.y0 == y0 && b.x1 == x1 && b.y1 == y1 && b.colour == colour) return;
  }
  g_box_pending.push_back({x0, y0, x1, y1, colour, uint8_t(semi)});
}

void fe_note_sprite(const char* key, float x0, float y0, float x1, float y1, int u, int v,
                    int tw, int th, uint32_t colour) {
  if (g_spr_pending.size() >= kSpritesMax) return;
  g_spr_pending.push_back({key ? key : "", x0, y0, x1, y1, u, v, tw, th, colour});
}

void fe_note_upload(int w, int h) {
  if (w == 336 && h == 40) g_title_items_vblank = int64_t(g_cpu.cycles / kFrameCycles);
}

void fe_frame_done() {
  const int screen = fe_screen();
  // While a screen is up, a frame without notes keeps the last frame's.
  if (!g_str_pending.empty() || screen == 0) std::swap(g_str_pending, g_str_shown);
  g_str_pending.clear();
  // Only a frame that printed text (or the career pages, which print glyph by
  // glyph) replaces the runs, boxes and sprites.
  if (!g_pstr_pending.empty() || screen == 0 || screen == 12) {
    std::swap(g_pstr_pending, g_pstr_shown);
    std::swap(g_box_pending, g_box_shown);
    std::swap(g_spr_pending, g_spr_shown);
    if (screen == 11 || screen == 12) glyph_strings();
  }
  g_pstr_pending.clear();
  g_box_pending.clear();
  g_spr_pending.clear();
}

const std::vector<Str>& fe_text_notes() { return g_str_shown; }
const std::vector<FeString>& fe_strings() { return g_pstr_shown; }
const std::vector<FeBox>& fe_boxes() { return g_box_shown; }
const std::vector<FeSprite>& fe_sprites() { return g_spr_shown; }

char fe_glyph_char(int u, int v, int w, int h) { return glyph_char(u, v, w, h); }
