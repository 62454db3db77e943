// What the other career pages ask of the garage pages: the test-drive offer
// that opens over a car's information page, and the garage list the race
// pages' garage page shows.
#pragma once

#include "frontend/fe_canvas.h"

// The test-drive offer is open over a car's information page.
bool ta_testdrive_open();
// Draws the test-drive offer (its course choice and notices) over the page.
void ta_testdrive_draw(FeCanvas& c);
// The garage page's body: the sorted list of the player's cars and the car
// under its cursor; `focused` while the game's cursor is on the list.
void ta_garage_build(FeCanvas& c, bool focused);
// The garage slot of the car the game's garage-car page shows, or -1.
int ta_garage_car_index();
