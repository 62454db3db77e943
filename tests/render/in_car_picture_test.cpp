// The in-car overlays built for the scene, drawn by the overlay drawer on the
// recording device, rasterised as the overlay program draws, and compared
// with the pictures the shapes' rules give.
#include <gtest/gtest.h>

#include "enhance/exec_state.h"
#include "render/hud_overlay.h"
#include "tests/fakes/fakes.h"
#include "tests/render/in_car_picture.h"
#include "tests/render/recording_device.h"

namespace {

struct Case {
  InCarScene scene;
  bool race_car;
};

class InCarPictureTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override {
    ta_controls_exec();
    custom_race_cars_fake_race_car(false);
  }
};

TEST_P(InCarPictureTest, DrawsAsItsShapesSay) {
  const Case c = GetParam();
  custom_race_cars_fake_race_car(c.race_car);
  for (const InCarBox& box : {kInCarFull, kInCarNarrow}) {
    RecordingDevice dev;
    dev.program_ok = true;
    HudOverlay overlay;
    ASSERT_TRUE(overlay.init(&dev, 0));
    const std::vector<UiItem> items = in_car_items(c.scene, box);
    ASSERT_GT(items.size(), 200u);
    overlay.draw_ui(&dev, items, kInCarW, kInCarH);
    ASSERT_FALSE(dev.overlay_draws.empty());
    RasterFrame frame(kInCarW, kInCarH);
    for (const RecordingDevice::OverlayDraw& o : dev.overlay_draws)
      overlay_raster(frame, o.verts.data(), int(o.verts.size()), RasterAtlas{});
    const std::string stem = std::string(in_car_name(c.scene)) + (box.w < kInCarW ? "_4x3" : "");
    // The model's regions are exact up to the interpolation over a strip: a step of rounding.
    in_car_check(frame, c.scene, box, 2, stem);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, InCarPictureTest,
                         ::testing::Values(Case{InCarScene::kCockpitRoad, false}, Case{InCarScene::kCockpitRacing, true},
                                           Case{InCarScene::kRearRoad, false}, Case{InCarScene::kRearCage, true}));

}  // namespace
