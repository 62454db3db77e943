// The AI's rules by table, with the expected values worked out by hand: the
// neighbouring lines and the state setter through synthetic case tables
// (and a case address of neither kind jumped to), the finish hand-over's
// halving, the pair clear, and the drive body at the edges of its holds,
// its recovery, its direction, its direct steering and its parking.
#include "ai_rules_test.routines.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race_cells.h"
#include "tests/game/tamain/course/ai_kit.h"

using namespace ai_test;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kElsewhere = 0x80003000;  // a case address of neither kind: a routine of the test's
constexpr uint32_t kCarCountCell = 0x800bc1d6;
constexpr uint32_t kSlotByte = 0x1f8001fc + 4 * 2;  // the drive cases' slot 2: +0 reverse

uint32_t line_slot(uint32_t k) { return kLineTable + 8 + 4 * k; }

class AiRulesTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    plant_ai_image();
  }
  uint32_t call1(NativeFn fn, uint32_t a0) { return guest_call(fn, {a0}).v0; }
  uint32_t set_state(uint32_t k) { return guest_call(tamain_80054de8, {kCar, k}).v0; }
  LinePreference preference_;
  LineSetter setter_;
};

TEST_F(AiRulesTest, TheFirstNeighbouringLineFollowsItsCaseTable) {
  // The table: line 0 none, 1 "0 else 1", 2 and 3 "1", 4 and 5 none, 6 "0 else 1".
  EXPECT_EQ(call1(tamain_80053b2c, 0), kNone);
  EXPECT_EQ(call1(tamain_80053b2c, 1), 0u);
  EXPECT_EQ(call1(tamain_80053b2c, 2), 1u);
  EXPECT_EQ(call1(tamain_80053b2c, 6), 0u);
  EXPECT_EQ(call1(tamain_80053b2c, 7), kNone) << "past the table";
  sw(line_slot(0), 0);
  EXPECT_EQ(call1(tamain_80053b2c, 1), 1u) << "no line 0: line 1";
  sw(line_slot(1), 0);
  EXPECT_EQ(call1(tamain_80053b2c, 1), kNone);
  EXPECT_EQ(call1(tamain_80053b2c, 3), kNone);
}

TEST_F(AiRulesTest, TheSecondNeighbouringLineFollowsItsCaseTable) {
  // Line 0 "2", 1 "0 else 2", 2 none, 3 "2", 4 and 5 none, 6 "0 else 2".
  EXPECT_EQ(call1(tamain_80053b94, 0), 2u);
  EXPECT_EQ(call1(tamain_80053b94, 1), 0u);
  EXPECT_EQ(call1(tamain_80053b94, 2), kNone);
  EXPECT_EQ(call1(tamain_80053b94, 3), 2u);
  EXPECT_EQ(call1(tamain_80053b94, 4), kNone);
  sw(line_slot(0), 0);
  EXPECT_EQ(call1(tamain_80053b94, 6), 2u);
  sw(line_slot(2), 0);
  EXPECT_EQ(call1(tamain_80053b94, 6), kNone);
}

TEST_F(AiRulesTest, ACaseAddressOfNeitherKindIsJumpedTo) {
  StandIn elsewhere(kElsewhere, 99);
  sw(kFirstAltCases + 4 * 2, kElsewhere);
  EXPECT_EQ(call1(tamain_80053b2c, 2), 99u);
  sw(kSecondAltCases + 4 * 5, kElsewhere);
  EXPECT_EQ(call1(tamain_80053b94, 5), 99u);
  ASSERT_EQ(elsewhere.calls().size(), 2u);
  EXPECT_EQ(elsewhere.calls()[1][0], 5u) << "with the line in a0";
}

