// The arcade executable's text screens redrawn from the captured text.
#pragma once
#include "frontend/fe_canvas.h"

void text_screen(FeCanvas& c);
