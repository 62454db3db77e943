// The front-end screens of the renderer's picture tests, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read back
// from the output and compared with the same expected pictures.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_gate_picture.h"
#include "tests/render/fe_loading_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/fe_title_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class FePictureWin32 : public FeDevicePictureTest {
 protected:
  void SetUp() override {
    FeDevicePictureTest::SetUp();
    if (IsSkipped()) return;
    guest_reset();
  }
  void TearDown() override {
    fe_screen_reset();
    fe_build_reset();
    fe_kit::make_resident("", nullptr);
    FeDevicePictureTest::TearDown();
  }
};

// The device's own rasteriser and interpolation: a step of rounding more than
// the model's (wine's device keeps within one).
TEST_F(FePictureWin32, ScreenDrawsAsItsWidgetsSay) { fe_picture_check(draw(fe_picture_ops()), 2, "fe_canvas_d3d11"); }

TEST_F(FePictureWin32, TheNotRedrawnCardDrawsAsItsRulesSay) {
  fe_gate_card_check(draw(fe_gate_card_ops()), 2, "fe_gate_card_d3d11");
}

TEST_F(FePictureWin32, TheLoadingCardDrawsAsItsRulesSay) {
  fe_loading_card_check(draw(fe_loading_card_ops()), 2, "fe_loading_card_d3d11");
}

TEST_F(FePictureWin32, TheTitleScreenDrawsAsItsRulesSay) {
  fe_title_picture_check(draw(fe_title_picture_ops()), 2, "fe_title_d3d11");
  fe_title_picture_forget();
}

TEST_F(FePictureWin32, TheFadeVeilsTheKeptMenuAsItsRulesSay) {
  fe_fade_check(draw(fe_fade_rule_ops()), 2, "fe_fade_d3d11");
}

}  // namespace
