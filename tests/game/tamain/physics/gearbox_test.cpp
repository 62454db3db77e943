// The engine speed against the clutch and the gear selection on the
// builder's car, by hand: the axle-driven engine and its clamp, the
// engaging clutch's lock, the free-revving engine and its idle floor, the
// gear change, and the manual and automatic gearboxes with the planted
// jump tables (synthetic labels at the game's addresses).
#include "gearbox_test.routines.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

namespace {

constexpr uint32_t kKeep = 0xFFFFFFFF;    // the gear selection's "no change"
constexpr uint32_t kForeign = 0x801F0000;  // no routine of tamain's
constexpr uint32_t kI = 2;                 // car 2: its own scratch and gear request

// (rev limit + 10) x 4,096 / 60 and the idle floor, for the builder's 7,000 and 800 rpm
constexpr int32_t kCap = 7010 * 4096 / 60;   // 478,549
constexpr int32_t kIdle = 800 * 4096 / 60;   // 54,613

class Gearbox : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    plant_gearbox_tables();
    car_ = build_car(kI, CarSetup{});
    sw(kDynamicsStep, 2184);
  }
  uint32_t req() const { return gear_request(kI); }
  int32_t engine() const { return s32_at(car_ + kObjEngineSpeed); }
  uint32_t clutch() const { return lbu(car_ + kObjClutchState); }
  uint32_t gear() const { return lbu(car_ + kObjGear); }
  void engine_stage() { guest_call(tamain_8005b438, {car_, kI}); }

  uint32_t car_ = 0;
};

// --- Engine speed ---

class EngineSpeed : public Gearbox {
 protected:
  void SetUp() override {
    Gearbox::SetUp();
    sw(car_ + kObjGearRatio, 24000);  // a reverse ratio of the same size as first's
  }
  StandIn select_{TA_SLOT(tamain_800678a4), kKeep};
};

TEST_F(EngineSpeed, WithTheClutchInTheEngineFollowsTheDrivenAxle) {
  const struct {
    uint32_t layout, gear;
    int32_t axle0, axle1, ratio, engine;
  } cases[] = {
      {0, 1, 999, 4096, 24000, 24000},        // rear axle: 24,000 x 4,096 / 4,096
      {3, 1, 999, 4096, 24000, 24000},
      {1, 1, 2048, 999, 24000, 12000},        // front axle
      {2, 3, 8192, 999, 12000, 24000},
      {0, 0, 999, -4096, 24000, 24000},       // reverse: negated
      {0, 0, 999, -1, 24000, 5},              // -5.86 toward zero, then negated
      {0, 1, 999, 1, 24000, 5},               // 5.86 toward zero
      {5, 1, 4096, 4096, 24000, 0},           // no table word: 0
      {255, 1, 4096, 4096, 24000, 0},
      {0, 1, 999, -4096, 24000, 0},           // rolling back in a forward gear: 0, not idle
      {0, 1, 0, 478549, 4096, kCap},          // at the cap
      {0, 1, 0, 478550, 4096, kCap},          // one above: held at it
      {0, 1, 0, 81920, 24000, kCap},          // 480,000
  };
  for (const auto& c : cases) {
    sb(car_ + kObjClutchState, 1);
    sb(car_ + kObjDriveLayout, c.layout);
    sb(car_ + kObjGear, c.gear);
    sw(car_ + kObjGearRatio + 4 * c.gear, uint32_t(c.ratio));
    sw(car_ + kObjAxleSpeed, uint32_t(c.axle0));
    sw(car_ + kObjAxleSpeed + 4, uint32_t(c.axle1));
    sw(car_ + kObjEngineSpeed, 0x12345);
    engine_stage();
    EXPECT_EQ(engine(), c.engine) << c.layout << " " << c.gear << " " << c.axle1;
    EXPECT_EQ(clutch(), 1u);
  }
}

