// The arcade's time trial on the whole game's synthetic disc (tests/game/
// game_disc_race.h) through the real run time and devices: from power-on
// the time trial chosen with the pad (tests/game/game_disc_arcade.h: the
// arcade menu's mode 1, the maker, car, automatic gearbox and the race
// course), the switch into the race executable, its pre-race menu (the
// event menu's first screen of menu B, tests/game/game_disc_time_trial.cpp)
// answered by the pad as the screen stands: the ghost's option turned, the
// trial started; then the one car driven over both laps (tests/game/game_disc_arcade.h),
// each lap's time checked against what the clock said as the line was
// crossed, and the trial's time as the game keeps it once the race and its
// replay are over: in the race's recording and ranked among the course's
// best times. Nothing stands in. The stages' pictures and their log go to
// the test's folder.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

namespace ts = tamain_screen;

constexpr uint32_t kTimeTrial = 1;
// The time trial's pre-race menu: the event menu's kind 4, leaving not
// allowed.
constexpr int32_t kPreRaceKind = 4;
// The time trial: one car, two laps.
constexpr int32_t kTrialCars = 1, kTrialLaps = 2;
// The race clock: 3,000 units a second, so a third of it is milliseconds.
constexpr uint32_t kClockAMs = 3;
// The time trial's course records (the first table, one 180-byte entry a
// course slot): the lap record's car and time, then eight best times of 20
// bytes, fastest first (0 empty), each a car and a time; the race entries'
// first car number; the time trial's result screen; the replay flag.
constexpr uint32_t kTrialRecords = 0x800cafac, kCourseRecordSize = 180, kCourseRecords = 8;
constexpr uint32_t kLapRecordCar = 0, kLapRecordMs = 4, kBestTimes = 20;
constexpr uint32_t kBestTimeSize = 20, kBestTimeCount = 8, kBestTimeCar = 0, kBestTimeMs = 4;
constexpr uint32_t kRaceEntries = 0x800b66a0;
constexpr uint32_t kLapTimeResultScreen = 0x800919c0;
constexpr uint32_t kReplayFlag = 0x800b633c;  // word: 1 while a race is replayed
// Frames the tamain leg may take: the menu, the course's load and the
// countdown, 90 s of race a lap, the replay's start.
constexpr uint64_t kLegFrames = 3000 + 2 * 5400 + 1200;

uint32_t player() { return kCars + kCarObject; }
bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }
int32_t menu_cursor() { return int8_t(lbu(kEmMenuB + kGenCursor)); }

// What the run saw of the menu and the race.
struct Trial {
  bool menu_shown = false, menu_pictured = false;
  int32_t kind = -1, permission = -1;  // the menu's, as it stood
  uint32_t option_before = ~0u;        // the race option as the menu came up
  int32_t result = 99;                 // the menu's result as it left
  uint32_t option_at_go = ~0u;
  bool going = false;
  // The line's two crossings: the leg's frame, and the race clock the frame
  // before and at it, in ms.
  uint64_t crossing[2] = {0, 0};
  uint32_t window[2][2] = {{0, 0}, {0, 0}};
  uint32_t last_clock = 0;
  // As the line was crossed the second time (the replay sets them again).
  uint32_t finish = 0, times = 0, lap_times[2] = {0, 0};
  bool replayed = false, ranked = false;
};
Trial g_trial;

