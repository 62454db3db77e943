// Stage two of the car-performance computation: the DrivetrainRecord from a
// CarParameterBlock's transmission, tyres and drive layout and from the
// finished EngineCurve: drive kind, overall ratios, engine revolutions per
// metre of road, tyre radii and widths, the driven axle's per-gear terms and
// the engine speeds at which the gears change. Which axle drives, and which
// tyre turns the road speed, the executable's two jump tables say by kind.
#include "game/common/cars/car_params.h"
#include "game/common/cars/car_perf.h"
#include "game/common/cars/car_perf_lib.h"
#include "game/common/cars/curve.h"
#include "game/common/cars/fixed.h"
#include "runtime/log.h"

using physics::div_pow2;
using physics::div_unguarded;
using physics::mul12_wide;

namespace {

constexpr uint32_t kStageTwo = 0x80057f9c;  // its divisions' trap
constexpr uint32_t kMostKind = 4;           // the jump tables' last index
constexpr int32_t kTwoPi = 25736;           // 2 pi in 4.12: a radius to its circumference
constexpr int32_t kTorqueUnit = 160564;     // 39.2 in 4.12

// The block's bytes a tyre is made of, front then rear (+1).
constexpr uint32_t kRim = kCarParamRims, kWidthCode = kCarParamTyreWidths, kAspectCode = kCarParamTyreAspects;

inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// Tyre k's width (stored) and radius: half the rim's diameter (inches x
// 25.4 / 2 mm) plus the sidewall (width x aspect), in metres 4.12.
int32_t tyre_radius(uint32_t p, uint32_t d, uint32_t k) {
  sh(d + kDtWidth + 2 * k, (lbu(p + kWidthCode + k) * 10 + 5) * 4096 / 1000);
  const uint32_t width = lhu(d + kDtWidth + 2 * k);
  return int32_t(lbu(p + kRim + k) * 1040384) / 20000 + int32_t(lbu(p + kAspectCode + k) * 5 * width) / 100;
}

// An axle's term from its byte: the byte less 12, at least 1.
uint32_t axle_term(uint32_t b) { return b < 13 ? 1 : b - 12; }

}  // namespace

namespace car_perf {

// stage two: the DrivetrainRecord a1 from the block a0 and the EngineCurve
// a2. More than 7 gears are taken as 7. A table word naming neither of its
// cases is jumped to, and the stage ends there.
void drivetrain(CPU* cpu, const CarPerfLib& lib) {
  charge(cpu, 60);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 20, .s_count = 8}> f(cpu);
  const uint32_t p = cpu->a0(), d = cpu->a1(), e = cpu->a2();
  uint32_t n = lbu(p + kCarParamGearCount);
  if (n > kDtMostGears) {
    // more would run past the record's eight entries and the caller's table
    rt_log(0, "car parameters %08x: %u gears taken as %u", p, n, kDtMostGears);
    n = kDtMostGears;
  }

  // 1, 2: kind, flag and share by the drive layout (four-wheel by its kind).
  auto drive = [d](uint32_t kind, uint32_t flag) {
    sb(d + kDtKind, kind);
    sb(d + kDtFlag, flag);
  };
  switch (lbu(p + kCarParamDriveLayout)) {
    case 0:
    case 3:
      drive(0, 1);
      sw(d + kDtShare, 0);
      break;
    case 1:
      drive(1, 0);
      sw(d + kDtShare, 0);
      break;
    case 2: {
      const uint32_t four = lbu(p + kCarParamFourWheelKind);
      if (four == 0) drive(2, 0);
      if (four == 1 || four == 2) drive(3, 1);
      if (four == 3) drive(4, 1);
      sw(d + kDtShare, lbu(p + kCarParamDriveShare) * 4096 / 100);
      break;
    }
    default: break;  // the record keeps what it held
  }
  sb(d + kDtGears, n);

  // 3: overall ratios, gear x final drive.
  const int64_t final_drive = int64_t(int16_t(lhu(p + kCarParamFinalDrive))) * 4096;
  for (uint32_t i = 0; i <= n; ++i) {
    const int64_t gear = int16_t(lhu(p + kCarParamGearRatios + 2 * i));
    sw(d + kDtRatio + 4 * i, uint32_t(div64(cpu, lib, gear * final_drive, 1000000)));
    loop_edge(cpu, 12, kStageTwo);
  }

  // 4-7: tyres.
  sh(d + kDtRadius, uint32_t(tyre_radius(p, d, 0)));
  const int32_t front_inverse = div_unguarded(cpu, 1 << 24, int16_t(lhu(d + kDtRadius)), kStageTwo);
  sh(d + kDtRadius + 2, uint32_t(tyre_radius(p, d, 1)));
  const int32_t rear_inverse = div_unguarded(cpu, 1 << 24, int16_t(lhu(d + kDtRadius + 2)), kStageTwo);
  sh(d + kDtRadiusInverse, uint32_t(front_inverse));
  sh(d + kDtRadiusInverse + 2, uint32_t(rear_inverse));

