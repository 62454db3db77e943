// TextState, the record the game's text drawing reads (32 bytes): the font's
// glyph tables and metrics for the selected size, its texture page and
// palette, and the template of the glyph sprites.
#pragma once

#include <cstdint>

constexpr uint32_t kTextBytes = 32;
constexpr uint32_t kTextGlyphs = 0;   // the current size's 256 glyph records
constexpr uint32_t kTextKerning = 4;  // the current size's 256 kerning-row pointers
constexpr uint32_t kTextClut = 8;     // 16 bits: the font's palette
constexpr uint32_t kTextPage = 10;    // 16 bits: the font's texture page
constexpr uint32_t kTextColour = 12;  // word: red, green, blue, then the sprite command
constexpr uint32_t kTextCommand = 15; // byte: 0x64 OR the flags below
constexpr uint32_t kTextCursorX = 16;  // int16: fixed-pitch output's cursor
constexpr uint32_t kTextCursorY = 18;  // int16
constexpr uint32_t kTextLink = 20;     // the packet the next fixed-pitch glyph is linked after
constexpr uint32_t kTextSizeClut = 24; // 16 bits: the current size's palette
constexpr uint32_t kTextSize = 26;     // 16 bits: the current size, 0-3
constexpr uint32_t kTextPitchOffset = 28;  // int16: the next fixed-pitch glyph's x from the cursor
constexpr uint32_t kTextPitch = 30;    // 16 bits: fixed-pitch output's step

constexpr uint32_t kGlyphCommand = 0x64;    // textured sprite, colour-modulated, opaque
constexpr uint32_t kGlyphSemi = 0x02;       // semi-transparent glyphs
constexpr uint32_t kGlyphRaw = 0x01;        // texture as it is, colour ignored
constexpr uint32_t kNeutral = 0x808080;     // the colour that leaves the texture unchanged
constexpr uint32_t kColourMask = 0xFFFFFF;
