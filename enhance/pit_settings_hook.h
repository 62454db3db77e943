// The restart patch's hook on the race executable's pit settings entry
// (a0 = the mode): right after a restart from the pause menu it returns 0
// once without running the menu; otherwise the body runs and its v0 is the
// result.
#pragma once

#include "runtime/cpu.h"

void hook_pit_settings(CPU* cpu, NativeFn body);
