// The scratchpad areas that one physics stage leaves for a later one in the
// same frame. They stay guest memory, reached with lw/sw like any guest word
// (the scratchpad is inline): no stage keeps a C++ copy. Every other use of
// the scratchpad is private to one call.
//
// Overlaps are the game's: the step word is also the first word of car 0's
// SuspensionScratch, and the dynamics' scratch, the wheel queries and the
// corner sweeps share the area from 0x1f800004 at different stages.
#pragma once

#include "game/tamain/course/course_query.h"

#include <cstdint>

// The car's time step for the stage running now (dynamics_step), s32 16.16:
// the dynamics body stores the car's step_time, or half of it, before a stage.
constexpr uint32_t kDynamicsStep = 0x1f800000;

// DynamicsScratch: the dynamics body's work area per car, rebuilt every
// frame; six of them end just before the gear requests.
constexpr uint32_t kDynamicsScratch = 0x1f800004;
constexpr uint32_t kDynamicsScratchSize = 84;
constexpr uint32_t dynamics_scratch(uint32_t car) {
  return kDynamicsScratch + kDynamicsScratchSize * car;
}
constexpr uint32_t kDynAxle = 0;  // 2 x AxleScratch, axle 0 then 1
constexpr uint32_t kAxleScratchSize = 28;
constexpr uint32_t kDynClutchEngineSpeed = 56;  // s32 engine speed of the engaging clutch, else 0
constexpr uint32_t kDynClutchAxleSpeed = 60;    // s32 engine speed the driven axle implies, else 0
constexpr uint32_t kDynSteerSin = 64;           // s16 sine of steer_angle
constexpr uint32_t kDynSteerCos = 66;           // s16 its cosine
constexpr uint32_t kDynInverseMass = 68;        // s32 2^24 / the effective mass term
constexpr uint32_t kDynGroundSpeed = 72;        // s32 forward_speed at the start of the pass
constexpr uint32_t kDynSlipGroundSpeed = 76;    // s32 the ground speed the slip stage used
constexpr uint32_t kDynRollingDrag = 80;        // s32 signed against the motion

// AxleScratch: one axle's share of DynamicsScratch.
constexpr uint32_t axle_scratch(uint32_t car, uint32_t axle) {
  return dynamics_scratch(car) + kDynAxle + kAxleScratchSize * axle;
}
constexpr uint32_t kAxsSlipAxleSpeed = 0;   // s32 axle_speed as the slip stage saw it
constexpr uint32_t kAxsDriveTorque = 4;     // s32 0 with the clutch open
constexpr uint32_t kAxsBrakeTorque = 8;     // s32
constexpr uint32_t kAxsTractionForce = 12;  // s32 wheels overrunning the ground
constexpr uint32_t kAxsBrakingForce = 16;   // s32 ground overrunning the wheels
constexpr uint32_t kAxsSlipRegime = 20;     // s8 1 wheels faster than the ground, -1 otherwise
constexpr uint32_t kAxsSlipSign = 21;       // s8 1, -1 or 0
constexpr uint32_t kAxsSlipRatio = 24;      // s16 4.12, -4096..4096
constexpr uint32_t kAxsGripFactor = 26;     // s16 the axle's grip curve at slip_ratio

// StepVector: a car's step for the frame, written by the per-car loop and
// applied by the contact driver's moves.
constexpr uint32_t kStepVectors = 0x1f8000b4;
constexpr uint32_t kStepVectorSize = 16;
constexpr uint32_t step_vector(uint32_t car) { return kStepVectors + kStepVectorSize * car; }
constexpr uint32_t kSvPosition = 0;  // 3 x s32 steps of position [0], [1], [2]
constexpr uint32_t kSvYaw = 12;      // step of body_yaw: added as 16 bits, taken back as s32

// GearRequest: a car's requests of the frame to the drive train and gears.
constexpr uint32_t kGearRequests = 0x1f8001fc;
constexpr uint32_t kGearRequestSize = 4;
constexpr uint32_t gear_request(uint32_t car) { return kGearRequests + kGearRequestSize * car; }
constexpr uint32_t kGrReverseRequest = 0;  // s8 reverse request
constexpr uint32_t kGrClutchRequest = 1;   // u8 1 asks for the clutch to engage
constexpr uint32_t kGrShiftRequest = 2;    // s8 shift request

// SuspensionScratch: the suspension pass's record per car, alive during one
// call of the pass. Its first word is not used: the last damper load lies on
// the next car's first word, and car 0's first word is the step word.
constexpr uint32_t kSuspensionScratch = 0x1f800000;
constexpr uint32_t kSuspensionScratchSize = 56;
constexpr uint32_t suspension_scratch(uint32_t car) {
  return kSuspensionScratch + kSuspensionScratchSize * car;
}
constexpr uint32_t kSsExtensionScale = 4;  // s32 4.12 ground up-axis height over the body's
constexpr uint32_t kSsAirborneCount = 8;   // s32 wheels out of contact
constexpr uint32_t kSsExtension = 12;      // 4 x s32 suspension extension of wheel w
constexpr uint32_t kSsSpringLoad = 28;     // 4 x s32 load of wheel w on the body
constexpr uint32_t kSsDamperLoad = 44;     // 4 x s32 damper force of wheel w

// The course queries the physics hands the course code: their records are
// the course's (game/tamain/course/course_query.h); the scratchpad places
// are the physics'.
//
// WheelQuery: the course position lookup of one wheel, per car and wheel.
constexpr uint32_t kWheelQueries = 0x1f800004;
constexpr uint32_t kWheelQuerySize = kWheelQueryBytes;
constexpr uint32_t kWheelQueryCarSize = 4 * kWheelQuerySize;
constexpr uint32_t wheel_query(uint32_t car, uint32_t wheel) {
  return kWheelQueries + kWheelQueryCarSize * car + kWheelQuerySize * wheel;
}

// CornerSweep: one footprint corner's move for the section surface test,
// four consecutive records.
constexpr uint32_t kCornerSweeps = 0x1f800004;
constexpr uint32_t kCornerSweepSize = kCornerSweepBytes;
constexpr uint32_t corner_sweep(uint32_t corner) {
  return kCornerSweeps + kCornerSweepSize * corner;
}

static_assert(kDynamicsScratch + 6 * kDynamicsScratchSize == kGearRequests);
static_assert(kDynAxle + 2 * kAxleScratchSize == kDynClutchEngineSpeed);
static_assert(kDynRollingDrag + 4 == kDynamicsScratchSize);
static_assert(kSsDamperLoad + 16 == kSuspensionScratchSize + 4);
static_assert(kWheelQueries + 6 * kWheelQueryCarSize <= 0x1f800400);
