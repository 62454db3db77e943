// The subdivision of large textured course polygons: every edge is split at
// its midpoint in model space (position and u,v), the new points projected
// by the GTE, and the pieces written as textured packets with the polygon's
// colour, palette and page; pieces still large are split again, five levels
// deep at most. Filler triangles cover the slivers between each unsplit edge
// and its projected midpoint. A mid-sized quad is split once into six quad
// packets instead. The pieces of one polygon form one chain, written
// contiguously (each piece pre-linked to the slot after it, so a slot not
// committed is simply written over) and linked into the polygon's entry as
// one unit.
//
// The levels are an explicit stack in the work area, as the game keeps
// them: each level's corner pointers, new points and the piece its loop
// resumes at.
//
// The clipping renderers' variant projects every point on its own and
// gives it a clip code (beyond the near distance or an edge of the screen,
// or a projection the GTE could not make): a polygon beyond one side draws
// nothing, a piece beyond one side is dropped, a piece with a failed point
// is split again (dropped at the last level) and a filler touching one is
// passed over. Its textured quads always take the recursive split.
#include "game/tamain/course_draw/course_poly.h"

#include <initializer_list>

namespace course_draw {

namespace {

using render::kNclip;
using render::kRtpt;
using render::load_point;
using render::project3;

constexpr uint32_t kTriLength = 7, kQuadLength = 9;
constexpr uint32_t kTriBytes = 32, kQuadBytes = 40;
constexpr uint32_t kLink = 0x00FFFFFF;
constexpr uint32_t kQuadBit = 0x08000000;  // clears a textured quad's command to the triangle's
constexpr uint32_t kTriLevelBytes = 48, kQuadLevelBytes = 80;

// Clip codes of a point record.
constexpr uint32_t kCodeSides = 0x1F;  // near, left, right, top, bottom
constexpr uint32_t kCodeError = 0x20;  // the GTE reported an error for its projection

uint32_t uv(uint32_t p) { return lhu(p + kSpU); }
uint32_t tag(uint32_t length, uint32_t next) { return length << 24 | (next & kLink); }

// Halved sums of two points' coordinates and texels; quartered of four.
void midpoint(uint32_t out, uint32_t p, uint32_t q) {
  for (uint32_t c : {kSpX, kSpY, kSpZ})
    sh(out + c, uint32_t((int32_t(lh(p + c)) + int32_t(lh(q + c))) >> 1));
  for (uint32_t c : {kSpU, kSpV}) sb(out + c, (lbu(p + c) + lbu(q + c)) >> 1);
}
void centre(uint32_t out, const uint32_t* q) {
  for (uint32_t c : {kSpX, kSpY, kSpZ})
    sh(out + c,
       uint32_t((int32_t(lh(q[0] + c)) + lh(q[1] + c) + lh(q[2] + c) + lh(q[3] + c)) >> 2));
  for (uint32_t c : {kSpU, kSpV})
    sb(out + c, (lbu(q[0] + c) + lbu(q[1] + c) + lbu(q[2] + c) + lbu(q[3] + c)) >> 2);
}

// The screen positions of three points into SXY0..2; their signed doubled area.
int32_t nclip(CPU* cpu, uint32_t p, uint32_t q, uint32_t r) {
  gte_lwc2(cpu, GTE_SXY0, p + kSpScreen);
  gte_lwc2(cpu, GTE_SXY1, q + kSpScreen);
  gte_lwc2(cpu, GTE_SXY2, r + kSpScreen);
  gte_cmd(cpu, kNclip);
  return render::mac0(cpu);
}

uint32_t code(uint32_t p) { return lhu(p + kSpOutcode); }

// One polygon's subdivision on the work area; kClip for the clipping
// renderers'.
template <bool kClip>
struct Split {
  CPU* cpu;
  uint32_t pw;
  uint32_t resume;  // the renderer's address, for the loops' diagnostics
  uint32_t colour, palette, page, threshold, limit;

  Split(CPU* c, uint32_t w, uint32_t r)
      : cpu(c),
        pw(w),
        resume(r),
        colour(lw(w + kPwCmd)),
        palette(lhu(w + kPwPalette)),
        page(lhu(w + kPwPage)),
        threshold(lw(w + kPwSplitArea)),
        limit(lhu(w + kPwSplitLimit)) {}

