// Six cars through every stage of the race's simulation step on the run
// time, for 5,400 frames (three minutes at the race's 30 steps a second):
// the milestone race of milestone_kit.h, checked every frame and run twice.
#include "game/common/recording.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "tests/game/tamain/race/milestone_kit.h"
#include "tests/game/tamain_kit.h"

#include <algorithm>
#include <vector>

namespace {

using milestone_test::kCarsInRace;
using milestone_test::kFrames;

// How far a car's reference point may lie below the ground under it at the
// end of a frame (car units): a landing's compression.
constexpr int32_t kBelowGround = 512;

// What a run leaves to compare: every car's record at the end and each
// car's progress, laps and place every 60 frames.
struct RaceRun {
  std::vector<uint8_t> records;
  std::vector<int32_t> trace;
  bool operator==(const RaceRun&) const = default;
};

class RaceMilestone : public milestone_test::MilestoneRace {
 protected:
  RaceRun race() {
    init_race();
    RaceRun r;
    const bool failed_before = HasFailure();
    for (int f = 1; f <= kFrames; ++f) {
      frame();
      std::vector<uint32_t> places;
      for (uint32_t i = 0; i < kCarsInRace; ++i) {
        const uint32_t car = car_object(i);
        places.push_back(lbu(car + kObjRacePosition));
        const int32_t above = int32_t(lw(car + kObjPosition + 8)) - int32_t(lw(car + kObjGroundPoint + 8));
        EXPECT_GE(above, -kBelowGround) << "car " << i << " frame " << f;
        if (f % 60 == 0) {
          r.trace.push_back(int32_t(lw(car + kObjCourseProgress)));
          r.trace.push_back(int16_t(lhu(car + kObjLapCount)));
          r.trace.push_back(int32_t(places.back()));
        }
      }
      std::sort(places.begin(), places.end());
      for (uint32_t p = 0; p < kCarsInRace; ++p) {
        EXPECT_EQ(places[p], p + 1) << "frame " << f;
        EXPECT_EQ(lbu(car_object(lbu(kRaceOrder + p)) + kObjRacePosition), p + 1) << "frame " << f;
      }
      if (!failed_before && HasFailure()) break;
    }
    for (uint32_t at = 0; at < kCarSize * kCarsInRace; ++at) r.records.push_back(uint8_t(lbu(kCars + at)));
    return r;
  }
};

TEST_F(RaceMilestone, SixCarsRunEveryStageOfTheStepForThreeMinutesAndAgainAlike) {
  const RaceRun first = race();
  ASSERT_FALSE(HasFailure());
  // Every AI car left the grid and crossed the line ahead of it.
  for (uint32_t i = 1; i < kCarsInRace; ++i) EXPECT_GE(int16_t(lhu(car_object(i) + kObjLapCount)), 1) << i;
  // Car 0's stream played every frame: only its last recorded frame is left.
  EXPECT_EQ(lw(kStream1 + kStreamLeft), 1u);

  TearDown();
  SetUp();
  const RaceRun again = race();
  EXPECT_TRUE(again.trace == first.trace);
  EXPECT_TRUE(again.records == first.records);
}

}  // namespace
