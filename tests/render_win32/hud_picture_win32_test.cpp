// The HD race HUD's race, results and licence frames of the renderer's
// picture test, drawn by the overlay drawer on a real Direct3D 11 device
// with a system face, read back from the output and compared with the same
// expected pictures.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/render/hud_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class HudPictureWin32 : public ::testing::TestWithParam<HudPicture> {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kHudPictureW, kHudPictureH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    d = out.d;
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override {
    hud_picture_forget();
    out.close();
  }

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};

TEST_P(HudPictureWin32, HudDrawsAsItsGeometrySays) {
  hud_picture_plant(GetParam());
  // The overlay instance the renderer's composition builds the HUD with.
  HudOverlay& ov = d->overlay_narrow;
  const std::vector<UiItem> items = hud_picture_items(ov);
  d->dev->begin_output();
  ov.draw_ui(d->dev, items, kHudPictureW, kHudPictureH);
  RasterFrame frame;
  ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
  // The device's own rasteriser and interpolation: a step more than the model's.
  hud_picture_check(GetParam(), ov, frame, 3, hud_picture_stem(GetParam()) + "_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Frames, HudPictureWin32,
                         ::testing::Values(HudPicture::kRace, HudPicture::kResults,
                                           HudPicture::kLicence));

}  // namespace
