// The clip kernels: one convex polygon of three or four corners that a
// drawer found to cross the near plane or to reach beyond the view's edges
// is taken into view space, clipped against each plane of the view volume
// that a corner lies outside of (near, left, right, top, bottom) and written
// as a strip of quadrilaterals, closed by a triangle when the corner count is
// odd, linked into one ordering-table entry. The four kernels differ only in
// what a new corner carries (colour, texture coordinates) and the packets
// they write. Everything they keep lies in PolyWork's first 772 bytes.
#include "game/common/models/render_lib.h"

namespace {

// What differs between the four kernels.
struct ClipKind {
  bool shaded;
  bool textured;
  uint8_t quad_length, tri_length;  // length bytes of the packets
};
constexpr ClipKind kFlat = {false, false, 5, 4};
constexpr ClipKind kShaded = {true, false, 8, 6};
constexpr ClipKind kShadedTex = {true, true, 12, 9};
constexpr ClipKind kTex = {false, true, 9, 7};

constexpr uint32_t kRtps = render::kRtps;
constexpr uint32_t kPlanes1Ir = 0x004BE012;   // light matrix x IR
constexpr uint32_t kPlanes1V0 = 0x004A6012;   // light matrix x vector 0
constexpr uint32_t kPlanes1V1 = 0x004AE012;   // light matrix x vector 1
constexpr uint32_t kPlanes2V0 = 0x004C6012;   // light-colour matrix x vector 0
constexpr uint32_t kPlanes2V1 = 0x004CE012;   // light-colour matrix x vector 1
constexpr uint32_t kDepthCue = 0x00780010;    // colour toward the far colour by IR0
constexpr uint32_t kQuadBit = 0x08000000;     // the command's four-corner bit

uint32_t ir(CPU* cpu, int i) { return gte_mfc2(cpu, GTE_IR0 + i); }

uint32_t outcode_of(int32_t d0, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4) {
  uint32_t oc = d0 < 0 ? 0x01 : 0;
  if (int16_t(d1) < 0) oc |= 0x02;
  if (int16_t(d2) < 0) oc |= 0x04;
  if (int16_t(d3) < 0) oc |= 0x08;
  if (int16_t(d4) < 0) oc |= 0x10;
  return oc;
}

void load_planes(CPU* cpu, uint32_t r) {
  for (int i = 0; i < 5; ++i) {
    gte_ctc2(cpu, GTE_LLM + i, lw(r + kPwHorizClip + 4 * uint32_t(i)));
    gte_ctc2(cpu, GTE_LCM + i, lw(r + kPwVertClip + 4 * uint32_t(i)));
  }
}

// The caller's rotation, translation, far colour and depth cue back.
void restore_gte(CPU* cpu, uint32_t r) {
  gte_ctc2(cpu, GTE_DQA, lhu(r + kPwDqa));
  gte_ctc2(cpu, GTE_DQB, lw(r + kPwDqb));
  for (int i = 0; i < 3; ++i) {
    gte_ctc2(cpu, GTE_RFC + i, lw(r + kPwFarColour + 4 * uint32_t(i)));
    gte_ctc2(cpu, GTE_TRX + i, lw(r + kPwTrCopy + 4 * uint32_t(i)));
  }
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, lw(r + kPwRotCopy + 4 * uint32_t(i)));
}

