// ScreenBox: a rectangle of the 640 x 480 career page, four int16 values:
// two opposite corners x0, y0, x1, y1 (the flat rectangle drawn over it
// orders them itself), or a view's x, y, width, height. The card screens keep
// a pair of them, box 0 then box 1, for the two choices of a page; the car
// screens build them on the stack for the box and view routines.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kBoxX0 = 0, kBoxY0 = 2, kBoxX1 = 4, kBoxY1 = 6;
constexpr uint32_t kScreenBoxBytes = 8;
constexpr uint32_t kScreenBoxPairBytes = 2 * kScreenBoxBytes;

using ScreenBox = int16_t[4];

inline void put_screen_box(uint32_t at, const ScreenBox& b) {
  for (uint32_t i = 0; i < 4; ++i) sh(at + 2 * i, uint32_t(int32_t(b[i])));
}
