// The front-end screen of the renderer's picture test, drawn by the operation
// drawer on a real Direct3D 11 device with a system face, read back from the
// output and compared with the same expected picture.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "render/hud_font.h"
#include "render/render_d3d11.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_gate_picture.h"
#include "tests/render/fe_loading_picture.h"
#include "tests/render/fe_title_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/reduced_program.h"
#include "tests/render_win32/system_face.h"
#include "tests/render_win32/test_window.h"

namespace {

class FePictureWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    g_cfg.prompts = 2;
    HudFont f;
    std::string face;
    if (!some_face(f, face)) GTEST_SKIP() << "no usable face on this system";
    hud_font_faces_for_tests({face});
    hwnd = test_window(kFePictureW, kFePictureH);
    ASSERT_NE(hwnd, nullptr);
    DrawDevice* dev = d3d11_device_open(hwnd, kFePictureW, kFePictureH, 1, 1);
    if (!dev) dev = d3d11_device_open_program(hwnd, kFePictureW, kFePictureH, 1, 1, kReducedProgram);
    if (!dev) GTEST_SKIP() << "no Direct3D 11 device";
    d3d11_renderer_create(dev, hwnd, kFePictureW, kFePictureH);
    d = d3d11_renderer();
    ASSERT_NE(d, nullptr);
    if (!d->overlay_ready || !d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
    guest_reset();
  }
  void TearDown() override {
    fe_screen_reset();
    fe_build_reset();
    fe_kit::make_resident("", nullptr);
    hud_font_faces_for_tests({});
    d3d11_forget_for_tests();
    if (hwnd) DestroyWindow(hwnd);
    config_reset_for_tests();
  }

  // The list drawn by the operation drawer and read back from the output.
  RasterFrame drawn(const std::vector<FeOp>& ops) {
    d->fe->ops = ops;
    d->dev->begin_output();
    d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
    RasterFrame frame;
    EXPECT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
    return frame;
  }

  HWND hwnd = nullptr;
  ScaledRenderer* d = nullptr;
};

// The device's own rasteriser and interpolation: a step of rounding more than
// the model's (wine's device keeps within one).
TEST_F(FePictureWin32, ScreenDrawsAsItsWidgetsSay) { fe_picture_check(drawn(fe_picture_ops()), 2, "fe_canvas_d3d11"); }

TEST_F(FePictureWin32, TheNotRedrawnCardDrawsAsItsRulesSay) {
  fe_gate_card_check(drawn(fe_gate_card_ops()), 2, "fe_gate_card_d3d11");
}

TEST_F(FePictureWin32, TheLoadingCardDrawsAsItsRulesSay) {
  fe_loading_card_check(drawn(fe_loading_card_ops()), 2, "fe_loading_card_d3d11");
}

TEST_F(FePictureWin32, TheTitleScreenDrawsAsItsRulesSay) {
  fe_title_picture_check(drawn(fe_title_picture_ops()), 2, "fe_title_d3d11");
  fe_title_picture_forget();
}

TEST_F(FePictureWin32, TheFadeVeilsTheKeptMenuAsItsRulesSay) {
  fe_fade_check(drawn(fe_fade_rule_ops()), 2, "fe_fade_d3d11");
}

}  // namespace
