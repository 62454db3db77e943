// Least stand-in until the whole-track patch lands: the game's own lists.
#include "enhance/draw_sections_hook.h"

void hook_draw_sections(CPU* cpu, NativeFn body) { body(cpu); }