  uint32_t at() const { return lw(pw + kPwChainEnd); }
  void commit(uint32_t pk, uint32_t bytes) const {
    sw(pw + kPwChainLast, pk);
    sw(pw + kPwChainEnd, pk + bytes);
  }
  // The first two texture words of a piece: u,v with the palette, with the page.
  void textures(uint32_t pk, uint32_t p, uint32_t q) const {
    sw(pk + 12, uv(p) | palette << 16);
    sw(pk + 20, uv(q) | page << 16);
  }
  uint32_t stack(uint32_t level, uint32_t corners) const {
    return pw + kPwSplitStack + 4 * corners * level;
  }
  void set_corners(uint32_t level, std::initializer_list<uint32_t> c) const {
    uint32_t s = stack(level, uint32_t(c.size()));
    for (uint32_t p : c) sw(s, p), s += 4;
  }
  // Resumes the loop of the level below when a level is done: the piece to
  // go on with, or -1 when that level is done too, or -2 when all are.
  int32_t back(uint32_t& level) const {
    if (level == 0) return -2;
    --level;
    return int8_t(lbu(pw + kPwSplitPiece + level));
  }
  void descend(uint32_t& level, int32_t k) const {
    sb(pw + kPwSplitPiece + level, uint32_t(k - 1));
    ++level;
  }

  // Links the chain into its entry; a polygon that left nothing touches
  // nothing.
  void finish() const {
    const uint32_t first = lw(pw + kPwChainFirst);
    if (at() != first) render::link_chain(lw(pw + kPwEntry), first, lw(pw + kPwChainLast));
  }

  // -------------------------------------------------------------------------
  // Triangles: the midpoints M0 (of corners 0, 1), M1 (1, 2), M2 (0, 2).
  uint32_t tri_new(uint32_t level) const { return pw + kPwSplitTriNew + kTriLevelBytes * level; }

  void tri_level(uint32_t level) const {
    charge(cpu, 60);
    const uint32_t s = stack(level, 3), n = tri_new(level);
    const uint32_t P[3] = {lw(s), lw(s + 4), lw(s + 8)};
    const uint32_t M[3] = {n, n + 16, n + 32};
    midpoint(M[0], P[0], P[1]);
    midpoint(M[1], P[1], P[2]);
    midpoint(M[2], P[0], P[2]);
    if constexpr (kClip) {
      for (uint32_t m : M) render::project_coded(cpu, pw, m, true);
    } else {
      project3(cpu, M[0], M[1], M[2]);
    }
    // A filler spans corner i, the midpoint j and corner j: the edges
    // P2-P1, P1-P0, P0-P2.
    static constexpr int kFillers[3][2] = {{2, 1}, {1, 0}, {0, 2}};
    for (const auto& f : kFillers) {
      const uint32_t pi = P[f[0]], mj = M[f[1]], pj = P[f[1]];
      if (kClip && ((code(pi) | code(mj) | code(pj)) & kCodeError)) {
        loop_edge(cpu, 8, resume);
        continue;
      }
      const int32_t a = nclip(cpu, pi, mj, pj);
      const uint32_t pk = at();
      sw(pk, tag(kTriLength, pk + kTriBytes));
      gte_swc2(cpu, GTE_SXY0, pk + 8);
      gte_swc2(cpu, GTE_SXY1, pk + 16);
      textures(pk, pi, mj);
      sh(pk + 28, uv(pj));
      if (a != 0) {
        gte_swc2(cpu, GTE_SXY2, pk + 24);
        sw(pk + 4, colour);
        commit(pk, kTriBytes);
      }
      loop_edge(cpu, 24, resume);
    }
  }

  // The clipping variant's projection of the corners and its pre-test: false
  // when the polygon lies beyond one side, or so nearly all in front of the
  // near distance that nothing of it is drawn.
  bool corners_pass(uint32_t n) const {
    uint32_t all = 0xFFFF;
    int32_t zmax = 0, zmin = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t p = split_point(pw, int(i));
      const int32_t z = render::project_coded(cpu, pw, p, false);
      all &= code(p);
      zmax = z > zmax ? z : zmax;
      zmin = z < zmin ? z : zmin;
    }
    if (all & kCodeSides) return false;
    const int32_t near = int32_t(lhu(pw + kPwNear));
    return zmax - ((zmax - zmin) >> ((limit + 1) & 31)) >= near;
  }

