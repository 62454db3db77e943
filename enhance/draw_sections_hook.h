// The whole-track patch's hook on the race executable's draw-sections
// driver (a0 the view record, a1 the ordering table, a2 the pass): it may
// point the camera's section at a longer list of its own for one run of the
// body; the body's v0 (the object groups to draw) is the result.
#pragma once

#include "runtime/cpu.h"

void hook_draw_sections(CPU* cpu, NativeFn body);
