// The restart patch: the "Restart" entry of the in-race pause menu. Choosing
// it runs the pit entry's action; the settings screen that follows is
// skipped once and the race set-up is run again as a time trial's, the
// race's own kind put back at its teardown. Its hooks are in
// game/hooks/pause.h.
#pragma once

#include <cstdint>

#include "runtime/cpu.h"
// Its switch, g_pause_restart, is the settings' own.
#include "settings/config.h"

namespace ta_restart {
// Restart was chosen and the settings screen is still to be skipped.
extern bool restart_pending;
// -1 idle; kSkipped once the settings screen was skipped; 0-255 the race
// kind saved while the restarted race runs.
extern int32_t restart_full;
constexpr int32_t kIdle = -1, kSkipped = 256;
}  // namespace ta_restart

// Rebuilds the pause list in extension RAM with Restart before every item 3
// (or without it, once the option is off) and points the game at it.
void add_restart();
// Lends item 8 the text "Restart" while the menu is laid out or drawn (on),
// and gives the race presets' first word back (off).
void pause_draw_names(bool on);
