// The arcade menu and the car screen of the renderer's arcade picture test,
// drawn by the operation drawer on a real Direct3D 11 device with a system
// face, read back from the output and compared with the same expected
// pictures; the car screen's window shows the game's picture planted in
// video memory.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_arcade_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

class FeArcadePictureWin32 : public FeDevicePictureTest {
 protected:
  void SetUp() override {
    guest_reset();
    FeDevicePictureTest::SetUp();
  }
};

TEST_F(FeArcadePictureWin32, TheArcadeMenuDrawsAsItsLayoutSays) {
  const RasterFrame frame = draw(fe_arcade_menu_picture_ops());
  ASSERT_EQ(frame.w, kFePictureW);
  // The device's own rasteriser and interpolation: a step of rounding more than the model's.
  fe_arcade_menu_picture_check(frame, 2, "fe_arcade_menu_d3d11");
}

TEST_F(FeArcadePictureWin32, TheCarScreensWindowShowsTheGamesPicture) {
  // The game's 320 x 240 picture: red left of column 160, blue right of it,
  // a green band over rows 150 to 170.
  std::vector<uint16_t> px(320 * 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      px[size_t(y * 320 + x)] = y >= 150 && y < 170 ? uint16_t(31 << 5) : x < 160 ? 31 : uint16_t(31 << 10);
  d->vram_write(0, 0, 320, 240, px.data(), false, false);
  const RasterFrame frame = draw(fe_car_picture_ops());
  ASSERT_EQ(frame.w, kFePictureW);
  // The region (20, 104)-(300, 222) across 126..1274 x 340..823.8: 4.1
  // output pixels a game pixel across, column 160 at x 700; 4.1 down, rows
  // 150..170 at y 528.6..610.6.
  auto rgb = [&](int x, int y) { return frame.at(x, y) & 0xFFFFFFu; };
  for (int y : {360, 480, 700, 800}) {
    EXPECT_EQ(rgb(140, y), 0x0000FFu) << y;
    EXPECT_EQ(rgb(690, y), 0x0000FFu) << y;
    EXPECT_EQ(rgb(710, y), 0xFF0000u) << y;
    EXPECT_EQ(rgb(1260, y), 0xFF0000u) << y;
  }
  for (int x : {200, 600, 800, 1200}) EXPECT_EQ(rgb(x, 570), 0x00FF00u) << x;
  fe_car_picture_check(frame, 2, "fe_car_screen_d3d11", true);
}

}  // namespace
