// Least stand-in until the dealer pages land: nothing to follow.
#include "frontend/ta_dealer_frame.h"

void ta_dealer_frame() {}
