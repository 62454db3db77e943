// The overlay's glyph atlas: the portable packing and ink analysis, and the
// platform's rasterisation of a system font into it (GDI on Windows, a fixed
// synthetic font elsewhere).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kAtlasSize = 2048;
constexpr int kCellHeight = 192;
constexpr int kCellMargin = 52;      // the character is drawn this far into its cell
constexpr int kCellPadding = 104;    // a cell is this much wider than its character
constexpr int kAtlasLastRow = 1856;  // the last row top at which a cell still fits

// One glyph's cell, in atlas pixels.
struct HudGlyphRec {
  int32_t x = 0, y = 0;
  int32_t cell_w = 0;
  int32_t margin = 0;
  int32_t advance = 0;
  int32_t ink_left = 0, ink_right = 0;
  uint8_t has_ink = 0;
};

// The built atlas: coverage pixels, a record per character code (32 to 126
// filled) and the metrics m0 digit top, m1 digit bottom, m2 capital top,
// m3 x-height top, m4 baseline, in cell pixels.
struct HudFont {
  std::vector<uint8_t> pixels;  // kAtlasSize * kAtlasSize bytes, row by row
  HudGlyphRec glyphs[127];
  float m[5] = {0, 1, 0, 0, 1};
};

// The faces tried in order: variant 0 italic, variant 1 upright.
extern const char* const italic_faces[3];
extern const char* const narrow_faces[2];

// Places the cells of characters 32 to 126 from their widths (widths[c - 32]),
// row by row; a full atlas logs once and leaves the rest empty. Gives the
// number of characters placed.
int hud_font_pack(const int32_t (&widths)[95], HudGlyphRec (&glyphs)[127]);
// The ink of every cell, the digit band and the letter heights; false when the
// digits hold no ink.
bool hud_font_analyse(HudFont& font);

// The platform's rasterisation: the first of `faces` that the system really
// has (logged), measured, packed with hud_font_pack and drawn white at 150
// pixels, italic when asked; false when no face matches.
bool hud_font_raster(const std::vector<std::string>& faces, bool italic, HudFont& out);

// The whole build for a variant: its face list, the rasterisation, the analysis.
bool hud_font_build(int variant, HudFont& out);
// Tests: a face list used by every variant in place of the built-in ones (an
// empty list gives the built-in ones back).
void hud_font_faces_for_tests(const std::vector<std::string>& faces);
