// The race executable's after-race pages of the renderer's picture test,
// drawn by the operation drawer on a real Direct3D 11 device with a system
// face, read back from the output and compared with the same expected
// pictures.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/ta_race_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class TaRacePictureWin32 : public ::testing::TestWithParam<RaceSheet> {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kFePictureW, kFePictureH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    g_cfg.prompts = 2;
    d = out.d;
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override { out.close(); }

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};

TEST_P(TaRacePictureWin32, ThePageDrawsAsItsRulesSay) {
  d->fe->ops = ta_race_picture_ops(GetParam());
  d->dev->begin_output();
  d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  RasterFrame frame;
  ASSERT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide;
  // where the rays lie over their glow, the panel, the veil and the
  // backdrop, five translucent layers are blended in turn, each rounded to
  // eight bits by the device: 3/255 there, and 4/255 under the new car's
  // soft disc, a sixth.
  const RaceSheet sheet = GetParam();
  const bool car = sheet == RaceSheet::kNewCar || sheet == RaceSheet::kNewCarCovered;
  const int tolerance = sheet == RaceSheet::kSixth ? 2 : car ? 4 : 3;
  ta_race_picture_check(GetParam(), frame, tolerance, ta_race_picture_stem(GetParam()) + "_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Pages, TaRacePictureWin32,
                         testing::Values(RaceSheet::kFirst, RaceSheet::kSixth, RaceSheet::kPole,
                                         RaceSheet::kChampionEarly, RaceSheet::kChampion, RaceSheet::kNewCar,
                                         RaceSheet::kNewCarCovered));

}  // namespace
