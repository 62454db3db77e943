/*
 * Reports the brief as holding or not, as the test last set it; false at first.
 */
#include "frontend/career_brief.h"
#include "tests/fakes/fakes.h"

namespace {
bool holding = false;
}

bool ta_brief_holding() { return holding; }
void ta_brief_fake_holding(bool h) { holding = h; }
