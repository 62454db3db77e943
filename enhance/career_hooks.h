// The autosave's hooks on the career executable's conversions of its career
// state: garage in and out at its start and exit, the conversion of an image
// to the working form, and the unpack of a card save. Each gets the guest
// registers as the routine takes them (a0 = the image for the conversion and
// the unpack) and its translated body, which it runs exactly once; then it
// notes which form the career state is in. The game relies on nothing else.
#pragma once

#include "runtime/cpu.h"

void hook_garage_in(CPU* cpu, NativeFn body);    // the career state now in the working form
void hook_garage_out(CPU* cpu, NativeFn body);   // now in the saved form
void hook_garage_dec(CPU* cpu, NativeFn body);   // the working form when a0 is the career state
void hook_save_unpack(CPU* cpu, NativeFn body);  // the working form
