// The licence after-race pages checked as pictures, shared by the recording
// device's test and the Direct3D 11 device's: 1920 x 1080 frames (scale 1,
// band 0 to 1920) built from synthetic captures and licence bytes, and the
// pictures they must give, painted from the pages' coordinates, sizes and
// colours. The licence badges, medals, the trophy, the pictograms' figures,
// the footer's glyphs and the wrapped test names (their breaks are the
// face's) belong to the kit's own pictures and are left unjudged; HD art is
// not in the overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class LicenceSheet {
  kResultPass,  // the A-4 test passed in 1:02:345
  kResultFail,  // the B-2 test failed, no time drawn
  kPrizeStart,  // gold at the prize counter's 0: nothing of the award visible yet
  kPrizeEased,  // no metal at 30: the entry done, no text yet
  kPrizeGold,   // gold at 90: the texts and the prompt
  kPrizeText,   // no metal at 90: the game's prize text in grey
  kPost,        // B-3 of five tests, four items with the session item lit on the blink
  kRecords,     // IA-4's records: five rows and three empty
};
constexpr int kLicenceSheets = 8;
extern const char* const kLicenceSheetStem[kLicenceSheets];

// Plants the captures and bytes and builds the page.
std::vector<FeOp> ta_licence_picture_ops(LicenceSheet sheet);
void ta_licence_picture_check(LicenceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem);
