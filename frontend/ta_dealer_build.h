// The dealer pages' HD redraw, tried first for every redrawn career page.
#pragma once

#include "frontend/fe_canvas.h"

// Draws the current dealer, used-car or tuning-shop page and answers true;
// answers false, drawing nothing, on any other page.
bool ta_dealer_build(FeCanvas& c);
