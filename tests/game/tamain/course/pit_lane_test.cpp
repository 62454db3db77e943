// The pit lane's progress by table, the expected values worked out by hand:
// every change of the AI state with its message, the stop at the box with
// its countdown and wheel reset, the lane's exits, the backing entry, and
// the message post's precedence.
#include "pit_lane_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "tests/game/tamain/course/ai_kit.h"

using namespace ai_test;

namespace {

// A pit lane of eight points past 70% of the course, on to 14% of the next
// lap: D(n - 3) = D(5), D(n - 2) = D(6), D(n - 1) = D(7); the box is point 4.
constexpr uint32_t kLane = 0x80116000;
// Held in 64 bits so that a product such as kL * 114 is formed without wrapping; each quotient is
// narrowed to 32 bits afterwards.
constexpr int64_t kL = kAiLength;
// Points 4 to 7 run on past the course length instead of starting again from 0, so the distances
// keep rising: 102% stands for 2% into the next lap.
constexpr int32_t kD[8] = {int32_t(kL * 70 / 100), int32_t(kL * 74 / 100), int32_t(kL * 78 / 100),
                           int32_t(kL * 82 / 100), int32_t(kL * 102 / 100), int32_t(kL * 106 / 100),
                           int32_t(kL * 110 / 100), int32_t(kL * 114 / 100)};
constexpr uint32_t kBox = 4;
// The mark where a car must be slow enough to stop lies 1,310,720 units short of the box. The
// assertion below keeps it after D(3), so crossing it in a test crosses no point of the lane as
// well.
constexpr int32_t kBoxMark = kD[kBox] - 1310720;
static_assert(kBoxMark > kD[3]);
constexpr uint32_t kRate = 60, kShown = 2 * kRate;
// Planted before a step so that no post can be told from a post of message 0, which the routine
// does make.
constexpr uint32_t kNoMessage = 99;

// Each test plants a state, runs single frames through progress() and reads the car's bytes back.
// Nothing is reset between frames of one test: flags, lap, countdown and message carry over, so a
// test with several cases has to restore whatever the previous one changed.
class PitLaneTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    plant_ai_image();
    sw(kLane, 8);
    for (uint32_t i = 0; i < 8; ++i) sw(kLane + kLinePoints + kLinePointBytes * i + kLpDistance, uint32_t(kD[i]));
    sw(kLineTable + 8 + 4 * kLinePitLane, kLane);
    sw(kStepRate, kRate);
    sw(kPitStops, 1);
    sw(kFreshWheel, 4096);
    sh(kRaceLaps, 3);
    sh(kCarCount, 6);
    sb(kCar + kObjDriverKind, 2);
    sb(kCar + kObjAiState, kAiRacing);
    sb(kCar + kObjRacingLine, 0);
    sb(kCar + kObjPitBox, kBox);
    sb(kCar + kObjProgressFlags, kPfStopDue);
    sh(kCar + kObjLapCounter, 1);
    sw(kCar + kObjCourseProgress, uint32_t(kL * 3 / 4));
    sh(kCar + kObjCornerFactor, 4096);
    // All four wheels equal kFreshWheel, so a test that wants work done at the box must first
    // lower one of them.
    for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(kCar, w) + kWbWheelWork, 4096);
    sb(kCar + kObjMessage, kNoMessage);
  }
  // One frame's progress from prev to cur (both as the caller passes them).
  void progress(int64_t cur, int64_t prev) {
    // The current position comes before the previous one in the argument list; swapping them would
    // turn a forward step into a backward one.
    guest_call(tamain_80055030, {kCar, uint32_t(int32_t(cur)), uint32_t(int32_t(prev))});
  }
  // Over mark m this frame.
  void cross(int32_t m) { progress(m, m - 1); }
  uint32_t state() { return lbu(kCar + kObjAiState); }
  uint32_t line() { return lbu(kCar + kObjRacingLine); }
  uint32_t message() { return lbu(kCar + kObjMessage); }
  uint32_t shown() { return lbu(kCar + kObjMessageTime); }
  uint32_t flags() { return lbu(kCar + kObjProgressFlags); }
  // Equals the kRaceLaps planted in SetUp; the two must change together.
  void last_lap() { sh(kCar + kObjLapCounter, 3); }
  void in_state(uint32_t s, uint32_t k) {
    sb(kCar + kObjAiState, s);
    sb(kCar + kObjRacingLine, k);
  }
  LinePreference preference_;
  LineSetter setter_;
  // These two take the place of the routines in their slots and record the calls, so the box tests
  // count calls instead of checking what the routines do to the car.
  StandIn wheels_{TA_SLOT(tamain_80051360)};
  StandIn set_up_{TA_SLOT(tamain_800517c8)};
};