TEST_F(EngineSpeed, AnEngagingClutchLocksOnceTheEngineMeetsTheAxle) {
  // e = 24,000 (first gear, the rear axle at 4,096); y the engine speed the
  // axle implied and z the engine's when the drive train looked, r the
  // engine's now
  const struct {
    int32_t y, z, r;
    bool locks;
  } cases[] = {
      {100, 100, 0, true},        {100, 100, 99999, true},    // y = z
      {200, 100, 24000, true},    {200, 100, 23999, false},   // y > z: r >= e
      {200, 100, 30000, true},
      {100, 200, 24000, true},    {100, 200, 24001, false},   // y < z: r <= e
      {100, 200, 0, true},
  };
  for (uint32_t state : {2u, 3u}) {
    for (const auto& c : cases) {
      sb(car_ + kObjClutchState, state);
      sb(car_ + kObjGear, 1);
      sw(car_ + kObjAxleSpeed + 4, 4096);
      sw(dynamics_scratch(kI) + kDynClutchAxleSpeed, uint32_t(c.y));
      sw(dynamics_scratch(kI) + kDynClutchEngineSpeed, uint32_t(c.z));
      sw(car_ + kObjEngineSpeed, uint32_t(c.r));
      engine_stage();
      SCOPED_TRACE(testing::Message() << state << ": " << c.y << " " << c.z << " " << c.r);
      EXPECT_EQ(clutch(), c.locks ? 1u : state);
      EXPECT_EQ(engine(), c.locks ? 24000 : c.r);
    }
  }
}

TEST_F(EngineSpeed, ALaterClutchStateStoresNothingButTheClampStillHolds) {
  sw(car_ + kObjAxleSpeed + 4, 4096);
  const struct {
    int32_t before, after;
  } cases[] = {{1000, 1000}, {-5, 0}, {500000, kCap}};
  for (uint32_t state : {4u, 200u}) {
    for (const auto& c : cases) {
      sb(car_ + kObjClutchState, state);
      sw(car_ + kObjEngineSpeed, uint32_t(c.before));
      engine_stage();
      EXPECT_EQ(engine(), c.after) << state << " " << c.before;
      EXPECT_EQ(clutch(), state);
    }
  }
}

TEST_F(EngineSpeed, WithTheClutchOutTheEngineRevsOnItsTorqueAboveIdle) {
  StandIn torque(TA_SLOT(tamain_80067570));
  // x = t x 80.0 (327,680); d = 2,184 x x / 65,536 toward zero
  const struct {
    int32_t torque, before, after;
  } cases[] = {
      {1000, 100000, 102666},   // 80,000 x 2,184 / 65,536 = 2,666.0
      {-1000, 100000, 97334},   // -2,666.0 toward zero
      {-1000, 55000, kIdle},    // 52,334: the floor
      {-1000, 57279, kIdle},    // 54,613 exactly
      {-1000, 57278, kIdle},    // 54,612
      {0, 1, kIdle},
      {1000, 478549, 481215},   // no cap with the clutch out
  };
  for (const auto& c : cases) {
    torque.result = uint32_t(c.torque);
    sb(car_ + kObjClutchState, 0);
    sw(car_ + kObjEngineSpeed, uint32_t(c.before));
    engine_stage();
    EXPECT_EQ(engine(), c.after) << c.torque << " " << c.before;
    EXPECT_EQ(clutch(), 0u);
  }
  ASSERT_EQ(torque.calls().size(), std::size(cases));
  EXPECT_EQ(torque.calls()[0][0], car_);
  EXPECT_EQ(torque.calls()[0][1], kI);
}

TEST_F(EngineSpeed, AGearChangePutsAClosedOrClosingClutchBackToSlipping) {
  StandIn torque(TA_SLOT(tamain_80067570));
  const struct {
    uint32_t state, answer, gear, state_after;
  } cases[] = {
      {1, kKeep, 1, 1},  {1, 3, 3, 3},  {0, 2, 2, 0},  {2, 2, 2, 3},
      {3, 4, 4, 3},      {1, 0, 0, 3},  {1, 0x102, 2, 3},  // the gear is a byte
  };
  for (const auto& c : cases) {
    sb(car_ + kObjGear, 1);
    sb(car_ + kObjClutchState, c.state);
    // an engaging clutch that does not lock: y < z and r = 5 above e = 0
    sw(dynamics_scratch(kI) + kDynClutchAxleSpeed, 0);
    sw(dynamics_scratch(kI) + kDynClutchEngineSpeed, 1);
    sw(car_ + kObjEngineSpeed, 5);
    select_.result = c.answer;
    engine_stage();
    EXPECT_EQ(gear(), c.gear) << c.state << " " << c.answer;
    EXPECT_EQ(clutch(), c.state_after) << c.state << " " << c.answer;
  }
  EXPECT_EQ(select_.calls().back()[0], car_);
  EXPECT_EQ(select_.calls().back()[1], req());
}

