// Least stand-in until the HD pre-race screen lands: the game's own parts
// table, nothing noted.
#include "frontend/prerace_hooks.h"

void hook_parts_table(CPU* cpu, NativeFn body) { body(cpu); }
void hook_parts_slider(CPU* cpu, NativeFn body) { body(cpu); }
