// The arcade's race against five computer cars on the race course of the
// whole game's synthetic disc (tests/game/game_disc_race.h: a stadium,
// course 2, two laps as the arcade's mode runner fixes them), chosen with
// the pad and driven to its finish through the real run time and devices,
// the player steered round the course as a player would, then the race's
// end and the way back, all one run from power-on.
// The race: every frame each car's course distance (laps done and the
// distance into the lap) is sampled: it grows while the car drives
// forwards, and the frame its lap counter steps is the frame it crossed the
// line, so the lap start the crossing sets lies between the race clock the
// frame began and ended with, where the distances either side of the line
// put it. From those crossings the model gives each car's lap times and
// finish time and the finishing order (finished cars by finish time, the
// others by distance covered), which the race's own cells must hold.
// The way back: the race kind's end (the finish shown for eight seconds,
// the finish order, its choice), the replay the arcade runner plays (ended
// with the pause button), the arcade race end's result screens, the
// after-race menu left by its "EXIT", and the race executable's switch back
// into the arcade executable; then the arcade executable again: back on its
// arcade menu, whose back press leads to the title, whose career item
// switches into the career executable.
// The race is chosen with the automatic gearbox: it shifts up on its own,
// and the player's first lap is timed at the line (its lap-time entry made
// in the frame that crosses, no finish after one lap of two).
// Nothing stands in. However the computer cars fare, the race ends when the
// player finishes; the place is the player's among the finish times.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_maths.h"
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
#include "tests/game/whole_game_hd_checks.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/kit/exec_switch_kit.h"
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
  // The player's lap-time table's count the frame before its first crossing
  // and in it, the table's first entry and the finish time in it.
  uint32_t times_last = 0, times_before_lap1 = ~0u, times_at_lap1 = ~0u, lap1_entry = 0, finish_at_lap1 = 0;
  uint32_t gearbox = ~0u;  // the race's recorded gearbox mode
  bool over = false;  // every car finished, or kAfterPlayer frames after the player: checked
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

// The race's checks, made in the frame its watch ends, while the race's
// cells still hold it.
void check_race();

void watch(uint64_t f) {
  Race& r = g_race;
  if (r.over) return;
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
      if (n == 0 && c.counter == 1) {
        r.times_before_lap1 = r.times_last;
        r.times_at_lap1 = lbu(kLapTimeCount);
        r.lap1_entry = lw(kLapTimes);
        r.finish_at_lap1 = lw(car_record(0) + kCarFinishTime);
      }
    } else if (counter != c.counter) {
      c.faults.push_back("frame " + std::to_string(f - r.go) + ": lap counter " + std::to_string(c.counter) +
                         " to " + std::to_string(counter));
    }
    c.progress = d1, c.counter = counter, c.distance = distance;
    c.top_gear = std::max(c.top_gear, lbu(obj + kObjGear));
    c.done = finished(n);
  }
  r.clock = clock;
  r.times_last = lbu(kLapTimeCount);
  r.gearbox = lbu(kHandedGearboxMode);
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
    r.over = true;
    check_race();
  }
}

// The way back.


using game_run::parked_byte, game_run::parked_half, game_run::parked_word;

constexpr uint32_t kMenuWork = 0x800bdd40;
constexpr uint32_t kStepsASecond = 0x800bf548;
// The race end's states: the finish shown, the wait, the finish order with
// its choice.
constexpr int32_t kFinishShown = 7, kOrderWait = 8, kOrderChoice = 9;
constexpr int32_t kResultReplay = 2, kResultQuit = 4;
constexpr game_run::Pad kStart = {{0x00, 0x41, 0xF7, 0xFF}};
// The lap-time result's step once everything is shown and its menu takes
// the press; the frame of a screen its picture is taken at.
constexpr int32_t kEverythingShown = 127;
constexpr uint32_t kPictureAt = 4;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
uint32_t top() { return lw(kMenuWork + kMenuStack + 4 * lbu(kMenuWork + kMenuTop)); }
int32_t race_state() { return int16_t(lhu(kRaceState)); }
bool live_race() { return resident_is("tamain") && lw(kReplay) == 0; }
bool menu_stands() { return lbu(kMenuWork + kMenuSlide) == kSlideNone && lbu(kMenuWork + kMenuInputLive) != 0; }

// What the way back saw from the go to the switch.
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
  // The frames the finish order, the lap-time result with everything shown
  // and the after-race menu standing have shown so far; each is pictured
  // at its fourth, the presses that leave it held back until then.
  uint32_t order_shown = 0, results_shown = 0, menu_shown = 0;
  uint32_t laps[2] = {};
  uint32_t slot = 0, car = 0;  // the course's record slot, the player's car number
  int32_t cars = 0;
};
Seen g_seen;

