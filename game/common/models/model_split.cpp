// The subdividers of large flat-textured polygons: the polygon is split at
// its edge midpoints in model space, the new points projected by the GTE, and
// every piece that is still large split again, down to a fixed depth; a thin
// filler triangle covers each split edge where its projected midpoint leaves
// the projected edge. Renderer B's subdivider also classifies every point
// against the near limit and the screen edges, drops pieces wholly beyond
// one of them and keeps splitting pieces whose projection failed.
#include "game/common/models/render_lib.h"

#include <initializer_list>

namespace {

using render::kRtps;
using render::load_point;
using render::magnitude;
using render::project3;

constexpr uint32_t kOutNear = 0x01, kOutLeft = 0x02, kOutRight = 0x04, kOutTop = 0x08,
                   kOutBottom = 0x10, kOutError = 0x20;
constexpr uint32_t kOutPlanes = 0x1F;

int32_t sx_of(uint32_t w) { return int16_t(w); }
int32_t sy_of(uint32_t w) { return int16_t(w >> 16); }

// Twice the signed screen area of three points, as the GTE's signed-area
// operation gives it.
int32_t area(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t p = lw(a + kSpScreen), q = lw(b + kSpScreen), r = lw(c + kSpScreen);
  int64_t d = int64_t(sx_of(q) - sx_of(p)) * (sy_of(r) - sy_of(p)) -
              int64_t(sx_of(r) - sx_of(p)) * (sy_of(q) - sy_of(p));
  return int32_t(d);
}

void mid(uint32_t out, uint32_t a, uint32_t b) {
  for (uint32_t c : {kSpX, kSpY, kSpZ})
    sh(out + c, uint32_t((int32_t(lh(a + c)) + int32_t(lh(b + c))) >> 1));
  for (uint32_t c : {kSpU, kSpV}) sb(out + c, (lbu(a + c) + lbu(b + c)) >> 1);
}

void centre(uint32_t out, const uint32_t* q) {
  for (uint32_t c : {kSpX, kSpY, kSpZ}) {
    int32_t s = 0;
    for (int i = 0; i < 4; ++i) s += int32_t(lh(q[i] + c));
    sh(out + c, uint32_t(s >> 2));
  }
  for (uint32_t c : {kSpU, kSpV})
    sb(out + c, (lbu(q[0] + c) + lbu(q[1] + c) + lbu(q[2] + c) + lbu(q[3] + c)) >> 2);
}

uint32_t outcode(uint32_t s) { return lhu(s + kSpOutcode); }

template <bool kB>
struct Splitter {
  CPU* cpu;
  uint32_t pw;
  uint32_t threshold;  // doubled area from which (A) or beyond which (B) a piece is split
  int32_t limit;       // depth limit
  uint32_t palette, page;

  uint32_t uv(uint32_t s) const { return lhu(s + kSpU); }

  // Appends a packet to the chain: its tag points at the place right after it.
  uint32_t begin(uint32_t length) const {
    uint32_t pk = lw(pw + kPwChainEnd);
    sw(pk, length << 24 | ((pk + render::packet_bytes(length)) & 0x00FFFFFFu));
    return pk;
  }
  void commit(uint32_t pk, uint32_t length) const {
    sw(pw + kPwChainLast, pk);
    sw(pw + kPwChainEnd, pk + render::packet_bytes(length));
  }

  void triangle(uint32_t cmd, uint32_t a, uint32_t b, uint32_t c) const {
    uint32_t pk = begin(7);
    sw(pk + 4, cmd);
    sw(pk + 8, lw(a + kSpScreen));
    sw(pk + 12, uv(a) | palette << 16);
    sw(pk + 16, lw(b + kSpScreen));
    sw(pk + 20, uv(b) | page << 16);
    sw(pk + 24, lw(c + kSpScreen));
    sh(pk + 28, uv(c));
    commit(pk, 7);
  }

  void quad(const uint32_t* t) const {
    uint32_t pk = begin(9);
    sw(pk + 4, lw(pw + kPwCmd));
    for (uint32_t pos = 0; pos < 4; ++pos) {
      sw(pk + 8 + 8 * pos, lw(t[pos] + kSpScreen));
      if (pos == 0)
        sw(pk + 12, uv(t[0]) | palette << 16);
      else if (pos == 1)
        sw(pk + 20, uv(t[1]) | page << 16);
      else
        sh(pk + 12 + 8 * pos, uv(t[pos]));
    }
    commit(pk, 9);
  }

