// The race executable's screens after a paid career race, redrawn: the race
// result with the prize money counted in (ta_race_prize_build), the series
// championship win (ta_champion_build) and the new car or bonus item won
// (ta_new_car_build), all declared in ta_screens.h. What the pages share and
// the tests check on their own is here.
//
// Positions and sizes are reference units of the 1920 x 1080 frame: (X, Y)
// lies at (left + X * scale, Y * scale) of the canvas.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/fe_canvas.h"

// 1ST, 2ND, 3RD, 4TH ... 11TH, 12TH, 13TH ... 21ST.
std::string ordinal(int n);
// The digits of max(n, 0) with a ',' before every group of three from the
// right: 1,234,567.
std::string commas(int64_t n);

// The celebration pages' frame: title, backdrop, header with `title`, the
// panel and its accent, then a new layer. Gives the panel's centre x, left,
// right, top and bottom.
void champ_frame(FeCanvas& c, const char* title, float& cx, float& x0, float& x1, float& top,
                 float& bottom);
// The gold glow of radius 0.8 r at (x, y) and its 18 slowly turning rays of
// length r, flattened to 0.62 vertically, at strength a (0 ... 1).
void champ_rays(FeCanvas& c, float x, float y, float r, float a);
