// The AI driver: every frame an AI car's steering, throttle and brake
// words, as a player's pads would give them. It steers at its target on
// the racing line by pure pursuit (the yaw rate it wants against the one it
// has), with a slew limit; sets the pedals from the corner speeds and the
// braking point; turns a car round that faces away from its target; parks
// a stopping car; holds the pit lane's speeds; moves to a neighbouring line
// when another car is in the way; and corrects the pedals for locking
// wheels, spinning wheels, steering overload and counter-steer. A small
// routine keeps the engine revving while a car waits at the start or in
// its pit box.
#include "game/common/cars/fixed.h"
#include "game/hooks/ai.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/physics/scratch.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

#include <initializer_list>

namespace {

using course_maths::abs32;
using course_maths::angle;
using course_maths::cosine;
using course_maths::sine;
using physics::mul12;
using physics::mul12_wide;

constexpr int32_t kFull = 4096;
constexpr int32_t kSteerMost = 512;
constexpr uint32_t kHoldClock = 6000;           // two seconds of race clock held straight
constexpr int32_t kTurnBack = 683, kOnTarget = 341;  // 60 and 30 degrees
constexpr int32_t kDriveOut = 5691, kReverseBelow = 2277, kRollingBack = -2275;
constexpr int32_t kTravelSpeed = 5690;          // from it the pursuit goes by the direction of travel
constexpr int32_t kDirectEdge = 227, kDirectGain = 9238;
constexpr int32_t kStandStill = 1137;
constexpr int32_t kPursuitGain = 1304;          // 2 lat v / d^2 in angle units
constexpr int32_t kCurveReach = 11380, kCurveLead = 2276;
constexpr int32_t kCounterSteer = 22, kCounterYaw = 227;
constexpr int32_t kLookBox = 0x80000, kLookLane = 0xa0000;

int16_t s16(uint32_t at) { return int16_t(lhu(at)); }
int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t neg(int32_t a) { return int32_t(0u - uint32_t(a)); }
int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// One axle's anti-lock: its brake word scaled down as its locking wheel's
// value passes the threshold.
void anti_lock_axle(uint32_t car, uint32_t brake, uint32_t first_wheel, uint32_t threshold, uint32_t gain,
                    uint32_t base) {
  const int32_t b = s16(car + brake);
  if (b == 0) return;
  int32_t m = -kFull;
  for (uint32_t w = first_wheel; w < first_wheel + 2; ++w) {
    const uint32_t wheel = obj_wheel(car, w);
    if (lbu(wheel + kWbContact) != 0 && s16(wheel + kWbWheelSlip) > m) m = s16(wheel + kWbWheelSlip);
  }
  const int32_t t = mul12(sub(m, s16(car + threshold)), int32_t(lw(car + gain)));
  sh(car + brake, uint32_t(mul12(b, clamp(sub(int32_t(lw(base)), t), 0, kFull))));
}

// What the frame's steering asks for and how the pedals go with it.
struct Demand {
  int32_t steer = 0;
  int32_t drive = 0;      // 1 forward along the line, 0 brake, -1 reverse
  bool full_brake = false;
  int32_t overload = 0;   // the pursuit's demand over its limit, 4.12
};

// Steps 4 to 7: the target, the recovery manoeuvre, the direction and the
// steering demand; the target's offset goes through the two guest words at
// `offset`.
Demand steer_demand(CPU* cpu, uint32_t car, uint32_t params, uint32_t offset) {
  Demand d;
  const uint32_t heading = uint32_t(int32_t(s16(car + kObjHeading)));
  const uint32_t state = lbu(car + kObjAiState);
  const int32_t speed = int32_t(lw(car + kObjForwardSpeed));
  uint32_t look;
  if (state == kAiPitBox) {
    look = kLookBox;
  } else if (state == kAiPitLane && lbu(car + kObjPitSpeed) != 0) {
    look = kLookLane;
  } else {
    look = CALL_RA(tamain_80053018, kCallRa, params, uint32_t(speed));
  }
  CALL_RA(tamain_80055bd4, kCallRa, car, look, offset, offset + 4);
  const int32_t dx = int32_t(lw(offset)), dz = int32_t(lw(offset + 4));
  const int32_t bearing = int32_t(
      CALL_RA(tamain_8005f1d0, kCallRa, uint32_t(angle(cpu, neg(dx), dz)), heading));
  const int32_t e = abs32(bearing);
  uint32_t recovery = lbu(car + kObjRecovery);
  const uint32_t contact = lbu(car + kObjContactBits);
  if (recovery == 0) {
    if (e >= kTurnBack) recovery = 1;
  } else if (recovery == 1) {
    if (e < kOnTarget) {
      recovery = speed < kDriveOut ? 2 : 0;
    } else if (contact & kContactBehind) {
      recovery = 2;
    }
  } else if (recovery == 2) {
    if (e >= kOnTarget || speed < kDriveOut) {
      if (contact & kContactAhead) recovery = 1;
    } else {
      recovery = 0;
    }
  }
  sb(car + kObjRecovery, recovery);
  int32_t dir;
  if (recovery != 0 && recovery != 2 && e >= kOnTarget) {
    if (speed < kReverseBelow) {
      dir = -1, d.drive = -1, d.full_brake = false;
    } else {
      dir = 1, d.drive = 0, d.full_brake = true;
    }
  } else if (speed < kRollingBack) {
    dir = -1, d.drive = 0, d.full_brake = true;
  } else {
    dir = 1, d.drive = 1, d.full_brake = false;
  }
  int32_t s;
  if (d.drive == 1) {
    const int32_t d2 = add(mul12_wide(dx, dx), mul12_wide(dz, dz));
    const int32_t vx = int32_t(lw(car + kObjVelocity)), vz = int32_t(lw(car + kObjVelocity + 4));
    const int32_t ax = abs32(vx), az = abs32(vz);
    const int32_t v = sub(add(ax, az), (ax < az ? ax : az) >> 1);
    int32_t ux = neg(sine(heading)), uz = cosine(heading);
    if (v >= kTravelSpeed) {
      const uint32_t travel = uint32_t(angle(cpu, neg(vx), vz));
      ux = neg(sine(travel)), uz = cosine(travel);
    }
    const int32_t lat = sub(mul12(dx, uz), mul12(dz, ux));
    const int32_t n = mul12_wide(lat, v);
    const int32_t q = course_maths::divide64(cpu, int64_t(n) * 4096, d2);
    const int32_t w = mul12_wide(q, kPursuitGain);
    const int32_t c = speed >= 0 ? neg(w) : w;
    const int32_t y = int32_t(lw(car + kObjYawRate));
    const int32_t g = s16(params + kAiSteerGain), most = s16(car + kObjSteerLimit);
    s = 0;
    if (c > 0 && c >= y) {
      s = mul12(sub(c, y), g);
      if (s > most) d.overload = physics::div_unguarded(cpu, int32_t(uint32_t(s) * 4096), most, 0x80055d18), s = most;
    } else if (c < 0 && y >= c) {
      s = mul12(sub(c, y), g);
      if (s < neg(most))
        d.overload = physics::div_unguarded(cpu, int32_t(uint32_t(neg(s)) * 4096), most, 0x80055d18), s = neg(most);
    }
    s = clamp(add(s, s16(car + kObjSteerOffset)), -kSteerMost, kSteerMost);
  } else if (bearing < -kDirectEdge) {
    s = -kSteerMost;
  } else if (bearing >= kDirectEdge + 1) {
    s = kSteerMost;
  } else {
    s = mul12(bearing, kDirectGain);
  }
  d.steer = dir == -1 ? neg(s) : s;
  return d;
}

// The line-3 rule: by line 4's marks, the speeds beside the pit lane
// (lower up to its entry, lower still along it) while stops are on and the
// car is not on its last lap; the default elsewhere, and without a line 4.
void pit_side_speeds(uint32_t car, int32_t& now, int32_t& ahead, uint32_t& cls) {
  const uint32_t lane = course_maths::line_entry(kLinePitLane);
  if (lane == 0 || ai_last_lap(car) || lw(kPitStops) == 0) return;
  const int32_t length = course_maths::course_length();
  int32_t pos = int32_t(lw(car + kObjCourseProgress));
  if (pos < int32_t(quot_s(uint32_t(length), 2))) pos = add(pos, length);
  auto mark = [&](int32_t i) { return int32_t(lw(lane + kLinePoints + kLinePointBytes * uint32_t(i) + kLpDistance)); };
  const int32_t n = int32_t(lw(lane));
  if (pos < mark(1)) {
    now = now < kPitEntrySpeed ? now : kPitEntrySpeed;
    ahead = ahead < kPitEntrySpeed ? ahead : kPitEntrySpeed;
    cls = kSegBrakeOnArc;
  } else if (pos < mark(2) || pos < mark(n - 3)) {
    now = ahead = kPitSideSpeed;
    cls = kSegBrakeOnStraight;
    sb(car + kObjPitSpeed, 1);
  }
}

// Steps 10 and 11: the forward pedals by the class of the segment, then a
// move to a neighbouring line when another car is in the way (or back to
// the line the cars return to when none is near).
void forward_pedals(CPU* cpu, uint32_t car) {
  sb(car + kObjPitSpeed, 0);
  const uint32_t k = lbu(car + kObjRacingLine);
  const bool may_change = k != kLinePitSide && k != kLinePitLane;
  int32_t now = int32_t(lw(car + kObjCornerSpeedNow)), ahead = int32_t(lw(car + kObjCornerSpeed));
  uint32_t cls = lbu(car + kObjSegment);
  if (k == kLinePitLane) {
    now = ahead = kPitLaneSpeed, cls = kSegBrakeOnStraight;
    sb(car + kObjPitSpeed, 1);
  } else if (k == kLinePitSide) {
    pit_side_speeds(car, now, ahead, cls);
  }
  const int32_t speed = int32_t(lw(car + kObjForwardSpeed));
  auto curve = [&](int32_t t, int32_t base, int32_t gain) {
    return int32_t(CALL_RA(tamain_80055b6c, kCallRa, uint32_t(speed), uint32_t(t - kCurveLead), uint32_t(base),
                           uint32_t(gain)));
  };
  auto pedal = [&](int32_t t, int32_t gain, int32_t brake_base) {
    sh(car + kObjThrottleCommand, uint32_t(curve(t, 3072, gain)));
    if (t < speed && s16(car + kObjThrottleCommand) == 0) {
      const int32_t b = mul12(int32_t(lhu(car + kObjBrakeStrength)), curve(ahead, brake_base, kFull));
      sh(car + kObjBrakeRear, uint32_t(b));
      sh(car + kObjBrakeFront, uint32_t(b));
    }
    const int32_t th = s16(car + kObjThrottleCommand);
    sb(car + kObjMidThrottle, th != 0 && th != kFull ? 1 : 0);
  };
  switch (cls) {
    case kSegStraight: sh(car + kObjThrottleCommand, kFull); break;
    case kSegArc: pedal(now, -2048, -8192); break;
    case kSegBrakeOnStraight: pedal(ahead, -8192, 0); break;
    case kSegBrakeOnArc: pedal(ahead, -4096, -2048); break;
    default: break;
  }
  if (k == kLinePitSide) {
    if (lb(car + kObjProximity + 3) != 0 && lb(car + kObjProximity + 1) != 0)
      sh(car + kObjThrottleCommand, uint32_t(s16(car + kObjThrottleCommand) / 2));
  } else if (may_change) {
    const uint32_t none = uint32_t(-1);
    uint32_t r = none;
    bool chosen = false;
    if (lw(car + kObjLookAside) != 0) {
      if (lb(car + kObjProximity + 1) == 0 && (r = CALL_RA(tamain_80053b94, kCallRa, k)) != none) {
        chosen = true;
      } else if (lb(car + kObjProximity + 2) == 0 && (r = CALL_RA(tamain_80053b2c, kCallRa, k)) != none) {
        chosen = true;
      }
    }
    if (!chosen) {
      r = none;
      int32_t sum = 0;
      for (uint32_t i = 0; i < 5; ++i) sum += int32_t(lb(car + kObjProximity + i));
      const bool left = lb(car + kObjProximity + 3) != 0, right = lb(car + kObjProximity + 4) != 0;
      if (sum == 0) {
        r = CALL_RA(tamain_80053bfc, kCallRa, k);
      } else if (left != right) {
        r = left ? CALL_RA(tamain_80053b2c, kCallRa, k) : CALL_RA(tamain_80053b94, kCallRa, k);
      }
    }
    if (r != none) CALL_RA(tamain_80054dc8, kCallRa, car, r);
  }
}

}  // namespace

