// A maker's dealer page checked as a picture, shared by the recording
// device's test and the Direct3D 11 device's: the page of four choices with
// the cursor on the second, built on a 1920 x 1080 canvas (scale 1) from a
// synthetic view and car state, and the picture it must give, painted from
// the page's coordinates and colours. The header, the rail and the footer
// are the shared chrome's (checked by the kit's own pictures) and are left
// unjudged here, as are the choice icons' small shapes; HD pictures are not
// in the overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "frontend/fe_ops.h"
#include "tests/render/overlay_raster.h"

std::vector<FeOp> ta_dealer_picture_ops();
void ta_dealer_picture_check(const RasterFrame& got, int tolerance, const std::string& stem);
