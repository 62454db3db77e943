// The car dynamics against the independent model's goldens
// (tests/game/tamain/physics/gen_physics.py): seeded random drive-train states, axles and
// (ground, axle) speed pairs, many far outside what a race gives, and a run
// of two cars from rest, 120 frames of the dynamics body fed by the engine
// curve as the per-car loop feeds it, the stages the model leaves out on
// stand-ins that do nothing.
#include "dynamics_model_test.routines.h"
#include "game/common/cars/fixed.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

#include <memory>
#include <random>
#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/dynamics_vectors.inc"
}

using DynamicsModel = PhysicsTest;

// Each golden case plants a state in guest memory, runs tamain_80059cf8 on it and compares the
// results exactly. The clutch state, rev limiter, axle roles, throttle and engine speed are both
// input and output, so they have to be planted again for every case.
TEST_F(DynamicsModel, DriveTrain) {
  plant_drive_layouts();
  uint32_t n = 0;
  for (const golden::DriveCase& c : golden::kDriveCases) {
    // The cases take the six car slots in turn, so case 7 lands in slot 1 and the indexing by car
    // is checked along with the arithmetic. n has already moved on after this line, which is why
    // the trace prints n - 1.
    const uint32_t i = n++ % 6, car = build_car(i, CarSetup{});
    sb(car + kObjClutchState, c.state);
    sb(gear_request(i) + kGrClutchRequest, c.request);
    sb(car + kObjGear, c.gear);
    sb(car + kObjDriveLayout, c.layout);
    sb(car + kObjRevLimiter, c.limiter);
    sw(kDynamicsStep, uint32_t(c.h));
    sw(car + kObjForwardSpeed, uint32_t(c.forward_speed));
    sw(car + kObjCouplingGain, uint32_t(c.coupling_gain));
    sw(car + kObjExtraBrakeGain, uint32_t(c.extra_gain));
    sh(car + kObjExtraBrakeInput, uint32_t(c.extra_input));
    // Radii and their inverses are halfwords, two bytes to an axle: this is the second axle's
    // radius, the next line the first axle's inverse.
    sh(car + kObjWheelRadius + 2, uint32_t(c.radius1));
    sh(car + kObjWheelRadiusInverse, uint32_t(c.radius_inverse0));
    // Gear table entries are words, so gear 3 sits 12 bytes in. The case plants the entry of its
    // own gear and no other.
    sw(car + kObjGearTorqueRatio + 4 * c.gear, uint32_t(c.torque_ratio));
    sw(car + kObjGearRatio + 4 * c.gear, uint32_t(c.gear_ratio));
    sw(car + kObjEngineSpeed, uint32_t(c.engine_speed));
    sw(car + kObjEngineRevGain, uint32_t(c.rev_gain));
    sh(car + kObjClutchCapacityShift, uint32_t(c.capacity_shift));
    sh(car + kObjClutchCapacity, uint32_t(c.capacity));
    sh(car + kObjThrottle, uint32_t(c.throttle));
    sh(car + kObjRpm, uint32_t(c.rpm));
    sh(car + kObjRevLimitRpm, c.rev_limit);
    sw(car + kObjFullTorque, uint32_t(c.full_torque));
    sw(car + kObjFrictionTorque, uint32_t(c.friction_torque));
    sw(car + kObjBodyMass, c.body_mass);
    for (uint32_t j = 0; j < 2; ++j) {
      sb(car + kObjAxleDrive + j, c.roles[j]);
      sh(car + kObjBrakeAxle + 2 * j, uint32_t(c.brake_axle[j]));
      sw(car + kObjBrakeGain + 4 * j, uint32_t(c.brake_gain[j]));
      sw(car + kObjAxleSpeed + 4 * j, uint32_t(c.axle_speed[j]));
      sh(car + kObjAxleMass + 2 * j, uint32_t(c.axle_mass[j]));
      // A pattern in the output cell, so that a path that leaves the drive torque unwritten does
      // not pass on an old value.
      sw(axle_scratch(i, j) + kAxsDriveTorque, 0x5A5A5A5A);
    }
    for (uint32_t w = 0; w < kWheels; ++w)
      sw(obj_wheel(car, w) + kWbContactWeight, uint32_t(c.contact_weight[w]));
    // The address and the slot number have to name the same car: results are read back both from
    // the object at car and from the scratch blocks of slot i.
    guest_call(tamain_80059cf8, {car, i});
    const uint32_t x = dynamics_scratch(i);
    SCOPED_TRACE(testing::Message() << "case " << n - 1);
    ASSERT_EQ(lbu(car + kObjClutchState), c.out_state);
    ASSERT_EQ(lbu(car + kObjRevLimiter), c.out_limiter);
    ASSERT_EQ(lbu(car + kObjAxleDrive), c.out_roles[0]);
    ASSERT_EQ(lbu(car + kObjAxleDrive + 1), c.out_roles[1]);
    ASSERT_EQ(s16_at(car + kObjThrottle), c.out_throttle);
    ASSERT_EQ(s32_at(car + kObjEngineSpeed), c.out_engine_speed);
    for (uint32_t j = 0; j < 2; ++j) {
      ASSERT_EQ(s32_at(axle_scratch(i, j) + kAxsDriveTorque), c.drive[j]) << "axle " << j;
      ASSERT_EQ(s32_at(axle_scratch(i, j) + kAxsBrakeTorque), c.brake[j]) << "axle " << j;
    }
    // These three results stay in scratch, not in the car object, where later stages of the body
    // pick them up.
    ASSERT_EQ(s32_at(x + kDynClutchEngineSpeed), c.clutch_engine);
    ASSERT_EQ(s32_at(x + kDynClutchAxleSpeed), c.clutch_axle);
    ASSERT_EQ(s32_at(x + kDynInverseMass), c.inverse_mass);
  }
}

