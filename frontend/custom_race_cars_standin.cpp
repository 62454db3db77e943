// Least stand-in until the custom race's car table lands: no car of the
// current race is known, so none counts as a race car.
#include "frontend/fe_ops.h"

bool ta_player_race_car() { return false; }
