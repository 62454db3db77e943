// The drive train: the clutch following the driver's request, the brake
// torque of each axle, which axles the engine drives for the car's layout
// and how its torque is split over them, the car's effective mass; and the
// engine's torque at the throttle, through the boost model where the car has
// one and cut by the rev limiter.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::mul12_wide;
using physics::step_mul_wide;

namespace {

constexpr uint32_t kDriveTrain = 0x80059cf8, kEngineTorque = 0x80067570;

// An engaging clutch at a speed within this either way is a start, not a shift.
constexpr uint32_t kStartSpeed = 11380;

inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t neg(int32_t a) { return int32_t(0 - uint32_t(a)); }

// A torque t over the axles, (axle 0, axle 1).
struct Split {
  int32_t front, rear;
};

// The splits both torque tables name (c: the viscous coupling's term);
// false for any other label.
bool shared_split(uint32_t label, int32_t t, int32_t c, int32_t gain, Split& s) {
  switch (label) {
    case kSplitFront: s = {t, 0}; return true;
    case kSplitViscous: s = {sub(t, c), c}; return true;
    case kSplitRear: s = {0, t}; return true;
    case kSplitGain: {
      const int32_t front = mul12_wide(t, gain);
      s = {front, sub(t, front)};
      return true;
    }
    default: return false;
  }
}

// The speed-sensing split: the faster the rear axle overruns the front,
// the more goes forward (half at most); the front axle becomes coupled.
Split sensing_split(uint32_t car, int32_t t) {
  int32_t rear = s32_at(car + kObjAxleSpeed + 4);
  int32_t d = sub(rear, s32_at(car + kObjAxleSpeed));
  if (rear < 0) {
    d = neg(d);
    rear = neg(rear);
  }
  if (d < 1) return {0, t};
  const int32_t f = rear >= 45520 ? 4096 : int32_t(uint32_t(rear) << 12) / 45520;
  int32_t share = physics::div_pow2(mul12_wide(f, d), 4);
  if (share > 2048) share = 2048;
  const int32_t front = mul12_wide(t, share);
  sb(car + kObjAxleDrive, kAxleCoupled);
  return {front, sub(t, front)};
}

void put_split(uint32_t i, const Split& s) {
  sw(axle_scratch(i, 0) + kAxsDriveTorque, uint32_t(s.front));
  sw(axle_scratch(i, 1) + kAxsDriveTorque, uint32_t(s.rear));
}

}  // namespace

