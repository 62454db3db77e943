// The redrawn arcade course screen.
#pragma once
#include "frontend/fe_canvas.h"

void course_screen(FeCanvas& c);
