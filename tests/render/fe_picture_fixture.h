// The set-up the front-end picture tests share: the overlay's program on the
// recording device, both faces, a 1920 x 1080 output, the console's button
// names; and a list drawn by the renderer's operation drawer, rasterised as
// the overlay program draws.
#pragma once
#include <vector>

#include "host/runtime_links.h"
#include "render/fe_ops.h"
#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

class FePictureFixture : public RendererTest {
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
    fe_picture_forget_drawn();
    g_fe_host = fe_default_host_services();
    RendererTest::TearDown();
  }
  RasterFrame draw(const std::vector<FeOp>& ops) {
    d->fe->ops = ops;
    fe_picture_drawn(ops);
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
