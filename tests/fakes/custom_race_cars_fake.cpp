#include "frontend/fe_ops.h"
#include "tests/fakes/fakes.h"

bool ta_player_race_car() { return false; }
