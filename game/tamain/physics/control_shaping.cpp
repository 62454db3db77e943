// A player's input turned into the car's controls for one frame: steering
// limits from the speed and from where the front axle travels, the steering
// angle (straight from an analogue input, through a spring and damper that
// stop at the target for a digital one), the pedals shaped or ramped, and
// the gear request the drive train reads later in the frame.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race/control_record.h"
#include "runtime/guest.h"

using physics::div_pow2;
using physics::mul12;
using physics::step_mul;

namespace {

constexpr int32_t kOne = 4096;

// The steering limit curve's argument: forward speed x 461 / 4,096, at most
// 32,767.
constexpr int32_t kLimitSpeedScale = 461;
constexpr int32_t kLimitArgMax = 32767;
// From this forward speed a sliding front axle moves the limit on its side.
constexpr int32_t kSlideSpeed = 34140;
// 10 km/h: beyond it either way an open clutch is asked to engage.
constexpr int32_t kClutchSpeed = 11380;

int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t neg(int32_t a) { return int32_t(0 - uint32_t(a)); }

// A digital demand's ramp of one frame: up by its rise step to at most
// 4,096, or down by its fall step to at least 0, each tested as stored.
// The step of car i lies in the row's entry i: a car index above 1 reads
// the next row's.
void ramp(uint32_t at, bool rise, uint32_t rise_row, uint32_t fall_row, uint32_t i) {
  const uint32_t step = lhu(kPedalRates + (rise ? rise_row : fall_row) + 2 * i);
  if (rise) {
    sh(at, lhu(at) + step);
    if (int16_t(lhu(at)) > kOne) sh(at, kOne);
  } else {
    sh(at, lhu(at) - step);
    if (int16_t(lhu(at)) < 0) sh(at, 0);
  }
}

// An analogue pedal's demand: 0 stays 0, else 7/8 of it above 512.
void pedal(uint32_t at, int32_t value) {
  sh(at, uint32_t(value));
  if ((value & 0xFFFF) != 0) sh(at, uint32_t(div_pow2(int32_t(uint32_t(value) * 7 * 512), 12) + 512));
}

}  // namespace

