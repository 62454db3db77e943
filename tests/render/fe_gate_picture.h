// The frame build's own cards checked as pictures, shared by the recording
// device's test and the Direct3D 11 device's: the card over a game screen
// without a redraw, once faded in, and the arcade menu's fade to black,
// both built by the real frame build at 1920 x 1080 (scale 1, band 0 to
// 1920), and the pictures they must give, painted from the cards' rules.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

// The gate's list 200 frames into a taos screen without a redraw (top
// descriptor 0x8004ddfc): the loading card under the not-redrawn card at
// full alpha.
std::vector<FeOp> fe_gate_card_ops();
void fe_gate_card_check(const RasterFrame& got, int tolerance, const std::string& stem);

// The fade's list 10 frames after the arcade menu's stack emptied, by the
// fade's rule, the menu kept being the renderer's picture test screen (the
// frame build's own list is checked against it where the menu's builder
// can be faked).
std::vector<FeOp> fe_fade_rule_ops();
void fe_fade_check(const RasterFrame& got, int tolerance, const std::string& stem);
