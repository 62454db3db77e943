// The suspension and body motion: each wheel's extension from the gap
// between its mount and the ground, its spring and damper, the loads they
// put on the body with the anti-roll and load-transfer terms; then pitch,
// roll and heave integrated from those loads with gravity, or the car held
// on the ground during a drop-in; last, wheels that bottom out tilt and lift
// the body out of the ground. Five passes over the cars, each finished for
// every car before the next; a car of driver kind 4 keeps its fixed body.
#include "game/common/cars/fixed.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::mul12_wide;
using physics::step_mul;

namespace {

constexpr uint32_t kPass = 0x80060054;
// The pass's frame word that receives the hold class.
constexpr uint32_t kHoldClassWord = 20;

inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t neg(int32_t a) { return int32_t(0 - uint32_t(a)); }

// Gravity over a 16.16 step: 9.8 in 4.12.
constexpr int32_t kGravity = 40141;
// Pitch and roll stop a twelfth of a turn either way.
constexpr int32_t kAttitudeStop = 512;
// A held car turns towards the line by 341 a second (a twelfth of a turn).
constexpr int32_t kHoldTurnRate = 341;
// The hold class that turns the car towards the racing line.
constexpr uint32_t kHoldAligning = 2;
// The line the hold aligns a car with, and the word of its point.
constexpr uint32_t kHoldLine = kLtLines + 4 * kLineCrossingStart;

uint32_t susp_of(uint32_t car, uint32_t w) { return car + kObjSuspension + kAxleSuspensionSize * (w / 2); }

// The extension of wheel w: the gap from its mount to the ground, scaled by
// the ground's tilt against the body's, plus the axle's offset less its
// wheel radius.
int32_t extension(uint32_t car, uint32_t w, int32_t scale) {
  const uint32_t wheel = obj_wheel(car, w), susp = susp_of(car, w);
  const int32_t base = sub(s16_at(susp + kSuspExtensionOffset), s16_at(car + kObjWheelRadius + 2 * (w / 2)));
  const int32_t gap = sub(sub(add(s16_at(wheel + kWbHeightOffset), s32_at(car + kObjPosition + 8)),
                              s32_at(wheel + kWbGroundHeight)),
                          s16_at(wheel + kWbSurfaceBump));
  return add(mul12(scale, gap), base);
}

// Every wheel's extension into the car's scratch record; the wheels below
// their axle's lowest extension as bits 0-3.
uint32_t extensions(uint32_t car, uint32_t scratch) {
  const int32_t scale = s32_at(scratch + kSsExtensionScale);
  uint32_t bottomed = 0;
  for (uint32_t w = 0; w < kWheels; ++w) {
    const int32_t e = extension(car, w, scale);
    sw(scratch + kSsExtension + 4 * w, uint32_t(e));
    if (e < s16_at(susp_of(car, w) + kSuspMinExtension)) bottomed |= 1u << w;
  }
  return bottomed;
}

// x x x / 4,096 with x's sign.
int32_t signed_square(int32_t x) {
  const int32_t q = mul12(x, x);
  return x < 0 ? neg(q) : q;
}

// The damper's rate change is never allowed to turn the rate round.
int32_t no_reversal(int32_t rate, int32_t next) {
  return (rate > 0 && next < 0) || (rate < 0 && next > 0) ? 0 : next;
}

// An attitude angle advanced by its rate over dt, stopped at +-512 with the
// rate taken away there.
void advance(uint32_t angle_at, uint32_t rate_at, int32_t dt) {
  sh(angle_at, lhu(angle_at) + uint32_t(step_mul(s32_at(rate_at), dt)));
  const int32_t a = s16_at(angle_at);
  if (a < -kAttitudeStop) {
    sh(angle_at, uint32_t(-kAttitudeStop));
    sw(rate_at, 0);
  } else if (a > kAttitudeStop) {
    sh(angle_at, uint32_t(kAttitudeStop));
    sw(rate_at, 0);
  }
}

// The body's axes from its pitch, roll and yaw.
void rebuild_axes(CPU* cpu, uint32_t car) {
  CALL_RA(tamain_8005efc8, kCallRa, car + kObjAxisLong, car + kObjAxisLat, car + kObjAxisUp,
          uint32_t(s16_at(car + kObjBodyPitch)), uint32_t(s16_at(car + kObjBodyRoll)),
          uint32_t(s16_at(car + kObjBodyYaw)));
}

// The loads' heave along the body's up axis over dt.
void heave(uint32_t car, const int32_t (&loads)[kWheels], int32_t dt) {
  const int32_t sum = add(add(loads[0], loads[1]), add(loads[2], loads[3]));
  const int32_t h = step_mul(mul12_wide(s32_at(car + kObjHeaveGain), sum), dt);
  for (uint32_t c = 0; c < 3; ++c) {
    const uint32_t v = car + kObjVelocity + 4 * c;
    sw(v, lw(v) + uint32_t(mul12(h, s16_at(car + kObjAxisUp + 2 * c))));
  }
}

// Pass 4 for one car: the hold of a drop-in while its timer runs, the
// body's pitch, roll and heave otherwise.
void body_motion(CPU* cpu, uint32_t car, uint32_t scratch) {
  const uint32_t timer = lhu(car + kObjHoldTimer);
  if (timer >= 2) {
    const uint32_t local = cpu->sp() + kHoldClassWord;
    const int32_t h = int32_t(CALL_RA(tamain_80052f28, kCallRa, timer, local));
    const uint32_t k = lw(local);
    if (CALL_RA(tamain_80060018, kCallRa, car, uint32_t(h)) != 0) {
      if (k == kHoldAligning) {
        const uint32_t line = lw(lw(kLineTableCell) + kHoldLine);
        const int32_t slot = int32_t(lb(car + kObjLineSlot));
        const uint32_t target = lw(line + kLinePoints + kLinePointBytes * uint32_t(slot) + kLpHeading);
        const int32_t e = int32_t(CALL_RA(tamain_8005f1d0, kCallRa, target,
                                          uint32_t(s16_at(car + kObjBodyYaw))));
        if (e != 0) {
          // the step word as the stages before left it: this car's step
          // is not stored first
          const int32_t s = step_mul(s32_at(kDynamicsStep), kHoldTurnRate);
          if (s < e) {
            sh(car + kObjBodyYaw, lhu(car + kObjBodyYaw) + uint32_t(s));
          } else if (e < -s) {
            sh(car + kObjBodyYaw, lhu(car + kObjBodyYaw) - uint32_t(s));
          } else {
            sh(car + kObjBodyYaw, target);
          }
        }
      }
      rebuild_axes(cpu, car);
      return;
    }
  }

  const int32_t dt = s32_at(car + kObjStepTime);
  sw(kDynamicsStep, uint32_t(dt));
  int32_t L[kWheels], G[kWheels];
  for (uint32_t w = 0; w < kWheels; ++w) {
    L[w] = s32_at(scratch + kSsSpringLoad + 4 * w);
    G[w] = s32_at(scratch + kSsDamperLoad + 4 * w);
  }
  const int32_t g0 = s32_at(car + kObjPitchGain), g1 = s32_at(car + kObjPitchGain + 4);
  const int32_t r0 = s32_at(car + kObjRollGain), r1 = s32_at(car + kObjRollGain + 4);
  const uint32_t pitch_rate = car + kObjBodyPitchRate, roll_rate = car + kObjBodyRollRate;

  // pitch: the axles' loads on their arms, then the dampers' share
  int32_t a = sub(mul12(g0, add(L[0], L[1])), mul12(g1, add(L[2], L[3])));
  sw(pitch_rate, lw(pitch_rate) + uint32_t(step_mul(a, dt)));
  int32_t b = sub(mul12(g0, add(G[0], G[1])), mul12(g1, add(G[2], G[3])));
  int32_t r = s32_at(pitch_rate);
  sw(pitch_rate, uint32_t(no_reversal(r, add(r, step_mul(b, dt)))));
  advance(car + kObjBodyPitch, pitch_rate, dt);

  // roll: the sides' loads; the dampers' share on the pitch gains
  a = add(mul12(r0, sub(L[0], L[1])), mul12(r1, sub(L[2], L[3])));
  sw(roll_rate, lw(roll_rate) + uint32_t(step_mul(a, dt)));
  b = add(mul12(g0, sub(G[0], G[1])), mul12(g1, sub(G[2], G[3])));
  r = s32_at(roll_rate);
  sw(roll_rate, uint32_t(no_reversal(r, add(r, step_mul(b, dt)))));
  advance(car + kObjBodyRoll, roll_rate, dt);

  const int32_t out = s32_at(scratch + kSsAirborneCount);
  if (lbu(car + kObjAirborne) == 0 && out == int32_t(kWheels)) sb(car + kObjAirborne, 1);
  if (lbu(car + kObjAirborne) != 0 && out < int32_t(kWheels)) sb(car + kObjAirborne, 0);
  rebuild_axes(cpu, car);

  // heave: the springs, gravity, the dampers; the dampers never turn the
  // vertical speed round against what gravity left
  const uint32_t vz = car + kObjVelocity + 8;
  heave(car, L, dt);
  sw(vz, lw(vz) - uint32_t(step_mul(dt, kGravity)));
  const int32_t vg = s32_at(vz);
  heave(car, G, dt);
  const int32_t v = s32_at(vz);
  if ((v > 0 && vg < 0) || (v < 0 && vg > 0)) sw(vz, 0);
}

// Pass 5 for one car that bottomed in pass 1: the mounts from the new body
// axes, the extensions again, and the body tilted and lifted out of the
// ground where wheels still bottom; then its sinking held to the ground
// plane's.
void bottoming(CPU* cpu, uint32_t car, uint32_t scratch) {
  const int32_t az = s16_at(car + kObjAxisLong + 4), lz = s16_at(car + kObjAxisLat + 4);
  const int32_t A = mul12(az, s16_at(car + kObjFrontAxleArm)), C = mul12(az, s16_at(car + kObjRearAxleArm));
  const int32_t B = mul12(lz, s16_at(car + kObjFrontHalfTrack));
  const int32_t D = mul12(lz, s16_at(car + kObjRearHalfTrack));
  sh(obj_wheel(car, 0) + kWbHeightOffset, uint32_t(A - B));
  sh(obj_wheel(car, 1) + kWbHeightOffset, uint32_t(A + B));
  sh(obj_wheel(car, 3) + kWbHeightOffset, uint32_t(D - C));
  sh(obj_wheel(car, 2) + kWbHeightOffset, uint32_t(-(D + C)));

  const uint32_t m = (lbu(car + kObjBottomMask) << 4) | extensions(car, scratch);
  sb(car + kObjBottomMask, m);
  if (m & 0xF) {
    int32_t d[kWheels];
    for (uint32_t w = 0; w < kWheels; ++w) {
      const int32_t v = int16_t(lhu(susp_of(car, w) + kSuspMinExtension) - lhu(scratch + kSsExtension + 4 * w));
      d[w] = v < 0 ? 0 : v;
    }
    const int32_t k = s16_at(car + kObjCgFraction);
    const int32_t left = int16_t(d[0] + mul12(k, d[2] - d[0]));
    const int32_t right = int16_t(d[1] + mul12(k, d[3] - d[1]));
    const int32_t front = int16_t((d[0] + d[1]) / 2), rear = int16_t((d[2] + d[3]) / 2);
    int32_t lift = 0;
    if (left != 0 || right != 0) {
      if (left != right) {
        const uint32_t turn = CALL_RA(tamain_8007176c, kCallRa, uint32_t(left - right),
                                      uint32_t(s16_at(car + kObjTrackWidth)));
        sh(car + kObjBodyRoll, lhu(car + kObjBodyRoll) + turn);
        lift = (left < right ? left : right) / 2;
      } else {
        lift = left / 2;
      }
    }
    if (front != 0 || rear != 0) {
      if (front != rear) {
        const uint32_t turn = CALL_RA(tamain_8007176c, kCallRa, uint32_t(front - rear),
                                      uint32_t(s16_at(car + kObjWheelbase)));
        sh(car + kObjBodyPitch, lhu(car + kObjBodyPitch) + turn);
        lift += (front < rear ? front : rear) / 2;
      } else {
        lift += front / 2;
      }
    }
    sw(car + kObjPosition + 8, lw(car + kObjPosition + 8) + uint32_t(int16_t(lift)));
  }

  // the vertical speed the ground plane allows: never above 0
  const int32_t p = int32_t(CALL_RA(tamain_8006e9ac, kCallRa, car + kObjVelocity, car + kObjGroundAxisLong));
  const int32_t q = int32_t(CALL_RA(tamain_8006e9ac, kCallRa, car + kObjVelocity, car + kObjGroundAxisLat));
  int32_t floor = add(mul12(s16_at(car + kObjGroundAxisLong + 4), p), mul12(s16_at(car + kObjGroundAxisLat + 4), q));
  if (floor > 0) floor = 0;
  if (s32_at(car + kObjVelocity + 8) < floor) sw(car + kObjVelocity + 8, uint32_t(floor));
}

}  // namespace

