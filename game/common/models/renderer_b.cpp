// Renderer B: draws a model part that reaches the near limit or an edge of
// the view. Each primitive is projected and dropped when it is too near, off
// screen or facing away; what can be sent as it is becomes its packets, as
// in renderer A, and what cannot (a corner the GTE could not project, or a
// screen extent beyond the GPU's) goes to the executable's clip kernels or,
// flat-textured, to the subdivider, which also takes the large ones.
#include "game/common/models/render_lib.h"

namespace render {

int32_t facing_exact(CPU* cpu, uint32_t pw, const uint32_t* v) {
  charge(cpu, 45);
  int32_t d[3][3];
  for (int k = 0; k < 3; ++k)
    for (uint32_t c = 0; c < 3; ++c)
      d[k][c] = int16_t(lhu(v[k] + 2 * c) - lhu(pw + kPwEyeModel + 2 * c));
  gte_ctc2(cpu, GTE_RT + 0, uint32_t(d[1][0]) & 0xFFFF);
  gte_ctc2(cpu, GTE_RT + 2, uint32_t(d[1][1]) & 0xFFFF);
  gte_ctc2(cpu, GTE_RT + 4, uint32_t(d[1][2]));
  for (int c = 0; c < 3; ++c) gte_mtc2(cpu, GTE_IR1 + c, uint32_t(d[2][c]));
  gte_cmd(cpu, 0x0170000C);  // outer product, no shift
  uint32_t part[3][3];        // [piece][component]: bits 0-11, bits 12-23, the rest
  for (int c = 0; c < 3; ++c) {
    uint32_t n = gte_mfc2(cpu, GTE_MAC1 + c);
    part[0][c] = n & 0xFFF;
    part[1][c] = (n >> 12) & 0xFFF;
    part[2][c] = uint32_t(int32_t(n) >> 24) & 0xFFFF;
  }
  gte_ctc2(cpu, GTE_LCM + 0, part[0][0] | part[0][1] << 16);
  gte_ctc2(cpu, GTE_LCM + 1, part[0][2] | part[1][0] << 16);
  gte_ctc2(cpu, GTE_LCM + 2, part[1][1] | part[1][2] << 16);
  gte_ctc2(cpu, GTE_LCM + 3, part[2][0] | part[2][1] << 16);
  gte_ctc2(cpu, GTE_LCM + 4, part[2][2]);
  for (int c = 0; c < 3; ++c) gte_mtc2(cpu, GTE_IR1 + c, uint32_t(d[0][c]));
  gte_cmd(cpu, 0x0045E012);  // light-colour matrix x IR, no shift
  int32_t r1 = int32_t(gte_mfc2(cpu, GTE_MAC1)), r2 = int32_t(gte_mfc2(cpu, GTE_MAC2)),
          r3 = int32_t(gte_mfc2(cpu, GTE_MAC3));
  int32_t f = (((r1 >> 12) + r2) >> 12) + r3;
  gte_ctc2(cpu, GTE_RT + 0, lw(pw + kPwRotCopy));
  gte_ctc2(cpu, GTE_RT + 2, lw(pw + kPwRotCopy + 8));
  gte_ctc2(cpu, GTE_RT + 4, lw(pw + kPwRotCopy + 16));
  return f;
}

}  // namespace render

namespace {

using namespace render;

// The overlay matrix and uv centre back in the GTE after a kernel or the
// subdivider used the light matrix and background vector.
void restore_overlay(CPU* cpu, uint32_t pw) {
  gte_ctc2(cpu, GTE_RBK, lh(pw + kPwOverlayCentre));
  gte_ctc2(cpu, GTE_GBK, lh(pw + kPwOverlayCentre + 2));
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LLM + i, lw(pw + kPwOverlayMatrix + 4 * uint32_t(i)));
}

// The exact facing test for corners the screen winding cannot judge: true
// when the triangle faces away.
bool faces_away_exactly(CPU* cpu, uint32_t pw, const uint32_t* v) {
  return (facing_exact(cpu, pw, v) ^ int32_t(lh(pw + kPwMirror))) < 0;
}

// Fills the kernels' hand-over for a polygon of n corners whose model
// vectors are at vec[]: entry, write pointer, count and the slots' positions.
void hand_over(uint32_t pw, uint32_t entry, uint32_t pk, uint32_t n, const uint32_t* vec) {
  sw(pw + kPwEntry, entry);
  sw(pw + kPwChainFirst, pk);
  sh(pw + kPwClipCount, n);
  for (uint32_t c = 0; c < n; ++c) {
    uint32_t s = pw + kPwClipSlots + kCsSize * c;
    sw(s + kCsPos, lw(vec[c]));
    sh(s + kCsPos + 4, lhu(vec[c] + 4));
  }
}
void put_texel(uint32_t slot, uint32_t uv) {
  sh(slot + kCsU, (uv & 0xFF) * 128 + 64);
  sh(slot + kCsV, ((uv >> 8) & 0xFF) * 128 + 64);
}