TEST_F(PitLaneTest, ACarWithAStopDueTakesTheApproachAtTheFirstMark) {
  progress(kD[0], kD[0] - 1000);
  EXPECT_EQ(state(), kAiPitApproach);
  EXPECT_EQ(line(), kLinePitSide);
  EXPECT_EQ(message(), kNoMessage);
}

// With the test above this fixes the rule as previous < mark <= current: arriving exactly on a
// mark crosses it, and setting off from it does not cross it again.
TEST_F(PitLaneTest, TheFirstMarkItselfIsNotACrossing) {
  progress(kD[0] + 1000, kD[0]);
  EXPECT_EQ(state(), kAiRacing);
}

TEST_F(PitLaneTest, NoApproachWithoutAStopDueOrOnTheLastLap) {
  sb(kCar + kObjProgressFlags, 0);
  cross(kD[0]);
  EXPECT_EQ(state(), kAiRacing);
  sb(kCar + kObjProgressFlags, kPfStopDue);
  last_lap();
  cross(kD[0]);
  EXPECT_EQ(state(), kAiRacing);
  // A requested stop takes the approach at the second mark all the same.
  sb(kCar + kObjProgressFlags, kPfStopDue | kPfStopRequested);
  cross(kD[1]);
  EXPECT_EQ(state(), kAiPitApproach);
}

// The first mark leaves a player car racing even with a request, unlike a computer car with a stop
// due.
TEST_F(PitLaneTest, APlayerCarTakesTheApproachAtTheSecondMarkWhenItAsks) {
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjProgressFlags, 0);
  cross(kD[1]);
  EXPECT_EQ(state(), kAiRacing);
  sb(kCar + kObjProgressFlags, kPfStopRequested);
  cross(kD[0]);
  EXPECT_EQ(state(), kAiRacing);
  cross(kD[1]);
  EXPECT_EQ(state(), kAiPitApproach);
}

TEST_F(PitLaneTest, BackingIntoTheLane) {
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjProgressFlags, kPfBackwards | kPfStopRequested);
  // Current below previous is a backward step over D(5). It leads from racing straight to the
  // lane, with no approach between.
  progress(kD[5], kD[5] + 100);
  EXPECT_EQ(state(), kAiPitLane);
  EXPECT_EQ(line(), kLinePitLane);
  EXPECT_EQ(message(), 12u);
  EXPECT_EQ(shown(), kShown);
}