TEST_F(AiRulesTest, ThePreferredLineAndThePitLines) {
  EXPECT_EQ(call1(tamain_80053bfc, 6), kNone);
  EXPECT_EQ(preference_.calls(), 0u);
  // Kind 6's preferences are 6, 0, 1, ...: the image has no line 6.
  EXPECT_EQ(call1(tamain_80053bfc, 2), 0u);
  EXPECT_EQ(preference_.calls(), 1u);
  EXPECT_EQ(call1(tamain_80053c30, 0), 3u);
  EXPECT_EQ(call1(tamain_80053c30, 3), kNone);
  EXPECT_EQ(call1(tamain_80053c68, 2), 4u);
  EXPECT_EQ(call1(tamain_80053c68, 4), kNone);
  sw(line_slot(3), 0);
  sw(line_slot(4), 0);
  EXPECT_EQ(call1(tamain_80053c30, 0), kNone);
  EXPECT_EQ(call1(tamain_80053c68, 0), kNone);
}

// The setter's table: 0 back to the line, 1 common, 2 pit side, 3 set,
// 4 pit lane, 5 and 6 the recovery reset, 7 set.
TEST_F(AiRulesTest, TheSetterWithoutLineThreeGivesUp) {
  sw(line_slot(3), 0);
  sb(kCar + kObjRacingLine, 0);
  EXPECT_EQ(set_state(kAiPitApproach), 0u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiRacing);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 0u);
  EXPECT_TRUE(setter_.calls().empty());
  // On line 3 already, the state is set without it.
  sb(kCar + kObjRacingLine, 3);
  EXPECT_EQ(set_state(kAiPitApproach), 1u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiPitApproach);
  EXPECT_TRUE(setter_.calls().empty());
}

TEST_F(AiRulesTest, TheSetterPutsTheCarOnThePitSideLine) {
  sb(kCar + kObjRacingLine, 1);
  EXPECT_EQ(set_state(kAiPitApproach), 1u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiPitApproach);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 3u);
  ASSERT_EQ(setter_.calls().size(), 1u);
  EXPECT_EQ(setter_.calls()[0][1], 3u);
  EXPECT_EQ(lbu(kCar + kObjProgressFlags) & kPfStopDue, 0u);
  // The table is read at each call: the stop-due case sets bit 3 first.
  sw(setter_cases() + 4 * kAiPitApproach, kCaseStopDue);
  sb(kCar + kObjAiState, kAiRacing);
  EXPECT_EQ(set_state(kAiPitApproach), 1u);
  EXPECT_EQ(lbu(kCar + kObjProgressFlags) & kPfStopDue, kPfStopDue);
  EXPECT_EQ(setter_.calls().size(), 1u) << "on line 3 already";
}

TEST_F(AiRulesTest, TheSetterPutsTheCarInThePitLaneOnce) {
  sb(kCar + kObjPairRow, 2);
  sh(kCarCountCell, 6);
  for (uint32_t t : kPairTables)
    for (uint32_t i = 0; i < 120; ++i) sb(t + i, 0xAB);
  sb(kCar + kObjRacingLine, 3);
  EXPECT_EQ(set_state(kAiPitLane), 1u);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 4u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiPitLane);
  EXPECT_EQ(lw(kPairTables[0] + 2 * 20), 0u) << "car 2's row cleared";
  EXPECT_EQ(lw(kPairTables[1] + 0 * 20 + 4), 0u) << "car 2's cell in row 0";
  // Already on line 4: nothing.
  sb(kCar + kObjAiState, kAiPitBox);
  EXPECT_EQ(set_state(kAiPitLane), 0u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiPitBox);
  EXPECT_EQ(setter_.calls().size(), 1u);
  // No line 4: nothing either.
  sb(kCar + kObjRacingLine, 0);
  sw(line_slot(4), 0);
  EXPECT_EQ(set_state(kAiPitLane), 0u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiPitBox);
}

TEST_F(AiRulesTest, TheSetterReturnsToTheRacingLine) {
  // Case 0: back to kind 6's line (0 in the image).
  sb(kCar + kObjRacingLine, 4);
  sb(kCar + kObjAiState, kAiPitLane);
  EXPECT_EQ(set_state(kAiRacing), 1u);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 0u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiRacing);
  // The common tail from a pit state does the same.
  sb(kCar + kObjRacingLine, 3);
  sb(kCar + kObjAiState, kAiPitBox);
  EXPECT_EQ(set_state(kAiFinished), 1u);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 0u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiFinished);
  EXPECT_EQ(setter_.calls().size(), 2u);
  EXPECT_EQ(preference_.calls(), 2u);
}

