// The race executable's after-race pages, drawn by the renderer's operation
// drawer on the recording device with the headless font, rasterised as the
// overlay program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_race_picture.h"

namespace {

class TaRacePictureTest : public FePictureFixture, public testing::WithParamInterface<RaceSheet> {};

TEST_P(TaRacePictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_race_picture_ops(GetParam()));
  ta_race_picture_check(GetParam(), frame, 2, ta_race_picture_stem(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Pages, TaRacePictureTest,
                         testing::Values(RaceSheet::kFirst, RaceSheet::kSixth, RaceSheet::kPole,
                                         RaceSheet::kChampionEarly, RaceSheet::kChampion, RaceSheet::kNewCar,
                                         RaceSheet::kNewCarCovered));

}  // namespace
