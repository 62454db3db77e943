// The car's lateral dynamics: each wheel's share of the side forces from
// its load, camber and surface; each axle's sideways speed, direction of
// travel and cornering load; the axles' cornering force from their slip
// angles and their side-slip force from their sideways speeds, with a
// holding force that keeps a slow car from creeping; the yaw and sideways
// accelerations these give, and the world velocity they change.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"

#include <initializer_list>

using physics::mul12;
using physics::mul12_wide;
using physics::step_mul_wide;

namespace {

// 1 and 10 km/h as speeds: an axle slower than the first has no cornering
// load, one faster than the second all of it.
constexpr int32_t kLoadStart = 1138;
constexpr int32_t kLoadFull = 11380;

// 2 pi in 4.12: a yaw rate in turns as radians.
constexpr int32_t kTwoPi = 25736;

// Half a turn: a wheel rolling backwards points the other way.
constexpr int32_t kHalfTurn = 2048;

// The side-slip force's holding window: an axle slower than this that
// turns with the car (their difference within kHoldSlip) is held.
constexpr int32_t kHoldSpeed = 5689;
constexpr int32_t kHoldSlip = 1137;

// Below this forward speed an unloaded car with a braked axle stops dead.
constexpr int32_t kStopSpeed = 1137;

constexpr int32_t kYawRateLimit = 4096;
constexpr int32_t kLatForceAbsLimit = 32767;

inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t neg(int32_t a) { return int32_t(0 - uint32_t(a)); }
// |a| as the processor forms it: -2^31 stays negative
inline int32_t magnitude(int32_t a) { return a < 0 ? neg(a) : a; }
inline bool within(int32_t v, int32_t limit) { return v >= -limit && v <= limit; }

// The surface's grip factor under wheel block `wheel`, read at each use.
inline int32_t surface_grip(uint32_t wheel) {
  return s16_at(kSurfaceGrip + 2 * lbu(wheel + kWbDragClass));
}

// The low-speed holding force of an axle at speed y sliding sideways at x.
int32_t holding_force(CPU* cpu, int32_t y, int32_t x) {
  return int32_t(CALL_RA(tamain_8005cc64, kCallRa, uint32_t(y), uint32_t(x)));
}

}  // namespace

// the side-force weights of car a0's wheels for the frame: the vertical
// load, scaled by the tyre's load scale while the wheel work runs, as the
// load weight; the grip of that load, by the camber the body's roll against
// the ground gives the wheel and by the surface's grip, as the grip weight
void tamain_8005c088(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  const uint32_t car = cpu->a0();
  const int32_t d = s16_at(car + kObjBodyRoll) - s16_at(car + kObjGroundRoll);
  const int32_t front = s16_at(car + kObjCamberFront), rear = s16_at(car + kObjCamberRear);
  const int32_t camber[kWheels] = {front - d, front + d, rear - d, rear + d};
  int32_t k[kWheels];
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t curve = car + (w < 2 ? kObjCamberCurveFront : kObjCamberCurveRear);
    const int32_t c = camber[w] < 0 ? -camber[w] : camber[w];
    k[w] = int16_t(CALL_RA(tamain_80067d10, kCallRa, curve, uint32_t(c)));
  }
  const bool scaled = lw(kWorkLimit) != 0 && (lbu(car + kObjStatusFlags) & kStatusOffSurface) == 0;
  int32_t load[kWheels];
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t wheel = obj_wheel(car, w);
    load[w] = s32_at(wheel + kWbContactWeight);
    if (scaled) load[w] = mul12(load[w], s16_at(wheel + kWbLoadScale));
    sw(wheel + kWbSideWeight, uint32_t(load[w]));
  }
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t curve = car + (w < 2 ? kObjGripLoadCurveFront : kObjGripLoadCurveRear);
    const uint32_t wheel = obj_wheel(car, w);
    int32_t g = int32_t(CALL_RA(tamain_80058bfc, kCallRa, curve, uint32_t(load[w])));
    g = mul12(g, k[w]);
    sw(wheel + kWbWheelLoad, uint32_t(mul12(g, surface_grip(wheel))));
    loop_edge(cpu, 14, 0x8005c088);
  }
  f.leave();
}

