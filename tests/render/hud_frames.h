// Capture records planted for the HD race HUD's tests: the capture's state
// back to a fresh start, and glyphs as the text hooks record them.
#pragma once
#include <cstdint>
#include <string>

#include "enhance/ta_hud_capture.h"

// A fresh capture: empty frames, outline and licence targets, no result
// list or choice seen, the HUD neither pulled to the edges nor widened.
void hud_frames_reset();

// A glyph of `role` in font size `size` over the sprite (x0, y0)-(x1, y1),
// in the neutral colour 0x808080.
ta_hud::Glyph glyph(char ch, uint8_t role, uint8_t size, int x0, int y0, int x1, int y1);

// The result list's line `text` as the game lays it out at y: characters 6
// wide and touching; ' ' leaves a 4-pixel gap (a space), '|' a 20-pixel one
// (the next cell).
void result_line(const std::string& text, int y, uint32_t colour = 0x00808080);