// the spring and damper of one wheel (a0 = the car, a1 = the wheel block,
// a2 = its extension, a3 = its axle's AxleSuspension, the stack word the
// car's airborne count): out of contact above the highest extension, the
// spring hanging on the preload; in contact the spring on the extension
// clamped at the lowest, progressive below 0, and the damper's three
// segments each way on the extension speed; v0 = spring and damper
void tamain_8005fdb0(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t car = cpu->a0(), wheel = cpu->a1(), susp = cpu->a3(), count = arg<4>(cpu);
  const int32_t e = int32_t(cpu->a2());
  auto at = [&](uint32_t field) { return s32_at(susp + field); };
  if (e > s16_at(susp + kSuspMaxExtension)) {
    sh(wheel + kWbSuspExtension, lhu(susp + kSuspMaxExtension));
    sb(wheel + kWbContact, 0);
    sw(count, lw(count) + 1);
    sw(wheel + kWbContactWeight, 0);
    sw(wheel + kWbDamperForce, 0);
    sw(wheel + kWbSpringForce, uint32_t(neg(at(kSuspPreload))));
    ret(cpu, uint32_t(neg(at(kSuspPreload))));
    return;
  }
  sb(wheel + kWbContact, 1);
  const int32_t low = s16_at(susp + kSuspMinExtension);
  const int32_t c = e < low ? low : e;
  const int32_t s = mul12_wide(sub(e, s16_at(wheel + kWbSuspExtension)), s32_at(car + kObjStepInverse));
  sw(wheel + kWbExtensionSpeed, uint32_t(s));

  int32_t f = neg(mul12(at(kSuspSpringRate), c));
  if (c < 0) f = add(f, mul12_wide(at(kSuspProgressiveRate), mul12(c, c)));

  int32_t d;
  if (s >= at(kSuspExtendLimitSpeed)) {
    d = neg(at(kSuspExtendLimitForce));
  } else if (s > at(kSuspExtendKneeSpeed)) {
    d = sub(neg(at(kSuspExtendKneeForce)),
            mul12(at(kSuspExtendDampingHigh), sub(s, at(kSuspExtendKneeSpeed))));
  } else if (s > 0) {
    d = neg(mul12(at(kSuspExtendDampingLow), s));
  } else if (s <= neg(at(kSuspCompressLimitSpeed))) {
    d = at(kSuspCompressLimitForce);
  } else if (s < neg(at(kSuspCompressKneeSpeed))) {
    d = sub(at(kSuspCompressKneeForce),
            mul12(at(kSuspCompressDampingHigh), add(s, at(kSuspCompressKneeSpeed))));
  } else if (s < 0) {
    d = neg(mul12(at(kSuspCompressDampingLow), s));
  } else {
    d = 0;
  }
  sw(wheel + kWbSpringForce, uint32_t(f));
  sh(wheel + kWbSuspExtension, uint32_t(c));
  sw(wheel + kWbDamperForce, uint32_t(d));
  const int32_t weight = add(add(d, f), at(kSuspPreload));
  sw(wheel + kWbContactWeight, uint32_t(weight < 0 ? 0 : weight));
  ret(cpu, uint32_t(add(d, f)));
}

