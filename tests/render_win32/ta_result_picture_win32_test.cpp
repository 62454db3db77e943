// The race executable's after-race pages of the renderer's picture test,
// drawn by the operation drawer on a real Direct3D 11 device with a system
// face, read back from the output and compared with the same expected
// pictures.

#include <gtest/gtest.h>

#include "tests/render/ta_result_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaResultPictureWin32 = FeDevicePicture<ResultSheet>;

TEST_P(TaResultPictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_result_picture_ops(GetParam()));
  if (HasFailure()) return;
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide;
  // where the rays lie over their glow, the panel, the veil and the
  // backdrop, five translucent layers are blended in turn, each rounded to
  // eight bits by the device: 3/255 there, and 4/255 under the new car's
  // soft disc, a sixth.
  const ResultSheet sheet = GetParam();
  const bool car = sheet == ResultSheet::kNewCar || sheet == ResultSheet::kNewCarCovered;
  const int tolerance = sheet == ResultSheet::kSixth ? 2 : car ? 4 : 3;
  ta_result_picture_check(GetParam(), frame, tolerance, ta_result_picture_stem(GetParam()) + "_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Pages, TaResultPictureWin32,
                         testing::Values(ResultSheet::kFirst, ResultSheet::kSixth, ResultSheet::kPole,
                                         ResultSheet::kChampionEarly, ResultSheet::kChampion, ResultSheet::kNewCar,
                                         ResultSheet::kNewCarCovered));

}  // namespace
