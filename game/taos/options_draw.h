// The drawing calls the options menu's pages share: the menu's palette and
// pulse, the text state's colour and font, texts through the big-text entry
// or straight to the string routine, sprites and lines. Screen positions go
// to the game as one word, x in the low half and y in the high half.
#pragma once

#include "runtime/cpu.h"

#include <cstdint>

namespace options_draw {

inline uint32_t grey(uint32_t g) { return (g & 0xFF) * 0x010101; }
inline uint32_t xy(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

uint32_t palette(CPU* cpu, uint32_t k, uint32_t g);
uint32_t pulse(CPU* cpu, uint32_t g);
void colour(CPU* cpu, uint32_t c);
void font(CPU* cpu, uint32_t size);
int32_t width(CPU* cpu, uint32_t size, uint32_t text);
// The menu's texts, through the big-text entry (no spacing).
void text(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t t);
// The columns' texts, straight to the string routine.
void string(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t t);
void sprite(CPU* cpu, uint32_t desc, uint32_t e, int32_t x, int32_t y, uint32_t g);
// The two corner words at `at`, for the line, outline and fill routines.
void corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One line between two points, the points in the two words at `at`.
void line(CPU* cpu, uint32_t e, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c);

}  // namespace options_draw