// the cornering load of an axle moving at a1 along the car and a2 across,
// stored as the halfword at a0: none below 1 km/h, rising to all of it at
// 10 km/h; v0 = the axle's direction of travel, 0 without load
void tamain_8005c3e0(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t at = cpu->a0();
  const int32_t u = int32_t(cpu->a1()), v = int32_t(cpu->a2());
  int32_t load = 4096;
  if (within(u, kLoadFull) && within(v, kLoadFull)) {
    charge(cpu, 14);
    const uint32_t s = uint32_t(mul12(u, u) + mul12(v, v));
    const int32_t m = int32_t(CALL_RA(tamain_8006af9c, kCallRa, s, 6u));
    if (m <= kLoadStart) {
      load = 0;
    } else if (m < kLoadFull) {
      load = int32_t(sra(uint32_t(1638 * m - 1638 * kLoadStart), 12));
    }
  }
  sh(at, uint32_t(load));
  uint32_t angle = 0;
  if (load != 0) angle = uint32_t(int16_t(CALL_RA(tamain_8007176c, kCallRa, uint32_t(neg(v)), uint32_t(u))));
  f.leave();
  ret(cpu, angle);
}

// each axle's sideways speed on car a0, the centre's plus the yaw rate's
// turn at the axle's arm, and from it the axle's direction of travel and
// cornering load
void tamain_8005c4dc(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t car = cpu->a0();
  const int32_t r = mul12(s32_at(car + kObjYawRate), kTwoPi);
  const int32_t centre = s32_at(car + kObjSideSpeedCentre);
  const int32_t front = sub(centre, mul12(s16_at(car + kObjFrontAxleArm), r));
  const int32_t rear = add(centre, mul12(r, s16_at(car + kObjRearAxleArm)));
  sw(car + kObjSideSpeed, uint32_t(front));
  sw(car + kObjSideSpeed + 4, uint32_t(rear));
  sh(car + kObjTravelAngle,
     CALL_RA(tamain_8005c3e0, kCallRa, car + kObjCorneringLoad, lw(car + kObjAxleSpeed), uint32_t(front)));
  sh(car + kObjTravelAngle + 2, CALL_RA(tamain_8005c3e0, kCallRa, car + kObjCorneringLoad + 2,
                                        lw(car + kObjAxleSpeed + 4), uint32_t(rear)));
  f.leave();
}

// each axle's cornering force on car a0: the slip angle between where its
// wheels point and where it travels through the axle's curve, by its
// cornering load, cut to each wheel's grip (whose size the wheel keeps) and
// weighted by the wheel's grip weight; an axle rolling backwards measures
// from the reversed direction and pushes the other way
void tamain_8005c624(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0();
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t first = obj_wheel(car, 2 * j), second = obj_wheel(car, 2 * j + 1);
    const int32_t load = s16_at(car + kObjCorneringLoad + 2 * j);
    if (load == 0) {
      charge(cpu, 8);
      sw(car + kObjCorneringForce + 4 * j, 0);
      sh(first + kWbLatForceAbs, 0);
      sh(second + kWbLatForceAbs, 0);
      continue;
    }
    charge(cpu, 50);
    const bool backwards = s32_at(car + kObjAxleSpeed + 4 * j) <= 0;
    int32_t p = j == 0 ? s16_at(car + kObjSteerAngle) : 0;
    if (backwards) p += kHalfTurn;
    const uint32_t a = CALL_RA(tamain_8005f1d0, kCallRa, uint32_t(p), lh(car + kObjTravelAngle + 2 * j));
    const uint32_t curve = car + (j == 0 ? kObjCorneringCurveFront : kObjCorneringCurveRear);
    const int32_t k = int32_t(CALL_RA(tamain_8005bdfc, kCallRa, curve, a));
    const int32_t force = mul12_wide(k, load);
    int32_t sum = 0;
    for (const uint32_t wheel : {first, second}) {
      const int32_t grip = s16_at(wheel + kWbLoadGrip);
      int32_t F = force;
      if (F > grip) {
        F = grip;
      } else if (F < -grip) {
        F = -grip;
      }
      sh(wheel + kWbLatForceAbs, uint32_t(magnitude(F)));
      sum = add(sum, mul12(F, s32_at(wheel + kWbWheelLoad)));
    }
    sw(car + kObjCorneringForce + 4 * j, uint32_t(backwards ? neg(sum) : sum));
    loop_edge(cpu, 4, 0x8005c624);
  }
  f.leave();
}

