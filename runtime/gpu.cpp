// The GPU: GP0 packet assembly and drawing state, GP1 display control, the
// status word, read-back through GPUREAD and the presentation at vertical blank.
#include "runtime/gpu.h"
#include "runtime/pgxp.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/services.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Drawing state.
uint32_t texpage = 0, tw = 0;
uint32_t da_x0 = 0, da_y0 = 0, da_x1 = 0, da_y1 = 0;
int32_t off_x = 0, off_y = 0;
uint32_t set_mask = 0, check_mask = 0, tex_disable = 0, irq_flag = 0;

// Packet assembly.
enum Mode { kCommands = 0, kUpload = 1, kReadback = 2, kPolyline = 3 };
int mode = kCommands;
uint32_t need = 0, fifo_n = 0;
// The longest packet is 12 words (a shaded, textured polygon of four corners). fifo_addr holds the
// guest address each word came from, at the same index.
uint32_t fifo[16], fifo_addr[16];

// Polyline.
uint32_t pl_cmd = 0, pl_shaded = 0, pl_color = 0, pl_stage = 0;
// The last vertex with its colour and precise position, kept because the next vertex word draws a
// line from it.
RVtx pl_prev;

// Upload and read-back.
int xfer_x = 0, xfer_y = 0, xfer_w = 0, xfer_h = 0;
// Counts 16-bit pixels, not words.
size_t xfer_i = 0;
std::vector<uint16_t> xfer, readback;
size_t read_pos = 0, read_count = 0;

// Display.
uint32_t disp_x = 0, disp_y = 0, disp_mode = 0, disp_enabled = 0, dma_dir = 0;
uint32_t v_start = 16, v_end = 256, odd_field = 0, gpuread_latch = 0;

// ---- Precise positions -------------------------------------------------------
void set_integer(RVtx& v) {
  // Leaves tracked as it is; clear_precise drops that too.
  v.px = v.x;
  v.py = v.y;
  v.w = 1.0f;
  v.precise = 0;
}

void clear_precise(RVtx& v) {
  v.tracked = 0;
  set_integer(v);
}

// Attaches precise positions to freshly built vertices (x, y set, px, py = x, y,
// w = 1, precise = tracked = 0). `words` and `addrs` are the vertex words and
// the guest addresses they were read from, `n` the vertex count; the cache
// answers for all of them at once (pgxp_prim_vertices).
//   kLine:    per vertex, the record by screen word and its acceptance;
//   kRect:    only w of vertex 0, from an accepted record of its word;
//   kPolygon: the address pass, the polygon pass with candidates, picking,
//             snapping and shared positions.
void attach_precise(PgxpPrim kind, int n, const uint32_t* words, const uint32_t* addrs, RVtx* v) {
  PgxpAnswer a[4];
  // No answer: every vertex stays as it was built.
  if (!pgxp_prim_vertices(kind, n, words, addrs, a)) return;
  if (kind == PgxpPrim::kRect) {
    // The position stays integer for a rectangle, whatever its record says.
    v[0].w = a[0].precise ? a[0].w : 1.0f;
    return;
  }
  for (int k = 0; k < n; ++k) {
    // tracked is taken even when the position is not accepted: the polygon and line code count it
    // separately from precise.
    v[k].tracked = a[k].tracked;
    if (!a[k].precise) {
      set_integer(v[k]);
      continue;
    }
    // A record's position lacks the drawing offset, which make_vertex has already added to x and
    // y.
    v[k].px = a[k].x + float(off_x);
    v[k].py = a[k].y + float(off_y);
    v[k].w = a[k].w;
    v[k].precise = 1;
  }
}

// A new frame generation for the precise records.
void precise_new_frame() { pgxp_new_frame(); }
// ------------------------------------------------------------------------------

// The back end, created on first use should a word arrive before start-up made it.
Renderer* rend() {
  if (!g_renderer) g_renderer = make_soft_renderer();
  return g_renderer;
}

