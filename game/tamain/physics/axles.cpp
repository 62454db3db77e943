// The axles' longitudinal dynamics: the slip of each axle's wheels against
// the ground, the grip the tyres give at that slip and the force it makes,
// the slip published to the wheel blocks, and the axle's rotation advanced
// over half a time step by its drive, tyre and brake torques.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"

using physics::div12;
using physics::mul12_wide;

namespace {

// Below this speed either way an axle counts as standing.
constexpr uint32_t kSlowAxle = 568;
// Below this speed the slip ratio fades in.
constexpr int32_t kFadeSpeed = 22760;

inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t neg(int32_t a) { return int32_t(0 - uint32_t(a)); }

// The slip ratio of axle j, read as the wheel blocks and the grip take it.
inline int32_t slip_ratio(uint32_t i, uint32_t j) {
  return int32_t(lh(axle_scratch(i, j) + kAxsSlipRatio));
}

}  // namespace

// the slip of one axle (AxleScratch a0) at ground speed a1 and axle speed
// a2: its sign, whether the wheels overrun the ground, and the ratio of the
// speed difference to the larger speed, within +-4,096 and faded in at low
// speed
void tamain_80059aac(CPU* cpu) {
  charge(cpu, 45);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t axle = cpu->a0();
  const int32_t ground = int32_t(cpu->a1()), speed = int32_t(cpu->a2());
  sw(axle + kAxsSlipAxleSpeed, uint32_t(speed));
  sb(axle + kAxsSlipRegime, 0);
  const int32_t d = sub(ground, speed);
  int32_t ratio, sign, regime;
  if (uint32_t(speed) + kSlowAxle < 2 * kSlowAxle + 1) {
    ratio = speed == ground ? 0 : 4096;
    sign = speed < ground ? -1 : speed > ground ? 1 : 0;
    regime = -1;
  } else if (speed < 0) {
    const bool ground_faster = ground < speed;  // backwards: the ground turns them slower
    ratio = div12(cpu, d, ground_faster ? ground : speed);
    sign = ground_faster ? 1 : -1;
    regime = ground_faster ? -1 : 1;
  } else {
    const bool overrun = ground <= speed;
    ratio = div12(cpu, d, overrun ? speed : ground);
    sign = overrun ? 1 : -1;
    regime = overrun ? 1 : -1;
  }
  sb(axle + kAxsSlipSign, uint32_t(sign));
  sb(axle + kAxsSlipRegime, uint32_t(regime));
  ratio = int16_t(ratio);
  if (ratio > 4096) {
    ratio = 4096;
  } else if (ratio < -4096) {
    ratio = -4096;
  }
  const int32_t u = regime > 0 ? speed : ground;
  const int32_t m = u < 0 ? neg(u) : u;
  if (m < kFadeSpeed) ratio = mul12_wide(ratio, div12(cpu, m, kFadeSpeed));
  sh(axle + kAxsSlipRatio, uint32_t(ratio));
  f.leave();
}

// slip and grip of both axles of car a1 (object a0): the slip ratios, also
// as the wheels' wheel_slip, the grip curves at them and the tyre force of
// each axle's load, as traction or as braking by who overruns whom
void tamain_8005a748(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), i = cpu->a1();
  const uint32_t dyn = dynamics_scratch(i);
  const uint32_t ground = lw(dyn + kDynGroundSpeed);
  sw(dyn + kDynSlipGroundSpeed, ground);
  CALL_RA(tamain_80059aac, kCallRa, axle_scratch(i, 0), ground, lw(car + kObjAxleSpeed));
  CALL_RA(tamain_80059aac, kCallRa, axle_scratch(i, 1), ground, lw(car + kObjAxleSpeed + 4));
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t ratio = uint32_t(slip_ratio(i, j));
    sh(obj_wheel(car, 2 * j + 1) + kWbWheelSlip, ratio);
    sh(obj_wheel(car, 2 * j) + kWbWheelSlip, ratio);
  }
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t grip = CALL_RA(tamain_80067d10, kCallRa, car + kObjGripCurve + kObjGripCurveStride * j,
                                  uint32_t(slip_ratio(i, j)));
    sh(axle_scratch(i, j) + kAxsGripFactor, grip);
  }
  uint32_t traction[2], braking[2];
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t axle = axle_scratch(i, j);
    const uint32_t load = lw(obj_wheel(car, 2 * j) + kWbWheelLoad) + lw(obj_wheel(car, 2 * j + 1) + kWbWheelLoad);
    int32_t force = mul12_wide(int32_t(lh(axle + kAxsGripFactor)), int32_t(load));
    if (int8_t(lbu(axle + kAxsSlipSign)) == -1) force = neg(force);
    const bool overrun = int8_t(lbu(axle + kAxsSlipRegime)) >= 1;
    traction[j] = overrun ? uint32_t(force) : 0;
    braking[j] = overrun ? 0 : uint32_t(force);
    sw(axle + kAxsTractionForce, traction[j]);
    sw(axle + kAxsBrakingForce, braking[j]);
  }
  sw(car + kObjTractionForce, traction[0]);
  sw(car + kObjTractionForce + 4, traction[1]);
  sw(car + kObjBrakingForce, braking[0]);
  sw(car + kObjBrakingForce + 4, braking[1]);
  f.leave();
}