  // 8, 9: axle terms, the engine gain.
  sh(d + kDtAxleTerm, axle_term(lbu(p + kCarParamAxles)));
  sh(d + kDtAxleTerm + 2, axle_term(lbu(p + kCarParamAxles + 1)));
  const uint32_t percent = lbu(p + kCarParamRatioPercent);
  sw(d + kDtEngineGain, uint32_t(div_unguarded(cpu, 267059200, int32_t(percent * 4), kStageTwo)));

  // 10: the driven axle's term, by table A.
  int32_t driven = 0;
  if (const uint32_t kind = lbu(d + kDtKind); kind <= kMostKind) {
    const uint32_t target = lw(lib.axle_cases + 4 * kind);
    if (target == lib.front_axle_at) {
      driven = int16_t(lhu(d + kDtAxleTerm));
    } else if (target == lib.rear_axle_at) {
      driven = int16_t(lhu(d + kDtAxleTerm + 2));
    } else {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
  }

  // 11: per-entry terms.
  for (uint32_t i = 0; i <= n; ++i) {
    const int32_t m = mul12_wide(int32_t(lw(d + kDtRatio + 4 * i)), int32_t(percent * 4096));
    sw(d + kDtEntryTerm + 4 * i, uint32_t(div64(cpu, lib, 1 << 24, add(m / 100, driven * 1024))));
    loop_edge(cpu, 16, kStageTwo);
  }

  // 12: each axle's term times its inverse radius squared.
  for (uint32_t k = 0; k < 2; ++k) {
    const int32_t inverse = int16_t(lhu(d + kDtRadiusInverse + 2 * k));
    const int32_t square = mul12_wide(inverse, inverse);
    sh(d + kDtAxleMass + 2 * k, uint32_t(mul12_wide(int16_t(lhu(d + kDtAxleTerm + 2 * k)), square)));
  }

  // 13-15: the shift speeds, the torque limit from the curve's peak, the
  // drive value.
  sh(d + kDtFloor, lbu(p + kCarParamShiftDown) * 10);
  sh(d + kDtShiftUp, lbu(p + kCarParamShiftUp) * 100);
  int32_t peak = 0;
  const int32_t points = int16_t(lhu(e + kCurveCount));
  for (int32_t i = 0; i < points; ++i) {
    const int32_t v = int32_t(lib_call(cpu, lib.long_curve, e, lw(e + kEcXs + 4 * uint32_t(i))));
    if (v > peak) peak = v;
    loop_edge(cpu, 10, kStageTwo);
  }
  sh(d + kDtTorqueLimit, uint32_t(int32_t(uint32_t(peak) * 15) / 10));
  sh(d + kDtDriveValue, uint32_t(div_pow2(int32_t(lbu(p + kCarParamDriveValue) * uint32_t(kTorqueUnit)), 12)));

  // 16: revolutions per metre of each entry over the tyre table B names.
  for (uint32_t i = 0; i <= n; ++i) {
    if (const uint32_t kind = lbu(d + kDtKind); kind <= kMostKind) {
      const uint32_t target = lw(lib.radius_cases + 4 * kind);
      int32_t radius;
      if (target == lib.rear_radius_at) {
        radius = int16_t(lhu(d + kDtRadius + 2));
      } else if (target == lib.front_radius_at) {
        radius = int16_t(lhu(d + kDtRadius));
      } else {
        f.leave();
        rt_jump(cpu, target);
        return;
      }
      const int32_t round = div_pow2(int32_t(uint32_t(radius) * kTwoPi), 12);
      const int64_t ratio = int32_t(lw(d + kDtRatio + 4 * i));
      sw(d + kDtRevsPerMetre + 4 * i, uint32_t(div64(cpu, lib, ratio * 4096, round)));
    }
    loop_edge(cpu, 20, kStageTwo);
  }

  // 17, 18: the floor at least 500 rpm above the low engine speed, the
  // shift-up at least 500 below the rev limit.
  const int32_t low = int32_t(lhu(e + kEcLowSpeed));
  if (low >= int32_t(lhu(d + kDtFloor)) - 500) sh(d + kDtFloor, uint32_t(low + 500));
  const int32_t limit = int32_t(lhu(e + kEcRevLimit));
  if (int32_t(lhu(d + kDtShiftUp)) >= limit - 500) sh(d + kDtShiftUp, uint32_t(limit - 500));

  // 19: per gear change, the shift-up speed and where changing up lands.
  for (uint32_t i = 1; i < n; ++i) {
    const uint32_t up = lhu(d + kDtShiftUp);
    sh(d + kDtShiftUp + 2 * i, up);
    const int32_t u = int32_t(up * 4096) / 60;
    const int64_t next = int32_t(lw(d + kDtRatio + 4 * (i + 1)));
    const int32_t rho = div64(cpu, lib, next * 4096, int32_t(lw(d + kDtRatio + 4 * i)));
    const int32_t rpm = div_pow2(int32_t(uint32_t(mul12_wide(u, rho)) * 60), 12);
    const int32_t floor = int32_t(lhu(d + kDtFloor));
    sh(d + kDtAfterShift + 2 * i, uint32_t(floor + 1000 < rpm ? rpm - 500 : floor + 500));
    loop_edge(cpu, 30, kStageTwo);
  }
  f.leave();
}
TA_LIB_COPIES(car_perf::drivetrain, tamain_80057f9c, tamenu_8002cdf0);

}  // namespace car_perf
