// The licence briefing's back button: a brief left while the player has
// not decided ends the briefing session and is held by the HD brief page.
#pragma once

#include "runtime/cpu.h"

// The briefing's input (v0 the player's choice, 0 while undecided).
void hook_brief_input(CPU* cpu, NativeFn body);
