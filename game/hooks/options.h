// The HD settings pages' hook on taos's options menu.
#pragma once

#include "runtime/cpu.h"

// Runs the options input body `body` (taos's options menu), after what the
// settings pages have queued for it.
void hook_options_input(CPU* cpu, NativeFn body);
