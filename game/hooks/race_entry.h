// The front end's hooks on the race executable's entry code: the custom
// race's opponents and the HD prize screen's car. Each is entered with the
// registers of the game's routine `body`, always runs it, and leaves its v0.
#pragma once

#include "runtime/cpu.h"

// The opponents' parameter blocks (a0 the CarDataBlock, a1 the section):
// the custom race may set a1 to 1 for a chosen car that races.
void hook_opponent_records(CPU* cpu, NativeFn body);
// The opponent pick: the body first, then the custom race's own opponents
// from pick list entry 1 on.
void hook_pick_opponents(CPU* cpu, NativeFn body);
// The prize car (a0 its code text): a car the prize award added (ra
// kPrizeAwardReturn, the prize award's call at 0x80022ea8, v0 non-zero) is
// kept for the HD prize screen.
void hook_prize_car_add(CPU* cpu, NativeFn body);
