// The arcade race on the whole game's synthetic disc (tests/game/
// game_disc_race.h) through the real run time and devices: from power-on
// the arcade's race against opponents chosen with the pad (tests/game/
// game_disc_arcade.h: the arcade menu's mode 0, its difficulty screen, the
// maker, car and course), the switch into the race executable, and its
// race set up from the disc: six cars on the chosen course, the player's
// parameters from the car data file, the opponents paced by the course's
// preset, then the race from the go with every car driving. Nothing stands
// in. The stages' pictures and their log go to the test's folder.
#include "game/common/cars/car_params.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/whole_game_hd_checks.h"
#include "tests/kit/guest_kit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using game_run::Bytes;

constexpr uint32_t kModeOpponents = 0;
// The race executable's race entries: the first one's car number.
constexpr uint32_t kRaceEntries = 0x800b66a0;
// The arcade race: two laps, six cars; the race time factor 125 % of 4,096
// in the arcade mode, the opponents' base factor the preset's 95 % of it
// (the disc's presets are the grid kit's default one).
constexpr int32_t kArcadeLaps = 2, kRaceCars = 6;
constexpr int32_t kRaceFactor = 4096 * 125 / 100, kOpponentFactor = kRaceFactor * 95 / 100;
// The race clock: 3,000 units a second at 60 steps a second.
constexpr uint32_t kClockAFrame = 3000 / 60;
// Frames of the race the run drives from the go before it stops.
constexpr uint64_t kDriveFrames = 300, kMidRace = 200;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
int32_t progress(uint32_t n) { return int32_t(lw(car_at(n) + kCarObject + kObjCourseProgress)); }
bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }

// The race from the go: what the run saw of it.
struct Drive {
  uint64_t go = 0;  // the leg's frame of the go, 0 before it
  uint32_t clock_at_go = 0, clock_at_stop = 0;
  std::array<int32_t, kMaxCars> at_go{}, at_stop{};
  Bytes player_block;  // as the course is loaded
};
Drive g_drive;

class WholeGameArcadeRace : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    game_run::GameDiscTest::SetUp();
    // The disc's parameter record, built in guest memory before the run.
    record_ = arcade_disc::parameter_record();
    g_drive = Drive{};
  }
  Bytes record_;
};

// Held throughout: cross through the start's choices, then full throttle.
game_run::Pad throttle(uint64_t) { return game_run::kCross; }

TEST_F(WholeGameArcadeRace, TheRaceAgainstOpponentsStartsSixCarsOnTheChosenCourseAndTheyAllDrive) {
  const std::string why =
      arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_arcade_race_disc", kModeOpponents);
  write_log();
  ASSERT_EQ(why, "");
  // The choice handed over: the race against opponents, the difficulty the
  // screen's cursor starts on, the chosen course and car.
  EXPECT_EQ(game_run::parked_byte(kHandoverRaceKind), kModeOpponents);
  EXPECT_EQ(game_run::parked_byte(kHandoverDifficulty), 1u);
  EXPECT_EQ(game_run::parked_byte(kHandoverArcadeCourse), arcade_disc::course_index(arcade_run::kCourse));
  EXPECT_EQ(game_run::parked_half(kHandoverArcadeCar1), arcade_disc::car_index(arcade_disc::kMaker, arcade_run::kCar));
  EXPECT_EQ(game_run::parked_byte(kHandoverStyle1), 1u) << "the set-up option the car screen's style gives";

  game_run::on_frame([](uint64_t f) {
    if (g_drive.player_block.empty() && lw(kLoadedCourse) == arcade_disc::course_index(arcade_run::kCourse))
      g_drive.player_block = get_bytes(kCarParamBlocks, kCarParamSize);
    if (g_drive.go == 0 && racing()) {
      g_drive.go = f;
      g_drive.clock_at_go = lw(kRaceClock);
      for (uint32_t i = 0; i < kMaxCars; ++i) g_drive.at_go[i] = progress(i);
      game_run::capture("race_start");
    }
    if (g_drive.go != 0 && f == g_drive.go + kMidRace) game_run::capture("race_mid");
    if (g_drive.go != 0 && f == g_drive.go + kDriveFrames) {
      g_drive.clock_at_stop = lw(kRaceClock);
      for (uint32_t i = 0; i < kMaxCars; ++i) g_drive.at_stop[i] = progress(i);
      game_run::stop_leg();
    }
  });
  const game_run::Leg race = game_run::leg(throttle, 3000);
  write_log();
  ASSERT_EQ(race, game_run::Leg::kStopped) << "the race never reached its go and " << kDriveFrames << " frames on";

  // The race set up: six cars, the arcade's two laps, the chosen course and
  // its record slot (its number: the slots are the courses by name).
  EXPECT_EQ(lbu(kModeCarCount), uint32_t(kRaceCars));
  EXPECT_EQ(lh(kCarCount), kRaceCars);
  EXPECT_EQ(lh(kRaceLaps), kArcadeLaps);
  EXPECT_EQ(lw(kLoadedCourse), arcade_disc::course_index(arcade_run::kCourse));
  EXPECT_EQ(lbu(kCourseSlot), arcade_run::kCourse);
  EXPECT_EQ(lhu(kRaceEntries), arcade_disc::car_index(arcade_disc::kMaker, arcade_run::kCar));
  // The player's car takes its parameters from the disc: the set-up option
  // picks the choices' other set-up section, whose record names the car.
  // (The block as the entries' build leaves it, when the course is loaded
  // again: the race's set-up then derives fields of its own in it.)
  EXPECT_EQ(g_drive.player_block, record_) << "the player's parameter block";
  // The pace: the player at the race's factor, every opponent at the preset's.
  EXPECT_EQ(lh(car_at(0) + kCarObject + kObjTimeFactor), kRaceFactor);
  for (uint32_t i = 1; i < kMaxCars; ++i)
    EXPECT_EQ(lh(car_at(i) + kCarObject + kObjTimeFactor), kOpponentFactor) << "car " << i;
  // The clock ran 50 units a frame from the go, and every car drove.
  EXPECT_EQ(g_drive.clock_at_stop - g_drive.clock_at_go, kClockAFrame * kDriveFrames);
  for (uint32_t i = 0; i < kMaxCars; ++i)
    EXPECT_NE(g_drive.at_stop[i], g_drive.at_go[i]) << "car " << i << " did not move";

  const std::string log = ::read_file("tarecomp.log");
  EXPECT_EQ(log.find("break at"), std::string::npos) << "the run time met a break";
  EXPECT_EQ(log.find("car data: assembly entry"), std::string::npos) << "a car's parameters were not assembled";
  expect_pictures();
  // The arcade's HD screens on the way, the difficulty screen's among them,
  // drawn where their layouts place their cards; the race under the HD
  // HUD's dial.
  for (const std::string& f : whole_game_hd::arcade_stage_faults(true)) ADD_FAILURE() << f;
  for (const std::string& f : whole_game_hd::stage_faults({}, {"race_mid"})) ADD_FAILURE() << f;
}

}  // namespace