// the anti-lock brakes of car a0: each axle's brake command scaled down as
// its most locked wheel in contact passes the axle's threshold
void tamain_80055748(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t car = cpu->a0();
  anti_lock_axle(car, kObjBrakeFront, 0, kObjAntiLockFront, kObjAntiLockGain, kAntiLockBase);
  anti_lock_axle(car, kObjBrakeRear, 2, kObjAntiLockRear, kObjAntiLockGain + 4, kAntiLockBase + 4);
}

// the traction aid of car a0: its throttle command scaled by how far its
// least gripping wheel in contact lies from the threshold, once the engine
// runs at half its limit
void tamain_800558f0(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t car = cpu->a0();
  const uint32_t state = lbu(car + kObjTractionState);
  const int32_t throttle = s16(car + kObjThrottleCommand);
  if (lbu(car + kObjTractionAid) != 1 || (state >= 2 && state <= 4) ||
      s16(car + kObjRpm) < int32_t(lhu(car + kObjEngineLimit) >> 1) || throttle == 0)
    return;
  int32_t m = kFull;
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t wheel = obj_wheel(car, w);
    if (lbu(wheel + kWbContact) != 0 && s16(wheel + kWbWheelSlip) < m) m = s16(wheel + kWbWheelSlip);
  }
  const int32_t front = s16(car + kObjTractionFront), rear = s16(car + kObjTractionRear);
  const int32_t t = front < rear ? front : rear;
  const int32_t f = add(mul12(int32_t(lw(kTractionGain)), sub(m, t)), int32_t(lw(kTractionBase)));
  sh(car + kObjThrottleCommand, uint32_t(mul12(throttle, clamp(f, 0, kFull))));
}

