// The HD screens' hooks on the race executable's screens after a paid
// result: the loader's run, the race prize screen's drawing, the
// championship screen's drawing and the new-car screen's drawing. Each runs
// the game's body `body` once.
#pragma once

#include "runtime/cpu.h"

// The result loader (kind, place, prize, credits, flags).
void hook_race_prize_run(CPU* cpu, NativeFn body);
// The race prize screen's drawing: notes the work record for the redraw.
void hook_race_prize(CPU* cpu, NativeFn body);
// The championship screen's drawing: notes the work record for the redraw.
void hook_champion(CPU* cpu, NativeFn body);

// The new-car screen's drawing (the record in use named by its cell): notes
// the screen's timer and kind for the redraw.
void hook_new_car(CPU* cpu, NativeFn body);
