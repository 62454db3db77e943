// The licence judging by table, the expected values worked out by hand:
// the award at each limit, an empty ranking, limits raised in guest memory
// between two calls, the stop test's failure codes, a free drive off the
// course, the lap-time list full, the target set-up and the recorders.
#include "licence_judge_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race/licence.h"
#include "runtime/services.h"
#include "tests/game/tamain/course/ai_kit.h"

using namespace ai_test;

namespace {

constexpr uint32_t kClass = 1, kTest = 5;
constexpr uint32_t kTable = 0x80112000;  // class 1's test table
constexpr uint32_t kRanking = kLicenceRankings + kRankingClassBytes * kClass + kRankingTestBytes * kTest;
constexpr uint32_t kLimit = 60000, kSecond = 50000, kBest = 40000;
constexpr uint32_t kFirstCar = kCars;  // its CarRecord

// The fixture sets up a drive that passes as soon as it is judged, so a test changes only the cell
// it is about. Two car records are in play: the stop test reads kCar, while the judging writes the
// lap and the result time to kFirstCar.
class LicenceJudgeTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    sb(kRaceKind, 4);
    sb(kLicenceClass, kClass);
    sb(kLicenceTest, kTest);
    sw(kLicenceTests + 4 * kClass, kTable);
    sw(kTable + kLicenceTestBytes * kTest + kLtrKind, kLicLaps);
    sw(kTable + kLicenceTestBytes * kTest + kLtrLimit, kLimit);
    // Entries 0 and 1 of the ranking give the limits for awards 3 and 2; the test's own limit
    // gives award 1.
    places(kBest, kSecond);
    sw(kStepRate, 60);
    // A mark that no drive here would produce, so a test can tell a result time that was written
    // from one left alone.
    sw(kFirstCar + kCarResultTime, 0xFFFFFFFF);
    // A checkpoint test, its car past the checkpoint: passed when judged
    // (the car's lap counter is the first CarRecord's, which the judging
    // writes).
    sh(kLicenceTarget + kLtgKind, kLicCheckpoint);
    sh(kLicenceTarget + kLtgState, kLicRunning);
    sw(kLicenceTarget + kLtgTime, kNoTime);
    sb(kCar + kObjCheckpoint, 1);
  }
  void places(uint32_t best, uint32_t second) {
    sw(kRanking + kReTime, best);
    sw(kRanking + kRankingEntryBytes + kReTime, second);
  }
  // A new drive of the same test with measured time t.
  void again(uint32_t t) {
    // A nonzero outcome marks the drive as decided, so without this the next judge() would do
    // nothing. The award is not cleared, which means each judgement has to write its own.
    sb(kLicenceOutcome, 0);
    sh(kLicenceTarget + kLtgState, kLicRunning);
    sw(kLicenceTarget + kLtgTime, t);
  }
  // The game's own judging: Preservation keeps the award hook's tolerance
  // out of it.
  void judge() {
    const int level = g_original_game;
    g_original_game = 1;
    guest_call(tamain_80029f08);
    g_original_game = level;
  }
  // The outcome is a signed byte: 1 is a pass, -1 a drive without a good enough time, and a larger
  // value the failure's code.
  int32_t outcome() { return int8_t(lbu(kLicenceOutcome)); }
  uint32_t award() { return lbu(kLicenceAward); }
  Recorder states_{TA_SLOT(tamain_80054de8), kRecSetter, 2};
  StandIn total_{TA_SLOT(tamain_8002d884)};
};

TEST_F(LicenceJudgeTest, EachLimitEarnsItsAward) {
  const struct {
    uint32_t t;
    int32_t outcome;
    // Each limit is inclusive: 50,000 still earns award 2 and 50,001 drops to 1. Over 60,000 the
    // outcome is -1 though the target's state stays passed, because the state tells that the task
    // was done and the outcome whether the time was good enough.
    uint32_t award;
  } rows[] = {{kLimit + 1, -1, 0}, {kLimit, 1, 1},    {kSecond + 1, 1, 1}, {kSecond, 1, 2},
              {kBest + 1, 1, 2},   {kBest, 1, 3},     {0, 1, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.t);
    again(r.t);
    judge();
    EXPECT_EQ(outcome(), r.outcome);
    EXPECT_EQ(award(), r.award);
    EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicPassed);
  }
}

