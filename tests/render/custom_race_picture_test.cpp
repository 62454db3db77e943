// The custom race panel's pages and its start card drawn by the renderer's
// operation drawer on the recording device with the headless font,
// rasterised as the overlay program draws, and compared with the pictures
// the pages' rules give.
#include "tests/render/custom_race_picture.h"
#include "tests/render/fe_picture_fixture.h"

namespace {

class CustomRacePictureTest : public FePictureFixture, public testing::WithParamInterface<CustomRaceSheet> {};

TEST_P(CustomRacePictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(custom_race_picture_ops(GetParam()));
  static const char* const kStem[kCustomRaceSheets] = {"custom_race_difficulty", "custom_race_car_list",
                                                       "custom_race_set_up", "custom_race_course",
                                                       "custom_race_start"};
  custom_race_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, CustomRacePictureTest,
                         testing::Values(CustomRaceSheet::kDifficulty, CustomRaceSheet::kCarList,
                                         CustomRaceSheet::kSetUp, CustomRaceSheet::kCourse,
                                         CustomRaceSheet::kStart));

}  // namespace
