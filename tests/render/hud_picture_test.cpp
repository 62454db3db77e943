// The HD race HUD of a race frame, a results frame and a licence test's
// frame, built from planted capture records, drawn by the overlay drawer on
// the recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures the HUD's geometry and
// colours give.
#include <gtest/gtest.h>

#include "render/hud_overlay.h"
#include "tests/render/hud_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

namespace {

class HudPictureTest : public ::testing::TestWithParam<HudPicture> {
 protected:
  void SetUp() override {
    dev.program_ok = true;
    ASSERT_TRUE(ov.init(&dev, 1));
  }
  void TearDown() override { hud_picture_forget(); }

  RecordingDevice dev;
  HudOverlay ov;
};

TEST_P(HudPictureTest, HudDrawsAsItsGeometrySays) {
  hud_picture_plant(GetParam());
  const std::vector<UiItem> items = hud_picture_items(ov);
  ov.draw_ui(&dev, items, kHudPictureW, kHudPictureH);
  ASSERT_FALSE(dev.overlay_draws.empty());
  RasterFrame frame(kHudPictureW, kHudPictureH);
  for (const RecordingDevice::OverlayDraw& o : dev.overlay_draws) {
    ASSERT_EQ(o.w, kHudPictureW);
    const std::vector<uint8_t>* px = dev.atlas_pixels(o.atlas);
    ASSERT_NE(px, nullptr);
    overlay_raster(frame, o.verts.data(), int(o.verts.size()), RasterAtlas{2048, 2048, px->data()});
  }
  // Vertex colours rounded to 8 bits before they are interpolated: two steps.
  hud_picture_check(GetParam(), ov, frame, 2, hud_picture_stem(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Frames, HudPictureTest,
                         ::testing::Values(HudPicture::kRace, HudPicture::kResults,
                                           HudPicture::kLicence));

}  // namespace
