// Least stand-ins for the in-game panels until they land: never open, no overlay.
#include "host/panel_services.h"

bool original_panel_open() { return false; }
bool original_panel_update(const MenuInput&) { return false; }
void ui_overlay_build() {}
void ui_toast_tick() {}