TEST_F(EngineSpeed, TheAxleTableIsReadAtEachCallAndAForeignWordGoesOn) {
  sb(car_ + kObjClutchState, 1);
  sb(car_ + kObjGear, 1);
  sw(car_ + kObjAxleSpeed, 2048);
  sw(car_ + kObjAxleSpeed + 4, 4096);
  engine_stage();
  EXPECT_EQ(engine(), 24000);
  sw(kLayoutEngineAxle, kEngineAxleFront);
  engine_stage();
  EXPECT_EQ(engine(), 12000);

  StandIn foreign(kForeign);
  sw(kLayoutEngineAxle, kForeign);
  engine_stage();  // the kit checks the registers kept
  ASSERT_EQ(foreign.calls().size(), 1u);
  EXPECT_EQ(foreign.calls()[0][0], car_);
  EXPECT_EQ(engine(), 12000);  // nothing stored on the way
}

// --- Gear selection ---

// A car in third of five on an automatic gearbox, clutch in, cruising:
// no rule shifts it until a case changes something.
class GearSelection : public Gearbox {
 protected:
  void SetUp() override {
    Gearbox::SetUp();
    sb(car_ + kObjGear, 3);
    sb(car_ + kObjClutchState, 1);
    sh(car_ + kObjThrottle, 4096);
    sw(car_ + kObjForwardSpeed, 50000);
    sh(car_ + kObjRpm, 4000);
    put_s16(car_ + kObjUpshiftRpm, {9999, 6000, 6100, 6200, 6300});
    put_s16(car_ + kObjDownshiftRpm, {9999, 9999, 2000, 2100, 2200});
    sh(car_ + kObjUpshiftGripFront, 100);
    sh(car_ + kObjUpshiftGripRear, 200);
    for (uint32_t w = 0; w < kWheels; ++w) sh(obj_wheel(car_, w) + kWbWheelSlip, 1000);
  }
  uint32_t select() { return guest_call(tamain_800678a4, {car_, req()}).v0; }
  void manual() { sb(car_ + kObjGearboxMode, 1); }
  void shift(int request) { sb(req() + kGrShiftRequest, uint32_t(request)); }
  uint32_t latch() const { return lbu(car_ + kObjShiftLatch); }
};

TEST_F(GearSelection, TheHoldTimerForcesFirst) {
  sh(car_ + kObjHoldTimer, 5);
  EXPECT_EQ(select(), 1u);
  sb(car_ + kObjGear, 1);
  EXPECT_EQ(select(), kKeep);
  manual();
  sb(car_ + kObjGear, 0);
  sb(req() + kGrReverseRequest, 1);
  EXPECT_EQ(select(), 1u);  // before the gearbox's own rules
  sh(car_ + kObjHoldTimer, 0x8000);
  EXPECT_EQ(select(), 1u);
}

TEST_F(GearSelection, AModeOtherThanAutomaticOrManualNeverShiftsUnlessTheAiDrives) {
  sb(req() + kGrReverseRequest, 1);
  sb(car_ + kObjGearboxMode, 2);
  EXPECT_EQ(select(), kKeep);
  sb(car_ + kObjGearboxMode, 255);
  EXPECT_EQ(select(), kKeep);
  sb(car_ + kObjAiMode, 1);  // automatic whatever the mode
  EXPECT_EQ(select(), 0u);
}

TEST_F(GearSelection, ManualReverse) {
  manual();
  sb(req() + kGrReverseRequest, 1);
  EXPECT_EQ(select(), 0u);
  sb(req() + kGrReverseRequest, 0xFF);  // any nonzero byte
  EXPECT_EQ(select(), 0u);
  sb(car_ + kObjGear, 0);
  EXPECT_EQ(select(), kKeep);  // already in reverse
  sb(req() + kGrReverseRequest, 0);
  sh(car_ + kObjThrottleRequest, 1);
  EXPECT_EQ(select(), 1u);  // throttle asked for in reverse: first
  sh(car_ + kObjThrottleRequest, 0);
  // in reverse without throttle nor request: it stays, braking or not
  sh(car_ + kObjBrakeRequest, 4096);
  EXPECT_EQ(select(), kKeep);
  EXPECT_EQ(latch(), 0u);
}

