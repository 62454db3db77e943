// The arcade race on the race course of the whole game's synthetic disc
// (tests/game/game_disc_race.h: a stadium sized for six cars, course 2),
// chosen with the pad with the automatic gearbox, through the real run time
// and devices from power-on, driven (tests/game/game_disc_arcade.h) to the
// player's first lap, where the run stops: the gearbox
// shifts up on its own, and the lap's timing is checked against what the
// clock said as the line was crossed.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kRaceCars = 6;
// The race clock: 3,000 units a second, so a third of it is milliseconds.
constexpr uint32_t kClockAMs = 3;
// Frames from the go the first lap may take: 90 s of race.
constexpr uint64_t kLapFrames = 5400;

uint32_t player() { return kCars + kCarObject; }
bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }

// The player's race from the go to its first lap's end.
struct Lap {
  uint64_t go = 0, ended = 0;  // leg frames
  uint32_t clock_before = 0, clock_after = 0;  // the race clock the frame before the line, and at it
  uint32_t lap_start = 0;                      // the lap start the crossing set
  uint32_t times_before = 0, times_after = 0;  // entries of the lap-time table
  uint32_t top_gear = 0;
  uint32_t last_clock = 0;
};
Lap g_lap;

void watch(uint64_t f) {
  Lap& l = g_lap;
  if (l.go == 0) {
    if (!racing()) return;
    l.go = f;
    game_run::capture("race_course_start");
  }
  const uint32_t gear = lbu(player() + kObjGear);
  if (gear > l.top_gear) l.top_gear = gear;
  if (l.ended == 0 && int16_t(lh(player() + kObjLapCounter)) == 2) {
    l.ended = f;
    l.clock_before = l.last_clock;
    l.clock_after = lw(kRaceClock);
    l.lap_start = lw(player() + kObjLapStart);
    l.times_after = lbu(kLapTimeCount);
    game_run::capture("race_course_lap");
    game_run::stop_leg();
  }
  l.last_clock = lw(kRaceClock);
  l.times_before = lbu(kLapTimeCount);
}

class WholeGameArcadeFinish : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    game_run::GameDiscTest::SetUp();
    g_lap = Lap{};
  }
};

TEST_F(WholeGameArcadeFinish, OnTheRaceCourseTheAutomaticGearboxShiftsAndThePlayersFirstLapIsTimedAtTheLine) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  const std::string why =
      arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_arcade_finish_disc", choice);
  write_log();
  ASSERT_EQ(why, "");
  EXPECT_EQ(game_run::parked_byte(kHandoverGearbox1), 0u) << "the automatic gearbox handed over";
  game_run::on_frame(watch);
  const game_run::Leg race = game_run::leg(arcade_run::race_course_drive, 3000 + kLapFrames);
  write_log();
  ASSERT_EQ(race, game_run::Leg::kStopped) << "the player's first lap did not end";
  const Lap& l = g_lap;

  EXPECT_EQ(lw(kLoadedCourse), arcade_disc::kRaceCourse);
  EXPECT_EQ(lh(kCarCount), int32_t(kRaceCars));
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingGarage1 + kGarageGearboxMode), 0u) << "the race's gearbox";
  EXPECT_GE(l.top_gear, 2u) << "the automatic gearbox never left first gear";
  // The crossing's time lies within the frame that crossed the line, and
  // the lap (the first, from the go at time 0) went into the player's
  // lap-time table as its first entry.
  EXPECT_GE(l.lap_start, l.clock_before / kClockAMs);
  EXPECT_LE(l.lap_start, l.clock_after / kClockAMs);
  EXPECT_EQ(l.times_before, 0u);
  EXPECT_EQ(l.times_after, 1u) << "the lap did not go to the lap-time table";
  EXPECT_EQ(lw(kLapTimes), l.lap_start);
  EXPECT_EQ(lw(kCars + kCarFinishTime), 0xFFFFFFFFu) << "finished after one lap of two";

  const std::string log = ::read_file("tarecomp.log");
  EXPECT_EQ(log.find("break at"), std::string::npos) << "the run time met a break";
  expect_pictures();
}

}  // namespace
