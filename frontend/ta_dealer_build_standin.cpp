// Least stand-in until the dealer pages land: no page is theirs.
#include "frontend/ta_dealer_build.h"

bool ta_dealer_build(FeCanvas&) { return false; }