TEST_F(GearSelection, ManualShiftsOnePressOneGear) {
  manual();
  const struct {
    uint32_t gear, count;
    int request;
    uint32_t latch, answer, latch_after;
  } cases[] = {
      {3, 5, 1, 0, 4, 1},     {3, 5, 127, 0, 4, 1},  {5, 5, 1, 0, kKeep, 0},
      {4, 3, 1, 0, kKeep, 0}, {3, 5, -1, 0, 2, 1},   {3, 5, -128, 0, 2, 1},
      {2, 5, -1, 0, 1, 1},    {1, 5, -1, 0, kKeep, 0}, {0, 5, -1, 0, kKeep, 0},
      {3, 5, 0, 0, kKeep, 0},
      // the latch: held down it stays, released it counts down
      {3, 5, 1, 1, kKeep, 1}, {3, 5, -1, 1, kKeep, 1}, {3, 5, 0, 1, kKeep, 0},
      {3, 5, 1, 3, kKeep, 2}, {3, 5, 0, 255, kKeep, 254},
      {0, 5, 1, 0, 1, 1},     // reverse to first
  };
  for (const auto& c : cases) {
    sb(car_ + kObjGear, c.gear);
    sb(car_ + kObjGearCount, c.count);
    sb(car_ + kObjShiftLatch, c.latch);
    shift(c.request);
    EXPECT_EQ(select(), c.answer) << c.gear << " " << c.request << " " << c.latch;
    EXPECT_EQ(latch(), c.latch_after) << c.gear << " " << c.request << " " << c.latch;
  }
}

TEST_F(GearSelection, AManualBoxIgnoresRpmAndSpeed) {
  manual();
  sh(car_ + kObjRpm, 0);
  EXPECT_EQ(select(), kKeep);
  sh(car_ + kObjRpm, 32767);
  sw(car_ + kObjForwardSpeed, 0x7FFFFFFF);
  EXPECT_EQ(select(), kKeep);
}

// Ten frames of an upshift request through the engine stage, a release,
// and a new press: two shifts, each putting the clutch back to slipping.
TEST_F(GearSelection, AHeldShiftRequestShiftsOnceAndANewPressAgain) {
  manual();
  sb(car_ + kObjGear, 2);
  for (uint32_t frame = 0; frame < 12; ++frame) {
    sb(car_ + kObjClutchState, 1);
    shift(frame == 10 ? 0 : 1);
    engine_stage();
    const uint32_t want = frame < 11 ? 3 : 4;
    EXPECT_EQ(gear(), want) << frame;
    EXPECT_EQ(clutch(), frame == 0 || frame == 11 ? 3u : 1u) << frame;
    EXPECT_EQ(latch(), frame == 10 ? 0u : 1u) << frame;
  }
}

TEST_F(GearSelection, AutomaticBySpeed) {
  sb(req() + kGrReverseRequest, 1);
  EXPECT_EQ(select(), 0u);
  sb(car_ + kObjGear, 0);
  EXPECT_EQ(select(), kKeep);
  sb(req() + kGrReverseRequest, 0);
  const struct {
    uint32_t gear;
    int32_t throttle, speed;
    uint32_t answer;
  } cases[] = {
      {0, 0, 1139, 1},    {0, 0, 1138, kKeep},   {0, 4096, 1138, kKeep},  // reverse, leaving it
      {0, 4096, 1137, 1}, {0, 0, 5000000, 1},
      {3, 4096, 1137, 1}, {3, 1, -50000, 1},     {3, -1, 0, 1},           // throttle on, slow: first
      {1, 4096, 1137, kKeep}, {3, 4096, 1138, kKeep}, {3, 0, 1137, kKeep},
  };
  for (const auto& c : cases) {
    sb(car_ + kObjGear, c.gear);
    sh(car_ + kObjThrottle, uint32_t(c.throttle));
    sw(car_ + kObjForwardSpeed, uint32_t(c.speed));
    EXPECT_EQ(select(), c.answer) << c.gear << " " << c.throttle << " " << c.speed;
  }
}

