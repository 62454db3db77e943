// Least stand-in until the autosave lands: each body as it is.
#include "enhance/career_hooks.h"

void hook_garage_in(CPU* cpu, NativeFn body) { body(cpu); }
void hook_garage_out(CPU* cpu, NativeFn body) { body(cpu); }
void hook_garage_dec(CPU* cpu, NativeFn body) { body(cpu); }
void hook_save_unpack(CPU* cpu, NativeFn body) { body(cpu); }