// the throttle of car a0 (slot a1) waiting at the start or in its box, a2
// steps before it goes: kept around the engine speed it holds, then, in the
// last second, on and off to launch; no brake, wheels straight
void tamain_80055a2c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t car = cpu->a0();
  sb(gear_request(cpu->a1()) + kGrClutchRequest, 0);
  const int32_t rpm = s16(car + kObjRpm);
  const int32_t span = int32_t(lhu(car + kObjPrestartSpan)), hold = int32_t(lhu(car + kObjEngineLimit));
  if (int32_t(lw(kStepRate)) < int32_t(cpu->a2())) {
    if (lbu(car + kObjLaunch) != 0 && rpm >= (span + hold) >> 1) sb(car + kObjLaunch, 0);
    if (lbu(car + kObjLaunch) == 0 && rpm < 2 * hold - span) sb(car + kObjLaunch, 1);
    sh(car + kObjThrottleApplied, lbu(car + kObjLaunch) != 0 ? kFull : 0);
  } else {
    const int32_t q = physics::div_unguarded(cpu, int32_t(uint32_t(rpm - hold) * 8192), span, 0x80055a2c);
    sh(car + kObjThrottleApplied, uint32_t(2560 - q));
    const int32_t t = s16(car + kObjThrottleApplied);
    if (t >= kFull + 1) sh(car + kObjThrottleApplied, kFull);
    if (t < 0) sh(car + kObjThrottleApplied, 0);
  }
  sh(car + kObjThrottleCommand, lhu(car + kObjThrottleApplied));
  sh(car + kObjBrakeApplied, 0);
  sh(car + kObjBrakeRear, 0);
  sh(car + kObjBrakeFront, 0);
  sh(car + kObjSteering, 0);
}

