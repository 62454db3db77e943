// The HD title screen's hook on taos's title input routine.
#pragma once

#include "runtime/cpu.h"

// Runs the title's input routine `body` once for this frame, after playing
// the menu's move sound when the HD title has asked for one.
void hook_title_input(CPU* cpu, NativeFn body);
