// The race executable's after-race pages, drawn by the renderer's operation
// drawer on the recording device with the headless font, rasterised as the
// overlay program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_result_picture.h"

namespace {

class TaResultPictureTest : public FePictureFixture, public testing::WithParamInterface<ResultSheet> {};

TEST_P(TaResultPictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_result_picture_ops(GetParam()));
  ta_result_picture_check(GetParam(), frame, 2, ta_result_picture_stem(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Pages, TaResultPictureTest,
                         testing::Values(ResultSheet::kFirst, ResultSheet::kSixth, ResultSheet::kPole,
                                         ResultSheet::kChampionEarly, ResultSheet::kChampion, ResultSheet::kNewCar,
                                         ResultSheet::kNewCarCovered));

}  // namespace
