// Level of detail and view planes: a rotation loader with the middle row
// negated, a scaling of a matrix's rows, the level chooser by squared
// distance, the side-plane normals of a camera's view and the 2-D normaliser
// they use.
#include "game/common/maths/math_lib.h"
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"
#include "game/hooks/course_objects.h"
#include "runtime/hooks.h"

namespace {

inline uint32_t abs32(uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; }

constexpr uint32_t kSquares = 0x00A00428;     // squares of IR1-IR3 into MAC1-MAC3, no shift
constexpr uint32_t kScaleByIr0 = 0x0198003D;  // IR1-IR3 times IR0, shift 12

// The normals of two side planes of the view: the edge vectors (a, h) and
// (b, h) normalised, written as the rows (n1y, 0, -n1x) and (-n2y, 0, n2x)
// (vertical: the zero moves to the first place), then the depth row.
void side_planes(CPU* cpu, const MathLib& lib, uint32_t cam, uint32_t at, bool vertical) {
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  uint32_t lo = vertical ? kCamY0 : kCamX0, hi = vertical ? kCamY1 : kCamX1;
  uint32_t centre = lh(cam + (vertical ? kCamCy : kCamCx));
  uint32_t margin = lh(cam + (vertical ? kCamMarginY : kCamMarginX));
  uint32_t h = lh(cam + kCamH);
  uint32_t u = f.sp() + 16, w = f.sp() + 20;
  sh(u, lh(cam + lo) - centre - margin);
  sh(u + 2, h);
  sh(w, lh(cam + hi) + margin - centre);
  sh(w + 2, h);
  lib_call(cpu, lib.normalise_2d, u, u);
  lib_call(cpu, lib.normalise_2d, w, w);
  uint32_t ux = lh(u), uy = lh(u + 2), wx = lh(w), wy = lh(w + 2);
  const uint32_t rows[9] = {vertical ? 0 : uy,
                            vertical ? uy : 0,
                            0 - ux,
                            vertical ? 0 : 0 - wy,
                            vertical ? 0 - wy : 0,
                            wx,
                            0,
                            0,
                            vertical ? 0xF000u : 0x1000u};
  for (uint32_t i = 0; i < 9; ++i) sh(cam + at + 2 * i, rows[i]);
  f.leave();
}

}  // namespace

