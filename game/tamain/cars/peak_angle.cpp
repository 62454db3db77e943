// The front's peak grip angle for the car set-up: the whole degree within
// 45 either way at which the cornering curve times the angle's cosine is
// largest.
#include "game/common/cars/fixed.h"
#include "game/common/maths/math_lib.h"
#include "game/tamain/car_object.h"

namespace {

constexpr uint32_t kAngleCurve = kObjCorneringCurveFront - kObjSetup;  // in the CarSetupRecord
constexpr int32_t kNoPeak = 90;  // degrees, when no product is positive

int32_t angle_of(int32_t degrees) { return degrees * 4096 / 360; }

}  // namespace

// v0 = the angle (4,096 a turn) of the degree in -45 .. 45 where the
// CarSetupRecord a0's angle curve times the cosine is largest: the lowest
// of equal products, 90 degrees when none is positive
void tamain_8005bf1c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t curve = cpu->a0() + kAngleCurve;
  const uint32_t cosine = kTamainMathLib.sine_table + 2 * 1024;  // the table runs on a quarter turn
  int32_t best = 0, best_degrees = kNoPeak;
  for (int32_t degrees = -45; degrees <= 45; ++degrees) {
    const int32_t a = angle_of(degrees);
    const int32_t v = int32_t(CALL_RA(tamain_8005bdfc, kCallRa, curve, uint32_t(a)));
    const int32_t c = int16_t(lhu(cosine + 2 * (uint32_t(a) & 0xFFF)));
    const int32_t p = physics::mul12_wide(v, c);
    if (p > best) best = p, best_degrees = degrees;
    loop_edge(cpu, 26, 0x8005bf1c);
  }
  f.leave();
  ret(cpu, uint32_t(angle_of(best_degrees)));
}
