// Least stand-in until the HD title lands: the title's input runs as the game
// has it, and the redrawn title draws nothing.
#include "frontend/fe_title.h"

void hook_title_input(CPU* cpu, NativeFn body) { body(cpu); }
void title_screen(FeCanvas&) {}
