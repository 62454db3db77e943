// The course screen on planted notes, a planted menu and a course map, drawn
// by the renderer's operation drawer on the recording device with the
// headless font, rasterised as the overlay program draws, and compared with
// the picture its layout rules give.
#include "host/runtime_links.h"
#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/course_names_kit.h"
#include "tests/render/fe_course_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

namespace {

class FeCoursePictureTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    fe_kit::forget_screens();
    g_fe_host = host_frontend_services();  // the prompts in the host's style, as in the program
    g_cfg.prompts = 2;
    dev->program_ok = true;
    d->overlay_ready = d->overlay.init(dev, 0);
    d->overlay_narrow_ready = d->overlay_narrow.init(dev, 1);
    ASSERT_TRUE(d->overlay_ready && d->overlay_narrow_ready);
    d3d11_resize(kFePictureW, kFePictureH);
  }
  void TearDown() override {
    fe_kit::forget_screens();
    fe_picture_forget_drawn();
    g_fe_host = fe_default_host_services();
    RendererTest::TearDown();
  }
};

TEST_F(FeCoursePictureTest, TheCourseScreenDrawsAsItsLayoutSays) {
  plant_course_stems("arcade_mini");
  d->fe->ops = fe_course_picture_ops(true);
  plant_course_stems("");
  fe_picture_drawn(d->fe->ops);  // its texts read too
  dev->overlay_draws.clear();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  ASSERT_FALSE(dev->overlay_draws.empty());
  RasterFrame frame(kFePictureW, kFePictureH);
  for (const RecordingDevice::OverlayDraw& o : dev->overlay_draws) {
    ASSERT_EQ(o.w, kFePictureW);
    ASSERT_EQ(o.h, kFePictureH);
    const std::vector<uint8_t>* px = dev->atlas_pixels(o.atlas);
    ASSERT_NE(px, nullptr);
    overlay_raster(frame, o.verts.data(), int(o.verts.size()), RasterAtlas{2048, 2048, px->data()});
  }
  fe_course_picture_check(frame, 2, "fe_course");
}

}  // namespace
