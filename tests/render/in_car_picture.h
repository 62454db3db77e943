// The in-car overlays checked as pictures, shared by the recording device's
// test and the Direct3D 11 device's: the cockpit with the road wheel and with
// the racing wheel, and the rear window without and with the roll cage, each
// in a 1920 x 1080 target filling it or in the 4:3 box of 1440 x 1080; and
// the pictures they must give, worked out region by region from the shapes'
// own coordinates and colours over a flat stand-in for the game's picture.
#pragma once
#include <string>
#include <vector>

#include "render/ui_item.h"
#include "tests/render/overlay_raster.h"

constexpr int kInCarW = 1920, kInCarH = 1080;
constexpr uint32_t kInCarGame = 0xFF288C3Cu;  // the game's picture under the overlay

enum class InCarScene { kCockpitRoad, kCockpitRacing, kRearRoad, kRearCage };

struct InCarBox {
  float x, y, w, h;
};
constexpr InCarBox kInCarFull = {0, 0, 1920, 1080}, kInCarNarrow = {240, 0, 1440, 1080};

const char* in_car_name(InCarScene s);
// The scene's items after a full-target rectangle of the game's colour: the
// telemetry planted, the wheel settled on the scene's steering. The racing
// wheel and the cage come from the builders when ta_player_race_car answers
// true; otherwise the racing wheel replaces the road wheel's items by hand,
// and the cage scene is empty.
std::vector<UiItem> in_car_items(InCarScene s, const InCarBox& box);
// Checks a drawn frame against the scene's expected picture: judged pixels
// within `tolerance`. Both pictures and the comparison are written as PNG
// files named after `stem`.
void in_car_check(const RasterFrame& got, InCarScene s, const InCarBox& box, int tolerance, const std::string& stem);
