// Least stand-in until the career screens land: no brief is held.
#include "frontend/career_brief.h"

namespace {
bool holding = false;  // STAND-IN test control, see the header
}

bool ta_brief_holding() { return holding; }
void ta_brief_standin_holding(bool h) { holding = h; }
