// The memory-card pages checked as pictures, shared by the recording
// device's test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1,
// band 0 to 1920) of the card dialog in both flows, the file list and the
// name keyboard, built from synthetic captures, and the pictures they must
// give, painted from the pages' coordinates, sizes and colours. HD art is
// not in the overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class CardSheet {
  kDialogLicence,   // a replay's overwrite question, YES lit, the window onto the game's card picture
  kDialogSettings,  // a settings slot's question, NO lit, the car settings' panel
  kFiles,           // seven files (six shown, MORE BELOW), the third lit, a free-space meter at 9/15
  kKeyboard,        // a replay's name being typed, the caret after its third letter, END lit
};
constexpr int kCardSheets = 4;

// Plants the captures and builds the page.
std::vector<FeOp> ta_card_picture_ops(CardSheet sheet);
// `game_picture`: the device draws the window onto the game's picture,
// blank (opaque black) in these tests; the recording device draws none.
void ta_card_picture_check(CardSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                           bool game_picture = false);
