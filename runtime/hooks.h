// What the run time calls of the race enhancements.
#pragma once

void hooks_vblank();
