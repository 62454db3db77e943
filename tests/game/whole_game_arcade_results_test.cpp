// The arcade's race against five computer cars on the race course of the
// whole game's synthetic disc (tests/game/game_disc_race.h: a stadium,
// course 2, two laps as the arcade's mode runner fixes them), chosen with
// the pad and driven to its finish through the real run time and devices,
// the player steered round the course as a player would. Every frame each
// car's course distance (laps done and the distance into the lap) is
// sampled: it grows while the car drives forwards, and the frame its lap
// counter steps is the frame it crossed the line, so the lap start the
// crossing sets lies between the race clock the frame began and ended
// with, where the distances either side of the line put it. From those
// crossings the model gives each car's lap times and
// finish time and the finishing order (finished cars by finish time, the
// others by distance covered), which the race's own cells must hold.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRaceCars = 6, kLaps = 2;
// The race clock's units: 3 a millisecond.
constexpr uint32_t kClockAMs = 3;
// The race executable's composer actions by race state - 6 (its data at
// 0x8008bb60): the finish word over the running HUD while the finish page
// waits (states 6 to 8), then the results, with the choice on the pages
// that offer it. Synthetic; planted only when the disc's image holds none.
constexpr uint32_t kResultActions = 0x8008bb60;
constexpr uint32_t kBigWordThenHud = 0x80023348, kResults0Choice = 0x80023368, kResults0 = 0x80023374,
                   kResults1 = 0x80023384, kResults2 = 0x80023394;
constexpr std::array<uint32_t, 8> kActions = {kBigWordThenHud, kBigWordThenHud, kBigWordThenHud, kResults0Choice,
                                              kResults1,       kResults0,       kResults2,       kResults0Choice};
// The frames the race may take from the go, the player's two laps and the
// rest's after it.
constexpr uint64_t kRaceFrames = 9000, kAfterPlayer = 1800;

// 5 cm of course distance (65,536 a metre).
constexpr int64_t kCrawlSlack = 3277;

uint32_t car_record(uint32_t n) { return kCars + kCarSize * n; }
uint32_t car_object(uint32_t n) { return car_record(n) + kCarObject; }
bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }
bool finished(uint32_t n) { return lw(car_record(n) + kCarFinishTime) != 0xFFFFFFFFu; }

// One car as the model follows it.
struct Car {
  int64_t distance = 0;              // (lap counter - 1) x length + course distance, last frame
  uint32_t progress = 0;             // the course distance last frame
  int32_t counter = 0;               // the lap counter last frame
  std::vector<uint32_t> crossed_after, crossed_before;  // each lap's crossing: the frame's clock (ms)
  std::vector<uint32_t> crossings;   // the model's time (ms) of each crossing that completed a lap
  std::vector<uint32_t> lap_starts;  // the lap start the car's own cell held after it: the crossing's time
  uint32_t fell = 0;                 // frames its distance fell (pushed or rolling back)
  uint32_t contacts = 0;             // frames in or just after a contact
  uint32_t top_gear = 0;             // the highest gear it drove in
  std::vector<std::string> faults;   // where its distance fell back or a crossing was missed
  bool done = false;                 // its finish time set
};

struct Race {
  uint64_t go = 0, player_done = 0, all_done = 0;
  uint32_t length = 0;
  uint32_t clock = 0;  // the race clock last frame
  std::array<Car, kRaceCars> cars;
  std::vector<uint32_t> order_at_player;  // the order list the player's finish built, car indices
  std::vector<uint32_t> model_at_player;  // the model's order in that frame
  bool mid_lap = false;
};
Race g_race;

int64_t distance_of(uint32_t n, uint32_t length) {
  const int32_t counter = int16_t(lhu(car_object(n) + kObjLapCounter));
  return int64_t(counter - 1) * length + int32_t(lw(car_object(n) + kObjCourseProgress));
}

// The order by the race's rule: finished cars by finish time, then the
// others by the distance they have covered.
std::vector<uint32_t> model_order() {
  std::vector<uint32_t> order(kRaceCars);
  for (uint32_t n = 0; n < kRaceCars; ++n) order[n] = n;
  std::stable_sort(order.begin(), order.end(), [](uint32_t a, uint32_t b) {
    const uint32_t ta = lw(car_record(a) + kCarFinishTime), tb = lw(car_record(b) + kCarFinishTime);
    if (ta != tb) return ta < tb;
    return distance_of(a, g_race.length) > distance_of(b, g_race.length);
  });
  return order;
}

