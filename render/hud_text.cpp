// HD text for the game's glyphs: characters of the arcade text printer and
// HUD words drawn as one sprite are set again in the overlay's HD font, at the
// game text's place, height and (within limits) width.
#include "render/hud_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/hud_classify.h"
#include "render/render_d3d11.h"
#include "render/render_host.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"

namespace {

// While set, it supplies both the glyphs and the metrics, so the two stay a matching pair. The
// pointer is borrowed: the caller's table must outlive its use here.
const TextFont* g_test_font = nullptr;

// Characters 32 to 126 map to table slots 0 to 94. On false the pen loops below skip the character
// without moving the pen, so it takes no width.
bool font_glyph(const ScaledRenderer& r, int c, FontGlyph& out) {
  if (!g_test_font) return r.overlay.glyph(c, out);
  if (c < 32 || c > 126 || !g_test_font->present[c - 32]) return false;
  out = g_test_font->glyphs[c - 32];
  return true;
}

FontMetrics font_metrics(const ScaledRenderer& r) {
  return g_test_font ? g_test_font->metrics : r.overlay.metrics();
}


}  // namespace

void hd_text_font_for_tests(const TextFont* font) { g_test_font = font; }

// Appends 18 vertices, two triangles for each of three bands. `x` is the left edge of the cell,
// not of the ink, so callers first subtract the margin or the ink centre; `baseline` is the screen
// y on which the letters stand.
void ScaledRenderer::emit_glyph(std::vector<HwVtx>& out, const FontGlyph& g, float x,
                               float baseline, float hscale, float vscale, uint32_t c1,
                               uint32_t c2, uint32_t blend) const {
  const FontMetrics m = font_metrics(*this);
  // Puts the cell's baseline row on `baseline`. With vscale 0.5, a font baseline of 140, a cell
  // height of 192 and a screen baseline of 100, the cell runs from 30 to 126.
  const float T = baseline - vscale * m.baseline;
  const float x1 = x + hscale * g.width;
  const float dv = (g.bottom - g.top) / g.height;
  // Three bands, so that the gradient runs only from the capital top to the baseline.
  const float ys[4] = {T, T + vscale * m.cap_top, baseline, T + vscale * g.height};
  const float vs[4] = {g.top, g.top + m.cap_top * dv, g.top + m.baseline * dv, g.bottom};
  const uint32_t cs[3][2] = {{c1, c1}, {c1, c2}, {c2, c2}};
  for (int band = 0; band < 3; ++band) {
    auto vert = [&](bool right, bool bottom) {
      HwVtx p = {};
      p.x = right ? x1 : x;
      p.y = ys[band + bottom];
      p.w = 1.0f;
      p.colour = cs[band][bottom];
      p.u = right ? g.right : g.left;
      p.v = vs[band + bottom];
      p.tex = kTexGlyph << 22;
      p.win = blend;
      return p;
    };
    out.push_back(vert(false, false));
    out.push_back(vert(true, false));
    out.push_back(vert(false, true));
    out.push_back(vert(true, false));
    out.push_back(vert(true, true));
    out.push_back(vert(false, true));
  }
}

// Gives for each character how far the HD ink centre moves from the game's, so that a string is
// spaced as a whole although its glyphs arrive singly. The first glyph of a string in a list fills
// the slot and the others reuse it; scale and height are not compared. The reference holds until
// the slot is refilled: strings 3 and 83 share one.
const std::vector<float>& ScaledRenderer::text_layout(const TextGlyph& tg, float hscale,
                                                     float height) {
  TextLayout& e = hud.text_layouts[tg.string_index % 80];
  const size_t len = size_t(std::max(tg.length, 0));
  if (e.list_no == tg.list_no && e.length == tg.length && e.text.size() == len &&
      std::memcmp(e.text.data(), tg.text, len) == 0)
    return e.offsets;
  e.list_no = tg.list_no;
  e.length = tg.length;
  e.text.assign(tg.text, len);
  e.offsets.assign(len, 0.0f);
  // Where each HD glyph's ink lies along a pen run at this scale.
  std::vector<float> centre(len, 0.0f);
  // f0 and last are the first and last characters inked in both fonts. G to F is the game's ink
  // span, h to l the HD span, and p the pen.
  int f0 = -1, last = -1;
  float G = 0, F = 0, h = 0, l = 0, p = 0;
  for (size_t i = 0; i < len; ++i) {
    FontGlyph g;
    if (!font_glyph(*this, uint8_t(tg.text[i]), g)) continue;
    if (g.has_ink && tg.ink_right[i] > tg.ink_left[i]) {
      const float L = p + (g.ink_left - g.margin) * hscale, R = p + (g.ink_right - g.margin) * hscale;
      centre[i] = (L + R) / 2;
      if (f0 < 0) f0 = int(i), G = tg.ink_left[i], h = L;
      last = int(i), F = tg.ink_right[i], l = R;
    }
    p += g.advance * hscale;
  }
  if (f0 < 0) return e.offsets;
  // The difference of the two ink widths, spread over the gaps within limits;
  // the two ink spans keep one centre.
  const int gaps = last - f0;
  // Game ink 0 to 100, HD ink 2 to 82, four gaps and height 12: o is 5, but the limit makes t 3.
  // Then u is (100 - 96) / 2 = 2, and the HD ink runs from 4 to 96, centred on 50 like the game's.
  // A single inked character has no gap and is only centred.
  const float o = gaps > 0 ? ((F - G) - (l - h)) / float(gaps) : 0.0f;
  const float t = std::clamp(o, -0.06f * height, 0.25f * height);
  const float u = (F + G - (l + h + t * float(gaps))) / 2;
  for (int j = f0; j <= last; ++j)
    if (tg.ink_right[j] > tg.ink_left[j])
      e.offsets[size_t(j)] = centre[size_t(j)] + float(j - f0) * t + u -
                             (tg.ink_left[j] + tg.ink_right[j]) / 2;
  return e.offsets;
}

