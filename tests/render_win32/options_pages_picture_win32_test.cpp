// The settings pages of the renderer's page picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read back
// from the output and judged by the same regions.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/options_pages_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class OptionsPagesPictureWin32 : public FeDevicePicture<OptionsSheet> {
 protected:
  void TearDown() override {
    options_pages_picture_done();
    FeDevicePicture<OptionsSheet>::TearDown();
  }
};

TEST_P(OptionsPagesPictureWin32, ThePageDrawsWhereItsGamePixelsSay) {
  const std::vector<FeOp> ops = options_pages_picture_ops(GetParam());
  const RasterFrame frame = draw(ops);
  options_pages_picture_check(GetParam(), ops, frame,
                              GetParam() == OptionsSheet::kRacingWheel ? "options_racing_wheel_d3d11"
                                                                       : "options_button_mapping_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Pages, OptionsPagesPictureWin32,
                         testing::Values(OptionsSheet::kRacingWheel, OptionsSheet::kButtonMapping));

}  // namespace
