// The dealer pages drawn by the renderer's operation drawer on the
// recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures the pages' rules give.
#include "tests/render/ta_dealer_picture.h"
#include "tests/render/fe_picture_fixture.h"

namespace {

class TaDealerPictureTest : public FePictureFixture, public testing::WithParamInterface<DealerSheet> {};

TEST_P(TaDealerPictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_dealer_picture_ops(GetParam()));
  ta_dealer_picture_check(GetParam(), frame, 2, std::string(ta_dealer_picture_stem(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Pages, TaDealerPictureTest,
                         testing::ValuesIn(kAllDealerSheets));

}  // namespace
