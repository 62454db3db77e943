// The pre-race menu page checked as a picture, shared by the recording
// device's test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1,
// band 0 to 1920) of the before-the-race menu with and without the game's
// question, the car-settings menu and the time-trial menu, built by the page
// choice from synthetic captures, and the pictures they must give, painted
// from the page's coordinates, sizes and colours. HD art is not in the
// overlay's drawing; the course map is the map's own test's.
#pragma once
#include <string>
#include <vector>

#include "frontend/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class PreraceSheet {
  kBeforeRace,  // four rows, the second lit, the third locked, the fourth after a gap; the help bar
  kDialog,      // the same with the game's question, NO lit
  kSettings,    // the car settings' five rows, a colour item's accent
  kTimeTrial,   // start, load, exit with START's help; the course map and the window onto the game's picture
};
constexpr int kPreraceSheets = 4;

std::vector<FeOp> ta_prerace_picture_ops(PreraceSheet sheet);
// `game_picture`: the device draws the window onto the game's picture,
// blank (opaque black) in these tests; the recording device draws none.
void ta_prerace_picture_check(PreraceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                              bool game_picture = false);
