// The race enhancements' per-frame steps.
#pragma once

// Once per vertical blank, after the game's own handlers.
void hooks_vblank();
// The autosave step, once per host frame.
void autosave_tick();
