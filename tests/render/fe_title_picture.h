// The HD title screen checked as a picture, shared by the recording device's
// test and the Direct3D 11 device's: the screen at 1920 x 1080 (scale 1,
// band 0 to 1920) one second after it came up, with two synthetic news items
// (the first with a picture of known size, not yet decoded), the game's
// cursor on Arcade Mode, and the picture its rules give, the HD art missing.
#pragma once
#include <string>
#include <vector>

#include "frontend/fe_ops.h"
#include "tests/render/overlay_raster.h"

std::vector<FeOp> fe_title_picture_ops();
void fe_title_picture_check(const RasterFrame& got, int tolerance, const std::string& stem);
// Forgets the news and the title's state the picture's list set up.
void fe_title_picture_forget();
