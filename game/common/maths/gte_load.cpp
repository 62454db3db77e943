// GTE state loaders (rotation and translation, with the work record's copy
// of what the GTE then holds) and the camera's view set-up: width, height,
// projection ratio, edge slopes, corners, depth limits and the horizon.
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/math_lib.h"
#include "game/common/maths/view_work.h"

using gte_ops::s16;

namespace {

// A signed division as the processor does it, its zero-divisor trap logged
// with the routine's address.
inline uint32_t divide(CPU* cpu, uint32_t n, uint32_t d, uint32_t routine) {
  if (d == 0) rt_break(cpu, routine);
  return quot_s(n, d);
}

}  // namespace

namespace math {

// loads the matrix a1 into the GTE rotation and keeps what the GTE holds at
// work record a0 +96
void load_rotation_kept(CPU* cpu, const MathLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t work = cpu->a0();
  lib_call(cpu, lib.load_rotation, cpu->a1());
  for (int i = 0; i < 5; ++i) sw(work + kPwRotCopy + 4 * uint32_t(i), gte_cfc2(cpu, GTE_RT + i));
  f.leave();
}
TA_LIB_COPIES(math::load_rotation_kept, tamain_8006a62c, taos_80031d38, tamenu_800376d0);

// the camera's view set-up: both halves
void view_derive(CPU* cpu, const MathLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t cam = cpu->a0();
  lib_call(cpu, lib.view_ratio, cam);
  lib_call(cpu, lib.view_slopes, cam);
  f.leave();
}
TA_LIB_COPIES(math::view_derive, tamain_8006b3c0, taos_8002ce60, tamenu_80032f04);

// view set-up, first half: width, height, the clip planes, the projection
// ratio with its square and top bit, the depth limits
void view_ratio(CPU* cpu, const MathLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t cam = cpu->a0();
  sh(cam + kCamWidth, lh(cam + kCamX1) - lh(cam + kCamX0));
  sh(cam + kCamHeight, lh(cam + kCamY1) - lh(cam + kCamY0));
  lib_call(cpu, lib.horizontal_planes, cam);
  lib_call(cpu, lib.vertical_planes, cam);
  uint32_t h = lh(cam + kCamH);
  uint32_t q = divide(cpu, h << 13, lh(cam + kCamWidth), 0x80071f84);
  sw(cam + kCamRatio, q);
  sw(cam + kCamRatioSq, uint32_t(uint64_t(int64_t(int32_t(q)) * int32_t(q)) >> 12));
  sh(cam + kCamFar, 0x7FFF);
  sh(cam + kCamNear, sra(h, 1) + 1);
  sw(cam + kCamRatioBit, 31 - gte_ops::lzc(cpu, q));
  f.leave();
}
TA_LIB_COPIES(math::view_ratio, tamain_80071f84, taos_80031548, tamenu_80036ee0);

}  // namespace math

// the horizon: where the line A, B, C (a1) in slope space crosses the edges
// of camera a0's view; v0 = the corners on its non-negative side
void tamain_8006a368(CPU* cpu) {
  charge(cpu, 60);
  uint32_t cam = cpu->a0(), line = cpu->a1();
  int32_t a = s16(lh(line)), b = s16(lh(line + 2));
  uint32_t c = lh(line + 4);
  uint32_t p = sra(uint32_t(a * s16(lh(cam + kCamSlopeLeft))), 12);
  uint32_t q = sra(uint32_t(a * s16(lh(cam + kCamSlopeRight))), 12);
  uint32_t s = sra(uint32_t(b * s16(lh(cam + kCamSlopeBottom))), 12);
  uint32_t u = sra(uint32_t(b * s16(lh(cam + kCamSlopeTop))), 12);
  int32_t c0 = s16(p + u + c), c1 = s16(u + q + c), c2 = s16(s + p + c), c3 = s16(q + s + c);
  uint32_t fl = 0;
  if (c0 >= 0) fl = 0x31;
  if (c1 >= 0) fl = (fl | 2) ^ 0x60;
  if (c2 >= 0) fl = (fl | 4) ^ 0x90;
  if (c3 >= 0) fl = (fl | 8) ^ 0xC0;
  uint32_t x0 = lh(cam + kCamX0), y0 = lh(cam + kCamY0);
  uint32_t w = lh(cam + kCamWidth), h = lh(cam + kCamHeight);
  auto cross = [](uint32_t base, uint32_t span, int32_t from, int32_t to) {
    return base - quot_s(span * uint32_t(from), uint32_t(to - from));
  };
  if (fl & 0x10) sh(cam + kCamHorizonLeft + 2, cross(y0, h, c0, c2));
  if (fl & 0x20) sh(cam + kCamHorizonTop, cross(x0, w, c0, c1));
  if (fl & 0x40) sh(cam + kCamHorizonRight + 2, cross(y0, h, c1, c3));
  if (fl & 0x80) sh(cam + kCamHorizonBottom, cross(x0, w, c2, c3));
  ret(cpu, fl & 0xF);
}

