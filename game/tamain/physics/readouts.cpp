// What the presentation side reads of a car each frame: its forward and
// sideways speeds from the velocity, the speed and engine-speed readouts of
// the HUD and the sound, the wheels' spin angles for drawing; and the tyre
// effects: per wheel a visual level that fires at intervals and a sound
// level, the car's shake, and its running total of distance and rough
// driving.
#include "game/common/cars/fixed.h"
#include "game/common/maths/math_lib.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::mul12_wide;
using physics::step_mul;

namespace {

inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t iabs(int32_t v) { return v < 0 ? int32_t(0 - uint32_t(v)) : v; }

// speed = |forward_speed| x 9,164 / 2^24: km/h from 4.12 m/s (3.6 x 2.5456)
constexpr int64_t kSpeedReadout = 9164;
// Travel over the wheel radius to spin angle units: 4,096 / 2 pi.
constexpr int32_t kSpinScale = 652;
constexpr int32_t kTurn = 4096;

// The tyre effects' levels and limits.
constexpr int32_t kSlowSpeed = 2275;      // both speeds within it: the car is slow
constexpr int32_t kGripBias = 409;        // the drive term at no slip
constexpr int32_t kTermLimit = 1365;      // the drive and brake terms' limit
constexpr int32_t kLevelTop = 192;        // a wheel's slip level at most
constexpr int32_t kLevelBase = 48;
constexpr int32_t kLevelFloor = 96;       // below it a wheel shows nothing
constexpr int32_t kSlipFull = 127;        // the slip byte of a locked or spinning axle
constexpr int32_t kTreadGain = 80;
constexpr int32_t kTreadLimit = 128;
constexpr int32_t kRoughFloor = 64;       // a rough term counts from here
constexpr int32_t kKerbLimit = 1024;
constexpr int32_t kBumpCap = 49164;       // a damper force from which the bump term is 4,096
constexpr uint32_t kTimerFires = 34;
constexpr uint32_t kKerbClass = 1;
constexpr uint32_t kRoughFirst = 2, kRoughLast = 5;  // the rough surface classes

bool slow_speed(int32_t v) { return uint32_t(v) + kSlowSpeed < uint32_t(2 * kSlowSpeed + 1); }

}  // namespace

// the speeds and readouts of every car (a0 = the first CarRecord, a1 = the
// car count) on the step word as it stands: forward and sideways speed from
// the velocity on the body axes, a free axle rolling with the car, the speed
// and rpm readouts (rpm never below idle - 1) and each wheel's spin angle
// advanced by its axle's travel, kept in 0 .. 4,095
void tamain_80065f2c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  const int32_t dt = s32_at(kDynamicsStep);
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = first + kCarSize * uint32_t(i) + kCarObject;
    int32_t forward = 0;
    for (uint32_t k = 0; k < 3; ++k)
      forward = add(forward, mul12_wide(s32_at(car + kObjVelocity + 4 * k), s16_at(car + kObjAxisLong + 2 * k)));
    sw(car + kObjForwardSpeed, uint32_t(forward));
    sw(car + kObjSideSpeedCentre, CALL_RA(tamain_8006e9ac, kCallRa, car + kObjVelocity, car + kObjAxisLat));
    for (uint32_t j = 0; j < 2; ++j)
      if (lbu(car + kObjAxleDrive + j) == 0) sw(car + kObjAxleSpeed + 4 * j, lw(car + kObjForwardSpeed));

    const int64_t fs = iabs(s32_at(car + kObjForwardSpeed));
    sh(car + kObjSpeed, sra(uint32_t((fs * kSpeedReadout) >> 12), 12));
    const int32_t rpm = int16_t(mul12(s32_at(car + kObjEngineSpeed), 60));
    const int32_t idle = int32_t(lhu(car + kObjIdleRpm));
    sh(car + kObjRpm, uint32_t(rpm < idle ? idle - 1 : rpm));

    for (uint32_t j = 0; j < 2; ++j) {
      const int32_t a = physics::step_mul_wide(s32_at(car + kObjAxleSpeed + 4 * j), dt);
      const int32_t b = mul12_wide(a, s16_at(car + kObjWheelRadiusInverse + 2 * j));
      const uint32_t c = uint32_t(mul12_wide(b, kSpinScale));
      for (uint32_t w = 2 * j; w < 2 * j + 2; ++w) {
        const uint32_t spin = obj_wheel(car, w) + kWbSpinAngle;
        sh(spin, lhu(spin) + c);
      }
    }
    for (uint32_t w = 0; w < kWheels; ++w) {
      const uint32_t spin = obj_wheel(car, w) + kWbSpinAngle;
      while (s16_at(spin) >= kTurn) {
        sh(spin, lhu(spin) - kTurn);
        loop_edge(cpu, 5, 0x80065f2c);
      }
      while (s16_at(spin) < 0) {
        sh(spin, lhu(spin) + kTurn);
        loop_edge(cpu, 5, 0x80065f2c);
      }
    }
    loop_edge(cpu, 90, 0x80065f2c);
  }
  f.leave();
}

