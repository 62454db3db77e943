// The hooks on the race view: the scene drawing order, the sky routine, the
// horizon fill and the player's on-car camera. Each gets the guest registers
// as the routine takes them and its translated body, which it runs exactly
// once; the game relies on nothing else of them but what each line says.
#pragma once

#include "runtime/cpu.h"

// The scene of one view (a0 the view index): the body unchanged.
void hook_race_scene(CPU* cpu, NativeFn body);
// The sky of one view (a0 the view record, a1 the sky's ordering table):
// the body, then the view recorded for the HD sky.
void hook_sky(CPU* cpu, NativeFn body);
// The horizon fill (a0 the view record); from the mirror pass (ra
// 0x8002b7fc) it may first draw the whole sky into the mirror.
void hook_sky_fill(CPU* cpu, NativeFn body);
// The player's on-car view body (a0 the camera); the in-car eye point may
// move for the body's run.
void hook_race_camera(CPU* cpu, NativeFn body);
