// The memory-card pages of the renderer's card picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read
// back from the output and compared with the same expected pictures.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/ta_card_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class TaCardPictureWin32 : public ::testing::TestWithParam<CardSheet> {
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

TEST_P(TaCardPictureWin32, ThePageDrawsAsItsRulesSay) {
  d->fe->ops = ta_card_picture_ops(GetParam());
  d->dev->begin_output();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  RasterFrame frame;
  ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
  static const char* const kStem[kCardSheets] = {"ta_card_dialog_licence_d3d11", "ta_card_dialog_settings_d3d11",
                                                 "ta_card_files_d3d11", "ta_card_keyboard_d3d11"};
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  ta_card_picture_check(GetParam(), frame, 2, kStem[int(GetParam())], true);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaCardPictureWin32,
                         testing::Values(CardSheet::kDialogLicence, CardSheet::kDialogSettings, CardSheet::kFiles,
                                         CardSheet::kKeyboard));

}  // namespace
