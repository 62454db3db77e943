// The race enhancements' hook on the car dynamics body (tamain_8005dc38):
// entered with the body's registers (a0 = the first CarRecord, a1 = the car
// count) and the body, which it runs once with those registers before it
// returns; the per-car loop relies on every car having moved by then. Its
// steadier braking rescales the wheel loads of human-driven cars first: it
// must stop at six records, the race's, however large a1 is.
#pragma once

#include "runtime/cpu.h"

void hook_car_dynamics(CPU* cpu, NativeFn body);
