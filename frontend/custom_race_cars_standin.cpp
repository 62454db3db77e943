// Least stand-in until the custom race car table lands: the player's car is
// never one of its cars.
#include "frontend/fe_ops.h"

bool ta_player_race_car() { return false; }
