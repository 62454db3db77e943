// The race pages' HD redraw, tried after the dealer pages'.
#pragma once

#include "frontend/fe_canvas.h"

// Draws the current race, event, garage or related page and answers true;
// answers false, drawing nothing, on any other page.
bool ta_race_build(FeCanvas& c);
