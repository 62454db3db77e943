// Least stand-in until the in-car overlays land: the cockpit and
// rear-window builders add nothing.
#include "enhance/race_overlays.h"

void ta_cockpit_build(std::vector<UiItem>&, float, float, float, float, float) {}
void ta_rear_window_build(std::vector<UiItem>&, float, float, float, float) {}
