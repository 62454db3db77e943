// The software path's picture in the window: when it is in force, where it
// fits, and the screenshot it serves.
#include "render/soft_show.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "tests/kit/guest_kit.h"
#include "tests/render/recording_device.h"

namespace {

TEST(SoftShow, FitsFourByThreeCentredWithBlackBars) {
  struct Case {
    int w, h;
    ShowRect want;
  } cases[] = {
      {800, 450, {100, 0, 600, 450}},    // wide window: bars left and right
      {640, 640, {0, 80, 640, 480}},     // square window: bars above and below
      {1248, 936, {0, 0, 1248, 936}},    // exactly 4:3
      {801, 450, {101, 0, 600, 450}},    // an odd spare column: both edges at .5 round up
      {0, 480, {0, 0, 0, 0}},            // a minimised window has no picture
  };
  for (const Case& c : cases) {
    ShowRect r = soft_show_fit(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

class SoftShowCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    d3d11_forget_for_tests();
    saved_r = g_renderer;
    saved_d = g_last_display;
    soft.reset(make_soft_renderer());
    g_renderer = soft.get();
    fs::create_directories("soft_shots_test");
    fs::remove(path);
    g_capture_next = false;
  }
  void TearDown() override {
    g_capture_next = false;
    g_renderer = saved_r;
    g_last_display = saved_d;
    d3d11_forget_for_tests();
    std::filesystem::remove_all("soft_shots_test");
  }
  Renderer* saved_r = nullptr;
  DisplayInfo saved_d = {};
  std::unique_ptr<Renderer> soft;
  const std::string path = "soft_shots_test/ta_000.bmp";
};

TEST_F(SoftShowCapture, WithoutAGpuRendererTheDisplayedAreaIsWritten) {
  const uint16_t px[2] = {31, 31 << 10};  // red, blue
  soft->vram_write(40, 8, 2, 1, px, false, false);
  g_last_display = {40, 8, 2, 1, 0, 1, 0};
  ASSERT_TRUE(soft_show_active());
  EXPECT_FALSE(soft_show_capture());  // nothing asked for
  EXPECT_FALSE(std::filesystem::exists(path));

  g_capture_path = path;
  g_capture_next = true;
  EXPECT_TRUE(soft_show_capture());
  EXPECT_FALSE(g_capture_next);
  EXPECT_EQ(last_log_line(), "screenshot saved to " + path);
  std::string file = read_file(path);
  ASSERT_EQ(file.size(), 54u + 8);
  const unsigned char want[8] = {0, 0, 248, 248, 0, 0, 0, 0};  // blue, green, red; padding
  EXPECT_EQ(std::memcmp(file.data() + 54, want, 8), 0);

  // A file that cannot be written still clears the request, and says nothing.
  g_capture_path = "no_such_folder/ta_001.bmp";
  g_capture_next = true;
  EXPECT_TRUE(soft_show_capture());
  EXPECT_FALSE(g_capture_next);
  EXPECT_EQ(last_log_line(), "screenshot saved to " + path);
}

TEST_F(SoftShowCapture, ARendererThatCouldNotStartLeavesItToTheSoftwarePath) {
  Renderer* r = d3d11_renderer_create(nullptr, nullptr, 640, 480);
  ASSERT_NE(d3d11_renderer(), nullptr);
  EXPECT_EQ(r, d3d11_renderer()->soft);  // the fall-back
  EXPECT_TRUE(soft_show_active());
  g_last_display = {0, 0, 4, 4, 0, 1, 0};
  g_capture_path = path;
  g_capture_next = true;
  EXPECT_TRUE(soft_show_capture());
  EXPECT_TRUE(std::filesystem::exists(path));
  delete d3d11_renderer()->soft;
  delete d3d11_renderer();
}

class SoftShowWithGpu : public RendererTest {};

TEST_F(SoftShowWithGpu, AWorkingGpuRendererKeepsTheRequestForItsComposition) {
  EXPECT_FALSE(soft_show_active());
  g_capture_path = "soft_shots_gpu.bmp";
  g_capture_next = true;
  EXPECT_FALSE(soft_show_capture());
  EXPECT_TRUE(g_capture_next);
  EXPECT_FALSE(std::filesystem::exists("soft_shots_gpu.bmp"));
  g_capture_next = false;
}

}  // namespace
