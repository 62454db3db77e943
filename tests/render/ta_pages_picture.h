// The career pages drawn here checked as pictures, shared by the recording
// device's test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1,
// band 0 to 1920) of the car wash, the licence centre, a licence test list,
// the machine test and a test's entry page built on planted career state,
// and the pictures they must give, painted from the page's coordinates,
// sizes and colours. The rail, the header's texts and the footer's glyphs
// belong to the kit's own picture and are left unjudged, as are the licence
// badges, the trophies, the dials, the car panel's contents and the wrapped
// descriptions (their line breaks are the face's); HD art is not in the
// overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class PageSheet {
  kWashDirty,   // a dirty car, the WASH button lit and glowing
  kWashWashed,  // 30 frames after the wash: 46 bubbles rising, the banner at full strength
  kLicenceCentre,  // the three licence columns, the A column lit by the game's cursor
  kLicenceList,    // the A list on A-2, three times the game printed (one a '-' time), no total
  kMachineTest,    // the machine test's three columns, the 1,000 m one lit with its needle wobbling
  kTestEntry,      // the 1,000 m test's entry page, ENTRY lit
};
constexpr int kPageSheets = 6;
extern const char* const kPageSheetStem[kPageSheets];

// Plants the state and builds the page.
std::vector<FeOp> ta_pages_picture_ops(PageSheet sheet);
// `game_picture`: the device draws the car wash's window onto the game's
// picture, blank (opaque black) in these tests; the recording device draws
// no picture there.
void ta_pages_picture_check(PageSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                            bool game_picture = false);

// The career page's frame as the expected pictures paint it: the backdrop's
// gradient, a black veil of alpha `veil`, the left shade and the header band.
void ta_ref_under(RefPicture& p, uint32_t veil);
