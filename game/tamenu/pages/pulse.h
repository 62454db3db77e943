// The pulse of a highlight that swells and fades: its level (int32) moves by
// `step` in the sense of its direction (int32, +1 or -1) and turns at 0 and
// at `top`, where it is held for the turning step.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

inline void pulse_step(uint32_t level_cell, uint32_t direction_cell, int32_t step, int32_t top) {
  int32_t level = int32_t(lw(level_cell)) + int32_t(lw(direction_cell)) * step;
  if (level > top) {
    level = top;
    sw(direction_cell, uint32_t(-1));
  } else if (level < 0) {
    level = 0;
    sw(direction_cell, 1);
  }
  sw(level_cell, uint32_t(level));
}
