// Stage one of the car-performance computation: the engine's torque points
// of a CarParameterBlock made into an EngineCurve over engine speed (20.12
// revolutions a second), with the rev limit, the low engine speed and up to
// two boost stages. Each stage is a bump h - a (s - c)^2 over the engine
// speed s in rpm, zero at s = 0 and s = 2c; the boost factor is 1.0 plus the
// bumps, and where it passes the cap the point's torque is cut back.
#include "game/common/cars/car_params.h"
#include "game/common/cars/car_perf.h"
#include "game/common/cars/car_perf_lib.h"
#include "game/common/cars/curve.h"
#include "game/common/cars/fixed.h"
#include "runtime/log.h"

using physics::div_pow2;
using physics::mul12_wide;

namespace {

constexpr uint32_t kStageOne = 0x8005e97c;  // its division's trap
constexpr int32_t kTorqueUnit = 160564;     // 39.2 in 4.12: hundredths of kgf m to the curve's unit

// A byte of tenths in 4.12.
int32_t tenths(uint32_t b) { return int32_t(b * 4096) / 10; }

inline uint32_t add(uint32_t a, int32_t b) { return a + uint32_t(b); }

// Boost stage k of the curve e from its three bytes (peak speed in hundreds
// of rpm, peak gain and third value in tenths); the curvature takes the gain
// and the peak as the record holds them, 16-bit.
void put_stage(CPU* cpu, const CarPerfLib& lib, uint32_t e, uint32_t k, uint32_t bytes) {
  const int32_t h = int16_t(tenths(lbu(bytes + 1)));
  sh(e + kEcBoostGain + 2 * k, uint32_t(h));
  sw(e + kEcBoostThird + 4 * k, uint32_t(tenths(lbu(bytes + 2))));
  const int32_t c = int16_t(lbu(bytes) * 100);
  sh(e + kEcBoostPeak + 2 * k, uint32_t(c));
  const int64_t square = physics::div_pow2_64(int64_t(c) * c, 12);
  sw(e + kEcBoostCurvature + 4 * k, uint32_t(car_perf::div64(cpu, lib, int64_t(h) * 4096, square)));
}

void clear_stage(uint32_t e, uint32_t k) {
  sh(e + kEcBoostGain + 2 * k, 0);
  sw(e + kEcBoostThird + 4 * k, 0);
  sh(e + kEcBoostPeak + 2 * k, 0);
  sw(e + kEcBoostCurvature + 4 * k, 0);
}

}  // namespace

