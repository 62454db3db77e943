// The arcade menu and the car screen on planted taos records, drawn by the
// renderer's operation drawer on the recording device with the headless
// font, rasterised as the overlay program draws, and compared with the
// pictures their layout rules give.
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_arcade_picture.h"
#include "tests/render/fe_picture_fixture.h"

namespace {

class FeArcadePictureTest : public FePictureFixture {
 protected:
  void SetUp() override {
    FePictureFixture::SetUp();
    guest_reset();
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
  // display, drawn into the window beside the car's figures.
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
