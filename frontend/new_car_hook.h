// The HD screens' hook on the race executable's new-car screen drawing:
// notes the screen's timer and kind for the redraw and runs the game's body
// `body` once.
#pragma once

#include "runtime/cpu.h"

// The new-car screen's drawing (the record in use named by its cell).
void hook_new_car(CPU* cpu, NativeFn body);
