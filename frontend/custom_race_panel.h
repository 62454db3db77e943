// The custom race panel as the host frame drives it.
#pragma once
#include "frontend/fe_canvas.h"
#include "host/input_services.h"

bool custom_race_panel_open();
void custom_race_panel_update(const MenuInput& in);
void custom_race_panel_build();
// The panel's screen for the frame build; false when it has nothing to show.
bool custom_race_fe_build(FeCanvas& c);
