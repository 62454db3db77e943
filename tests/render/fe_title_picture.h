// The HD title screen checked as a picture, shared by the recording device's
// test and the Direct3D 11 device's: the screen at 1920 x 1080 (scale 1,
// band 0 to 1920) one second after it came up, with two synthetic news items
// (the first with a picture of known size, not yet decoded), the game's
// cursor on Arcade Mode, and the picture its rules give, the HD art missing.
// The title's run through the game checks its frames by the same picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

std::vector<FeOp> fe_title_picture_ops();

// What else a title frame shows: the menu entry lit (0 to 4, Quit Game 4),
// the frame number it was built in (the highlight's pulse) and whether the
// news panel of the two items above is up, one second into its first article.
struct FeTitleView {
  int lit = 0;
  uint64_t frame = 1060;
  bool news = true;
};
void fe_title_picture_check(const RasterFrame& got, int tolerance, const std::string& stem,
                            const FeTitleView& view = {});
// Forgets the news and the title's state the picture's list set up.
void fe_title_picture_forget();
