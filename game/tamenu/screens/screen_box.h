// ScreenBox: a rectangle of the 640 x 480 career page given by two opposite
// corners, four int16 values x0, y0, x1, y1 (the flat rectangle drawn over it
// orders them itself). The card screens keep a pair of them, box 0 then box
// 1, for the two choices of a page.
#pragma once

#include <cstdint>

constexpr uint32_t kBoxX0 = 0, kBoxY0 = 2, kBoxX1 = 4, kBoxY1 = 6;
constexpr uint32_t kScreenBoxBytes = 8;
constexpr uint32_t kScreenBoxPairBytes = 2 * kScreenBoxBytes;
