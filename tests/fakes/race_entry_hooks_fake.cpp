/*
 * Logs the two race entry hooks by full function name in one list, then runs the body each wraps;
 * the list keeps call order until the reset.
 */
#include "frontend/race_entry_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> entered;

void enter(const char* hook, CPU* cpu, NativeFn body) {
  // Logged first, so hooks entered within the body come after.
  entered.push_back(hook);
  body(cpu);
}
}  // namespace

void hook_opponent_records(CPU* cpu, NativeFn body) { enter("hook_opponent_records", cpu, body); }
void hook_pick_opponents(CPU* cpu, NativeFn body) { enter("hook_pick_opponents", cpu, body); }

const std::vector<std::string>& race_entry_hooks_fake_entered() { return entered; }
void race_entry_hooks_fake_reset() { entered.clear(); }