// The vertex word holds x in its low half and y in its high half, each a signed 11-bit number: x
// bits 0x7FF are -1, so with off_x at 160 the vertex lands at 159. The colour word carries red in
// its lowest byte.
RVtx make_vertex(uint32_t word, uint32_t colour) {
  RVtx v{};
  v.x = int16_t(pgxp_sext11(word) + off_x);
  v.y = int16_t(pgxp_sext11(word >> 16) + off_y);
  v.px = v.x;
  v.py = v.y;
  v.w = 1.0f;
  v.r = uint8_t(colour);
  v.g = uint8_t(colour >> 8);
  v.b = uint8_t(colour >> 16);
  return v;
}

// The drawing state as the renderer takes it, rebuilt only after a word that
// changes it: most primitives of a frame share one.
bool state_dirty = true;
RState state_cache;

// Example: texpage 0x11A gives page_x 640 (10 * 64), page_y 256, blend 0 and depth 2. Depth 3 is
// treated as 2. The four texture window fields count in steps of 8.
RState build_state() {
  RState s{};
  s.blend = int32_t((texpage >> 5) & 3);
  int32_t depth = int32_t((texpage >> 7) & 3);
  s.depth = depth == 3 ? 2 : depth;
  s.page_x = int32_t(texpage & 15) * 64;
  s.page_y = int32_t((texpage >> 4) & 1) * 256;
  s.dither = uint8_t((texpage >> 9) & 1);
  s.set_mask = uint8_t(set_mask);
  s.check_mask = uint8_t(check_mask);
  s.area_left = int32_t(da_x0);
  s.area_top = int32_t(da_y0);
  s.area_right = int32_t(da_x1);
  s.area_bottom = int32_t(da_y1);
  s.win_mask_x = int32_t(tw & 31) * 8;
  s.win_mask_y = int32_t((tw >> 5) & 31) * 8;
  s.win_off_x = int32_t((tw >> 10) & 31) * 8;
  s.win_off_y = int32_t((tw >> 15) & 31) * 8;
  // No limit on the texture coordinates; a textured polygon narrows this to its own corners.
  s.uv_max_u = s.uv_max_v = 255;
  return s;
}

// Any new code that writes a value used by build_state must set state_dirty, or primitives go on
// with the old state. The caller gets a copy and fills in its own fields, such as textured and
// semi, without touching the cache. tex_disable is read per primitive and so needs no mark.
RState common_state() {
  if (state_dirty) {
    state_cache = build_state();
    state_dirty = false;
  }
  return state_cache;
}

// A packet's length in words follows from its command byte alone.
constexpr uint32_t packet_words_of(uint32_t op) {
  // Bits 2, 3 and 4 of the command byte are bits 26, 27 and 28 of the word. A polygon takes one
  // word per corner, one more if textured and one more if shaded, less one because the first
  // colour shares the command word: 0x20 gives 4, 0x3C gives 1 + 4 * 3 - 1 = 12.
  bool b26 = op & (1u << 2), b27 = op & (1u << 3), b28 = op & (1u << 4);
  if (op >= 0x20 && op <= 0x3F) {
    uint32_t n = b27 ? 4 : 3;
    return 1 + n * (1 + b26 + b28) - b28;
  }
  // A polyline's packet is just the command and its first vertex; polyline_word takes the rest
  // until the end mark.
  if (op >= 0x40 && op <= 0x5F) return b27 ? 2 : (b28 ? 4 : 3);
  // The size word is present only when the size field is 0: 0x64 is textured with a free size, so
  // 2 + 1 + 1 = 4 words.
  if (op >= 0x60 && op <= 0x7F) return 2 + b26 + (((op >> 3) & 3) == 0);
  if (op >= 0x80 && op <= 0x9F) return 4;
  // The three words give the box alone. An upload's pixels follow as raw words in kUpload mode.
  if (op >= 0xA0 && op <= 0xDF) return 3;
  if (op == 0x02) return 3;
  return 1;
}

struct PacketWords {
  uint8_t n[256];
  constexpr PacketWords() : n() {
    for (uint32_t op = 0; op < 256; ++op) n[op] = uint8_t(packet_words_of(op));
  }
};
constexpr PacketWords kPacketWords;

uint32_t packet_words(uint32_t word) { return kPacketWords.n[word >> 24]; }

