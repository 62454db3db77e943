// A font's glyph record (8 bytes a character code) and the textured sprite
// that draws one glyph (20 bytes), as the proportional and the fixed-pitch
// text write it.
#pragma once

#include <cstdint>

#include "runtime/guest.h"

constexpr uint32_t kGlyphBytes = 8;
constexpr uint32_t kGlyphUv = 0;       // u, then v
constexpr uint32_t kGlyphWidth = 2;
constexpr uint32_t kGlyphHeight = 3;   // 0: no picture, the pen still moves
constexpr uint32_t kGlyphLeft = 4;     // x offset, which only fixed-pitch text adds
constexpr uint32_t kGlyphTop = 5;      // the glyph's top is at y + this - 4
constexpr uint32_t kGlyphAdvance = 6;  // the proportional pen's step

// The glyph sprite: tag, colour word (its top byte the command), then these halves.
constexpr uint32_t kGlyphSpriteBytes = 20, kGlyphSpriteWords = 4;
constexpr uint32_t kGlyphSpriteX = 8, kGlyphSpriteY = 10, kGlyphSpriteUv = 12, kGlyphSpriteClut = 14;
constexpr uint32_t kGlyphSpriteW = 16, kGlyphSpriteH = 18;

// The words after the tag of the sprite at p for the glyph record g, its
// left edge at x and its record's top at y.
inline void put_glyph_sprite(uint32_t p, uint32_t colour, uint32_t x, uint32_t y, uint32_t g,
                             uint32_t clut) {
  sw(p + 4, colour);
  sh(p + kGlyphSpriteX, x);
  sh(p + kGlyphSpriteY, y + lbu(g + kGlyphTop) - 4);
  sh(p + kGlyphSpriteUv, lhu(g + kGlyphUv));
  sh(p + kGlyphSpriteClut, clut);
  sh(p + kGlyphSpriteW, lbu(g + kGlyphWidth));
  sh(p + kGlyphSpriteH, lbu(g + kGlyphHeight));
}

// A font's kerning table: an address a character code, each naming a row of
// 16 words, four bits a following character, eight to a word. The big text
// reads the row as 128 values (bit 7 of the following code ignored); the
// string width and drawing read a word by the whole code.
constexpr uint32_t kKerningRowWords = 16;
