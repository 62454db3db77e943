// The billboards of a track section: textured sprites standing upright on
// their foot points, turned to the camera's heading by the half sine and
// cosine the draw-sections driver keeps, so that no record needs any
// trigonometry of its own.
#include "game/tamain/course_draw/course_poly.h"

namespace {

using namespace course_draw;
using render::kRtps;
using render::kRtpt;

// Light matrix times IR, shifted, no translation: the heading's half cosine
// and half sine times the width.
constexpr uint32_t kTurn = 0x004BE012;
constexpr uint32_t kBillboardLength = 9;
constexpr uint32_t kBillboardBytes = 40;
constexpr uint32_t kBothNegative = 0x80008000;  // the signs of a screen word's x and y

void put_corner(uint32_t at, int32_t x, int32_t z, int32_t y) {
  sh(at + 0, uint32_t(x));
  sh(at + 2, uint32_t(z));
  sh(at + 4, uint32_t(y));
}

struct Billboards {
  uint32_t corners, shift, cue, textures, ot;
};

// One billboard at rec into the packet at pk; gives the new write pointer.
// A dropped one leaves what it wrote beyond the pointer.
uint32_t draw_billboard(CPU* cpu, const Billboards& b, uint32_t rec, uint32_t pk) {
  charge(cpu, 52);
  const int32_t x = lh(rec + kBbX), z = lh(rec + kBbZ), y = lh(rec + kBbY);
  const int32_t h = lh(rec + kBbHeight);
  const uint32_t d = b.textures + kTdBytes * uint32_t(lh(rec + kBbTexture));
  // Half the width along each ground axis, across the camera's heading.
  gte_mtc2(cpu, GTE_IR1, lhu(rec + kBbWidth));
  gte_cmd(cpu, kTurn);
  const int32_t dx = int16_t(gte_mfc2(cpu, GTE_IR1)), dz = int16_t(gte_mfc2(cpu, GTE_IR2));
  put_corner(b.corners + 0, x - dx, z + dz, y + h);
  put_corner(b.corners + 8, x + dx, z - dz, y + h);
  put_corner(b.corners + 16, x - dx, z + dz, y);
  put_corner(b.corners + 24, x + dx, z - dz, y);

  load_vertex(cpu, 0, b.corners);
  if (gte_cmd(cpu, kRtps) & 0x80000000u) return pk;
  gte_swc2(cpu, GTE_SXY2, pk + 8);
  const uint32_t s0 = gte_mfc2(cpu, GTE_SXY2), z0 = gte_mfc2(cpu, GTE_SZ3);
  sw(pk + 12, lw(d + kTdNear));
  sw(pk + 20, lw(d + kTdNear + 4));
  const uint32_t last = lw(d + kTdNear + 8);
  sw(pk + 28, last);
  sh(pk + 36, last >> 16);
  for (int c = 0; c < 3; ++c) load_vertex(cpu, c, b.corners + 8 + 8 * uint32_t(c));
  if (gte_cmd(cpu, kRtpt) & 0x80000000u) return pk;
  gte_swc2(cpu, GTE_SXY0, pk + 16);
  gte_swc2(cpu, GTE_SXY1, pk + 24);
  gte_swc2(cpu, GTE_SXY2, pk + 32);

  uint32_t depth =
      (z0 + gte_mfc2(cpu, GTE_SZ1) + gte_mfc2(cpu, GTE_SZ2) + gte_mfc2(cpu, GTE_SZ3)) >> 2;
  depth >>= b.shift;
  if (depth > 4095) depth = 4095;
  gte_mtc2(cpu, GTE_IR0, lhu(b.cue + 2 * depth));
  gte_lwc2(cpu, GTE_RGBC, rec + kBbColour);
  gte_cmd(cpu, kDpcs);
  // Dropped only when wholly left of or wholly above the screen.
  const uint32_t all =
      s0 & gte_mfc2(cpu, GTE_SXY0) & gte_mfc2(cpu, GTE_SXY1) & gte_mfc2(cpu, GTE_SXY2);
  if (all & kBothNegative) return pk;
  gte_swc2(cpu, GTE_RGB2, pk + 4);
  sw(pk, kBillboardLength << 24);
  render::link(b.ot + 4 * depth, pk);
  return pk + kBillboardBytes;
}

}  // namespace

// draws the a2 billboards from a1 with the view a0, each a textured quad
// facing the camera's heading, sorted by its corners' mean depth; v0 = the
// address after the records (the section's lamp records)
void tamain_80026564(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t pw = cpu->a0(), first = cpu->a1(), n = cpu->a2();
  if (n == 0) {
    ret(cpu, first);
    return;
  }
  charge(cpu, 16);
  load_heading(cpu, pw + kPwHalfCos, pw + kPwHalfSin);
  const Billboards b{pw + kPwBillboardCorners, lhu(pw + kPwDepthShift) & 31u, lw(pw + kPwSecCue),
                     lw(pw + kPwSecTextures), lw(pw + kPwSecOt)};
  uint32_t pk = lw(pw + kPwSecPacket), rec = first;
  for (uint32_t i = 0; i < n; ++i, rec += kBbBytes) {
    pk = draw_billboard(cpu, b, rec, pk);
    loop_edge(cpu, 4, 0x80026564);
  }
  sw(pw + kPwSecPacket, pk);
  ret(cpu, first + kBbBytes * n);
}