TEST_F(LicenceJudgeTest, AnEmptyRankingGivesTheBestAwardWithinTheLimit) {
  // A time of 0 in the ranking means an empty place, and the test's limit takes its part. With
  // both places empty all three limits are 60,000, so any time within it earns award 3.
  places(0, 0);
  again(kLimit);
  judge();
  EXPECT_EQ(award(), 3u);
  again(kLimit + 1);
  judge();
  EXPECT_EQ(award(), 0u);
  // One place: the second limit is the test's, the best the place's.
  places(kBest, 0);
  again(kBest + 1);
  judge();
  EXPECT_EQ(award(), 2u);
}

TEST_F(LicenceJudgeTest, TheLimitsAreReadAtEachCall) {
  // 60,200 is over the limit of 60,000 and fails. With all three limits raised by 300 it is within
  // 60,300 but over 50,300, hence award 1, and 40,200 is within 40,300, hence award 3. Limits kept
  // from the first call would fail both.
  again(kLimit + 200);
  judge();
  EXPECT_EQ(outcome(), -1);
  EXPECT_EQ(award(), 0u);
  // Raised by 300 in guest memory, as the award hook does for its call.
  sw(kTable + kLicenceTestBytes * kTest + kLtrLimit, kLimit + 300);
  places(kBest + 300, kSecond + 300);
  again(kLimit + 200);
  judge();
  EXPECT_EQ(outcome(), 1);
  EXPECT_EQ(award(), 1u);
  again(kBest + 200);
  judge();
  EXPECT_EQ(award(), 3u);
}

TEST_F(LicenceJudgeTest, ADecidedDriveIsNotJudgedAgain) {
  again(kBest);
  judge();
  EXPECT_EQ(award(), 3u);
  // Time and state are set by hand and not through again(), which would clear the outcome. Only
  // the outcome is left to stop a second judgement, and the car must not be given its stopping
  // state twice.
  sw(kLicenceTarget + kLtgTime, kLimit + 1);
  sh(kLicenceTarget + kLtgState, kLicRunning);
  judge();
  EXPECT_EQ(award(), 3u);
  EXPECT_EQ(states_.calls().size(), 1u);
}

TEST_F(LicenceJudgeTest, TheFirstLapAndTheRaceState) {
  sh(kFirstCar + kCarLap, 1);
  // Four times are already listed, so the new one goes to index 4 and the count becomes 5.
  sb(kLapTimeCount, 4);
  again(kSecond);
  judge();
  EXPECT_EQ(lhu(kFirstCar + kCarLap), 2u);
  EXPECT_EQ(lw(kFirstCar + kCarResultTime), kSecond);
  ASSERT_EQ(total_.calls().size(), 1u);
  EXPECT_EQ(total_.calls()[0][0], kSecond);
  EXPECT_EQ(lw(kLapTimes + 4 * 4), kSecond);
  EXPECT_EQ(lbu(kLapTimeCount), 5u);
  EXPECT_EQ(lhu(kRaceState), kRaceStateJudged);
  // The delay is taken from the step rate, set to 60 by the fixture.
  EXPECT_EQ(lhu(kRaceStateDelay), 60u);
  // A passed checkpoint test stops the car.
  ASSERT_EQ(states_.calls().size(), 1u);
  EXPECT_EQ(states_.calls()[0][1], kAiStopping);
}

TEST_F(LicenceJudgeTest, OverTheLimitTheLapCountsNoTime) {
  sh(kFirstCar + kCarLap, 0);
  again(kLimit + 1);
  judge();
  // The time over the limit is replaced by 0, and the lap list still gains an entry for it,
  // holding 0, so its count goes up to 1.
  EXPECT_EQ(lw(kFirstCar + kCarResultTime), 0u);
  EXPECT_EQ(lw(kLapTimes), 0u);
  EXPECT_EQ(lbu(kLapTimeCount), 1u);
}

TEST_F(LicenceJudgeTest, AFullLapListDropsTheTime) {
  sh(kFirstCar + kCarLap, 1);
  // The list holds 100 times, at indexes 0 to 99. The marks in the last place and in the one just
  // past it show that neither is written. Only the list entry is dropped: the lap, the result
  // time, the award and the race state are handled as usual.
  sb(kLapTimeCount, 100);
  sw(kLapTimes + 4 * 99, 1234);
  sw(kLapTimes + 4 * 100, 5678);
  again(kSecond);
  judge();
  EXPECT_EQ(lbu(kLapTimeCount), 100u);
  EXPECT_EQ(lw(kLapTimes + 4 * 99), 1234u);
  EXPECT_EQ(lw(kLapTimes + 4 * 100), 5678u);
  EXPECT_EQ(award(), 2u);
  EXPECT_EQ(lhu(kFirstCar + kCarLap), 2u);
  EXPECT_EQ(lw(kFirstCar + kCarResultTime), kSecond);
  EXPECT_EQ(lhu(kRaceState), kRaceStateJudged);
  // One place left: taken.
  sh(kFirstCar + kCarLap, 1);
  sb(kLapTimeCount, 99);
  again(kSecond);
  judge();
  EXPECT_EQ(lbu(kLapTimeCount), 100u);
  EXPECT_EQ(lw(kLapTimes + 4 * 99), kSecond);
}

