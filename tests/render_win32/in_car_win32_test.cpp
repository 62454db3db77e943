// The in-car overlays of the renderer's picture test, drawn by the overlay
// drawer on a real Direct3D 11 device, read back from the output and
// compared with the same expected pictures. The product links the race
// car's stand-in, so the racing wheel is put in by hand and the rear window
// is drawn without its cage.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enhance/exec_state.h"
#include "tests/render/in_car_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class InCarWin32 : public ::testing::TestWithParam<InCarScene> {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kInCarW, kInCarH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    d = out.d;
  }
  void TearDown() override {
    ta_controls_exec();
    out.close();
  }

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};

TEST_P(InCarWin32, DrawsAsItsShapesSay) {
  for (const InCarBox& box : {kInCarFull, kInCarNarrow}) {
    const std::vector<UiItem> items = in_car_items(GetParam(), box);
    ASSERT_GT(items.size(), 200u);
    d->dev->begin_output();
    d->overlay.draw_ui(d->dev, items, kInCarW, kInCarH);
    RasterFrame frame;
    ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
    const std::string stem = std::string(in_car_name(GetParam())) + (box.w < kInCarW ? "_4x3" : "") + "_d3d11";
    // The device's own rasteriser and interpolation: a step of rounding more than the model's.
    in_car_check(frame, GetParam(), box, 3, stem);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, InCarWin32,
                         ::testing::Values(InCarScene::kCockpitRoad, InCarScene::kCockpitRacing,
                                           InCarScene::kRearRoad));

}  // namespace
