// The drive train on the builder's car: the clutch states, the brake
// torques, the layouts' roles and splits through the planted jump tables, the
// mass, and the engine torque with its rev limiter and boost model.
#include "drive_train_test.routines.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

namespace {

// Each test starts from the same car in first gear, changes a few fields, runs the drive train
// once or more and reads the results from guest memory. SetUp leaves the clutch and the brakes to
// the tests, so a test that cares about the clutch calls state() first.
class DriveTrain : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    plant_drive_layouts();
    car_ = build_car(kI, setup_);
    // The worked sums below divide by 65,536 after multiplying by this step, so 2,184 keeps about
    // one thirtieth of a rate: 200,000 becomes 6,665.
    sw(kDynamicsStep, 2184);
    // With the throttle full the engine gives exactly its full torque, 1,000, which keeps the
    // expected splits round.
    sh(car_ + kObjThrottle, 4096);
    sw(car_ + kObjFullTorque, 1000);
    sw(car_ + kObjFrictionTorque, 100);
    sb(car_ + kObjGear, 1);
    // Weight on the wheels keeps both axles on the ground. At zero weight on both of its wheels an
    // axle gets the off-ground role and drops out of the mass.
    for (uint32_t w = 0; w < kWheels; ++w) sw(obj_wheel(car_, w) + kWbContactWeight, 9000);
  }
  // The clutch byte lives in the car object and the request in the gear-request record of the same
  // index. The routine writes the new clutch state back, so tests that run in a loop set both
  // again before each run.
  void state(uint32_t clutch, uint32_t request) {
    sb(car_ + kObjClutchState, clutch);
    sb(gear_request(kI) + kGrClutchRequest, request);
  }
  void run() { guest_call(tamain_80059cf8, {car_, kI}); }
  int32_t drive(uint32_t j) const { return s32_at(axle_scratch(kI, j) + kAxsDriveTorque); }
  int32_t brake(uint32_t j) const { return s32_at(axle_scratch(kI, j) + kAxsBrakeTorque); }
  uint32_t roles(uint32_t j) const { return lbu(car_ + kObjAxleDrive + j); }
  int32_t inverse_mass() const { return s32_at(dynamics_scratch(kI) + kDynInverseMass); }

  static constexpr uint32_t kI = 3;  // car 3: its own scratch and gear request
  CarSetup setup_;
  uint32_t car_ = 0;
};

// Request 1 on an open clutch starts it engaging: state 2 up to a speed of 11,380 in either
// direction, state 3 above it. 0x80000000 has no positive 32-bit counterpart, yet must still count
// as fast. Request 0 opens only a fully engaged clutch, states 2 and 3 carry on whatever these
// rows ask, and request 2 changes nothing.
TEST_F(DriveTrain, TheClutchFollowsTheRequest) {
  const struct {
    uint32_t from, request;
    int32_t speed;
    uint32_t to;
  } cases[] = {
      {0, 1, 0, 2},       {0, 1, 11380, 2},  {0, 1, -11380, 2}, {0, 1, 11381, 3},
      {0, 1, -11381, 3},  {0, 1, int32_t(0x80000000), 3},
      {1, 0, 0, 0},       {1, 1, 0, 1},      {0, 0, 0, 0},      {0, 2, 0, 0},
      {1, 2, 0, 1},       {2, 0, 0, 2},      {3, 0, 50000, 3},  {2, 1, 0, 2},
  };
  for (const auto& c : cases) {
    state(c.from, c.request);
    sw(car_ + kObjForwardSpeed, uint32_t(c.speed));
    run();
    EXPECT_EQ(lbu(car_ + kObjClutchState), c.to) << c.from << " " << c.request << " " << c.speed;
  }
}

