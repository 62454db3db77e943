// The course renderers for what reaches a bound of the view: a track
// section whose bounding prism crosses the near plane or a side plane, and
// a course object whose bounding points do. They read the records and
// write the packets of the inside renderers, but a polygon wholly nearer
// than the near distance or wholly off the drawing area is dropped, one
// the GTE could not project is judged facing by its triple product in
// model space, and one the GPU could not take as it is (a failed
// projection, more than 1,023 by 511 pixels, a large textured one) is
// handed on: to the clip kernels, or for textured triangles and quads to
// the subdivision with clip codes. Across a hand-off the loop parks its
// state in the view record and takes it back from there.
#include "game/tamain/course_draw/course_poly.h"

#include <array>
#include <utility>

namespace course_draw {
// Runs the clip kernel of a polygon's kind on the hand-over in the view
// record pw.
void run_kernel(CPU* cpu, uint32_t pw, bool shaded, bool textured);
}  // namespace course_draw

namespace {

using namespace course_draw;
using render::kNclip;
using render::kRtps;
using render::kRtpt;
using render::mac0;
using render::magnitude;

constexpr uint32_t kClipSection = 0x80011da0, kClipObject = 0x80016bcc;
constexpr uint32_t kError = 0x80000000;  // the GTE's FLAG summary bit
constexpr uint32_t kMaxWidth = 1023, kMaxHeight = 511;
constexpr uint32_t kQuadBit = 0x08000000;  // a textured quad's command into the triangle's

// The next polygon as a list's loop holds it while the current one is
// drawn: its record, word 0, corners a, b, c and the records after it.
struct Cursor {
  uint32_t rec, w0, v[3], left;
};

// Where each family's renderer parks its loop and what differs in its
// rules.
template <class F>
struct Clip;

template <>
struct Clip<SectionFamily> {
  static constexpr uint32_t kAddress = kClipSection;
  static constexpr uint32_t kQuadArea = 1568;  // textured quads are subdivided from here
  static void park(uint32_t pw, uint32_t, const Cursor& c) {
    sw(pw + kPwSecRecord, c.rec);
    for (uint32_t i = 0; i < 3; ++i) sw(pw + kPwSecNextCorners + 4 * i, c.v[i]);
    sw(pw + kPwSecNextWord, c.w0);
    sw(pw + kPwSecLeft, c.left);
  }
  static void unpark(uint32_t pw, uint32_t, Cursor& c) {
    c.rec = lw(pw + kPwSecRecord);
    for (uint32_t i = 0; i < 3; ++i) c.v[i] = lw(pw + kPwSecNextCorners + 4 * i);
    c.w0 = lw(pw + kPwSecNextWord);
    c.left = lw(pw + kPwSecLeft);
  }
  // (A - E) x (C - E) . (B - E) over 2^24, its sign turned in the mirror.
  static int32_t exact_facing(CPU* cpu, uint32_t pw, const uint32_t* v) {
    const uint32_t order[3] = {v[1], v[0], v[2]};
    const int32_t t = render::facing_exact(cpu, pw, order);
    return lw(pw + kPwSecPass) != 0 ? int32_t(0u - uint32_t(t)) : t;
  }
};

template <>
struct Clip<ObjectFamily> {
  static constexpr uint32_t kAddress = kClipObject;
  static constexpr uint32_t kQuadArea = 2048;
  static void park(uint32_t pw, uint32_t rec, const Cursor& c) {
    sw(pw + kPwObjRecord, rec);
    for (uint32_t i = 0; i < 3; ++i) sw(pw + kPwObjNextCorners + 4 * i, c.v[i]);
    sw(pw + kPwObjNextWord, c.w0);
    sw(pw + kPwObjLeft, c.left);
  }
  static void unpark(uint32_t pw, uint32_t bytes, Cursor& c) {
    c.rec = lw(pw + kPwObjRecord) + bytes;
    for (uint32_t i = 0; i < 3; ++i) c.v[i] = lw(pw + kPwObjNextCorners + 4 * i);
    c.w0 = lw(pw + kPwObjNextWord);
    c.left = lw(pw + kPwObjLeft);
  }
  // (B - V) x (C - V) . (A - V) over 2^24.
  static int32_t exact_facing(CPU* cpu, uint32_t pw, const uint32_t* v) {
    return render::facing_exact(cpu, pw, v);
  }
};

// Where corner c's screen word is kept for the screen test: the kernel
// slot, or for the subdivided kinds the point record.
template <int K>
constexpr uint32_t screen_slot(uint32_t pw, int c) {
  return K == kTexTri || K == kTexQuad ? split_point(pw, c) + kSpScreen
                                       : pw + kPwClipSlots + kCsSize * uint32_t(c) + kCsScreen;
}

// The packet's texel bytes of corner c (d's from the high half of the
// third word).
constexpr uint32_t texel(const uint32_t* tex, int c) { return c < 3 ? tex[c] : tex[2] >> 16; }

// Hands the polygon to its clip kernel: colour, entry, packet, corner count
// and the corners' slots (model position, depth-cued colour, texel x 128 +
// 64), palette and page.
template <int K>
void kernel_hand_over(CPU* cpu, uint32_t pw, const uint32_t* v, const uint32_t* col,
                      const uint32_t* tex, uint32_t entry, uint32_t pk) {
  constexpr PolyKind k = kPolyKinds[K];
  sw(pw + kPwCmd, col[0]);
  sw(pw + kPwEntry, entry);
  sw(pw + kPwChainFirst, pk);
  sh(pw + kPwClipCount, k.corners);
  for (int c = 0; c < k.corners; ++c) {
    const uint32_t s = pw + kPwClipSlots + kCsSize * uint32_t(c);
    sw(s + kCsPos, lw(v[c]));
    sw(s + kCsPos + 4, lw(v[c] + 4));
    if constexpr (k.shaded) sw(s + kCsColour, col[c]);
    if constexpr (k.textured) {
      const uint32_t t = texel(tex, c);
      sh(s + kCsU, (t & 0xFF) * 128 + 64);
      sh(s + kCsV, ((t >> 8) & 0xFF) * 128 + 64);
    }
  }
  if constexpr (k.textured) sw(pw + kPwPalette, (tex[0] >> 16) | (tex[1] & 0xFFFF0000u));
  run_kernel(cpu, pw, k.shaded, k.textured);
}

// Hands a textured triangle or quad to the subdivision with clip codes:
// its colour (and the triangles' command for a quad's fillers), palette
// and page, entry, packet, piece threshold and level limit, and the
// corners' point records (texel, model position).
template <class F, int K>
void split_hand_over(CPU* cpu, uint32_t pw, const uint32_t* v, uint32_t colour,
                     const uint32_t* tex, uint32_t entry, uint32_t pk) {
  constexpr bool quad = kPolyKinds[K].corners == 4;
  sh(pw + kPwSplitLimit, kSplitLevels);
  sw(pw + kPwSplitArea, quad ? kSplitQuadPiece : kSplitTriPiece);
  sw(pw + kPwCmd, colour);
  if (quad) sw(pw + kPwCmdTri, colour & ~kQuadBit);
  sw(pw + kPwPalette, (tex[0] >> 16) | (tex[1] & 0xFFFF0000u));
  sw(pw + kPwEntry, entry);
  sw(pw + kPwChainFirst, pk);
  for (int c = 0; c < (quad ? 4 : 3); ++c) {
    const uint32_t p = split_point(pw, c);
    sh(p + kSpU, texel(tex, c));
    sw(p + kSpX, lw(v[c]));
    sw(p + kSpZ, lw(v[c] + 4));
  }
  split_clipped(cpu, pw, quad, Clip<F>::kAddress);
}

// One polygon of kind K: the record rec with word 0 w0 and corners a, b, c
// at v3, `next` the loop's cursor; gives the new write pointer.
template <class F, int K>
uint32_t draw_polygon(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t w0, const uint32_t* v3,
                      Cursor& next, List& l) {
  constexpr PolyKind k = kPolyKinds[K];
  constexpr bool quad = k.corners == 4;
  constexpr bool splits = K == kTexTri || K == kTexQuad;
  charge(cpu, quad ? 50 : 40);
  const uint32_t w1 = lw(rec + kPolyWord1);
  const uint32_t v[4] = {v3[0], v3[1], v3[2],
                         l.pool + kVertexBytes * (w1 & F::kIndexMask)};
  const uint32_t pk = l.pk;

  // Projection: the error summary of every corner, the windings, the
  // depths.
  uint32_t flag, sz[4];
  int32_t winding, area;
  const int* screen;
  if constexpr (quad) {
    load_vertex(cpu, 0, v[1]);
    load_vertex(cpu, 1, v[2]);
    load_vertex(cpu, 2, v[0]);
    flag = gte_cmd(cpu, kRtpt);
    gte_cmd(cpu, kNclip);
    const int32_t n1 = mac0(cpu);
    // b leaves the screen registers with d's transform.
    gte_swc2(cpu, GTE_SXY0, screen_slot<K>(pw, 1));
    gte_swc2(cpu, GTE_SXY0, pk + xy_at(k, 1));
    load_vertex(cpu, 0, v[3]);
    flag |= gte_cmd(cpu, kRtps);
    gte_cmd(cpu, kNclip);
    const int32_t n2 = mac0(cpu);
    winding = int32_t(uint32_t(n2) & (0u - uint32_t(n1)));
    area = int32_t(magnitude(n1) + magnitude(n2));
    for (int i = 0; i < 4; ++i) sz[i] = gte_mfc2(cpu, GTE_SZ0 + i);
    screen = kQuadScreen;
  } else {
    for (int c = 0; c < 3; ++c) load_vertex(cpu, F::kTriVector[c], v[c]);
    flag = gte_cmd(cpu, kRtpt);
    gte_cmd(cpu, kNclip);
    winding = mac0(cpu);
    area = int32_t(magnitude(winding));
    for (int i = 0; i < 3; ++i) sz[i] = gte_mfc2(cpu, GTE_SZ1 + i);
    screen = F::kTriScreen;
  }

  // Wholly nearer than the near distance.
  uint32_t zmax = sz[0];
  for (int i = 1; i < k.corners; ++i) zmax = sz[i] > zmax ? sz[i] : zmax;
  if (zmax < lhu(pw + kPwNear)) return pk;

  // Facing: by the screen winding, or where the projection failed by the
  // triple product in model space; two-sided polygons always stay.
  int32_t facing = int32_t(uint32_t(winding) & w0);
  if (flag & kError)
    facing = (w0 & kPolyOneSided) ? Clip<F>::exact_facing(cpu, pw, v) : 0;
  if (facing < 0) return pk;

  const Sort s = F::sort(w0, sz, k.corners, l.shift, l.ot);
  gte_mtc2(cpu, GTE_IR0, (w1 & F::kNoCue) ? 0 : lhu(l.cue + 2 * s.depth));
  for (int c = 0; c < k.corners; ++c)
    if (screen[c] != kStored) gte_swc2(cpu, screen[c], screen_slot<K>(pw, c));
  uint32_t col[4];
  cue_colours<F, K>(cpu, rec, col);
  uint32_t tex[3] = {0, 0, 0};
  if constexpr (k.textured) F::textures(l.textures, rec, uint32_t(area), tex);

  // The screen test: wholly beyond an edge drops it, a failed projection
  // or an extent beyond the GPU's hands it on.
  int32_t xmin = 0x7FFFFFFF, xmax = -0x7FFFFFFF - 1, ymin = xmin, ymax = xmax;
  for (int c = 0; c < k.corners; ++c) {
    const uint32_t w = lw(screen_slot<K>(pw, c));
    const int32_t x = int16_t(w), y = int16_t(w >> 16);
    xmin = x < xmin ? x : xmin;
    xmax = x > xmax ? x : xmax;
    ymin = y < ymin ? y : ymin;
    ymax = y > ymax ? y : ymax;
  }
  if (xmax <= 0 || xmin >= int16_t(lhu(pw + kPwWidth))) return pk;
  uint32_t trouble = flag | (kMaxWidth - uint32_t(xmax - xmin));
  if (ymax <= 0 || ymin >= int16_t(lhu(pw + kPwHeight))) return pk;
  trouble |= kMaxHeight - uint32_t(ymax - ymin);
  if constexpr (splits)
    if (uint32_t(area) >= (quad ? Clip<F>::kQuadArea : kSplitTriangle)) trouble = 0xFFFFFFFFu;

  if (!(trouble & kError)) {
    write_packet<K>(cpu, pk, screen, col, tex);
    render::link(s.entry, pk);
    return pk + packet_size(k);
  }
  charge(cpu, 30);
  Clip<F>::park(pw, rec, next);
  if constexpr (splits)
    split_hand_over<F, K>(cpu, pw, v, col[0], tex, s.entry, pk);
  else
    kernel_hand_over<K>(cpu, pw, v, col, tex, s.entry, pk);
  Clip<F>::unpark(pw, F::bytes(K), next);
  l = F::list(pw, K);
  return lw(pw + kPwChainEnd);
}

// The n records of kind K from rec; gives the address after them. Each
// pass looks ahead to the next record's word 0 and corners.
template <class F, int K>
uint32_t draw_list(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t n, List& l) {
  Cursor next{rec, lw(rec + kPolyWord0), {}, n};
  uint32_t v4[4];
  corner_vertices<F>(l.pool, next.w0, 0, v4);
  for (uint32_t i = 0; i < 3; ++i) next.v[i] = v4[i];
  while (next.left != 0) {
    const uint32_t cur = next.rec, w0 = next.w0;
    const uint32_t v[3] = {next.v[0], next.v[1], next.v[2]};
    --next.left;
    next.rec = cur + F::bytes(K);
    next.w0 = lw(next.rec + kPolyWord0);
    corner_vertices<F>(l.pool, next.w0, 0, v4);
    for (uint32_t i = 0; i < 3; ++i) next.v[i] = v4[i];
    const uint32_t pk = draw_polygon<F, K>(cpu, pw, cur, w0, v, next, l);
    l.pk = pk;
    loop_edge(cpu, 6, Clip<F>::kAddress);
  }
  return next.rec;
}

template <class F, size_t... K>
constexpr std::array<ListFn, 8> lists_of(std::index_sequence<K...>) {
  return {draw_list<F, int(K)>...};
}
template <class F>
constexpr std::array<ListFn, 8> kLists = lists_of<F>(std::make_index_sequence<8>());

}  // namespace

namespace course_draw {

void run_kernel(CPU* cpu, uint32_t pw, bool shaded, bool textured) {
  if (!shaded)
    CALL_RA(tamain_80068c78, kCallRa, pw);
  else if (!textured)
    CALL_RA(tamain_8006921c, kCallRa, pw);
  else
    CALL_RA(tamain_8006982c, kCallRa, pw);
}

}  // namespace course_draw

// draws the track section a1 that crosses a bound of the view, in pass a2
// (0 main view, else the mirror's model, whose triple products then turn):
// its eight polygon lists, what cannot be sent as it is clipped or
// subdivided, then its billboards and its lamps
void tamain_80011da0(CPU* cpu) { draw_section(cpu, kLists<SectionFamily>.data()); }

// draws the course object a1 that reaches a bound of the view: its eight
// polygon lists, what cannot be sent as it is clipped or subdivided; v0 =
// the model, as the view record holds it
void tamain_80016bcc(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  draw_object(cpu, kLists<ObjectFamily>.data());
  f.leave();
}
