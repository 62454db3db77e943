// The in-game panels, toasts and save pop-up as the host frame drives them.
#pragma once
#include <string>

#include "host/input_services.h"

bool original_panel_open();
// One frame of the preservation panel; whether it is open afterwards.
bool original_panel_update(const MenuInput& in);
// Rebuilds g_ui from the toast, the save pop-up and the panel.
void ui_overlay_build();
// Once per frame: the toast and the pop-up count down.
void ui_toast_tick();
// Shows (or refreshes) the notice that confirms an automatic save.
void ui_save_popup(const std::string& title, const std::string& text);
// Appends the confirm (back 0) or back button's glyph centred at (x, y) with
// radius r to g_ui; the width taken, 2r.
float ui_button_glyph(int back, float x, float y, float r);

// Tests: every panel, toast and glyph-style state back to its start, and the
// restart call the panel makes (null: the host's own).
void ui_panels_reset_for_tests();
void ui_panel_restart_for_tests(bool (*restart)());
