// Fakes of the areas not built yet, linked into the test programs in place of
// their stand-ins (see cmake/sources.cmake). Each answers as its stand-in
// does until a test steers it; the product links none of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/custom_race.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_ops.h"
#include "render/draw_device.h"

// The tuning shop's pages: what the hub page adds to the canvas's list
// (nothing at start). A page the dealer pages read as a shop hub ("NISSAN-
// TUNEUP") is then drawn as exactly that: the career page screen with a list
// of the test's own, or with nothing drawn.
void ta_dealer_shop_fake(const std::vector<FeOp>& hub = {});
// What the dealer pages' d-pad navigation answers for directions 0 to 3
// (up, right, down, left); -1 at start and after a reset.
void ta_screens_fake_nav(const int (&dealer)[4]);
// The navigation calls since the last reset, in order: "dealer_nav d".
const std::vector<std::string>& ta_screens_fake_calls();
void ta_screens_fake_reset();
// The pre-race pages not built yet: the pages drawn since the last reset,
// in order ("table", "slider", "chooser", "entries", "result"); each draws
// nothing, as the stand-in.
const std::vector<std::string>& ta_prerace_pages_fake_calls();
void ta_prerace_pages_fake_reset();



// The player's race car: makes the real ta_player_race_car answer
// `race_car` (tests/kit/custom_race_kit.cpp: the race executable resident,
// the race settings' car the one car of a car table, a race car or not; no
// custom race).
void custom_race_cars_fake_race_car(bool race_car);
// A custom race in `phase` on course `course` (kCourses index) with `laps`
// laps, of a table whose one offered car 1 is named `car` (no table: null).
void custom_race_kit(Phase phase, int32_t course, int32_t laps, const char* car);
// The panel open over the game's car screen, its showroom patched to `car`
// and the car shown (the car screen on top is the test's to plant).
void custom_race_kit_showroom(int32_t car);
// What the three above set, undone: no custom race and no car table, so
// that a later test's race takes its car, course and laps from the game.
void custom_race_kit_reset();





// The garage list: the garage slot ta_garage_car_index answers (-1 at start
// and after a reset), and the calls of ta_garage_build since then with the
// focus each had.
// The event page's YOUR CAR boxes asked for since a reset (entry link and
// rectangle), whether the event car pick is open (false at start) and how
// often it was drawn.
struct EventCarBox {
  std::string link;
  float x0, y0, x1, y1;
};
struct GarageListFake {
  int car = -1;
  std::vector<bool> builds;
  std::vector<EventCarBox> event_cars;
  bool pick_open = false;
  int pick_draws = 0;
};
GarageListFake& ta_garage_list_fake();

// The career pages' frame shares not built yet (dealer): the names of those
// called since the log was last cleared ("dealer"), in order.
inline std::vector<std::string>& career_frame_fake_log() {
  static std::vector<std::string> log;
  return log;
}

