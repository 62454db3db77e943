// The arcade's time trial on the whole game's synthetic disc (tests/game/
// game_disc_race.h) through the real run time and devices: from power-on
// the time trial chosen with the pad (tests/game/game_disc_arcade.h: the
// arcade menu's mode 1, the maker, car, automatic gearbox and the race
// course), the switch into the race executable, its pre-race menu (the
// event menu's first screen of menu B, tests/game/game_disc_time_trial.cpp)
// answered by the pad as the screen stands, the ghost's option turned and
// the trial started, then the one car driven at full throttle to the end of
// its first lap: the lap's time checked against what the clock said as the
// line was crossed. Nothing stands in. The stages' pictures and their log
// go to the test's folder.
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
#include "tests/game/tamain_screen_kit.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

constexpr uint32_t kTimeTrial = 1;
// The time trial's menu: the event menu's kind 4, leaving not allowed.
constexpr int32_t kPreRaceKind = 4;
// The time trial: one car, two laps.
constexpr int32_t kTrialCars = 1, kTrialLaps = 2;
// The race clock: 3,000 units a second, so a third of it is milliseconds.
constexpr uint32_t kClockAMs = 3;
// Frames the tamain leg may take: the menu, the course's load and the
// countdown, then 90 s of race for the lap.
constexpr uint64_t kLegFrames = 3000 + 5400;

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
  uint64_t go = 0, ended = 0;  // leg frames
  uint32_t clock_before = 0, clock_after = 0;
  uint32_t lap_start = 0, times_before = 0, times_after = 0;
  uint32_t last_clock = 0;
};
Trial g_trial;

void watch(uint64_t f) {
  Trial& t = g_trial;
  if (!resident_is("tamain")) return;
  if (!t.menu_shown && ts::standing(kEmScreenB1)) {
    t.menu_shown = true;
    t.kind = int8_t(lbu(kEventMenuWork + kEmKind));
    t.permission = int8_t(lbu(kEventMenuWork + kEmPermission));
    t.option_before = lbu(kRaceOption);
  }
  if (t.menu_shown && t.result == 99 && ts::top_screen() == ts::kTimed)
    t.result = int8_t(lbu(kEventMenuWork + kEmResult));
  if (t.go == 0) {
    if (!racing()) return;
    t.go = f;
    t.option_at_go = lbu(kRaceOption);
    game_run::capture("time_trial_start");
  }
  if (t.ended == 0 && int16_t(lh(player() + kObjLapCounter)) == 2) {
    t.ended = f;
    t.clock_before = t.last_clock;
    t.clock_after = lw(kRaceClock);
    t.lap_start = lw(player() + kObjLapStart);
    t.times_after = lbu(kLapTimeCount);
    game_run::capture("time_trial_lap");
    game_run::stop_leg();
  }
  t.last_clock = lw(kRaceClock);
  t.times_before = lbu(kLapTimeCount);
}

// The pre-race menu answered as it stands, a press of three frames in
// every 20: down to the ghost, its toggle, up to start and start; then full
// throttle once the race runs.
game_run::Pad trial_pad(uint64_t f) {
  using arcade_disc::kTimeTrialGhost;
  using arcade_disc::kTimeTrialStart;
  if (racing()) return game_run::kCross;
  if (f % 20 >= 3 || !g_trial.menu_shown || !ts::standing(kEmScreenB1)) return game_run::kIdle;
  const bool turned = lbu(kRaceOption) != g_trial.option_before;
  const int32_t at = menu_cursor();
  if (at == kTimeTrialStart && !turned) {
    if (!g_trial.menu_pictured) game_run::capture("time_trial_menu");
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

TEST_F(WholeGameTimeTrial, ThePreRaceMenuTurnsTheGhostAndStartsTheTrialWhoseFirstLapIsTimedAtTheLine) {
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
  ASSERT_EQ(race, game_run::Leg::kStopped) << "the first lap did not end";
  const Trial& t = g_trial;

  // The pre-race menu: the time trial's kind, leaving not allowed, the
  // ghost's option turned, left by start.
  EXPECT_TRUE(t.menu_shown);
  EXPECT_EQ(t.kind, kPreRaceKind);
  EXPECT_EQ(t.permission, 0);
  ASSERT_LE(t.option_before, 1u);
  EXPECT_EQ(t.result, 1) << "the menu was left by start";
  // What the menu set reached the race: the option the car drawing reads.
  EXPECT_EQ(t.option_at_go, t.option_before ^ 1u) << "the ghost's option in the race";

  // The time trial's race: one car, two laps, on the course chosen.
  EXPECT_EQ(lw(kLoadedCourse), arcade_disc::kRaceCourse);
  EXPECT_EQ(lh(kCarCount), kTrialCars);
  EXPECT_EQ(int16_t(lh(kRaceLaps)), kTrialLaps);
  EXPECT_EQ(lbu(kTamainHandover + kHandoverRaceKind), kTimeTrial);
  // The crossing's time lies within the frame that crossed the line, and
  // the lap (the first, from the go at time 0) went into the lap-time table
  // as its first entry.
  EXPECT_GE(t.lap_start, t.clock_before / kClockAMs);
  EXPECT_LE(t.lap_start, t.clock_after / kClockAMs);
  EXPECT_EQ(t.times_before, 0u);
  EXPECT_EQ(t.times_after, 1u) << "the lap did not go to the lap-time table";
  EXPECT_EQ(lw(kLapTimes), t.lap_start);
  EXPECT_EQ(lw(kCars + kCarFinishTime), 0xFFFFFFFFu) << "finished after one lap of two";
  // The menu's picture: the title bar in its colour across the top, the
  // screen's middle not.
  const game_run::Stage* menu_stage = nullptr;
  for (const game_run::Stage& s : game_run::stages())
    if (s.name == "time_trial_menu") menu_stage = &s;
  ASSERT_NE(menu_stage, nullptr);
  ASSERT_EQ(menu_stage->rgba.size(), size_t(4 * kMenuW * kMenuH));
  EXPECT_TRUE(bar_colour(*menu_stage, kMenuW / 2, 4)) << "no title bar at the top";
  EXPECT_FALSE(bar_colour(*menu_stage, kMenuW / 2, kMenuH / 2));
  expect_pictures();
}

}  // namespace
