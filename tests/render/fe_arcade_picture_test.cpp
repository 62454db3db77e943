// The arcade menu and the car screen on planted taos records, drawn by the
// renderer's operation drawer on the recording device with the headless
// font, rasterised as the overlay program draws, and compared with the
// pictures their layout rules give.
#include "frontend/fe_ops.h"
#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_arcade_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

namespace {

class FeArcadePictureTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    g_cfg.prompts = 2;
    dev->program_ok = true;
    d->overlay_ready = d->overlay.init(dev, 0);
    d->overlay_narrow_ready = d->overlay_narrow.init(dev, 1);
    ASSERT_TRUE(d->overlay_ready && d->overlay_narrow_ready);
    d3d11_resize(kFePictureW, kFePictureH);
    guest_reset();
  }
  RasterFrame draw(const std::vector<FeOp>& ops) {
    d->fe->ops = ops;
    dev->overlay_draws.clear();
    dev->pictures.clear();
    d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
    EXPECT_FALSE(dev->overlay_draws.empty());
    RasterFrame frame(kFePictureW, kFePictureH);
    for (const RecordingDevice::OverlayDraw& o : dev->overlay_draws) {
      EXPECT_EQ(o.w, kFePictureW);
      EXPECT_EQ(o.h, kFePictureH);
      const std::vector<uint8_t>* px = dev->atlas_pixels(o.atlas);
      if (!px) {
        ADD_FAILURE() << "an overlay draw without its atlas";
        continue;
      }
      overlay_raster(frame, o.verts.data(), int(o.verts.size()), RasterAtlas{2048, 2048, px->data()});
    }
    return frame;
  }
};

TEST_F(FeArcadePictureTest, TheArcadeMenuDrawsAsItsLayoutSays) {
  const RasterFrame frame = draw(fe_arcade_menu_picture_ops());
  EXPECT_TRUE(dev->pictures.empty());
  fe_arcade_menu_picture_check(frame, 1, "fe_arcade_menu");
}

TEST_F(FeArcadePictureTest, TheCarScreenDrawsAsItsLayoutSaysAroundTheGamesCar) {
  const RasterFrame frame = draw(fe_car_picture_ops());
  // The game's picture, its region (20, 104)-(300, 222) of the 320 x 240
  // display, drawn into the window beside the specification.
  ASSERT_EQ(dev->pictures.size(), 1u);
  const RecordingDevice::Picture& p = dev->pictures[0];
  EXPECT_FLOAT_EQ(p.vp.x, kFeCarWindow.x0);
  EXPECT_FLOAT_EQ(p.vp.y, kFeCarWindow.y0);
  EXPECT_FLOAT_EQ(p.vp.w, kFeCarWindow.x1 - kFeCarWindow.x0);
  EXPECT_NEAR(p.vp.h, kFeCarWindow.y1 - kFeCarWindow.y0, 1e-3);
  EXPECT_EQ(p.src, PictureSource::kTarget);
  EXPECT_FLOAT_EQ(p.p.src_rect[0], 20.0f / 1024);
  EXPECT_FLOAT_EQ(p.p.src_rect[1], 104.0f / 512);
  EXPECT_FLOAT_EQ(p.p.src_rect[2], 300.0f / 1024);
  EXPECT_FLOAT_EQ(p.p.src_rect[3], 222.0f / 512);
  fe_car_picture_check(frame, 1, "fe_car_screen", false);
}

}  // namespace