// the axles' slip of car a1 (object a0) into its wheel blocks: the
// magnitude and a signed byte of 1/32 of it, for the wheels and their sound
void tamain_8005ad24(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t car = cpu->a0(), i = cpu->a1();
  for (uint32_t j = 0; j < 2; ++j) {
    const int32_t r = slip_ratio(i, j);
    const uint32_t m = uint32_t(r < 0 ? -r : r);
    sh(obj_wheel(car, 2 * j + 1) + kWbSlipMagnitude, m);
    sh(obj_wheel(car, 2 * j) + kWbSlipMagnitude, m);
  }
  for (uint32_t j = 0; j < 2; ++j) {
    int32_t b = physics::div_pow2(slip_ratio(i, j), 5);
    if (b <= -129) {
      b = -128;
    } else if (b >= 128) {
      b = 127;
    }
    sb(obj_wheel(car, 2 * j + 1) + kWbSlipByte, uint32_t(b));
    sb(obj_wheel(car, 2 * j) + kWbSlipByte, uint32_t(b));
  }
}

// axle a2 of car a1 (object a0) over the half step in the step word: a
// driven or coupled axle turned by its drive torque against its tyre's
// force, then slowed by its brake, which stops it but never turns it back
void tamain_8005ae48(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), i = cpu->a1(), j = cpu->a2();
  const uint32_t axle = axle_scratch(i, j);
  const int32_t h = int32_t(lw(kDynamicsStep));
  const uint32_t g = lbu(car + kObjGear);
  const int32_t radius = int32_t(lh(car + kObjWheelRadius + 2 * j));
  const int32_t inertia = int32_t(lh(car + kObjAxleInertia + 2 * j));
  const int32_t torque_ratio = int32_t(lw(car + kObjGearTorqueRatio + 4 * g));
  const uint32_t speed = car + kObjAxleSpeed + 4 * j;
  const uint32_t roles = lbu(car + kObjAxleDrive + j);
  if (roles & (kAxleDriven | kAxleCoupled)) {
    const int32_t tyre = neg(int32_t(lw(axle + kAxsTractionForce) + lw(axle + kAxsBrakingForce)));
    const int32_t t = int32_t(uint32_t(mul12_wide(tyre, radius)) + lw(axle + kAxsDriveTorque));
    const int32_t q = div12(cpu, t, torque_ratio);
    const int32_t a =
        roles & kAxleDriven
            ? mul12_wide(int32_t(lw(car + kObjGearDriveGain + 4 * g)), int32_t(uint32_t(q) << 10))
            : div12(cpu, q, inertia);
    const int32_t x = physics::step_mul_wide(h, a);
    sw(speed, lw(speed) + uint32_t(mul12_wide(x, radius)));
  }
  if (roles & kAxleBraked) {
    const int32_t q = div12(cpu, int32_t(lw(axle + kAxsBrakeTorque)), torque_ratio);
    const int32_t x = physics::step_mul_wide(h, div12(cpu, q, inertia));
    const int32_t d = mul12_wide(x, radius);
    int32_t v = int32_t(lw(speed));
    if (v >= 1) {
      v = sub(v, d);
      sw(speed, uint32_t(v < 0 ? 0 : v));
    } else if (v <= -1) {
      v = int32_t(uint32_t(v) + uint32_t(d));
      sw(speed, uint32_t(v >= 1 ? 0 : v));
    }
  }
  f.leave();
}
