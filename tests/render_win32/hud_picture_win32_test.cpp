// The HD race HUD's race and results frames of the renderer's picture test,
// drawn by the overlay drawer on a real Direct3D 11 device with a system
// face, read back from the output and compared with the same expected
// pictures.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/hud_font.h"
#include "render/render_d3d11.h"
#include "settings/config.h"
#include "tests/render/hud_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/reduced_program.h"
#include "tests/render_win32/system_face.h"
#include "tests/render_win32/test_window.h"

namespace {

class HudPictureWin32 : public ::testing::TestWithParam<HudPicture> {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    HudFont f;
    std::string face;
    if (!some_face(f, face)) GTEST_SKIP() << "no usable face on this system";
    hud_font_faces_for_tests({face});
    hwnd = test_window(kHudPictureW, kHudPictureH);
    ASSERT_NE(hwnd, nullptr);
    DrawDevice* dev = d3d11_device_open(hwnd, kHudPictureW, kHudPictureH, 1, 1);
    if (!dev)
      dev = d3d11_device_open_program(hwnd, kHudPictureW, kHudPictureH, 1, 1, kReducedProgram);
    if (!dev) GTEST_SKIP() << "no Direct3D 11 device";
    d3d11_renderer_create(dev, hwnd, kHudPictureW, kHudPictureH);
    d = d3d11_renderer();
    ASSERT_NE(d, nullptr);
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override {
    hud_picture_forget();
    hud_font_faces_for_tests({});
    d3d11_forget_for_tests();
    if (hwnd) DestroyWindow(hwnd);
    config_reset_for_tests();
  }

  HWND hwnd = nullptr;
  ScaledRenderer* d = nullptr;
};

TEST_P(HudPictureWin32, HudDrawsAsItsGeometrySays) {
  hud_picture_plant(GetParam());
  // The overlay instance the renderer's composition builds the HUD with.
  HudOverlay& ov = d->overlay_narrow;
  const std::vector<UiItem> items = hud_picture_items(ov);
  d->dev->begin_output();
  ov.draw_ui(d->dev, items, kHudPictureW, kHudPictureH);
  RasterFrame frame;
  ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
  // The device's own rasteriser and interpolation: a step more than the model's.
  hud_picture_check(GetParam(), ov, frame, 3,
                    GetParam() == HudPicture::kRace ? "hud_race_d3d11" : "hud_results_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Frames, HudPictureWin32,
                         ::testing::Values(HudPicture::kRace, HudPicture::kResults));

}  // namespace