TEST_F(AiRulesTest, TheRecoveryResetAndTheCommonTail) {
  sb(kCar + kObjDriverKind, 2);
  sb(kCar + kObjRacingLine, 1);
  sb(kCar + kObjRecovery, 1);
  EXPECT_EQ(set_state(kAiStopping), 1u);
  EXPECT_EQ(lbu(kCar + kObjRecovery), 0u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiStopping);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 1u);
  // A state past the table runs the common tail directly.
  sb(kCar + kObjRecovery, 2);
  EXPECT_EQ(set_state(9), 1u);
  EXPECT_EQ(lbu(kCar + kObjAiState), 9u);
  EXPECT_EQ(lbu(kCar + kObjRecovery), 2u);
  EXPECT_TRUE(setter_.calls().empty());
}

TEST_F(AiRulesTest, TheCommonTailRefreshesAPlayerCarThatRaces) {
  const AiCase& c = model_case("refresh: on the line");
  plant_case(c);
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjAiState, kAiRacing);
  sw(kCar + kObjCornerSpeed, 0x12345678);
  EXPECT_EQ(set_state(kAiFinished), 1u);
  EXPECT_NE(lw(kCar + kObjCornerSpeed), 0x12345678u) << "refreshed";
  sb(kCar + kObjDriverKind, 2);
  sb(kCar + kObjAiState, kAiRacing);
  sw(kCar + kObjCornerSpeed, 0x12345678);
  EXPECT_EQ(set_state(kAiFinished), 1u);
  EXPECT_EQ(lw(kCar + kObjCornerSpeed), 0x12345678u);
}

TEST_F(AiRulesTest, TheSetterJumpsToACaseOfNeitherKind) {
  StandIn elsewhere(kElsewhere, 77);
  sw(setter_cases() + 4 * 3, kElsewhere);
  EXPECT_EQ(set_state(3), 77u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiRacing) << "the case sets nothing here";
  ASSERT_EQ(elsewhere.calls().size(), 1u);
  EXPECT_EQ(elsewhere.calls()[0][0], kCar);
}

// The setter's table lies where the executable's data has it, not where a
// race start's AI profiles go: moved there (the profiles written over the
// old place), the setter finds and follows it.
TEST_F(AiRulesTest, TheSetterFindsItsTableBesideTheRaceCaseTables) {
  constexpr uint32_t kMoved = 0x8008dfc4;
  for (uint32_t k = 0; k < kSetterCaseCount; ++k) sw(kMoved + 4 * k, lw(setter_cases() + 4 * k));
  sw(kMoved + 4 * kAiPitApproach, kCaseStopDue);
  for (uint32_t at = kAiProfiles; at < kAiProfiles + kAiProfileBytes * kAiProfileCount; at += 4) sw(at, 11380);
  EXPECT_EQ(setter_cases(), kMoved);
  sb(kCar + kObjRacingLine, 1);
  EXPECT_EQ(set_state(kAiPitApproach), 1u);
  EXPECT_EQ(lbu(kCar + kObjProgressFlags) & kPfStopDue, kPfStopDue);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 3u);
}

using AiRulesDeathTest = AiRulesTest;

TEST_F(AiRulesDeathTest, WithoutItsTableTheSetterStopsNamingIt) {
  const uint32_t at = setter_cases();
  for (uint32_t k = 0; k < kSetterCaseCount; ++k) sw(at + 4 * k, 0);
  EXPECT_DEATH(set_state(kAiPitApproach), "the AI state setter's cases: 0 tables");
}

TEST_F(AiRulesTest, TheHandOverHalvesTheFactorOnEveryLaterCall) {
  sb(kCar + kObjRacingLine, 0);
  sh(kCar + kObjCornerFactor, 4096);
  guest_call(tamain_80054fac, {kCar});
  EXPECT_EQ(lbu(kCar + kObjFinished), 1u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiFinished);
  EXPECT_EQ(lhu(kCar + kObjCornerFactor), 2048u);
  guest_call(tamain_80054fac, {kCar});
  EXPECT_EQ(lhu(kCar + kObjCornerFactor), 1024u);
  guest_call(tamain_80054fac, {kCar});
  EXPECT_EQ(lhu(kCar + kObjCornerFactor), 512u);
  sh(kCar + kObjCornerFactor, uint32_t(-3));
  guest_call(tamain_80054fac, {kCar});
  EXPECT_EQ(int16_t(lhu(kCar + kObjCornerFactor)), -1) << "toward zero";
}

