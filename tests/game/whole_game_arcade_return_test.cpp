// The arcade race's end and the way back on the whole game's synthetic disc
// (tests/game/game_disc_race.h), through the real run time and devices from
// power-on: the race against opponents on the race course (course 2, two
// laps, six cars) chosen with the pad, the player's car driven to its
// finish at full throttle; the race kind's end (the finish shown for eight
// seconds, the finish order, its choice), the replay the arcade runner
// plays, the arcade race end's result screens, the after-race menu left by
// its "EXIT", and the race executable's switch back into the arcade
// executable; then the arcade executable again from the same run: back on
// its arcade menu, whose back press leads to the title, whose career item
// switches into the career executable.
// Nothing stands in. However the computer cars fare, the race ends when the
// player finishes; the place is the player's among the finish times.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/menus/race_event_work.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "game/taos/taos_data.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using game_run::parked_byte, game_run::parked_half, game_run::parked_word;

constexpr uint32_t kRaceCars = 6;
constexpr uint32_t kMenuWork = 0x800bdd40;
constexpr uint32_t kStepsASecond = 0x800bf548;
// The race end's states: the finish shown, the wait, the finish order with
// its choice.
constexpr int32_t kFinishShown = 7, kOrderWait = 8, kOrderChoice = 9;
constexpr int32_t kResultReplay = 2, kResultQuit = 4;
constexpr game_run::Pad kStart = {{0x00, 0x41, 0xF7, 0xFF}};

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
uint32_t top() { return lw(kMenuWork + kMenuStack + 4 * lbu(kMenuWork + kMenuTop)); }
int32_t race_state() { return int16_t(lhu(kRaceState)); }
bool live_race() { return resident_is("tamain") && lw(kReplay) == 0; }

// What the run saw from the go to the switch.
struct Seen {
  uint64_t finished = 0;  // the frame the player finished
  int32_t state_at_finish = 0, timer_at_finish = 0;
  uint32_t steps = 0;
  uint32_t finish_time = 0;
  std::array<uint32_t, kRaceCars> times{};  // every car's finish time as the player finished
  int32_t place = -1;                       // the player's saved place after the race's end
  std::vector<int32_t> states;              // the live race's states after the finish, in turn
  bool replayed = false;                    // the replay's session ran
  uint64_t replay_from = 0, replay_to = 0;  // the replay's first and last frames
  int32_t replay_result = 0;                // the replay session's result
  int32_t result = 0;                       // the live session's result
  std::vector<uint32_t> screens;            // the screens on top, in turn
  bool break_before_screens = false;        // a break logged before the first screen
  uint64_t screen_since = 0;
  uint32_t laps[2] = {};
  uint32_t slot = 0, car = 0;  // the course's record slot, the player's car number
  int32_t cars = 0;
};
Seen g_seen;

void watch(uint64_t) {
  Seen& s = g_seen;
  if (!resident_is("tamain")) return;
  const uint64_t now = game_run::log().frames;
  const uint32_t p = car_at(0);
  if (live_race()) {
    if (s.finished == 0 && lw(p + kCarFinishTime) != 0xFFFFFFFFu && lh(kStartCount) == 0 && lw(kRaceClock) != 0) {
      s.finished = now;
      s.state_at_finish = race_state();
      s.timer_at_finish = int16_t(lhu(kRaceStateTimer));
      s.steps = lw(kStepsASecond);
      s.finish_time = lw(p + kCarFinishTime);
      for (uint32_t n = 0; n < kRaceCars; ++n) s.times[n] = lw(car_at(n) + kCarFinishTime);
      s.laps[0] = lw(kLapTimes), s.laps[1] = lw(kLapTimes + 4);
      s.slot = lbu(kCourseSlot), s.car = lhu(kRaceEntries), s.cars = lh(kCarCount);
      game_run::capture("arcade_finish");
    }
    if (s.finished != 0 && (s.states.empty() || s.states.back() != race_state())) s.states.push_back(race_state());
    if (s.finished != 0 && int8_t(lbu(kSessionResult)) != 0) s.result = int8_t(lbu(kSessionResult));
    if (s.finished != 0 && race_state() == kOrderChoice && s.states.size() == 3 && now == s.finished + 300)
      game_run::capture("arcade_finish_order");
  } else if (lw(kReplay) != 0 && top() == 0) {
    s.replayed = true;
    if (s.replay_from == 0) s.replay_from = now;
    s.replay_to = now;
    if (int8_t(lbu(kSessionResult)) != 0) s.replay_result = int8_t(lbu(kSessionResult));
  }
  const uint32_t t = top();
  if (t != 0 && s.screens.empty())
    s.break_before_screens = ::read_file("tarecomp.log").find("break at") != std::string::npos;
  if (t != 0 && (s.screens.empty() || s.screens.back() != t)) {
    s.screens.push_back(t);
    s.screen_since = now;
    s.place = int8_t(lbu(kPlayer1Saved));
  }
  if (now == s.screen_since + 400) {
    if (t == kLapTimeScreen) game_run::capture("arcade_results");
    if (t == kEmScreenA) game_run::capture("arcade_after_race");
  }
}

