/*
 * Logs "garage" in the same list the race frame fake writes to.
 */
#include "frontend/ta_garage_frame.h"
#include "tests/fakes/fakes.h"

void ta_garage_frame() { career_frame_fake_log().push_back("garage"); }
