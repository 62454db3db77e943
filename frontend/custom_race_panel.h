// The custom race panel as the host frame drives it.
#pragma once
#include "host/input_services.h"

bool custom_race_panel_open();
void custom_race_panel_update(const MenuInput& in);
void custom_race_panel_build();
