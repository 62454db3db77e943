// The dealer pages drawn by the renderer's operation drawer on the
// recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures the pages' rules give.
#include "tests/render/ta_dealer_picture.h"
#include "frontend/fe_ops.h"
#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

namespace {

class TaDealerPictureTest : public RendererTest, public testing::WithParamInterface<DealerSheet> {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    g_cfg.prompts = 2;
    dev->program_ok = true;
    d->overlay_ready = d->overlay.init(dev, 0);
    d->overlay_narrow_ready = d->overlay_narrow.init(dev, 1);
    ASSERT_TRUE(d->overlay_ready && d->overlay_narrow_ready);
    d3d11_resize(kFePictureW, kFePictureH);
  }
};

const char* const kStem[3] = {"ta_dealer_maker", "ta_dealer_lineup", "ta_dealer_car_info"};

TEST_P(TaDealerPictureTest, ThePageDrawsAsItsRulesSay) {
  d->fe->ops = ta_dealer_picture_ops(GetParam());
  dev->overlay_draws.clear();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  ASSERT_FALSE(dev->overlay_draws.empty());
  RasterFrame frame(kFePictureW, kFePictureH);
  for (const RecordingDevice::OverlayDraw& o : dev->overlay_draws) {
    const std::vector<uint8_t>* px = dev->atlas_pixels(o.atlas);
    ASSERT_NE(px, nullptr);
    overlay_raster(frame, o.verts.data(), int(o.verts.size()), RasterAtlas{2048, 2048, px->data()});
  }
  ta_dealer_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaDealerPictureTest,
                         testing::Values(DealerSheet::kMaker, DealerSheet::kLineup,
                                         DealerSheet::kCarInfo));

}  // namespace