TEST_F(LicenceJudgeTest, ALaterLapKeepsTheLapsAndTheList) {
  // From lap 2 on, the lap, the result time, the list and the total are left alone, while the
  // award and the race state are still set.
  sh(kFirstCar + kCarLap, 2);
  sb(kLapTimeCount, 3);
  again(kSecond);
  judge();
  EXPECT_EQ(lhu(kFirstCar + kCarLap), 2u);
  EXPECT_EQ(lw(kFirstCar + kCarResultTime), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kLapTimeCount), 3u);
  EXPECT_TRUE(total_.calls().empty());
  EXPECT_EQ(award(), 2u);
  EXPECT_EQ(lhu(kRaceState), kRaceStateJudged);
}

TEST_F(LicenceJudgeTest, OnlyALicenceRaceIsJudged) {
  sb(kRaceKind, 3);
  again(kBest);
  judge();
  EXPECT_EQ(award(), 0u);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicRunning);
}

TEST_F(LicenceJudgeTest, AFreeDriveFailsOnlyWithFourWheelsOff) {
  sh(kLicenceTarget + kLtgKind, kLicFreeDrive);
  // Wheels count as off the course with drag class 2 as well as 3: three wheels at 2 do not fail
  // the drive, and the fourth, at 3, does.
  for (uint32_t w = 0; w < 3; ++w) sb(obj_wheel(kCar, w) + kWbDragClass, 2);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 0u) << "never passes";
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicRunning);
  sb(obj_wheel(kCar, 3) + kWbDragClass, 3);
  again(kNoTime);
  judge();
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicFailed);
  EXPECT_EQ(outcome(), -1) << "no time measured";
  EXPECT_EQ(award(), 0u);
  ASSERT_EQ(states_.calls().size(), 1u);
  EXPECT_EQ(states_.calls()[0][1], kAiStopping);
}

TEST_F(LicenceJudgeTest, AHardContactFailsWithItsTime) {
  // Clearing the checkpoint keeps the car from passing, which leaves the contact as the only thing
  // to decide the drive. Level 1,024 is still allowed; 1,025 fails.
  sb(kCar + kObjCheckpoint, 0);
  sh(kCar + kObjContactLevel, 1024);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 0u);
  sh(kCar + kObjContactLevel, 1025);
  again(kSecond);
  judge();
  EXPECT_EQ(outcome(), 5) << "a failure after a time: its code, the award by the time";
  EXPECT_EQ(award(), 2u);
}

TEST_F(LicenceJudgeTest, ALapTestPassesPastItsLaps) {
  sh(kLicenceTarget + kLtgKind, kLicLaps);
  sw(kLicenceTarget + kLtgTargetA, 2);
  // The counter has to go past the target: with a target of 2 the test is passed at 3, not at 2.
  // The car then gets the finished state, where a checkpoint test would stop it.
  sh(kCar + kObjLapCounter, 2);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 0u);
  sh(kCar + kObjLapCounter, 3);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 1u);
  ASSERT_EQ(states_.calls().size(), 1u);
  EXPECT_EQ(states_.calls()[0][1], kAiFinished);
}

TEST_F(LicenceJudgeTest, TheCheckpointAndOvalKinds) {
  sh(kLicenceTarget + kLtgKind, kLicCheckpoint);
  sb(kCar + kObjCheckpoint, 0);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 0u);
  sb(kCar + kObjCheckpoint, 1);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 1u);
  EXPECT_EQ(states_.calls().back()[1], kAiStopping);
  sh(kLicenceTarget + kLtgKind, kLicOval);
  // The checkpoint pass above decided the drive, so it must be set running again before the oval
  // can be judged. The last call of the test leaves the state decided and gets 0.
  sh(kLicenceTarget + kLtgState, kLicRunning);
  sw(kLicenceTarget + kLtgTargetA, 5);
  sh(kCar + kObjLapCounter, 5);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 0u);
  sh(kCar + kObjLapCounter, 6);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 1u);
  EXPECT_EQ(states_.calls().back()[1], kAiStoppingStraight);
  EXPECT_EQ(guest_call(tamain_80057148, {kCar}).v0, 0u) << "decided";
}

