// Least stand-in until the HD garage list lands: the game's own pick, the
// position as the list screen gave it.
#include "frontend/garage_list_hook.h"

void hook_ta_list_pick(CPU* cpu, NativeFn body) { body(cpu); }
