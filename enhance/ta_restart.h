// The restart patch: the "Restart" entry of the in-race pause menu.
#pragma once

// True shows "Restart" in the pause menu. Set by the settings load from
// game.restart_option and cleared by both preservation modes.
extern bool g_pause_restart;