// the drive train of car a1 (object a0) for the frame: clutch state, brake
// torques, the layout's driven axles and torque split (through the slipping
// clutch while it engages, which also moves the engine speed), the axle
// flags and the inverse of the mass the speed stage moves
void tamain_80059cf8(CPU* cpu) {
  charge(cpu, 70);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), i = cpu->a1();
  const uint32_t dyn = dynamics_scratch(i);
  const uint32_t front = axle_scratch(i, 0), rear = axle_scratch(i, 1);
  const uint32_t g = lbu(car + kObjGear);
  const bool reverse = g == 0;
  sw(dyn + kDynClutchAxleSpeed, 0);
  sw(dyn + kDynClutchEngineSpeed, 0);

  uint32_t state = lbu(car + kObjClutchState);
  const uint32_t request = lbu(gear_request(i) + kGrClutchRequest);
  if (state == 0 && request == 1) {
    state = lw(car + kObjForwardSpeed) + kStartSpeed < 2 * kStartSpeed + 1 ? 2 : 3;
  } else if (state == 1 && request == 0) {
    state = 0;
  }
  sb(car + kObjClutchState, state);

  sw(front + kAxsBrakeTorque, uint32_t(mul12_wide(s16_at(car + kObjBrakeAxle),
                                                  s32_at(car + kObjBrakeGain))));
  sw(rear + kAxsBrakeTorque,
     uint32_t(mul12_wide(s16_at(car + kObjBrakeAxle + 2), s32_at(car + kObjBrakeGain + 4))) +
         uint32_t(mul12_wide(s16_at(car + kObjExtraBrakeInput), s32_at(car + kObjExtraBrakeGain))));

  const uint32_t layout = lbu(car + kObjDriveLayout);
  const int32_t gain = s32_at(car + kObjCouplingGain);
  const int32_t torque_ratio = s32_at(car + kObjGearTorqueRatio + 4 * g);
  if (state == 0) {
    put_split(i, {0, 0});
    sb(car + kObjAxleDrive, 0);
    sb(car + kObjAxleDrive + 1, 0);
  } else {
    int32_t c = 0;
    if (layout == 2) {
      const int32_t u = mul12_wide(s16_at(car + kObjWheelRadius + 2),
                                   s16_at(car + kObjWheelRadiusInverse));
      c = mul12_wide(sub(mul12_wide(u, s32_at(car + kObjAxleSpeed)), s32_at(car + kObjAxleSpeed + 4)),
                     gain);
    }
    if (layout < kDriveLayouts) {
      const uint32_t target = lw(kLayoutRoles + 4 * layout);
      uint32_t roles;
      switch (target) {
        case kRolesRear: roles = kAxleDriven << 8; break;
        case kRolesFront: roles = kAxleDriven; break;
        case kRolesFrontCoupled: roles = kAxleDriven | kAxleCoupled << 8; break;
        case kRolesRearCoupled: roles = kAxleCoupled | kAxleDriven << 8; break;
        default: f.leave(); rt_jump(cpu, target); return;
      }
      sb(car + kObjAxleDrive, roles & 0xFF);
      sb(car + kObjAxleDrive + 1, roles >> 8);
    }
    if (state == 1) {
      int32_t t = mul12_wide(int32_t(CALL_RA(tamain_80067570, kCallRa, car)), torque_ratio);
      if (reverse) t = neg(t);
      if (layout < kDriveLayouts) {
        const uint32_t target = lw(kLayoutEngagedSplit + 4 * layout);
        Split s;
        if (target == kSplitSensing) {
          s = sensing_split(car, t);
        } else if (!shared_split(target, t, c, gain, s)) {
          f.leave();
          rt_jump(cpu, target);
          return;
        }
        put_split(i, s);
      }
    } else {
      // engaging: the clutch slips between the engine and the driven axle
      const int32_t engine = s32_at(car + kObjEngineSpeed);
      sw(dyn + kDynClutchEngineSpeed, uint32_t(engine));
      int32_t axle = 0;
      if (layout < kDriveLayouts) {
        const uint32_t target = lw(kLayoutClutchAxle + 4 * layout);
        uint32_t speed;
        switch (target) {
          case kClutchAxleRear: speed = lw(car + kObjAxleSpeed + 4); break;
          case kClutchAxleFront: speed = lw(car + kObjAxleSpeed); break;
          default: f.leave(); rt_jump(cpu, target); return;
        }
        axle = mul12_wide(s32_at(car + kObjGearRatio + 4 * g), int32_t(speed));
        if (reverse) axle = neg(axle);
        sw(dyn + kDynClutchAxleSpeed, uint32_t(axle));
      }
      if (state == 3) sh(car + kObjThrottle, axle < engine ? 0 : 4096);
      int32_t k = s16_at(car + (state == 3 ? kObjClutchCapacityShift : kObjClutchCapacity));
      if (engine < axle) k = -k;
      const int32_t engine_torque = int32_t(CALL_RA(tamain_80067570, kCallRa, car));
      const int32_t h = int32_t(lw(kDynamicsStep));
      const int32_t rev = mul12_wide(sub(engine_torque, k), s32_at(car + kObjEngineRevGain));
      sw(car + kObjEngineSpeed, lw(car + kObjEngineSpeed) + uint32_t(step_mul_wide(h, rev)));
      const int32_t t = mul12_wide(reverse ? -k : k, torque_ratio);
      if (layout < kDriveLayouts) {
        const uint32_t target = lw(kLayoutEngagingSplit + 4 * layout);
        Split s;
        if (!shared_split(target, t, c, gain, s)) {
          f.leave();
          rt_jump(cpu, target);
          return;
        }
        put_split(i, s);
      }
    }
  }

  // braked axles, axles in the air, and the mass: the body's, with each
  // axle that rolls free on the ground
  uint32_t mass = lhu(car + kObjBodyMass);
  for (uint32_t j = 0; j < 2; ++j) {
    uint32_t roles = lbu(car + kObjAxleDrive + j);
    if (lw(axle_scratch(i, j) + kAxsBrakeTorque) != 0) roles |= kAxleBraked;
    if (lw(obj_wheel(car, 2 * j) + kWbContactWeight) == 0 &&
        lw(obj_wheel(car, 2 * j + 1) + kWbContactWeight) == 0)
      roles |= kAxleOffGround;
    sb(car + kObjAxleDrive + j, roles);
    if ((roles & (kAxleDriven | kAxleCoupled | kAxleOffGround)) == 0)
      mass += lh(car + kObjAxleMass + 2 * j);
  }
  sw(dyn + kDynInverseMass,
     uint32_t(physics::div_unguarded(cpu, 1 << 24, int16_t(mass), kDriveTrain)));
  f.leave();
}

