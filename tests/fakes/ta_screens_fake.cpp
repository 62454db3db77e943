#include "frontend/ta_screens.h"
#include "tests/fakes/fakes.h"

void ta_result_build(FeCanvas&) {}
void ta_prize_build(FeCanvas&) {}
void ta_race_prize_build(FeCanvas&) {}
void ta_champion_build(FeCanvas&) {}
void ta_new_car_build(FeCanvas&) {}
void ta_post_build(FeCanvas&) {}
void ta_records_build(FeCanvas&) {}
void ta_card_build(FeCanvas&) {}
void ta_files_build(FeCanvas&) {}
void ta_keyboard_build(FeCanvas&) {}
void ta_prerace_build(FeCanvas&) {}

// As the stand-in: no test drive.
void ta_garage_vblank() {}
bool ta_testdrive_active() { return false; }

namespace {
int dealer_nav[4] = {-1, -1, -1, -1};
std::vector<std::string> calls;

int nav(const int (&answers)[4], const char* name, int direction) {
  calls.push_back(std::string(name) + " " + std::to_string(direction));
  return direction >= 0 && direction < 4 ? answers[direction] : -1;
}
}  // namespace

int ta_dealer_nav(int direction) { return nav(dealer_nav, "dealer_nav", direction); }
void ta_menu_se(int n) { calls.push_back("menu_se " + std::to_string(n)); }
void ta_garage_cpu(CPU*) { calls.push_back("garage_cpu"); }

void ta_screens_fake_nav(const int (&dealer)[4]) {
  for (int d = 0; d < 4; ++d) dealer_nav[d] = dealer[d];
}
const std::vector<std::string>& ta_screens_fake_calls() { return calls; }
void ta_screens_fake_reset() {
  ta_screens_fake_nav({-1, -1, -1, -1});
  calls.clear();
}
