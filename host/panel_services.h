// The in-game panels, toasts and save pop-up as the host frame drives them.
#pragma once
#include "host/input_services.h"

bool original_panel_open();
// One frame of the preservation panel; whether it is open afterwards.
bool original_panel_update(const MenuInput& in);
void ui_overlay_build();
void ui_toast_tick();