// One axle is stepped at a time. The drive and brake torques and the tyre forces are planted
// straight into the axle's scratch block, so the result does not depend on the stages that
// normally fill it.
TEST_F(DynamicsModel, AxleIntegration) {
  uint32_t n = 0;
  for (const golden::AxleCase& c : golden::kAxleCases) {
    const uint32_t i = n++ % 6, j = c.axle, car = build_car(i, CarSetup{});
    sb(car + kObjGear, c.gear);
    sb(car + kObjAxleDrive + j, c.roles);
    sw(kDynamicsStep, uint32_t(c.h));
    sh(car + kObjWheelRadius + 2 * j, uint32_t(c.radius));
    sh(car + kObjAxleInertia + 2 * j, uint32_t(c.inertia));
    sw(car + kObjGearTorqueRatio + 4 * c.gear, uint32_t(c.torque_ratio));
    sw(car + kObjGearDriveGain + 4 * c.gear, uint32_t(c.drive_gain));
    const uint32_t a = axle_scratch(i, j);
    sw(a + kAxsDriveTorque, uint32_t(c.drive));
    sw(a + kAxsBrakeTorque, uint32_t(c.brake));
    sw(a + kAxsTractionForce, uint32_t(c.traction));
    sw(a + kAxsBrakingForce, uint32_t(c.braking));
    sw(car + kObjAxleSpeed + 4 * j, uint32_t(c.speed));
    // The other axle holds a marker that has to survive the call, so a write with the wrong axle
    // index shows even when the tested axle is right.
    sw(car + kObjAxleSpeed + 4 * (1 - j), 0x1234);
    guest_call(tamain_8005ae48, {car, i, j});
    ASSERT_EQ(s32_at(car + kObjAxleSpeed + 4 * j), c.out_speed) << "case " << n - 1;
    ASSERT_EQ(lw(car + kObjAxleSpeed + 4 * (1 - j)), 0x1234u) << "case " << n - 1;
  }
}

