// The HD screens' hooks on the race executable's licence after-race
// screens: the prize screen's drawing, the post-test menu's drawing and the
// records screen's table of one test. Each notes what the HD redraws need
// and runs the game's body `body` once.
#pragma once

#include "runtime/cpu.h"

// The prize screen (the award text word 0x801f300c, the award byte, the
// frame counter 0x801f3032).
void hook_prize(CPU* cpu, NativeFn body);

// The post-test menu (the licence class and test bytes; the chosen test and
// the class's test count of the work record).
void hook_post_test(CPU* cpu, NativeFn body);

// The records' table of one test (stack +16 the test, +24 its table).
void hook_records(CPU* cpu, NativeFn body);
