// Least stand-in until the in-car overlays and the HD sky land: no course
// sky, and the cockpit and rear-window builders add nothing.
#include "enhance/race_overlays.h"

const char* ta_sky_course_stem() { return nullptr; }
void ta_cockpit_build(std::vector<UiItem>&, float, float, float, float, float) {}
void ta_rear_window_build(std::vector<UiItem>&, float, float, float, float) {}
