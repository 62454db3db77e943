// One frame as the race draws it, for the command processor: a clear and
// 2,950 primitives (textured gouraud scenery quads and triangles, shaded
// quads, sprites, semi-transparent boxes) of about 360,000 pixels besides the
// clear, the 320 x 240 picture covered nearly five times over; and the
// 4-bit texture page at (640, 0) with its palette at (0, 480) they sample.
// Synthetic: the GPU benchmarks and the race frame's share it.
#pragma once
#include "runtime/renderer.h"

#include <cstdint>
#include <random>
#include <vector>

namespace bench_frame {

inline void put_texture(Renderer* r) {
  std::vector<uint16_t> page(64 * 256), clut(16);
  std::mt19937 rng(7);
  for (auto& p : page) p = uint16_t(rng());
  for (int i = 0; i < 16; ++i) clut[i] = uint16_t(i ? (i * 0x0421) : 0);
  r->vram_write(640, 0, 64, 256, page.data(), false, false);
  r->vram_write(0, 480, 16, 1, clut.data(), false, false);
}

inline uint32_t vw(int x, int y) { return (uint32_t(y) & 0x7FF) << 16 | (uint32_t(x) & 0x7FF); }

// The frame's GP0 words; *prims the primitive count.
inline std::vector<uint32_t> race_frame_words(int* prims_out) {
  std::vector<uint32_t> words;
  words.reserve(27157);  // the frame's words
  std::mt19937 rng(99);
  auto rx = [&](int span) { return int(rng() % uint32_t(320 - span)); };
  auto ry = [&](int span) { return int(rng() % uint32_t(240 - span)); };
  words.insert(words.end(), {0xE3000000, 0xE4000000 | (239 << 10) | 319, 0xE5000000,
                             0xE1000000 | 10, 0x02000000, 0, (240 << 16) | 320});
  const uint32_t clut = (480 << 6) << 16;
  const uint32_t page = (10u | (0 << 7)) << 16;
  int prims = 0;
  for (int k = 0; k < 1200; ++k, ++prims) {  // scenery quads, 6 to 11 pixels wide
    int x = rx(14), y = ry(14), w = 6 + int(rng() % 6);
    words.insert(words.end(), {0x3C808080, vw(x, y), clut | 0x0000, 0x606060, vw(x + w, y),
                               page | 0x0010, 0x707070, vw(x, y + w), 0x1000, 0x808080,
                               vw(x + w, y + w), 0x1010});
  }
  for (int k = 0; k < 1000; ++k, ++prims) {  // scenery triangles
    int x = rx(20), y = ry(20);
    words.insert(words.end(), {0x34808080, vw(x, y), clut, 0x707070, vw(x + 12, y + 1),
                               page | 0x000C, 0x909090, vw(x + 1, y + 12), 0x0C01});
  }
  for (int k = 0; k < 300; ++k, ++prims) {  // shaded quads
    int x = rx(24), y = ry(24);
    words.insert(words.end(), {0x38FF0000, vw(x, y), 0x00FF00, vw(x + 12, y), 0x0000FF,
                               vw(x, y + 12), 0xFFFFFF, vw(x + 12, y + 12)});
  }
  for (int k = 0; k < 300; ++k, ++prims) {  // HUD and text sprites
    int x = rx(16), y = ry(16);
    words.insert(words.end(), {0x7C808080, vw(x, y), clut | 0x2020});
  }
  for (int k = 0; k < 150; ++k, ++prims) {  // semi-transparent boxes
    int x = rx(40), y = ry(20);
    words.insert(words.end(), {0x62202020, vw(x, y), (16 << 16) | 32});
  }
  *prims_out = prims;
  return words;
}

}  // namespace bench_frame
