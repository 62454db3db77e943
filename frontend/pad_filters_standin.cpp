// The redrawn screens do not exist yet: no filter takes the pad over.
#include "frontend/pad_filters.h"

bool ta_garage_pad(uint8_t&, uint8_t&) { return false; }