TEST_F(PitLaneTest, BackingFastNearTheLane) {
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjProgressFlags, kPfBackwards | kPfStopRequested);
  // Between D(4) and D(5), so the 100-unit backward step crosses no mark and the state must stay
  // at racing.
  const int32_t at = kD[4] + 1000;
  const struct {
    int32_t along, across;
    // The limit lies between 5,690 and 5,691 in either direction. Each component is compared by
    // itself: 5,690 with -5,690 makes a combined speed of about 8,047, yet posts nothing.
    uint32_t quiet, message;
  } rows[] = {{-5690, 0, 0, kNoMessage}, {-5691, 0, 0, 2}, {0, 5691, 0, 2}, {5690, -5690, 0, kNoMessage},
              {-5691, 0, 1, kNoMessage}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.along << ", " << r.across << " quiet " << r.quiet);
    sb(kCar + kObjMessage, kNoMessage);
    sw(kCar + kObjForwardSpeed, uint32_t(r.along));
    sw(kCar + kObjSideSpeedCentre, uint32_t(r.across));
    sb(kCar + kObjQuietSpeed, r.quiet);
    progress(at, at + 100);
    EXPECT_EQ(message(), r.message);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(state(), kAiRacing);
  }
  // Outside D(3) .. D(n - 2): nothing.
  sw(kCar + kObjForwardSpeed, uint32_t(-9000));
  sb(kCar + kObjQuietSpeed, 0);
  // The current position stands exactly on each end of the range, and neither end counts as
  // inside. The speed of -9,000 would otherwise be enough for message 2.
  progress(kD[3], kD[3] + 100);
  progress(kD[6], kD[6] + 100);
  EXPECT_EQ(message(), kNoMessage);
  // A computer car never backs in.
  sb(kCar + kObjDriverKind, 2);
  progress(kD[5], kD[5] + 100);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(message(), kNoMessage);
}

TEST_F(PitLaneTest, TheApproachOnTheLastLapOrWithoutStops) {
  in_state(kAiPitApproach, kLinePitSide);
  last_lap();
  // The step starts on D(1), so it crosses no mark: the state and the lap alone bring the change.
  progress(kD[1] + 10, kD[1]);
  EXPECT_EQ(state(), kAiPitLane);
  EXPECT_EQ(line(), kLinePitLane);
  EXPECT_EQ(message(), 8u);
  EXPECT_EQ(shown(), kShown);
  in_state(kAiPitApproach, kLinePitSide);
  // Back to lap 1, so that the lack of stops is the sole cause of the second change.
  sh(kCar + kObjLapCounter, 1);
  sw(kPitStops, 0);
  progress(kD[1] + 10, kD[1]);
  EXPECT_EQ(state(), kAiPitLane);
  EXPECT_EQ(message(), 9u);
}

TEST_F(PitLaneTest, TheBoxMarkAt125179Stops) {
  in_state(kAiPitApproach, kLinePitSide);
  sw(kCar + kObjForwardSpeed, 125179);
  cross(kBoxMark);
  EXPECT_EQ(state(), kAiPitBox);
  EXPECT_EQ(line(), kLinePitSide);
  EXPECT_EQ(message(), kNoMessage);
  in_state(kAiPitApproach, kLinePitSide);
  sw(kCar + kObjForwardSpeed, 125180);
  cross(kBoxMark);
  EXPECT_EQ(state(), kAiPitLane);
  EXPECT_EQ(message(), 7u);
  EXPECT_EQ(shown(), kShown);
}

TEST_F(PitLaneTest, BeforeTheBoxMark) {
  in_state(kAiPitApproach, kLinePitSide);
  progress(kBoxMark - 10, kBoxMark - 20);
  EXPECT_EQ(state(), kAiPitApproach);
  EXPECT_EQ(message(), 10u);
  EXPECT_EQ(shown(), 0u);
  // A player car that no longer asks goes back to racing.
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjProgressFlags, 0);
  progress(kBoxMark - 10, kBoxMark - 20);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(line(), 0u);
  EXPECT_EQ(message(), 0u);
}

