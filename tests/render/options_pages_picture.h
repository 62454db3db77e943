// The settings pages checked as pictures, shared by the recording device's
// test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1, band 0 to
// 1920) of the Racing Wheel page with Overall selected at 100 of 200 and of
// Button Mapping at its last row, both in edit mode. The panel, backdrop and
// texts are the text screen's own picture; judged by region are what the
// pages place on it: the slider's segments, the selection bar, the scroll
// triangles and the selector arrows, at the positions their game pixels give
// (x 960 + (gx - 160) 3.4, y 230 + (gy - 44) 3.4).
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class OptionsSheet {
  kRacingWheel,    // row 7, Overall, selected: 8 of 16 segments lit
  kButtonMapping,  // row 20, Reset to Defaults, selected: rows 12 to 20 in view
};

// Builds the page at frame 0 (the selector arrows at rest).
std::vector<FeOp> options_pages_picture_ops(OptionsSheet sheet);
// Writes the frame drawn from `ops` as a PNG named after `stem` and checks the regions.
void options_pages_picture_check(OptionsSheet sheet, const std::vector<FeOp>& ops, const RasterFrame& got,
                                 const std::string& stem);
// Back to no page.
void options_pages_picture_done();
