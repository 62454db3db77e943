// Test kit of the race's sky: the horizon fill's case table as the game's
// data would plausibly hold it (synthetic): each corner code to the layout
// whose crossings it uses.
#pragma once

#include "game/tamain/scene/scene_cells.h"
#include "runtime/guest.h"

inline void plant_fill_cases() {
  const uint32_t cases[16] = {0x8001a1a4, 0x8001a204, 0x8001a2f8, 0x8001a3ec, 0x8001a4a0, 0x8001a594,
                              0x8001a73c, 0x8001a648, 0x8001a648, 0x8001a73c, 0x8001a594, 0x8001a4a0,
                              0x8001a3ec, 0x8001a2f8, 0x8001a204, 0x8001a1a4};
  for (uint32_t i = 0; i < 16; ++i) sw(kFillCases + 4 * i, cases[i]);
}