// the hold of a drop-in (a0 = the car, a1 = the height to hold above the
// ground point): a body at or below it is put on it and stopped in pitch,
// roll and vertical speed; v0 = 1 then, else 0 and nothing changes
void tamain_80060018(CPU* cpu) {
  charge(cpu, 15);
  const uint32_t car = cpu->a0();
  const int32_t t = add(s32_at(car + kObjGroundPoint + 8), int32_t(cpu->a1()));
  if (s32_at(car + kObjPosition + 8) > t) {
    ret(cpu, 0);
    return;
  }
  sw(car + kObjPosition + 8, uint32_t(t));
  sw(car + kObjBodyRollRate, 0);
  sw(car + kObjBodyPitchRate, 0);
  sh(car + kObjBodyRoll, 0);
  sh(car + kObjBodyPitch, 0);
  sw(car + kObjVelocity + 8, 0);
  ret(cpu, 1);
}

// the suspension and body motion of every car (a0 = the first CarRecord,
// a1 = the car count) but those of driver kind 4: the extensions and the
// bottoming mask, the springs and dampers, the loads on the body, the hold
// or the body's motion, and the bottoming correction
void tamain_80060054(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  auto each_car = [&](uint32_t cycles, auto&& pass) {
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t car = first + kCarSize * uint32_t(i) + kCarObject;
      if (int32_t(lb(car + kObjDriverKind)) != kDriverKindFixed) pass(car, suspension_scratch(uint32_t(i)));
      loop_edge(cpu, cycles, kPass);
    }
  };

  // 1: how far each suspension extends, and which wheels bottom out
  each_car(60, [&](uint32_t car, uint32_t scratch) {
    const int32_t up = s16_at(car + kObjAxisUp + 4);
    sw(scratch + kSsExtensionScale,
       uint32_t(physics::div_unguarded(cpu, s16_at(car + kObjGroundAxisUp + 4) * 4096, up, kPass)));
    sb(car + kObjBottomMask, extensions(car, scratch));
  });

  // 2: the springs and dampers, counting the wheels out of contact
  each_car(30, [&](uint32_t car, uint32_t scratch) {
    sw(scratch + kSsAirborneCount, 0);
    for (uint32_t w = 0; w < kWheels; ++w) {
      CALL_RA(tamain_8005fdb0, kCallRa, car, obj_wheel(car, w), lw(scratch + kSsExtension + 4 * w),
              susp_of(car, w), scratch + kSsAirborneCount);
      loop_edge(cpu, 8, kPass);
    }
  });

  // 3: the loads on the body: each spring with the axle's anti-roll term,
  // half the axle's air load and the side and length transfers
  each_car(70, [&](uint32_t car, uint32_t scratch) {
    int32_t e[kWheels], sp[kWheels];
    for (uint32_t w = 0; w < kWheels; ++w) {
      e[w] = s16_at(obj_wheel(car, w) + kWbSuspExtension);
      sp[w] = s32_at(obj_wheel(car, w) + kWbSpringForce);
    }
    const uint32_t front = car + kObjSuspension, rear = front + kAxleSuspensionSize;
    const int32_t tf = mul12_wide(s32_at(front + kSuspAntiRollRate), signed_square(e[0] - e[1]));
    const int32_t tr = mul12_wide(s32_at(rear + kSuspAntiRollRate), signed_square(e[2] - e[3]));
    const int32_t ts = mul12(neg(s32_at(car + kObjSideAccel)), s16_at(car + kObjRollTransferGain));
    const int32_t tl = mul12(sub(s32_at(car + kObjLongForce), s32_at(car + kObjLongForceExtra)),
                             s16_at(car + kObjPitchTransferGain));
    const int32_t af = s32_at(car + kObjAxleAirLoad) / 2, ar = s32_at(car + kObjAxleAirLoad + 4) / 2;
    const int32_t load[kWheels] = {add(sub(sub(sp[0], tf), af), add(tl, ts)),
                                   sub(add(sub(add(sp[1], tf), af), tl), ts),
                                   add(sub(sub(sub(sp[2], tr), ar), tl), ts),
                                   sub(sub(sub(add(sp[3], tr), ar), tl), ts)};
    for (uint32_t w = 0; w < kWheels; ++w) {
      sw(scratch + kSsSpringLoad + 4 * w, uint32_t(load[w]));
      sw(scratch + kSsDamperLoad + 4 * w, lw(obj_wheel(car, w) + kWbDamperForce));
    }
  });

  // 4: the hold or the body's motion
  each_car(20, [&](uint32_t car, uint32_t scratch) { body_motion(cpu, car, scratch); });

  // 5: the bottoming correction of the cars that bottomed in pass 1
  each_car(20, [&](uint32_t car, uint32_t scratch) {
    if (lbu(car + kObjBottomMask) != 0) bottoming(cpu, car, scratch);
  });
  f.leave();
}
