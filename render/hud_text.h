// HD text for the game's glyphs: where it takes its glyphs and metrics.
#pragma once
#include <cstdint>

#include "render/hud_overlay.h"

// A glyph table in place of the overlay's atlas, characters 32 to 126.
struct TextFont {
  FontGlyph glyphs[95] = {};
  uint8_t present[95] = {};
  FontMetrics metrics;
};

// Tests: the HD text takes its glyphs and metrics from `font` instead of the
// renderer's overlay (null: the overlay again).
void hd_text_font_for_tests(const TextFont* font);
