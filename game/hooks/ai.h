// The smart AI's hooks on the race executable's AI routines
// (game/tamain/course/). Each gets the guest registers as the routine takes
// them (a0 = the car object, the CarRecord + 40) and its translated body,
// which it runs exactly once.
#pragma once

#include "runtime/cpu.h"

// The driving step: aims the car off its line (wander, passing, room,
// defence) before the body, caps its speed after it.
void hook_ai_drive(CPU* cpu, NativeFn body);
// The target: the body's vector to the target point (words at a2, a3)
// moved sideways by the car's offset, within the band the other lines span.
void hook_ai_target(CPU* cpu, NativeFn body);
// The brake point: the car's braking value shrunk while the body runs, the
// further off its line, the more.
void hook_ai_brake_point(CPU* cpu, NativeFn body);
// The corner speed: lowered after the body by the car's offset.
void hook_ai_corner_speed(CPU* cpu, NativeFn body);
