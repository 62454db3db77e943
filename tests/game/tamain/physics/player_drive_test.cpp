// The player drive: the shaping called with the car's gear request, the
// demands handed on as they were asked, and the two aids by the player's
// settings bytes and reverse. The shaping and the aids stand in their slots.
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "player_drive_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"

#include <string>
#include <vector>

namespace {

// Nothing is written at this address; the tests only check that it reaches the shaping unchanged.
constexpr uint32_t kInput = 0x801f0000;

class PlayerDrive : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // The order of the add calls fixes the indices in SlotLog::entries: 0 the shaping, 1 the brake
    // aid, 2 the throttle aid. The last test relies on index 1.
    log_ = std::make_unique<SlotLog>();
    log_->add(TA_SLOT(tamain_80065488), "shape", 0, [](CPU* cpu) {
      sh(cpu->a0() + kObjThrottleRequest, 3000);  // the shaping's demands
      sh(cpu->a0() + kObjBrakeRequest, 1500);
    });
    log_->add(TA_SLOT(tamain_80055748), "brake_aid");
    log_->add(TA_SLOT(tamain_800558f0), "throttle_aid");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, the slots' log before the base.
    log_.reset();
    PhysicsTest::TearDown();
  }
  static void run(uint32_t i) { guest_call(tamain_80065c34, {car_object(i), kInput, i}); }
  std::unique_ptr<SlotLog> log_;
};

TEST_F(PlayerDrive, WithoutAidsTheDemandsAreTheRequests) {
  for (uint32_t i : {0u, 1u}) {
    SCOPED_TRACE(i);
    // The log and the arguments are static and outlive a pass of the loop, so without this the
    // second player's check would also see the first one's calls.
    SlotLog::log.clear(), SlotLog::args.clear();
    const uint32_t car = car_object(i);
    // A forward gear, as reverse would run the throttle aid. The settings bytes are not written
    // here, so the test counts on both aids being off after SetUp.
    sb(car + kObjGear, 2);
    run(i);
    EXPECT_EQ(SlotLog::log, std::vector<std::string>{"shape"});
    EXPECT_EQ(SlotLog::args[0][0], car);
    EXPECT_EQ(SlotLog::args[0][1], kInput);
    EXPECT_EQ(SlotLog::args[0][2], gear_request(i));
    EXPECT_EQ(SlotLog::args[0][3], i);
    EXPECT_EQ(lhu(car + kObjThrottle), 3000u);
    // The single brake request is handed to two halfwords, one after the other, with the full 1500
    // in each.
    EXPECT_EQ(lhu(car + kObjBrakeAxle), 1500u);
    EXPECT_EQ(lhu(car + kObjBrakeAxle + 2), 1500u);
  }
}

TEST_F(PlayerDrive, TheAidsRunByTheSettingsAndReverseAlwaysRunsTheThrottleAid) {
  struct Case {
    uint8_t gear, brake_aid, throttle_aid;
    std::vector<std::string> aids;
  };
  // Gear 0 is reverse: the fourth case expects the throttle aid although its byte is 0. When both
  // aids run, the brake aid comes first.
  const Case cases[] = {
      {1, 1, 0, {"brake_aid"}},
      {1, 0, 1, {"throttle_aid"}},
      {1, 1, 1, {"brake_aid", "throttle_aid"}},
      {0, 0, 0, {"throttle_aid"}},
      {0, 1, 0, {"brake_aid", "throttle_aid"}},
  };
  for (uint32_t i : {0u, 1u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << i << ": " << int(c.gear) << int(c.brake_aid) << int(c.throttle_aid));
      SlotLog::log.clear(), SlotLog::args.clear();
      for (uint32_t k = 0; k < 2; ++k) {  // the other player's entry says the opposite
        sb(kBrakeAid + kPlayerAidsSize * k, k == i ? c.brake_aid : !c.brake_aid);
        sb(kThrottleAid + kPlayerAidsSize * k, k == i ? c.throttle_aid : !c.throttle_aid);
      }
      sb(car_object(i) + kObjGear, c.gear);
      run(i);
      std::vector<std::string> want{"shape"};
      want.insert(want.end(), c.aids.begin(), c.aids.end());
      EXPECT_EQ(SlotLog::log, want);
      // Starts at 1 because call 0 is the shaping, whose arguments the test above checks.
      for (size_t k = 1; k < SlotLog::args.size(); ++k) EXPECT_EQ(SlotLog::args[k][0], car_object(i));
    }
  }
}

TEST_F(PlayerDrive, TheBrakeAidActsOnTheHandedBrakes) {
  sb(kBrakeAid, 1);
  sb(car_object(0) + kObjGear, 1);
  // Replaces the brake aid's action, to look at the car at the moment the aid is called.
  SlotLog::entries[1].act = [](CPU* cpu) {
    EXPECT_EQ(lhu(cpu->a0() + kObjThrottle), 3000u);  // already handed on
    sh(cpu->a0() + kObjBrakeAxle, 700);
  };
  run(0);
  // 700 survives only if the request is copied before the aid runs; a later copy would put 1500
  // back.
  EXPECT_EQ(lhu(car_object(0) + kObjBrakeAxle), 700u);
  EXPECT_EQ(lhu(car_object(0) + kObjBrakeRequest), 1500u);
}

}  // namespace
