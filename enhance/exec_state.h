// What an executable switch resets of the race enhancements' state.
#pragma once
#include <cstdint>

// The race patches' track frame mark; a switch puts it back to -1.
extern int64_t track_vblank;
void ta_hud_reset();
void ta_sky_exec();
void ta_controls_exec();
void ta_restart_exec();
