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
#include "settings/config.h"
#include "render/hud_font.h"
#include "render/render_d3d11.h"
#include "tests/render/in_car_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/reduced_program.h"
#include "tests/render_win32/system_face.h"
#include "tests/render_win32/test_window.h"

namespace {

class InCarWin32 : public ::testing::TestWithParam<InCarScene> {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    // The overlay drawer starts only with a face for its atlas, though no text is drawn here.
    HudFont f;
    std::string face;
    if (!some_face(f, face)) GTEST_SKIP() << "no usable face on this system";
    hud_font_faces_for_tests({face});
    hwnd = test_window(kInCarW, kInCarH);
    ASSERT_NE(hwnd, nullptr);
    DrawDevice* dev = d3d11_device_open(hwnd, kInCarW, kInCarH, 1, 1);
    if (!dev) dev = d3d11_device_open_program(hwnd, kInCarW, kInCarH, 1, 1, kReducedProgram);
    if (!dev) GTEST_SKIP() << "no Direct3D 11 device";
    d3d11_renderer_create(dev, hwnd, kInCarW, kInCarH);
    d = d3d11_renderer();
    ASSERT_NE(d, nullptr);
    if (!d->overlay_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override {
    hud_font_faces_for_tests({});
    ta_controls_exec();
    d3d11_forget_for_tests();
    if (hwnd) DestroyWindow(hwnd);
    config_reset_for_tests();
  }

  HWND hwnd = nullptr;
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
