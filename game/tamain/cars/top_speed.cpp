// The car set-up's last stage: the top speed, first the speed of the rev
// limit in top gear, then lowered by a run through the gears to the last
// speed at which the engine's drive force still beats rolling and air
// resistance; and the brake mass ratio.
#include "game/tamain/car_object.h"
#include "game/tamain/cars/setup_fixed.h"
#include "game/tamain/physics/dynamics_data.h"

using namespace setup;
using physics::mul12;
using physics::mul12_wide;

// the run through the gears from standstill in steps of 1 km/h, as many
// as the first estimate holds: each step shifts up at most one gear for the
// next, and top_speed ends as the last step whose drive beat the resistance
void tamain_8004e6f8(CPU* cpu) {
  charge(cpu, 16);
  // sp + 16, + 20: the two aerodynamic axle loads of a step
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 24, .s_count = 7}> f(cpu);
  uint32_t s = cpu->a0(), obj = s - kObjSetup;
  uint32_t loads = f.sp() + 16;
  int32_t steps = int32_t(sra(uint32_t(mul12_wide(w32(obj + kObjTopSpeed), 14745)), 12));
  uint32_t g = 1;
  for (int32_t k = 0; k < steps; ++k) {
    int32_t v = mul_lo(k, 1138);
    int32_t ratio = w32(obj + kObjGearRatio + 4 * g);
    int32_t engine = mul12_wide(ratio, v);
    int32_t rpm = mul12(engine, 60);
    int32_t torque =
        int32_t(CALL_RA(tamain_80058bfc, kCallRa, obj + kObjEngineTorqueCurve, uint32_t(engine)));
    int32_t drive = mul12_wide(mul12_wide(ratio, 25736), torque);  // 2 pi: torque to force
    CALL_RA(tamain_80051fec, kCallRa, s, uint32_t(v), loads, loads + 4);
    int32_t rolling = int32_t(CALL_RA(tamain_80058bfc, kCallRa, kRollingDragCurve, uint32_t(v)));
    int32_t on_wheels = add(add(w32(obj + kObjBodyWeight), w32(loads)), w32(loads + 4));
    int32_t air = int32_t(CALL_RA(tamain_80051f70, kCallRa, s, uint32_t(v)));
    int32_t resist = sub(mul12_wide(mul12_wide(rolling, w32(kParamDragFactors)), on_wheels), air);
    if (resist < drive) sw(obj + kObjTopSpeed, uint32_t(v));
    if (g < lbu(obj + kObjGearCount) && int32_t(lhu(obj + kObjUpshiftRpm + 2 * g)) < rpm) ++g;
    loop_edge(cpu, 70, 0x8004e6f8);
  }
  f.leave();
}

// the top speed of the set-up block a0 at the rev limit in top gear and the
// brake mass ratio; with a1 nonzero the run through the gears lowers it
void tamain_8004e9a0(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->a0(), obj = s - kObjSetup, scan = cpu->a1();
  int32_t rps = q(int32_t(lhu(obj + kObjRevLimitRpm)) * 4096, 60);
  uint32_t top_gear = lbu(obj + kObjGearCount);
  sw(obj + kObjTopSpeed, uint32_t(fdiv(cpu, rps, w32(obj + kObjGearRatio + 4 * top_gear))));
  int32_t mass = w32(obj + kObjBodyMass);
  // the free-rolling axle of a layout with one driven axle
  uint32_t layout = lbu(obj + kObjDriveLayout);
  if (layout == 0) mass = add(mass, h16(obj + kObjAxleMass));
  if (layout == 1) mass = add(mass, h16(obj + kObjAxleMass + 2));
  int32_t brake = add(mul12_wide(w32(obj + kObjBrakeGain), h16(obj + kObjWheelRadiusInverse)),
                      mul12_wide(w32(obj + kObjBrakeGain + 4), h16(obj + kObjWheelRadiusInverse + 2)));
  sw(obj + kObjBrakeMassRatio, uint32_t(fdiv(cpu, mass, mul_lo(2, brake))));
  if (scan != 0) CALL_RA(tamain_8004e6f8, kCallRa, s);
  f.leave();
}
