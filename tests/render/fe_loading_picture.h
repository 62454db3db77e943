// The loading card checked as a picture, shared by the recording device's
// test and the Direct3D 11 device's, and painted under the gate's card: the
// card at 1920 x 1080 (scale 1, band 0 to 1920) and the picture its rules
// give, the picture "fe_loading" missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"

// The hold screen after Simulation Mode one second into its animation.
std::vector<FeOp> fe_loading_card_ops();
void fe_loading_card_check(const RasterFrame& got, int tolerance, const std::string& stem);

// Paints the card `t` seconds after the frame `t0` its animation began, and
// adds its texts to those the ink check looks for.
void fe_loading_paint(RefPicture& p, std::vector<FePictureText>& texts, double t, uint64_t t0,
                      const std::string& title, const std::string& subtitle, const std::string& message);