// the tyre effects of car a0 over the step word: each wheel's visual and
// sound levels from its slip, tread speed and surface, its effect timer;
// the held hit level; the shake from the kerbs, bumps, drive, brakes and
// hits; the distance and rough driving total, saturating
void tamain_800664ac(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t car = cpu->a0();
  const int32_t dt = s32_at(kDynamicsStep), rate = s32_at(kStepRate);
  const int32_t fs = s32_at(car + kObjForwardSpeed);
  const bool slow = slow_speed(fs) && slow_speed(s32_at(car + kObjSideSpeedCentre));

  // drive and brake
  const int32_t s = s16_at(obj_wheel(car, 0) + kWbWheelSlip);
  const int32_t q = int32_t((int64_t(s) * s) >> 12);
  int32_t a = iabs(mul12_wide(s32_at(car + kObjTractionForce), q + kGripBias));
  a = int32_t(uint32_t(a) * 2) / 3;
  if (a > kTermLimit) a = kTermLimit;
  int32_t b = s32_at(car + kObjBrakingForce) / 12;
  b = int32_t(uint32_t(uint64_t(int64_t(b) * b) >> 12));
  if (b > kTermLimit) b = kTermLimit;
  if (slow) b = 0;
  const int32_t drive = add(a, b);

  // the hit level: taken at the hit, held for its first three fifths
  const int32_t timer = s16_at(car + kObjHitTimer), contact = s16_at(car + kObjContactLevel);
  if (timer == rate || int32_t(lhu(car + kObjHitLevel)) < contact) {
    sh(car + kObjHitLevel, uint32_t(contact));
  } else if (timer < int32_t(3u * uint32_t(rate)) / 5) {
    sh(car + kObjHitLevel, 0);
  }
  const int32_t held = int32_t(lhu(car + kObjHitLevel));
  const int32_t hit = held != 0 ? 8 * held + 1024 : 0;

  // the front wheels' speed across the tread, turned by the steering
  const uint32_t sine = kTamainMathLib.sine_table, steer = lhu(car + kObjSteerAngle) & (kTurn - 1);
  const int32_t front = add(mul12_wide(s32_at(car + kObjSideSpeed), s16_at(sine + 2 * (steer + 1024))),
                            mul12_wide(fs, s16_at(sine + 2 * steer)));

  int32_t rough = 0, kerb = 0, bump = 0;
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t wheel = obj_wheel(car, w);
    const uint32_t cls = lbu(wheel + kWbDragClass);
    const int32_t u = w < 2 ? front : s32_at(car + kObjSideSpeed + 4);
    if (lbu(car + kObjCountdownActive) == 0) {
      const int32_t d = s32_at(wheel + kWbDamperForce);
      if (d > 0) bump = add(bump, d >= kBumpCap ? 4096 : d / 12);
      if (w < 2 && cls == kKerbClass) {
        int32_t k = iabs(mul12_wide(fs / 64, s32_at(wheel + kWbContactWeight) / 8));
        kerb = add(kerb, k < kKerbLimit ? k : kKerbLimit);
      }
    }
    if (lbu(wheel + kWbContact) == 0) {
      sb(wheel + kWbWheelSound, 0);
      sb(wheel + kWbSlipByte, 0);
      sb(wheel + kWbWheelEffect, 0);
    } else {
      int32_t g = mul12(u, kTreadGain);
      g = mul12(g, g);
      if (g > kTreadLimit) g = kTreadLimit;
      const int32_t c = int32_t(lb(wheel + kWbSlipByte));
      int32_t level;
      if (c == kSlipFull) {
        level = slow ? 0 : kLevelTop;
      } else if (c <= 0) {
        level = g - 2 * c + kLevelBase;
        if (level > kLevelTop) level = kLevelTop;
      } else {
        level = g + c + kLevelBase;
        if (level > kLevelTop) level = kLevelTop;
        if (slow) level = 0;
      }
      if (cls >= kRoughFirst && cls <= kRoughLast) {
        const int32_t r = s16_at(wheel + kWbSpeedWeight) / 256 + level;
        const int32_t v = level + 24 + r;
        if (r >= kRoughFloor) rough = add(rough, r);
        sb(wheel + kWbWheelEffect, uint32_t(v >= 256 ? 255 : v < kLevelFloor ? 0 : v));
        sb(wheel + kWbWheelSound, 0);
      } else {
        const int32_t v = level < kLevelFloor ? 0 : level;
        sb(wheel + kWbWheelEffect, uint32_t(3 * v / 4));
        sb(wheel + kWbWheelSound, uint32_t(v));
      }
    }
    const uint32_t t = wheel + kWbWheelEffectTimer;
    if (lbu(wheel + kWbWheelEffect) == 0) {
      sh(t, kTimerFires);
    } else {
      sh(t, lhu(t) + uint32_t(step_mul(dt, s16_at(wheel + kWbSpeedWeight))));
      if (s16_at(t) < int32_t(kTimerFires)) {
        sb(wheel + kWbWheelEffect, 0);
      } else {
        sh(t, 0);
      }
    }
    loop_edge(cpu, 70, 0x800664ac);
  }

  int32_t shake = add(kerb, bump);
  if (drive > shake) shake = drive;
  if (hit > shake) shake = hit;
  shake >>= 4;
  sb(car + kObjShakeLevel, uint32_t(shake > 255 ? 255 : shake));
  sb(car + kObjShakePulse, 0);
  if (timer > int32_t(4u * uint32_t(rate)) / 5) sb(car + kObjShakePulse, 1);

  const int32_t step = step_mul(add(iabs(fs) >> 10, int32_t(uint32_t(rough) * 8)), dt);
  const int32_t total = add(s32_at(car + kObjRoughDistance), step);
  sw(car + kObjRoughDistance, uint32_t(total < 0 ? INT32_MAX : total));
}
