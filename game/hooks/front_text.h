// The HD front end's hook on taos's text: what the game's glyph loop draws,
// told to the front end string by string.
#pragma once

#include "runtime/cpu.h"

// Runs the glyph loop `body` (taos's front-end text) and notes the string
// it drew and its glyphs for the HD front end.
void hook_front_text(CPU* cpu, NativeFn body);