  enum class Fate { kDraw, kSplit, kDrop };
  // The clipping variant's verdict on a piece before its packet: beyond one
  // side, or with a point the GTE could not project.
  Fate clip_fate(std::initializer_list<uint32_t> points, uint32_t level) const {
    uint32_t all = kCodeSides, any = 0;
    for (uint32_t p : points) all &= code(p), any |= code(p);
    if (all) return Fate::kDrop;
    if (any & kCodeError) return level < limit ? Fate::kSplit : Fate::kDrop;
    return Fate::kDraw;
  }
  // A written piece of doubled area `a` is split again: from the threshold
  // on, or in the clipping variant only beyond it.
  bool split_again(uint32_t a, uint32_t level) const {
    return (kClip ? a > threshold : a >= threshold) && level < limit;
  }

  void triangle() const {
    uint32_t level = 0;
    set_corners(0, {split_point(pw, 0), split_point(pw, 1), split_point(pw, 2)});
    if (kClip && !corners_pass(3)) {
      finish();
      return;
    }
    tri_level(0);
    int32_t k = 3;
    while (k != -2) {
      if (k == -1) {
        k = back(level);
        continue;
      }
      const uint32_t s = stack(level, 3), n = tri_new(level);
      const uint32_t M[3] = {n, n + 16, n + 32};
      // The centre piece, then the pieces at corners 2, 1, 0.
      uint32_t S[3];
      if (k == 3) {
        S[0] = M[1], S[1] = M[0], S[2] = M[2];
      } else {
        S[0] = M[k], S[1] = lw(s + 4 * uint32_t(k)), S[2] = M[k == 0 ? 2 : k - 1];
      }
      const Fate fate = kClip ? clip_fate({S[0], S[1], S[2]}, level) : Fate::kDraw;
      if (fate == Fate::kDrop) {
        --k;
        loop_edge(cpu, 12, resume);
        continue;
      }
      if (fate == Fate::kSplit) {
        descend(level, k);
        set_corners(level, {S[1], S[0], S[2]});
        tri_level(level);
        k = 3;
        loop_edge(cpu, 12, resume);
        continue;
      }
      const int32_t a = nclip(cpu, S[0], S[1], S[2]);
      const uint32_t pk = at();
      gte_swc2(cpu, GTE_SXY0, pk + 8);
      gte_swc2(cpu, GTE_SXY1, pk + 16);
      gte_swc2(cpu, GTE_SXY2, pk + 24);
      textures(pk, S[0], S[1]);
      if (split_again(render::magnitude(a), level)) {
        descend(level, k);
        set_corners(level, {S[1], S[0], S[2]});
        tri_level(level);
        k = 3;
      } else {
        sw(pk + 4, colour);
        sh(pk + 28, uv(S[2]));
        sw(pk, tag(kTriLength, pk + kTriBytes));
        commit(pk, kTriBytes);
        --k;
      }
      loop_edge(cpu, 30, resume);
    }
    finish();
  }

  // -------------------------------------------------------------------------
  // Quads: the centre, then m0..m3, the midpoints of the edges from each
  // corner to the next.
  uint32_t quad_new(uint32_t level) const { return pw + kPwSplitQuadNew + kQuadLevelBytes * level; }

  void quad_level(uint32_t level) const {
    charge(cpu, 90);
    const uint32_t s = stack(level, 4), n = quad_new(level);
    const uint32_t P[4] = {lw(s), lw(s + 4), lw(s + 8), lw(s + 12)};
    const uint32_t m[4] = {n + 16, n + 32, n + 48, n + 64};
    centre(n, P);
    for (int i = 0; i < 4; ++i) midpoint(m[i], P[i], P[(i + 1) & 3]);
    if constexpr (kClip) {
      render::project_coded(cpu, pw, n, false);
      for (uint32_t p : m) render::project_coded(cpu, pw, p, false);
    } else {
      project3(cpu, n, m[0], m[1]);
      load_point(cpu, 0, n);
      load_point(cpu, 1, m[2]);
      load_point(cpu, 2, m[3]);
      gte_cmd(cpu, kRtpt);
      gte_swc2(cpu, GTE_SXY1, m[2] + kSpScreen);
      gte_swc2(cpu, GTE_SXY2, m[3] + kSpScreen);
    }
    const uint32_t filler = lw(pw + kPwCmdTri);
    for (int i = 0; i < 4; ++i) {
      const uint32_t p = P[i], q = P[(i + 1) & 3];
      if (kClip && ((code(p) | code(q) | code(m[i])) & kCodeError)) {
        loop_edge(cpu, 8, resume);
        continue;
      }
      const int32_t a = nclip(cpu, p, q, m[i]);
      const uint32_t pk = at();
      sw(pk + 4, filler);
      textures(pk, p, q);
      sh(pk + 28, uv(m[i]));
      gte_swc2(cpu, GTE_SXY0, pk + 8);
      gte_swc2(cpu, GTE_SXY1, pk + 16);
      if (a != 0) {
        gte_swc2(cpu, GTE_SXY2, pk + 24);
        sw(pk, tag(kTriLength, pk + kTriBytes));
        commit(pk, kTriBytes);
      }
      loop_edge(cpu, 24, resume);
    }
  }