std::vector<uint32_t> order_list() {
  std::vector<uint32_t> order;
  for (uint32_t c = lw(kOrderHead); c != 0 && order.size() <= kRaceCars; c = lw(c + kCarOrderNext))
    order.push_back((c - kCars) / kCarSize);
  return order;
}

void watch(uint64_t f) {
  Race& r = g_race;
  if (r.go == 0) {
    if (!racing()) return;
    r.go = f;
    r.length = uint32_t(course_maths::course_length());
    for (uint32_t n = 0; n < kRaceCars; ++n) {
      Car& c = r.cars[n];
      c.progress = lw(car_object(n) + kObjCourseProgress);
      c.counter = int16_t(lhu(car_object(n) + kObjLapCounter));
      c.distance = distance_of(n, r.length);
    }
    r.clock = lw(kRaceClock);
    game_run::capture("arcade_race_start");
    return;
  }
  const uint32_t clock = lw(kRaceClock);
  for (uint32_t n = 0; n < kRaceCars; ++n) {
    Car& c = r.cars[n];
    if (c.done) continue;
    const uint32_t obj = car_object(n), d1 = lw(obj + kObjCourseProgress);
    const int32_t counter = int16_t(lhu(obj + kObjLapCounter));
    const int64_t distance = distance_of(n, r.length);
    // Driving forwards clear of the walls and of the other cars, a car's
    // distance only grows; pushed back in a contact, scraping a wall or
    // rolling back it may fall. A contact is the frame's contact level (a
    // wall's or another car's push) or the hit timer the contact driver
    // raises to a second's frames and the car counts down: a pushed car
    // keeps the push's motion for some frames after it. The player's car,
    // steered by the pad's coarse presses, may crab across the road at a
    // crawl: its distance may then fall by at most 5 cm.
    const int64_t slack = n == 0 ? kCrawlSlack : 0;
    const bool contact = int16_t(lhu(obj + kObjContactLevel)) != 0 || int16_t(lhu(obj + kObjHitTimer)) != 0;
    if (contact) ++c.contacts;
    if (distance < c.distance - slack && int32_t(lw(obj + kObjForwardSpeed)) > 0 && lbu(obj + kObjWallHit) == 0 &&
        !contact)
      c.faults.push_back("frame " + std::to_string(f - r.go) + ": " + std::to_string(c.distance) + " to " +
                         std::to_string(distance) + " driving forwards");
    if (distance < c.distance) ++c.fell;
    if (counter == c.counter + 1 && c.counter >= 1) {
      // A lap completed in this frame: its crossing lies between the race
      // clock the frame began with and the one it ended with (ms), at the
      // part of the frame's clock step the distance left to the line takes
      // of the frame's whole move (the distance left plus the distance past
      // the line), truncated.
      c.crossed_after.push_back(uint32_t(r.clock / kClockAMs));
      c.crossed_before.push_back(uint32_t(clock / kClockAMs));
      const int64_t left = int64_t(r.length) - c.progress, step = int64_t(clock) - r.clock;
      c.crossings.push_back(uint32_t((left * step / (left + d1) + r.clock) / kClockAMs));
      c.lap_starts.push_back(lw(obj + kObjLapStart));
    } else if (counter != c.counter) {
      c.faults.push_back("frame " + std::to_string(f - r.go) + ": lap counter " + std::to_string(c.counter) +
                         " to " + std::to_string(counter));
    }
    c.progress = d1, c.counter = counter, c.distance = distance;
    c.top_gear = std::max(c.top_gear, lbu(obj + kObjGear));
    c.done = finished(n);
  }
  r.clock = clock;
  if (!r.mid_lap && r.cars[0].counter == 1 && r.cars[0].progress > r.length / 2) {
    r.mid_lap = true;
    game_run::capture("arcade_race_mid_lap");
  }
  if (r.player_done == 0 && r.cars[0].done) {
    r.player_done = f;
    r.order_at_player = order_list();
    r.model_at_player = model_order();
  }
  const bool all = std::all_of(r.cars.begin(), r.cars.end(), [](const Car& c) { return c.done; });
  if (all || (r.player_done != 0 && f - r.player_done >= kAfterPlayer)) {
    r.all_done = all ? f : 0;
    game_run::stop_leg();
  }
}

class WholeGameArcadeResults : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    game_run::GameDiscTest::SetUp();
    g_race = Race{};
  }
};

