// The HD front end's hooks on the arcade showroom: the car display step and
// the car view. Each runs the game's body (its second argument) in the end;
// the custom race panel substitutes the view's angle and flags first.
#pragma once

#include "runtime/hooks.h"

void hook_showroom_car(CPU* cpu, NativeFn body);
void hook_showroom_draw(CPU* cpu, NativeFn body);
