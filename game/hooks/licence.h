// The hooks on the race executable's licence tests: the award step of the
// judge, the briefing's input, and the after-race screens (the prize
// screen's drawing, the post-test menu's drawing and the records screen's
// table of one test). Each gets the guest registers as the routine takes
// them and its translated body, which it runs exactly once.
#pragma once

#include "runtime/cpu.h"

// The licence test's award step: the targets raised by the tolerance for
// the step, lowered again after it.
void hook_lic_award(CPU* cpu, NativeFn body);

// The licence briefing's back button: a brief left while the player has not
// decided ends the briefing session and is held by the HD brief page.
// The briefing's input (v0 the player's choice, 0 while undecided).
void hook_brief_input(CPU* cpu, NativeFn body);

// The after-race screens' hooks note what the HD redraws need.
// The prize screen (the award text word 0x801f300c, the award byte, the
// frame counter 0x801f3032).
void hook_prize(CPU* cpu, NativeFn body);

// The post-test menu (the licence class and test bytes; the chosen test and
// the class's test count of the work record).
void hook_post_test(CPU* cpu, NativeFn body);

// The records' table of one test (stack +16 the test, +24 its table).
void hook_records(CPU* cpu, NativeFn body);