void ScaledRenderer::submit_text(const std::vector<HwVtx>& items, const RState& area,
                                uint32_t blend, bool from3d) {
  if (items.empty()) return;
  prims += 1;
  if (from3d) {
    gte_prims += 1;
    drop_unconfirmed_candidates();
  }
  // Noted before push, because a flush inside it would leave this index pointing at other
  // vertices; the changed flush count then keeps the text from becoming a squeeze candidate.
  const size_t first = verts.size();
  const int32_t flushes = flush_count;
  // Blend is 0 for opaque, otherwise the game's mode plus one. So 0 and 1 share kind 5, 3 has its
  // own, and 2 and 4 share kind 2.
  const int kind = blend <= 1 ? 5 : blend == 3 ? 3 : 2;
  push(items.data(), int(items.size()), kind, area_scissor(area), nullptr);
  if (from3d || flush_count != flushes || hud.mode == 0 || ws_in_force() >= 1.0f) return;
  hud.squeeze_candidates.push_back({int32_t(first), int32_t(verts.size() - first), float(area.area_left),
                   float(area.area_right - area.area_left + 1),
                   uint8_t(g_render_host.hud_packet(g_dma_packet) ? 1 : 0)});
}

// True means the primitive is dealt with and the caller must not draw it; false hands it back. The
// first triangle sets the whole HD glyph.
bool ScaledRenderer::text_glyph_2d(HwVtx* v, int n, const RState& st, const RState& area,
                                  bool from3d) {
  if (g_dma_packet == 0 || menu_hd != 1 || n != 3 || !st.textured) return false;
  // The second triangle of a glyph already handled.
  if (g_dma_packet == hud.glyph_packet && int32_t(g_dma_list_no) == hud.glyph_list) return true;
  TextGlyph tg;
  if (!text_glyph(g_dma_packet, soft->vram(), tg)) return false;
  hud.glyph_packet = g_dma_packet;
  hud.glyph_list = int32_t(g_dma_list_no);
  const HwVtx &V0 = v[0], &V1 = v[1], &V2 = v[2];
  const float dU = V1.u - V0.u, dV = V2.v - V0.v;
  if (dU < 1 || dV < 1 || V0.x >= V1.x || V0.y >= V2.y) return false;
  if (tg.character == ' ') return true;
  GlyphInk ink;
  const int U = int(V0.u), V = int(V0.v);
  if (!glyph_ink(st, soft->vram(), U, V, U + int(dU), V + int(dV), ink)) return true;
  FontGlyph g;
  if (!font_glyph(*this, tg.character, g) || !g.has_ink) return true;

  const FontMetrics m = font_metrics(*this);
  const float sx = (V1.x - V0.x) / dU, sy = (V2.y - V0.y) / dV;
  const float top = V0.y + tg.top * sy, base = V0.y + tg.baseline * sy;
  const float H = base - top;
  // Text with only small letters has its height measured from the x-height, so it is scaled
  // against that; using the capital top would set it too small.
  const float ref = tg.lower_only ? m.x_top : m.cap_top;
  const float vscale = H / (m.baseline - ref);
  const float hscale = sx * vscale / sy;  // keeps the game glyph's stretch
  const std::vector<float>& offsets = text_layout(tg, hscale, H);
  // Lays the HD ink centre on the game's, plus the string offset. With V0.x 50, sx 1, ink 1 to 7,
  // offset 0, hscale 0.1 and HD ink 52 to 92, x is 54 - 7.2 = 46.8.
  const float x = V0.x + sx * float(ink.left + ink.right) / 2 + offsets[size_t(tg.position)] -
                  hscale * (g.ink_left + g.ink_right) / 2;
  const uint32_t c1 = modulate_ink(ink.colour, V0.colour, st.raw), c2 = modulate_ink(ink.colour2, V0.colour, st.raw);
  // Blending needs both a semi-transparent ink colour and a semi-transparent primitive. The plus
  // one keeps 0 free for opaque.
  const uint32_t F = ink.semi && st.semi ? uint32_t(st.blend + 1) : 0;
  std::vector<HwVtx> items;
  emit_glyph(items, g, x, base, hscale, vscale, c1, c2, F);
  submit_text(items, area, F, from3d);
  return true;
}

