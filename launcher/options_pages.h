// The HD settings pages' per-frame work, as the host frame calls it, and
// their hook on the game's options input.
#pragma once

#include "runtime/cpu.h"

void options_pages_frame();

// Runs the options input body `body` (taos's options menu), after what the
// settings pages have queued for it.
void hook_options_input(CPU* cpu, NativeFn body);
