#include "enhance/race_overlays.h"
#include "tests/fakes/fakes.h"

namespace {
const char* sky_stem = nullptr;
}

const char* ta_sky_course_stem() { return sky_stem; }
bool ta_hud_build(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
  return false;
}

void ta_sky_fake_stem(const char* stem) { sky_stem = stem; }
