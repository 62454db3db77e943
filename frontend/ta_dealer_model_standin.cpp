// Least stand-in until the dealer pages land: no page is theirs.
#include "frontend/ta_dealer_model.h"

bool ta_dealer_page() { return false; }
