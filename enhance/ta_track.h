// The whole track's part in the level-of-detail hook.
#pragma once

#include "runtime/cpu.h"

// The course-object driver's level choice (ra 0x8002f388): the game's
// level; during a whole-track object pass, an object the game drops is
// given its coarsest level, and its drawing's cycles are given back.
void ta_track_object_lod(CPU* cpu, NativeFn body);
