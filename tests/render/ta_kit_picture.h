// The career screens' drawing kit checked as pictures, shared by the
// recording device's test and the Direct3D 11 device's: three 1920 x 1080
// sheets (scale 1, band 0 to 1920) built from the kit on planted career
// state, and the pictures they must give, painted from the kit's own
// coordinates, sizes and colours. HD pictures (backdrop art, logos) are not
// in the overlay's drawing and not in the pictures.
#pragma once
#include <string>
#include <vector>

#include "frontend/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class KitSheet {
  kPieces,    // the four icons, three medals and an empty one, a dial at 0.37, the car panel with and without a car
  kTrophies,  // a trophy of each kind 0 ... 4 at size 400
  kChrome,    // the page frame and a full rail with button 2 lit, its caption
};

// Plants the state and builds the sheet.
std::vector<FeOp> ta_kit_picture_ops(KitSheet sheet);
void ta_kit_picture_check(KitSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem);
