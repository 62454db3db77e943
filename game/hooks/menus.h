// The HD screens' hooks on the race executable's menus: the generic menu,
// the list input, the big text and the name keyboard's drawing. Each notes
// what the HD redraws need and runs the game's body `body` once; only the
// list input's may change the result afterwards.
#pragma once

#include "runtime/cpu.h"

// The generic menu (a1 = GenMenu); the calling screen told apart by ra.
void hook_gen_menu(CPU* cpu, NativeFn body);

// The list input (a0 = GenMenu, a1 = PadRecord); v0 the chosen item, which
// the post-test menu's list may answer with its "Exit" item.
void hook_list_input(CPU* cpu, NativeFn body);

// The big text (a1 x, a2 y, a3 string); the call site from ra, or from the
// word at sp + 24 when ra is the shifted big text's call.
void hook_big_text(CPU* cpu, NativeFn body);

// The name keyboard's drawing (a1 = NameKeyboard).
void hook_card_keyboard(CPU* cpu, NativeFn body);