TEST_F(DriveTrain, AnOpenClutchDrivesNothingButStillBrakes) {
  state(1, 0);
  sh(car_ + kObjBrakeAxle, 2048);
  sh(car_ + kObjBrakeAxle + 2, 1024);
  // The extra brake input acts on the rear axle alone: it is full here, yet the front's torque
  // stays at what its own input gives.
  sh(car_ + kObjExtraBrakeInput, 4096);
  for (uint32_t j = 0; j < 2; ++j) {
    // Junk in the torques and roles shows that the open clutch really writes them, since a skipped
    // write would leave 0xBAD or 0xFF to be read back.
    sw(axle_scratch(kI, j) + kAxsDriveTorque, 0xBAD);
    sb(car_ + kObjAxleDrive + j, 0xFF);
  }
  run();
  EXPECT_EQ(lbu(car_ + kObjClutchState), 0u);
  EXPECT_EQ(drive(0), 0);
  EXPECT_EQ(drive(1), 0);
  EXPECT_EQ(brake(0), 15000);          // 2,048 x 30,000 / 4,096
  EXPECT_EQ(brake(1), 5000 + 25000);   // 1,024 x 20,000 / 4,096 + 4,096 x 25,000 / 4,096
  EXPECT_EQ(roles(0), kAxleBraked);
  EXPECT_EQ(roles(1), kAxleBraked);
  EXPECT_EQ(inverse_mass(), 12614);  // braked, both axles still roll on the ground
  EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchEngineSpeed), 0);
  EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchAxleSpeed), 0);
}

// The inverse mass is 4,096 x 4,096 over the body mass plus the mass of each axle that is on the
// ground and not driven. The front axle weighs 60 and the rear 70, so the quotient tells which
// axles were counted.
TEST_F(DriveTrain, TheMassTakesTheAxlesThatRollFreeOnTheGround) {
  state(0, 0);
  run();
  EXPECT_EQ(roles(0), 0u);
  EXPECT_EQ(inverse_mass(), 12614);  // 16,777,216 / (1,200 + 60 + 70)
  state(1, 1);                       // rear drive
  run();
  EXPECT_EQ(roles(1), kAxleDriven);
  EXPECT_EQ(inverse_mass(), 13315);  // / (1,200 + 60)
  for (uint32_t w = 0; w < kWheels; ++w) sw(obj_wheel(car_, w) + kWbContactWeight, 0);
  // The clutch must be opened again here, because the engaged state left by the run above would
  // keep the rear axle driven.
  state(0, 0);
  run();
  EXPECT_EQ(roles(0), kAxleOffGround);
  EXPECT_EQ(roles(1), kAxleOffGround);
  EXPECT_EQ(inverse_mass(), 13981);  // / 1,200: the body alone
  // The smallest weight on a single wheel is enough to bring the whole axle back: 1,200 + 70 =
  // 1,270.
  sw(obj_wheel(car_, 3) + kWbContactWeight, 1);  // one rear wheel down
  run();
  EXPECT_EQ(roles(0), kAxleOffGround);
  EXPECT_EQ(roles(1), 0u);
  EXPECT_EQ(inverse_mass(), 16777216 / 1270);
}

TEST_F(DriveTrain, TheMassIsTakenAs16BitsAndAZeroMassGivesTheConsolesQuotient) {
  sw(car_ + kObjBodyMass, 0x12340000 | 65486);  // -50 in its low halfword
  state(0, 0);
  run();
  EXPECT_EQ(inverse_mass(), 16777216 / (-50 + 130));
  // Both axle masses have to go as well, since free axles on the ground would add their 130 and
  // keep the divisor from zero. A zero divisor under a positive dividend gives -1 and logs one
  // trap line.
  sw(car_ + kObjBodyMass, 0);
  sh(car_ + kObjAxleMass, 0);
  sh(car_ + kObjAxleMass + 2, 0);
  run();
  EXPECT_EQ(inverse_mass(), -1);
  EXPECT_EQ(log_lines_with("break at 80059cf8"), 1);
}

// In state 3 the driver's throttle is overwritten: none while the engine turns faster than the
// axle asks, full when it is level or slower. The 24,000 row fixes the level case as full.
TEST_F(DriveTrain, AShiftsEngagingClutchForcesTheThrottleToNoneOrFull) {
  // first gear: the rear axle's 4,096 makes 24,000 of engine speed
  sw(car_ + kObjAxleSpeed + 4, 4096);
  const struct {
    int32_t engine;
    int32_t throttle;
  } cases[] = {{30000, 0}, {24000, 4096}, {20000, 4096}};
  for (const auto& c : cases) {
    state(3, 0);
    // The run overwrites the throttle, so each row puts back 1,234, a value that is neither of the
    // two forced ones.
    sh(car_ + kObjThrottle, 1234);
    sw(car_ + kObjEngineSpeed, uint32_t(c.engine));
    run();
    EXPECT_EQ(s16_at(car_ + kObjThrottle), c.throttle) << c.engine;
    EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchEngineSpeed), c.engine);
    EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchAxleSpeed), 24000);
  }
  // the clutch from the request leaves the throttle alone
  state(2, 0);
  sh(car_ + kObjThrottle, 1234);
  run();
  EXPECT_EQ(s16_at(car_ + kObjThrottle), 1234);
}