// The new corner where the edge from the inside corner I to the outside
// corner O meets plane p (distances di > 0 >= do_).
template <ClipKind K>
uint32_t new_corner(CPU* cpu, uint32_t r, uint32_t I, uint32_t O, uint32_t p, int32_t di, int32_t d_o) {
  charge(cpu, 60);
  // The fraction t (4.12) from the perspective division: depth di - do, H = di.
  gte_ctc2(cpu, GTE_H, uint32_t(di));
  gte_ctc2(cpu, GTE_RT + 4, uint32_t(di - d_o));
  gte_mtc2(cpu, GTE_VXY0, 0);
  gte_mtc2(cpu, GTE_VZ0, 4096);
  gte_cmd(cpu, kRtps);
  const int32_t t = int32_t(gte_mfc2(cpu, GTE_MAC0)) >> 4;
  gte_ctc2(cpu, GTE_H, lhu(r + kPwH));

  // Position: I x (1 - t) + O x t, the light matrix holding both corners.
  gte_ctc2(cpu, GTE_LLM + 0, lw(I));
  gte_ctc2(cpu, GTE_LLM + 1, lhu(O) | lhu(I + 2) << 16);
  gte_ctc2(cpu, GTE_LLM + 2, lw(O));
  gte_ctc2(cpu, GTE_LLM + 3, lw(I + 4));
  gte_ctc2(cpu, GTE_LLM + 4, lw(O + 4));
  gte_mtc2(cpu, GTE_VXY1, uint32_t(4096 - t) & 0xFFFF);
  gte_mtc2(cpu, GTE_VZ1, uint32_t(t));
  gte_cmd(cpu, kPlanes1V1);
  const uint32_t n = lw(r + kPwClipFree);
  sw(r + kPwClipFree, n + kCsSize);
  sh(n + 0, ir(cpu, 1));
  sh(n + 2, ir(cpu, 2));
  sh(n + 4, p == 0 ? lhu(r + kPwNear) : ir(cpu, 3));  // exactly on the near plane

  if constexpr (K.textured) {
    gte_ctc2(cpu, GTE_LCM + 0, lhu(I + kCsU));
    gte_ctc2(cpu, GTE_LCM + 1, lhu(O + kCsU));
    gte_ctc2(cpu, GTE_LCM + 3, lhu(I + kCsV));
    gte_ctc2(cpu, GTE_LCM + 4, lhu(O + kCsV));
    gte_cmd(cpu, kPlanes2V1);
    sh(n + kCsU, ir(cpu, 1));
    sh(n + kCsV, ir(cpu, 3));
  }

  gte_ctc2(cpu, GTE_RT + 4, 4096);
  gte_mtc2(cpu, GTE_VXY0, lw(n));
  gte_mtc2(cpu, GTE_VZ0, lw(n + 4));
  gte_cmd(cpu, kRtps);
  gte_swc2(cpu, GTE_SXY2, n + kCsScreen);

  load_planes(cpu, r);
  gte_cmd(cpu, kPlanes1V0);
  uint32_t d1 = ir(cpu, 1), d2 = ir(cpu, 2);
  gte_cmd(cpu, kPlanes2V0);
  uint32_t d3 = ir(cpu, 1), d4 = ir(cpu, 2);
  sh(n + kCsDist + 2, d1);
  sh(n + kCsDist + 4, d2);
  sh(n + kCsDist + 6, d3);
  sh(n + kCsDist + 8, d4);
  sh(n + kCsOutcode, outcode_of(0, d1, d2, d3, d4));

  if constexpr (K.shaded) {
    gte_mtc2(cpu, GTE_RGBC, lw(I + kCsColour));
    for (int i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_RFC + i, lbu(O + kCsColour + uint32_t(i)) * 16);
    gte_mtc2(cpu, GTE_IR0, uint32_t(t));
    gte_cmd(cpu, kDepthCue);
    gte_swc2(cpu, GTE_RGB2, n + kCsColour);
  }
  return n;
}

