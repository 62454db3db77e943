// Fakes of the areas not built yet, linked into the test programs in place of
// their stand-ins (see cmake/sources.cmake). Each answers as its stand-in
// does until a test steers it; the product links none of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// The custom race: what custom_race_starting and custom_race_active answer
// (false at start), and the vertical blanks it was told of.
void custom_race_fake_state(bool starting, bool active);
int custom_race_fake_vblanks();
// What custom_race_title (null: none) and custom_race_subtitle answer.
void custom_race_fake_texts(const char* course, const std::string& line);
// What custom_race_course answers (null: no custom race); how often
// custom_race_save_loaded was called.
void custom_race_fake_course(const char* stem);
int custom_race_fake_saves_loaded();

// The custom race panel: whether it is open (false at start) and the list its
// frame build adds (empty: it answers false).
void custom_race_panel_fake(bool open, const std::vector<FeOp>& ops);


// The player's race car: makes the real ta_player_race_car answer
// `race_car` (tests/kit/custom_race_kit.cpp: the race executable resident,
// a custom race of a car table's one car, a race car or not).
void custom_race_cars_fake_race_car(bool race_car);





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

// The HD front end's executable-switch resets: each records its name (with
// the resident module for the custom race's) and the track frame mark it
// found, since the last reset.
struct ExecResetEntry {
  std::string reset;
  int64_t track_vblank;
};
const std::vector<ExecResetEntry>& fe_exec_fake_entered();
void fe_exec_fake_reset();

// The career pages' frame shares not built yet (dealer): the names of those
// called since the log was last cleared ("dealer"), in order.
inline std::vector<std::string>& career_frame_fake_log() {
  static std::vector<std::string> log;
  return log;
}

