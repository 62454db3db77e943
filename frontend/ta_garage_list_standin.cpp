// Least stand-in until the garage list lands: the offer draws nothing.
#include "frontend/ta_garage.h"

void ta_testdrive_draw(FeCanvas&) {}
