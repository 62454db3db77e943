// Least stand-in of the career HD screens' pages until their builders land.
// The capture model and its predicates live in ta_screens_state.cpp.
#include "frontend/ta_screens.h"

// Until the garage and dealer pages land: no test drive, no tuning shop.
void ta_garage_vblank() {}
bool ta_testdrive_active() { return false; }
bool ta_dealer_parts_shop() { return false; }
