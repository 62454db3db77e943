#include "enhance/race_overlays.h"
#include "tests/fakes/fakes.h"

namespace {
const char* sky_stem = nullptr;
}

const char* ta_sky_course_stem() { return sky_stem; }
void ta_cockpit_build(std::vector<UiItem>&, float, float, float, float, float) {}
void ta_rear_window_build(std::vector<UiItem>&, float, float, float, float) {}

void ta_sky_fake_stem(const char* stem) { sky_stem = stem; }
