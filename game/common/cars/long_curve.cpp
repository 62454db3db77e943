// The long curve lookup: the car data's 32-bit piecewise-linear curves (the
// engine torque over engine speed, the rolling drag over speed, the grip
// weights over load), their 4.12 products and quotients taken on 64 bits.
#include "game/common/cars/car_perf_lib.h"
#include "game/common/cars/curve.h"
#include "game/common/cars/fixed.h"

namespace {

// (m x 4,096) / d on 64 bits through the executable's division, its low
// word; the division answers 0 for a zero d.
int32_t div12(CPU* cpu, const CarPerfLib& lib, int32_t m, int32_t d) {
  return car_perf::div64(cpu, lib, int64_t(m) * 4096, d);
}

inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

namespace car_perf {

// v0 = the LongCurve a0 at a1: a point's y at its x, straight lines between
// the points and, where the end's flag asks, beyond the ends, else the end's
// y; each product cut to whole 4.12 units before the division
void long_curve(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 18);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t c = cpu->a0();
  int32_t x = int32_t(cpu->a1());
  uint32_t xs = lw(c + kCurveXs), ys = lw(c + kCurveYs);
  auto X = [xs](uint32_t k) { return int32_t(lw(xs + 4 * (k & 0xFFFF))); };
  auto Y = [ys](uint32_t k) { return int32_t(lw(ys + 4 * (k & 0xFFFF))); };
  uint32_t last = (lhu(c + kCurveCount) - 1) & 0xFFFF;
  // beyond an end: from point a along the segment to point b
  auto extend = [&](uint32_t a, uint32_t b) {
    int32_t m = physics::mul12_wide(sub(x, X(a)), sub(Y(b), Y(a)));
    return add(Y(a), div12(cpu, lib, m, sub(X(b), X(a))));
  };
  int32_t y;
  if (x <= X(0)) {
    y = (x == X(0) || lbu(c + kCurveExtendLow) == 0) ? Y(0) : extend(1, 0);
  } else if (x >= X(last)) {
    y = (x == X(last) || lbu(c + kCurveExtendHigh) == 0) ? Y(last) : extend(last - 1, last);
  } else {
    CurveSegment s = curve_segment(cpu, X, x, last, 0x80058bfc);
    uint32_t k = s.k, j = k - 1;
    int32_t d = sub(x, X(j));
    if (s.exact || s.collapsed) {
      y = Y(k);
    } else if (d == 0) {
      y = Y(j);
    } else {
      int32_t m = add(physics::mul12_wide(Y(k), d), physics::mul12_wide(Y(j), sub(X(k), x)));
      y = div12(cpu, lib, m, sub(X(k), X(j)));
    }
  }
  f.leave();
  ret(cpu, uint32_t(y));
}
TA_LIB_COPIES(car_perf::long_curve, tamain_80058bfc, tamenu_8002da50);

}  // namespace car_perf