void single(uint32_t w) {
  if ((w >> 24) >= 0xE1 && (w >> 24) <= 0xE6) state_dirty = true;
  switch (w >> 24) {
    // Bits 12 and 13 are kept for do_rect, which passes them to the renderer; build_state does not
    // use them.
    case 0xE1: texpage = w & 0x3FFF; break;
    case 0xE2: tw = w & 0xFFFFF; break;
    case 0xE3: da_x0 = w & 0x3FF, da_y0 = (w >> 10) & 0x3FF; break;
    case 0xE4: da_x1 = w & 0x3FF, da_y1 = (w >> 10) & 0x3FF; break;
    case 0xE5: off_x = pgxp_sext11(w), off_y = pgxp_sext11(w >> 11); break;
    case 0xE6: set_mask = w & 1, check_mask = (w >> 1) & 1; break;
    case 0x1F:
      irq_flag = 1;
      irq_raise(IRQ_GPU);
      break;
    default: break;
  }
}

void line_state(RState& s, uint32_t semi, uint32_t gouraud, const RVtx& a, const RVtx& b) {
  s.semi = uint8_t(semi);
  s.gouraud = uint8_t(gouraud);
  // One untracked end makes the whole line imprecise.
  s.precise = a.tracked && b.tracked;
}

void do_line() {
  uint32_t cmd = fifo[0];
  bool gouraud = cmd & (1u << 28);
  RVtx v[2];
  uint32_t words[2], addrs[2];
  v[0] = make_vertex(fifo[1], cmd);
  words[0] = fifo[1], addrs[0] = fifo_addr[1];
  // A shaded line has its second colour between the two vertices, which moves the second vertex
  // from index 2 to 3.
  if (gouraud) {
    v[1] = make_vertex(fifo[3], fifo[2]);
    words[1] = fifo[3], addrs[1] = fifo_addr[3];
  } else {
    v[1] = make_vertex(fifo[2], cmd);
    words[1] = fifo[2], addrs[1] = fifo_addr[2];
  }
  attach_precise(PgxpPrim::kLine, 2, words, addrs, v);
  RState s = common_state();
  line_state(s, (cmd >> 25) & 1, gouraud, v[0], v[1]);
  rend()->line(v[0], v[1], s);
}

__attribute__((noinline)) void polyline_word(uint32_t word) {
  if (pl_stage == 0) {
    // The end mark is tested where a vertex or, in a shaded polyline, a colour would start, never
    // on the vertex after a colour. 0x55555555 matches, as 0x50005000 is what the mask leaves.
    if ((word & 0xF000F000u) == 0x50005000u) {
      mode = kCommands;
      return;
    }
    if (pl_shaded) {
      pl_color = word & 0xFFFFFF;
      pl_stage = 1;
      return;
    }
  }
  RVtx v = make_vertex(word, pl_color);
  // Polyline words bypass the fifo, so the address comes straight from the global.
  uint32_t addr = g_dma_word_addr;
  attach_precise(PgxpPrim::kLine, 1, &word, &addr, &v);
  RState s = common_state();
  // pl_cmd is the command byte alone, so the word's bit 25 is bit 1 here.
  line_state(s, (pl_cmd >> 1) & 1, pl_shaded, pl_prev, v);
  rend()->line(pl_prev, v, s);
  pl_prev = v;
  pl_stage = 0;
}

void do_rect() {
  uint32_t cmd = fifo[0];
  bool tex = cmd & (1u << 26);
  RVtx v = make_vertex(fifo[1], cmd);
  // Can change w and nothing else.
  attach_precise(PgxpPrim::kRect, 1, &fifo[1], &fifo_addr[1], &v);
  v.px = v.x, v.py = v.y, v.precise = v.tracked = 0;
  RState s = common_state();
  // The size word comes after the texture word when there is one, so its index depends on tex.
  uint32_t at = 2;
  if (tex) {
    uint32_t t = fifo[at++];
    v.u = uint8_t(t), v.v = uint8_t(t >> 8);
    s.clut_x = int32_t((t >> 16) & 0x3F) * 16;
    s.clut_y = int32_t((t >> 22) & 0x1FF);
  }
  int w, h;
  switch ((cmd >> 27) & 3) {
    case 1: w = h = 1; break;
    case 2: w = h = 8; break;
    case 3: w = h = 16; break;
    default:
      // 0x00100020 is 32 wide and 16 high.
      w = int(fifo[at] & 0x3FF);
      h = int((fifo[at] >> 16) & 0x1FF);
      break;
  }
  s.textured = tex && !tex_disable;
  s.raw = tex && (cmd & (1u << 24));
  s.semi = (cmd >> 25) & 1;
  if (s.raw) v.r = v.g = v.b = 128;
  rend()->rect(v.x, v.y, w, h, v, s, texpage & (1u << 12), texpage & (1u << 13));
}

