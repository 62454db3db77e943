// The whole-track patch's hooks on the race executable's draw-sections
// driver (a0 the view record, a1 the ordering table, a2 the pass): it may
// point the camera's section at a longer list of its own for one run of the
// body; the body's v0 (the object groups to draw) is the result; and on its
// per-frame primitive-buffer switch (a0 the buffer), where the frame's
// widescreen projection is chosen, the last frame's captures committed and
// the packets moved to the extension RAM's buffers.
#pragma once

#include "runtime/cpu.h"

void hook_draw_sections(CPU* cpu, NativeFn body);
void hook_prim_buffer(CPU* cpu, NativeFn body);
