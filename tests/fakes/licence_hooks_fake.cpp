/*
 * Logs the three licence hooks by full function name in one shared list, then runs the body each
 * wraps; the list keeps call order until the reset.
 */
#include "frontend/licence_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> entered;

void enter(const char* hook, CPU* cpu, NativeFn body) {
  // Logged first, so the entry is there even while the body runs.
  entered.push_back(hook);
  body(cpu);
}
}  // namespace

void hook_prize(CPU* cpu, NativeFn body) { enter("hook_prize", cpu, body); }
void hook_post_test(CPU* cpu, NativeFn body) { enter("hook_post_test", cpu, body); }
void hook_records(CPU* cpu, NativeFn body) { enter("hook_records", cpu, body); }

const std::vector<std::string>& licence_hooks_fake_entered() { return entered; }
void licence_hooks_fake_reset() { entered.clear(); }