  void quad() const {
    uint32_t level = 0;
    sw(pw + kPwCmdTri, colour & ~kQuadBit);
    set_corners(0,
                {split_point(pw, 0), split_point(pw, 1), split_point(pw, 2), split_point(pw, 3)});
    if (kClip && !corners_pass(4)) {
      finish();
      return;
    }
    quad_level(0);
    int32_t k = 3;
    while (k != -2) {
      if (k == -1) {
        k = back(level);
        continue;
      }
      const uint32_t s = stack(level, 4), n = quad_new(level);
      const uint32_t pk_corner = lw(s + 4 * uint32_t(k));
      const uint32_t mk = n + 16 + 16 * uint32_t(k), mprev = n + 16 + 16 * uint32_t((k + 3) & 3);
      // The pieces at corners 3, 2, 1, 0, each in the GPU's order.
      uint32_t T[4];
      if (k & 1) {
        T[0] = pk_corner, T[1] = mprev, T[2] = mk, T[3] = n;
      } else {
        T[0] = mk, T[1] = pk_corner, T[2] = n, T[3] = mprev;
      }
      const Fate fate = kClip ? clip_fate({T[0], T[1], T[2], T[3]}, level) : Fate::kDraw;
      if (fate == Fate::kDrop) {
        --k;
        loop_edge(cpu, 14, resume);
        continue;
      }
      if (fate == Fate::kSplit) {
        descend(level, k);
        set_corners(level, {T[1], T[0], T[2], T[3]});
        quad_level(level);
        k = 3;
        loop_edge(cpu, 14, resume);
        continue;
      }
      const int32_t a = nclip(cpu, T[0], T[1], T[2]);
      const uint32_t pk = at();
      textures(pk, T[0], T[1]);
      sh(pk + 28, uv(T[2]));
      sh(pk + 36, uv(T[3]));
      sw(pk + 4, colour);
      sw(pk + 8, lw(T[0] + kSpScreen));
      gte_swc2(cpu, GTE_SXY1, pk + 16);
      sw(pk, tag(kQuadLength, pk + kQuadBytes));
      gte_lwc2(cpu, GTE_SXY0, T[3] + kSpScreen);
      gte_cmd(cpu, kNclip);
      const int32_t b = render::mac0(cpu);
      if (split_again(render::magnitude(int32_t(uint32_t(a) - uint32_t(b))), level)) {
        descend(level, k);
        set_corners(level, {T[1], T[0], T[2], T[3]});
        quad_level(level);
        k = 3;
      } else {
        gte_swc2(cpu, GTE_SXY2, pk + 24);
        gte_swc2(cpu, GTE_SXY0, pk + 32);
        commit(pk, kQuadBytes);
        --k;
      }
      loop_edge(cpu, 34, resume);
    }
    finish();
  }

