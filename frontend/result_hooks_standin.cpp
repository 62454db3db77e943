// Least stand-ins until the HD screens' capture lands: the game's own
// result loader and screen drawings, nothing noted.
#include "frontend/result_hooks.h"

void hook_race_prize_run(CPU* cpu, NativeFn body) { body(cpu); }
void hook_race_prize(CPU* cpu, NativeFn body) { body(cpu); }
void hook_champion(CPU* cpu, NativeFn body) { body(cpu); }
