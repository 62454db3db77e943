// The licence after-race pages of the renderer's licence picture test, drawn
// by the operation drawer on a real Direct3D 11 device with a system face,
// read back from the output and compared with the same expected pictures.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/ta_licence_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class TaLicencePictureWin32 : public ::testing::TestWithParam<LicenceSheet> {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kFePictureW, kFePictureH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    g_cfg.prompts = 2;
    d = out.d;
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override { out.close(); }

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};

TEST_P(TaLicencePictureWin32, ThePageDrawsAsItsRulesSay) {
  d->fe->ops = ta_licence_picture_ops(GetParam());
  d->dev->begin_output();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  RasterFrame frame;
  ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide;
  // the result page's window onto the game's picture is blank (opaque black).
  ta_licence_picture_check(GetParam(), frame, 2, std::string(kLicenceSheetStem[int(GetParam())]) + "_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Pages, TaLicencePictureWin32,
                         testing::Values(LicenceSheet::kResultPass, LicenceSheet::kResultFail,
                                         LicenceSheet::kPrizeStart, LicenceSheet::kPrizeEased,
                                         LicenceSheet::kPrizeGold, LicenceSheet::kPrizeText, LicenceSheet::kPost,
                                         LicenceSheet::kRecords));

}  // namespace