// the translation a1 (three int32, or 0 for none) into the GTE, kept at
// work record a0 +84
void tamain_8006a5dc(CPU* cpu) {
  charge(cpu, 20);
  uint32_t work = cpu->a0(), t = cpu->a1();
  for (int i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_TRX + i, t ? lw(t + 4 * uint32_t(i)) : 0);
  for (int i = 0; i < 3; ++i) sw(work + kPwTrCopy + 4 * uint32_t(i), gte_cfc2(cpu, GTE_TRX + i));
}

// the matrix a0 into the GTE rotation with its middle row negated, each
// half on its own
void tamain_8006eaec(CPU* cpu) {
  charge(cpu, 20);
  uint32_t m = cpu->a0();
  uint32_t w1 = lw(m + 4), w2 = lw(m + 8);
  gte_ctc2(cpu, GTE_RT + 0, lw(m));
  gte_ctc2(cpu, GTE_RT + 1, gte_ops::negate_high(w1));
  gte_ctc2(cpu, GTE_RT + 2, gte_ops::negate_halves(w2));
  gte_ctc2(cpu, GTE_RT + 3, lw(m + 12));
  gte_ctc2(cpu, GTE_RT + 4, lw(m + 16));
}
TA_COPIES(MathLib::load_rotation, tamain_8006eaec, taos_80031b70, tamenu_80037508);

// view set-up, second half: the edge slopes over H, the corners and the
// fixed coordinates of the horizon points
void tamain_8007206c(CPU* cpu) {
  charge(cpu, 60);
  uint32_t cam = cpu->a0();
  uint32_t x0 = lh(cam + kCamX0), y0 = lh(cam + kCamY0), x1 = lh(cam + kCamX1),
           y1 = lh(cam + kCamY1);
  uint32_t cx = lh(cam + kCamCx), cy = lh(cam + kCamCy), h = lh(cam + kCamH);
  uint32_t left = divide(cpu, (x0 - cx) << 12, h, 0x8007206c);
  uint32_t right = divide(cpu, (x1 - cx) << 12, h, 0x8007206c);
  uint32_t top = divide(cpu, (cy - y0) << 12, h, 0x8007206c);
  uint32_t bottom = divide(cpu, (cy - y1) << 12, h, 0x8007206c);
  const uint32_t corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
  for (uint32_t i = 0; i < 8; ++i) sh(cam + kCamCorners + 2 * i, corners[i]);
  sh(cam + kCamSlopeLeft, left);
  sh(cam + kCamSlopeRight, right);
  sh(cam + kCamSlopeTop, top);
  sh(cam + kCamSlopeBottom, bottom);
  sh(cam + kCamHorizonLeft, x0);
  sh(cam + kCamHorizonTop + 2, y0);
  sh(cam + kCamHorizonRight, x1);
  sh(cam + kCamHorizonBottom + 2, y1);
}
TA_COPIES(MathLib::view_slopes, tamain_8007206c, taos_80031630, tamenu_80036fc8);
