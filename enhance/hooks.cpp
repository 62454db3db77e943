// The race enhancements' per-frame step; the enhancements come later.
#include "runtime/hooks.h"

void hooks_vblank() {}
void autosave_tick() {}
