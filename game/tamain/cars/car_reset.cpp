// A car's moving state brought back to its start, before the race and when
// the AI resets a car in the pit box: its controls, forces, speeds and
// bookkeeping cleared, first gear, its time factor and pace start value, its
// braking ratio, and the wheel blocks' start values. Position, angles,
// course distance and set-up values are none of it.
#include "game/common/sdk/clib/div64.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr int32_t kFull = 4096;
constexpr int32_t kRatioBase = 0x800000;  // over the braking capacity: the ratio's limit
constexpr uint32_t kWorkLevelNegative = 0xC1;  // -63: a fresh wheel below the curve's lower limit

// The start value of pace_adjust by the preset's pace mode; other modes keep it.
constexpr uint32_t kPaceFactorMode = 1, kPaceScaleMode = 0, kPaceOffsetMode = 2;

// A field cleared by the reset: its object offset and width in bytes.
struct Cleared {
  uint32_t at, width;
};

void clear(uint32_t car, const Cleared& c) {
  if (c.width == 1) sb(car + c.at, 0);
  else if (c.width == 2) sh(car + c.at, 0);
  else sw(car + c.at, 0);
}

template <size_t N>
void clear_all(CPU* cpu, uint32_t car, const Cleared (&fields)[N]) {
  for (const Cleared& c : fields) clear(car, c);
  charge(cpu, 2 * N);
}

// The forces and the neighbour map, before the time factor is set.
constexpr Cleared kForces[] = {
    {kObjTravelAngle, 2},        {kObjTravelAngle + 2, 2},    {kObjCorneringLoad, 2},
    {kObjCorneringLoad + 2, 2},  {kObjCorneringForce, 4},     {kObjCorneringForce + 4, 4},
    {kObjLatForce, 4},           {kObjLatForce + 4, 4},       {kObjTractionForce, 4},
    {kObjTractionForce + 4, 4},  {kObjBrakingForce, 4},       {kObjBrakingForce + 4, 4},
};

// The controls, the yaw rate, the slipstream, the neighbours, the velocity.
constexpr Cleared kControls[] = {
    {kObjSteerAngle, 2},      {kObjSteerLimitLow, 2},     {kObjSteerLimitHigh, 2},
    {kObjYawRate, 4},         {kObjSteerRate, 2},         {kObjAheadWarning, 4},
    {kObjSlipstream, 2},      {kObjSlipstreamLevel, 2},   {kObjNeighbour + 0, 1},
    {kObjNeighbour + 1, 1},   {kObjNeighbour + 2, 1},     {kObjNeighbour + 3, 1},
    {kObjNeighbour + 4, 1},   {kObjNeighbour + 5, 1},     {kObjNeighbour + 6, 1},
    {kObjNeighbour + 7, 1},   {kObjVelocity, 4},          {kObjVelocity + 4, 4},
    {kObjVelocity + 8, 4},    {kObjThrottleRequest, 2},   {kObjThrottle, 2},
    {kObjBrakeRequest, 2},    {kObjBrakeAxle, 2},         {kObjBrakeAxle + 2, 2},
    {kObjInputLevels, 1},     {kObjPitSpeed, 1},          {kObjLaunch, 1},
};

// The engine, gears and contact readouts (first gear and lift-off state
// are set beside them).
constexpr Cleared kDrive[] = {
    {kObjBoostTorque, 2},   {kObjBoostRatio, 2},   {kObjBoostStage + 2, 2}, {kObjBoostStage, 2},
    {kObjBoostLevel, 2},    {kObjFullTorque, 4},   {kObjFrictionTorque, 4}, {kObjRevLimiter, 1},
    {kObjResetWord, 4},     {kObjSpeed, 2},        {kObjRpm, 2},            {kObjWallHit, 1},
    {kObjHitTimer, 2},      {kObjContactLevel, 2}, {kObjHitLevel, 2},       {kObjAirborne, 1},
    {kObjShakeLevel, 1},    {kObjShakePulse, 1},
};

