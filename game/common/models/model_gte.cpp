// GTE helpers of the model drawers: matrix scaler and shifter, the clip-plane
// loader, the visibility test of a point set against the view volume and the
// screen, a vector rotation and the copy with the middle row negated.
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/math_lib.h"
#include "game/common/maths/view_work.h"

using namespace gte_ops;

namespace {

constexpr uint32_t kPerspective = 0x00180001;  // perspective transform of vector 0
constexpr uint32_t kLightIr = 0x004BE012;      // light matrix times IR, shift 12
constexpr uint32_t kColourV1 = 0x004CE012;     // light-colour matrix times vector 1, shift 12

}  // namespace

// the matrix a0 from the matrix a1 (read whole first) and the scale a2:
// a0 = a1 * s / 4,096 through the GTE, saturated to 16 bits
void tamain_800708c8(CPU* cpu) {
  charge(cpu, 50);
  uint32_t out = cpu->a0(), m = cpu->a1(), s = cpu->a2() & 0xFFFF;
  load_matrix(cpu, m);
  gte_mtc2(cpu, GTE_VXY0, s);
  gte_mtc2(cpu, GTE_VZ0, 0);
  gte_mtc2(cpu, GTE_VXY1, s << 16);
  gte_mtc2(cpu, GTE_VZ1, 0);
  gte_mtc2(cpu, GTE_VXY2, 0);
  gte_mtc2(cpu, GTE_VZ2, s);
  const uint32_t cmds[3] = {kRotV0, kRotV1, kRotV2};
  for (uint32_t j = 0; j < 3; ++j) {
    gte_cmd(cpu, cmds[j]);
    sh(out + 2 * j, ir(cpu, 1));
    sh(out + 6 + 2 * j, ir(cpu, 2));
    sh(out + 12 + 2 * j, ir(cpu, 3));
  }
}
TA_COPIES(MathLib::scale_matrix, tamain_800708c8, taos_80031bc0, tamenu_80037558);

// the matrix a0 from the matrix a1 with every element shifted right by a2
// (left for a negative a2), kept to 16 bits
void tamain_80070988(CPU* cpu) {
  charge(cpu, 4);
  uint32_t out = cpu->a0(), m = cpu->a1(), n = cpu->a2();
  if (n == 0 && out == m) return;
  uint32_t e[9];
  for (uint32_t i = 0; i < 9; ++i) e[i] = lh(m + 2 * i);
  for (uint32_t i = 0; i < 9; ++i)
    sh(out + 2 * i, int32_t(n) >= 0 ? sra(e[i], n) : sll(e[i], 0 - n));
  charge(cpu, 40);
}
TA_COPIES(MathLib::shift_matrix, tamain_80070988, taos_80031c80, tamenu_80037618);

// the two clip-plane matrices of the record a0 (+116, +136) into the GTE
// light and light-colour matrices
void tamain_8006eb3c(CPU* cpu) {
  charge(cpu, 22);
  uint32_t w = cpu->a0();
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LLM + i, lw(w + kPwHorizClip + 4 * uint32_t(i)));
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LCM + i, lw(w + kPwVertClip + 4 * uint32_t(i)));
}
TA_COPIES(MathLib::load_planes, tamain_8006eb3c, taos_80031d88, tamenu_80037720);

// the visibility test of the a2 points at a1 against the view of PolyWork
// a0: v1 = the boundaries every point lies outside (planes, or the screen),
// v0 = that with the union of the plane codes in the high half
void tamain_8006eb94(CPU* cpu) {
  charge(cpu, 16);
  uint32_t pw = cpu->a0(), pt = cpu->a1();
  int32_t n = int32_t(cpu->a2());
  int32_t width = s16(lh(pw + kPwWidth)), height = s16(lh(pw + kPwHeight));
  int32_t near = int32_t(lhu(pw + kPwNear));
  uint32_t any = 0, every_plane = 0xFFFFFFFFu, every_screen = 0xFFFFFFFFu;
  for (int32_t i = 0; i < n; ++i, pt += 8) {
    gte_mtc2(cpu, GTE_VXY0, lw(pt));
    gte_mtc2(cpu, GTE_VZ0, lw(pt + 4));
    gte_cmd(cpu, kPerspective);
    bool failed = gte_cfc2(cpu, GTE_FLAG) & 0x80000000u;
    uint32_t px = ir(cpu, 1), py = ir(cpu, 2), pz = ir(cpu, 3);
    uint32_t sxy = gte_mfc2(cpu, GTE_SXY2);
    gte_mtc2(cpu, GTE_VXY1, (px & 0xFFFF) | (py << 16));
    gte_mtc2(cpu, GTE_VZ1, pz);
    uint32_t c = int32_t(pz) - near < 0 ? 1 : 0;
    gte_cmd(cpu, kLightIr);
    if (int32_t(ir(cpu, 1)) < 0) c |= 2;
    if (int32_t(ir(cpu, 2)) < 0) c |= 4;
    gte_cmd(cpu, kColourV1);
    if (int32_t(ir(cpu, 1)) < 0) c |= 8;
    if (int32_t(ir(cpu, 2)) < 0) c |= 16;
    uint32_t s = 0;
    if (failed) {
      c |= 32;
    } else {
      int32_t x = s16(sxy), y = s16(sxy >> 16);
      if (x < 0) s |= 2;
      if (x >= width) s |= 4;
      if (y < 0) s |= 8;
      if (y >= height) s |= 16;
    }
    any |= c;
    every_plane &= c;
    every_screen &= s;
    loop_edge(cpu, 40, 0x8006eb94);
  }
  uint32_t invisible = every_plane | every_screen;
  cpu->r[R_V1] = invisible;
  ret(cpu, (any << 16) | invisible);
}
TA_COPIES(MathLib::box_test, tamain_8006eb94, taos_80031de0, tamenu_80037778);

// a0 = the matrix a1 times the short vector a2 (x, y as int16, z as int32)
void tamain_80070aec(CPU* cpu) {
  charge(cpu, 20);
  uint32_t out = cpu->a0(), m = cpu->a1(), v = cpu->a2();
  load_matrix(cpu, m);
  gte_mtc2(cpu, GTE_VXY0, lw(v));
  gte_mtc2(cpu, GTE_VZ0, lw(v + 4));
  gte_cmd(cpu, kRotV0);
  sh(out, ir(cpu, 1));
  sh(out + 2, ir(cpu, 2));
  sw(out + 4, ir(cpu, 3));
}
TA_COPIES(MathLib::rotate_short, tamain_80070aec, taos_80031f38, tamenu_800378d0);

// a0 = the matrix a1 with its middle row negated, each element on its own
void tamain_800715d0(CPU* cpu) {
  charge(cpu, 16);
  uint32_t out = cpu->a0(), m = cpu->a1();
  uint32_t w1 = lw(m + 4), w2 = lw(m + 8);
  if (out != m) {
    sw(out, lw(m));
    sw(out + 12, lw(m + 12));
    sw(out + 16, lw(m + 16));
  }
  sw(out + 4, negate_high(w1));
  sw(out + 8, negate_halves(w2));
}
TA_COPIES(MathLib::mirror_matrix, tamain_800715d0, taos_8002e68c, tamenu_80037920);