// Full throttle (cross) while the live race runs; after it, a few frames in
// every 20: the pause button (start) while the replay runs, which ends it;
// start on the record name entry (the name as it comes), down on the
// after-race menu until its cursor is on "EXIT", cross on every other
// screen and through the race's end.
game_run::Pad pad(uint64_t f) {
  if (live_race() && race_state() == 0) return game_run::kCross;
  if (f % 20 >= 3) return game_run::kIdle;
  const uint32_t t = top();
  if (resident_is("tamain") && lw(kReplay) != 0 && t == 0) return kStart;
  if (t == kNameEntryScreen) return kStart;
  if (t == kEmScreenA && int8_t(lbu(kEmMenuA + kGenCursor)) != int8_t(arcade_disc::kAfterRaceExit))
    return game_run::kDown;
  return game_run::kCross;
}

size_t count_breaks() {
  const std::string log = ::read_file("tarecomp.log");
  size_t n = 0;
  for (size_t at = log.find("break at"); at != std::string::npos; at = log.find("break at", at + 1)) ++n;
  return n;
}

// taos after the race: the frames its arcade menu stood and its title ran
// again, the title's cursor as it started and as it was chosen.
constexpr uint32_t kTitleCursor = 0x8004dacc, kTitleCareer = 2;
constexpr game_run::Pad kTriangle = {{0x00, 0x41, 0xFF, 0xEF}};
struct Back {
  uint64_t menu_stood = 0, title_ran = 0;
  uint32_t title_cursor_at_start = 0xFF, chosen = 0xFF;
  game_run::PadScript title = game_run::title_item_two_when_ready("title_after_the_race");
};
Back g_back;

bool arcade_menu_stands() {
  const uint32_t w = kTaosMenuWork;
  return resident_is("taos") && lw(w + kMenuStack + 4 * uint32_t(int8_t(lbu(w + kMenuTop)))) == arcade_disc::kArcadeMenu &&
         lbu(w + kMenuInputLive) != 0 && lbu(w + kMenuSlide) == kSlideNone;
}

void watch_taos(uint64_t) {
  Back& b = g_back;
  if (!resident_is("taos")) return;
  const uint64_t now = game_run::log().frames;
  if (b.menu_stood == 0 && arcade_menu_stands()) {
    b.menu_stood = now;
    game_run::capture("arcade_menu_after_the_race");
  }
  if (b.menu_stood != 0 && b.title_ran == 0 && game_run::title_ready()) {
    b.title_ran = now;
    b.title_cursor_at_start = lbu(kTitleCursor) & 3;
  }
  if (b.title_ran != 0) b.chosen = lbu(kTitleCursor) & 3;
}

// The back button (triangle) a few frames in every 20 while the arcade menu
// stands; once the title runs again, its career item.
game_run::Pad back_to_the_title_then_the_career(uint64_t f) {
  if (g_back.title_ran != 0) return g_back.title(f);
  return arcade_menu_stands() && f % 20 < 3 ? kTriangle : game_run::kIdle;
}

class WholeGameArcadeReturn : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    g_seen = Seen{};
  }

  // At a switch: the executable made resident, the stack handed on, the
  // record parked with its tag and check value, the frames gone on.
  void expect_switch(const char* resident) {
    const std::vector<game_run::Switch>& switches = game_run::log().switches;
    ASSERT_GE(switches.size(), 2u);
    EXPECT_EQ(switches.back().resident, resident);
    EXPECT_EQ(game_run::resident(), resident);
    EXPECT_EQ(g_exec.sp, whole_game::kStackTop);
    const std::vector<uint8_t> p = game_run::parked();
    EXPECT_EQ(parked_word(kHandoverTag), kHandoverTagWord) << "at the switch to " << resident;
    EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(p.data(), kHandoverCheck)) << "at the switch to " << resident;
    EXPECT_GT(switches.back().frame, switches[switches.size() - 2].frame);
    // No break but the wheel driver's division trap (8007144c) while the
    // result screens draw the player's car: the disc's car archive does not
    // mark its entries packed, so no car model loads and the car view
    // draws from address 0 (left: the kit's mend changes every race).
    const std::string log = ::read_file("tarecomp.log");
    for (size_t at = log.find("break at"); at != std::string::npos; at = log.find("break at", at + 1))
      EXPECT_EQ(log.compare(at, 17, "break at 8007144c"), 0) << log.substr(at, 40);
  }
};

