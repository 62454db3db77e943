// The lap timing's rules by table, the expected values worked out by hand:
// the first crossing, backing over the line, the checkpoint's edges, a
// finished car, the crossing order kept sorted from the entries the gap
// display has taken, the table's bounds on bad data, and the per-car
// progress with its backwards messages.
#include "lap_rules_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/licence.h"
#include "tests/game/tamain/course/ai_kit.h"

#include <vector>

using namespace ai_test;

namespace {

constexpr int32_t kL = kAiLength;
constexpr int32_t kK0 = kL / 4;  // checkpoint 0
// The clock runs in thirds of the unit that lap times use, and 300,001 does not divide by 3, so
// the rounding down shows in the expected times. kLapStart is already in the divided unit.
constexpr uint32_t kClock = 300001, kLapStart = 40000, kIndex = 3;
// A value none of the rules is expected to write, so reading it back means the message was left
// alone.
constexpr uint32_t kNoMessage = 99;

// Starts each test with a car on lap 2, with the crossing order and the lap reports switched on.
// Tests change single fields before they call cross.
class LapRulesTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    plant_ai_image();
    sw(kRaceClock, kClock);
    sw(kFrameStep, 1);
    sb(kOrderCrossings, 1);
    sb(kReportLaps, 1);
    sh(kCar + kObjLapCounter, 2);
    sw(kCar + kObjLapStart, kLapStart);
    sb(kCar + kObjMessage, kNoMessage);
  }
  // The new distance has to be in the car before the call, while the old one is an argument. From
  // kL - 3000 to 5000 is 8,000 forward over the line; swapping the two backs over it. The tests
  // expect 1 for backing over the line and 0 otherwise.
  uint32_t cross(int32_t d0, int32_t d1) {
    sw(kCar + kObjCourseProgress, uint32_t(d1));
    return guest_call(tamain_8005769c, {kCar, uint32_t(d0), kIndex}).v0;
  }
  int32_t counter() { return int16_t(lhu(kCar + kObjLapCounter)); }
  uint32_t checkpoint() { return lbu(kCar + kObjCheckpoint); }
  uint32_t flags() { return lbu(kCar + kObjProgressFlags); }
  // A copy of the times, the cars and all that lies between them, with 64 bytes beyond the eighth
  // row, so a stray write there shows up too.
  std::vector<uint8_t> order_table() { return get_bytes(kOrderTimes, kOrderCars + 8 * kOrderRowBytes + 64 - kOrderTimes); }
  // Takes the place of the lap report and keeps its four arguments: car index, lap, time at the
  // line and lap time.
  Recorder laps_{TA_SLOT(tamain_8002de80), kRecLap, 4};
  Recorder splits_{TA_SLOT(tamain_8002dd64), kRecSplit, 3};
};

TEST_F(LapRulesTest, TheFirstCrossingStartsLapOne) {
  sh(kCar + kObjLapCounter, 0);
  sb(kCar + kObjCheckpoint, 3);
  const auto before = order_table();
  EXPECT_EQ(cross(kL - 3000, 5000), 0u);
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(lw(kCar + kObjLapStart), kLapStart) << "not timed";
  EXPECT_TRUE(laps_.calls().empty());
  EXPECT_EQ(order_table(), before);
  EXPECT_EQ(checkpoint(), 3u) << "left as it was";
}

