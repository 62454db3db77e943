// Least stand-in of the career HD screens' pages until their builders land.
// The capture model and its predicates live in ta_screens_state.cpp.
#include "frontend/ta_screens.h"

// No trophy art yet: the licence targets show their times alone.
void ta_trophy_items(std::vector<UiItem>&, int, float, float, float) {}
