// The car's figures for the car settings and parts screens: the road speed
// range of every gear (stage four), the power and torque at every point of
// the engine curve with their peaks (stage three), and the two entries that
// run the stages on work records in their own frames.
#include "game/common/cars/car_perf.h"
#include "game/common/cars/car_perf_lib.h"
#include "game/common/cars/curve.h"
#include "game/common/cars/fixed.h"

using physics::div_pow2;
using physics::mul12_wide;

namespace {

constexpr uint32_t kGearSpeeds = 0x80058910, kEngineFigures = 0x8005ecbc;
constexpr int32_t kMph = 9164;       // 2.2373 in 4.12: metres a second to miles an hour
constexpr int32_t kGravity = 40141;  // 9.8 in 4.12: the curve's unit to kgf m
constexpr int32_t kPowerDivisor = 2864;  // 4 x 716: kgf m x rpm to metric horsepower

// rpm x 4,096 / 60: revolutions a second in 20.12.
int32_t revs(int32_t rpm) { return int32_t(uint32_t(rpm) * 4096) / 60; }

}  // namespace

namespace car_perf {

// stage four: the GearSpeedTable a2 from the DrivetrainRecord a0 and the
// EngineCurve a1: each gear from the speed changing up lands at (1,000 rpm
// for the first) to its shift-up speed (the rev limit for the top gear),
// with the road speed at both
void gear_speeds(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t d = cpu->a0(), e = cpu->a1(), g = cpu->a2();
  const uint32_t n = lbu(d + kDtGears);
  sw(g + kGsGears, n);
  for (uint32_t gear = 1; gear <= n; ++gear) {
    // engine speed to road speed: metres a second in 20.12, then mph
    auto road_speed = [&](uint32_t rpm) {
      const int32_t per_metre = int32_t(lw(d + kDtRevsPerMetre + 4 * gear));
      const int32_t v = div64(cpu, lib, int64_t(revs(int32_t(rpm))) * 4096, per_metre);
      return sra(uint32_t(mul12_wide(v, kMph)), 12);
    };
    const uint32_t low = gear == 1 ? 1000 : lhu(d + kDtAfterShift + 2 * (gear - 1));
    sh(g + kGsLowRpm + 2 * gear, low);
    sh(g + kGsLowSpeed + 2 * gear, road_speed(low));
    const uint32_t high = gear == n ? lhu(e + kEcRevLimit) : lhu(d + kDtShiftUp + 2 * gear);
    sh(g + kGsHighRpm + 2 * gear, high);
    sh(g + kGsHighSpeed + 2 * gear, road_speed(high));
    loop_edge(cpu, 40, kGearSpeeds);
  }
  f.leave();
}
TA_LIB_COPIES(car_perf::gear_speeds, tamain_80058910, tamenu_8002d764);

// the car's figures: the GearSpeedTable a1 and the EngineFigures a2 of the
// block a0, by the four stages on work records in this frame; v0 = the peak
// power. The block's rev limit and last torque may be filled in.
void full_computation(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 22);
  GuestFrame<{.size = 376, .ra_at = 368, .s_at = 352, .s_count = 4}> f(cpu);
  const uint32_t p = cpu->a0(), g = cpu->a1(), figures = cpu->a2();
  const uint32_t d = f.sp() + kPerfFrameDrivetrain, e = f.sp() + kPerfFrameCurve;
  lib_call(cpu, lib.engine_curve, p, e);
  lib_call(cpu, lib.drivetrain, p, d, e);
  lib_call(cpu, lib.engine_figures, e, figures);
  lib_call(cpu, lib.gear_speeds, d, e, g);
  const uint32_t power = lhu(figures + kEfPeakPower);
  f.leave();
  ret(cpu, power);
}
TA_LIB_COPIES(car_perf::full_computation, tamain_80058b78, tamenu_8002d9cc);

// stage three: the EngineFigures a1 of the EngineCurve a0: each point's
// speed to the nearest 100 rpm, then a sweep from the first point's speed
// to the rev limit in steps of 100 rpm giving the power and torque there,
// written for the next point the sweep meets exactly, and the peaks (the
// lowest speed of equal peaks)
void engine_figures(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  const uint32_t e = cpu->a0(), out = cpu->a1();
  const int32_t n = int16_t(lhu(e + kCurveCount));
  sh(out + kEfPoints, uint32_t(n));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t rpm = div_pow2(int32_t(lw(e + kEcXs + 4 * uint32_t(i)) * 60), 12);
    sh(out + kEfPointRpm + 2 * uint32_t(i), uint32_t(int32_t(uint32_t(rpm) + 50) / 100 * 100));
    loop_edge(cpu, 14, kEngineFigures);
  }
  int32_t peak_power = 0, power_rpm = 0, peak_torque = 0, torque_rpm = 0;
  int32_t next = 0;  // the next point to fill: it waits for its own speed
  const int32_t limit = int32_t(lhu(e + kEcRevLimit));
  for (int32_t rpm = int16_t(lhu(out + kEfPointRpm)); rpm <= limit; rpm += 100) {
    const int32_t c = int32_t(lib_call(cpu, lib.long_curve, e, uint32_t(revs(rpm))));
    int32_t torque = int32_t(uint32_t(c) * 10) / 39;  // kgf m, then ft lb
    torque = int32_t(uint32_t(torque) * 72329) / 10000;
    const int32_t kgf = div64(cpu, lib, int64_t(c) * 4096, kGravity);
    const int32_t metric = div64(cpu, lib, int64_t(mul12_wide(kgf, rpm)) * 4096, kPowerDivisor);
    const int32_t power = int32_t(uint32_t(metric) * 1000) / 1014;
    if (next < n && int16_t(lhu(out + kEfPointRpm + 2 * uint32_t(next))) == rpm) {
      sh(out + kEfPointPower + 2 * uint32_t(next), uint32_t(power));
      sh(out + kEfPointTorque + 2 * uint32_t(next), uint32_t(torque));
      ++next;
    }
    if (torque > peak_torque) peak_torque = torque, torque_rpm = rpm;
    if (power > peak_power) peak_power = power, power_rpm = rpm;
    loop_edge(cpu, 60, kEngineFigures);
  }
  sh(out + kEfPeakPower, uint32_t(peak_power));
  sh(out + kEfPeakPowerRpm, uint32_t(power_rpm));
  sh(out + kEfPeakTorque, uint32_t(peak_torque));
  sh(out + kEfPeakTorqueRpm, uint32_t(torque_rpm));
  f.leave();
}
TA_LIB_COPIES(car_perf::engine_figures, tamain_8005ecbc, tamenu_8002e4f0);

}  // namespace car_perf

// the GearSpeedTable a1 of the block a0 alone: stages one, two and four on
// work records in this frame; no EngineFigures
void tamain_80058b10(CPU* cpu) {
  charge(cpu, 18);
  GuestFrame<{.size = 368, .ra_at = 364, .s_at = 352, .s_count = 3}> f(cpu);
  const uint32_t p = cpu->a0(), g = cpu->a1();
  const uint32_t d = f.sp() + kPerfFrameDrivetrain, e = f.sp() + kPerfFrameCurve;
  CALL_RA(tamain_8005e97c, kCallRa, p, e);
  CALL_RA(tamain_80057f9c, kCallRa, p, d, e);
  CALL_RA(tamain_80058910, kCallRa, d, e, g);
  f.leave();
}