void watch(uint64_t f) {
  Trial& t = g_trial;
  if (!resident_is("tamain") || t.ranked) return;
  if (!t.menu_shown && ts::standing(kEmScreenB1)) {
    t.menu_shown = true;
    t.kind = int8_t(lbu(kEventMenuWork + kEmKind));
    t.permission = int8_t(lbu(kEventMenuWork + kEmPermission));
    t.option_before = lbu(kRaceOption);
  }
  if (t.menu_shown && t.result == 99 && ts::top_screen() == ts::kTimed)
    t.result = int8_t(lbu(kEventMenuWork + kEmResult));
  if (!t.going && racing()) {
    t.going = true;
    t.option_at_go = lbu(kRaceOption);
    game_run::capture("time_trial_start");
  }
  const int32_t counter = int16_t(lh(player() + kObjLapCounter));
  for (int k = 0; k < 2; ++k)
    if (t.crossing[k] == 0 && counter == 2 + k && racing()) {
      t.crossing[k] = f;
      t.window[k][0] = t.last_clock / kClockAMs;
      t.window[k][1] = lw(kRaceClock) / kClockAMs;
      if (k == 1) {
        t.finish = lw(kCars + kCarFinishTime);
        t.times = lbu(kLapTimeCount);
        t.lap_times[0] = lw(kLapTimes);
        t.lap_times[1] = lw(kLapTimes + 4);
      }
      game_run::capture(k == 0 ? "time_trial_lap" : "time_trial_finish");
    }
  t.last_clock = lw(kRaceClock);
  if (t.crossing[1] != 0 && lw(kReplayFlag) == 1) t.replayed = true;
  // Ranked: the time trial's result screen made current, before it runs.
  if (t.crossing[1] != 0 && lw(ts::kRootCell) == kLapTimeResultScreen) {
    t.ranked = true;
    game_run::stop_leg();
  }
}

// The pad, a press of three frames in every 20: on the pre-race menu as
// it stands, down to the ghost, its toggle, up to start and start; the
// drive of the race course while the race runs; then start, through the race's end into its
// replay, which start leaves.
constexpr game_run::Pad kStart = {{0x00, 0x41, 0xF7, 0xFF}};
game_run::Pad trial_pad(uint64_t f) {
  using arcade_disc::kTimeTrialGhost;
  using arcade_disc::kTimeTrialStart;
  const Trial& t = g_trial;
  if (t.crossing[1] != 0) return f % 20 < 3 ? kStart : game_run::kIdle;
  if (racing()) return arcade_run::race_course_drive(f);
  if (f % 20 >= 3 || !t.menu_shown || !ts::standing(kEmScreenB1)) return game_run::kIdle;
  const bool turned = lbu(kRaceOption) != t.option_before;
  const int32_t at = menu_cursor();
  if (at == kTimeTrialStart && !turned) {
    if (!t.menu_pictured) game_run::capture("time_trial_menu");
    g_trial.menu_pictured = true;
    return arcade_run::pad_of(arcade_run::kDown);
  }
  if (at == kTimeTrialGhost && !turned) return arcade_run::pad_of(arcade_run::kCross);
  if (at == kTimeTrialStart) return arcade_run::pad_of(arcade_run::kCross);
  return arcade_run::pad_of(arcade_run::kUp);
}

// The menu's display, and whether the stage's pixel (x, y) is the title
// bar's colour: the palette's, dimmed by the screen's brightness by at
// most a quarter and kept to 15-bit colour (eight steps a channel).
constexpr int kMenuW = 320, kMenuH = 240;
bool bar_colour(const game_run::Stage& s, int x, int y) {
  const uint8_t* p = &s.rgba[4 * size_t(y * kMenuW + x)];
  for (int c = 0; c < 3; ++c) {
    const int full = arcade_disc::kTimeTrialBar[c];
    if (p[c] > full || p[c] + 8 < full * 3 / 4) return false;
  }
  return true;
}

class WholeGameTimeTrial : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    game_run::GameDiscTest::SetUp();
    g_trial = Trial{};
  }
};