// The strip of packets over the final outline, linked into the entry.
template <ClipKind K>
void write_strip(CPU* cpu, uint32_t r) {
  const uint32_t list = lw(r + kPwClipList);
  const int32_t m = int16_t(lhu(r + kPwClipCount));
  const uint32_t cmd = lw(r + kPwCmd);
  const uint32_t palette = lhu(r + kPwPalette), page = lhu(r + kPwPage);
  const uint32_t quad_size = render::packet_bytes(K.quad_length);
  const uint32_t tri_size = render::packet_bytes(K.tri_length);

  auto corners = [&](uint32_t pk, const uint32_t* s, uint32_t n, bool quad) {
    uint32_t at = pk + 4;
    for (uint32_t pos = 0; pos < n; ++pos) {
      if (K.shaded) {
        sw(at, lw(s[pos] + kCsColour));
        if (pos == 0) sb(at + 3, quad ? (cmd >> 24) | 0x08 : (cmd >> 24) & ~0x08u);
        at += 4;
      } else if (pos == 0) {
        sw(at, quad ? cmd | kQuadBit : cmd & ~kQuadBit);
        at += 4;
      }
      sw(at, lw(s[pos] + kCsScreen));
      at += 4;
      if (K.textured) {
        sb(at, lhu(s[pos] + kCsU) >> 7);
        sb(at + 1, lhu(s[pos] + kCsV) >> 7);
        if (pos == 0) sh(at + 2, palette);
        if (pos == 1) sh(at + 2, page);
        at += 4;
      }
    }
  };

  uint32_t pk = lw(r + kPwChainFirst), last = pk;
  uint32_t front = lw(list), back = lw(list + 4 * uint32_t(m - 1));
  int32_t i = 1, j = m - 2;
  for (; i < j; ++i, --j) {
    const uint32_t s[4] = {front, lw(list + 4 * uint32_t(i)), back, lw(list + 4 * uint32_t(j))};
    sw(pk, uint32_t(K.quad_length) << 24 | ((pk + quad_size) & 0x00FFFFFFu));
    corners(pk, s, 4, true);
    front = s[1];
    back = s[3];
    last = pk;
    pk += quad_size;
    loop_edge(cpu, 30, 0x80068c78);
  }
  if (i == j) {
    const uint32_t s[3] = {front, lw(list + 4 * uint32_t(i)), back};
    sw(pk, uint32_t(K.tri_length) << 24);
    corners(pk, s, 3, false);
    last = pk;
    pk += tri_size;
  }
  sw(r + kPwChainEnd, pk);
  render::link_chain(lw(r + kPwEntry), lw(r + kPwChainFirst), last);
}

