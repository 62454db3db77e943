// Least stand-in until the HD front end's menu hooks land: the game's own
// list input, GenMenu reset and sprite, nothing queued or replaced.
#include "frontend/fe_menu.h"

void hook_menu_input(CPU* cpu, NativeFn body) { body(cpu); }
void hook_menu_draw(CPU* cpu, NativeFn body) { body(cpu); }
void hook_menu_sprite(CPU* cpu, NativeFn body) { body(cpu); }
