// The career executable's redrawn home page: the town map with its sixteen
// places, the game's pointer and the credits, car and place panels; and the
// two small drawings other career pages share, the place icons and the
// credit amount.
#pragma once
#include <string>

#include "frontend/fe_canvas.h"

// What a place is: its icon, colours and description.
enum PlaceKind : int { kPlaceHome, kPlaceExit, kPlaceRace, kPlaceWash, kPlaceDealer, kPlaceTest, kPlaceLicence };

void ta_home(FeCanvas& c);

// The round icon of a place kind centred at (x, y), radius r, output pixels;
// alpha 0 to 255 scales every colour's. A kind above 6 is a plain white disc.
void place_icon(FeCanvas& c, PlaceKind kind, float x, float y, float r, int alpha);
// The exit place's icon, for the career pages' exit links.
void fe_ta_exit_icon(FeCanvas& c, float x, float y, float r, int alpha);

// "1,234,567 Cr.".
std::string credits_text(unsigned amount);
std::string fe_credits_text(unsigned amount);
