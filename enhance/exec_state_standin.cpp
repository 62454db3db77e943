// The least per-executable state of the race patches until they exist: what
// an executable switch resets.
#include "enhance/exec_state.h"

int64_t track_vblank = -1;
void ta_hud_reset() {}
void ta_sky_exec() {}
void ta_controls_exec() {}
void ta_restart_exec() {}