// The clutch torque takes the sign of engine speed minus axle speed. It slows the engine and
// drives the axle when the engine is faster, and does the reverse when it is slower. On the axle
// side it is multiplied by the gear, 12,288 / 4,096 = 3.
TEST_F(DriveTrain, AnEngagingClutchPullsTheEngineTowardTheAxleAndDrivesIt) {
  state(3, 0);
  sw(car_ + kObjAxleSpeed + 4, 4096);  // 24,000 at the engine
  sw(car_ + kObjEngineSpeed, 30000);
  run();
  // throttle forced to 0: the engine gives -100 against the clutch's 2,400;
  // (-2,500 x 327,680 / 4,096) x 2,184 / 65,536 = -6,665.04
  EXPECT_EQ(s32_at(car_ + kObjEngineSpeed), 30000 - 6665);
  EXPECT_EQ(drive(0), 0);
  EXPECT_EQ(drive(1), 7200);  // 2,400 x 12,288 / 4,096 to the rear
  // below the axle's speed the clutch turns the engine up and drags the axle
  state(2, 0);
  sw(car_ + kObjEngineSpeed, 20000);
  // The state 3 run above forced the throttle to 0, so it has to be full again for the engine to
  // give its 1,000.
  sh(car_ + kObjThrottle, 4096);
  run();
  // (1,000 + 2,000) x 80 x 2,184 / 65,536 = 7,998.05
  EXPECT_EQ(s32_at(car_ + kObjEngineSpeed), 20000 + 7998);
  EXPECT_EQ(drive(1), -6000);
}

// Reverse has negative ratios, -24,000 for speed and -13,000 for torque. Negating both results
// keeps the axle speed comparable with the engine's: 20,000 against 12,000 gives a positive clutch
// torque of 2,000 and a positive drive torque.
TEST_F(DriveTrain, InReverseTheClutchsAxleSpeedAndTorqueAreNegated) {
  sb(car_ + kObjDriveLayout, 1);  // front drive
  sb(car_ + kObjGear, 0);
  sw(car_ + kObjAxleSpeed, 2048);
  sw(car_ + kObjEngineSpeed, 20000);
  state(2, 0);
  run();
  // -24,000 x 2,048 / 4,096, negated
  EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchAxleSpeed), 12000);
  EXPECT_EQ(drive(0), 6347);  // -2,000 x -13,000 / 4,096 = 6,347.66
  EXPECT_EQ(drive(1), 0);
  state(1, 1);
  run();
  EXPECT_EQ(drive(0), 3173);  // -(1,000 x -13,000 / 4,096 = -3,173.8)
}

// One row gives a layout and its two axle speeds, then the roles and drive torques expected. In
// each row the two torques add up to the 3,000 that leaves the gearbox, even where the rear's
// share is negative.
struct LayoutCase {
  uint8_t layout;
  int32_t axle0, axle1;
  uint8_t roles0, roles1;
  int32_t drive0, drive1;
};

