// Least stand-in until the garage list lands: the offer and the list draw
// nothing, and no garage car is shown.
#include "frontend/ta_garage.h"

void ta_testdrive_draw(FeCanvas&) {}
void ta_garage_build(FeCanvas&, bool) {}
int ta_garage_car_index() { return -1; }
