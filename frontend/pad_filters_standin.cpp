// The redrawn screens do not exist yet: no filter takes the pad over.
#include "frontend/pad_filters.h"

bool custom_race_pad(uint16_t& buttons) {
  buttons = 0;
  return false;
}