// v0 = the holding force of an axle turning at a0 that slides sideways at
// a1: rising with the slide to its limit at 2,275, falling with the axle's
// speed to nothing at 5,690
void tamain_8005cc64(CPU* cpu) {
  charge(cpu, 4);
  const int32_t y = int32_t(cpu->a0()), x = int32_t(cpu->a1());
  if (x == 0) {
    ret(cpu, 0);
    return;
  }
  charge(cpu, 20);
  int32_t g;
  if (x >= 2276) {
    g = 8192;
  } else if (x < -2275) {
    g = -8192;
  } else {
    g = mul12(14742, x);
  }
  const int32_t h = mul12(sub(5690, magnitude(y)), 2948);
  ret(cpu, uint32_t(int16_t(mul12(g, h))));
}

// each axle's side-slip force on car a1 (object a0): its load curve at the
// slip ratio on its curve of the sideways speed (the front wheels' speed
// across their own direction), with the holding force while the axle turns
// slowly with the car; per wheel on the surface's grip and the wheel's load
// weight, adding to the wheel's side-force magnitude
void tamain_8005cd24(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t car = cpu->a0(), dyn = dynamics_scratch(cpu->a1());
  const int32_t s = s16_at(dyn + kDynSteerSin), c = s16_at(dyn + kDynSteerCos);
  const int32_t forward = s32_at(car + kObjForwardSpeed);
  auto held = [&](int32_t axle) { return within(axle, kHoldSpeed) && within(sub(forward, axle), kHoldSlip); };
  int32_t v[kWheels];

  const int32_t u = add(mul12_wide(c, s32_at(car + kObjSideSpeed)), mul12_wide(s, forward));
  int32_t k = int16_t(CALL_RA(tamain_80067d10, kCallRa, car + kObjSideLoadCurveFront,
                              lh(obj_wheel(car, 0) + kWbWheelSlip)));
  const int32_t k1 = int16_t(mul12_wide(c, k));
  int32_t m = int32_t(CALL_RA(tamain_8005be94, kCallRa, car + kObjSideSlipCurveFront, uint32_t(u)));
  v[0] = v[1] = mul12(k1, m);
  const int32_t axle0 = s32_at(car + kObjAxleSpeed);
  if (held(axle0)) v[0] = v[1] = add(v[0], holding_force(cpu, axle0, u));

  const int32_t side1 = s32_at(car + kObjSideSpeed + 4);
  k = int16_t(CALL_RA(tamain_80067d10, kCallRa, car + kObjSideLoadCurveRear, lh(obj_wheel(car, 2) + kWbWheelSlip)));
  m = int32_t(CALL_RA(tamain_8005be94, kCallRa, car + kObjSideSlipCurveRear, uint32_t(side1)));
  v[2] = v[3] = mul12(k, m);
  const int32_t axle1 = s32_at(car + kObjAxleSpeed + 4);
  if (held(axle1)) v[2] = v[3] = add(v[2], holding_force(cpu, axle1, side1));

  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t wheel = obj_wheel(car, w);
    v[w] = mul12_wide(mul12(v[w], surface_grip(wheel)), s32_at(wheel + kWbSideWeight));
  }
  sw(car + kObjLatForce, uint32_t(add(v[0], v[1])));
  sw(car + kObjLatForce + 4, uint32_t(add(v[2], v[3])));
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t at = obj_wheel(car, w) + kWbLatForceAbs;
    const int32_t total = add(s16_at(at), magnitude(v[w]));
    sh(at, uint32_t(total > kLatForceAbsLimit ? kLatForceAbsLimit : total));
    loop_edge(cpu, 9, 0x8005cd24);
  }
  f.leave();
}

