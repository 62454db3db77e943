/*
 * Counts each pass through the hook, then runs the body; the count has no reset, so compare it
 * before and after.
 */
#include "enhance/pit_settings_hook.h"
#include "tests/fakes/fakes.h"

namespace {
int runs = 0;
}  // namespace

void hook_pit_settings(CPU* cpu, NativeFn body) {
  ++runs;
  body(cpu);
}

int pit_settings_fake_hook_runs() { return runs; }