TEST_F(WholeGameArcadeResults, TheSixCarRaceRunsToItsFinishAndItsTimesAndOrderAgreeWithTheLapTiming) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  const std::string why =
      arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_arcade_results_disc", choice);
  write_log();
  ASSERT_EQ(why, "");
  bool empty = true;
  for (uint32_t k = 0; k < kActions.size(); ++k) empty = empty && lw(kResultActions + 4 * k) == 0;
  if (empty)
    for (uint32_t k = 0; k < kActions.size(); ++k) sw(kResultActions + 4 * k, kActions[k]);
  game_run::on_frame(watch);
  const game_run::Leg race = game_run::leg(arcade_run::race_course_drive, 3000 + kRaceFrames);
  write_log();
  ASSERT_EQ(race, game_run::Leg::kStopped) << "the race did not reach the player's finish";
  const Race& r = g_race;
  ASSERT_NE(r.player_done, 0u);

  EXPECT_EQ(lw(kLoadedCourse), arcade_disc::kRaceCourse);
  EXPECT_EQ(lh(kCarCount), int32_t(kRaceCars));
  EXPECT_EQ(lh(kRaceLaps), int32_t(kLaps));
  EXPECT_NE(r.all_done, 0u) << "a computer car did not finish within " << kAfterPlayer << " frames of the player";
  for (uint32_t n = 0; n < kRaceCars; ++n) {
    const Car& c = r.cars[n];
    SCOPED_TRACE("car " + std::to_string(n));
    EXPECT_TRUE(c.faults.empty()) << c.faults.front();
    ASSERT_EQ(c.lap_starts.size(), size_t(kLaps)) << "laps completed";
    // Each crossing's time (the lap start it set) within the frame that
    // crossed; the finish time the last crossing's.
    for (uint32_t k = 0; k < kLaps; ++k) {
      EXPECT_GE(c.lap_starts[k], c.crossed_after[k]) << "lap " << k + 1;
      EXPECT_LE(c.lap_starts[k], c.crossed_before[k]) << "lap " << k + 1;
    }
    EXPECT_EQ(c.lap_starts, c.crossings) << "the crossings' times as the model works them out";
    EXPECT_EQ(lw(car_record(n) + kCarFinishTime), c.lap_starts.back());
    EXPECT_GT(c.lap_starts[0], 0u);
    EXPECT_GT(c.lap_starts[1], c.lap_starts[0]);
    // The straights are long enough for every car to shift up (the
    // computer cars' pedals let them: their throttle is cut only once a
    // wheel spins).
    EXPECT_GE(c.top_gear, 2u) << "it never left first gear";
    std::printf("car %u: laps %u and %u ms, finished at %u ms, top gear %u, %u frames of its distance falling, "
                "%u in or after a contact\n",
                n, c.lap_starts[0], c.lap_starts[1] - c.lap_starts[0], c.lap_starts[1], c.top_gear, c.fell,
                c.contacts);
  }
  // The player's lap-time table: its laps in turn, the first from the go.
  const Car& player = r.cars[0];
  ASSERT_EQ(int8_t(lbu(kLapTimeCount)), int32_t(kLaps));
  EXPECT_EQ(lw(kLapTimes), player.lap_starts[0]);
  EXPECT_EQ(lw(kLapTimes + 4), player.lap_starts[1] - player.lap_starts[0]);
  EXPECT_EQ(lw(kFinishPlayer1), player.lap_starts[1]);
  // The finishing order the player's finish put in the race's list: the
  // finished cars by finish time, the others by the distance covered.
  EXPECT_EQ(r.order_at_player, r.model_at_player);
  // Once every car has finished, by finish time alone.
  std::vector<uint32_t> by_time(kRaceCars);
  for (uint32_t n = 0; n < kRaceCars; ++n) by_time[n] = n;
  std::stable_sort(by_time.begin(), by_time.end(),
                   [&r](uint32_t a, uint32_t b) { return r.cars[a].lap_starts.back() < r.cars[b].lap_starts.back(); });
  EXPECT_EQ(model_order(), by_time);
  EXPECT_EQ(lhu(car_record(0) + kCarPosition),
            uint32_t(std::find(r.model_at_player.begin(), r.model_at_player.end(), 0u) - r.model_at_player.begin()));

  const std::string log = ::read_file("tarecomp.log");
  EXPECT_EQ(log.find("break at"), std::string::npos) << "the run time met a break";
  expect_pictures();
}

}  // namespace