TEST_F(DriveTrain, EachLayoutDrivesItsAxlesAndSplitsTheEngagedTorque) {
  // engaged in first gear: t = 1,000 x 12,288 / 4,096 = 3,000
  sh(car_ + kObjWheelRadius + 2, 2048);
  // 2,048 x 8,192 / 4,096 = 4,096 is a ratio of one, so the speeds of the two axles compare
  // directly in the rows below.
  sh(car_ + kObjWheelRadiusInverse, 8192);  // u = 4,096
  const LayoutCase cases[] = {
      {0, 1000, 600, 0, kAxleDriven, 0, 3000},
      {1, 1000, 600, kAxleDriven, 0, 3000, 0},
      // viscous: (1,000 - 600) x 2,048 / 4,096 = 200 to the rear
      {2, 1000, 600, kAxleDriven, kAxleCoupled, 2800, 200},
      {2, 600, 1000, kAxleDriven, kAxleCoupled, 3200, -200},
      // fixed split: 3,000 x 2,048 / 4,096 forward
      {3, 1000, 600, kAxleCoupled, kAxleDriven, 1500, 1500},
      // speed-sensing: the rear overruns by 22,760 at 23,760: f = 2,137,
      // 2,137 x 22,760 / 4,096 / 16 = 742, 3,000 x 742 / 4,096 = 543
      {4, 1000, 23760, kAxleCoupled, kAxleDriven, 543, 2457},
      {4, -1000, -23760, kAxleCoupled, kAxleDriven, 543, 2457},
      {4, 0, 100000, kAxleCoupled, kAxleDriven, 1500, 1500},  // at most half
      {4, 1000, 1000, kAxleCoupled, kAxleDriven, 0, 3000},    // no overrun: all to the rear
      {4, 1000, 900, kAxleCoupled, kAxleDriven, 0, 3000},
  };
  for (const LayoutCase& c : cases) {
    // Request 1 holds the clutch engaged; request 0 would open it and no axle would be driven.
    state(1, 1);
    sb(car_ + kObjDriveLayout, c.layout);
    sw(car_ + kObjAxleSpeed, uint32_t(c.axle0));
    sw(car_ + kObjAxleSpeed + 4, uint32_t(c.axle1));
    run();
    EXPECT_EQ(roles(0), c.roles0) << int(c.layout) << " " << c.axle0;
    EXPECT_EQ(roles(1), c.roles1) << int(c.layout) << " " << c.axle0;
    EXPECT_EQ(drive(0), c.drive0) << int(c.layout) << " " << c.axle0;
    EXPECT_EQ(drive(1), c.drive1) << int(c.layout) << " " << c.axle0;
  }
}

// In state 2 the clutch passes 2,000 here whatever the gap. The engine speed is set only once, and
// each run takes (1,000 - 2,000) x 80 x 2,184 / 65,536 = 2,666 from it, so it stays far above the
// axle speed for all the rows.
TEST_F(DriveTrain, AnEngagingClutchMeetsTheLayoutsAxleAndSplitsItsOwnTorque) {
  sw(car_ + kObjEngineSpeed, 100000);
  sw(car_ + kObjAxleSpeed, 2048);
  sw(car_ + kObjAxleSpeed + 4, 1024);
  const struct {
    uint8_t layout;
    int32_t clutch_axle, drive0, drive1;
  } cases[] = {
      {0, 6000, 0, 6000},      // the rear's 1,024; 2,000 x 12,288 / 4,096 to the rear
      {1, 12000, 6000, 0},     // the front's 2,048
      {3, 6000, 3000, 3000},   // fixed split
      {4, 6000, 0, 6000},      // the speed-sensing layout engages on the rear
  };
  for (const auto& c : cases) {
    state(2, 0);
    sb(car_ + kObjDriveLayout, c.layout);
    run();
    EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchAxleSpeed), c.clutch_axle) << int(c.layout);
    EXPECT_EQ(drive(0), c.drive0) << int(c.layout);
    EXPECT_EQ(drive(1), c.drive1) << int(c.layout);
  }
}

// The tables are indexed by layouts 0 to 4. Layout 5 must skip the lookup, so the roles and
// torques planted here survive the run, while the axle speed the clutch meets reads 0 and not a
// leftover.
TEST_F(DriveTrain, LayoutsBeyondTheTablesSetNoRolesNorSplits) {
  sb(car_ + kObjDriveLayout, 5);
  sb(car_ + kObjAxleDrive, kAxleCoupled);
  sb(car_ + kObjAxleDrive + 1, 0x11);
  for (uint32_t j = 0; j < 2; ++j) sw(axle_scratch(kI, j) + kAxsDriveTorque, 77);
  state(1, 1);
  run();
  EXPECT_EQ(roles(0), kAxleCoupled);  // last frame's roles
  EXPECT_EQ(roles(1), 0x11u);
  EXPECT_EQ(drive(0), 77);
  EXPECT_EQ(drive(1), 77);
  state(2, 0);
  run();
  EXPECT_EQ(s32_at(dynamics_scratch(kI) + kDynClutchAxleSpeed), 0);
}

