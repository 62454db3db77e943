/*
 * Answers whether the player has a race car from a flag the test sets; false at first.
 */
#include "frontend/fe_ops.h"
#include "tests/fakes/fakes.h"

namespace {
bool race_car = false;
}  // namespace

bool ta_player_race_car() { return race_car; }

void custom_race_cars_fake_race_car(bool on) { race_car = on; }