TEST_F(LapRulesTest, ALapIsTimedWithinTheFrame) {
  sb(kCar + kObjCheckpoint, 3);
  EXPECT_EQ(cross(kL - 3000, 5000), 0u);
  // part = 3,000 x 50 / 8,000 = 18; t = (18 + 300,001) / 3 = 100,006.
  EXPECT_EQ(lw(kCar + kObjLapStart), 100006u);
  // The report names lap 2, the lap just ended, although the counter is already 3 after the call.
  // Its lap time is 100,006 - 40,000 = 60,006.
  ASSERT_EQ(laps_.calls().size(), 1u);
  EXPECT_EQ(laps_.calls()[0][0], kIndex);
  EXPECT_EQ(laps_.calls()[0][1], 2u);
  EXPECT_EQ(laps_.calls()[0][2], 100006u);
  EXPECT_EQ(laps_.calls()[0][3], 100006u - kLapStart);
  EXPECT_EQ(counter(), 3);
  EXPECT_EQ(checkpoint(), 0u);
  // Entered at the line's index 3, a new group of one lap.
  EXPECT_EQ(lw(kOrderGroup + 4 * 3), 1u);
  EXPECT_EQ(lw(kSplitCrossings + 4 * 3), 1u);
  EXPECT_EQ(lw(kOrderTimes + kOrderRowBytes * 3), 100006u);
  EXPECT_EQ(lw(kOrderCars + kOrderRowBytes * 3), kIndex);
}

// Backing over sets a flag and returns 1 without taking the lap away; the next forward crossing
// only clears the flag. Otherwise a car could gain laps by going back and forth over the line.
TEST_F(LapRulesTest, BackingOverTheLineOnlyCancels) {
  EXPECT_EQ(cross(5000, kL - 3000), 1u);
  EXPECT_EQ(flags() & kPfBackedOver, kPfBackedOver);
  EXPECT_EQ(counter(), 2);
  EXPECT_EQ(cross(kL - 3000, 5000), 0u);
  EXPECT_EQ(flags() & kPfBackedOver, 0u);
  EXPECT_EQ(counter(), 2);
  EXPECT_EQ(lw(kCar + kObjLapStart), kLapStart);
  EXPECT_TRUE(laps_.calls().empty());
  // The next crossing counts again.
  EXPECT_EQ(cross(kL - 3000, 5000), 0u);
  EXPECT_EQ(counter(), 3);
}

TEST_F(LapRulesTest, BackingOverBeforeTheFirstLap) {
  sh(kCar + kObjLapCounter, 0);
  EXPECT_EQ(cross(5000, kL - 3000), 1u);
  EXPECT_EQ(cross(kL - 3000, 5000), 0u);
  // Unlike on later laps, the forward crossing still counts here: with the counter at 0 it starts
  // lap one and clears the flag as well.
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(flags() & kPfBackedOver, 0u);
}

// A checkpoint counts when old < checkpoint <= new. A car that stops exactly on it is counted on
// arrival and not again when it drives off.
TEST_F(LapRulesTest, ACheckpointCountsWhenTheNewDistanceReachesIt) {
  EXPECT_EQ(cross(kK0 - 4000, kK0), 0u);
  EXPECT_EQ(checkpoint(), 1u);
  // part = 50: t = (50 + 300,001) / 3 = 100,017.
  EXPECT_EQ(lw(kOrderTimes), 100017u);
  EXPECT_EQ(lw(kOrderCars), kIndex);
  // Makes checkpoint 0 the next one again, so the two steps below fail to count because of their
  // distances alone.
  sb(kCar + kObjCheckpoint, 0);
  EXPECT_EQ(cross(kK0, kK0 + 4000), 0u);
  EXPECT_EQ(checkpoint(), 0u) << "the old distance at the checkpoint: not a crossing";
  EXPECT_EQ(cross(kK0 - 4000, kK0 - 1), 0u);
  EXPECT_EQ(checkpoint(), 0u);
}

// A finished car's lap counter and checkpoint keep moving, but its start time, the lap report and
// the crossing order must stay as they were.
TEST_F(LapRulesTest, AFinishedCarCountsWithoutTiming) {
  sb(kCar + kObjFinished, 1);
  sb(kCar + kObjCheckpoint, 3);
  const auto before = order_table();
  EXPECT_EQ(cross(kL - 3000, 5000), 0u);
  EXPECT_EQ(counter(), 3);
  EXPECT_EQ(checkpoint(), 0u);
  EXPECT_EQ(lw(kCar + kObjLapStart), kLapStart);
  EXPECT_TRUE(laps_.calls().empty());
  EXPECT_EQ(cross(kK0 - 4000, kK0 + 10), 0u);
  EXPECT_EQ(checkpoint(), 1u);
  EXPECT_EQ(order_table(), before);
}

