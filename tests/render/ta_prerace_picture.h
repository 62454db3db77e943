// The pre-race pages checked as pictures, shared by the recording device's
// test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1, band 0 to
// 1920) of the before-the-race menu with and without the game's question,
// the car-settings and time-trial menus, a parts table, a slider list, a
// part chooser, an entry list and a race result, built by the page choice
// from synthetic captures, and the pictures they must give, painted from the
// pages' coordinates, sizes and colours. HD art is missing (its squares stay
// empty); the course map is the map's own test's, the band of the game's
// drawing under the sliders the sprite pass's.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class PreraceSheet {
  kBeforeRace,  // four rows, the second lit, the third locked, the fourth after a gap; the help bar
  kDialog,      // the same with the game's question, NO lit
  kSettings,    // the car settings' five rows, a colour item's accent
  kTimeTrial,   // start, load, exit with START's help; the course map and the window onto the game's picture
  kTable,       // PARTS SETTINGS: three categories, the second chosen, the rows in focus (a pair, options, a dim row)
  kSliders,     // three sliders, the first selected, with ticks and fills; the band of the game's drawing below
  kChooser,     // a tyre chooser: an owned row, the lit row, a row not owned; the part panel and the car
  kEntries,     // six entrants with their numbers and figures from the letters, the player's second
  kResult,      // position, total time with its record badge, four laps (the second a record), the game's picture
};
constexpr int kPreraceSheets = 9;

std::vector<FeOp> ta_prerace_picture_ops(PreraceSheet sheet);
// `game_picture`: the device draws the window onto the game's picture,
// blank (opaque black) in these tests; the recording device draws none.
void ta_prerace_picture_check(PreraceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                              bool game_picture = false);
