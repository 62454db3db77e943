/*
 * Logs the four menu hooks under short names, without the hook_ prefix, and runs each one's body;
 * a test compares against "gen_menu", not "hook_gen_menu".
 */
#include "frontend/hd_menu_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> entered;
}  // namespace

void hook_gen_menu(CPU* cpu, NativeFn body) {
  entered.push_back("gen_menu");
  body(cpu);
}
void hook_list_input(CPU* cpu, NativeFn body) {
  entered.push_back("list_input");
  body(cpu);
}
void hook_big_text(CPU* cpu, NativeFn body) {
  // As in the others, the entry goes in before the body runs, so nested hooks are listed outermost
  // first.
  entered.push_back("big_text");
  body(cpu);
}
void hook_card_keyboard(CPU* cpu, NativeFn body) {
  entered.push_back("card_keyboard");
  body(cpu);
}

const std::vector<std::string>& hd_menu_hooks_fake_entered() { return entered; }
void hd_menu_hooks_fake_reset() { entered.clear(); }
