// The career screens' drawing kit and the licence brief checked as
// pictures, shared by the recording device's test and the Direct3D 11
// device's: 1920 x 1080 sheets (scale 1, band 0 to 1920) built on planted
// career state and synthetic captures, and the pictures they must give,
// painted from the layouts' own coordinates, sizes and colours. HD pictures
// (backdrop art, logos) are not in the overlay's drawing and not in the
// pictures.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class KitSheet {
  kPieces,    // the four icons, three medals and an empty one, a dial at 0.37, the car panel with and without a car
  kTrophies,  // a trophy of each kind 0 ... 4 at size 400
  kChrome,    // the page frame and a full rail with button 2 lit, its caption
  kBriefAutomatic,  // the Demio brief of a B test, the automatic gearbox chosen
  kBriefManual,     // the same brief of an A test, the manual gearbox chosen
};
constexpr int kKitSheets = 5;

// Plants the state and builds the sheet.
std::vector<FeOp> ta_kit_picture_ops(KitSheet sheet);
void ta_kit_picture_check(KitSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem);
