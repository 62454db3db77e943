// What the dealer pages ask of the garage pages: the test-drive offer that
// opens over a car's information page.
#pragma once

#include "frontend/fe_canvas.h"

// The test-drive offer is open over a car's information page.
bool ta_testdrive_open();
// Draws the test-drive offer (its course choice and notices) over the page.
void ta_testdrive_draw(FeCanvas& c);
