// Least stand-in until the HD front end's course screen lands: the game's
// routines as they are.
#include "frontend/course_hooks.h"

void hook_fe_time_text(CPU* cpu, NativeFn body) { body(cpu); }
void hook_fe_small_text(CPU* cpu, NativeFn body) { body(cpu); }