TEST_F(PitLaneTest, TheStopAtTheBox) {
  in_state(kAiPitBox, kLinePitSide);
  sw(obj_wheel(kCar, 2) + kWbWheelWork, 100);
  cross(kD[kBox]);
  EXPECT_EQ(set_up_.calls().size(), 1u);
  EXPECT_EQ(lhu(kCar + kObjStopCountdown), 5 * kRate);
  EXPECT_EQ(message(), 11u);
  EXPECT_EQ(state(), kAiPitBox);
  // Counting down: the wheels reset with one second left, message 11 meanwhile.
  sb(kCar + kObjMessage, kNoMessage);
  // Planting 61 and then 60, instead of running down from 300, tests both sides of the one-second
  // boundary. The car stands still in both frames.
  sh(kCar + kObjStopCountdown, kRate + 1);
  progress(kD[kBox] + 10, kD[kBox] + 10);
  EXPECT_TRUE(wheels_.calls().empty());
  EXPECT_EQ(message(), 11u);
  sh(kCar + kObjStopCountdown, kRate);
  progress(kD[kBox] + 10, kD[kBox] + 10);
  EXPECT_EQ(wheels_.calls().size(), 1u);
  EXPECT_EQ(state(), kAiPitBox);
}

// The same worn wheel as a full stop would have, but the countdown starts at 1 instead of 300 and
// message 11 is not posted.
TEST_F(PitLaneTest, AShortStop) {
  in_state(kAiPitBox, kLinePitSide);
  sw(obj_wheel(kCar, 0) + kWbWheelWork, 100);
  sb(kShortStop, 1);
  cross(kD[kBox]);
  EXPECT_EQ(lhu(kCar + kObjStopCountdown), 1u);
  EXPECT_EQ(message(), kNoMessage);
}

TEST_F(PitLaneTest, FreshWheelsDriveThroughTheBox) {
  in_state(kAiPitBox, kLinePitSide);
  sb(kCar + kObjProgressFlags, kPfStopDue | kPfBoxLeft);
  cross(kD[kBox]);
  EXPECT_TRUE(set_up_.calls().empty());
  EXPECT_EQ(lhu(kCar + kObjStopCountdown), 0u);
  // The car stays in the box state until it is 65,536 units past the box point: 65,535 is still
  // too near.
  progress(kD[kBox] + 65535, kD[kBox] + 60000);
  EXPECT_EQ(state(), kAiPitBox);
  progress(kD[kBox] + 65536, kD[kBox] + 65535);
  EXPECT_EQ(state(), kAiPitLane);
  EXPECT_EQ(line(), kLinePitLane);
  EXPECT_EQ(flags(), kPfStopDue) << "bit 2 cleared";
}

TEST_F(PitLaneTest, LeavingTheLane) {
  in_state(kAiPitLane, kLinePitLane);
  cross(kD[7]);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(line(), 0u);
  EXPECT_EQ(message(), 6u);
  EXPECT_EQ(shown(), kShown);
  // Clearing the flag matters for the next lap, since a computer car with the flag still set would
  // take the approach again at D(0).
  EXPECT_EQ(flags(), 0u) << "the stop no longer due";
}

TEST_F(PitLaneTest, LeavingTheLaneAcrossTheStartLine) {
  // Positions in the first half of the lap are taken past the course length.
  in_state(kAiPitLane, kLinePitLane);
  // D(7) less the course length is 14% of a lap. Being under half, it is read as 114%, which is
  // D(7) again, so the step crosses the mark.
  progress(kD[7] - kL, kD[7] - kL - 10);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(message(), 6u);
}

TEST_F(PitLaneTest, LeavingTheLaneOnTheLastLapOrFinished) {
  in_state(kAiPitLane, kLinePitLane);
  last_lap();
  cross(kD[7]);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(message(), kNoMessage);
  in_state(kAiPitLane, kLinePitLane);
  // The first exit cleared this flag; it is set again so that the final check shows the finished
  // car's exit clearing it too.
  sb(kCar + kObjProgressFlags, kPfStopDue);
  sb(kCar + kObjFinished, 1);
  cross(kD[7]);
  EXPECT_EQ(state(), kAiFinished) << "the hand-over";
  EXPECT_EQ(lhu(kCar + kObjCornerFactor), 2048u);
  EXPECT_EQ(flags(), 0u);
}