// Sets a whole word into the item's box, which is relative to the drawing area. Only the first
// primitive of a packet in a list draws; later ones return at once.
void ScaledRenderer::push_word(const HudItem& item, const RState& st, const RState& area,
                              uint32_t colour, bool from3d) {
  if (g_dma_packet == hud.word_packet && int32_t(g_dma_list_no) == hud.word_list) return;
  hud.word_packet = g_dma_packet;
  hud.word_list = int32_t(g_dma_list_no);
  const char* text = hud_word_text(item.value);
  if (!*text) return;
  // The inked width of the text in atlas pixels.
  float p = 0, d = 0, e = 0;
  bool inked = false;
  for (const char* c = text; *c; ++c) {
    FontGlyph g;
    if (!font_glyph(*this, uint8_t(*c), g)) continue;
    if (g.has_ink) {
      // The margin comes off because a character is drawn that far into its cell. Only inked
      // glyphs move d and e, so spaces at either end do not count.
      if (!inked) d = p + g.ink_left - g.margin;
      e = p + g.ink_right - g.margin;
      inked = true;
    }
    p += g.advance;
  }
  if (!inked || d >= e) return;
  const FontMetrics m = font_metrics(*this);
  const float X0 = float(area.area_left) + item.x0, X1 = float(area.area_left) + item.x1;
  const float Y0 = float(area.area_top) + item.y0, Y1 = float(area.area_top) + item.y1;
  // Ink from 10 to 310 in a box 60 wide gives 0.2, and P lies 2 left of the box so that the ink
  // starts on its edge. The test above rules out a zero width.
  const float hscale = (X1 - X0) / (e - d);
  const float P = X0 - d * hscale;
  const float H = Y1 - Y0;
  const float vscale = H / (m.baseline - m.cap_top);
  const float D = std::max(0.08f * H, 0.5f);
  const uint32_t F = item.ink && st.semi ? uint32_t(st.blend + 1) : 0;
  std::vector<HwVtx> items;
  // Both passes append to one list, so the shadow, added first, lies under the word and they count
  // as one primitive.
  auto pass = [&](float off, uint32_t c1, uint32_t c2) {
    float pen = P + off;
    for (const char* c = text; *c; ++c) {
      FontGlyph g;
      if (!font_glyph(*this, uint8_t(*c), g)) continue;
      if (g.has_ink) emit_glyph(items, g, pen - g.margin * hscale, Y1 + off, hscale, vscale, c1, c2, F);
      pen += g.advance * hscale;
    }
  };
  if (F == 0) pass(D, 0x99000000u, 0x99000000u);  // a soft drop shadow under opaque words
  pass(0, modulate_ink(item.colour, colour, st.raw), modulate_ink(item.colour2, colour, st.raw));
  submit_text(items, area, F, from3d);
}

// True means the word was taken and the caller draws nothing. The texture size is tested first,
// before the classifier looks into video memory.
bool ScaledRenderer::menu_word(HwVtx* v, const RState& s) {
  if (!hud_word_size(s.uv_max_u - s.uv_min_u, s.uv_max_v - s.uv_min_v)) return false;
  float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
  for (int i = 1; i < 3; ++i) {
    x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y);
    x1 = std::max(x1, v[i].x), y1 = std::max(y1, v[i].y);
  }
  HudItem item;
  if (!hud_classify(s, soft->vram(), x0, y0, x1, y1, item) || item.kind != 8) return false;
  if (hud_word_screen(item.value)) {
    // The pause-menu, pit and demo words go the 2D way, on whole pixels.
    for (int i = 0; i < 3; ++i) {
      v[i].x = std::round(v[i].x), v[i].y = std::round(v[i].y);
      v[i].w = 1.0f;
    }
    push_2d(v, 3, s, s);
  } else {
    // Other words keep their place in the 3D order: they count as 3D primitives and are never
    // squeezed.
    push_word(item, s, s, v[0].colour, true);
  }
  return true;
}
