// Least stand-in until the custom race lands: never starting or racing.
#include "frontend/custom_race.h"

bool custom_race_starting() { return false; }
bool custom_race_active() { return false; }
void custom_race_vblank() {}
