// Least stand-in until the HD screens' capture lands: the game's own
// drawing, nothing noted.
#include "frontend/licence_hooks.h"

void hook_prize(CPU* cpu, NativeFn body) { body(cpu); }
void hook_post_test(CPU* cpu, NativeFn body) { body(cpu); }
void hook_records(CPU* cpu, NativeFn body) { body(cpu); }