template <int K>
uint32_t draw_record(CPU* cpu, const RenderLib& lib, uint32_t pw, uint32_t rec, uint32_t pk) {
  constexpr Kind k = kKinds[K];
  constexpr bool quad = k.corners == 4;
  constexpr uint32_t n = k.corners;
  charge(cpu, quad ? 90 : 70);
  const uint32_t w0 = lw(rec), w1 = lw(rec + 4), w2 = lw(rec + 8);
  const uint32_t vt = lw(pw + kPwVertices);
  const uint32_t v[4] = {vt + 8 * (w0 & 0x1FF), vt + 8 * ((w0 >> 9) & 0x1FF),
                         vt + 8 * ((w0 >> 18) & 0x1FF), vt + 8 * (w1 & 0x1FF)};
  const bool mirrored = lh(pw + kPwMirror) != 0;

  Point pts[4];
  uint32_t flag;
  bool back;
  int32_t w_a, w_b = 0;  // windings
  uint32_t z[4];
  if constexpr (quad) {
    load_vertex(cpu, 0, v[1]);
    load_vertex(cpu, 1, v[2]);
    load_vertex(cpu, 2, v[0]);
    flag = gte_cmd(cpu, kRtpt);
    const uint32_t s1 = gte_mfc2(cpu, GTE_SXY0);
    gte_cmd(cpu, kNclip);
    w_a = mac0(cpu);  // i1, i2, i0
    load_vertex(cpu, 0, v[3]);
    flag |= gte_cmd(cpu, kRtps);
    gte_cmd(cpu, kNclip);
    w_b = mac0(cpu);  // i2, i0, i3
    if (mirrored)
      w_b = -w_b;
    else
      w_a = -w_a;
    pts[0] = {GTE_SXY1, 0};
    pts[1] = {-1, s1};
    pts[2] = {GTE_SXY0, 0};
    pts[3] = {GTE_SXY2, 0};
    for (int i = 0; i < 4; ++i) z[i] = gte_mfc2(cpu, GTE_SZ0 + i);
    back = w_a < 0 && w_b < 0;
  } else {
    load_vertex(cpu, 0, v[2]);
    load_vertex(cpu, 1, v[1]);
    load_vertex(cpu, 2, v[0]);
    flag = gte_cmd(cpu, kRtpt);
    for (int i = 0; i < 3; ++i) z[i] = gte_mfc2(cpu, GTE_SZ1 + i);
    z[3] = z[0];
    pts[0] = {GTE_SXY2, 0};
    pts[1] = {GTE_SXY1, 0};
    pts[2] = {GTE_SXY0, 0};
    back = false;
  }
  uint32_t zmin = z[0], zmax = z[0];
  for (uint32_t i = 1; i < n; ++i) {
    zmin = z[i] < zmin ? z[i] : zmin;
    zmax = z[i] > zmax ? z[i] : zmax;
  }
  if (zmax < lhu(pw + kPwNear)) return pk;
  if constexpr (!quad) {
    gte_cmd(cpu, kNclip);
    w_a = mac0(cpu);  // i2, i1, i0
    if (mirrored) w_a = -w_a;
    back = w_a < 0;
  }
  const uint32_t key = ot_index((w1 & 0x80000000u) ? zmax : zmin, lhu(pw + kPwDepthShift));
  const uint32_t entry = lw(pw + kPwOt) + 4 * key;
  const bool failed = flag & 0x80000000u;
  if (w0 & 0x80000000u) {
    if (failed) back = faces_away_exactly(cpu, pw, v);
  } else {
    back = false;
  }
  if (back) return pk;

  int32_t xmin = 0x7FFFFFFF, xmax = -0x7FFFFFFF - 1, ymin = xmin, ymax = xmax;
  for (uint32_t c = 0; c < n; ++c) {
    uint32_t w = point_word(cpu, pts[c]);
    int32_t x = int16_t(w), y = int16_t(w >> 16);
    xmin = x < xmin ? x : xmin;
    xmax = x > xmax ? x : xmax;
    ymin = y < ymin ? y : ymin;
    ymax = y > ymax ? y : ymax;
  }
  if (xmax <= 0 || xmin >= int16_t(lhu(pw + kPwWidth))) return pk;
  if (ymax <= 0 || ymin >= int16_t(lhu(pw + kPwHeight))) return pk;
  bool split = failed || xmax - xmin > 1023 || ymax - ymin > 511;

  if (w0 & lw(pw + kPwOverlayMask)) {
    uint32_t normals[4], uv[4];
    corner_normals(lw(pw + kPwNormals), w1, w2, normals);
    for (uint32_t c = 0; c < n; ++c) uv[c] = overlay_uv(cpu, normals[c], int(c & 1));
    if (!split) {
      uint32_t size = write_overlay(cpu, pw, n, pk, pts, uv);
      link(entry, pk);
      pk += size;
    } else {
      uint32_t saved[4];
      for (uint32_t c = 0; c < n; ++c) {
        saved[c] = pw + kPwSavedVectors + 8 * c;
        sw(saved[c], lw(v[c]));
        sw(saved[c] + 4, lw(v[c] + 4));
      }
      const uint32_t modes = lw(pw + kPwOverlayModes);
      sw(pw + kPwCmd, lw(pw + (quad ? kPwOverlayQuadCmd : kPwOverlayTriCmd)));
      sh(pw + kPwPalette, modes);
      sh(pw + kPwPage, modes >> 16);
      hand_over(pw, entry, pk, n, saved);
      for (uint32_t c = 0; c < n; ++c) put_texel(pw + kPwClipSlots + kCsSize * c, uv[c]);
      uint32_t drawn = lib_call(cpu, lib.clip_tex, pw);
      pk = lw(pw + kPwChainEnd);
      restore_overlay(cpu, pw);
      if (!drawn) return pk;
      split = true;  // the base follows its overlay through the kernels
    }
  }

  const uint32_t uv_offset = lw(pw + kPwUvOffset);
  if constexpr (k.textured && !k.shaded) {
    bool large = quad ? magnitude(w_a) + magnitude(w_b) >= 1568 : magnitude(w_a) >= 800;
    if (split || large) {
      split_hand_over(pw, rec, v, quad, entry, pk, uv_offset);
      sw(pw + kPwChainLast, pk);
      sw(pw + kPwChainEnd, pk);
      split_b(cpu, pw, quad);
      pk = lw(pw + kPwChainEnd);
      restore_overlay(cpu, pw);
      return pk;
    }
  } else {
    if (split) {
      sw(pw + kPwCmd, lw(rec + 12));
      if (k.textured) {
        sh(pw + kPwPalette, (lw(rec + 16) + uv_offset) >> 16);
        sh(pw + kPwPage, lhu(rec + 22));
      }
      hand_over(pw, entry, pk, n, v);
      for (uint32_t c = 0; c < n; ++c) {
        uint32_t s = pw + kPwClipSlots + kCsSize * c;
        if (k.shaded) sw(s + kCsColour, lw(rec + k.colours[c]));
        if (k.textured) {
          const uint32_t uvs[4] = {lw(rec + 16) + uv_offset, lw(rec + 20), lhu(rec + 24),
                                   lhu(rec + 26)};
          put_texel(s, uvs[c]);
        }
      }
      NativeFn* kernel = k.textured ? lib.clip_shaded_tex : k.shaded ? lib.clip_shaded : lib.clip_flat;
      lib_call(cpu, kernel, pw);
      pk = lw(pw + kPwChainEnd);
      restore_overlay(cpu, pw);
      return pk;
    }
  }
  uint32_t size = write_base(cpu, k, rec, pk, pts, uv_offset);
  link(entry, pk);
  return pk + size;
}