namespace car_perf {

// v0 = the boost factor (4.12) of the curve a0 with engine speed a1 for
// stage 0 and a2 for stage 1 (rpm, signed 16-bit): 1.0 plus the bump of each
// stage that is on and whose speed lies below twice its peak
void boost_factor(CPU* cpu, const CarPerfLib&) {
  charge(cpu, 12);
  const uint32_t e = cpu->a0();
  const int32_t speed[2] = {int16_t(cpu->a1()), int16_t(cpu->a2())};
  uint32_t sum = 0;
  for (uint32_t k = 0; k < 2; ++k) {
    const int32_t h = int16_t(lhu(e + kEcBoostGain + 2 * k));
    if (h == 0) continue;
    const int32_t c = int16_t(lhu(e + kEcBoostPeak + 2 * k));
    if (speed[k] >= 2 * c) continue;
    const uint32_t d = uint32_t(speed[k] - c);
    const int32_t square = div_pow2(int32_t(d * d), 12);
    sum = add(sum, h) - uint32_t(mul12_wide(int32_t(lw(e + kEcBoostCurvature + 4 * k)), square));
    charge(cpu, 18);
  }
  ret(cpu, 4096 + sum);
}
TA_LIB_COPIES(car_perf::boost_factor, tamain_8005e580, tamenu_8002ddb4);

// v0 = the boost factor of the curve a0 at a1, a2, at most its cap + 1.0
void capped_boost(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t e = cpu->a0();
  const int32_t factor = int32_t(lib_call(cpu, lib.boost_factor, e, cpu->a1(), cpu->a2()));
  const int32_t most = int16_t(lhu(e + kEcBoostCap)) + 4096;
  f.leave();
  ret(cpu, uint32_t(factor < most ? factor : most));
}
TA_LIB_COPIES(car_perf::capped_boost, tamain_8005e640, tamenu_8002de74);

// the boost fields of the curve a1 from the block a0: the cap from the
// maximum boost (0 unless stage 0's three bytes are all set), then stage 0,
// then stage 1 when its three bytes are all set; no cap clears them all
void boost_setup(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t p = cpu->a0(), e = cpu->a1();
  const uint32_t stage0 = p + kCarParamBoostStages, stage1 = stage0 + kCarParamBoostStageSize;
  auto all_set = [](uint32_t bytes) { return lbu(bytes) != 0 && lbu(bytes + 1) != 0 && lbu(bytes + 2) != 0; };
  int32_t cap = 0;
  if (lbu(p + kCarParamMaxBoost) != 0) cap = all_set(stage0) ? tenths(lbu(p + kCarParamMaxBoost)) : 0;
  sh(e + kEcBoostCap, uint32_t(cap));
  if (cap == 0) {
    clear_stage(e, 0);
    clear_stage(e, 1);
  } else {
    put_stage(cpu, lib, e, 0, stage0);
    clear_stage(e, 1);
    if (all_set(stage1)) put_stage(cpu, lib, e, 1, stage1);
  }
  f.leave();
}
TA_LIB_COPIES(car_perf::boost_setup, tamain_8005e694, tamenu_8002dec8);

// stage one: the EngineCurve a1 from the block a0: the low engine speed, the
// rev limit (the block's own filled in from the last point's speed when 0),
// the last point's torque (from the point before when 0, in the block too),
// the points, the top point's scale, the boost, and each point's torque cut
// back where the boost passes its cap. More than 16 points are taken as 16.
void engine_curve(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 48);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  const uint32_t p = cpu->a0(), e = cpu->a1();
  uint32_t n = lbu(p + kCarParamCurveCount);
  if (n > kEcMostPoints) {
    // more would run past the curve's rows into the next record
    rt_log(0, "car parameters %08x: %u engine curve points taken as %u", p, n, kEcMostPoints);
    n = kEcMostPoints;
  }
  sh(e + kEcLowSpeed, lbu(p + kCarParamLowEngineSpeed) * 10);
  if (lbu(p + kCarParamRevLimit) == 0) sb(p + kCarParamRevLimit, lbu(p + kCarParamCurveSpeeds - 1 + n));
  sh(e + kEcRevLimit, lbu(p + kCarParamRevLimit) * 100);
  const uint32_t last_torque = p + kCarParamCurveTorques + 2 * n - 2;
  if (lhu(last_torque) == 0) sh(last_torque, lhu(last_torque - 2));

  const uint32_t scale = lbu(p + kCarParamTorqueScale);
  for (uint32_t i = 0; i < n; ++i) {
    // hundreds of rpm x 4,096 x 100 / 60: revolutions a second in 20.12
    sw(e + kEcXs + 4 * i, lbu(p + kCarParamCurveSpeeds + i) * 409600 / 60);
    const uint32_t torque = lhu(p + kCarParamCurveTorques + 2 * i);
    const int32_t t = div_pow2(int32_t(torque * uint32_t(kTorqueUnit)), 12);
    sw(e + kEcYs + 4 * i, uint32_t(int32_t(scale * uint32_t(t)) / 10000));
    loop_edge(cpu, 32, kStageOne);
  }
  sh(e + kCurveCount, n);
  sb(e + kCurveExtendLow, 0);
  sb(e + kCurveExtendHigh, 0);
  sw(e + kCurveXs, e + kEcXs);
  sw(e + kCurveYs, e + kEcYs);
  // without points the word before the x values is the y row's address
  const int32_t top = int32_t(lw(e + kEcXs + 4 * (n - 1)));
  const int32_t figure = div_pow2(int32_t(lbu(p + kCarParamEngineFigure) * uint32_t(kTorqueUnit)), 12);
  sw(e + kEcTopScale, uint32_t(div64(cpu, lib, int64_t(figure) * 4096, top)));

  lib_call(cpu, lib.boost_setup, p, e);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t rpm = uint32_t(int32_t(int16_t(lbu(p + kCarParamCurveSpeeds + i) * 100)));
    const int32_t capped = int32_t(lib_call(cpu, lib.capped_boost, e, rpm, rpm));
    const int32_t factor = int32_t(lib_call(cpu, lib.boost_factor, e, rpm, rpm));
    // 4,096 within the cap; cap / factor above it (boost bumps that cancel
    // the 1.0 exactly divide by zero)
    const int32_t q = physics::div_unguarded(cpu, int32_t(uint32_t(capped) * 4096), factor, kStageOne);
    const uint32_t y = e + kEcYs + 4 * i;
    sw(y, uint32_t(mul12_wide(int32_t(lw(y)), q)));
    loop_edge(cpu, 24, kStageOne);
  }
  f.leave();
}
TA_LIB_COPIES(car_perf::engine_curve, tamain_8005e97c, tamenu_8002e1b0);

}  // namespace car_perf
