// WidthFont: what the text width reads of a font: its glyph table (8 bytes
// a character, the advance in byte +6) and, per character, a pointer to its
// pair-spacing words (4 bits per following character, eight to a word, the
// lowest nibble first).
#pragma once

#include <cstdint>

constexpr uint32_t kFontGlyphs = 0;    // word: address of the glyph table
constexpr uint32_t kFontSpacings = 4;  // word: address of the per-character pointers
constexpr uint32_t kFontGlyphSize = 8;
constexpr uint32_t kFontGlyphAdvance = 6;  // uint8
