// The hooks on the shared text routines (game/common/text/): the font size,
// the cursor, one fixed-pitch character and a proportional string, where the
// race HUD capture notes what the game writes. Each gets the guest registers
// as the routine takes them and its translated body, which it runs exactly
// once; the game relies on nothing else of them.
#pragma once

#include "runtime/cpu.h"

// Text: the font size (a0), the cursor, one fixed-pitch character (a0) and
// a proportional string (x in a2, y in a3, the string at sp + 16).
void hook_font_size(CPU* cpu, NativeFn body);
void hook_text_cursor(CPU* cpu, NativeFn body);
void hook_text_putc(CPU* cpu, NativeFn body);
void hook_text_string(CPU* cpu, NativeFn body);
