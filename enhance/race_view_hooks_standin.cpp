// Least stand-in until the race view's enhancements land: the game's
// routines as they are.
#include "enhance/race_view_hooks.h"

void hook_race_scene(CPU* cpu, NativeFn body) { body(cpu); }
void hook_sky(CPU* cpu, NativeFn body) { body(cpu); }
void hook_sky_fill(CPU* cpu, NativeFn body) { body(cpu); }