  void filler(uint32_t cmd, uint32_t a, uint32_t b, uint32_t c) const {
    if (kB && ((outcode(a) | outcode(b) | outcode(c)) & kOutError)) return;
    if (area(a, b, c) != 0) triangle(cmd, a, b, c);
  }

  enum class Fate { kWrite, kSplit, kDrop };
  // What happens to a piece of doubled area |size| with the corners s.
  Fate fate(const uint32_t* s, int n, int32_t depth, uint32_t size) const {
    bool deeper = depth < limit;
    if (kB) {
      uint32_t all = kOutPlanes, any = 0;
      for (int i = 0; i < n; ++i) all &= outcode(s[i]), any |= outcode(s[i]);
      if (all) return Fate::kDrop;
      if (any & kOutError) return deeper ? Fate::kSplit : Fate::kDrop;
      return size > threshold && deeper ? Fate::kSplit : Fate::kWrite;
    }
    return size >= threshold && deeper ? Fate::kSplit : Fate::kWrite;
  }

  void project(uint32_t s) const {
    if constexpr (kB) render::project_coded(cpu, pw, s, false);
  }

  void split_triangle(int32_t depth, uint32_t a, uint32_t b, uint32_t c) {
    charge(cpu, 90);
    const uint32_t stack = pw + kPwSplitStack + 12 * uint32_t(depth);
    sw(stack, a);
    sw(stack + 4, b);
    sw(stack + 8, c);
    const uint32_t P[3] = {a, b, c};
    const uint32_t base = pw + kPwSplitTriNew + 48 * uint32_t(depth);
    const uint32_t N[3] = {base, base + 16, base + 32};
    mid(N[0], a, b);
    mid(N[1], b, c);
    mid(N[2], a, c);
    if constexpr (kB) {
      for (uint32_t s : N) project(s);
    } else {
      project3(cpu, N[0], N[1], N[2]);
    }
    const uint32_t cmd = lw(pw + kPwCmd);
    static constexpr int kEdge[3][2] = {{2, 1}, {1, 0}, {0, 2}};  // corner k, midpoint j
    for (const auto& e : kEdge) filler(cmd, P[e[0]], N[e[1]], P[e[1]]);
    // The centre piece, then the corner pieces at P2, P1, P0.
    const uint32_t pieces[4][3] = {{N[1], N[0], N[2]}, {N[2], P[2], N[1]}, {N[1], P[1], N[0]},
                                   {N[0], P[0], N[2]}};
    for (uint32_t i = 0; i < 4; ++i) {
      sb(pw + kPwSplitPiece + uint32_t(depth), i);
      const uint32_t* t = pieces[i];
      Fate f = fate(t, 3, depth, magnitude(area(t[0], t[1], t[2])));
      if (f == Fate::kSplit) {
        if (i == 0)
          split_triangle(depth + 1, N[0], N[1], N[2]);
        else
          split_triangle(depth + 1, t[1], t[0], t[2]);
      } else if (f == Fate::kWrite) {
        triangle(cmd, t[0], t[1], t[2]);
      }
      loop_edge(cpu, 20, 0x80072528);
    }
  }

