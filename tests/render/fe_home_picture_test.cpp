// The simulation home on a planted career state, drawn by the renderer's
// operation drawer on the recording device with the headless font,
// rasterised as the overlay program draws, and compared with the picture
// its layout rules give.
#include "host/runtime_links.h"
#include "render/fe_ops.h"
#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "tests/frontend/home_kit.h"
#include "tests/render/fe_home_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/fake_art.h"
#include "tests/render/recording_device.h"
#include "frontend/fe_canvas.h"

namespace {

class FeHomePictureTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    g_fe_host = host_frontend_services();  // the prompts in the host's style, as in the program
    g_cfg.prompts = 2;
    dev->program_ok = true;
    d->overlay_ready = d->overlay.init(dev, 0);
    d->overlay_narrow_ready = d->overlay_narrow.init(dev, 1);
    ASSERT_TRUE(d->overlay_ready && d->overlay_narrow_ready);
    d3d11_resize(kFePictureW, kFePictureH);
  }
  void TearDown() override {
    g_fe_host = fe_default_host_services();
    RendererTest::TearDown();
  }
};

TEST_F(FeHomePictureTest, TheHomePageDrawsAsItsLayoutSays) {
  d->fe->ops = fe_home_picture_ops();
  // The pictures by name where the layout puts them: the town over the map.
  bool town = false;
  for (const FeOp& o : d->fe->ops)
    if (o.kind == FeOp::kImage && o.name == "ta_town") {
      town = true;
      EXPECT_FLOAT_EQ(o.x0, 96);
      EXPECT_FLOAT_EQ(o.y0, 200);
      EXPECT_NEAR(o.x1, 96 + 716.0 * 4 / 3, 1e-3);
      EXPECT_FLOAT_EQ(o.y1, 916);
    }
  EXPECT_TRUE(town);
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
  fe_home_picture_check(frame, 2, "fe_home");
}

// An art frame of a card without its picture (none ships) is a plain frame
// of the colour it names, drawn where the picture goes; with the picture,
// the picture alone.
TEST_F(FeHomePictureTest, AnEmptyArtFrameIsAPlainFrameOfItsColour) {
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  c.framed("ta_town", 100, 200, 300, 400, 0xff231b18u);
  c.image("ta_logo", 500, 200, 700, 400);  // no frame asked for: nothing where it is missing
  d->fe->ops = ops;
  dev->overlay_draws.clear();
  dev->outputs.clear();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  ASSERT_FALSE(dev->overlay_draws.empty());
  RasterFrame frame(kFePictureW, kFePictureH, 0xff000000u);
  for (const RecordingDevice::OverlayDraw& o : dev->overlay_draws) {
    const std::vector<uint8_t>* px = dev->atlas_pixels(o.atlas);
    ASSERT_NE(px, nullptr);
    overlay_raster(frame, o.verts.data(), int(o.verts.size()), RasterAtlas{2048, 2048, px->data()});
  }
  // 0xAABBGGRR as the frame holds it.
  for (int y : {202, 300, 397})
    for (int x : {102, 200, 297}) EXPECT_EQ(frame.at(x, y), 0xff231b18u) << x << "," << y;
  for (auto [x, y] : {std::pair{97, 300}, {303, 300}, {200, 197}, {200, 403}, {600, 300}})
    EXPECT_EQ(frame.at(x, y), 0xff000000u) << x << "," << y;
  EXPECT_TRUE(dev->outputs.empty());

  // With the town's picture the picture is drawn, and no frame.
  FakeArt* art = new FakeArt();
  art->names["ui_ta_town"] = reinterpret_cast<HdImage>(uintptr_t(7));
  delete d->art;
  d->art = art;
  dev->overlay_draws.clear();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  EXPECT_TRUE(dev->overlay_draws.empty());
  ASSERT_EQ(dev->outputs.size(), 1u);
  EXPECT_EQ(dev->outputs[0].calls[0].image, reinterpret_cast<HdImage>(uintptr_t(7)));
}

}  // namespace
