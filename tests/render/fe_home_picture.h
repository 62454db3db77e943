// The simulation home checked as a picture, shared by the recording device's
// test and the Direct3D 11 device's: the page built on a 1920 x 1080 canvas
// (scale 1, band 0 to 1920) from the planted career state of home_kit.h,
// and the picture it must give, painted from the page's own coordinates and
// colours. The HD pictures (backdrop, town map, logos) are not in the
// overlay's drawing and not in the picture.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

// Plants the state and builds the page (the prompt style must be the console's).
std::vector<FeOp> fe_home_picture_ops();
void fe_home_picture_check(const RasterFrame& got, int tolerance, const std::string& stem);
