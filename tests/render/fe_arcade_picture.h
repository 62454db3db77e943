// The arcade menu and the car screen checked as pictures, shared by the
// recording device's test and the Direct3D 11 device's: each built on a
// 1920 x 1080 canvas (scale 1, band 0 to 1920) from planted taos records,
// and the picture it must give, painted from the screens' own coordinates
// and colours. The HD pictures (backdrops, logos) are not in the overlay's
// drawing and not in the pictures.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

// The arcade menu of the game's six entries with the cursor on the third.
std::vector<FeOp> fe_arcade_menu_picture_ops();
void fe_arcade_menu_picture_check(const RasterFrame& got, int tolerance, const std::string& stem);

// The car screen choosing a colour: the third of Toyota's four cars,
// colour 2 of 5, a car the car table has no weight for.
std::vector<FeOp> fe_car_picture_ops();
// The region where the car screen shows the game's picture (output pixels).
struct FeCarWindow {
  float x0, y0, x1, y1;
};
constexpr FeCarWindow kFeCarWindow = {126, 340, 1274, 823.8f};
// `picture_drawn`: the device drew the game's picture into the window, which
// is then left to the caller; else the window shows the backdrop.
void fe_car_picture_check(const RasterFrame& got, int tolerance, const std::string& stem, bool picture_drawn);