  void split_quad(int32_t depth, const uint32_t* Q) {
    charge(cpu, 140);
    const uint32_t stack = pw + kPwSplitStack + 16 * uint32_t(depth);
    for (uint32_t i = 0; i < 4; ++i) sw(stack + 4 * i, Q[i]);
    const uint32_t base = pw + kPwSplitQuadNew + 80 * uint32_t(depth);
    const uint32_t M[5] = {base, base + 16, base + 32, base + 48, base + 64};
    centre(M[0], Q);
    for (uint32_t i = 0; i < 4; ++i) mid(M[1 + i], Q[i], Q[(i + 1) & 3]);
    if constexpr (kB) {
      for (uint32_t s : M) project(s);
    } else {
      project3(cpu, M[0], M[1], M[2]);
      project3(cpu, M[3], M[4], M[0]);
    }
    const uint32_t tri_cmd = lw(pw + kPwCmdTri);
    for (uint32_t i = 0; i < 4; ++i) filler(tri_cmd, Q[i], Q[(i + 1) & 3], M[1 + i]);
    // Pieces at Q3, Q2, Q1, Q0, each in packet order.
    const uint32_t pieces[4][4] = {{Q[3], M[3], M[4], M[0]}, {M[3], Q[2], M[0], M[2]},
                                   {Q[1], M[1], M[2], M[0]}, {M[1], Q[0], M[0], M[4]}};
    for (uint32_t i = 0; i < 4; ++i) {
      sb(pw + kPwSplitPiece + uint32_t(depth), i);
      const uint32_t* t = pieces[i];
      uint32_t size = magnitude(area(t[0], t[1], t[2]) - area(t[3], t[1], t[2]));
      Fate f = fate(t, 4, depth, size);
      if (f == Fate::kSplit) {
        const uint32_t outline[4] = {t[1], t[0], t[2], t[3]};
        split_quad(depth + 1, outline);
      } else if (f == Fate::kWrite) {
        quad(t);
      }
      loop_edge(cpu, 20, 0x80072528);
    }
  }

  void run(bool is_quad) {
    threshold = lw(pw + kPwSplitArea);
    limit = int16_t(lhu(pw + kPwSplitLimit));
    palette = lhu(pw + kPwPalette);
    page = lhu(pw + kPwPage);
    const uint32_t n = is_quad ? 4 : 3;
    const uint32_t Q[4] = {pw + kPwSplitSlots, pw + kPwSplitSlots + 16, pw + kPwSplitSlots + 32,
                           pw + kPwSplitSlots + 48};
    if constexpr (kB) {
      uint32_t all = kOutPlanes;
      int32_t zmax = 0, zmin = 0;
      for (uint32_t i = 0; i < n; ++i) {
        int32_t z = render::project_coded(cpu, pw, Q[i], false);
        all &= outcode(Q[i]);
        zmax = z > zmax ? z : zmax;
        zmin = z < zmin ? z : zmin;
      }
      if (all) return;
      if (zmax - ((zmax - zmin) >> ((limit + 1) & 31)) < int32_t(lhu(pw + kPwNear))) return;
    } else {
      sw(pw + kPwChainLast, lw(pw + kPwChainFirst));
      sw(pw + kPwChainEnd, lw(pw + kPwChainFirst));
    }
    if (is_quad)
      split_quad(0, Q);
    else
      split_triangle(0, Q[0], Q[1], Q[2]);
    uint32_t first = lw(pw + kPwChainFirst);
    if (lw(pw + kPwChainEnd) != first)
      render::link_chain(lw(pw + kPwEntry), first, lw(pw + kPwChainLast));
  }
};

}  // namespace

namespace render {

int32_t project_coded(CPU* cpu, uint32_t pw, uint32_t s, bool near_by_sz) {
  load_point(cpu, 0, s);
  uint32_t flag = gte_cmd(cpu, kRtps);
  gte_swc2(cpu, GTE_SXY2, s + kSpScreen);
  int32_t z = int16_t(gte_mfc2(cpu, GTE_IR3));
  int32_t near_z = near_by_sz ? int32_t(gte_mfc2(cpu, GTE_SZ3)) : z;
  uint32_t w = gte_mfc2(cpu, GTE_SXY2);
  int32_t width = int16_t(lhu(pw + kPwWidth)), height = int16_t(lhu(pw + kPwHeight));
  uint32_t oc = 0;
  if (near_z < int32_t(lhu(pw + kPwNear))) oc |= kOutNear;
  if (sx_of(w) < 0) oc |= kOutLeft;
  if (sx_of(w) > width) oc |= kOutRight;
  if (sy_of(w) < 0) oc |= kOutTop;
  if (sy_of(w) > height) oc |= kOutBottom;
  if (flag & 0x80000000u) oc |= kOutError;
  sh(s + kSpOutcode, oc);
  return z;
}

void split_a(CPU* cpu, uint32_t pw, bool quad) { Splitter<false>{cpu, pw, 0, 0, 0, 0}.run(quad); }
void split_b(CPU* cpu, uint32_t pw, bool quad) { Splitter<true>{cpu, pw, 0, 0, 0, 0}.run(quad); }

}  // namespace render
