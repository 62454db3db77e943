// The licence after-race pages drawn by the renderer's operation drawer on
// the recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_licence_picture.h"

namespace {

class TaLicencePictureTest : public FePictureFixture, public testing::WithParamInterface<LicenceSheet> {};

TEST_P(TaLicencePictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_licence_picture_ops(GetParam()));
  ta_licence_picture_check(GetParam(), frame, 2, kLicenceSheetStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaLicencePictureTest,
                         testing::Values(LicenceSheet::kResultPass, LicenceSheet::kResultFail,
                                         LicenceSheet::kPrizeStart, LicenceSheet::kPrizeEased,
                                         LicenceSheet::kPrizeGold, LicenceSheet::kPrizeText, LicenceSheet::kPost,
                                         LicenceSheet::kRecords));

}  // namespace
