/*
 * Counts each pass through the hook, then runs the body; the count has no reset, so compare it
 * before and after.
 */
#include "enhance/draw_sections_hook.h"
#include "tests/fakes/fakes.h"

namespace {
int runs = 0;
}  // namespace

void hook_draw_sections(CPU* cpu, NativeFn body) {
  ++runs;
  body(cpu);
}

int draw_sections_fake_hook_runs() { return runs; }