TEST_F(LapRulesTest, TheLapCounterStopsAt10000) {
  sh(kCar + kObjLapCounter, 9999);
  // The first crossing takes 9,999 to 10,000 and the second must leave it there.
  cross(kL - 3000, 5000);
  EXPECT_EQ(counter(), 10000);
  cross(kL - 3000, 5000);
  EXPECT_EQ(counter(), 10000);
}

class CrossingOrderTest : public LapRulesTest {
 protected:
  // Plants row j with cars numbered by their place, so that cars() later shows where each entry
  // moved. The caller gives the times in order and no more than a row holds, as nothing is checked
  // here.
  void row(uint32_t j, int32_t group, uint32_t taken, std::vector<uint32_t> times) {
    sw(kOrderGroup + 4 * j, uint32_t(group));
    sw(kSplitCrossings + 4 * j, uint32_t(times.size()));
    sw(kOrderTaken + 4 * j, taken);
    for (uint32_t k = 0; k < times.size(); ++k) {
      sw(kOrderTimes + kOrderRowBytes * j + 4 * k, times[k]);
      sw(kOrderCars + kOrderRowBytes * j + 4 * k, k);
    }
  }
  // The index is what ends up in the row's cars; the laps are compared with the row's group.
  void enter(int32_t laps, uint32_t j, uint32_t t, uint32_t index) {
    guest_call(tamain_800574c0, {kCar, uint32_t(laps), j, t, 12345, index});
  }
  std::vector<uint32_t> times(uint32_t j) {
    std::vector<uint32_t> v;
    // The second condition keeps a wrong count from reading into the next row.
    for (uint32_t k = 0; k < lw(kSplitCrossings + 4 * j) && k < kOrderPlaces; ++k)
      v.push_back(lw(kOrderTimes + kOrderRowBytes * j + 4 * k));
    return v;
  }
  std::vector<uint32_t> cars(uint32_t j) {
    std::vector<uint32_t> v;
    for (uint32_t k = 0; k < lw(kSplitCrossings + 4 * j) && k < kOrderPlaces; ++k)
      v.push_back(lw(kOrderCars + kOrderRowBytes * j + 4 * k));
    return v;
  }
};

TEST_F(CrossingOrderTest, EntriesStaySortedFromTheTakenOnes) {
  row(1, 2, 2, {10, 20, 30, 40});
  enter(2, 1, 5, 4);
  EXPECT_EQ(times(1), (std::vector<uint32_t>{10, 20, 5, 30, 40})) << "never before the taken entries";
  EXPECT_EQ(cars(1), (std::vector<uint32_t>{0, 1, 4, 2, 3}));
  // 35 goes between 30 and 40. Only the part after the two taken entries is in order, so the 5 at
  // place 2 stays behind the 20.
  enter(2, 1, 35, 5);
  EXPECT_EQ(times(1), (std::vector<uint32_t>{10, 20, 5, 30, 35, 40}));
  EXPECT_EQ(cars(1), (std::vector<uint32_t>{0, 1, 4, 2, 5, 3}));
  EXPECT_EQ(lw(kOrderTaken + 4), 2u);
}

TEST_F(CrossingOrderTest, AnEqualTimeGoesAfter) {
  row(2, 1, 0, {10, 30});
  enter(1, 2, 30, 5);
  EXPECT_EQ(times(2), (std::vector<uint32_t>{10, 30, 30}));
  EXPECT_EQ(cars(2), (std::vector<uint32_t>{0, 1, 5}));
  // The comparison is unsigned.
  enter(1, 2, 0x80000000, 4);
  EXPECT_EQ(cars(2), (std::vector<uint32_t>{0, 1, 5, 4}));
}

