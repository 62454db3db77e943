// The per-car loop: the first stage of the simulation step. Each phase runs
// over every car before the next starts: timers and time step, the
// speed-squared drag and loads, the engine curve, the two side stages, each
// car's control source and driver, the dynamics of all cars, and the steps
// the contact moves apply. One DriveInput on the loop's stack serves every
// car in turn.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_record.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race/control_record.h"
#include "runtime/guest.h"

using physics::div_pow2;
using physics::mul12;
using physics::mul12_wide;
using physics::step_mul;

namespace {

constexpr uint32_t kLoop = 0x80052174;
constexpr uint32_t kMotionDeltas = 0x80065cfc;

// The loop's frame: the DriveInput below the kept registers.
constexpr uint32_t kFrameDriveInput = 16;

// The control sources: a word per source 0..6 in the executable's data,
// naming one of the loop's cases.
constexpr uint32_t kSourceTable = 0x8008df38;
constexpr uint32_t kSourceLast = 6;
constexpr uint32_t kCaseClear = 0x80052514;     // no input: the DriveInput cleared
constexpr uint32_t kCasePad1 = 0x8005252c;      // record A, recorded (mode 1)
constexpr uint32_t kCasePad2 = 0x80052564;      // record B, recorded (mode 0)
constexpr uint32_t kCaseReplay = 0x8005259c;    // the car's stream played back until it ends
constexpr uint32_t kCasePlayback = 0x800525e4;  // record C, played back (mode 2)
constexpr uint32_t kCaseNone = 0x80052620;      // nothing read

constexpr uint32_t kModeRecord0 = 0, kModeRecord1 = 1, kModePlayBack = 2;

constexpr int32_t kOne = 4096;

int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }

// The speed-squared values of one car: the slipstream build-up, the air
// drag it leaves (against the travel) and the two axles' air loads.
void speed_squared(uint32_t car) {
  const int32_t step = s32_at(car + kObjStepTime);
  sw(kDynamicsStep, uint32_t(step));
  const int32_t speed = s32_at(car + kObjForwardSpeed);
  const int32_t v = int32_t(sra(uint32_t(speed < 0 ? int32_t(0 - uint32_t(speed)) : speed), 5));
  const int32_t q = mul12(v, v);

  const uint32_t level_at = car + kObjSlipstreamLevel;
  const int32_t slipstream = int32_t(lh(car + kObjSlipstream));
  if (slipstream != 0) {
    sh(level_at, lhu(level_at) + uint32_t(mul12(slipstream, div_pow2(step, 4))));
    if (int16_t(lhu(level_at)) > kOne) sh(level_at, kOne);
  } else {
    sh(level_at, lhu(level_at) - uint32_t(div_pow2(step, 6)));
    if (int16_t(lhu(level_at)) < 0) sh(level_at, 0);
  }

  const int32_t a = s32_at(kSlipstreamDrag);
  const int32_t level = int32_t(lh(level_at));
  const int32_t f = int32_t(uint32_t(a) + uint32_t(mul12(kOne - level, int32_t(uint32_t(kOne) - uint32_t(a)))));
  const int32_t k = mul12(q, f);
  const int32_t drag = mul12(s32_at(car + kObjAirDragCoeff), k);
  sh(car + kObjLongForceInput, speed >= 0 ? 0 - uint32_t(drag) : uint32_t(drag));
  for (uint32_t j = 0; j < 2; ++j)
    sw(car + kObjAxleAirLoad + 4 * j, uint32_t(mul12(s32_at(car + kObjAirLoadCoeff + 4 * j), k)));
}

// A side stage driver: `stage` on every car's object (a0 = the first
// CarRecord, a1 = the car count), through its call slot.
void each_car_stage(CPU* cpu, NativeFn& stage, uint32_t driver) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  for (int32_t i = 0; i < n; ++i) {
    ta_call(cpu, stage, kCallRa, first + kCarSize * uint32_t(i) + kCarObject);
    loop_edge(cpu, 6, driver);
  }
  f.leave();
}

}  // namespace

