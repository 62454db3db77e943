// Least stand-in until the HD race overlays land: no HD HUD, and the
// cockpit and rear-window builders add nothing.
#include "enhance/race_overlays.h"

void ta_cockpit_build(std::vector<UiItem>&, float, float, float, float, float) {}
void ta_rear_window_build(std::vector<UiItem>&, float, float, float, float) {}
bool ta_hud_build(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
  return false;
}