// v0 = the engine's torque at the car's (a0) throttle and engine speed:
// friction alone while the rev limiter cuts; with a boost model the throttle
// acts through two lagged engine speeds
void tamain_80067570(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0();
  const int32_t throttle = s16_at(car + kObjThrottle);
  const int32_t rpm = s16_at(car + kObjRpm);
  int32_t a = throttle;
  if (lh(car + kObjBoostMode) != 0) {
    const int32_t h = int32_t(lw(kDynamicsStep));
    const int32_t target = mul12(rpm, s16_at(car + kObjBoostRatio));
    for (uint32_t t = 0; t < 2; ++t) {
      if (lh(car + kObjBoostStageEnable + 2 * t) != 0) {
        const uint32_t at = car + kObjBoostStage + 2 * t;
        const int32_t y = step_mul_wide(
            h, mul12_wide(s32_at(car + kObjBoostStageGain + 4 * t), sub(target, s16_at(at))));
        sh(at, lhu(at) + uint32_t(y));
        if ((y > 0 && s16_at(at) > rpm) || (y < 0 && s16_at(at) < rpm)) sh(at, uint32_t(rpm));
      }
      loop_edge(cpu, 20, kEngineTorque);
    }
    const uint32_t curve = car + kObjEngineTorqueCurve;
    const int32_t stage0 = s16_at(car + kObjBoostStage), stage1 = s16_at(car + kObjBoostStage + 2);
    const int32_t b = mul12_wide(int32_t(CALL_RA(tamain_8005e640, kCallRa, curve, stage0, stage1)),
                                 throttle);
    sh(car + kObjBoostTorque, uint32_t(b));
    const int32_t full = int32_t(CALL_RA(tamain_8005e640, kCallRa, curve, rpm, rpm));
    a = physics::div_unguarded(cpu, int32_t(uint32_t(b) << 12), full, kEngineTorque);
    sh(car + kObjBoostRatio, uint32_t(a));
    int32_t lift = s16_at(car + kObjLiftOffState);
    if (lift == 0) {
      if (throttle < 2048) lift = b > 0 ? b : 1;
    } else if (lift == -1) {
      if (throttle > 3072) lift = 0;
    } else {
      lift = -1;
    }
    sh(car + kObjLiftOffState, uint32_t(lift));
    sh(car + kObjBoostLevel, uint32_t(stage1 > stage0 ? stage1 : stage0));
  }
  uint32_t limiter = lbu(car + kObjRevLimiter);
  const int32_t limit = int32_t(lhu(car + kObjRevLimitRpm));
  if (limiter == 0 && rpm >= limit) {
    limiter = 1;
  } else if (limiter == 1 && rpm < limit - 500) {
    limiter = 0;
  }
  sb(car + kObjRevLimiter, limiter);
  const int32_t friction = s32_at(car + kObjFrictionTorque);
  int32_t torque = neg(friction);
  if (limiter == 0)
    torque = sub(mul12_wide(int32_t(lw(car + kObjFullTorque) + uint32_t(friction)), a), friction);
  f.leave();
  ret(cpu, uint32_t(torque));
}
