// Least stand-in until the HD race HUD lands: it draws nothing.
#include "enhance/race_overlays.h"

bool ta_hud_build(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
  return false;
}
