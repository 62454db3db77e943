// Least stand-in until the race views are recorded: no sky view.
#include "enhance/ta_race_view.h"

bool ta_sky_view(uint32_t, TaSkyView*) { return false; }
