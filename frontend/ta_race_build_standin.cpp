// Least stand-in until the race pages land: no page is theirs.
#include "frontend/ta_race_build.h"

bool ta_race_build(FeCanvas&) { return false; }