TEST_F(AiRulesTest, TheHandOverKeepsAPitStateOnItsFirstCall) {
  sb(kCar + kObjRacingLine, 3);
  sb(kCar + kObjAiState, kAiPitBox);
  sh(kCar + kObjCornerFactor, 4096);
  guest_call(tamain_80054fac, {kCar});
  EXPECT_EQ(lbu(kCar + kObjFinished), 1u);
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiPitBox);
  EXPECT_EQ(lhu(kCar + kObjCornerFactor), 4096u);
  guest_call(tamain_80054fac, {kCar});
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiFinished);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 0u) << "back on the racing line";
  EXPECT_EQ(lhu(kCar + kObjCornerFactor), 2048u);
}

// Both pair tables full, car c of six cleared: the cells `cleared` names
// are 0, the others kept.
template <typename Cleared>
void expect_pair_clear(uint32_t c, Cleared cleared) {
  for (uint32_t t : kPairTables) {
    for (uint32_t i = 0; i < 120; ++i) sb(t + i, 0xAB);
  }
  guest_call(tamain_80062100, {c, 6});
  for (uint32_t t : kPairTables) {
    for (uint32_t row = 0; row < 6; ++row) {
      for (uint32_t cell = 0; cell < 5; ++cell)
        EXPECT_EQ(lw(t + 20 * row + 4 * cell), cleared(row, cell) ? 0u : 0xABABABABu) << row << " " << cell;
    }
  }
}

TEST_F(AiRulesTest, ThePairClearOfCarZeroOfSix) {
  expect_pair_clear(0, [](uint32_t row, uint32_t cell) { return row == 0 || cell == 0; });
}

TEST_F(AiRulesTest, ThePairClearOfAMiddleCar) {
  expect_pair_clear(3, [](uint32_t row, uint32_t cell) {
    return row == 3 || (row < 3 && cell == 2) || (row > 3 && cell == 3);
  });
}

// The drive body on the set-up of the model's drive cases: a computer car
// at 60,000 heading 0, the target offset from kTargetIn, steering limit
// 300, slew 40 a frame, race clock 9,000.
class DriveEdgesTest : public AiTest {
 protected:
  void set_up(const std::string& name) { plant_case(model_case(name)); }
  void target(int32_t dx, int32_t dz) {
    sw(kTargetIn, uint32_t(dx));
    sw(kTargetIn + 4, uint32_t(dz));
  }
  void drive() { guest_call(tamain_80055d18, {kCar, 2}); }
  int32_t s16at(uint32_t off) { return int16_t(lhu(kCar + off)); }
  LinePreference preference_;
  LineSetter setter_;
  DriveStandIns stand_ins_;
};

TEST_F(DriveEdgesTest, TheClockHoldsTheSteeringUntil6000) {
  set_up("clock 5,999: held straight, forward pedals");
  target(8000, 20000);
  sw(kRaceClock, 5999);
  drive();
  EXPECT_EQ(s16at(kObjSteering), 0);
  EXPECT_EQ(s16at(kObjThrottleCommand), 4096) << "a straight: full throttle";
  sw(kRaceClock, 6000);
  drive();
  // Pursuit: the target to the right asks for a yaw of -1,348, a steering of
  // -987, clamped to the limit 300; the slew takes 40 of it.
  EXPECT_EQ(s16at(kObjSteering), -40);
  EXPECT_EQ(lbu(kCar + kObjRecovery), 0u);
}

