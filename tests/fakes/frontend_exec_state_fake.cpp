/*
 * Logs each custom_race_exec call with the resident's name and what ta_track_last_vblank()
 * returned at that moment.
 */
#include "enhance/exec_state.h"
#include "frontend/exec_state.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<ExecResetEntry> entered;
}  // namespace

void custom_race_exec(const char* resident) {
  // The name must not be null, as it is joined to a string.
  entered.push_back({std::string("custom_race_exec ") + resident, ta_track_last_vblank()});
}

const std::vector<ExecResetEntry>& fe_exec_fake_entered() { return entered; }
void fe_exec_fake_reset() { entered.clear(); }
