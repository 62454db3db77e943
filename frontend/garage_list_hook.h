// The HD garage list's hook on the career's list pick: on the garage page it
// may put the car the player chose on the HD list (a garage index below the
// car count, chosen within the last two frames) in a0; then it runs the
// game's body `body` once.
#pragma once

#include "runtime/cpu.h"

void hook_ta_list_pick(CPU* cpu, NativeFn body);