TEST_F(WholeGameArcadeReturn, ThePlayersFinishEndsTheRaceAndItsResultsAndMenuLeadBackToTaosAndOnIntoTheCareer) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  const std::string why =
      arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_arcade_return_disc", choice);
  write_log();
  ASSERT_EQ(why, "");
  game_run::on_frame(watch);
  ASSERT_TRUE(leg_to_switch(pad, 40000)) << "tamain came back from its entry";
  const Seen& s = g_seen;
  const uint32_t slot = s.slot, car = s.car;
  EXPECT_EQ(s.cars, int32_t(kRaceCars));

  // The player's finish ends the race whatever the others do: in the frame
  // of the finish the race kind's end shows it for eight seconds of steps,
  // then the wait and the finish order with its choice, which the cross
  // takes: the replay's result.
  ASSERT_NE(s.finished, 0u) << "the player never finished";
  EXPECT_EQ(s.state_at_finish, kFinishShown);
  EXPECT_EQ(s.timer_at_finish, int32_t(8 * s.steps));
  EXPECT_EQ(s.states, (std::vector<int32_t>{kFinishShown, kOrderWait, kOrderChoice}));
  EXPECT_EQ(s.result, kResultReplay);
  EXPECT_TRUE(s.replayed) << "the arcade runner plays the race again as its replay";
  // The pause button ends the replay at once: the quit result, within the
  // frames of its first press, and the result screens follow as after a
  // replay watched to its end.
  EXPECT_EQ(s.replay_result, kResultQuit);
  EXPECT_LT(s.replay_to - s.replay_from, 60u);
  // The finish time is the two laps' sum; the place the number of cars that
  // finished before the player.
  EXPECT_EQ(s.finish_time, s.laps[0] + s.laps[1]);
  const int32_t before = int32_t(std::count_if(s.times.begin(), s.times.end(),
                                               [&s](uint32_t t) { return t < s.finish_time; }));
  EXPECT_EQ(s.place, before);
  // The screens: the launcher, the lap-time result, the record name entry
  // (the course's records were empty), the leaving screen; the launcher
  // again with the after-race menu, left.
  const std::vector<uint32_t> want = {kLauncherScreen, kLapTimeScreen, kNameEntryScreen, kFollowOnScreen,
                                      kLauncherScreen, kEmScreenA,     kFollowOnScreen};
  EXPECT_EQ(s.screens, want);
  EXPECT_FALSE(s.break_before_screens) << "the run time met a break in the race";

  // Back in the arcade executable, the record the race executable hands on:
  // the course's race record the finish time in the player's car, its lap
  // record the faster lap; the first recording the race's time; no win
  // marked unless the player won.
  ASSERT_NO_FATAL_FAILURE(expect_switch("taos"));
  const uint32_t rec = kHandoverCourseTimes + kArcadeCourseRecordBytes * slot;
  EXPECT_EQ(parked_word(rec + kAcrRaceTime), s.finish_time);
  EXPECT_EQ(parked_half(rec + kAcrRaceCar), car);
  EXPECT_EQ(parked_word(rec + kAcrLapTime), std::min(s.laps[0], s.laps[1]));
  EXPECT_EQ(parked_half(rec + kAcrLapCar), car);
  EXPECT_EQ(parked_word(kHandoverRecording1), s.finish_time);
  if (s.place != 0) {
    for (uint32_t b = 0; b < 4; ++b) EXPECT_EQ(parked_byte(kHandoverProgress + 4 * slot + b), 0u);
  }

  // The arcade executable again, from the same run: it comes back on its
  // arcade menu, standing and taking input; its back press ends the screen
  // run and the title shows again, on its first item; its career item (down
  // to the second row, then cross) switches into the career executable.
  EXPECT_EQ(parked_byte(kHandoverArcadeMode), 1u) << "the race hands taos back into its course-pick branch";
  const uint32_t play_time = parked_word(kHandoverPlayTime);
  const size_t breaks = count_breaks();
  g_back = Back{};
  game_run::on_frame(watch_taos);
  ASSERT_TRUE(leg_to_switch(back_to_the_title_then_the_career, 4000)) << "taos came back from its entry";
  EXPECT_NE(g_back.menu_stood, 0u) << "the arcade menu never came back";
  EXPECT_NE(g_back.title_ran, 0u) << "the title never came back";
  EXPECT_GT(g_back.title_ran, g_back.menu_stood);
  EXPECT_EQ(g_back.title_cursor_at_start, 0u) << "the title starts on its first item";
  EXPECT_EQ(g_back.chosen, kTitleCareer);

  // At the switch into the career executable: the record taos hands on
  // keeps the race's records, adds no play time for the time spent in taos
  // (its launcher clears the frame count first), and its arcade branch byte,
  // which brought taos back into the arcade menu, is cleared by the title.
  ASSERT_NO_FATAL_FAILURE(expect_switch("tamenu"));
  EXPECT_EQ(parked_word(kHandoverPlayTime), play_time);
  EXPECT_EQ(parked_byte(kHandoverArcadeMode), 0u);
  EXPECT_EQ(parked_word(rec + kAcrRaceTime), s.finish_time);
  EXPECT_EQ(parked_word(rec + kAcrLapTime), std::min(s.laps[0], s.laps[1]));
  EXPECT_EQ(count_breaks(), breaks) << "the run time met a break in taos";
  std::vector<std::string> order;
  for (const game_run::Switch& x : game_run::log().switches) order.push_back(x.resident);
  EXPECT_EQ(order, (std::vector<std::string>{"taos", "tamain", "taos", "tamenu"}));
  write_log();
  expect_pictures();
}

}  // namespace