// the pedal curve: base a2 plus gain a3 times the speed a0 over the target
// a1 (the difference within +-11,380), within 0 .. 4,096
void tamain_80055b6c(CPU* cpu) {
  charge(cpu, 16);
  const int32_t x = clamp(sub(int32_t(cpu->a0()), int32_t(cpu->a1())), -kCurveReach, kCurveReach);
  ret(cpu, uint32_t(clamp(add(int32_t(cpu->a2()), mul12(x, int32_t(cpu->a3()))), 0, kFull)));
}

// drives AI car a0 (scratchpad slot a1) for one frame: steering towards
// its target, slewed; pedals by its state and segment; the corrections
void tamain_80055d18_orig(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  const uint32_t car = cpu->a0(), slot = cpu->a1(), offset = f.sp() + 16;
  const uint32_t params = lw(car + kObjAiParams);
  Demand d;
  const uint32_t entry_state = lbu(car + kObjAiState);
  if (entry_state != kAiStoppingStraight && entry_state != kAiParked) {
    if (lbu(car + kObjRacingLine) != kLinePitLane) CALL_RA(tamain_80054a60, kCallRa, car);
    if (lbu(car + kObjHoldStraight) != 0 || lw(kRaceClock) < kHoldClock) {
      d.drive = 1;
    } else {
      d = steer_demand(cpu, car, params, offset);
    }
  }
  if (lb(car + kObjDriverKind) == 2 || lbu(car + kObjAiState) != 0) {
    const int32_t step = int32_t(uint32_t(int32_t(s16(car + kObjSteerSpeed))) * lw(kDynamicsStep));
    const int32_t k = physics::div_pow2(step, 16), c = s16(car + kObjSteering);
    if (c < d.steer) {
      sh(car + kObjSteering, uint32_t(c + k));
      if (d.steer < s16(car + kObjSteering)) sh(car + kObjSteering, uint32_t(d.steer));
    } else if (c > d.steer) {
      sh(car + kObjSteering, uint32_t(c - k));
      if (s16(car + kObjSteering) < d.steer) sh(car + kObjSteering, uint32_t(d.steer));
    }
  }
  const uint32_t state = lbu(car + kObjAiState);
  auto set = [&](std::initializer_list<uint32_t> fields, uint32_t v) {
    for (uint32_t at : fields) sh(car + at, v);
  };
  if (state == kAiParked) {
    set({kObjThrottleApplied, kObjBrakeApplied, kObjThrottleCommand, kObjBrakeFront, kObjBrakeRear}, 0);
    f.leave();
    return;
  }
  if (state == kAiStopping || state == kAiStoppingStraight) {
    set({kObjThrottleApplied, kObjThrottleCommand}, 0);
    const int32_t along = int32_t(lw(car + kObjForwardSpeed)), across = int32_t(lw(car + kObjSideSpeedCentre));
    if (along >= -kStandStill && along <= kStandStill && across >= -kStandStill && across <= kStandStill) {
      set({kObjBrakeApplied, kObjBrakeFront, kObjBrakeRear}, 0);
      CALL_RA(tamain_80054de8, kCallRa, car, kAiParked);
      f.leave();
      return;
    }
    set({kObjBrakeApplied, kObjBrakeFront, kObjBrakeRear}, kFull);
    CALL_RA(tamain_80055748, kCallRa, car);
  } else {
    set({kObjThrottleCommand, kObjBrakeFront, kObjBrakeRear, kObjThrottleApplied, kObjBrakeApplied}, 0);
    if (d.drive == 1) {
      forward_pedals(cpu, car);
      sh(car + kObjThrottleApplied, lhu(car + kObjThrottleCommand));
      sh(car + kObjBrakeApplied, lhu(car + kObjBrakeFront));
      CALL_RA(tamain_800558f0, kCallRa, car);
      CALL_RA(tamain_80055748, kCallRa, car);
      if (lb(car + kObjDriverKind) == 2 || lbu(car + kObjAiState) != 0)
        sb(gear_request(slot) + kGrReverseRequest, 0);
    } else {
      sb(gear_request(slot) + kGrReverseRequest, d.drive == -1 ? 1 : 0);
      sh(car + kObjThrottleCommand, d.drive == -1 ? kFull : 0);
      set({kObjBrakeRear, kObjBrakeFront}, d.full_brake ? kFull : 0);
      sh(car + kObjThrottleApplied, lhu(car + kObjThrottleCommand));
      sh(car + kObjBrakeApplied, lhu(car + kObjBrakeFront));
      CALL_RA(tamain_80055748, kCallRa, car);
    }
  }
  if (d.overload != 0 && lbu(car + kObjGear) >= 2) {
    const int32_t x = d.overload - kFull;
    const int32_t c = mul12(s16(params + kAiOverloadThrottle), x);
    const int32_t t = mul12(c >= kFull ? 0 : kFull - c, s16(car + kObjThrottleCommand));
    set({kObjThrottleCommand, kObjThrottleApplied}, uint32_t(t));
    sh(car + kObjBrakeFront, lhu(car + kObjBrakeFront) + uint32_t(mul12(s16(params + kAiOverloadBrake), x)));
    if (s16(car + kObjBrakeFront) > kFull) sh(car + kObjBrakeFront, kFull);
    set({kObjBrakeApplied, kObjBrakeRear}, lhu(car + kObjBrakeFront));
    CALL_RA(tamain_80055748, kCallRa, car);
  }
  if (lbu(car + kObjTractionState) == 0) {
    const int32_t a = s16(car + kObjSteering), y = int32_t(lw(car + kObjYawRate));
    if ((a > kCounterSteer && y < -kCounterYaw) || (a < -kCounterSteer && y >= kCounterYaw + 1)) {
      const int32_t m = abs32(a);
      const int32_t z = m < kCounterYaw + 1 ? m * 4096 / kCounterYaw : kFull;
      set({kObjThrottleCommand, kObjThrottleApplied}, uint32_t(mul12(s16(car + kObjThrottleCommand), kFull - z / 2)));
    }
  }
  f.leave();
}

// the driver's entry, patched by the smart AI
void tamain_80055d18(CPU* cpu) { hook_stub(cpu, hook_ai_drive, tamain_80055d18_orig, HookGate::kOffInBothModes); }
