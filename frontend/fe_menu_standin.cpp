// Least stand-in until the HD front end's menu hooks land: the game's own
// list input and GenMenu reset, nothing queued.
#include "frontend/fe_menu.h"

void hook_menu_input(CPU* cpu, NativeFn body) { body(cpu); }
void hook_menu_draw(CPU* cpu, NativeFn body) { body(cpu); }