// One polygon, its kind in the command's bits (textured 26, four corners
// 27, shaded 28) made constant so that the word walk and the vertex loops
// unroll.
template <bool kTex, bool kGouraud, int kN>
void do_polygon() {
  const uint32_t cmd = fifo[0];
  const bool semi = cmd & (1u << 25);
  constexpr int n = kN;
  RVtx v[4];
  uint32_t words[4], addrs[4];
  uint32_t palette = 0, page_bits = 0, colours_or = cmd & 0xFFFFFF;
  uint32_t at = 1, colour = cmd;
  // Walks the packet in its own order: colour (from the second corner on, if shaded), vertex,
  // texture word. The top half of the first texture word is the palette, that of the second the
  // page; later ones add coordinates only.
  for (int k = 0; k < n; ++k) {
    if (k > 0 && kGouraud) {
      colour = fifo[at++];
      colours_or |= colour & 0xFFFFFF;
    }
    words[k] = fifo[at], addrs[k] = fifo_addr[at];
    v[k] = make_vertex(fifo[at++], colour);
    if constexpr (kTex) {
      uint32_t t = fifo[at++];
      v[k].u = uint8_t(t), v[k].v = uint8_t(t >> 8);
      if (k == 0) palette = t >> 16;
      if (k == 1) page_bits = (t >> 16) & 0x9FF;
    }
  }
  // The showroom's black shading polygons would cover the HD showroom.
  if (kGouraud && !kTex && !semi && colours_or == 0 && g_rt_services.showroom_screen()) return;

  attach_precise(PgxpPrim::kPolygon, n, words, addrs, v);

  // The HUD's and the lamps' rules only change vertices a record reached.
  int tracked = 0, reached = 0;
  for (int k = 0; k < n; ++k) tracked += v[k].tracked, reached |= v[k].tracked | v[k].precise;
  if (reached && g_dma_packet != 0) {
    // The HUD rule comes first: once it has cleared the corners, no anchor is precise and
    // gpu_lamp_anchor does nothing.
    if (g_rt_services.hud_packet(g_dma_packet & 0xFFFFFF))
      for (int k = 0; k < n; ++k) clear_precise(v[k]);
    gpu_lamp_anchor(v, n, g_rt_services.lamp_packet(g_dma_packet & 0xFFFFFF));
    // Both rules may have changed the flags, so the earlier count is stale.
    tracked = 0;
    for (int k = 0; k < n; ++k) tracked += v[k].tracked;
  }

  if constexpr (kTex) {
    // The polygon replaces bits 0 to 8 and 11 of the page and keeps the rest: 0x600 with page bits
    // 0x1A becomes 0x61A. The result stays in force for later primitives, so the state is marked
    // before it is fetched.
    const uint32_t page = (texpage & ~0x9FFu) | page_bits;
    if (page != texpage) texpage = page, state_dirty = true;
  }
  RState s = common_state();
  s.textured = kTex && !tex_disable;
  s.raw = kTex && (cmd & (1u << 24));
  s.semi = semi;
  s.gouraud = kGouraud;
  s.clut_x = int32_t(palette & 0x3F) * 16;
  s.clut_y = int32_t((palette >> 6) & 0x1FF);
  s.precise = tracked > 1;
  // Fewer than two tracked corners: no perspective, and nothing to fill in.
  s.perspective = tracked < 2 ? 0 : gpu_perspective(v, n, g_dma_backdrop == 1);
  if constexpr (kTex) {
    // The bounds cover all the corners, so both triangles of a four-cornered polygon share them.
    // The starting values are reversed so that the first corner sets each one.
    uint8_t u0 = 255, v0 = 255, u1 = 0, v1 = 0;
    for (int k = 0; k < n; ++k) {
      u0 = std::min(u0, v[k].u), u1 = std::max(u1, v[k].u);
      v0 = std::min(v0, v[k].v), v1 = std::max(v1, v[k].v);
    }
    s.uv_min_u = u0, s.uv_min_v = v0, s.uv_max_u = u1, s.uv_max_v = v1;
  }
  if (s.raw)
    for (int k = 0; k < n; ++k) v[k].r = v[k].g = v[k].b = 128;

  // No two vertices further apart than 1,023 across or 511 down: the
  // largest distance of three is the spread from the least to the greatest.
  auto spans_ok = [&](int a, int b, int c) {
    auto spread = [](int p, int q, int r) { return std::max({p, q, r}) - std::min({p, q, r}); };
    return spread(v[a].x, v[b].x, v[c].x) <= 1023 && spread(v[a].y, v[b].y, v[c].y) <= 511;
  };
  Renderer* r = rend();
  // Four corners are drawn as triangles 0-1-2 and 1-2-3, and each is dropped on its own: an x
  // spread of 1023 is drawn, 1024 is not.
  if (spans_ok(0, 1, 2)) r->triangle(v, s);
  if (n == 4 && spans_ok(1, 2, 3)) r->triangle(v + 1, s);
}

