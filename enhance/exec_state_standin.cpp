// The least per-executable state of the race patches until they exist: what
// an executable switch resets, and the HUD capture's commit.
#include "enhance/exec_state.h"

void ta_hud_reset() {}
void ta_hud_commit(uint64_t) {}
void ta_sky_exec() {}
void ta_controls_exec() {}
void ta_restart_exec() {}
