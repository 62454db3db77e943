// The career menus' two font records (each a TextState, text_state.h): the
// one the captions are drawn and measured with (sizes 0 and 1), and the
// second one (sizes 2 and 3) the text colour is also given to; the current
// font size index is the first one's +26.
#pragma once

#include "game/common/engine/text_state.h"

#include <cstdint>

constexpr uint32_t kMenuFont = 0x800a7b70;
constexpr uint32_t kMenuFont2 = 0x800a7b50;

// What a font select sets for each size: the record, the glyph table of 256
// 8-byte glyph entries, the table of 256 pair-spacing row addresses, whether
// the size's palette is the font's plus 64, and the line height.
struct MenuFontSize {
  uint32_t record, glyphs, spacing, clut_plus, height;
};
constexpr MenuFontSize kMenuFontSizes[4] = {
    {kMenuFont, 0x80058d30, 0x8005e230, 0, 16},
    {kMenuFont, 0x8005e630, 0x800644b0, 64, 24},
    {kMenuFont2, 0x80068fbc, 0x8006ab7c, 0, 20},
    {kMenuFont2, 0x8006ad7c, 0x8006c6fc, 64, 20},
};
constexpr uint32_t kMenuFontSizeCount = 4;

// Glyph entry (8 bytes): word 0 u | v << 8 | width << 16 | height << 24
// (height 0: nothing drawn); word 1 bits 8-15 vertical offset, 16-23 advance.
constexpr uint32_t kMenuGlyphRect = 0, kMenuGlyphMetrics = 4, kMenuGlyphBytes = 8;

// The menus' brightness in tenths (10: colours as given), int32.
constexpr uint32_t kMenuBrightness = 0x800584f0;

// Two-byte characters start with a byte 0x80 ... 0x97; the width of one,
// by size (0 for any other size).
constexpr uint32_t kWideFirst = 0x80, kWideLast = 0x97;
constexpr uint32_t kWideWidths[4] = {16, 24, 18, 18};
