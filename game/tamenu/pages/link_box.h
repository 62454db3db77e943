// LinkBox: a named rectangle of the page the pointer's link search tries
// before the image maps (48 bytes, zeroed when made), kept in the page's
// list from PageContext +0x38 to +0x3c through its +4.
#pragma once

#include <cstdint>

constexpr uint32_t kBoxNext = 4;
constexpr uint32_t kBoxName = 8;   // 32 bytes
constexpr uint32_t kBoxRect = 40;  // int16 x, y
constexpr uint32_t kBoxSize = 44;  // int16 width, height
constexpr uint32_t kBoxBytes = 48;