TEST_F(DriveEdgesTest, RecoveryStartsAtABearingOf683) {
  set_up("clock 6,000: the pursuit starts");
  target(0, 20000);
  sh(kCar + kObjHeading, 682);
  drive();
  EXPECT_EQ(lbu(kCar + kObjRecovery), 0u);
  sh(kCar + kObjHeading, uint32_t(-683));
  drive();
  EXPECT_EQ(lbu(kCar + kObjRecovery), 1u);
  // Turning back at 60,000: brake first, no throttle.
  EXPECT_EQ(s16at(kObjThrottleCommand), 0);
  EXPECT_EQ(s16at(kObjBrakeApplied), 4096);
  EXPECT_EQ(lbu(kSlotByte), 0u);
}

TEST_F(DriveEdgesTest, RecoveryEndsBelowABearingOf341) {
  set_up("clock 6,000: the pursuit starts");
  target(0, 20000);
  sb(kCar + kObjRecovery, 1);
  sw(kCar + kObjForwardSpeed, 1000);
  sh(kCar + kObjHeading, 340);
  drive();
  EXPECT_EQ(lbu(kCar + kObjRecovery), 2u) << "on target and slow: out";
  sb(kCar + kObjRecovery, 1);
  sh(kCar + kObjHeading, 341);
  drive();
  EXPECT_EQ(lbu(kCar + kObjRecovery), 1u);
  EXPECT_EQ(lbu(kSlotByte), 1u) << "slow: reverse";
  EXPECT_EQ(s16at(kObjThrottleCommand), 4096);
}

TEST_F(DriveEdgesTest, TurningBackReversesBelow2277) {
  set_up("clock 6,000: the pursuit starts");
  target(0, 20000);
  sb(kCar + kObjRecovery, 1);
  sh(kCar + kObjHeading, 1000);
  sw(kCar + kObjForwardSpeed, 2276);
  drive();
  EXPECT_EQ(lbu(kSlotByte), 1u);
  EXPECT_EQ(s16at(kObjThrottleCommand), 4096);
  EXPECT_EQ(s16at(kObjBrakeApplied), 0);
  sw(kCar + kObjForwardSpeed, 2277);
  drive();
  EXPECT_EQ(lbu(kSlotByte), 0u);
  EXPECT_EQ(s16at(kObjThrottleCommand), 0);
  EXPECT_EQ(s16at(kObjBrakeApplied), 4096);
}

TEST_F(DriveEdgesTest, DirectSteeringSaturatesFrom228) {
  // Rolling backwards: brake, direct steering mirrored; a slew of 2,000 so
  // that the steering takes the demand at once.
  set_up("clock 6,000: the pursuit starts");
  target(0, 20000);
  sw(kCar + kObjForwardSpeed, uint32_t(-3000));
  sh(kCar + kObjSteerSpeed, 2000);
  const struct {
    int32_t bearing, steering;
  } rows[] = {{227, -511}, {228, -512}, {-227, 511}, {-228, 512}, {0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.bearing);
    sh(kCar + kObjHeading, uint32_t(-r.bearing));
    drive();
    EXPECT_EQ(s16at(kObjSteering), r.steering);
    EXPECT_EQ(s16at(kObjBrakeApplied), 4096);
    EXPECT_EQ(lbu(kCar + kObjRecovery), 0u);
  }
}

TEST_F(DriveEdgesTest, AStoppingCarParksBelow1138) {
  set_up("stopping at 1137");
  drive();
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiParked);
  EXPECT_EQ(s16at(kObjBrakeApplied), 0);
  EXPECT_EQ(s16at(kObjBrakeFront), 0);
  EXPECT_EQ(s16at(kObjBrakeRear), 0);
  set_up("stopping at 1138");
  drive();
  EXPECT_EQ(lbu(kCar + kObjAiState), kAiStopping);
  EXPECT_EQ(s16at(kObjBrakeApplied), 4096);
  EXPECT_EQ(s16at(kObjThrottleCommand), 0);
  // Parked: every pedal 0 whatever it was.
  sh(kCar + kObjThrottleCommand, 999);
  sb(kCar + kObjAiState, kAiParked);
  drive();
  EXPECT_EQ(s16at(kObjThrottleCommand), 0);
  EXPECT_EQ(s16at(kObjBrakeApplied), 0);
}

}  // namespace
