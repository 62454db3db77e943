// The pre-race menu page of the renderer's pre-race picture test, drawn by
// the operation drawer on a real Direct3D 11 device with a system face, read
// back from the output and compared with the same expected pictures.
#include <gtest/gtest.h>

#include "tests/render/fe_picture.h"
#include "tests/render/ta_prerace_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaPreracePictureWin32 = FeDevicePicture<PreraceSheet>;

TEST_P(TaPreracePictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_prerace_picture_ops(GetParam()));
  static const char* const kStem[kPreraceSheets] = {"ta_prerace_before_race_d3d11", "ta_prerace_dialog_d3d11",
                                                    "ta_prerace_settings_d3d11", "ta_prerace_time_trial_d3d11"};
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  ta_prerace_picture_check(GetParam(), frame, 2, kStem[int(GetParam())], true);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaPreracePictureWin32,
                         testing::Values(PreraceSheet::kBeforeRace, PreraceSheet::kDialog, PreraceSheet::kSettings,
                                         PreraceSheet::kTimeTrial));

}  // namespace
