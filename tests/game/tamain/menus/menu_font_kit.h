// A small synthetic font at the race executable's table addresses for the
// tests of its menu text: every size's glyph records and kerning rows, the
// text state's page, palette and colour word, the primitive buffer's write
// pointer and an ordering table of empty entries. Plausible, not the disc's:
// every code from 0x21 up has a picture of its own width, the space none.
#pragma once

#include "game/common/text/glyph.h"
#include "game/common/engine/text_state.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>

namespace menu_font {

constexpr uint32_t kTextState = 0x800c00a0;
constexpr uint32_t kPrimWrite = 0x800bfe7c;  // PrimBuffer +4
constexpr uint32_t kPackets = 0x80140000;
constexpr uint32_t kOt = 0x80130000, kOtEntries = 64;
constexpr uint32_t kEmptyEntry = 0x00FFFFFF;
constexpr uint32_t kGlyphTables[4] = {0x800999dc, 0x8009be5c, 0x800a1d5c, 0x800a765c};
constexpr uint32_t kKerningTables[4] = {0x8009ba5c, 0x800a195c, 0x800a725c, 0x800ad4dc};
constexpr uint32_t kRows = 0x80150000, kRowBytes = 128;  // 32 words a row, for the string width too
constexpr uint32_t kPage = 0x10A;                        // 15-bit texels at (640, 0)
constexpr uint32_t kClut = 0x7A40;
constexpr uint32_t kColourWord = 0x64102030;

struct Glyph {
  uint8_t u, v, w, h, top, advance;
};

// The font's glyph of code c (the same in every size): 5 to 8 pixels wide,
// 9 high, its top 2 to 4 below the text's y - 4, advancing its width + 1.
inline Glyph glyph_of(uint32_t c) {
  if (c == ' ') return {0, 0, 4, 0, 0, 4};
  return {uint8_t((c % 16) * 16), uint8_t((c / 16) * 16), uint8_t(5 + c % 4), 9, uint8_t(2 + c % 3),
          uint8_t(6 + c % 4)};
}

inline uint32_t row_of(uint32_t size, uint32_t c) { return kRows + kRowBytes * (256 * size + c); }

inline void set_glyph(uint32_t size, uint32_t c, const Glyph& g) {
  const uint8_t rec[8] = {g.u, g.v, g.w, g.h, 0xEE, g.top, g.advance, 0xEE};
  put_bytes(kGlyphTables[size] + kGlyphBytes * c, rec, 8);
}

// The pair value of (c, n) in size `size`: the nibble n & 7 of word n >> 3
// of c's row (the word the string width reads for the whole code).
inline void set_pair(uint32_t size, uint32_t c, uint32_t n, uint32_t value) {
  const uint32_t word = row_of(size, c) + 4 * (n >> 3), shift = 4 * (n & 7);
  sw(word, (lw(word) & ~(15u << shift)) | value << shift);
}

// The font in all four sizes, size 2 selected in the text state, the
// packets at kPackets and the ordering table's entries empty.
inline void plant() {
  for (uint32_t size = 0; size < 4; ++size)
    for (uint32_t c = 0; c < 256; ++c) {
      sw(kKerningTables[size] + 4 * c, row_of(size, c));
      for (uint32_t k = 0; k < kRowBytes; k += 4) sw(row_of(size, c) + k, 0);
      set_glyph(size, c, c >= 0x20 ? glyph_of(c) : Glyph{0, 0, 0, 0, 0, 0});
    }
  sw(kTextState + kTextGlyphs, kGlyphTables[2]);
  sw(kTextState + kTextKerning, kKerningTables[2]);
  sh(kTextState + kTextClut, kClut);
  sh(kTextState + kTextPage, kPage);
  sw(kTextState + kTextColour, kColourWord);
  sh(kTextState + kTextSizeClut, kClut + 128);
  sh(kTextState + kTextSize, 2);
  sw(kPrimWrite, kPackets);
  for (uint32_t k = 0; k < kOtEntries; ++k) sw(kOt + 4 * k, kEmptyEntry);
}

// The width the string width gives a single character: its advance less
// its pair with the terminator, plus one.
inline int32_t char_width(uint32_t c) { return glyph_of(c).advance + 1; }

}  // namespace menu_font
