// The career screens' drawing kit drawn by the renderer's operation drawer
// on the recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_kit_picture.h"

namespace {

class TaKitPictureTest : public FePictureFixture, public testing::WithParamInterface<KitSheet> {};

TEST_P(TaKitPictureTest, TheSheetDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_kit_picture_ops(GetParam()));
  static const char* const kStem[kKitSheets] = {"ta_kit_pieces", "ta_kit_trophies", "ta_kit_chrome",
                                                  "ta_brief_automatic", "ta_brief_manual"};
  ta_kit_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Sheets, TaKitPictureTest,
                         testing::Values(KitSheet::kPieces, KitSheet::kTrophies, KitSheet::kChrome,
                                         KitSheet::kBriefAutomatic, KitSheet::kBriefManual));

}  // namespace
