// The HD pre-race screen's hooks on the race executable's change-parts
// screens. The parts table's (a0 = ordering-table entry, a1 = PartsTable,
// the calling screen told apart by ra) notes the table, its rows and the
// category menu beside it for the HD page of the frame and runs the game's
// body `body` once; it writes no guest memory.
#pragma once

#include "runtime/cpu.h"

void hook_parts_table(CPU* cpu, NativeFn body);

// The slider of the car-settings page (a0 = ordering-table entry, a1 =
// SliderItem, a2 = x, a3 = y, stack +16 level, +20 focus): notes it for
// the HD page and runs the game's body once.
void hook_parts_slider(CPU* cpu, NativeFn body);
