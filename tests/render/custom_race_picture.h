// The custom race panel checked as a picture, shared by the recording
// device's test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1,
// band 0 to 1920) of its four pages over a synthetic car table and its start
// card, built by the panel from planted settings, and the pictures they must
// give, painted from the pages' coordinates, sizes and colours. HD art
// (backdrops, maker logos) is not in the overlay's drawing, the showroom's
// cut-out waits for a car the showroom never loaded here, and the course
// map is the map's own test's.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class CustomRaceSheet {
  kDifficulty,  // MATCHED current
  kCarList,     // HONDA's three cars, the second highlighted, the third chosen
  kSetUp,       // the colour row highlighted on a one-colour race car
  kCourse,      // course 13 of 22 (a reversed one), 7 laps
  kStart,       // the loading card while the start is pressed into the game
};
constexpr int kCustomRaceSheets = 5;

std::vector<FeOp> custom_race_picture_ops(CustomRaceSheet sheet);
void custom_race_picture_check(CustomRaceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem);