void polygon() {
  // The index is textured + 2 * four corners + 4 * shaded. Command 0x2C gives 3: textured, four
  // corners, flat.
  switch ((fifo[0] >> 26) & 7) {
    case 0: do_polygon<false, false, 3>(); break;
    case 1: do_polygon<true, false, 3>(); break;
    case 2: do_polygon<false, false, 4>(); break;
    case 3: do_polygon<true, false, 4>(); break;
    case 4: do_polygon<false, true, 3>(); break;
    case 5: do_polygon<true, true, 3>(); break;
    case 6: do_polygon<false, true, 4>(); break;
    default: do_polygon<true, true, 4>(); break;
  }
}

// A size of 0 means the largest: width 0 becomes ((0 - 1) & 0x3FF) + 1 = 1024 and height 0 becomes
// 512. Both are therefore at least 1, and an upload always waits for at least one word.
void xfer_box(uint32_t pos, uint32_t size, int& x, int& y, int& w, int& h) {
  x = int(pos & 0x3FF);
  y = int((pos >> 16) & 0x1FF);
  w = int(((size & 0xFFFF) - 1) & 0x3FF) + 1;
  h = int(((size >> 16) - 1) & 0x1FF) + 1;
}

// Out of line, as are the polyline and upload words: the words before a
// packet's last take the short path in gpu_gp0 alone.
__attribute__((noinline)) void execute() {
  uint32_t cmd = fifo[0], op = cmd >> 24;
  if (op >= 0x20 && op <= 0x3F) {
    polygon();
  } else if (op >= 0x40 && op <= 0x5F) {
    if (cmd & (1u << 27)) {
      pl_cmd = op;
      pl_shaded = (cmd >> 28) & 1;
      pl_color = cmd & 0xFFFFFF;
      pl_prev = make_vertex(fifo[1], cmd);
      uint32_t w = fifo[1], a = fifo_addr[1];
      attach_precise(PgxpPrim::kLine, 1, &w, &a, &pl_prev);
      pl_stage = 0;
      mode = kPolyline;
    } else {
      do_line();
    }
  } else if (op >= 0x60 && op <= 0x7F) {
    do_rect();
  } else if (op >= 0x80 && op <= 0x9F) {
    int sx, sy, w, h, dx, dy;
    xfer_box(fifo[1], fifo[3], sx, sy, w, h);
    dx = int(fifo[2] & 0x3FF);
    dy = int((fifo[2] >> 16) & 0x1FF);
    rend()->vram_copy(sx, sy, dx, dy, w, h, set_mask, check_mask);
  } else if (op >= 0xA0 && op <= 0xBF) {
    xfer_box(fifo[1], fifo[2], xfer_x, xfer_y, xfer_w, xfer_h);
    xfer.assign(size_t(xfer_w) * xfer_h, 0);
    xfer_i = 0;
    mode = kUpload;
  } else if (op >= 0xC0 && op <= 0xDF) {
    int x, y, w, h;
    xfer_box(fifo[1], fifo[2], x, y, w, h);
    read_count = size_t(w) * h;
    // The spare zero entry fills the high half of the last word when the count is odd: 3 pixels
    // are read as two words, the second with its upper half 0.
    readback.assign(read_count + 1, 0);
    rend()->vram_read(x, y, w, h, readback.data());
    read_pos = 0;
    mode = kReadback;
  } else if (op == 0x02) {
    uint32_t x = fifo[1] & 0xFFFF, y = fifo[1] >> 16;
    uint32_t w = fifo[2] & 0xFFFF, h = fifo[2] >> 16;
    // The left edge goes down to a multiple of 16 and the width up to one: width 17 fills 32.
    // Unlike copies and uploads, a fill is not given the mask settings.
    rend()->fill(int(x & 0x3F0), int(y & 0x1FF), int(((w & 0x3FF) + 15) & ~15u),
                     int(h & 0x1FF), cmd & 0xFFFFFF);
  } else {
    single(cmd);
  }
}