TEST_F(GearSelection, AutomaticOverSpeedUpshift) {
  // third: (8,000 x 4,096 / 60 = 546,133) << 12 = 2,236,960,768 / 12,000 = 186,413
  sw(car_ + kObjForwardSpeed, 186413);
  EXPECT_EQ(select(), kKeep);
  sw(car_ + kObjForwardSpeed, 186414);
  EXPECT_EQ(select(), 4u);
  sb(car_ + kObjGearCount, 3);  // no gear above: no over-speed test
  sw(car_ + kObjForwardSpeed, 0x7FFFFFFF);
  EXPECT_EQ(select(), kKeep);
  sb(car_ + kObjClutchState, 0);  // nor does it need the clutch
  sb(car_ + kObjGearCount, 5);
  EXPECT_EQ(select(), 4u);
}

TEST_F(GearSelection, TheOverSpeedLimitIsTheGamesDivision) {
  StandIn division(TA_SLOT(tamain_8001e4a8), 50000);
  sw(car_ + kObjGearRatio + 12, 0xFFFF0000);
  EXPECT_EQ(select(), kKeep);  // 50,000 is not below the speed
  division.result = 0x80000000;
  EXPECT_EQ(select(), 4u);  // the low word, signed
  ASSERT_EQ(division.calls().size(), 2u);
  const uint64_t n = uint64_t(546133) << 12;
  EXPECT_EQ(division.calls()[0][0], uint32_t(n));
  EXPECT_EQ(division.calls()[0][1], uint32_t(n >> 32));
  EXPECT_EQ(division.calls()[0][2], 0xFFFF0000u);
  EXPECT_EQ(division.calls()[0][3], 0xFFFFFFFFu);  // sign-extended
}

TEST_F(GearSelection, AZeroRatioGivesALimitOf0AndTheDivisionsDiagnostic) {
  StandIn print(TA_SLOT(tamain_8008b840));
  sw(car_ + kObjGearRatio + 12, 0);
  EXPECT_EQ(select(), 4u);  // 0 < 50,000
  EXPECT_EQ(print.calls().size(), 1u);
}

TEST_F(GearSelection, AutomaticByRpm) {
  const struct {
    uint32_t gear, count, clutch;
    int32_t rpm;
    uint32_t answer;
  } cases[] = {
      {3, 5, 1, 2099, 2},  {3, 5, 1, 2100, kKeep}, {3, 5, 1, 6200, kKeep}, {3, 5, 1, 6201, 4},
      {3, 5, 1, -1, 2},    {3, 5, 2, 6201, kKeep}, {3, 5, 3, 0, kKeep},    {3, 5, 0, 0, kKeep},
      {1, 5, 1, -32768, kKeep},  // no downshift from first
      {1, 5, 1, 6001, 2},  {1, 1, 1, 32767, kKeep},                        // one gear: never up
      {5, 5, 1, 32767, kKeep}, {5, 5, 1, 2199, 4},                         // top: down only
      {6, 5, 1, 32767, kKeep},
  };
  put_s16(car_ + kObjDownshiftRpm + 10, {2200});  // gear 5's entry
  for (const auto& c : cases) {
    sb(car_ + kObjGear, c.gear);
    sb(car_ + kObjGearCount, c.count);
    sb(car_ + kObjClutchState, c.clutch);
    sh(car_ + kObjRpm, uint32_t(c.rpm));
    EXPECT_EQ(select(), c.answer) << c.gear << " " << c.count << " " << c.clutch << " " << c.rpm;
  }
}

TEST_F(GearSelection, TheRpmThresholdsAreUnsigned) {
  sh(car_ + kObjUpshiftRpm + 6, 0x8000);    // 32,768, not -32,768
  sh(car_ + kObjDownshiftRpm + 6, 0xFFFF);  // 65,535, not -1
  sh(car_ + kObjRpm, 32767);
  EXPECT_EQ(select(), 2u);
  sh(car_ + kObjDownshiftRpm + 6, 0);
  EXPECT_EQ(select(), kKeep);
}

