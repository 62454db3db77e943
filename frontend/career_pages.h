// The HD career screens' hooks on the page engine of the career executable:
// the page frame step and the map input. Each gets the guest registers as
// the routine takes them and the routine's translated body.
#pragma once

#include "runtime/cpu.h"

// The page frame step (a0 = ordering-table entry): runs the body once,
// first, with the registers as they came, then the HD screens' per-frame
// work. The career executable relies on nothing else.
void hook_ta_page(CPU* cpu, NativeFn body);

// The map input (a0 = PadRecord, a1 = controller): runs the body at most
// once with the same a0 and a1; the HD page navigation may take a d-pad
// press itself (the body then runs with the record's direction bits clear,
// put back afterwards) and put the pointer on another item through the
// PagePointer cells.
void hook_ta_map_input(CPU* cpu, NativeFn body);
