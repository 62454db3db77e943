// What an executable switch resets of the race enhancements' state, the
// track frame mark the front end reads, and the captures' once-a-frame
// commits.
#pragma once
#include <cstdint>

// The frame number at which the race executable last drew its course
// sections; -1 from an executable switch until it draws them again.
int64_t ta_track_last_vblank();
// At an executable switch: the mark back to -1, the widescreen projection
// off, the race HUD capture cleared.
void ta_track_vblank_reset();
void ta_hud_reset();
// At the start of frame `frame`'s primitive-buffer set-up: what the race HUD
// and the lamp flares recorded while the last frame was built becomes what
// the GPU asks about.
void ta_hud_commit(uint64_t frame);
void ta_lamps_commit();
void ta_sky_exec();
void ta_controls_exec();
void ta_restart_exec();
