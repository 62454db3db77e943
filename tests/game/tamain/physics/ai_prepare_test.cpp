// The AI's drive preparation: the gear request reset and the gear copied,
// the pre-drive check alone while the countdown or the car's hold runs, the
// clutch request from the engine speed at its edges, the held AI mode, and
// the driving step's arguments. The AI's routines stand in their slots.
#include "ai_prepare_test.routines.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

constexpr uint32_t kIndex = 3;

class AiPrepare : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    check_ = std::make_unique<StandIn>(TA_SLOT(tamain_80055a2c));
    drive_ = std::make_unique<StandIn>(TA_SLOT(tamain_80055d18));
    sb(car_ + kObjGear, 3);
    sb(car_ + kObjShiftLatch, 1);
    sh(car_ + kObjExtraBrakeInput, 2000);
    sh(car_ + kObjIdleRpm, 800);
    sh(car_ + kObjUpshiftRpm, 6000);  // three quarters: 4,500
    sb(car_ + kObjClutchState, 1);
    sh(car_ + kObjRpm, 3000);
    put_u8(gear_request(kIndex), {1, 7, 0xFF, 0x42});
  }
  void TearDown() override {
    check_.reset();
    drive_.reset();
    PhysicsTest::TearDown();
  }
  void run() { guest_call(tamain_80056ccc, {car_, 0x801f0000, kIndex}); }
  // Every call resets these whatever else it does.
  void expect_reset() {
    EXPECT_EQ(lbu(car_ + kObjShiftLatch), 0u);
    EXPECT_EQ(lbu(gear_request(kIndex) + kGrReverseRequest), 0u);
    EXPECT_EQ(lbu(gear_request(kIndex) + kGrShiftRequest), 3u);  // the gear
    EXPECT_EQ(lhu(car_ + kObjExtraBrakeInput), 0u);
    EXPECT_EQ(lbu(gear_request(kIndex) + 3), 0x42u);  // not the request's
  }
  uint32_t clutch() const { return lbu(gear_request(kIndex) + kGrClutchRequest); }

  const uint32_t car_ = car_object(kIndex);
  std::unique_ptr<StandIn> check_, drive_;
};

TEST_F(AiPrepare, DuringTheCountdownOnlyThePreDriveCheckRuns) {
  sb(car_ + kObjCountdownActive, 1);
  sh(kStartTimer, 100);
  sw(kStepRate, 60);
  sh(car_ + kObjHoldTimer, 9);  // the countdown comes first
  run();
  expect_reset();
  EXPECT_EQ(clutch(), 0u);
  EXPECT_TRUE(drive_->calls().empty());
  ASSERT_EQ(check_->calls().size(), 1u);
  EXPECT_EQ(check_->calls()[0][0], car_);
  EXPECT_EQ(check_->calls()[0][1], kIndex);
  EXPECT_EQ(int32_t(check_->calls()[0][2]), 40);  // 100 - 60

  sh(kStartTimer, 10);  // the count ran out: negative
  run();
  EXPECT_EQ(int32_t(check_->calls()[1][2]), -50);
}

TEST_F(AiPrepare, WhileHeldOnlyThePreDriveCheckRunsWithTheHold) {
  sh(car_ + kObjHoldTimer, 40000);
  run();
  expect_reset();
  EXPECT_EQ(clutch(), 0u);
  EXPECT_TRUE(drive_->calls().empty());
  ASSERT_EQ(check_->calls().size(), 1u);
  EXPECT_EQ(check_->calls()[0][2], 40000u);  // unsigned
}

TEST_F(AiPrepare, TheClutchRequestFollowsTheEngineSpeed) {
  struct Case {
    uint8_t state;
    int16_t rpm;
    uint32_t request;
  };
  const Case cases[] = {
      {0, 4500, 0},  // open: exactly three quarters of upshift_rpm[0]
      {0, 4501, 1},
      {0, -5, 0},
      {1, 800, 1},   // engaged: idle keeps it
      {1, 799, 0},
      {3, -1, 0},
      {2, 9000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.rpm);
    sb(car_ + kObjClutchState, c.state);
    sh(car_ + kObjRpm, uint32_t(c.rpm));
    sb(gear_request(kIndex) + kGrClutchRequest, 7);
    run();
    EXPECT_EQ(clutch(), c.request);
    expect_reset();
  }
  EXPECT_TRUE(check_->calls().empty());
  EXPECT_EQ(drive_->calls().size(), std::size(cases));
}

TEST_F(AiPrepare, TheClutchEngagesAboveThreeQuartersOfAnOddUpshiftSpeed) {
  sh(car_ + kObjUpshiftRpm, 6001);  // 18,003 / 4 = 4,500 truncated
  sb(car_ + kObjClutchState, 0);
  sh(car_ + kObjRpm, 4500);
  run();
  EXPECT_EQ(clutch(), 0u);
  sh(car_ + kObjRpm, 4501);
  run();
  EXPECT_EQ(clutch(), 1u);
}

TEST_F(AiPrepare, TheDrivingStepGetsTheCarAndItsIndex) {
  run();
  ASSERT_EQ(drive_->calls().size(), 1u);
  EXPECT_EQ(drive_->calls()[0][0], car_);
  EXPECT_EQ(drive_->calls()[0][1], kIndex);
}

TEST_F(AiPrepare, AHeldAiModeStillResetsTheRequestButDoesNotDrive) {
  sb(car_ + kObjAiMode, kAiModeHeld);
  sh(car_ + kObjRpm, 9000);
  run();
  expect_reset();
  EXPECT_EQ(clutch(), 0u);
  EXPECT_TRUE(drive_->calls().empty());
  EXPECT_TRUE(check_->calls().empty());
}

TEST_F(AiPrepare, TheRequestIsResetBeforeTheStepWhichMayWriteIt) {
  // The driving step writes the latch and the shift: they stay its values;
  // the extra brake is cleared after it.
  drive_->act = [](CPU* cpu) {
    sb(cpu->a0() + kObjShiftLatch, 1);
    sb(gear_request(cpu->a1()) + kGrShiftRequest, uint32_t(-1));
    sh(cpu->a0() + kObjExtraBrakeInput, 4096);
  };
  run();
  EXPECT_EQ(lbu(car_ + kObjShiftLatch), 1u);
  EXPECT_EQ(int8_t(lbu(gear_request(kIndex) + kGrShiftRequest)), -1);
  EXPECT_EQ(lhu(car_ + kObjExtraBrakeInput), 0u);
}

}  // namespace