// The goldens are one flat array, five numbers to a row: the two speeds passed in, then the
// expected ratio, sign and regime. The second speed is also expected back in the scratch block.
TEST_F(DynamicsModel, AxleSlip) {
  // All rows share this one block, so each call starts on what the row before left there; no
  // result may depend on it.
  const uint32_t axle = axle_scratch(5, 1);
  const size_t count = sizeof golden::kSlipCases / sizeof golden::kSlipCases[0] / 5;
  // The division by 5 would drop an incomplete last row unnoticed; the exact count guards against
  // a short or misshapen table.
  ASSERT_EQ(count, 10000u);
  for (size_t k = 0; k < count; ++k) {
    const int32_t* c = golden::kSlipCases + 5 * k;
    guest_call(tamain_80059aac, {axle, uint32_t(c[0]), uint32_t(c[1])});
    ASSERT_EQ(s32_at(axle + kAxsSlipAxleSpeed), c[1]) << c[0] << " " << c[1];
    ASSERT_EQ(s16_at(axle + kAxsSlipRatio), c[2]) << c[0] << " " << c[1];
    // lbu gives the byte without its sign: a stored -1 reads as 255, and the cast makes it -1
    // again.
    ASSERT_EQ(int8_t(lbu(axle + kAxsSlipSign)), c[3]) << c[0] << " " << c[1];
    ASSERT_EQ(int8_t(lbu(axle + kAxsSlipRegime)), c[4]) << c[0] << " " << c[1];
  }
}

// The stages after the drive train, slip, slip bytes and half steps: their
// routines are other parts of the car physics; here they do nothing.
struct LaterStages {
  // Each StandIn also records its calls, which the run uses to count how often the body reached
  // the velocity stage.
  StandIn wall{TA_SLOT(tamain_8005b75c)}, load{TA_SLOT(tamain_8005bdb4)},
      cornering{TA_SLOT(tamain_8005c624)}, side{TA_SLOT(tamain_8005cd24)},
      speed{TA_SLOT(tamain_8005bb1c)}, gears{TA_SLOT(tamain_8005b438)},
      yaw{TA_SLOT(tamain_8005d0dc)}, velocity{TA_SLOT(tamain_8005d440)},
      work{TA_SLOT(tamain_8005d6e0)};
};

// Both cars carry their state from frame to frame without being planted again, so an error in one
// frame grows in the next. The ASSERTs stop at the first frame that differs, which is the one to
// look at.
TEST_F(DynamicsModel, TwoCarsFromRest) {
  LaterStages later;
  plant_drive_layouts();
  const golden::RunState& s = golden::kRunState;
  constexpr uint32_t kCount = 2;
  sh(kCarCount, kCount);
  for (uint32_t i = 0; i < kCount; ++i) {
    const uint32_t car = build_car(i, golden::kRunSetups[i], 3);  // the loop leaves its controls
    sb(car + kObjGear, s.gear);
    sh(car + kObjThrottle, uint32_t(s.throttle));
    sw(car + kObjEngineSpeed, uint32_t(s.engine_speed));
    for (uint32_t w = 0; w < kWheels; ++w) {
      sw(obj_wheel(car, w) + kWbContactWeight, uint32_t(s.contact_weight[w]));
      sw(obj_wheel(car, w) + kWbWheelLoad, uint32_t(s.wheel_load[w]));
    }
    sb(gear_request(i) + kGrClutchRequest, 1);
  }
  int frame = 0;
  for (const auto& want : golden::kRunFrames) {
    // the per-car loop's share: the time step and the engine curve values
    for (uint32_t i = 0; i < kCount; ++i) {
      // Both torques come from the engine speed the previous frame left, so they have to be
      // computed before the body moves it.
      const uint32_t car = car_object(i);
      sw(car + kObjStepTime, uint32_t(s.step_time));
      const int32_t engine = s32_at(car + kObjEngineSpeed);
      sw(car + kObjFullTorque,
         guest_call_at(0x80058bfc, {car + kObjEngineTorqueCurve, uint32_t(engine)}).v0);
      sw(car + kObjFrictionTorque,
         uint32_t(physics::mul12_wide(engine, s32_at(car + kObjEngineDragCoeff))));
    }
    guest_call_at(0x8005dc38, {kCars, uint32_t(int16_t(lhu(kCarCount)))});
    for (uint32_t i = 0; i < kCount; ++i) {
      const uint32_t car = car_object(i);
      const golden::RunFrame& w = want[i];
      SCOPED_TRACE(testing::Message() << "frame " << frame << " car " << i);
      ASSERT_EQ(s32_at(car + kObjEngineSpeed), w.engine_speed);
      ASSERT_EQ(lbu(car + kObjClutchState), w.clutch_state);
      for (uint32_t j = 0; j < 2; ++j) {
        ASSERT_EQ(s32_at(car + kObjAxleSpeed + 4 * j), w.axle_speed[j]) << "axle " << j;
        ASSERT_EQ(s16_at(axle_scratch(i, j) + kAxsSlipRatio), w.slip_ratio[j]) << "axle " << j;
        // Wheels 0 and 2 are the first of each axle; their slip has to equal the ratio in the
        // axle's scratch block.
        ASSERT_EQ(s16_at(obj_wheel(car, 2 * j) + kWbWheelSlip), w.slip_ratio[j]) << "axle " << j;
        ASSERT_EQ(s32_at(car + kObjTractionForce + 4 * j), w.traction[j]) << "axle " << j;
        ASSERT_EQ(s32_at(car + kObjBrakingForce + 4 * j), w.braking[j]) << "axle " << j;
      }
    }
    ++frame;
  }
  EXPECT_EQ(frame, 120);
  // One call per car per frame, 240 in all: neither car may skip the body.
  EXPECT_EQ(later.velocity.calls().size(), 120u * kCount);
}

