/*
 * Logs the map input hook, then runs its body; entries stay in call order until the reset.
 */
#include "frontend/career_pages.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> entered;
}  // namespace

void hook_ta_map_input(CPU* cpu, NativeFn body) {
  entered.push_back("map_input");
  body(cpu);
}

const std::vector<std::string>& career_pages_fake_entered() { return entered; }
void career_pages_fake_reset() { entered.clear(); }