  // -------------------------------------------------------------------------
  // A mid-sized quad: one split into six quad packets, whose twelve
  // triangles are the four quarter quads and a filler along each edge.
  void quad_once() const {
    charge(cpu, 120);
    const uint32_t A = split_point(pw, 0), B = split_point(pw, 1), C = split_point(pw, 2),
                   D = split_point(pw, 3);
    const uint32_t n = quad_new(0);
    const uint32_t corners[4] = {A, B, C, D};
    const uint32_t ctr = n, mAB = n + 16, mBC = n + 32, mCD = n + 48, mDA = n + 64;
    centre(ctr, corners);
    midpoint(mAB, A, B);
    midpoint(mBC, B, C);
    midpoint(mCD, C, D);
    midpoint(mDA, D, A);
    const uint32_t P = at();
    // Vertex fields of the six packets.
    const uint32_t fields[6][4] = {{B, mAB, A, mDA}, {B, mAB, ctr, mDA}, {C, mBC, B, ctr},
                                   {D, mCD, C, mBC}, {D, mCD, ctr, mBC}, {A, mDA, D, ctr}};
    // The new points' positions straight from the two RTPTs, the corners'
    // as the point records hold them.
    auto store = [&](uint32_t point, int reg) {
      for (uint32_t i = 0; i < 6; ++i)
        for (uint32_t f = 0; f < 4; ++f)
          if (fields[i][f] == point) gte_swc2(cpu, reg, P + kQuadBytes * i + 8 + 8 * f);
    };
    project3(cpu, mAB, mBC, mCD);
    store(mAB, GTE_SXY0);
    store(mBC, GTE_SXY1);
    store(mCD, GTE_SXY2);
    load_point(cpu, 0, mDA);
    load_point(cpu, 1, ctr);
    load_point(cpu, 2, mCD);
    gte_cmd(cpu, kRtpt);
    store(mDA, GTE_SXY0);
    store(ctr, GTE_SXY1);
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t pk = P + kQuadBytes * i;
      sw(pk, tag(kQuadLength, pk + kQuadBytes));
      sw(pk + 4, colour);
      const uint32_t* t = fields[i];
      textures(pk, t[0], t[1]);
      sh(pk + 28, uv(t[2]));
      sh(pk + 36, uv(t[3]));
      for (uint32_t f = 0; f < 4; ++f)
        if (t[f] == A || t[f] == B || t[f] == C || t[f] == D)
          sw(pk + 8 + 8 * f, lw(t[f] + kSpScreen));
    }
    sw(pw + kPwChainLast, P + 5 * kQuadBytes);
    sw(pw + kPwChainEnd, P + 6 * kQuadBytes);
    finish();
  }
};

}  // namespace

void split_hand_over(CPU* cpu, uint32_t pw, const uint32_t* tex, uint32_t entry, uint32_t pk,
                     bool quad, const int* vector, const int* screen) {
  gte_swc2(cpu, GTE_RGB2, pw + kPwCmd);
  sw(pw + kPwPalette, (tex[0] >> 16) | (tex[1] & 0xFFFF0000u));
  sw(pw + kPwEntry, entry);
  sw(pw + kPwChainFirst, pk);
  sw(pw + kPwSplitArea, quad ? kSplitQuadPiece : kSplitTriPiece);
  sh(pw + kPwSplitLimit, kSplitLevels);
  const uint32_t uvs[4] = {tex[0], tex[1], tex[2], tex[2] >> 16};
  for (int c = 0; c < (quad ? 4 : 3); ++c) {
    const uint32_t p = split_point(pw, c);
    if (vector[c] >= 0) {
      gte_swc2(cpu, GTE_VXY0 + 2 * vector[c], p + kSpX);
      gte_swc2(cpu, GTE_VZ0 + 2 * vector[c], p + kSpZ);
      gte_swc2(cpu, screen[c], p + kSpScreen);
    }
    sh(p + kSpU, uvs[c]);
  }
  sw(pw + kPwChainLast, pk);
  sw(pw + kPwChainEnd, pk);
}

void split_triangle(CPU* cpu, uint32_t pw, uint32_t resume) {
  Split<false>(cpu, pw, resume).triangle();
}
void split_quad_once(CPU* cpu, uint32_t pw, uint32_t resume) {
  Split<false>(cpu, pw, resume).quad_once();
}
void split_quad(CPU* cpu, uint32_t pw, uint32_t resume) { Split<false>(cpu, pw, resume).quad(); }

void split_clipped(CPU* cpu, uint32_t pw, bool quad, uint32_t resume) {
  Split<true> s(cpu, pw, resume);
  sw(pw + kPwChainLast, lw(pw + kPwChainFirst));
  sw(pw + kPwChainEnd, lw(pw + kPwChainFirst));
  if (quad)
    s.quad();
  else
    s.triangle();
}

}  // namespace course_draw
