// Least stand-in until the HD race overlays land: no course sky and no HD HUD.
#include "enhance/race_overlays.h"

const char* ta_sky_course_stem() { return nullptr; }
bool ta_hud_build(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
  return false;
}
