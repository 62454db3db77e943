// What the run time calls of the race enhancements.
#pragma once

void hooks_vblank();
// The autosave step, once per host frame (through the card's frame hook).
void autosave_tick();
