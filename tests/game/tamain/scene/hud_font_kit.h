// The race executable's font set-up run on a synthetic font image, for the
// HUD's end-to-end tests: the file read stands in with the image packed;
// and the text module's glyph tables planted.
#pragma once

#include <cstdint>
#include <vector>

// The text module's tables by font size 0-3: 8-byte glyph records by code
// (u, v, width, height, left offset, top offset, advance, 0) and the
// addresses of the codes' kerning rows.
constexpr uint32_t kHudGlyphTables[4] = {0x800999dc, 0x8009be5c, 0x800a1d5c, 0x800a765c};
constexpr uint32_t kHudRowTables[4] = {0x8009ba5c, 0x800a195c, 0x800a725c, 0x800ad4dc};

// Uploads the 64 x 256 halfwords of `img` (palettes and 4-bit glyph texels)
// through the font set-up into texture-page slot `slot`.
void hud_font_upload(const std::vector<uint16_t>& img, uint32_t slot);

// Every code of every size a blank (no picture, the pen moved by `advance`)
// without kerning: every row address is `rows`, where 128 zero bytes go.
void hud_glyphs_blank(uint32_t rows, uint8_t advance);
// Code ch's glyph record in font size `size`.
void hud_glyph(int size, char ch, int u, int v, int w, int h, int left, int top, int advance);
