// Six cars through every stage of the race's simulation step on the run
// time, for 5,400 frames (three minutes at the race's 30 steps a second):
// the milestone race of milestone_kit.h, checked every frame and run twice.
#include "game/common/cards/recording.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "tests/game/tamain/race/milestone_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <algorithm>
#include <vector>

namespace {

using milestone_test::kCarsInRace;
using milestone_test::kFrames;

// How far the lowest point of wheel w lies below the ground under it at the
// end of a frame (car units, positive below). The wheel's centre is where the
// drawing puts it: its mount (the reference point's height plus the wheel's
// height offset), then down the body by the axle's extension offset (the
// wheel point height) less the suspension's extension; the lowest point is a
// wheel radius under that. The ground under the wheel is its smoothed ground
// height raised by the surface's bump, the ground the suspension measures its
// gap to. In contact within the travel the two meet, since the extension is
// that gap plus the offset less the radius: a wheel goes below only with its
// suspension at the lowest extension, by what the extension lacks of it.
int32_t below_ground(uint32_t car, uint32_t w) {
  const uint32_t wheel = obj_wheel(car, w);
  const int32_t mount = int32_t(lw(car + kObjPosition + 8)) + int16_t(lhu(wheel + kWbHeightOffset));
  const int32_t centre = mount + int16_t(lhu(wheel + kWbPointHeight)) - int16_t(lhu(wheel + kWbSuspExtension));
  const int32_t lowest = centre - int16_t(lhu(car + kObjWheelRadius + 2 * (w / 2)));
  const int32_t ground = int32_t(lw(wheel + kWbGroundHeight)) + int16_t(lhu(wheel + kWbSurfaceBump));
  return ground - lowest;
}

// How far below the ground wheel w may end a frame: its radius, so that the
// wheel's centre, the point the drawing puts it at, never goes under the
// ground. A wheel below lies at its stop; the bottoming correction lifts the
// body in the same frame only by the depth the wheels share and tilts the
// rest out over the next frames, so a landing on one or two wheels can end
// its frame with them sunk by the frame's fall past the stop. A wheel down to
// its axle is a body falling through the course, not a landing.
int32_t below_margin(uint32_t car, uint32_t w) { return int16_t(lhu(car + kObjWheelRadius + 2 * (w / 2))); }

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
        for (uint32_t w = 0; w < kWheels; ++w)
          EXPECT_LE(below_ground(car, w), below_margin(car, w)) << "car " << i << " wheel " << w << " frame " << f;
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
