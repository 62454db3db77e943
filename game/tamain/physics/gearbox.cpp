// The engine against the clutch and the gearbox: with the clutch in the
// engine turns with the driven axle through the gear, while it slips the
// clutch locks once the engine meets the axle, with the clutch out the engine
// revs on its own torque above idle; then the gear the car asks for, by the
// driver's shift requests (manual) or by speed, rpm and wheel slip
// (automatic), and the gear change it starts.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12_wide;
using physics::step_mul_wide;

namespace {

constexpr uint32_t kNoGear = 0xFFFFFFFF;  // the gear selection's "no change"

// 1 km/h as a speed: the automatic gearbox leaves reverse above it and
// takes first gear below it under throttle.
constexpr int32_t kWalkingSpeed = 1138;

inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }

// rpm as an engine speed, rev/s in 4.12 (a u16 rpm plus a little: no overflow)
inline int32_t rpm_speed(uint32_t rpm) { return int32_t(rpm * 4096 / 60); }

// Whether wheel w grips enough for an upshift: on the ground and slipping
// past the threshold.
bool upshift_wheel(uint32_t car, uint32_t w, uint32_t threshold) {
  const uint32_t wheel = obj_wheel(car, w);
  return lbu(wheel + kWbContact) != 0 && int32_t(lh(wheel + kWbWheelSlip)) > int32_t(lh(threshold));
}

}  // namespace

// the engine speed of car a1 (object a0) for the frame: tied to the driven
// axle with the clutch in, locking a slipping clutch once the engine meets
// the axle, revving on its own torque above idle with the clutch out, and
// kept within the rev limit; then the gear the gear selection asks for,
// which puts a closed clutch back to slipping
void tamain_8005b438(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), i = cpu->a1();
  const uint32_t state = lbu(car + kObjClutchState);
  const uint32_t engine = car + kObjEngineSpeed;
  if (state != 0) {
    const uint32_t g = lbu(car + kObjGear);
    const uint32_t layout = lbu(car + kObjDriveLayout);
    int32_t e = 0;
    if (layout < kDriveLayouts) {
      const uint32_t target = lw(kLayoutEngineAxle + 4 * layout);
      uint32_t speed;
      switch (target) {
        case kEngineAxleRear: speed = lw(car + kObjAxleSpeed + 4); break;
        case kEngineAxleFront: speed = lw(car + kObjAxleSpeed); break;
        default: f.leave(); rt_jump(cpu, target); return;
      }
      e = mul12_wide(s32_at(car + kObjGearRatio + 4 * g), int32_t(speed));
    }
    if (g == 0) e = int32_t(0 - uint32_t(e));
    if (state == 1) {
      sw(engine, uint32_t(e));
    } else if (state == 2 || state == 3) {
      const uint32_t dyn = dynamics_scratch(i);
      const int32_t y = s32_at(dyn + kDynClutchAxleSpeed), z = s32_at(dyn + kDynClutchEngineSpeed);
      const int32_t r = s32_at(engine);
      if (y == z || (y > z && r >= e) || (y < z && r <= e)) {
        sb(car + kObjClutchState, 1);
        sw(engine, uint32_t(e));
      }
    }
    const int32_t v = s32_at(engine);
    const int32_t cap = rpm_speed(lhu(car + kObjRevLimitRpm) + 10);
    if (v < 0) {
      sw(engine, 0);
    } else if (v > cap) {
      sw(engine, uint32_t(cap));
    }
  } else {
    const int32_t t = int32_t(CALL_RA(tamain_80067570, kCallRa, car, i));
    const int32_t x = mul12_wide(t, s32_at(car + kObjEngineRevGain));
    const int32_t d = step_mul_wide(int32_t(lw(kDynamicsStep)), x);
    const int32_t v = int32_t(lw(engine) + uint32_t(d));
    const int32_t idle = rpm_speed(lhu(car + kObjIdleRpm));
    sw(engine, uint32_t(v < idle ? idle : v));
  }
  const uint32_t g = CALL_RA(tamain_800678a4, kCallRa, car, gear_request(i));
  if (g != kNoGear) {
    if (lbu(car + kObjClutchState) != 0) sb(car + kObjClutchState, 3);
    sb(car + kObjGear, g);
  }
  f.leave();
}

