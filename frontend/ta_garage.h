// What the other career pages ask of the garage pages: the test-drive offer
// that opens over a car's information page, and the garage list the race
// pages' garage page shows.
#pragma once

#include <string>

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

// The garage's entry rules by an event's entry link ("CHAMP_SFF"): the rule
// as the event pages state it ("" for none), and whether the car in garage
// slot `slot` may enter; `why`, when given, says why not.
std::string ta_entry_rule(const std::string& link);
bool ta_entry_ok(const std::string& link, int slot, std::string* why);

// The event page's YOUR CAR box for the event whose entry link is `link`,
// in (x0, y0)-(x1, y1) (canvas pixels).
void ta_event_car(FeCanvas& c, const std::string& link, float x0, float y0, float x1, float y1);
// The event car pick is open over the event page, which then leaves out
// its own prompt bar; ta_event_pick_draw draws it.
bool ta_event_pick_open();
void ta_event_pick_draw(FeCanvas& c);
