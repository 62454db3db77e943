// Least stand-in for the showroom hooks until the HD front end's land: the
// game's own bodies.
#include "frontend/showroom_hooks.h"

void hook_showroom_car(CPU* cpu, NativeFn body) { body(cpu); }
void hook_showroom_draw(CPU* cpu, NativeFn body) { body(cpu); }
