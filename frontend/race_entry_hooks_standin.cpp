// Least stand-in until the custom race lands: the game's routines as they
// are.
#include "frontend/race_entry_hooks.h"

void hook_opponent_records(CPU* cpu, NativeFn body) { body(cpu); }
void hook_pick_opponents(CPU* cpu, NativeFn body) { body(cpu); }
