// Least stand-in for the custom race panel until it lands: no input, nothing drawn.
#include "frontend/custom_race_panel.h"

void custom_race_panel_update(const MenuInput&) {}
void custom_race_panel_build() {}
bool custom_race_fe_build(FeCanvas&) { return false; }