TEST_F(LicenceJudgeTest, TheRecordersKeepTheirKindsTime) {
  sh(kLicenceTarget + kLtgKind, kLicCheckpoint);
  sw(kLicenceTarget + kLtgTime, 5000);
  guest_call(tamain_80056ec0, {100});
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 5000u) << "the lap recorder: kind 3 only";
  // This recorder keeps the lower time, so 5,000 against 5,000 changes nothing and 4,999 replaces
  // it.
  guest_call(tamain_80056e84, {5000});
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 5000u) << "not below";
  guest_call(tamain_80056e84, {4999});
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 4999u);
  sh(kLicenceTarget + kLtgKind, kLicLaps);
  guest_call(tamain_80056ec0, {3000});
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 3000u);
  sh(kLicenceTarget + kLtgKind, kLicOval);
  sw(kLicenceTarget + kLtgTargetA, 5);
  // The oval's recorder takes a time only on the target lap: lap 4 is ignored, and lap 5 stores
  // 90,000 although the 3,000 already there is lower.
  guest_call(tamain_80056f0c, {4, 90000});
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 3000u);
  guest_call(tamain_80056f0c, {5, 90000});
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 90000u) << "whatever it was";
}

TEST_F(LicenceJudgeTest, TheTargetSetUpAndTheRanking) {
  EXPECT_EQ(guest_call(tamain_80056e10, {kLicStopZone, kCar, 111, 222}).v0, 0u);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgKind), kLicStopZone);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicNotStarted);
  EXPECT_EQ(lw(kLicenceTarget + kLtgTargetA), 111u);
  EXPECT_EQ(lw(kLicenceTarget + kLtgTargetB), 222u);
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), kNoTime);
  EXPECT_EQ(guest_call(tamain_8002a394).v0, kRanking);
  // The oval: the car's place on it, lap 1 in its first half.
  StandIn oval(TA_SLOT(tamain_8005f298), 0x3dffff);
  sh(kCar + kObjLapCounter, 0);
  guest_call(tamain_80056e10, {kLicOval, kCar, 5, 0});
  EXPECT_EQ(lw(kCar + kObjCourseProgress), 0x3dffffu);
  EXPECT_EQ(lhu(kCar + kObjLapCounter), 1u);
  oval.result = 0x3e0000;
  sh(kCar + kObjLapCounter, 0);
  guest_call(tamain_80056e10, {kLicOval, kCar, 5, 0});
  EXPECT_EQ(lhu(kCar + kObjLapCounter), 0u);
}

// The stop test on the open course, on the set-ups of the model's cases.
class StopTestTest : public AiTest {
 protected:
  // Returns the stop test's answer: 0 while undecided, 1 for a pass, and the failure's code
  // otherwise.
  uint32_t judge_step(const std::string& name) {
    plant_case(model_case(name));
    course_test::parse_course(course_test::kOpenCourse);
    return guest_call(tamain_80057148, {kCar}).v0;
  }
  Recorder states_{TA_SLOT(tamain_80054de8), kRecSetter, 2};
};

TEST_F(StopTestTest, PastTheZoneFailsWithCode3) {
  EXPECT_EQ(judge_step("stop test: the front past the zone: failed"), 3u);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicFailed);
  ASSERT_EQ(states_.calls().size(), 1u);
  EXPECT_EQ(states_.calls()[0][1], kAiStopping);
}

TEST_F(StopTestTest, StoppedWithAWheelOffFailsWithCode4) {
  EXPECT_EQ(judge_step("stop test: stopped with a wheel off: failed"), 4u);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicFailed);
  // A failed stop leaves the time unset, unlike the pass below, which works one out.
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), kNoTime);
}

TEST_F(StopTestTest, StoppedInsideTheZonePassesWithItsTime) {
  EXPECT_EQ(judge_step("stop test: stopped inside the zone: passed with the extra time"), 1u);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicPassed);
  // Speed 300 + (200 + 100) / 4 = 375: extra 375 x 50 / 1,138 = 16;
  // (16 + 90,001) / 3 - 2,500 = 27,505.
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), 27505u);
  EXPECT_EQ(states_.calls()[0][1], kAiStopping);
}

TEST_F(StopTestTest, StillMovingAt1138) {
  EXPECT_EQ(judge_step("stop test: still moving at 1,138"), 0u);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicRunning);
  // An undecided drive must not touch the car's state, or the car would be taken from the player
  // before it has stopped.
  EXPECT_TRUE(states_.calls().empty());
}

}  // namespace