TEST_F(CrossingOrderTest, ANewLapGroupStartsTheRow) {
  row(0, 2, 3, {10, 20, 30});
  enter(1, 0, 5, 4);
  EXPECT_EQ(times(0), (std::vector<uint32_t>{10, 20, 30})) << "an earlier group: not entered";
  // A later group takes the row over: count 1, nothing taken, the new entry at place 0. The old
  // times behind it stay in memory but lie past the count.
  enter(3, 0, 50, 4);
  EXPECT_EQ(lw(kOrderGroup), 3u);
  EXPECT_EQ(lw(kSplitCrossings), 1u);
  EXPECT_EQ(lw(kOrderTaken), 0u);
  EXPECT_EQ(times(0), (std::vector<uint32_t>{50}));
  EXPECT_EQ(cars(0), (std::vector<uint32_t>{4}));
  EXPECT_EQ(lw(kOrderTimes + 4), 20u) << "the rest left";
}

TEST_F(CrossingOrderTest, BadDataLeavesTheTableAndItsNeighboursAndLogsOnce) {
  sw(kLoadedCourse, 41);
  // Each word gets a value made from its own address, so a word moved within the table is noticed
  // as well as one overwritten. The range has 64 bytes of margin at both ends and is filled before
  // the row is planted.
  for (uint32_t a = kOrderTimes - 64; a < kOrderCars + 8 * kOrderRowBytes + 64; a += 4) sw(a, 0xC0DE0000 + a);
  row(2, 1, 0, {1, 2, 3, 4, 5, 6});
  const auto before = get_bytes(kOrderTimes - 64, kOrderCars + 8 * kOrderRowBytes + 128 - kOrderTimes);
  sw(kRaceClock, 1000);
  // Rows run from 0 to 7, so row 8 is the first beyond the table.
  enter(1, 8, 7, 4);
  sw(kRaceClock, 2000);
  // Row 2 is full, and a time of 0 would belong at its front, so entering it would shift all six.
  // Neither this second refusal nor the later clock may add another log entry.
  enter(1, 2, 0, 5);
  EXPECT_EQ(get_bytes(kOrderTimes - 64, kOrderCars + 8 * kOrderRowBytes + 128 - kOrderTimes), before);
  EXPECT_EQ(course_test::log_count("no room in the crossing order"), 1);
  // Through the crossings: a checkpoint counter of 8 at the line.
  sh(kCar + kObjLapCounter, 2);
  // At the line the checkpoint counter chooses the row, so 8 leads to the same refusal from inside
  // the crossing; the lap must be counted all the same.
  sb(kCar + kObjCheckpoint, 8);
  cross(kL - 3000, 5000);
  EXPECT_EQ(get_bytes(kOrderTimes - 64, kOrderCars + 8 * kOrderRowBytes + 128 - kOrderTimes), before);
  EXPECT_EQ(course_test::log_count("no room in the crossing order"), 1);
  EXPECT_EQ(counter(), 3) << "the lap still counted";
}

// The per-car progress, with the course distance stood in.
class CourseProgressTest : public LapRulesTest {
 protected:
  void SetUp() override {
    LapRulesTest::SetUp();
    sw(kCar + kObjPosition, 1000);
    sw(kCar + kObjPosition + 4, 2000);
    sw(kCar + kObjPosition + 8, 30);
    sw(kCar + kObjSectionIndex, 5);
  }
  void step(int32_t old, int32_t now, int32_t along = 0, int32_t across = 0) {
    sw(kCar + kObjCourseProgress, uint32_t(old));
    distance_.result = uint32_t(now);
    sw(kCar + kObjForwardSpeed, uint32_t(along));
    sw(kCar + kObjSideSpeedCentre, uint32_t(across));
    sb(kCar + kObjMessage, kNoMessage);
    guest_call(tamain_80057bc0, {kCar, kIndex});
  }
  uint32_t message() { return lbu(kCar + kObjMessage); }
  std::vector<uint32_t> point_;
  // The point is copied while the call runs, so the check does not depend on what its memory holds
  // afterwards.
  StandIn distance_{TA_SLOT(tamain_80023f74), [this](CPU* cpu) {
                      point_ = {lw(cpu->a1()), lw(cpu->a1() + 4), lw(cpu->a1() + 8)};
                    }};
  StandIn pit_{TA_SLOT(tamain_80055030)};
};

