// The career executable's redrawn home page.
#pragma once
#include "frontend/fe_canvas.h"

void ta_home(FeCanvas& c);
