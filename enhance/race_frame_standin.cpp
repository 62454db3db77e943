// The autosave step comes later.
#include "enhance/race_frame.h"

void autosave_tick() {}
