// Least stand-in of the career HD screens' navigation until it lands: no
// dealer page navigates the d-pad.
// The capture model and its predicates live in ta_screens_state.cpp.
#include "frontend/ta_screens.h"

int ta_dealer_nav(int) { return -1; }
