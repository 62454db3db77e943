// The simulation home of the renderer's home picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read
// back from the output and compared with the same expected picture.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "host/runtime_links.h"
#include "render/fe_draw_state.h"
#include "tests/render/fe_home_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class FeHomePictureWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kFePictureW, kFePictureH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    g_fe_host = host_frontend_services();  // the prompts in the host's style, as in the program
    g_cfg.prompts = 2;
    d = out.d;
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override {
    g_fe_host = fe_default_host_services();
    out.close();
  }

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};

TEST_F(FeHomePictureWin32, TheHomePageDrawsAsItsLayoutSays) {
  d->fe->ops = fe_home_picture_ops();
  d->dev->begin_output();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  RasterFrame frame;
  ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
  // The device's own rasteriser and interpolation: a step of rounding more
  // than the model's.
  fe_home_picture_check(frame, 2, "fe_home_d3d11");
}

}  // namespace