TEST_F(CourseProgressTest, TheCourseDistanceOfTheCarsPointInCourseUnits) {
  step(kL - 3000, 5000);
  ASSERT_EQ(distance_.calls().size(), 1u);
  EXPECT_EQ(distance_.calls()[0][0], 5u) << "the section as the hint";
  // Each part is multiplied by 16 and the last two change places: the car's (1000, 2000, 30)
  // becomes (16000, 480, 32000).
  EXPECT_EQ(point_, (std::vector<uint32_t>{16000, 480, 32000})) << "x, height, z";
  EXPECT_EQ(int32_t(lw(kCar + kObjCourseProgress)), 5000);
  EXPECT_EQ(counter(), 3);
  ASSERT_EQ(pit_.calls().size(), 1u);
  EXPECT_EQ(pit_.calls()[0][1], 5000u);
  EXPECT_EQ(int32_t(pit_.calls()[0][2]), kL - 3000);
  EXPECT_EQ(message(), 0u);
  // 5,000 is less than kL - 3,000, yet the car went forward over the line, so a plain comparison
  // of the two distances would be wrong here.
  EXPECT_EQ(flags() & kPfBackwards, 0u);
}

// While the start count is not zero the new distance is stored, but no lap is counted, the pit
// routine is not called and the message is not written.
TEST_F(CourseProgressTest, DuringTheStartCountdownOnlyTheDistance) {
  sh(kStartCount, 3);
  step(kL - 3000, 5000);
  EXPECT_EQ(int32_t(lw(kCar + kObjCourseProgress)), 5000);
  EXPECT_EQ(counter(), 2);
  EXPECT_TRUE(pit_.calls().empty());
  EXPECT_EQ(message(), kNoMessage);
}

TEST_F(CourseProgressTest, BackwardsMessagesBySpeed) {
  const struct {
    int32_t along, across;
    // From 5,691 message 1 is set unless the car is quiet; up to 3,413 the message is cleared;
    // between the two it is left alone. The size of the speed counts, not its sign: -5690 falls in
    // the middle band. Both parts are combined as a length: 2,000 and 2,700 give about 3,360,
    // which clears it, where their sum of 4,700 would not.
    uint32_t quiet, message;
  } rows[] = {{5691, 0, 0, 1},          {-5690, 0, 0, kNoMessage}, {0, 5691, 0, 1}, {5691, 0, 1, kNoMessage},
              {3413, 0, 0, 0},          {3414, 0, 0, kNoMessage},  {2000, 2700, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.along << ", " << r.across << " quiet " << r.quiet);
    sb(kCar + kObjQuietSpeed, r.quiet);
    step(90000, 80000, r.along, r.across);
    EXPECT_EQ(message(), r.message);
    EXPECT_EQ(flags() & kPfBackwards, kPfBackwards);
  }
  // Forward movement clears both the message and the flag, even at 9,000, a speed that would set
  // message 1 when going backwards.
  step(80000, 90000, 9000);
  EXPECT_EQ(message(), 0u);
  EXPECT_EQ(flags() & kPfBackwards, 0u);
}

TEST_F(CourseProgressTest, TheOvalTestTakesTheOvalsPosition) {
  StandIn oval(TA_SLOT(tamain_8005f298), 1234);
  // The race kind and the licence test's kind are both set to select this path. The result 1234
  // differs from the 5000 given to step, so the stored value shows which source was used.
  sb(kRaceKind, 4);
  sh(kLicenceTarget + kLtgKind, kLicOval);
  step(1000, 5000);
  EXPECT_TRUE(distance_.calls().empty());
  ASSERT_EQ(oval.calls().size(), 1u);
  EXPECT_EQ(oval.calls()[0][0], kCar + kObjPosition);
  EXPECT_EQ(lw(kCar + kObjCourseProgress), 1234u);
}

}  // namespace
