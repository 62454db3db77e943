// The custom race panel's pages and start card of the renderer's picture
// test, drawn by the operation drawer on a real Direct3D 11 device with a
// system face, read back from the output and compared with the same
// expected pictures.
#include <gtest/gtest.h>

#include "tests/render/custom_race_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using CustomRacePictureWin32 = FeDevicePicture<CustomRaceSheet>;

TEST_P(CustomRacePictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(custom_race_picture_ops(GetParam()));
  static const char* const kStem[kCustomRaceSheets] = {"custom_race_difficulty_d3d11", "custom_race_car_list_d3d11",
                                                       "custom_race_set_up_d3d11", "custom_race_course_d3d11",
                                                       "custom_race_start_d3d11"};
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  custom_race_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, CustomRacePictureWin32,
                         testing::Values(CustomRaceSheet::kDifficulty, CustomRaceSheet::kCarList,
                                         CustomRaceSheet::kSetUp, CustomRaceSheet::kCourse,
                                         CustomRaceSheet::kStart));

}  // namespace
