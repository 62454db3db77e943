/*
 * Logs each career hook by name with its first argument, then runs the body it wraps, so the
 * wrapped code still does its work.
 */
#include "enhance/career_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<CareerHookEntry> entered;

void enter(const char* hook, CPU* cpu, NativeFn body) {
  // a0 is read before the body runs, since the body may overwrite the register.
  entered.push_back({hook, cpu->a0()});
  body(cpu);
}
}  // namespace

void hook_garage_in(CPU* cpu, NativeFn body) { enter("hook_garage_in", cpu, body); }
void hook_garage_out(CPU* cpu, NativeFn body) { enter("hook_garage_out", cpu, body); }
void hook_garage_dec(CPU* cpu, NativeFn body) { enter("hook_garage_dec", cpu, body); }
void hook_save_unpack(CPU* cpu, NativeFn body) { enter("hook_save_unpack", cpu, body); }

const std::vector<CareerHookEntry>& career_hooks_fake_entered() { return entered; }
void career_hooks_fake_reset() { entered.clear(); }
