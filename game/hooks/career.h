// The hooks on the career executable (game/tamenu/): the autosave's on its
// conversions of the career state, and the HD career screens' on its page
// engine and its list pick. Each gets the guest registers as the routine
// takes them and the routine's translated body.
#pragma once

#include "runtime/cpu.h"

// The autosave's hooks on the career executable's conversions of its career
// state: garage in and out at its start and exit, the conversion of an image
// to the working form, and the unpack of a card save. Each gets the guest
// registers as the routine takes them (a0 = the image for the conversion and
// the unpack) and its translated body, which it runs exactly once; then it
// notes which form the career state is in. The game relies on nothing else.
void hook_garage_in(CPU* cpu, NativeFn body);    // the career state now in the working form
void hook_garage_out(CPU* cpu, NativeFn body);   // now in the saved form
void hook_garage_dec(CPU* cpu, NativeFn body);   // the working form when a0 is the career state
void hook_save_unpack(CPU* cpu, NativeFn body);  // the working form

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

// The HD garage list's hook on the career's list pick: on the garage page it
// may put the car the player chose on the HD list (a garage index below the
// car count, chosen within the last two frames) in a0; then it runs the
// game's body `body` once.
void hook_ta_list_pick(CPU* cpu, NativeFn body);
