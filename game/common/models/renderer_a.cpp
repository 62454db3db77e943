// Renderer A: draws a model part that lies wholly inside the view volume.
// Every primitive that faces the eye (or is two-sided) is projected, sorted
// into the ordering table by its nearest or farthest corner and written as
// its GPU packet, after its environment-map overlay where it has one; large
// flat-textured polygons go to the subdivider.
#include "game/common/models/render_lib.h"

namespace {

using namespace render;

// One record of kind K at rec; the packets go to pk. Returns the new pk.
template <int K>
uint32_t draw_record(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t pk) {
  constexpr Kind k = kKinds[K];
  constexpr bool quad = k.corners == 4;
  charge(cpu, quad ? 70 : 55);
  const uint32_t w0 = lw(rec), w1 = lw(rec + 4), w2 = lw(rec + 8);
  const uint32_t vt = lw(pw + kPwVertices);
  uint32_t v[4] = {vt + 8 * (w0 & 0x1FF), vt + 8 * ((w0 >> 9) & 0x1FF), vt + 8 * ((w0 >> 18) & 0x1FF),
                   vt + 8 * (w1 & 0x1FF)};

  Point pts[4];
  int32_t f, g = 0;
  uint32_t z[4];
  if constexpr (quad) {
    load_vertex(cpu, 0, v[1]);
    load_vertex(cpu, 1, v[2]);
    load_vertex(cpu, 2, v[0]);
    gte_cmd(cpu, kRtpt);
    gte_cmd(cpu, kNclip);
    f = mac0(cpu);  // D(s1, s2, s0) = D(s0, s1, s2)
    gte_swc2(cpu, GTE_SXY0, pw + kPwSavedPoint);
    load_vertex(cpu, 0, v[3]);
    gte_cmd(cpu, kRtps);
    gte_cmd(cpu, kNclip);
    g = -mac0(cpu);  // D(s2, s0, s3) = -D(s0, s2, s3)
    pts[0] = {GTE_SXY1, 0};
    pts[1] = {-1, lw(pw + kPwSavedPoint)};
    pts[2] = {GTE_SXY0, 0};
    pts[3] = {GTE_SXY2, 0};
    for (int i = 0; i < 4; ++i) z[i] = gte_mfc2(cpu, GTE_SZ0 + i);
  } else {
    load_vertex(cpu, 0, v[2]);
    load_vertex(cpu, 1, v[1]);
    load_vertex(cpu, 2, v[0]);
    gte_cmd(cpu, kRtpt);
    gte_cmd(cpu, kNclip);
    f = -mac0(cpu);  // D(s2, s1, s0) = -D(s0, s1, s2)
    pts[0] = {GTE_SXY2, 0};
    pts[1] = {GTE_SXY1, 0};
    pts[2] = {GTE_SXY0, 0};
    for (int i = 0; i < 3; ++i) z[i] = gte_mfc2(cpu, GTE_SZ1 + i);
    z[3] = z[0];
  }
  if (lh(pw + kPwMirror) != 0) f = -f, g = -g;
  if ((w0 & 0x80000000u) && f > 0 && (!quad || g > 0)) return pk;

  uint32_t depth = z[0];
  for (int i = 1; i < k.corners; ++i)
    depth = (w1 & 0x80000000u) ? (z[i] > depth ? z[i] : depth) : (z[i] < depth ? z[i] : depth);
  const uint32_t entry = lw(pw + kPwOt) + 4 * ot_index(depth, lhu(pw + kPwDepthShift));

  if (w0 & lw(pw + kPwOverlayMask)) {
    uint32_t normals[4], uv[4];
    corner_normals(lw(pw + kPwNormals), w1, w2, normals);
    for (int c = 0; c < k.corners; ++c) uv[c] = overlay_uv(cpu, normals[c], c < 3 ? c : 0);
    uint32_t size = write_overlay(cpu, pw, k.corners, pk, pts, uv);
    link(entry, pk);
    pk += size;
  }

  const uint32_t uv_offset = lw(pw + kPwUvOffset);
  if constexpr (k.textured && !k.shaded) {
    bool large = quad ? magnitude(f) + magnitude(g) >= 1568 : magnitude(f) >= 800;
    if (large) {
      split_hand_over(pw, rec, v, quad, entry, pk, uv_offset);
      for (uint32_t c = 0; c < k.corners; ++c)
        put_point(cpu, pw + kPwSplitSlots + kSpSize * c + kSpScreen, pts[c]);
      split_a(cpu, pw, quad);
      return lw(pw + kPwChainEnd);
    }
  }
  uint32_t size = write_base(cpu, k, rec, pk, pts, uv_offset);
  link(entry, pk);
  return pk + size;
}

template <int K>
void draw_kind(CPU* cpu, uint32_t pw, uint32_t n) {
  uint32_t rec = lw(pw + kPwList), pk = lw(pw + kPwPacket);
  for (uint32_t i = 0; i < n; ++i, rec += kKinds[K].record) {
    pk = draw_record<K>(cpu, pw, rec, pk);
    loop_edge(cpu, 4, 0x80072528);
  }
  sw(pw + kPwList, rec);
  sw(pw + kPwPacket, pk);
}

using KindFn = void (*)(CPU*, uint32_t, uint32_t);
constexpr KindFn kDrawKind[8] = {draw_kind<0>, draw_kind<1>, draw_kind<2>, draw_kind<3>,
                                 draw_kind<4>, draw_kind<5>, draw_kind<6>, draw_kind<7>};

}  // namespace

// draws the model part a0 with the PolyWork a1, every primitive inside the
// view: overlay and base packets linked into the ordering table
void tamain_80072528(CPU* cpu) {
  charge(cpu, 12);
  uint32_t part = cpu->a0(), pw = cpu->a1();
  sw(pw + kPwList, lw(part + kMpPrims));
  for (int kind = 0; kind < 8; ++kind) {
    uint32_t n = lhu(part + kMpCounts + 2 * uint32_t(kind));
    if (n) kDrawKind[kind](cpu, pw, n);
    part = lw(pw + kPwPart);
  }
}
TA_COPIES(RenderLib::draw_inside, tamain_80072528, taos_80031f88, tamenu_80037970);
