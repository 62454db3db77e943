// The hooks on the race executable's car motion: the player controls
// (game/tamain/race/controls.cpp) and the car dynamics body
// (game/tamain/physics/dynamics.cpp). Each gets the guest registers as the
// routine takes them and its translated body, which it runs exactly once.
#pragma once

#include "runtime/cpu.h"

// The player controls (a0 the car, a1 the control record, a2 the mode): the
// host's analogue levels go into player 1's record first, the car's motion
// is measured after the body.
void hook_car_controls(CPU* cpu, NativeFn body);

// The car dynamics body (tamain_8005dc38): entered with the body's registers
// (a0 = the first CarRecord, a1 = the car count) and the body, which it runs
// once with those registers before it returns; the per-car loop relies on
// every car having moved by then. Its steadier braking rescales the wheel
// loads of human-driven cars first: it must stop at six records, the race's,
// however large a1 is.
void hook_car_dynamics(CPU* cpu, NativeFn body);
