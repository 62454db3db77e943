// The hook on the race executable's loading text, where the HD front end
// learns that a course is loading.
#pragma once

#include "runtime/cpu.h"

// The hook on the race executable's loading text: stamps the frame for the
// screen choice, then runs `body` with the registers as they came.
void hook_loading_text(CPU* cpu, NativeFn body);
