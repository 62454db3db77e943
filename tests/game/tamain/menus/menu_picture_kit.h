// The pictures the menu screens' picture checks build: 15-bit colours as
// the software renderer writes them, and a 320 x 240 frame drawn with
// rectangles and the solid glyphs of the synthetic menu font
// (menu_font_kit.h), by the text routines' spacing rules.
#pragma once

#include "tests/game/tamain/menus/menu_font_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace menu_picture {

inline uint16_t rgb15(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10);
}
// A white texel under a glyph colour: (31 x channel) >> 7 each.
inline uint16_t glyph_colour(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t((31 * r) >> 7 | ((31 * g) >> 7) << 5 | ((31 * b) >> 7) << 10);
}

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240, 0);
  void rect(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x >= 0 && x < 320 && y >= 0 && y < 240) px[size_t(y * 320 + x)] = c;
  }
  void glyph(int x, int y, uint8_t ch, uint16_t c) {
    const menu_font::Glyph g = menu_font::glyph_of(ch);
    if (g.h != 0) rect(x, y + g.top - 4, x + g.w - 1, y + g.top - 4 + g.h - 1, c);
  }
  // The text routine: one pixel after each advance.
  void text(int x, int y, const std::string& s, uint16_t c) {
    for (char ch : s) glyph(x, y, uint8_t(ch), c), x += menu_font::glyph_of(uint8_t(ch)).advance + 1;
  }
  // The big text at spacing 0: the advance alone.
  void big(int x, int y, const std::string& s, uint16_t c) {
    for (char ch : s) glyph(x, y, uint8_t(ch), c), x += menu_font::glyph_of(uint8_t(ch)).advance;
  }
  // The fixed-layout text: a letter each 8 pixels.
  void block(int x, int y, const std::string& s, uint16_t c) {
    for (char ch : s) glyph(x, y, uint8_t(ch), c), x += 8;
  }
};

// The widths of the text routine and of the big text at spacing 0.
inline int text_width(const std::string& s) {
  int w = 0;
  for (char ch : s) w += menu_font::glyph_of(uint8_t(ch)).advance + 1;
  return w;
}
inline int big_width(const std::string& s) {
  int w = 0;
  for (char ch : s) w += menu_font::glyph_of(uint8_t(ch)).advance;
  return w;
}

}  // namespace menu_picture
