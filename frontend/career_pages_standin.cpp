// Least stand-in until the HD career map input lands: the map input runs as
// the game has it, once, with the registers as they came.
#include "frontend/career_pages.h"

void hook_ta_map_input(CPU* cpu, NativeFn body) { body(cpu); }