// After the wheels: speeds, rates, masks and the frame's forces.
constexpr Cleared kMotion[] = {
    {kObjForwardSpeed, 4},    {kObjSideSpeedCentre, 4}, {kObjClutchState, 1},
    {kObjEngineSpeed, 4},     {kObjAxleSpeed, 4},       {kObjAxleSpeed + 4, 4},
    {kObjAxleDrive, 1},       {kObjAxleDrive + 1, 1},   {kObjBodyPitchRate, 4},
    {kObjBodyRollRate, 4},    {kObjBottomMask, 1},      {kObjStepMark, 1},
    {kObjShiftLatch, 1},      {kObjAxleAirLoad, 4},     {kObjAxleAirLoad + 4, 4},
    {kObjLongAccel, 4},       {kObjSideAccel, 4},       {kObjSideSpeed, 4},
    {kObjSideSpeed + 4, 4},   {kObjLongForceExtra, 4},  {kObjLatForceExtra, 4},
    {kObjLongForce, 4},       {kObjHitTangent, 2},      {kObjHitTangent + 2, 2},
    {kObjHitCorner, 1},       {kObjScrape, 1},          {kObjOverlapPush, 4},
    {kObjOverlapPush + 4, 4},
};

}  // namespace

// the wheels' fields that follow the race's wheel curve: a fresh wheel's
// work at the curve's lower limit and its load scale one loss below 1.0,
// or plain values when the race has no wheel curve
void tamain_80051360(CPU* cpu) {
  charge(cpu, 4);
  const uint32_t car = cpu->a0();
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t b = obj_wheel(car, w);
    sh(b + kWbSlipMagnitude, 0);
    sh(b + kWbLatForceAbs, 0);
    if (lw(kWorkLimit) != 0) {
      const uint32_t work = lw(kWorkLowLimit);
      sw(b + kWbWheelWork, work);
      sb(b + kWbWorkLevel, int32_t(work) < 0 ? kWorkLevelNegative : 0);
      sh(b + kWbLoadScale, uint32_t(kFull) - lhu(kWorkLossAtLow));
    } else {
      sw(b + kWbWheelWork, 0);
      sb(b + kWbWorkLevel, 0);
      sh(b + kWbLoadScale, uint32_t(kFull));
    }
    sb(b + kWbWorkStep, 0);
    loop_edge(cpu, 18, 0x80051360);
  }
}

// the four wheel blocks' start values: in contact, at rest, effect timer 4,096
void tamain_800513f4(CPU* cpu) {
  charge(cpu, 2);
  const uint32_t car = cpu->a0();
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t b = obj_wheel(car, w);
    sb(b + kWbContact, 1);
    sb(b + kWbWheelEffect, 0);
    sb(b + kWbWheelSound, 0);
    sb(b + kWbSlipByte, 0);
    sh(b + kWbSpinAngle, 0);
    sh(b + kWbSpeedWeight, 0);
    sh(b + kWbWheelSlip, 0);
    sh(b + kWbLoadGrip, 0);
    sh(b + kWbSurfaceBump, 0);
    sh(b + kWbWheelEffectTimer, uint32_t(kFull));
    sw(b + kWbExtensionSpeed, 0);
    sw(b + kWbSpringForce, 0);
    sw(b + kWbDamperForce, 0);
    loop_edge(cpu, 15, 0x800513f4);
  }
}

// car a0's state reset: forces, controls and readouts cleared, the race time
// factor, the pace start value of the preset's mode, the braking ratio
// (set-up load term over 8,388,608 / braking capacity, at most 1.0), first
// gear, then the wheel blocks and the rest of the moving state
void tamain_800517c8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t car = cpu->a0();
  const uint32_t time_factor = lhu(kPaceSettings + kPaceRaceTimeFactor);
  clear_all(cpu, car, kForces);
  sh(car + kObjTimeFactor, time_factor);
  switch (lbu(kPaceMode)) {
    case kPaceFactorMode: sh(car + kObjPaceAdjust, uint32_t(kFull)); break;
    case kPaceScaleMode:
    case kPaceOffsetMode: sh(car + kObjPaceAdjust, 0); break;
    default: break;
  }
  clear_all(cpu, car, kControls);

  charge(cpu, 12);
  const int32_t q = divide64(cpu, kRatioBase, int32_t(lw(car + kObjBrakeMassRatio)));
  const int32_t load = int32_t(lw(car + kObjLoadTermA));
  sh(car + kObjBrakeStrength, uint32_t(load < q ? divide64(cpu, int64_t(load) * kFull, q) : kFull));

  charge(cpu, 6);
  sh(car + kObjLiftOffState, 0xFFFF);
  clear_all(cpu, car, kDrive);
  sb(car + kObjGear, 1);
  CALL_RA(tamain_800513f4, kCallRa, car);
  clear_all(cpu, car, kMotion);
  f.leave();
}
