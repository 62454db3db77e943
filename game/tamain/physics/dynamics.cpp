// The car dynamics body: one frame of every car's driving dynamics as a
// schedule of stages, each run for all cars before the next, so that a stage
// sees every car as the stage before left it. The axles are integrated on
// the two halves of the time step, around the force stages.
#include "game/common/cars/fixed.h"
#include "game/common/maths/math_lib.h"
#include "game/hooks/car_physics.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kBody = 0x8005dc38;

// After a half step: a driven or coupled axle that turned slower than the
// ground is not carried past the ground speed, one that turned faster does
// not fall below it.
void overshoot_clamp(uint32_t car, uint32_t i) {
  const uint32_t dyn = dynamics_scratch(i);
  for (uint32_t j = 0; j < 2; ++j) {
    if (lbu(car + kObjAxleDrive + j) == 0) continue;
    const int32_t s = int32_t(lw(axle_scratch(i, j) + kAxsSlipAxleSpeed));
    const int32_t g = int32_t(lw(dyn + kDynSlipGroundSpeed));
    const int32_t t = int32_t(lw(dyn + kDynGroundSpeed));
    const uint32_t at = car + kObjAxleSpeed + 4 * j;
    const int32_t a = int32_t(lw(at));
    if (s < g) {
      if (t < a) sw(at, uint32_t(t));
    } else if (s > g) {
      if (t > a) sw(at, uint32_t(t));
    }
  }
}

}  // namespace

// advances every car's dynamics by one frame (a0 = the first CarRecord,
// a1 = the car count, at most six): steer sine and cosine, drive train,
// wall force and rolling drag; slip; the first half step of the axles;
// slip again and its wheel bytes; the load, cornering, side-slip and speed
// forces; the second half step; gears, yaw, velocity and the wheel work
void tamain_8005dc38_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  const uint32_t first = cpu->a0();
  const uint32_t n = int32_t(cpu->a1()) > 0 ? cpu->a1() : 0;
  const uint32_t sine = kTamainMathLib.sine_table;
  auto each_car = [&](uint32_t cycles, auto&& stage) {
    for (uint32_t i = 0; i < n; ++i) {
      stage(first + kCarSize * i + kCarObject, i);
      loop_edge(cpu, cycles, kBody);
    }
  };
  auto full_step = [](uint32_t car) { sw(kDynamicsStep, lw(car + kObjStepTime)); };
  auto half_step = [&](uint32_t car, uint32_t i, uint32_t h) {
    sw(kDynamicsStep, h);
    CALL_RA(tamain_8005ae48, kCallRa, car, i, 0u);
    CALL_RA(tamain_8005ae48, kCallRa, car, i, 1u);
    overshoot_clamp(car, i);
  };

  each_car(60, [&](uint32_t car, uint32_t i) {
    const uint32_t dyn = dynamics_scratch(i);
    const uint32_t a = lhu(car + kObjSteerAngle) & 0xFFF;
    sh(dyn + kDynSteerSin, lhu(sine + 2 * a));
    sh(dyn + kDynSteerCos, lhu(sine + 2 * (a + 1024)));
    full_step(car);
    CALL_RA(tamain_80059cf8, kCallRa, car, i);
    sw(car + kObjLongForceExtra, 0);
    sw(car + kObjLongForce, 0);
    sw(car + kObjLatForceExtra, 0);
    sw(car + kObjLongAccel, 0);
    CALL_RA(tamain_8005b75c, kCallRa, car, i);
    // the rolling drag: the wheels' contact weights by their surfaces' drag
    // factors, times the drag curve at the speed, against the motion
    uint32_t w = 0;
    for (uint32_t k = 0; k < kWheels; ++k) {
      const uint32_t wheel = obj_wheel(car, k);
      const uint32_t factor = lw(kParamDragFactors + 4 * lbu(wheel + kWbDragClass));
      w += uint32_t(physics::mul12_wide(int32_t(lw(wheel + kWbContactWeight)), int32_t(factor)));
    }
    const uint32_t v = lw(car + kObjForwardSpeed);
    uint32_t c = 0;
    if (int32_t(v) > 0) {
      c = 0 - CALL_RA(tamain_80058bfc, kCallRa, kRollingDragCurve, v);
    } else if (int32_t(v) < 0) {
      c = CALL_RA(tamain_80058bfc, kCallRa, kRollingDragCurve, 0 - v);
    }
    sw(dyn + kDynRollingDrag, uint32_t(physics::mul12_wide(int32_t(c), int32_t(w))));
  });
  each_car(5, [&](uint32_t car, uint32_t i) {
    sw(dynamics_scratch(i) + kDynGroundSpeed, lw(car + kObjForwardSpeed));
  });
  each_car(6, [&](uint32_t car, uint32_t i) { CALL_RA(tamain_8005a748, kCallRa, car, i); });
  each_car(12, [&](uint32_t car, uint32_t i) {
    half_step(car, i, sra(lw(car + kObjStepTime), 1));
  });
  each_car(6, [&](uint32_t car, uint32_t i) { CALL_RA(tamain_8005a748, kCallRa, car, i); });
  each_car(8, [&](uint32_t car, uint32_t i) {
    full_step(car);
    CALL_RA(tamain_8005ad24, kCallRa, car, i);
  });
  each_car(7, [&](uint32_t car, uint32_t) {
    full_step(car);
    CALL_RA(tamain_8005bdb4, kCallRa, car);
  });
  each_car(7, [&](uint32_t car, uint32_t) {
    full_step(car);
    CALL_RA(tamain_8005c624, kCallRa, car);
  });
  each_car(8, [&](uint32_t car, uint32_t i) {
    full_step(car);
    CALL_RA(tamain_8005cd24, kCallRa, car, i);
  });
  each_car(8, [&](uint32_t car, uint32_t i) {
    full_step(car);
    CALL_RA(tamain_8005bb1c, kCallRa, car, i);
  });
  each_car(13, [&](uint32_t car, uint32_t i) {
    const uint32_t step = lw(car + kObjStepTime);
    half_step(car, i, step - sra(step, 1));
  });
  each_car(8, [&](uint32_t car, uint32_t i) {
    full_step(car);
    CALL_RA(tamain_8005b438, kCallRa, car, i);
  });
  each_car(8, [&](uint32_t car, uint32_t i) {
    full_step(car);
    CALL_RA(tamain_8005d0dc, kCallRa, car, i);
  });
  each_car(7, [&](uint32_t car, uint32_t) {
    full_step(car);
    CALL_RA(tamain_8005d440, kCallRa, car);
  });
  if (lw(kWorkLimit) != 0) {
    each_car(9, [&](uint32_t car, uint32_t) {
      if (lbu(car + kObjStatusFlags) & kStatusOffSurface) return;
      full_step(car);
      CALL_RA(tamain_8005d6e0, kCallRa, car);
    });
  }
  f.leave();
}

// the dynamics' entry: the race enhancements' hook runs the body, except in
// the preservation modes, which run it alone
void tamain_8005dc38(CPU* cpu) {
  hook_stub(cpu, hook_car_dynamics, tamain_8005dc38_orig, HookGate::kOffInBothModes);
}
