// Least stand-in until the HD career screens land: the page frame step and
// the map input run as the game has them, once, with the registers as they
// came.
#include "frontend/career_pages.h"

void hook_ta_page(CPU* cpu, NativeFn body) { body(cpu); }
void hook_ta_map_input(CPU* cpu, NativeFn body) { body(cpu); }