template <ClipKind K>
void clip(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t r = cpu->a0();
  const int32_t n = int16_t(lhu(r + kPwClipCount));
  const int32_t zn = int32_t(lhu(r + kPwNear));
  sw(r + kPwClipList, r + kPwClipList0);
  sw(r + kPwClipOther, r + kPwClipList1);
  sw(r + kPwClipFree, r + kPwClipSlots + kCsSize * uint32_t(n));
  sw(r + kPwChainLast, lw(r + kPwChainFirst));
  sw(r + kPwChainEnd, lw(r + kPwChainFirst));

  // Into view space, with the distances to the five planes (their normals
  // in the light and light-colour matrices).
  load_planes(cpu, r);
  uint32_t any = 0, every = 0xFFFFFFFFu;
  for (int32_t k = 0; k < n; ++k) {
    const uint32_t s = r + kPwClipSlots + kCsSize * uint32_t(k);
    gte_mtc2(cpu, GTE_VXY0, lw(s));
    gte_mtc2(cpu, GTE_VZ0, lw(s + 4));
    gte_cmd(cpu, kRtps);
    const uint32_t x = ir(cpu, 1), y = ir(cpu, 2), z = ir(cpu, 3);
    gte_swc2(cpu, GTE_SXY2, s + kCsScreen);
    sw(r + kPwClipList0 + 4 * uint32_t(k), s);
    gte_cmd(cpu, kPlanes1Ir);
    const uint32_t d1 = ir(cpu, 1), d2 = ir(cpu, 2);
    sh(s + 0, x);
    sh(s + 2, y);
    sh(s + 4, z);
    gte_mtc2(cpu, GTE_VXY0, lw(s));
    gte_mtc2(cpu, GTE_VZ0, lw(s + 4));
    gte_cmd(cpu, kPlanes2V0);
    const uint32_t d3 = ir(cpu, 1), d4 = ir(cpu, 2);
    const int32_t d0 = int32_t(int16_t(z)) - zn;
    sh(s + kCsDist, uint32_t(d0));
    sh(s + kCsDist + 2, d1);
    sh(s + kCsDist + 4, d2);
    sh(s + kCsDist + 6, d3);
    sh(s + kCsDist + 8, d4);
    const uint32_t oc = outcode_of(d0, d1, d2, d3, d4);
    sh(s + kCsOutcode, oc);
    any |= oc;
    every &= oc;
    loop_edge(cpu, 40, 0x80068c78);
  }
  sh(r + kPwClipOr, any);
  if (every) {  // every corner beyond one and the same plane
    ret(cpu, 0);
    return;
  }

  // Interpolation on the GTE: no translation, identity rotation, bare quotient.
  gte_ctc2(cpu, GTE_DQA, 1);
  gte_ctc2(cpu, GTE_DQB, 0);
  for (int i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_TRX + i, 0);
  gte_ctc2(cpu, GTE_RT + 0, 4096);
  gte_ctc2(cpu, GTE_RT + 1, 0);
  gte_ctc2(cpu, GTE_RT + 2, 4096);
  gte_ctc2(cpu, GTE_RT + 3, 0);
  gte_ctc2(cpu, GTE_RT + 4, 4096);

  uint32_t todo = any;
  for (uint32_t p = 0; p < 5 && todo; ++p) {
    const uint32_t b = 1u << p;
    if (!(todo & b)) continue;
    todo &= ~b;
    const uint32_t from = lw(r + kPwClipList), to = lw(r + kPwClipOther);
    sw(r + kPwClipList, to);
    sw(r + kPwClipOther, from);
    const int32_t m = int16_t(lhu(r + kPwClipCount));
    sw(from + 4 * uint32_t(m), lw(from));
    sh(r + kPwClipBudget, 2);
    uint32_t count = 0;
    for (int32_t k = 0; k < m; ++k) {
      const uint32_t P = lw(from + 4 * uint32_t(k)), Q = lw(from + 4 * uint32_t(k) + 4);
      const bool p_out = lhu(P + kCsOutcode) & b, q_out = lhu(Q + kCsOutcode) & b;
      if (!p_out) sw(to + 4 * count++, P);
      if (p_out != q_out) {
        const uint32_t I = p_out ? Q : P, O = p_out ? P : Q;
        const int32_t budget = int16_t(lhu(r + kPwClipBudget));
        if (budget != 0) {
          sh(r + kPwClipBudget, uint32_t(budget - 1));
          const int32_t di = int16_t(lhu(I + kCsDist + 2 * p));
          const int32_t d_o = int16_t(lhu(O + kCsDist + 2 * p));
          if (di != 0) sw(to + 4 * count++, new_corner<K>(cpu, r, I, O, p, di, d_o));
        }
      }
      loop_edge(cpu, 16, 0x80068c78);
    }
    sh(r + kPwClipCount, count);
    if (count < 3) {
      restore_gte(cpu, r);
      ret(cpu, 0);
      return;
    }
  }

  write_strip<K>(cpu, r);
  restore_gte(cpu, r);
  ret(cpu, 1);
}

}  // namespace

// clips the flat polygon handed over in PolyWork a0 to the view volume and
// writes it as flat packets; v0 = 1 when something was drawn
void tamain_80068c78(CPU* cpu) { clip<kFlat>(cpu); }
TA_COPIES(RenderLib::clip_flat, tamain_80068c78, taos_800386a4, tamenu_8003e08c);

// the same for a Gouraud-shaded polygon
void tamain_8006921c(CPU* cpu) { clip<kShaded>(cpu); }
TA_COPIES(RenderLib::clip_shaded, tamain_8006921c, taos_8003975c, tamenu_8003f738);

// the same for a shaded textured polygon
void tamain_8006982c(CPU* cpu) { clip<kShadedTex>(cpu); }
TA_COPIES(RenderLib::clip_shaded_tex, tamain_8006982c, taos_80039d6c, tamenu_8003fd48);

// the same for a flat textured polygon (also the environment-map overlays)
void tamain_8006a67c(CPU* cpu) { clip<kTex>(cpu); }
TA_COPIES(RenderLib::clip_tex, tamain_8006a67c, taos_800390d8, tamenu_8003f0b4);
