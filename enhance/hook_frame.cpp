// The hook frame: the track frame mark, which gates the widescreen
// projection and tells the front end that the race picture has started.
#include "enhance/hook_frame.h"

#include "enhance/exec_state.h"
#include "settings/config.h"
#include "runtime/pgxp.h"

namespace {

// The frame of the last course-section drawing, -1 since the last switch.
int64_t track_vblank = -1;

// Gaps of up to this many frames without track drawing keep the projection.
constexpr uint64_t kWidescreenHold = 9;

}  // namespace

int64_t ta_track_last_vblank() { return track_vblank; }

void ta_track_vblank_reset() {
  track_vblank = -1;
  pgxp_set_ws_active(false);
  ta_hud_reset();
}

void ta_track_drawn(uint64_t frame) { track_vblank = int64_t(frame); }

void ta_widescreen_gate(uint64_t frame) {
  const bool on = g_cfg.widescreen == 1 && track_vblank != -1 &&
                  frame - uint64_t(track_vblank) < kWidescreenHold;
  pgxp_set_ws_active(on);
}
