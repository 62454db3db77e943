// The custom race set up for tests (tests/kit/custom_race_kit.cpp): the real
// custom race and car table, steered into a phase, a course, a car or the
// player's race car, and back to none; with the front end's headers that the
// tests using it draw with. The product links none of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/custom_race.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_build.h"
#include "render/draw_device.h"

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
