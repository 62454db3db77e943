// Least stand-in until the garage list lands: the offer and the list draw
// nothing, no garage car is shown, and the event car box and pick draw
// nothing, the pick never open.
#include "frontend/ta_garage.h"

void ta_testdrive_draw(FeCanvas&) {}
void ta_garage_build(FeCanvas&, bool) {}
int ta_garage_car_index() { return -1; }
void ta_event_car(FeCanvas&, const std::string&, float, float, float, float) {}
bool ta_event_pick_open() { return false; }
void ta_event_pick_draw(FeCanvas&) {}