__attribute__((noinline)) void upload_word(uint32_t word) {
  // The low half comes first. When the box has an odd number of pixels, the last word's high half
  // is dropped.
  for (int half = 0; half < 2 && xfer_i < xfer.size(); ++half)
    xfer[xfer_i++] = uint16_t(half ? word >> 16 : word);
  if (xfer_i >= xfer.size()) {
    mode = kCommands;
    rend()->vram_write(xfer_x, xfer_y, xfer_w, xfer_h, xfer.data(), set_mask, check_mask);
  }
}

}  // namespace

// Does the same as feeding each word to gpu_gp0, with a bulk path for pixels. The mode is tested
// anew on every pass because an upload can begin or end anywhere in a block; one left unfinished
// goes on from xfer_i in the next block.
void gpu_gp0_block(const uint8_t* words, uint32_t n, uint32_t guest) {
  uint32_t i = 0;
  while (i < n) {
    if (mode == kUpload) {
      // An image's words go straight into the upload, two pixels a word; the
      // last word of an odd count gives its low half only.
      const size_t halves = xfer.size() - xfer_i;
      // With 5 pixels left and 10 words waiting, two whole words go in here and the third gives
      // its low half below.
      const uint32_t whole = uint32_t(std::min<size_t>(n - i, halves / 2));
      uint16_t* out = xfer.data() + xfer_i;
      for (uint32_t k = 0; k < whole; ++k) {
        uint32_t w;
        std::memcpy(&w, words + 4 * size_t(i + k), 4);
        out[2 * k] = uint16_t(w);
        out[2 * k + 1] = uint16_t(w >> 16);
      }
      xfer_i += 2 * size_t(whole);
      i += whole;
      // Reached with exactly one pixel left to fill.
      if (i < n && xfer_i < xfer.size()) {
        uint32_t w;
        std::memcpy(&w, words + 4 * size_t(i), 4);
        xfer[xfer_i++] = uint16_t(w);
        ++i;
      }
      if (xfer_i >= xfer.size()) {
        mode = kCommands;
        rend()->vram_write(xfer_x, xfer_y, xfer_w, xfer_h, xfer.data(), set_mask, check_mask);
      }
      continue;
    }
    uint32_t w;
    std::memcpy(&w, words + 4 * size_t(i), 4);
    // Set for this one word and cleared after it, so that no later word is matched to a stale
    // guest address.
    g_dma_word_addr = guest + 4 * i;
    gpu_gp0(w);
    g_dma_word_addr = 0;
    ++i;
  }
}

void gpu_gp0(uint32_t word) {
  // The low bit marks the modes whose words are not packets. Read-back has it clear, so commands
  // are still assembled during one.
  static_assert((kPolyline & 1) && (kUpload & 1) && !(kCommands & 1) && !(kReadback & 1));
  if (mode & 1) return mode == kPolyline ? polyline_word(word) : upload_word(word);
  if (fifo_n == 0) need = packet_words(word);
  fifo[fifo_n] = word;
  fifo_addr[fifo_n] = g_dma_word_addr;
  if (++fifo_n >= need) {
    fifo_n = 0;
    execute();
  }
}

