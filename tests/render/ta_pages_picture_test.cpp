// The career pages drawn here, drawn by the renderer's operation drawer on
// the recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_pages_picture.h"

namespace {

class TaPagesPictureTest : public FePictureFixture, public testing::WithParamInterface<PageSheet> {};

TEST_P(TaPagesPictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_pages_picture_ops(GetParam()));
  static const char* const kStem[3] = {"ta_page_wash_dirty", "ta_page_wash_washed", "ta_page_licence_centre"};
  ta_pages_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaPagesPictureTest, testing::Values(PageSheet::kWashDirty, PageSheet::kWashWashed,
                                                                    PageSheet::kLicenceCentre));

}  // namespace
