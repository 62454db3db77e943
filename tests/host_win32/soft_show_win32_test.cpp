// The software renderer's picture in the game window while the GPU path is
// down: drawn at each presented frame in the 4:3 fit, repainted on WM_PAINT,
// and written by the screenshot key.
#include "host/host_window.h"
#include "render/renderer_services.h"
#include "render/soft_show.h"
#include "runtime/host.h"
#include "runtime/renderer.h"
#include "tests/kit/dc_pixels_win32.h"
#include "tests/kit/guest_kit.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kW = 800, kH = 450;  // 16:9: the 4:3 picture is 600 wide from x 100
constexpr int kDx = 64, kDy = 16, kDw = 320, kDh = 240;

// Quadrants: red, green above; blue, white below (0x00RRGGBB as shown).
uint32_t quadrant(int x, int y) {
  static const uint32_t c[2][2] = {{0xF80000, 0x00F800}, {0x0000F8, 0xF8F8F8}};
  return c[y >= kDh / 2][x >= kDw / 2];
}

void put_picture() {
  static const uint16_t c[2][2] = {{31, 31 << 5}, {31 << 10, 0x7FFF}};
  std::vector<uint16_t> px(size_t(kDw) * kDh);
  for (int y = 0; y < kDh; ++y)
    for (int x = 0; x < kDw; ++x) px[size_t(y) * kDw + x] = c[y >= kDh / 2][x >= kDw / 2];
  g_renderer->vram_write(kDx, kDy, kDw, kDh, px.data(), false, false);
}

// The client area as the screen shows it, 0x00RRGGBB top-down.
std::vector<uint32_t> read_client(HWND w) {
  HDC wdc = GetDC(w);
  std::vector<uint32_t> out = dc_pixels(wdc, 0, 0, kW, kH);
  ReleaseDC(w, wdc);
  return out;
}

// Points of the client area and what they show: bars black, the picture's
// quadrants at their centres and at the picture's edges.
void expect_picture(const std::vector<uint32_t>& px, const char* when) {
  struct Point {
    int x, y;
    uint32_t want;
  } points[] = {
      {0, 0, 0},          {50, 225, 0},         {99, 10, 0},        {700, 10, 0},
      {799, 449, 0},      {750, 400, 0},        {100, 0, 0xF80000}, {250, 112, 0xF80000},
      {550, 112, 0x00F800}, {699, 0, 0x00F800}, {250, 337, 0x0000F8}, {100, 449, 0x0000F8},
      {550, 337, 0xF8F8F8}, {699, 449, 0xF8F8F8},
  };
  for (const Point& p : points)
    EXPECT_EQ(px[size_t(p.y) * kW + p.x], p.want) << when << " at " << p.x << "," << p.y;
}

class SoftShowWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    host_init(0);  // once per process; later calls keep the window
    w = static_cast<HWND>(host_window_handle());
    ASSERT_NE(w, nullptr);
    GetWindowRect(w, &saved_rect);
    GetWindowTextA(w, saved_title, sizeof saved_title);
    saved_renderer = g_renderer;
    saved_display = g_last_display;
    // The renderer as it is made when Direct3D 11 cannot be had.
    g_renderer = d3d11_renderer_create(nullptr, w, kW, kH);
    ASSERT_TRUE(soft_show_active());
    RECT r = {0, 0, kW, kH};
    AdjustWindowRect(&r, DWORD(GetWindowLongPtrA(w, GWL_STYLE)), FALSE);
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    RECT c;
    GetClientRect(w, &c);
    ASSERT_EQ(c.right - c.left, kW);
    ASSERT_EQ(c.bottom - c.top, kH);
  }
  void TearDown() override {
    g_capture_next = false;
    g_renderer = saved_renderer;
    g_last_display = saved_display;
    const RECT& r = saved_rect;
    SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    SetWindowTextA(w, saved_title);  // the frames here may have put the rate in the title
    std::filesystem::remove_all("screenshots");
  }
  // The vertical blank: the display is presented, then the host's frame runs.
  void vblank(const DisplayInfo& d) {
    g_last_display = d;
    g_renderer->present(d);
    host_frame(true);
  }

  HWND w = nullptr;
  RECT saved_rect = {};
  char saved_title[128] = {};
  Renderer* saved_renderer = nullptr;
  DisplayInfo saved_display = {};
};

TEST_F(SoftShowWin32, APresentedFrameIsShownFittedAndRepainted) {
  put_picture();
  vblank({kDx, kDy, kDw, kDh, 0, 1, 0});
  expect_picture(read_client(w), "after the frame");

  // Windows asks for the picture again: erased to the class's black, then painted.
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  expect_picture(read_client(w), "after WM_PAINT");

  // The display turned off: all black.
  vblank({kDx, kDy, kDw, kDh, 0, 0, 0});
  std::vector<uint32_t> off = read_client(w);
  EXPECT_EQ(off[size_t(112) * kW + 250], 0u);
  EXPECT_EQ(off[size_t(337) * kW + 550], 0u);
}

TEST_F(SoftShowWin32, F12WritesTheDisplayedPicture) {
  put_picture();
  std::filesystem::remove_all("screenshots");
  const DisplayInfo d = {kDx, kDy, kDw, kDh, 0, 1, 0};
  PostMessageA(w, WM_KEYDOWN, VK_F12, 0);
  vblank(d);  // the key is read in this frame's messages
  ASSERT_TRUE(g_capture_next);
  const std::string path = g_capture_path;
  vblank(d);  // the next presented frame takes it
  EXPECT_FALSE(g_capture_next);
  const std::string file = read_file(path);
  const size_t row = kDw * 3;
  ASSERT_EQ(file.size(), 54 + row * kDh) << path;
  int wrong = 0;
  for (int y = 0; y < kDh; ++y)
    for (int x = 0; x < kDw; ++x) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(file.data()) + 54 +
                               row * size_t(kDh - 1 - y) + 3 * size_t(x);  // bottom row first
      const uint32_t got = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      if (got != quadrant(x, y) && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

}  // namespace