// An index at or past n means no anchor. The other corners, precise or not, take the anchor's w
// and keep their integer distance from it: an anchor with x 100 and px 100.25 puts the corner at x
// 108 on px 108.25.
void gpu_lamp_anchor(RVtx* v, int n, uint32_t a) {
  if (a >= uint32_t(n) || !v[a].precise) return;
  for (int j = 0; j < n; ++j) {
    if (uint32_t(j) == a) continue;
    v[j].px = v[a].px + float(v[j].x - v[a].x);
    v[j].py = v[a].py + float(v[j].y - v[a].y);
    v[j].w = v[a].w;
    v[j].tracked = v[a].tracked;
    v[j].precise = 1;
  }
}

// Returns 1 when every corner ends up with a usable w. If exactly one of four lacks it, its 1/w is
// worked out from the plane through the other three; a return of 0 leaves the corners unchanged.
uint8_t gpu_perspective(RVtx* v, int n, bool backdrop) {
  int tracked = 0, precise = 0;
  for (int k = 0; k < n; ++k) tracked += v[k].tracked, precise += v[k].precise;
  if (tracked < 2 || backdrop) return 0;
  if (precise == n) return 1;
  if (precise < 3) return 0;
  const RVtx* p[3];
  for (int k = 0, m = 0; k < n && m < 3; ++k)
    if (v[k].precise) p[m++] = &v[k];
  const RVtx &A = *p[0], &B = *p[1], &C = *p[2];
  float bx = B.px - A.px, by = B.py - A.py, cx = C.px - A.px, cy = C.py - A.py;
  double det = double(bx) * cy - double(by) * cx;
  // det is twice the area of the triangle of precise corners; one this thin gives no usable slope.
  if (std::fabs(det) < 1.0) return 0;
  // 1/w, unlike w, varies linearly across the screen. With A (0,0) w 1, B (10,0) w 2 and C (0,10)
  // w 1, ddx is -0.05 and ddy 0, so a corner at (10,10) gets q 0.5 and w 2.
  double qa = 1.0 / A.w, qb = 1.0 / B.w - qa, qc = 1.0 / C.w - qa;
  double ddx = (double(cy) * qb - double(by) * qc) / det;
  double ddy = (double(bx) * qc - qb * double(cx)) / det;
  double wmin = std::min({A.w, B.w, C.w}), wmax = std::max({A.w, B.w, C.w});
  for (int k = 0; k < n; ++k) {
    if (v[k].precise) continue;
    double q = qa + double(float(v[k].x) - A.px) * ddx + double(float(v[k].y) - A.py) * ddy;
    // The sign test comes first, so 1 / q is never taken of zero. With known w from 1 to 2, a
    // result outside 0.25 to 8 is refused.
    if (q <= 0 || 1.0 / q < wmin / 4 || 1.0 / q > wmax * 4) return 0;
    v[k].px = v[k].x;
    v[k].py = v[k].y;
    v[k].w = float(1.0 / q);
    v[k].precise = 1;
  }
  return 1;
}

void gpu_init() {
  if (!g_renderer) g_renderer = make_soft_renderer();
  mode = kCommands;
  need = fifo_n = 0;
}

