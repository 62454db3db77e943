// Least stand-in of the career HD screens' pages until their builders land.
// The capture model and its predicates live in ta_screens_state.cpp.
#include "frontend/ta_screens.h"