TEST_F(GearSelection, AComputerDriverOrTheAiWaitsForTheLatchToDownshift) {
  sh(car_ + kObjRpm, 1000);
  const struct {
    int driver;
    uint32_t ai, latch, answer;
  } cases[] = {
      {0, 0, 1, 2},      {2, 0, 1, kKeep}, {2, 0, 0, 2},      {3, 0, 1, 2},
      {0, 1, 1, kKeep},  {0, 7, 5, kKeep}, {0, 1, 0, 2},      {-2, 0, 1, 2},
  };
  for (const auto& c : cases) {
    sb(car_ + kObjDriverKind, uint32_t(c.driver));
    sb(car_ + kObjAiMode, c.ai);
    sb(car_ + kObjShiftLatch, c.latch);
    EXPECT_EQ(select(), c.answer) << c.driver << " " << c.ai << " " << c.latch;
    EXPECT_EQ(latch(), c.latch);  // the automatic box leaves it alone
  }
}

// The AI preparation clears the latch before the AI's driving step, which
// sets it while its throttle is partial; the engine stage then keeps the
// gear that frame, and downshifts on a frame the step left it cleared.
TEST_F(GearSelection, AnAiCarAtPartialThrottleGetsNoDelayedDownshift) {
  sb(car_ + kObjAiMode, 1);
  sh(car_ + kObjRpm, 1000);
  sb(car_ + kObjShiftLatch, 1);  // the driving step's write
  engine_stage();
  EXPECT_EQ(gear(), 3u);
  EXPECT_EQ(clutch(), 1u);
  sb(car_ + kObjShiftLatch, 0);  // as the preparation cleared it
  engine_stage();
  EXPECT_EQ(gear(), 2u);
  EXPECT_EQ(clutch(), 3u);
}

TEST_F(GearSelection, AnUpshiftByRpmWaitsForTheLayoutsWheelsToSlip) {
  sh(car_ + kObjRpm, 6201);
  // the front threshold is 100, the rear 200: a slip of 150 passes only the front
  const struct {
    uint32_t label;
    bool front, rear;  // which wheels it looks at
  } labels[] = {{kUpshiftRear, false, true}, {kUpshiftAll, true, true}, {kUpshiftFront, true, false}};
  for (const auto& l : labels) {
    sw(kLayoutUpshiftWheels, l.label);
    for (uint32_t w = 0; w < kWheels; ++w) {
      const bool looked_at = w < 2 ? l.front : l.rear;
      const int32_t threshold = w < 2 ? 100 : 200;
      const struct {
        uint32_t flag;
        int32_t slip;
        bool passes;
      } cases[] = {{1, threshold + 1, true}, {1, threshold, false}, {0, 30000, false}, {0xFF, 30000, true}};
      for (const auto& c : cases) {
        for (uint32_t k = 0; k < kWheels; ++k) {
          sb(obj_wheel(car_, k) + kWbContact, k == w ? c.flag : 1);
          sh(obj_wheel(car_, k) + kWbWheelSlip, uint32_t(k == w ? c.slip : -1));
        }
        EXPECT_EQ(select(), looked_at && c.passes ? 4u : kKeep)
            << std::hex << l.label << std::dec << " wheel " << w << " " << c.flag << " " << c.slip;
      }
    }
    // a wheel slipping 150: past the front threshold, not the rear's
    for (uint32_t k = 0; k < kWheels; ++k) sh(obj_wheel(car_, k) + kWbWheelSlip, 150);
    EXPECT_EQ(select(), l.front ? 4u : kKeep) << std::hex << l.label;
  }
}

TEST_F(GearSelection, NoUpshiftByRpmForALayoutWithoutATableWord) {
  sh(car_ + kObjRpm, 6201);
  for (uint32_t layout : {5u, 6u, 255u}) {
    sb(car_ + kObjDriveLayout, layout);
    EXPECT_EQ(select(), kKeep) << layout;
  }
  sb(car_ + kObjDriveLayout, 0);
  EXPECT_EQ(select(), 4u);
}

TEST_F(GearSelection, TheWheelTableIsReadAtEachCallAndAForeignWordGoesOn) {
  sh(car_ + kObjRpm, 6201);
  sh(obj_wheel(car_, 2) + kWbWheelSlip, 0);
  sh(obj_wheel(car_, 3) + kWbWheelSlip, 0);
  EXPECT_EQ(select(), kKeep);  // rear drive: the rear wheels do not slip
  sw(kLayoutUpshiftWheels, kUpshiftFront);
  EXPECT_EQ(select(), 4u);

  StandIn foreign(kForeign);
  sw(kLayoutUpshiftWheels, kForeign);
  select();  // the kit checks the registers kept
  EXPECT_EQ(foreign.calls().size(), 1u);
}

}  // namespace
