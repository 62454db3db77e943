/*
 * Adds "dealer" to the career frame log on each call and does nothing else.
 */
#include "frontend/ta_dealer_frame.h"
#include "tests/fakes/fakes.h"

void ta_dealer_frame() { career_frame_fake_log().push_back("dealer"); }
