// The course screen checked as a picture, shared by the recording device's
// test and the Direct3D 11 device's: the screen built on a 1920 x 1080 canvas
// (scale 1, band 0 to 1920) from a planted course menu, the texts the game
// drew (name, length, two records) and the map of "arcade_mini", and the
// picture its rules give, the map's strokes from a model of their smoothing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

// Plants the menu and the notes and builds the screen. `stem_named`: the
// course stems planted answer "arcade_mini" for the cursor (plant_course_stems);
// else the map the screen would draw is drawn after it on the same canvas,
// which gives the same picture (nothing the screen draws later overlaps it).
std::vector<FeOp> fe_course_picture_ops(bool stem_named);
void fe_course_picture_check(const RasterFrame& got, int tolerance, const std::string& stem);