void gpu_gp1(uint32_t value) {
  if (value & (1u << 29)) return;
  uint32_t cmd = (value >> 24) & 0x3F;
  switch (cmd) {
    case 0x00:
      texpage = tw = 0;
      state_dirty = true;
      da_x0 = da_y0 = da_x1 = da_y1 = 0;
      off_x = off_y = 0;
      set_mask = check_mask = 0;
      disp_enabled = dma_dir = disp_mode = disp_x = disp_y = 0;
      v_start = 16, v_end = 256;
      // A reset also abandons any packet, polyline, upload or read-back in progress.
      [[fallthrough]];
    case 0x01:
      mode = kCommands;
      fifo_n = need = 0;
      break;
    case 0x02: irq_flag = 0; break;
    // The command's bit 0 turns the display off, so it is stored inverted.
    case 0x03: disp_enabled = 1 - (value & 1); break;
    case 0x04: dma_dir = value & 3; break;
    case 0x05:
      disp_x = value & 0x3FE;
      disp_y = (value >> 10) & 0x1FF;
      break;
    case 0x07:
      v_start = value & 0x3FF;
      v_end = (value >> 10) & 0x3FF;
      break;
    case 0x08: disp_mode = value & 0xFF; break;
    case 0x09: tex_disable = value & 1; break;
    default:
      if (cmd >= 0x10 && cmd <= 0x1F) {
        // The answer waits in the latch for gpu_gpuread. Queries 0, 1 and 6 leave the previous
        // answer there.
        switch (value & 7) {
          case 2: gpuread_latch = tw; break;
          case 3: gpuread_latch = (da_y0 << 10) | da_x0; break;
          case 4: gpuread_latch = (da_y1 << 10) | da_x1; break;
          case 5:
            // Packs the signed offsets back into 11 bits each: x -1 and y 2 give 0x17FF.
            gpuread_latch = ((uint32_t(off_y) << 11) & 0x3FF800) | (uint32_t(off_x) & 0x7FF);
            break;
          case 7: gpuread_latch = 2; break;
          default: break;
        }
      }
      break;
  }
}

uint32_t gpu_status() {
  uint32_t s = texpage & 0x7FF;
  s |= set_mask << 11;
  s |= check_mask << 12;
  // Bits 13, 26 and 28 are constant ones, whatever the state.
  s |= 1u << 13;
  s |= ((texpage >> 11) & 1) << 15;
  s |= ((disp_mode >> 6) & 1) << 16;
  s |= (disp_mode & 0x3F) << 17;
  s |= (disp_enabled ? 0u : 1u) << 23;
  s |= irq_flag << 24;
  // Direction 3 requests data only while a read-back is under way; direction 0 never does.
  bool req = dma_dir == 1 || dma_dir == 2 || (dma_dir == 3 && mode == kReadback);
  s |= uint32_t(req) << 25;
  s |= 1u << 26;
  s |= uint32_t(mode == kReadback) << 27;
  s |= 1u << 28;
  s |= dma_dir << 29;
  s |= odd_field << 31;
  return s;
}

uint32_t gpu_gpuread() {
  if (mode != kReadback) return gpuread_latch;
  if (read_pos >= readback.size()) {
    mode = kCommands;
    return 0;
  }
  // Two pixels a read, the earlier in the low half. The mode returns to commands with the read
  // that takes the last pixel, and later reads give the latch.
  uint32_t v = readback[read_pos];
  if (read_pos + 1 < readback.size()) v |= uint32_t(readback[read_pos + 1]) << 16;
  read_pos += 2;
  if (read_pos >= read_count) mode = kCommands;
  return v;
}

uint32_t gpu_read(uint32_t port) { return port ? gpu_status() : gpu_gpuread(); }

void gpu_write(uint32_t port, uint32_t value) {
  if (port)
    gpu_gp1(value);
  else
    gpu_gp0(value);
}

void gpu_list_end() {
  if (g_renderer) g_renderer->list_end();
}

void gpu_vblank() {
  odd_field ^= 1;
  DisplayInfo d{};
  d.x = int32_t(disp_x);
  d.y = int32_t(disp_y);
  static const int32_t kWidths[4] = {256, 320, 512, 640};
  // Bit 6 overrides the two-bit width.
  d.w = (disp_mode & 0x40) ? 368 : kWidths[disp_mode & 3];
  // An empty or reversed range falls back to 240 lines. Otherwise 16 to 256 gives 240, doubled to
  // 480 only when bits 2 and 5 of the mode are both set.
  if (v_start >= v_end) {
    d.h = 240;
  } else {
    d.h = int32_t(std::min<uint32_t>(v_end - v_start, 256));
    if ((disp_mode & 4) && (disp_mode & 0x20)) d.h *= 2;
  }
  d.is_24bit = (disp_mode >> 4) & 1;
  d.enabled = uint8_t(disp_enabled);
  d.interlaced = (disp_mode >> 5) & 1;
  g_last_display = d;
  if (g_renderer) g_renderer->present(d);
  precise_new_frame();
}
