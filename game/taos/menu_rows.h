// What the list drawers read besides the list records of
// game/common/gen_menu.h: the GenMenu window's slide directions, the
// MenuRowList a screen asks the generic drawer to fill, and the width and
// height of the frame and sprite descriptors the items name.
#pragma once

#include <cstdint>

// GenMenu +13, the window's slide.
constexpr uint32_t kGenSlideLater = 3, kGenSlideEarlier = 4;
constexpr int32_t kGenSlideFrames = 8;

// MenuRowList (146 bytes): where each drawn row went.
constexpr uint32_t kRowsShift = 0;  // signed 16 bits: the slide's shift minus a row step, 0 still
constexpr uint32_t kRowsIndex = 2;  // bytes: item of each drawn row, then 0xFF
constexpr uint32_t kRowsGrey = 26;  // bytes
constexpr uint32_t kRowsX = 50;     // signed 16 bits each
constexpr uint32_t kRowsY = 98;     // signed 16 bits each
constexpr uint32_t kRowsMax = 23;   // rows the list holds with its terminator
constexpr uint32_t kRowsEnd = 0xFF;

// Frame and sprite descriptors.
constexpr uint32_t kDescWidth = 8, kDescHeight = 10;  // unsigned 16 bits