// Disc data of any value: random tuning bytes and set-up fields (the curves
// well formed), every car through the parameter set-up and the body; every
// access stays in guest memory and nothing traps on the host.
TEST_F(DynamicsModel, AnyTuningAndSetUpStayInGuestMemory) {
  LaterStages later;
  plant_drive_layouts();
  // A fixed seed gives the same sequence on every host, so a failing round can be repeated.
  std::mt19937 rng(0x70D1);
  auto any = [&rng]() { return uint32_t(rng()); };
  for (int round = 0; round < 20; ++round) {
    for (uint32_t k = kTuneScale; k < kTuneCells + 7; ++k) sb(k, any());
    // The parameter set-up reads the tuning bytes, so it has to run after they are drawn and
    // before the body.
    guest_call(tamain_80058f60);
    sw(kWorkLimit, 0);
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t car = build_car(i, CarSetup{});
      // every scalar of the set-up block and the state the stages read
      for (uint32_t at : {kObjWheelRadius, kObjWheelRadiusInverse, kObjAxleInertia, kObjAxleMass})
        sw(car + at, any());
      // This walks every word between the two offsets, so it relies on the order of the fields in
      // the car object; a field moved into or out of the range changes what is randomised.
      for (uint32_t at = kObjGearTorqueRatio; at < kObjWheelRadius; at += 4) sw(car + at, any());
      for (uint32_t at = kObjGearDriveGain; at < kObjBrakeMassRatio; at += 4) sw(car + at, any());
      for (uint32_t at : {kObjCouplingGain, kObjEngineRevGain, kObjFullTorque, kObjFrictionTorque,
                          kObjEngineSpeed, kObjForwardSpeed, kObjAxleSpeed, kObjAxleSpeed + 4,
                          kObjBodyMass, kObjStepTime})
        sw(car + at, any());
      sw(car + kObjClutchCapacityShift, any());
      sw(car + kObjThrottle, any());
      sw(car + kObjBrakeAxle, any());
      sh(car + kObjBrakeAxle + 2, any());
      sh(car + kObjExtraBrakeInput, any());
      sh(car + kObjRpm, any());
      sb(car + kObjGear, any());
      // The selectors are held to small ranges, 0 to 7 here, 0 to 3 for the clutch and 0 or 1 for
      // the limiter, while the gear above may be any byte.
      sb(car + kObjDriveLayout, any() % 8);
      sb(car + kObjClutchState, any() % 4);
      sb(car + kObjRevLimiter, any() % 2);
      sh(car + kObjSteerAngle, any());
      for (uint32_t w = 0; w < kWheels; ++w) {
        sb(obj_wheel(car, w) + kWbDragClass, any());
        // About one wheel in three gets a weight of exactly zero, which a random 32-bit word would
        // hardly ever give.
        sw(obj_wheel(car, w) + kWbContactWeight, any() % 3 ? any() : 0);
        sw(obj_wheel(car, w) + kWbWheelLoad, any());
      }
      sb(gear_request(i) + kGrClutchRequest, any() % 3);
    }
    // Nothing is drawn again between the three frames, so the second and third run on whatever
    // extreme values the body itself produced.
    for (int frame = 0; frame < 3; ++frame) guest_call_at(0x8005dc38, {kCars, 6});
  }
  // There are no values to compare: getting here without a trap is the result.
  SUCCEED();
}

}  // namespace