namespace math {

// the level of detail of LodTable a0 for the eye-relative position a1 at
// model scale a2: the first level whose threshold the scaled squared
// distance stays below, or -1
void lod_choose(CPU* cpu, const MathLib&) {
  charge(cpu, 30);
  uint32_t table = cpu->a0(), pos = cpu->a1();
  // a scale below 16 divides by zero: the processor's -1, no trap in this routine
  uint32_t k = quot_s(0x1000000, sra(cpu->a2(), 4));
  for (int i = 0; i < 3; ++i) gte_mtc2(cpu, GTE_IR1 + i, sra(lw(pos + 4 * uint32_t(i)), 14));
  gte_cmd(cpu, kSquares);
  uint32_t d = gte_mfc2(cpu, GTE_MAC1) + gte_mfc2(cpu, GTE_MAC2) + gte_mfc2(cpu, GTE_MAC3);
  int32_t v = int32_t(uint32_t(uint64_t(int64_t(int32_t(k)) * int32_t(d)) >> 12));
  uint32_t count = lhu(table + kLodCount);
  for (uint32_t i = 0; i < count; ++i) {
    if (v < int32_t(lw(table + kLodLevels + kLodLevelSize * i))) {
      ret(cpu, i);
      return;
    }
    loop_edge(cpu, 6, 0x80070810);
  }
  ret(cpu, 0xFFFFFFFFu);
}
TA_LIB_COPIES(math::lod_choose, tamain_80070810_orig, taos_80031ab8, tamenu_80037450);

// the 2-D vector a1 as a direction of length 4,096 into a0 (a0 may be a1):
// doubled until its larger component reaches 4,096, divided by its length;
// v0 = the length of the doubled vector, 0 for a zero input
void normalise_2d(CPU* cpu, const MathLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t out = cpu->a0(), in = cpu->a1();
  uint32_t x = lh(in), y = lh(in + 2);
  if (x == 0 && y == 0) {
    sh(out, 0);
    sh(out + 2, 0);
    f.leave();
    ret(cpu, 0);
    return;
  }
  uint32_t m = abs32(x) > abs32(y) ? abs32(x) : abs32(y);
  while (int32_t(m) < 4096) {
    x <<= 1;
    y <<= 1;
    m <<= 1;
    loop_edge(cpu, 5, 0x80070c94);
  }
  uint32_t len = lib_call(cpu, lib.sqrt_fixed, x * x + y * y, 0u);
  sh(out, quot_s(x << 12, len));
  sh(out + 2, quot_s(y << 12, len));
  f.leave();
  ret(cpu, len);
}
TA_LIB_COPIES(math::normalise_2d, tamain_80070c94, taos_8003a4c0, tamenu_80040568);

// the left and right plane normals of camera a0 at +76
void horizontal_planes(CPU* cpu, const MathLib& lib) {
  charge(cpu, 40);
  side_planes(cpu, lib, cpu->a0(), kCamHorizClip, false);
}
TA_LIB_COPIES(math::horizontal_planes, tamain_8007a02c, taos_80038dfc, tamenu_8003edd8);

// the top and bottom plane normals of camera a0 at +96
void vertical_planes(CPU* cpu, const MathLib& lib) {
  charge(cpu, 40);
  side_planes(cpu, lib, cpu->a0(), kCamVertClip, true);
}
TA_LIB_COPIES(math::vertical_planes, tamain_8007a0f0, taos_80038ec0, tamenu_8003ee9c);

}  // namespace math

// the matrix a0 into the GTE rotation with its middle row negated
void tamain_800706ec(CPU* cpu) {
  charge(cpu, 24);
  uint32_t m = cpu->a0();
  uint32_t w0 = lw(m), w1 = lw(m + 4), w2 = lw(m + 8);
  gte_ctc2(cpu, GTE_RT + 0, w0);
  gte_ctc2(cpu, GTE_RT + 1, (w1 & 0xFFFF) | ((0 - (w1 >> 16)) << 16));
  gte_ctc2(cpu, GTE_RT + 2, ((0 - w2) & 0xFFFF) | ((0 - (w2 >> 16)) << 16));
  gte_ctc2(cpu, GTE_RT + 3, lw(m + 12));
  gte_ctc2(cpu, GTE_RT + 4, lw(m + 16));
}
TA_COPIES(MathLib::load_rotation_flipped, tamain_800706ec, taos_8002e6dc, tamenu_80034730);

// the rows of the matrix a1 scaled by the three 4.12 factors at a2 into a0
// (a0 may be a1); the word stores leave [2][2]'s sign in the halfword after it
void tamain_80070754(CPU* cpu) {
  charge(cpu, 12);
  uint32_t out = cpu->a0(), m = cpu->a1(), factors = cpu->a2();
  for (uint32_t r = 0; r < 3; ++r) {
    gte_mtc2(cpu, GTE_IR0, lh(factors + 2 * r));
    for (int i = 0; i < 3; ++i) gte_mtc2(cpu, GTE_IR1 + i, lh(m + 6 * r + 2 * uint32_t(i)));
    gte_cmd(cpu, kScaleByIr0);
    for (int i = 0; i < 3; ++i) sh(out + 6 * r + 2 * uint32_t(i), gte_mfc2(cpu, GTE_IR1 + i));
    loop_edge(cpu, 14, 0x80070754);
  }
  sh(out + 18, gte_mfc2(cpu, GTE_IR3) >> 16);
}

// the level chooser's entry: the port may change the level it gives
void tamain_80070810(CPU* cpu) {
  hook_stub(cpu, hook_model_lod, TA_FN(tamain_80070810_orig), HookGate::kOffInPreservationOnly);
}
