// The model renderers as each executable links them: renderer A, the clip
// kernels and renderer B, which calls its own executable's kernels through
// this record. Also what the renderers share: the eight primitive kinds, the
// packet writers, the ordering-table link and the subdividers.
#pragma once

#include "game/calls_RenderLib.h"  // generated: the call slots and the records' names
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"
#include "runtime/guest.h"

struct RenderLib {
  TA_CALL_SLOTS(RenderLib)  // the four clip kernels and renderer B
};

namespace render {

// What differs between the eight primitive kinds.
struct Kind {
  uint8_t corners;     // 3 or 4
  uint8_t record;      // bytes from one record to the next
  bool shaded;         // a colour per corner
  bool textured;       // uv words
  uint8_t length;      // the base packet's length byte (words after the tag)
  uint8_t colours[4];  // record offsets of the corners' colours (shaded kinds)
};
constexpr Kind kKinds[8] = {
    {3, 16, false, false, 4, {12, 12, 12, 12}},   // FlatTri
    {4, 16, false, false, 5, {12, 12, 12, 12}},   // FlatQuad
    {3, 24, true, false, 6, {12, 16, 20, 20}},    // ShadedTri
    {4, 28, true, false, 8, {12, 16, 20, 24}},    // ShadedQuad
    {3, 28, false, true, 7, {12, 12, 12, 12}},    // TexTri
    {4, 28, false, true, 9, {12, 12, 12, 12}},    // TexQuad
    {3, 36, true, true, 9, {12, 28, 32, 32}},     // ShadedTexTri
    {4, 40, true, true, 12, {12, 28, 32, 36}},    // ShadedTexQuad
};
constexpr uint32_t packet_bytes(uint32_t length) { return 4 + 4 * length; }

// Packet position k of a polygon takes corner kGpuOrder[k]: the GPU draws a
// quadrilateral as the triangles 0-1-2 and 1-2-3.
constexpr uint8_t kGpuOrder[4] = {0, 1, 3, 2};

// GTE command words.
constexpr uint32_t kRtps = 0x00180001;   // perspective transform of vector 0
constexpr uint32_t kRtpt = 0x00280030;   // perspective transform of vectors 0-2
constexpr uint32_t kNclip = 0x01400006;  // signed doubled area of the screen queue
constexpr uint32_t kOverlayUv[3] = {0x004A2012, 0x004AA012, 0x004B2012};  // light matrix x vector n + background

// Ordering index of a screen depth: (z << s) >> 13, kept inside the table's
// 4,096 entries (a shifted depth beyond 31 bits would be negative).
inline uint32_t ot_index(uint32_t z, uint32_t shift) {
  int32_t k = int32_t(z << (shift & 31)) >> 13;
  return k < 0 ? 0 : k > 4095 ? 4095 : uint32_t(k);
}

// Links the chain first .. last (already chained through their tags) into the
// ordering-table entry: both top bytes stay as they are.
inline void link_chain(uint32_t entry, uint32_t first, uint32_t last) {
  uint32_t e = lw(entry);
  sw(last, (lw(last) & 0xFF000000u) | (e & 0x00FFFFFFu));
  sw(entry, (e & 0xFF000000u) | (first & 0x00FFFFFFu));
}
inline void link(uint32_t entry, uint32_t packet) { link_chain(entry, packet, packet); }

// A screen point for a packet: straight from a GTE screen register (so that
// the geometry correction finds it there) or copied from where it was kept.
struct Point {
  int reg;        // GTE_SXY0 .. GTE_SXY2, or -1
  uint32_t word;  // else the word itself
};
inline void put_point(CPU* cpu, uint32_t at, Point p) {
  if (p.reg >= 0)
    gte_swc2(cpu, p.reg, at);
  else
    sw(at, p.word);
}
inline uint32_t point_word(CPU* cpu, Point p) { return p.reg >= 0 ? gte_mfc2(cpu, p.reg) : p.word; }

// The base packet of a kind at pk from the record at rec, the corners'
// screen points in corner order; returns its size. The first uv word gets
// the palette offset; the GPU ignores the upper half of the uv words after
// the page word, and those of the quadrilaterals' corners 2 and 3 are left
// as the buffer held them.
inline uint32_t write_base(CPU* cpu, const Kind& k, uint32_t rec, uint32_t pk, const Point* pts,
                           uint32_t uv_offset) {
  sb(pk + 3, k.length);
  sw(pk + 4, lw(rec + 12));
  uint32_t at = pk + 8;
  for (uint32_t pos = 0; pos < k.corners; ++pos) {
    uint32_t c = k.corners == 4 ? kGpuOrder[pos] : pos;
    if (k.shaded && pos > 0) {
      sw(at, lw(rec + k.colours[c]));
      at += 4;
    }
    put_point(cpu, at, pts[c]);
    at += 4;
    if (k.textured) {
      if (c == 0)
        sw(at, lw(rec + 16) + uv_offset);
      else if (c == 1)
        sw(at, lw(rec + 20));
      else if (k.corners == 3)
        sw(at, lw(rec + 24));
      else
        sh(at, lhu(rec + 24 + 2 * (c - 2)));
      at += 4;
    }
  }
  return at - pk;
}

// The overlay's uv of a corner from its normal (the overlay matrix and the uv
// centre are in the GTE's light matrix and background vector): u | v << 8.
inline uint32_t overlay_uv(CPU* cpu, uint32_t normal, int vec) {
  gte_mtc2(cpu, GTE_VXY0 + 2 * vec, lw(normal));
  gte_mtc2(cpu, GTE_VZ0 + 2 * vec, lw(normal + 4));
  gte_cmd(cpu, kOverlayUv[vec]);
  return (gte_mfc2(cpu, GTE_IR1) & 0xFF) | (gte_mfc2(cpu, GTE_IR2) & 0xFF) << 8;
}

// The normal-table entries of a primitive's corners (words w1, w2).
inline void corner_normals(uint32_t table, uint32_t w1, uint32_t w2, uint32_t out[4]) {
  out[0] = table + 8 * ((w1 >> 9) & 0x3FF);
  out[1] = table + 8 * ((w1 >> 19) & 0x3FF);
  out[2] = table + 8 * (w2 & 0x3FF);
  out[3] = table + 8 * ((w2 >> 10) & 0x3FF);
}

// The overlay packet at pk: a textured triangle or quadrilateral with the
// overlay's command, palette and page; returns its size.
inline uint32_t write_overlay(CPU* cpu, uint32_t pw, uint32_t corners, uint32_t pk,
                              const Point* pts, const uint32_t* uv) {
  uint32_t modes = lw(pw + kPwOverlayModes);
  sb(pk + 3, corners == 4 ? 9 : 7);
  sw(pk + 4, lw(pw + (corners == 4 ? kPwOverlayQuadCmd : kPwOverlayTriCmd)));
  for (uint32_t pos = 0; pos < corners; ++pos) {
    uint32_t c = corners == 4 ? kGpuOrder[pos] : pos;
    put_point(cpu, pk + 8 + 8 * pos, pts[c]);
    if (pos == 0)
      sw(pk + 12, uv[c] | modes << 16);
    else if (pos == 1)
      sw(pk + 20, uv[c] | (modes & 0xFFFF0000u));
    else
      sh(pk + 12 + 8 * pos, uv[c]);
  }
  return corners == 4 ? 40 : 32;
}

inline int32_t mac0(CPU* cpu) { return int32_t(gte_mfc2(cpu, GTE_MAC0)); }
inline uint32_t magnitude(int32_t d) { return d < 0 ? 0u - uint32_t(d) : uint32_t(d); }

// A vertex-table entry into GTE input vector n.
inline void load_vertex(CPU* cpu, int n, uint32_t v) {
  gte_mtc2(cpu, GTE_VXY0 + 2 * n, lw(v));
  gte_mtc2(cpu, GTE_VZ0 + 2 * n, lw(v + 4));
}

// A split point's model position (PolyWork point record at slot) into GTE
// input vector n.
inline void load_point(CPU* cpu, int n, uint32_t slot) {
  gte_mtc2(cpu, GTE_VXY0 + 2 * n, lw(slot + kSpX));
  gte_mtc2(cpu, GTE_VZ0 + 2 * n, lhu(slot + kSpZ));
}

// Three split points through one transform; their screen positions into
// their records.
inline void project3(CPU* cpu, uint32_t a, uint32_t b, uint32_t c) {
  load_point(cpu, 0, a);
  load_point(cpu, 1, b);
  load_point(cpu, 2, c);
  gte_cmd(cpu, kRtpt);
  gte_swc2(cpu, GTE_SXY0, a + kSpScreen);
  gte_swc2(cpu, GTE_SXY1, b + kSpScreen);
  gte_swc2(cpu, GTE_SXY2, c + kSpScreen);
}

// Hands a flat-textured polygon (the record rec, corners at the vertex-table
// entries v) to a subdivider: the corner slots' model points and texels, the
// depth limit and split threshold, the command, palette and page, the entry
// and the first packet's address.
inline void split_hand_over(uint32_t pw, uint32_t rec, const uint32_t* v, bool quad, uint32_t entry,
                            uint32_t pk, uint32_t uv_offset) {
  const uint32_t uv0 = lw(rec + 16) + uv_offset, uv1 = lw(rec + 20);
  const uint32_t uvs[4] = {uv0, uv1, lhu(rec + 24), lhu(rec + 26)};
  for (uint32_t c = 0; c < (quad ? 4u : 3u); ++c) {
    uint32_t slot = pw + kPwSplitSlots + kSpSize * c;
    sh(slot + kSpU, uvs[c]);
    sw(slot + kSpX, lw(v[c]));
    sh(slot + kSpZ, lhu(v[c] + 4));
  }
  const uint32_t cmd = lw(rec + 12);
  sh(pw + kPwSplitLimit, 5);
  sw(pw + kPwSplitArea, quad ? 2048 : 1152);
  sw(pw + kPwEntry, entry);
  sw(pw + kPwChainFirst, pk);
  sw(pw + kPwCmd, cmd);
  sw(pw + kPwPalette, (uv0 >> 16) | (uv1 & 0xFFFF0000u));
  if (quad) sw(pw + kPwCmdTri, cmd & ~0x08000000u);
}

// The subdividers. The polygon's hand-over fields and corner slots are in
// PolyWork; the chain is linked into its entry and the write pointer left at
// +180. Renderer A's corners come projected; renderer B's are projected and
// classified here.
void split_a(CPU* cpu, uint32_t pw, bool quad);
void split_b(CPU* cpu, uint32_t pw, bool quad);

// Projects the point record s on its own (RTPS) into its screen word and
// gives it its clip code: the depth below PolyWork's near limit (the view
// depth IR3, or with near_by_sz the screen depth SZ3), beyond the left,
// right, top or bottom screen edge, the GTE's error. Gives IR3.
int32_t project_coded(CPU* cpu, uint32_t pw, uint32_t s, bool near_by_sz);

// The facing value of the triangle at the 8-byte points v[0..2] seen from the
// eye (+56), for corners the screen winding cannot judge: negative when it
// faces away. The triple product (v1 - E) x (v2 - E) . (v0 - E) is formed
// exactly on the GTE, the normal split into 12-bit pieces so that the sum
// comes out whole; rotation registers 0, 2, 4 are reloaded from +96.
int32_t facing_exact(CPU* cpu, uint32_t pw, const uint32_t* v);

// Renderer B, shared by the executables' copies.
void draw_clipped(CPU* cpu, const RenderLib& lib);

}  // namespace render
