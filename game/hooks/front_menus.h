// The HD front end's hooks on taos's menu framework: the list input, the
// GenMenu reset and the menu sprite, each run around the game's own body.
#pragma once

#include "runtime/cpu.h"

// Runs the list input body `body` (a0 = GenMenu, a1 = controller record)
// after the front end's queued sound effect; its v0 is the screens' result.
void hook_menu_input(CPU* cpu, NativeFn body);

// Runs the GenMenu reset body `body` (a0 = GenMenu) after the front end's
// queued sound effect and its additions to the arcade menu.
void hook_menu_draw(CPU* cpu, NativeFn body);

// Runs the sprite body `body` (a0 = sprite descriptor, a1 = entry, a2 = x,
// a3 = y, stack +16 = grey), or the front end's own picture in its place.
void hook_menu_sprite(CPU* cpu, NativeFn body);