// the yaw and sideways accelerations of car a1 (object a0): the front
// axle's forces turned into the car's frame, the difference of the axles'
// moments about the centre on the yaw rate over the step word (at most a
// turn each way), their sum with the wall's on the side acceleration; an
// airborne car keeps its yaw rate and has none
void tamain_8005d0dc(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t car = cpu->a0(), dyn = dynamics_scratch(cpu->a1());
  const int32_t s = s16_at(dyn + kDynSteerSin), c = s16_at(dyn + kDynSteerCos);
  const int32_t ff = add(mul12_wide(add(s32_at(car + kObjLatForce), s32_at(car + kObjCorneringForce)), c),
                         mul12_wide(add(s32_at(car + kObjTractionForce), s32_at(car + kObjBrakingForce)), s));
  const int32_t fr = add(s32_at(car + kObjCorneringForce + 4), s32_at(car + kObjLatForce + 4));
  if (lbu(car + kObjAirborne) != 0) {
    sw(car + kObjSideAccel, 0);
    return;
  }
  charge(cpu, 30);
  const int32_t moment = sub(mul12_wide(s16_at(car + kObjFrontAxleArm), ff),
                             mul12_wide(s16_at(car + kObjRearAxleArm), fr));
  const int32_t dt = s32_at(kDynamicsStep);
  int32_t yaw = add(s32_at(car + kObjYawRate),
                    step_mul_wide(dt, mul12_wide(s32_at(car + kObjInverseYawInertia), moment)));
  if (yaw > kYawRateLimit) {
    yaw = kYawRateLimit;
  } else if (yaw < -kYawRateLimit) {
    yaw = -kYawRateLimit;
  }
  sw(car + kObjYawRate, uint32_t(yaw));
  const int32_t side = sub(sub(neg(ff), s32_at(car + kObjLatForceExtra)), fr);
  sw(car + kObjSideAccel, uint32_t(mul12_wide(side, s32_at(car + kObjSideInverseMass))));
}

// the world velocity of car a0 over the step word: a held car loses its
// motion; on the ground the frame's accelerations along the body's axes,
// or a dead stop for a slow car with no cornering load and a braked axle;
// then, airborne or not, the pushes of the cars it overlaps
void tamain_8005d440(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t car = cpu->a0();
  if (lbu(car + kObjCountdownActive) != 0 || lhu(car + kObjHoldTimer) != 0 ||
      lbu(car + kObjAiMode) == kAiModeHeld) {
    sw(car + kObjLongForce, 0);
    sw(car + kObjYawRate, 0);
    sw(car + kObjVelocity, 0);
    sw(car + kObjVelocity + 4, 0);
    return;
  }
  const int32_t dt = s32_at(kDynamicsStep);
  if (lbu(car + kObjAirborne) == 0) {
    if (lw(car + kObjCorneringLoad) == 0 && within(s32_at(car + kObjForwardSpeed), kStopSpeed) &&
        (lw(car + kObjAxleDrive) & (kAxleBraked << 8 | kAxleBraked)) != 0) {
      charge(cpu, 12);
      for (const uint32_t field : {kObjYawRate, kObjVelocity, kObjVelocity + 4, kObjLongForce, kObjLongAccel,
                                   kObjSideAccel, kObjForwardSpeed, kObjSideSpeedCentre})
        sw(car + field, 0);
    } else {
      charge(cpu, 30);
      const int32_t a = step_mul_wide(s32_at(car + kObjLongAccel), dt);
      const int32_t b = step_mul_wide(s32_at(car + kObjSideAccel), dt);
      for (uint32_t j = 0; j < 2; ++j) {
        const uint32_t at = car + kObjVelocity + 4 * j;
        const int32_t d = add(mul12(a, s16_at(car + kObjAxisLong + 2 * j)), mul12(b, s16_at(car + kObjAxisLat + 2 * j)));
        sw(at, uint32_t(add(s32_at(at), d)));
      }
    }
  }
  const int32_t px = s32_at(car + kObjOverlapPush), pz = s32_at(car + kObjOverlapPush + 4);
  if (px == 0 && pz == 0) return;
  charge(cpu, 24);
  const int32_t k = s32_at(car + kObjSideInverseMass);
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t at = car + kObjVelocity + 4 * j;
    const int32_t p = j == 0 ? px : pz;
    sw(at, uint32_t(add(s32_at(at), step_mul_wide(mul12_wide(p, k), dt))));
  }
}