TEST_F(PitLaneTest, InTheLane) {
  in_state(kAiPitLane, kLinePitLane);
  progress(kD[6], kD[6] - 10);
  EXPECT_EQ(message(), 4u);
  EXPECT_EQ(shown(), 0u);
  sb(kCar + kObjInputLevels, 0x3F);
  progress(kD[6], kD[6] - 10);
  EXPECT_EQ(message(), 5u);
  // Short of D(6) a computer car gets message 10 instead of 4 or 5; for a player car the change to
  // message 4 comes earlier, by D(5).
  progress(kD[6] - 10, kD[6] - 20);
  EXPECT_EQ(message(), 10u);
  sb(kCar + kObjMessage, kNoMessage);
  sw(kPitStops, 0);
  progress(kD[6] - 10, kD[6] - 20);
  EXPECT_EQ(message(), kNoMessage);
  sw(kPitStops, 1);
  last_lap();
  progress(kD[6], kD[6] - 10);
  EXPECT_EQ(message(), kNoMessage);
  EXPECT_EQ(state(), kAiPitLane);
}

TEST_F(PitLaneTest, APlayerCarLeavesAtTheInnerMarks) {
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjProgressFlags, kPfStopRequested);
  in_state(kAiPitLane, kLinePitLane);
  progress(kD[5], kD[5] - 10);
  EXPECT_EQ(message(), 4u) << "past D(n - 3)";
  // A player car is out at D(6), where a computer car is still in the lane until D(7).
  cross(kD[6]);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(message(), 6u);
}

TEST_F(PitLaneTest, APlayerCarThatNoLongerAsksRacesBeforeTheStartLine) {
  sb(kCar + kObjDriverKind, 0);
  sb(kCar + kObjProgressFlags, 0);
  in_state(kAiPitLane, kLinePitLane);
  // 90% lies between D(3) at 82% and D(4) at 102%, still short of the start line.
  const int32_t at = int32_t(kL * 90 / 100);
  progress(at, at - 100);
  EXPECT_EQ(state(), kAiRacing);
  EXPECT_EQ(line(), 0u);
  EXPECT_EQ(message(), 10u) << "message 0, then the lane's steps in the same call";
  // Past the start line it stays in the lane.
  in_state(kAiPitLane, kLinePitLane);
  progress(kD[4], kD[4] - 100);
  EXPECT_EQ(state(), kAiPitLane);
}

TEST_F(PitLaneTest, WithoutAPitLaneNothingHappens) {
  sw(kLineTable + 8 + 4 * kLinePitLane, 0);
  sh(kCar + kObjStopCountdown, 5);
  // The same crossing with a stop due starts the approach when the table holds a lane; here its
  // entry is 0.
  cross(kD[0]);
  EXPECT_EQ(message(), kNoMessage) << "not even the countdown's message";
  EXPECT_EQ(state(), kAiRacing);
}

// The arguments are car, message and time. A post without time gives way while the standing
// message has time left, and returns that time; a post with its own time replaces it at once. This
// lets timed messages such as 6 outlast the untimed ones posted frame by frame.
TEST_F(PitLaneTest, TheMessagePostsPrecedence) {
  sb(kCar + kObjMessage, 4);
  sb(kCar + kObjMessageTime, 5);
  EXPECT_EQ(guest_call(tamain_80065c0c, {kCar, 3, 0}).v0, 5u);
  EXPECT_EQ(message(), 4u) << "a message of no time waits";
  guest_call(tamain_80065c0c, {kCar, 6, 7});
  EXPECT_EQ(message(), 6u);
  EXPECT_EQ(shown(), 7u);
  sb(kCar + kObjMessageTime, 0);
  EXPECT_EQ(guest_call(tamain_80065c0c, {kCar, 3, 0}).v0, 0u);
  EXPECT_EQ(message(), 3u);
  EXPECT_EQ(shown(), 0u);
}

}  // namespace
