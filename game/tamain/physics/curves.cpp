// The short curve evaluation: the car's 16-bit tuning curves (grip, load,
// cornering, side slip, camber, steering limits) at a 16-bit argument, in
// the game's 4.12 arithmetic on 32 bits.
#include "game/common/cars/curve.h"
#include "game/common/cars/fixed.h"

namespace {

constexpr uint32_t kShortCurve = 0x80067d10;

inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// p / 4,096 toward zero, times 4,096: the product cut to whole 4.12 units.
inline uint32_t whole(int32_t a, int32_t b) { return uint32_t(physics::mul12(a, b)) << 12; }

}  // namespace

// v0 = the ShortCurve a0 at the signed low half of a1, sign-extended from 16
// bits: a point's y at its x, straight lines between the points and, where
// the end's flag asks, beyond the ends, else the end's y; each product is
// cut to whole 4.12 units before the division, so small segments step
void tamain_80067d10(CPU* cpu) {
  charge(cpu, 16);
  uint32_t c = cpu->a0();
  int32_t x = int16_t(cpu->a1());
  uint32_t xs = lw(c + kCurveXs), ys = lw(c + kCurveYs);
  auto X = [xs](uint32_t k) { return int32_t(lh(xs + 2 * (k & 0xFFFF))); };
  auto Y = [ys](uint32_t k) { return int32_t(lh(ys + 2 * (k & 0xFFFF))); };
  uint32_t last = (lhu(c + kCurveCount) - 1) & 0xFFFF;
  // beyond an end: from point a along the segment to point b
  auto extend = [&](uint32_t a, uint32_t b) {
    uint32_t m = whole(sub(x, X(a)), sub(Y(b), Y(a)));
    return uint32_t(Y(a)) +
           uint32_t(physics::div_unguarded(cpu, int32_t(m), sub(X(b), X(a)), kShortCurve));
  };
  uint32_t y;
  if (x <= X(0)) {
    y = (x == X(0) || lbu(c + kCurveExtendLow) == 0) ? uint32_t(Y(0)) : extend(1, 0);
  } else if (x >= X(last)) {
    y = (x == X(last) || lbu(c + kCurveExtendHigh) == 0) ? uint32_t(Y(last))
                                                         : extend(last - 1, last);
  } else {
    CurveSegment s = curve_segment(cpu, X, x, last, kShortCurve);
    uint32_t k = s.k, j = k - 1;
    int32_t d = sub(x, X(j));
    if (s.exact) {
      y = uint32_t(Y(k));
    } else if (d == 0) {
      y = uint32_t(Y(j));
    } else {
      uint32_t m = whole(Y(k), d) + whole(sub(X(k), x), Y(j));
      y = uint32_t(physics::div_unguarded(cpu, int32_t(m), sub(X(k), X(j)), kShortCurve));
    }
  }
  ret(cpu, uint32_t(int32_t(int16_t(y))));
}
