// Least stand-in until the custom race and the HD prize screen land: the
// game's routines as they are.
#include "frontend/race_entry_hooks.h"

void hook_opponent_records(CPU* cpu, NativeFn body) { body(cpu); }
void hook_pick_opponents(CPU* cpu, NativeFn body) { body(cpu); }
void hook_prize_car_add(CPU* cpu, NativeFn body) { body(cpu); }