// shapes DriveInput a1 into the controls of player car a0 (index a3) and
// its GearRequest a2: steering limits, steering, throttle, brake, shift,
// extra brake, clutch
void tamain_80065488(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), input = cpu->a1(), request = cpu->a2(), i = cpu->a3();
  const int32_t speed = s32_at(car + kObjForwardSpeed);
  const int32_t travel = s16_at(car + kObjTravelAngle);

  // The steering limits: the speed's curve limit, on one side moved to
  // where a sliding front axle travels, up to angle_term_b.
  int32_t x = 0;
  if (speed > 0) {
    x = mul12(speed, kLimitSpeedScale);
    if (x > kLimitArgMax) x = kLimitArgMax;
  }
  const int32_t limit = int16_t(CALL_RA(tamain_80067d10, kCallRa, car + kObjAngleLimitCurve, uint32_t(x)));
  charge(cpu, 20);
  const int32_t peak = s16_at(car + kObjPeakGripAngle);
  const int32_t m = limit < peak ? limit : peak;
  const int32_t most = s16_at(car + kObjAngleTermB);
  if (speed < kSlideSpeed || (-m <= travel && travel <= m)) {
    sh(car + kObjSteerLimitHigh, uint32_t(limit));
    sh(car + kObjSteerLimitLow, uint32_t(-limit));
  } else if (travel > 0) {
    sh(car + kObjSteerLimitHigh, uint32_t(travel < most ? travel : most));
    sh(car + kObjSteerLimitLow, uint32_t(-limit));
  } else if (travel < 0) {
    sh(car + kObjSteerLimitHigh, uint32_t(limit));
    sh(car + kObjSteerLimitLow, uint32_t(travel > -most ? travel : -most));
  }
  const int32_t high = s16_at(car + kObjSteerLimitHigh), low = s16_at(car + kObjSteerLimitLow);

  const uint32_t flags = lhu(input + kDiAnalogue);
  const int32_t s = s16_at(input + kDiSteer);
  if (flags & kAnSteer) {
    int32_t a;
    if (flags & kAnSteerCurve) {
      const uint32_t size = uint32_t(s < 0 ? -s : s) & 0xFFFF;
      a = int16_t(CALL_RA(tamain_80067d10, kCallRa, kSteerResponseCurve, size));
    } else {
      a = int32_t(sra(uint32_t(s) * uint32_t(s), 12));
    }
    if (s < 0) a = neg(a);
    sh(car + kObjSteerAngle, uint32_t(a >= 0 ? mul12(a, high) : mul12(neg(a), low)));
  } else {
    // Digital: a spring toward the target, damped, with extra centring
    // when released; the angle stops at the target when it reaches it.
    charge(cpu, 30);
    const int32_t target = s > 0 ? high : s < 0 ? low : 0;
    const int32_t h = s16_at(car + kObjSteerAngle), r = s16_at(car + kObjSteerRate);
    const int32_t step = s32_at(kDynamicsStep);
    int32_t a = sub(mul12(sub(target, h), s32_at(kSteerSpringGain)), mul12(r, s32_at(kSteerDampingGain)));
    if (target == 0) a = sub(a, mul12(h, s32_at(kSteerCentringGain)));
    sh(car + kObjSteerRate, uint32_t(add(r, step_mul(a, step))));
    const int32_t n = add(h, step_mul(s16_at(car + kObjSteerRate), step));
    if ((target > 0 && n > target) || (target < 0 && n < target) || (h < target && target <= n) ||
        (h > target && target >= n)) {
      sh(car + kObjSteerAngle, uint32_t(target));
      sh(car + kObjSteerRate, 0);
    } else {
      sh(car + kObjSteerAngle, uint32_t(n));
    }
  }

  charge(cpu, 40);
  const uint32_t hold = lhu(car + kObjHoldTimer);
  const bool reverse = lbu(input + kDiReverse) != 0;
  if (flags & kAnThrottle) {
    sb(request + kGrReverseRequest, reverse ? 1 : 0);
    pedal(car + kObjThrottleRequest, reverse ? kOne : s16_at(input + kDiThrottle));
  } else if (reverse && hold == 0) {
    sb(request + kGrReverseRequest, 1);
    ramp(car + kObjThrottleRequest, true, kThrottleRise, kThrottleFall, i);
  } else {
    sb(request + kGrReverseRequest, 0);
    ramp(car + kObjThrottleRequest, s16_at(input + kDiThrottle) != 0, kThrottleRise, kThrottleFall, i);
  }

  if (flags & kAnBrake)
    pedal(car + kObjBrakeRequest, s16_at(input + kDiBrake));
  else
    ramp(car + kObjBrakeRequest, s16_at(input + kDiBrake) != 0, kBrakeRise, kBrakeFall, i);

  sb(request + kGrShiftRequest, hold == 0 ? lbu(input + kDiGear) : 0);

  ramp(car + kObjExtraBrakeInput, lbu(input + kDiExtraBrake) != 0, kExtraBrakeRise, kExtraBrakeFall, i);

  // The clutch: none while the car is held, nor with the handbrake full on
  // a car that declutches for it; an open clutch engages above its rpm or
  // beyond 10 km/h unless the brake is full; an engaged one lets go below
  // idle.
  uint32_t clutch = 0;
  if (lbu(car + kObjCountdownActive) != 0 || hold != 0 || lbu(car + kObjAiMode) == kAiModeHeld) {
    clutch = 0;
  } else if (lbu(car + kObjHandbrakeDeclutch) == 1 && s16_at(car + kObjExtraBrakeInput) == kOne) {
    clutch = 0;
  } else if (lbu(car + kObjClutchState) == 0) {
    const int32_t rpm = s16_at(car + kObjRpm);
    if (s16_at(car + kObjBrakeRequest) != kOne &&
        (int32_t(lhu(car + kObjClutchEngageRpm)) < rpm || speed < -kClutchSpeed || speed > kClutchSpeed))
      clutch = 1;
  } else {
    clutch = s16_at(car + kObjRpm) < int32_t(lhu(car + kObjIdleRpm)) ? 0 : 1;
  }
  sb(request + kGrClutchRequest, clutch);
  f.leave();
}
