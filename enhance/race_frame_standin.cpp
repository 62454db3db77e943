// The race enhancements' per-frame steps; the enhancements come later.
#include "enhance/race_frame.h"

void hooks_vblank() {}
