// Least stand-in until the HD front end lands: the title's input runs as the
// game has it.
#include "frontend/fe_title.h"

void hook_title_input(CPU* cpu, NativeFn body) { body(cpu); }
