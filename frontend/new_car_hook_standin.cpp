// Least stand-in until the HD screens' capture lands: the game's own
// new-car screen drawing, nothing noted.
#include "frontend/new_car_hook.h"

void hook_new_car(CPU* cpu, NativeFn body) { body(cpu); }
