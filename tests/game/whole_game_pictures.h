// The whole game's stage pictures checked as pictures
// (tests/game/whole_game_pictures_test.cpp), for the stages another suite's
// run reaches: the displayed frame, and the checks of such a stage's frame.
#pragma once

#include "tests/render/overlay_raster.h"

#include <string>

namespace whole_game_pictures {

// The displayed picture as a frame of 0xAABBGGRR pixels.
RasterFrame shown();

// The licence result panel's frame, the frame shown while the panel is up.
void expect_licence_result_panel(const RasterFrame& got);

// The shown frame against the expected picture: at most `tolerance` a
// channel on every judged pixel, and whole_game_<stage>_expected.png,
// _actual.png and _diff.png written.
void expect_stage_picture(const std::string& stage, const RasterFrame& got, const RefPicture& want, int tolerance);

}  // namespace whole_game_pictures
