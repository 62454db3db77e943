// Image blocks as the game's picture data holds them: a VramBlock is one part
// (a length, its VRAM rectangle and the 16-bit units row after row); an
// ImageBlock is a header, then an optional colour-table part, then the pixels.
#pragma once

#include <cstdint>

// VramBlock.
constexpr uint32_t kBlockLength = 0;  // bytes of the part, header included
constexpr uint32_t kBlockRect = 4;    // x, y, width, height: unsigned halves
constexpr uint32_t kBlockData = 12;

// ImageBlock.
constexpr uint32_t kImageFlags = 4;
constexpr uint32_t kImageFirstPart = 8;
constexpr uint32_t kImageHasColourTable = 0x8;

// Position and size words callers pass: x or width low, y or height high;
// all ones takes the block's own.
constexpr uint32_t kStoredRect = 0xFFFFFFFF;