void watch_end(uint64_t) {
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
    if (s.finished != 0 && race_state() == kOrderChoice && s.states.size() == 3 && ++s.order_shown == kPictureAt)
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
    s.place = int8_t(lbu(kPlayer1Saved));
  }
  if (t == kLapTimeScreen && int16_t(lhu(kRaceEventWork + kEvStep)) == kEverythingShown &&
      ++s.results_shown == kPictureAt)
    game_run::capture("arcade_results");
  if (t == kEmScreenA && menu_stands() && ++s.menu_shown == kPictureAt) game_run::capture("arcade_after_race");
}

// Full throttle (cross) while the live race runs; after it, a few frames in
// every 20: the pause button (start) while the replay runs, which ends it;
// start on the record name entry (the name as it comes), down on the
// after-race menu until its cursor is on "EXIT", cross on every other
// screen and through the race's end; none on the finish order, the
// lap-time result or the after-race menu before its picture is taken.
game_run::Pad end_pad(uint64_t f) {
  if (live_race() && race_state() == 0) return game_run::kCross;
  if (f % 20 >= 3) return game_run::kIdle;
  const uint32_t t = top();
  const Seen& s = g_seen;
  if ((live_race() && race_state() == kOrderChoice && s.order_shown < kPictureAt) ||
      (t == kLapTimeScreen && s.results_shown < kPictureAt) || (t == kEmScreenA && s.menu_shown < kPictureAt))
    return game_run::kIdle;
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

// The race to the player's finish and on until every car has finished
// (or for kAfterPlayer frames more): the player steered, the race's end
// left waiting on its choice meanwhile.
game_run::Pad race_pad(uint64_t f) {
  if (!resident_is("tamain") || race_state() == 0) return arcade_run::race_course_drive(f);
  return game_run::kIdle;
}

void check_race() {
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
  // The automatic gearbox, as chosen, in the race's recording; the player's
  // car shifted up on it (every car's top gear above).
  EXPECT_EQ(r.gearbox, 0u) << "the race's gearbox";
  // The player's lap-time table: its laps in turn, the first from the go,
  // entered in the frame that crossed the line; after one lap of two no
  // finish.
  const Car& player = r.cars[0];
  EXPECT_EQ(r.times_before_lap1, 0u);
  EXPECT_EQ(r.times_at_lap1, 1u) << "the first lap did not go to the lap-time table as it was crossed";
  EXPECT_EQ(r.lap1_entry, player.lap_starts[0]);
  EXPECT_EQ(r.finish_at_lap1, 0xFFFFFFFFu) << "finished after one lap of two";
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

  EXPECT_EQ(::read_file("tarecomp.log").find("break at"), std::string::npos) << "the run time met a break in the race";
}

// The whole run's pad: the race's, then the way back's.
game_run::Pad whole_pad(uint64_t f) { return g_race.over ? end_pad(f) : race_pad(f); }

class WholeGameArcadeResults : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    game_run::GameDiscTest::SetUp();
    g_race = Race{};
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
    // No break anywhere: the car views of the result screens draw the
    // player's model, loaded from the disc's archive.
    const std::string log = ::read_file("tarecomp.log");
    EXPECT_EQ(log.find("break at"), std::string::npos) << log.substr(std::min(log.find("break at"), log.size()), 40);
  }
};


TEST_F(WholeGameArcadeResults, TheSixCarRaceRunsToItsFinishItsTimesAndOrderAgreeWithTheLapTimingAndItsEndLeadsIntoTheCareer) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  const std::string why =
      arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_arcade_results_disc", choice);
  write_log();
  ASSERT_EQ(why, "");
  EXPECT_EQ(game_run::parked_byte(kHandoverGearbox1), 0u) << "the automatic gearbox handed over";
  game_run::on_frame([](uint64_t f) {
    watch(f);
    watch_end(f);
  });
  ASSERT_TRUE(leg_to_switch(whole_pad, 3000 + kRaceFrames + 40000)) << "tamain came back from its entry";
  write_log();
  ASSERT_TRUE(g_race.over) << "the race did not reach the player's finish";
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
  // With every setting at its default the race is drawn under the HD HUD:
  // mid-lap, its tachometer's dial, and after the race the HD pages with
  // their header and footer.
  for (const game_run::Stage& st : game_run::stages()) {
    if (st.name == "arcade_race_mid_lap") {
      EXPECT_EQ(whole_game_hd::dial_fault(st.frame, st.picture), "") << st.name;
    }
    if (st.name == "arcade_results") {
      EXPECT_EQ(whole_game_hd::chrome_fault(st.frame), "") << st.name;
    }
  }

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
