// The race pages checked as pictures, shared by the recording device's test
// and the Direct3D 11 device's: 1920 x 1080 frames (scale 1, band 0 to
// 1920) of MY HOME, a garage car's page and the collection view, built by
// the frame build for the career page screen on planted career state, and an
// event panel beside one icon of each kind, built by the kit on its own; the
// garage page; the event car pick and the test-drive offer, drawn alone;
// and the pictures they must give, painted from the pages' coordinates,
// sizes and colours. The header's texts, the rail, the footer's glyphs, the
// licence badge and the trophy belong to the career kit's own picture and
// are left unjudged, as are the pictograms' small parts named where they
// are skipped; HD art is not in the overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class RaceSheet {
  kHome,        // MY HOME, the game's cursor on TRADE: COLLECTION lifted
  kGarageCar,   // the turntable, the game's printed figures, DRIVE THIS CAR lit; no car named
  kCollection,  // ten cars in three countries, two owned, the cursor on the first
  kEventIcons,  // the TA WORLD CUP's panel and the icons W, B, F, 4, L, T and M
  kRaceMenu,    // the race menu, the cursor on TIME TRIAL
  kLeague,      // the TA LEAGUE list, the cursor on the rail
  kEventEntry,  // the FF CHALLENGE's page, the cursor on ENTRY, a front-drive car may enter
  kEventRefused,  // the same, a rear-drive car refused by the FF rule, the cursor on RACE INFO
  kEventNoCar,  // the same refusing rule, no car in use: not tested, ENTRY lit
  kRaceInfo,    // race information from the game's printed courses and prizes
  kCardChoose,  // SAVE: the card cursor on slot 1
  kCardYesNo,   // SAVE-CONFIRM: the yes/no cursor on No
  kCardLinks,   // TRADE-MONEY: OK and CANCEL, the trade cursor on the second
  kGarageEmpty,  // the garage page of no car: the empty text and car panel
  kPickNone,     // the event car pick alone, no garage car may enter the FF event
  kTestDrive,    // the test-drive offer alone over a dealer's car, the first course chosen
  kGarageFull,   // the garage page of 20 cars, recently used: nine rows from the car in use, lit
  kPickSome,     // the event car pick alone, two of three garage cars may enter the FF event
};

// Plants the state and builds the page.
std::vector<FeOp> ta_race_picture_ops(RaceSheet sheet);
// The HD pictures the sheet draws by name ("car_" + code, "logo_" + maker, "car_covered").
std::vector<std::string> ta_race_picture_images(RaceSheet sheet);
// `game_picture`: the device draws the garage car's turntable window onto
// the game's picture, blank (opaque black) in these tests.
void ta_race_picture_check(RaceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                           bool game_picture = false);
