// Placement of a built screen in the letterbox band of a window taller than 16:9.
#pragma once
#include "frontend/fe_canvas.h"

// Moves the canvas's list down by its top margin t, stretching the shapes
// that touch the band's top or bottom edge out to the window's; gives t.
float fe_place_band(FeCanvas& c);
