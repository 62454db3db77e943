/*
 * Builds no HUD: it leaves the item list alone and returns false.
 */
#include "enhance/race_overlays.h"
#include "tests/fakes/fakes.h"

bool ta_hud_build(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
  return false;
}
