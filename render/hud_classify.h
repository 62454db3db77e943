// Recognition of what a game sprite shows: the HUD's words and pieces by a
// fingerprint of their texels, the ink of a glyph cell, and the characters of
// the arcade executable's text printer.
#pragma once
#include <cstdint>

#include "runtime/renderer.h"

// One recognised sprite.
struct HudItem {
  uint8_t kind = 0;
  uint8_t value = 0;             // kind 8: index into kTexts
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // relative to the drawing area; kind 8: the ink
  uint32_t colour = 0, colour2 = 0;      // kind 8: ink of the upper and lower half, 0xBBGGRR
  uint8_t ink = 0;                       // kind 8: the ink is mostly semi-transparent
};

// Where a glyph's ink lies within its box, and its colours.
struct GlyphInk {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // texels from the box's top-left; right, bottom exclusive
  uint32_t colour = 0, colour2 = 0;                  // upper and lower half, 0xBBGGRR
  uint8_t semi = 0;  // fewer than one in eight ink texels lacks bit 15
};

// One character of the text printer, with what was measured of its string.
struct TextGlyph {
  int32_t character = 0;
  float top = 0;       // texel rows from the cell top: capitals and digits (or x-height letters)
  float baseline = 0;  // texel rows from the cell top
  uint8_t lower_only = 0;
  int32_t string_index = 0;
  int32_t position = 0;
  int32_t length = 0;
  int32_t list_no = 0;
  const char* text = nullptr;  // length characters
  const float* ink_left = nullptr;   // per character, screen x; 1 > 0 when it has no ink
  const float* ink_right = nullptr;
};

// A fingerprint row: texel box size (one less than the sprite's), FNV-1a of its texels.
struct HudSig {
  uint8_t w, h;
  uint32_t fingerprint;
  uint8_t kind, value;
};

constexpr int kSigCount = 56;
constexpr int kTextCount = 28;
extern const HudSig kSigs[kSigCount];
extern const char* const kTexts[kTextCount];

// Fingerprints the texels of [left, right) x [top, bottom) of the state's page.
uint32_t hud_fingerprint(const RState& st, const uint16_t* vram, int left, int top, int right,
                         int bottom);
// Looks the sprite over the bounds (VRAM units) up in kSigs.
bool hud_classify(const RState& st, const uint16_t* vram, float x0, float y0, float x1, float y1,
                  HudItem& out);
// The same over another table (tests).
bool hud_classify_in(const HudSig* table, int rows, const RState& st, const uint16_t* vram,
                     float x0, float y0, float x1, float y1, HudItem& out);
bool glyph_ink(const RState& st, const uint16_t* vram, int left, int top, int right, int bottom,
               GlyphInk& out);
// The packet is a measured character of the text printer in guest RAM; its
// glyphs are measured in `vram`.
bool text_glyph(uint32_t packet, const uint16_t* vram, TextGlyph& out);
const char* hud_word_text(uint8_t index);
// The pause-menu words and the pit and demo words.
bool hud_word_screen(uint8_t value);
// Some word row has this texel box size.
bool hud_word_size(int w, int h);

// A colour of the game's ink (0xBBGGRR) scaled by a vertex colour, 128
// leaving it as it is; raw states keep the ink. Alpha is opaque.
uint32_t modulate_ink(uint32_t k, uint32_t vcol, bool raw);