// prepares and moves every car for the frame (a0 = the first CarRecord, a1
// = the car count): timers and time step, the speed-squared drag and loads,
// the engine's torques at its speed, the side stages, each car's controls
// from its source and its driver (player or AI), the dynamics of all cars,
// then each car's step for the contact moves
void tamain_80052174(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 32, .s_count = 8}> f(cpu);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  auto object = [first](int32_t i) { return first + kCarSize * uint32_t(i) + kCarObject; };

  // The one DriveInput, cleared so that a car whose source writes nothing
  // never reads what the stack held before the call.
  const uint32_t input = f.sp() + kFrameDriveInput;
  for (uint32_t w = 0; w < kDriveInputSize; w += 4) sw(input + w, 0);

  const uint32_t counting = lh(kStartCount) != 0 ? 1 : 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object(i);
    sb(car + kObjCountdownActive, counting);
    if (lhu(car + kObjHitTimer) != 0) sh(car + kObjHitTimer, lhu(car + kObjHitTimer) - 1);
    if (lhu(car + kObjHoldTimer) != 0) sh(car + kObjHoldTimer, lhu(car + kObjHoldTimer) - 1);
    const uint32_t effect = lbu(car + kObjEffectTimer);
    if (effect != 0 && effect != 255) sb(car + kObjEffectTimer, effect - 1);
    CALL_RA(tamain_80061f40, kCallRa, car);
    loop_edge(cpu, 22, kLoop);
  }

  for (int32_t i = 0; i < n; ++i) {
    speed_squared(object(i));
    loop_edge(cpu, 60, kLoop);
  }

  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object(i);
    const int32_t speed = s32_at(car + kObjEngineSpeed);
    sw(car + kObjFullTorque, CALL_RA(tamain_80058bfc, kCallRa, car + kObjEngineTorqueCurve, uint32_t(speed)));
    sw(car + kObjFrictionTorque, uint32_t(mul12_wide(speed, s32_at(car + kObjEngineDragCoeff))));
    loop_edge(cpu, 20, kLoop);
  }

  CALL_RA(tamain_8005c36c, kCallRa, first, uint32_t(n));
  CALL_RA(tamain_8005c5b0, kCallRa, first, uint32_t(n));

  for (int32_t i = 0; i < n; ++i) {
    const uint32_t record = first + kCarSize * uint32_t(i), car = record + kCarObject;
    const uint32_t source = uint32_t(int32_t(lh(record + kCarControlSource)));
    auto controls = [&](uint32_t control, uint32_t mode) {
      CALL_RA(tamain_80020bdc, kCallRa, input, control, mode, lw(record + kCarStream));
    };
    if (source <= kSourceLast) {
      const uint32_t target = lw(kSourceTable + 4 * source);
      switch (target) {
        case kCaseClear: CALL_RA(tamain_8007bc90, kCallRa, input, 0u, kDriveInputSize); break;
        case kCasePad1: controls(kControlA, kModeRecord1); break;
        case kCasePad2: controls(kControlB, kModeRecord0); break;
        case kCaseReplay:
          if (CALL_RA(tamain_8002d828, kCallRa, lw(record + kCarStream)) == 0)
            controls(kControlC, kModePlayBack);
          else
            sw(record + kCarFlags, lw(record + kCarFlags) & ~kCarDriven);
          break;
        case kCasePlayback: controls(kControlC, kModePlayBack); break;
        case kCaseNone: break;
        default: f.leave(); rt_jump(cpu, target); return;
      }
    }

    sw(kDynamicsStep, lw(car + kObjStepTime));
    switch (int8_t(lbu(car + kObjDriverKind))) {
      case kDriverKindComputer:
        CALL_RA(tamain_80056ccc, kCallRa, car, 0u, uint32_t(i));
        CALL_RA(tamain_8005212c, kCallRa, car);
        break;
      case kDriverKindPlayer:
        if (lbu(car + kObjAiMode) != 0 && lhu(car + kObjHoldTimer) == 0)
          CALL_RA(tamain_80056ccc, kCallRa, car, input, uint32_t(i));
        else
          CALL_RA(tamain_80065c34, kCallRa, car, input, uint32_t(i));
        CALL_RA(tamain_8005205c, kCallRa, car, input);
        break;
      case kDriverKindFixed: sb(car + kObjInputLevels, 0); break;
      default: break;  // the car keeps its control values
    }
    loop_edge(cpu, 30, kLoop);
  }

  CALL_RA(tamain_8005dc38, kCallRa, first, uint32_t(n));
  CALL_RA(tamain_80065cfc, kCallRa, first, uint32_t(n));
  f.leave();
}

// the wheels' grip and load weights of every car (a0 = the first
// CarRecord, a1 = the car count)
void tamain_8005c36c(CPU* cpu) { each_car_stage(cpu, TA_SLOT(tamain_8005c088), 0x8005c36c); }

// the axles' side speeds and directions of travel of every car (a0 = the
// first CarRecord, a1 = the car count)
void tamain_8005c5b0(CPU* cpu) { each_car_stage(cpu, TA_SLOT(tamain_8005c4dc), 0x8005c5b0); }

// every car's step of the frame for the contact moves (a0 = the first
// CarRecord, a1 = the car count): its velocity and yaw rate over its time
// step
void tamain_80065cfc(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = first + kCarSize * uint32_t(i) + kCarObject;
    const uint32_t sv = step_vector(uint32_t(i));
    const int32_t step = s32_at(car + kObjStepTime);
    sw(kDynamicsStep, uint32_t(step));
    for (uint32_t k = 0; k < 3; ++k)
      sw(sv + kSvPosition + 4 * k, uint32_t(step_mul(step, s32_at(car + kObjVelocity + 4 * k))));
    sw(sv + kSvYaw, uint32_t(step_mul(step, s32_at(car + kObjYawRate))));
    loop_edge(cpu, 24, kMotionDeltas);
  }
}