TEST_F(DriveTrain, AForeignWordInATableGoesOnToTheRoutineItNames) {
  constexpr uint32_t kForeign = 0x801F0000;  // no routine of tamain's
  const struct {
    // Each table is paired with a clutch state that reads it: the roles and the engaged split with
    // state 1, the clutch's axle and the engaging split with state 2.
    uint32_t table, state;
  } cases[] = {{kLayoutRoles, 1}, {kLayoutEngagedSplit, 1}, {kLayoutClutchAxle, 2}, {kLayoutEngagingSplit, 2}};
  for (const auto& c : cases) {
    // Planting again on each pass removes the foreign word left by the row before, so only the
    // table under test leads away.
    plant_drive_layouts();
    StandIn foreign(kForeign);
    sw(c.table + 4 * 0, kForeign);
    state(c.state, 1);
    run();  // the kit checks the registers kept
    ASSERT_EQ(foreign.calls().size(), 1u) << std::hex << c.table;
    EXPECT_EQ(foreign.calls()[0][0], car_);
  }
}

// Swapping one entry between two runs moves the whole torque to the front, which a table read once
// and remembered would not do.
TEST_F(DriveTrain, TheTablesAreReadAtEachCall) {
  state(1, 1);
  run();
  EXPECT_EQ(drive(1), 3000);
  sw(kLayoutEngagedSplit, kSplitFront);
  run();
  EXPECT_EQ(drive(0), 3000);
  EXPECT_EQ(drive(1), 0);
}

// --- The engine torque ---

class EngineTorque : public DriveTrain {
 protected:
  int32_t torque() { return int32_t(guest_call(tamain_80067570, {car_}).v0); }
};

TEST_F(EngineTorque, TheThrottleBlendsFrictionAndFullTorque) {
  const struct {
    int32_t full, friction, throttle, torque;
  } cases[] = {
      {3000, 1000, 0, -1000},
      {3000, 1000, 4096, 3000},
      {3000, 1000, 2048, 1000},
      {-1, 0, 2048, 0},  // -0.5 toward zero
      {3000, 1000, -4096, -5000},
  };
  for (const auto& c : cases) {
    sw(car_ + kObjFullTorque, uint32_t(c.full));
    sw(car_ + kObjFrictionTorque, uint32_t(c.friction));
    sh(car_ + kObjThrottle, uint32_t(c.throttle));
    EXPECT_EQ(torque(), c.torque) << c.full << " " << c.throttle;
  }
}

// The rows run in order and share the limiter flag, so they can't be reordered. 6,800 gives -100
// while the limiter is on and 1,000 once it has released. The limit itself, 7,000, already cuts,
// and 6,500 is still held. A cut leaves only the friction torque.
TEST_F(EngineTorque, TheRevLimiterCutsAtTheLimitAndResumes500Below) {
  const struct {
    int32_t rpm;
    uint32_t limiter;
    int32_t torque;
  } steps[] = {
      {6999, 0, 1000}, {7000, 1, -100}, {6800, 1, -100}, {6500, 1, -100},
      {6499, 0, 1000}, {6800, 0, 1000}, {7200, 1, -100},
  };
  for (const auto& s : steps) {
    sh(car_ + kObjRpm, uint32_t(s.rpm));
    EXPECT_EQ(torque(), s.torque) << s.rpm;
    EXPECT_EQ(lbu(car_ + kObjRevLimiter), s.limiter) << s.rpm;
  }
}

// The boost model: the map's torque at the two lagged stages, then at the
// engine speed, from a stand-in answering in turn.
class BoostModel : public EngineTorque {
 protected:
  void SetUp() override {
    EngineTorque::SetUp();
    sh(car_ + kObjBoostMode, 1);
    // Only stage 0 is enabled; stage 1 keeps the speed it is given.
    sh(car_ + kObjBoostStageEnable, 1);
    sw(car_ + kObjBoostStageGain, 8192);
    sh(car_ + kObjRpm, 5000);
    sh(car_ + kObjBoostRatio, 2048);  // target 2,500 rpm
    sh(car_ + kObjBoostStage, 6000);
    sh(car_ + kObjBoostStage + 2, 4500);
    sw(car_ + kObjFullTorque, 2000);
    sw(car_ + kObjFrictionTorque, 500);
  }
  void answers(uint32_t stages, uint32_t engine) {
    map_.act = [this, stages, engine](CPU* cpu) { cpu->v0() = map_.calls().size() % 2 ? stages : engine; };
  }
  StandIn map_{TA_SLOT(tamain_8005e640)};
};

