/*
 * Logs the four card hooks under short names, without the hook_ prefix, and runs each one's body;
 * the log keeps call order until the reset.
 */
#include "frontend/hd_card_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> entered;
}  // namespace

void hook_card_choices(CPU* cpu, NativeFn body) {
  // Logged before the body, so a hook entered from inside it is listed after this one.
  entered.push_back("card_choices");
  body(cpu);
}
void hook_card_files(CPU* cpu, NativeFn body) {
  entered.push_back("card_files");
  body(cpu);
}
void hook_card_file_row(CPU* cpu, NativeFn body) {
  entered.push_back("card_file_row");
  body(cpu);
}

void hook_card_dialog(CPU* cpu, NativeFn body) {
  entered.push_back("card_dialog");
  body(cpu);
}

const std::vector<std::string>& hd_card_hooks_fake_entered() { return entered; }
void hd_card_hooks_fake_reset() { entered.clear(); }
