// One front-end screen checked as a picture, shared by the recording
// device's test and the Direct3D 11 device's: a 1920 x 1080 canvas (scale 1,
// band 0 to 1920) with backdrop, header, two cards, a meter and a footer with
// two console-style glyphs, and the picture it must give, painted from the
// widgets' own coordinates and colours.
#pragma once
#include <string>
#include <vector>

#include "frontend/fe_ops.h"
#include "tests/render/overlay_raster.h"

constexpr int kFePictureW = 1920, kFePictureH = 1080;

// A text the expected picture leaves to the ink check: mode -1 left, 0
// centred, 1 right-aligned; y its vertical centre.
struct FeText {
  std::string s;
  float x, y, size;
  uint32_t colour;
  int mode, font;
  float shadow;
};

// The screen's operation list (the prompt style must be the console's).
std::vector<FeOp> fe_picture_ops();
// Checks a drawn frame against the expected picture: judged pixels within
// `tolerance`, every text inked in its colour where it belongs. Both
// pictures and their comparison are written as PNG files named after `stem`.
void fe_picture_check(const RasterFrame& got, int tolerance, const std::string& stem);
// The comparison of any front-end screen: `want` with the texts' boxes left
// unjudged, at least `min_judged` pixels judged and none off by more than
// `tolerance`, every text inked in its colour; the PNG files named after `stem`.
void fe_picture_compare(const RasterFrame& got, RefPicture& want, const std::vector<FeText>& texts, int tolerance,
                        const std::string& stem, size_t min_judged);
