// Least stand-in until the HD screens' captures land: the game's own
// menu, list input, big text and keyboard, nothing noted or changed.
#include "frontend/hd_menu_hooks.h"

void hook_gen_menu(CPU* cpu, NativeFn body) { body(cpu); }
void hook_list_input(CPU* cpu, NativeFn body) { body(cpu); }
void hook_big_text(CPU* cpu, NativeFn body) { body(cpu); }
void hook_card_keyboard(CPU* cpu, NativeFn body) { body(cpu); }
