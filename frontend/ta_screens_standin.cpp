// Least stand-in of the career HD screens' pages until their builders land:
// the pre-race pages draw nothing and no dealer page navigates the d-pad.
// The capture model and its predicates live in ta_screens_state.cpp.
#include "frontend/ta_screens.h"

void ta_prerace_build(FeCanvas&) {}
int ta_dealer_nav(int) { return -1; }
