/*
 * Logs the three race view hooks by name with the return address each was entered with, then runs
 * the body, so a test can check the call site.
 */
#include "enhance/race_view_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<RaceViewHookEntry> entered;

void enter(const char* hook, CPU* cpu, NativeFn body) {
  // Read before the body, whose own calls may change ra.
  entered.push_back({hook, cpu->ra()});
  body(cpu);
}
}  // namespace

void hook_race_scene(CPU* cpu, NativeFn body) { enter("hook_race_scene", cpu, body); }
void hook_sky(CPU* cpu, NativeFn body) { enter("hook_sky", cpu, body); }
void hook_sky_fill(CPU* cpu, NativeFn body) { enter("hook_sky_fill", cpu, body); }

const std::vector<RaceViewHookEntry>& race_view_hooks_fake_entered() { return entered; }
void race_view_hooks_fake_reset() { entered.clear(); }