template <int K>
void draw_kind(CPU* cpu, const RenderLib& lib, uint32_t pw, uint32_t n) {
  uint32_t rec = lw(pw + kPwList), pk = lw(pw + kPwPacket);
  for (uint32_t i = 0; i < n; ++i, rec += kKinds[K].record) {
    pk = draw_record<K>(cpu, lib, pw, rec, pk);
    loop_edge(cpu, 4, 0x800743a0);
  }
  sw(pw + kPwList, rec);
  sw(pw + kPwPacket, pk);
}

using KindFn = void (*)(CPU*, const RenderLib&, uint32_t, uint32_t);
constexpr KindFn kDrawKind[8] = {draw_kind<0>, draw_kind<1>, draw_kind<2>, draw_kind<3>,
                                 draw_kind<4>, draw_kind<5>, draw_kind<6>, draw_kind<7>};

}  // namespace

namespace render {

// draws the model part a0 with the PolyWork a1 where it reaches the near
// limit or the view's edges: drops what cannot be seen, hands what the GPU
// cannot take as it is to the clip kernels and the subdivider
void draw_clipped(CPU* cpu, const RenderLib& lib) {
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 12, .s_count = 8}> f(cpu);
  charge(cpu, 14);
  uint32_t part = cpu->a0(), pw = cpu->a1();
  sw(pw + kPwList, lw(part + kMpPrims));
  for (int kind = 0; kind < 8; ++kind) {
    uint32_t n = lhu(part + kMpCounts + 2 * uint32_t(kind));
    if (n) kDrawKind[kind](cpu, lib, pw, n);
    part = lw(pw + kPwPart);
  }
  f.leave();
}
TA_LIB_COPIES(render::draw_clipped, tamain_800743a0, taos_80033e00, tamenu_800397e8);

}  // namespace render
