// The HD front end's hooks on the arcade showroom: the car loader and the
// car view. Each runs the game's body (its second argument) in the end; in
// a custom race the loader's record is first pointed at the panel's car,
// and the view runs unchanged.
#pragma once

#include "runtime/cpu.h"

void hook_showroom_car(CPU* cpu, NativeFn body);
void hook_showroom_draw(CPU* cpu, NativeFn body);