TEST_F(BoostModel, TheStagesFollowTheTargetAndTheThrottleActsThroughTheMap) {
  answers(3000, 4000);
  EXPECT_EQ(torque(), 1375);  // (2,000 + 500) x 3,072 / 4,096 - 500
  // 2,184 x (8,192 x (2,500 - 6,000) / 4,096) / 65,536 = -233.3
  EXPECT_EQ(s16_at(car_ + kObjBoostStage), 6000 - 233);
  EXPECT_EQ(s16_at(car_ + kObjBoostStage + 2), 4500);  // stage 1 is off
  ASSERT_EQ(map_.calls().size(), 2u);
  EXPECT_EQ(map_.calls()[0][0], car_ + kObjEngineTorqueCurve);
  EXPECT_EQ(map_.calls()[0][1], 5767u);
  EXPECT_EQ(map_.calls()[0][2], 4500u);
  EXPECT_EQ(map_.calls()[1][1], 5000u);
  EXPECT_EQ(map_.calls()[1][2], 5000u);
  EXPECT_EQ(s16_at(car_ + kObjBoostTorque), 3000);
  // The ratio is used at both ends of a call. The old one sets the target, 5,000 x 2,048 / 4,096 =
  // 2,500; the new one scales the throttle and is stored, so the next target would be 3,750.
  EXPECT_EQ(s16_at(car_ + kObjBoostRatio), 3072);  // 3,000 x 4,096 / 4,000
  EXPECT_EQ(lhu(car_ + kObjBoostLevel), 5767u);
  EXPECT_EQ(s16_at(car_ + kObjLiftOffState), 0);  // the throttle is above half
}

// The engine speed, 5,000, is a barrier from both sides: a step that would cross it ends on it,
// and a stage already there stays. A step that falls short is kept whole.
TEST_F(BoostModel, AStageStepStopsAtTheEngineSpeed) {
  answers(3000, 4000);
  const struct {
    int32_t ratio, stage, gain, after;
  } cases[] = {
      {8192, 4000, 163840, 5000},  // toward 10,000: +7,998 would pass 5,000
      {8192, 4000, 4096, 4199},    // 2,184 x 6,000 / 65,536 = +199
      {2048, 5100, 8192, 5000},    // toward 2,500: -173 would pass 5,000
      {2048, 5000, 8192, 5000},    // -152 from the engine speed: back to it
  };
  for (const auto& c : cases) {
    // torque() stores a new ratio and stage, so both are set again for each row or its target
    // would come from the row before.
    sh(car_ + kObjBoostRatio, uint32_t(c.ratio));
    sh(car_ + kObjBoostStage, uint32_t(c.stage));
    sw(car_ + kObjBoostStageGain, uint32_t(c.gain));
    torque();
    EXPECT_EQ(s16_at(car_ + kObjBoostStage), c.after) << c.ratio << " " << c.stage;
  }
}

// State 0 waits for a low throttle and then stores the boost torque scaled by it, with 1 standing
// in for a captured 0 so that the state still differs from waiting. A positive value lasts one
// call and becomes -1 at any throttle tried. -1 returns to 0 only above a throttle of 3,072, three
// quarters of full.
TEST_F(BoostModel, TheLiftOffStateCapturesTheTorqueWhenTheThrottleDrops) {
  const struct {
    int32_t state, throttle;
    uint32_t stages;
    int32_t after;
  } cases[] = {
      {0, 1000, 4096, 1000},   // b = 4,096 x 1,000 / 4,096
      {0, 1000, 0, 1},         // b = 0
      {0, 2048, 4096, 0},
      {-1, 3073, 4096, 0},
      {-1, 3072, 4096, -1},
      {5, 4096, 4096, -1},
      {1000, 0, 4096, -1},
  };
  for (const auto& c : cases) {
    answers(c.stages, 4000);
    sh(car_ + kObjLiftOffState, uint32_t(c.state));
    sh(car_ + kObjThrottle, uint32_t(c.throttle));
    torque();
    EXPECT_EQ(s16_at(car_ + kObjLiftOffState), c.after) << c.state << " " << c.throttle;
  }
}

// The new ratio divides by the map's torque at the engine speed. With 0 there, 3,000 x 4,096 / 0
// stores -1 and logs a single trap line.
TEST_F(BoostModel, AMapOfZeroAtTheEngineSpeedGivesTheConsolesQuotient) {
  answers(3000, 0);
  torque();
  EXPECT_EQ(s16_at(car_ + kObjBoostRatio), -1);
  EXPECT_EQ(log_lines_with("break at 80067570"), 1);
}

}  // namespace
