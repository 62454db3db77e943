// ScreenBox: four int16 of a 640 x 480 screen box (x0, y0, x1, y1, or a
// view's x, y, width, height), as the car screens build them on the stack
// for the box and view routines.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

using ScreenBox = int16_t[4];

inline void put_screen_box(uint32_t at, const ScreenBox& b) {
  for (uint32_t i = 0; i < 4; ++i) sh(at + 2 * i, uint32_t(int32_t(b[i])));
}
