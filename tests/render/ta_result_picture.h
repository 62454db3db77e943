// The race executable's after-race pages checked as pictures, shared by the
// recording device's test and the Direct3D 11 device's: 1920 x 1080 frames
// (scale 1, band 0 to 1920) of the race result, the championship and the
// new car built from synthetic captures and a synthetic car table, and the
// pictures they must give, painted from the pages' coordinates, sizes and
// colours. The header's texts, the footer's glyphs and the trophy belong to
// the kit's own pictures and are left unjudged; HD art (the backdrop, the
// car, the maker's logo) is not in the overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class ResultSheet {
  kFirst,          // first place at timer 200: gold, rays, every row, Continue
  kSixth,          // sixth place at timer 200: white, no rays
  kPole,           // pole position: POLE in gold with rays
  kChampionEarly,  // the championship at timer 20: glow, rays and cup, no line yet
  kChampion,       // the championship at timer 100: both lines and Continue
  kNewCar,         // the prize car nsk32 at timer 60, named from the car table, with its logo
  kNewCarCovered,  // a prize car of no code: the covered picture and "A NEW CAR"
};
constexpr int kResultSheets = 7;

// Plants the captures and builds the page.
std::vector<FeOp> ta_result_picture_ops(ResultSheet sheet);
void ta_result_picture_check(ResultSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem);
// The PNG stem of a sheet.
std::string ta_result_picture_stem(ResultSheet sheet);