TEST_F(WholeGameTimeTrial, ThePreRaceMenuTurnsTheGhostStartsTheTrialAndItsLapsAreTimedAndRanked) {
  arcade_run::Choice choice;
  choice.mode = kTimeTrial;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  const std::string why = arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_time_trial_disc", choice);
  write_log();
  ASSERT_EQ(why, "");
  EXPECT_EQ(game_run::parked_byte(kHandoverRaceKind), kTimeTrial) << "the time trial handed over";

  game_run::on_frame(watch);
  const game_run::Leg race = game_run::leg(trial_pad, kLegFrames);
  write_log();
  const Trial& t = g_trial;
  ASSERT_TRUE(t.menu_shown) << "no pre-race menu";
  ASSERT_NE(t.crossing[1], 0u) << "the trial did not finish";
  ASSERT_EQ(race, game_run::Leg::kStopped) << "the trial was not ranked";

  // The pre-race menu: the time trial's kind, leaving not allowed, the
  // ghost's option turned, left by start.
  EXPECT_EQ(t.kind, kPreRaceKind);
  EXPECT_EQ(t.permission, 0);
  ASSERT_LE(t.option_before, 1u);
  EXPECT_EQ(t.result, 1) << "the menu was left by start";
  // What the menu set reached the race: the option the car drawing reads.
  EXPECT_EQ(t.option_at_go, t.option_before ^ 1u) << "the ghost's option in the race";
  // The menu's picture: the title bar in its colour across the top, the
  // screen's middle not.
  const game_run::Stage* menu = nullptr;
  for (const game_run::Stage& s : game_run::stages())
    if (s.name == "time_trial_menu") menu = &s;
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->rgba.size(), size_t(4 * kMenuW * kMenuH));
  EXPECT_TRUE(bar_colour(*menu, kMenuW / 2, 4)) << "no title bar at the top";
  EXPECT_FALSE(bar_colour(*menu, kMenuW / 2, kMenuH / 2));

  // The time trial's race: one car, two laps, on the course chosen.
  EXPECT_EQ(lw(kLoadedCourse), arcade_disc::kRaceCourse);
  EXPECT_EQ(lh(kCarCount), kTrialCars);
  EXPECT_EQ(int16_t(lh(kRaceLaps)), kTrialLaps);
  EXPECT_EQ(lbu(kTamainHandover + kHandoverRaceKind), kTimeTrial);
  // The lap-time table: the first lap from the go (time 0), the second from
  // the first crossing; the finish time their sum, each crossing's time
  // within the frame that made it.
  EXPECT_EQ(t.times, 2u);
  const uint32_t lap1 = t.lap_times[0], lap2 = t.lap_times[1], finish = t.finish;
  EXPECT_GE(lap1, t.window[0][0]);
  EXPECT_LE(lap1, t.window[0][1]);
  EXPECT_GE(finish, t.window[1][0]);
  EXPECT_LE(finish, t.window[1][1]);
  EXPECT_EQ(lap1 + lap2, finish);
  // The race went into its replay and was ranked after it, with its own
  // time: the time the game keeps is the race's in the first recording, and
  // in the course's record entry of the time trial's table at the course's
  // slot: the time first of its best times (the list was empty), the
  // faster lap its lap record, each with the player's car.
  EXPECT_TRUE(t.replayed);
  EXPECT_EQ(lw(kTamainRecording1), finish) << "the race time kept";
  const uint32_t slot = lbu(kCourseSlot);
  ASSERT_LT(slot, kCourseRecords);
  const uint32_t entry = kTrialRecords + kCourseRecordSize * slot, best = entry + kBestTimes;
  const uint32_t car = lhu(kRaceEntries);
  EXPECT_EQ(lw(best + kBestTimeMs), finish);
  EXPECT_EQ(lhu(best + kBestTimeCar), car);
  for (uint32_t i = 1; i < kBestTimeCount; ++i) EXPECT_EQ(lw(best + kBestTimeSize * i + kBestTimeMs), 0u) << i;
  EXPECT_EQ(lw(entry + kLapRecordMs), std::min(lap1, lap2));
  EXPECT_EQ(lhu(entry + kLapRecordCar), car);
  expect_pictures();
}

}  // namespace
