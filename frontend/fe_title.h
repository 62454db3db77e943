// The HD front end's hook on taos's title screen.
#pragma once

#include "frontend/fe_canvas.h"
#include "runtime/cpu.h"

// Runs the title's input routine `body` once for this frame, after playing
// the menu's move sound when the HD title has asked for one.
void hook_title_input(CPU* cpu, NativeFn body);

// The redrawn title screen.
void title_screen(FeCanvas& c);
