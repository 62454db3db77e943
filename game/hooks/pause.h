// The restart patch's hooks on the race executable's pause menu, its pit
// settings entry and the race's teardown: the "Restart" entry of the in-race
// pause menu runs the pit entry's action, the settings screen that follows
// is skipped once and the race set-up is run again as a time trial's, the
// race's own kind put back at its teardown. Each gets the guest registers as
// the routine takes them and its translated body.
#pragma once

#include "runtime/cpu.h"

// The pause list's set-up (a0 the list, 0 the default), its layout, its
// input, and the race's teardown.
void hook_pause_list(CPU* cpu, NativeFn body);
void hook_pause_layout(CPU* cpu, NativeFn body);
void hook_pause_input(CPU* cpu, NativeFn body);
void hook_race_teardown(CPU* cpu, NativeFn body);

// The pit settings entry (a0 = the mode): right after a restart from the
// pause menu it returns 0 once without running the menu; otherwise the body
// runs and its v0 is the result.
void hook_pit_settings(CPU* cpu, NativeFn body);
