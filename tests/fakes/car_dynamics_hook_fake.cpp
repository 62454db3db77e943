/*
 * Counts each pass through the hook, then runs the body; the count has no reset, so compare it
 * before and after.
 */
#include "enhance/car_dynamics_hook.h"
#include "tests/fakes/fakes.h"

namespace {
int hook_runs = 0;
}

void hook_car_dynamics(CPU* cpu, NativeFn body) {
  ++hook_runs;
  body(cpu);
}

int car_dynamics_fake_hook_runs() { return hook_runs; }
