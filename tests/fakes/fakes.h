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


// The HD front end's executable-switch resets: each records its name (with
// the resident module for the custom race's) and the track frame mark it
// found, since the last reset.
struct ExecResetEntry {
  std::string reset;
  int64_t track_vblank;
};
const std::vector<ExecResetEntry>& fe_exec_fake_entered();
void fe_exec_fake_reset();


