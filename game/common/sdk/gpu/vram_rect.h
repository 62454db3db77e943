// VramRect, the 8-byte rectangle of VRAM (in 16-bit pixels) that the
// graphics library's transfers and fill take and that the game's picture
// records carry: x, y, width and height as four 16-bit halves. The library
// reads them as signed values; the game's own code stores them from unsigned
// ones. Its two words go to the GPU as they lie in memory.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kRectX = 0;
constexpr uint32_t kRectY = 2;
constexpr uint32_t kRectW = 4;
constexpr uint32_t kRectH = 6;
constexpr uint32_t kRectSize = 8;

struct VramRect {
  int32_t x, y, w, h;
};

inline int32_t rect_half(uint32_t at) { return int16_t(lhu(at)); }

inline VramRect read_vram_rect(uint32_t rect) {
  return {rect_half(rect + kRectX), rect_half(rect + kRectY), rect_half(rect + kRectW),
          rect_half(rect + kRectH)};
}

inline void write_vram_rect(uint32_t rect, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  sh(rect + kRectX, x);
  sh(rect + kRectY, y);
  sh(rect + kRectW, w);
  sh(rect + kRectH, h);
}

// Word 0 (x | y << 16) and word 1 (width | height << 16), as the GPU takes
// them; read by halves, so a rectangle at a half-word boundary reads the same.
inline uint32_t rect_word0(uint32_t rect) { return lhu(rect + kRectX) | lhu(rect + kRectY) << 16; }
inline uint32_t rect_word1(uint32_t rect) { return lhu(rect + kRectW) | lhu(rect + kRectH) << 16; }
