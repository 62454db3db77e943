// The career pages drawn here, drawn by the renderer's operation drawer on
// the recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_pages_picture.h"

namespace {

class TaPagesPictureTest : public FePictureFixture, public testing::WithParamInterface<PageSheet> {};

TEST_P(TaPagesPictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_pages_picture_ops(GetParam()));
  ta_pages_picture_check(GetParam(), frame, 2, kPageSheetStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaPagesPictureTest,
                         testing::Values(PageSheet::kWashDirty, PageSheet::kWashWashed, PageSheet::kLicenceCentre,
                                         PageSheet::kLicenceList, PageSheet::kMachineTest, PageSheet::kTestEntry));

}  // namespace
