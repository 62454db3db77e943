// Least stand-in until the garage pages land: nothing to follow.
#include "frontend/ta_garage_frame.h"

void ta_garage_frame() {}
