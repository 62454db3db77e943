#include "enhance/race_overlays.h"
#include "tests/fakes/fakes.h"

void ta_cockpit_build(std::vector<UiItem>&, float, float, float, float, float) {}
void ta_rear_window_build(std::vector<UiItem>&, float, float, float, float) {}
