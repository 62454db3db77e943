/*
 * Logs each dealer navigation as name and direction, such as "dealer_nav 2", and answers from a
 * table of four planted values.
 */
#include "frontend/ta_screens.h"
#include "tests/fakes/fakes.h"

namespace {
int dealer_nav[4] = {-1, -1, -1, -1};
std::vector<std::string> calls;

int nav(const int (&answers)[4], const char* name, int direction) {
  calls.push_back(std::string(name) + " " + std::to_string(direction));
  // A direction outside 0 to 3 is still logged but answers -1, like an unplanted one.
  return direction >= 0 && direction < 4 ? answers[direction] : -1;
}
}  // namespace

int ta_dealer_nav(int direction) { return nav(dealer_nav, "dealer_nav", direction); }

void ta_screens_fake_nav(const int (&dealer)[4]) {
  for (int d = 0; d < 4; ++d) dealer_nav[d] = dealer[d];
}
const std::vector<std::string>& ta_screens_fake_calls() { return calls; }
void ta_screens_fake_reset() {
  ta_screens_fake_nav({-1, -1, -1, -1});
  calls.clear();
}
