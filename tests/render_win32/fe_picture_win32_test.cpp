// The front-end screen of the renderer's picture test, drawn by the operation
// drawer on a real Direct3D 11 device with a system face, read back from the
// output and compared with the same expected picture.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_gate_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class FePictureWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kFePictureW, kFePictureH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    g_cfg.prompts = 2;
    d = out.d;
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
    guest_reset();
  }
  void TearDown() override {
    fe_screen_reset();
    fe_build_reset();
    fe_kit::make_resident("", nullptr);
    out.close();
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

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};

// The device's own rasteriser and interpolation: a step of rounding more than
// the model's (wine's device keeps within one).
TEST_F(FePictureWin32, ScreenDrawsAsItsWidgetsSay) { fe_picture_check(drawn(fe_picture_ops()), 2, "fe_canvas_d3d11"); }

TEST_F(FePictureWin32, TheNotRedrawnCardDrawsAsItsRulesSay) {
  fe_gate_card_check(drawn(fe_gate_card_ops()), 2, "fe_gate_card_d3d11");
}

TEST_F(FePictureWin32, TheFadeVeilsTheKeptMenuAsItsRulesSay) {
  fe_fade_check(drawn(fe_fade_rule_ops()), 2, "fe_fade_d3d11");
}

}  // namespace
