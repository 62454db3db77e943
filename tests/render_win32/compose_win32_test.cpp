// Frame composition on a real Direct3D 11 device: a synthetic picture
// composed into a 16:9 window shows the 4:3 pillarbox, and a screenshot
// request writes a BMP whose pixels are the composed frame's.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/runtime_links.h"
#include "settings/config.h"
#include "render/render_d3d11.h"
#include "tests/kit/guest_kit.h"
#include "tests/render_win32/test_window.h"
#include "tests/render_win32/reduced_program.h"

namespace {

// Hands everything to the real device and keeps the back buffer of each
// frame as it was just before Present (afterwards a flip-discard buffer is undefined).
class PeekDevice : public DrawDevice {
 public:
  explicit PeekDevice(DrawDevice* d) : inner(d) {}
  ~PeekDevice() override { delete inner; }
  void upload_vram(const Rect& r, const uint16_t* v) override { inner->upload_vram(r, v); }
  void draw(const std::vector<HwVtx>& v, const std::vector<DrawCall>& c, bool layer,
            HdImage font) override {
    inner->draw(v, c, layer, font);
  }
  void copy_target(int sx, int sy, int w, int h, int dx, int dy) override {
    inner->copy_target(sx, sy, w, h, dx, dy);
  }
  bool copy_layer(int sx, int sy, int w, int h, int dx, int dy) override {
    return inner->copy_layer(sx, sy, w, h, dx, dy);
  }
  void resize(int w, int h) override { inner->resize(w, h); }
  bool read_target(std::vector<uint32_t>& px, int& w, int& h) override {
    return inner->read_target(px, w, h);
  }
  void* native_device() override { return inner->native_device(); }
  void* native_context() override { return inner->native_context(); }
  HdImage white() override { return inner->white(); }
  void begin_output() override { inner->begin_output(); }
  void draw_picture(const PresentConsts& p, const Viewport& vp, PictureSource s, int b) override {
    inner->draw_picture(p, vp, s, b);
  }
  void draw_output(const std::vector<HwVtx>& v, const std::vector<DrawCall>& c) override {
    inner->draw_output(v, c);
  }
  bool layer_create(int w, int h) override { return inner->layer_create(w, h); }
  void layer_window(const float win[4]) override { inner->layer_window(win); }
  void layer_release() override { inner->layer_release(); }
  void layer_seed(const PresentConsts& p, const Scissor& dst) override { inner->layer_seed(p, dst); }
  HdImage make_mipped_image(int w, int h, const uint8_t* rgba) override {
    return inner->make_mipped_image(w, h, rgba);
  }
  bool read_output(std::vector<uint32_t>& px, int& w, int& h) override {
    return inner->read_output(px, w, h);
  }
  void present_output() override {
    frame_ok = inner->read_output(frame, frame_w, frame_h);
    inner->present_output();
  }

  DrawDevice* inner;
  std::vector<uint32_t> frame;
  int frame_w = 0, frame_h = 0;
  bool frame_ok = false;
};

class ComposeWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    HWND hwnd = test_window(kW, kH);
    ASSERT_NE(hwnd, nullptr);
    DrawDevice* dev = d3d11_device_open(hwnd, kW, kH, 1, 1);
    // Some systems' shader compilers take only the reduced program; its
    // picture shader samples the target the same way for this picture.
    if (!dev) dev = d3d11_device_open_program(hwnd, kW, kH, 1, 1, kReducedProgram);
    ASSERT_NE(dev, nullptr) << read_file("tarecomp.log");
    peek = new PeekDevice(dev);
    g_render_host = host_render_services();
    Renderer* r = d3d11_renderer_create(peek, hwnd, kW, kH);
    d = d3d11_renderer();
    ASSERT_EQ(r, d);
  }
  void TearDown() override {
    g_capture_next = false;
    d3d11_forget_for_tests();
    g_render_host = render_default_services();
    config_reset_for_tests();
  }
  // A 320 x 240 picture: red on the left half, blue on the right, with a
  // green band in the middle rows.
  void upload_picture() {
    std::vector<uint16_t> px(320 * 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        px[size_t(y * 320 + x)] = y >= 100 && y < 140 ? uint16_t(31 << 5) : x < 160 ? 31 : uint16_t(31 << 10);
    d->vram_write(0, 0, 320, 240, px.data(), false, false);
  }
  uint32_t at(int x, int y) const { return peek->frame[size_t(y * peek->frame_w + x)] & 0xFFFFFFu; }

  static constexpr int kW = 1280, kH = 720;
  PeekDevice* peek = nullptr;
  ScaledRenderer* d = nullptr;
};

TEST_F(ComposeWin32, FourByThreePictureIsPillarboxedInASixteenByNineWindow) {
  upload_picture();
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  ASSERT_TRUE(peek->frame_ok);
  ASSERT_EQ(peek->frame_w, kW);
  ASSERT_EQ(peek->frame_h, kH);
  // 720 x 4 / 3 = 960 wide, from x 160 to 1120.
  for (int y : {10, 360, 710}) {
    for (int x : {0, 80, 158}) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
    for (int x : {1122, 1200, 1279}) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
  }
  EXPECT_EQ(at(162, 10), 0x0000FFu);   // red (0xBBGGRR)
  EXPECT_EQ(at(636, 700), 0x0000FFu);
  EXPECT_EQ(at(644, 10), 0xFF0000u);   // blue
  EXPECT_EQ(at(1117, 700), 0xFF0000u);
  EXPECT_EQ(at(640, 360), 0x00FF00u);  // the green band
}

TEST_F(ComposeWin32, ScreenshotHoldsTheComposedFrame) {
  namespace fs = std::filesystem;
  fs::create_directories("screenshots");
  const std::string path = "screenshots/ta_000.bmp";
  fs::remove(path);
  upload_picture();
  g_capture_path = path;
  g_capture_next = true;
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  EXPECT_FALSE(g_capture_next);
  ASSERT_TRUE(peek->frame_ok);
  const std::string bmp = read_file(path);
  const size_t row = size_t(kW) * 3;  // 3,840 bytes: already a multiple of 4
  ASSERT_EQ(bmp.size(), row * kH + 54);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  size_t differ = 0;
  for (int y = 0; y < kH; ++y) {
    const unsigned char* r = reinterpret_cast<const unsigned char*>(bmp.data()) + 54 + row * size_t(kH - 1 - y);
    for (int x = 0; x < kW; ++x) {
      uint32_t c = at(x, y);
      if (r[3 * x] != uint8_t(c >> 16) || r[3 * x + 1] != uint8_t(c >> 8) || r[3 * x + 2] != uint8_t(c))
        ++differ;
    }
  }
  EXPECT_EQ(differ, 0u);
  fs::remove(path);
}

}  // namespace