// v0 = the gear car a0 asks for with its GearRequest a1, or -1 to keep its
// gear: first while the hold timer runs; a manual gearbox shifts once per
// press of the shift request; an automatic one by speed, by over-speed for
// the gear, and by rpm, a downshift of a computer driver waiting for the
// shift latch and an upshift for the layout's wheels to slip
void tamain_800678a4(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), request = cpu->a1();
  const uint32_t g = lbu(car + kObjGear);
  const uint32_t count = lbu(car + kObjGearCount);
  const uint32_t latch = car + kObjShiftLatch;
  auto done = [&](uint32_t gear) {
    f.leave();
    ret(cpu, gear);
  };
  if (lhu(car + kObjHoldTimer) != 0) return done(g == 1 ? kNoGear : 1);
  const bool ai = lbu(car + kObjAiMode) != 0;
  const uint32_t mode = ai ? 0 : lbu(car + kObjGearboxMode);
  if (mode > 1) return done(kNoGear);
  if (lbu(request + kGrReverseRequest) != 0) return done(g == 0 ? kNoGear : 0);

  if (mode == 1) {
    if (g == 0 && lh(car + kObjThrottleRequest) != 0) return done(1);
    const int32_t shift = int8_t(lbu(request + kGrShiftRequest));
    if (lbu(latch) != 0) {
      // held: the latch stays up until the request is released
      const uint32_t left = lbu(latch) - 1;
      sb(latch, left);
      if (left == 0 && shift != 0) sb(latch, 1);
      return done(kNoGear);
    }
    if (shift > 0 && g < count) {
      sb(latch, 1);
      return done(g + 1);
    }
    if (shift < 0 && g > 1) {
      sb(latch, 1);
      return done(g - 1);
    }
    return done(kNoGear);
  }

  const int32_t speed = s32_at(car + kObjForwardSpeed);
  if (g == 0 && speed >= kWalkingSpeed + 1) return done(1);
  if (lh(car + kObjThrottle) != 0 && speed < kWalkingSpeed) return done(g == 1 ? kNoGear : 1);
  if (g > 0 && g < count) {
    // over-speed: faster than the rev limit and 1,000 allow in this gear
    const uint64_t n = uint64_t(uint32_t(rpm_speed(lhu(car + kObjRevLimitRpm) + 1000))) << 12;
    const uint32_t ratio = lw(car + kObjGearRatio + 4 * g);
    const int32_t limit = int32_t(
        CALL_RA(tamain_8001e4a8, kCallRa, uint32_t(n), uint32_t(n >> 32), ratio, sra(ratio, 31)));
    if (limit < speed) return done(g + 1);
  }
  if (lbu(car + kObjClutchState) != 1 || g == 0) return done(kNoGear);
  int32_t up, down;
  if (g == 1) {
    if (count == 1) return done(kNoGear);
    up = int32_t(lhu(car + kObjUpshiftRpm + 2));
    down = int32_t(0x80000001);  // no downshift from first
  } else {
    up = g < count ? int32_t(lhu(car + kObjUpshiftRpm + 2 * g)) : 0x7FFFFFFF;
    down = int32_t(lhu(car + kObjDownshiftRpm + 2 * g));
  }
  const int32_t rpm = int32_t(lh(car + kObjRpm));
  if (rpm < down) {
    const bool waits = int8_t(lbu(car + kObjDriverKind)) == 2 || ai;
    return done(waits && lbu(latch) != 0 ? kNoGear : g - 1);
  }
  if (rpm <= up) return done(kNoGear);

  const uint32_t layout = lbu(car + kObjDriveLayout);
  if (layout >= kDriveLayouts) return done(kNoGear);
  const uint32_t target = lw(kLayoutUpshiftWheels + 4 * layout);
  const uint32_t front = car + kObjUpshiftGripFront, rear = car + kObjUpshiftGripRear;
  bool passes;
  switch (target) {
    case kUpshiftRear:
      passes = upshift_wheel(car, 2, rear) || upshift_wheel(car, 3, rear);
      break;
    case kUpshiftAll:
      passes = upshift_wheel(car, 2, rear) || upshift_wheel(car, 3, rear) ||
               upshift_wheel(car, 0, front) || upshift_wheel(car, 1, front);
      break;
    case kUpshiftFront:
      passes = upshift_wheel(car, 0, front) || upshift_wheel(car, 1, front);
      break;
    default: f.leave(); rt_jump(cpu, target); return;
  }
  done(passes ? g + 1 : kNoGear);
}
