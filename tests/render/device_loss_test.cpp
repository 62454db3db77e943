// A device lost under the renderer (a driver update or reset, the adapter
// gone), seen at a present or a resize: another device is opened and the
// picture goes on, or the software picture takes over.
#include <string>

#include "frontend/fe_build.h"
#include "render/soft_show.h"
#include "runtime/cpu.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/recording_device.h"

namespace {

// The devices opened again, in order, and what they were asked for.
struct Reopened {
  std::vector<RecordingDevice*> devices;
  std::vector<std::vector<int>> args;  // w, h, sx, sy
  bool refuse = false;                 // no device can be had
  bool lose_each = false;              // each new device is lost at its first present
};
Reopened g_reopened;

DrawDevice* reopen_recording(void*, int w, int h, int sx, int sy) {
  g_reopened.args.push_back({w, h, sx, sy});
  if (g_reopened.refuse) return nullptr;
  auto* d = new RecordingDevice();
  d->lose_at_present = g_reopened.lose_each;
  g_reopened.devices.push_back(d);
  return d;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

class DeviceLoss : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    forget_front_end();
    g_reopened = Reopened{};
    d->reopen = reopen_recording;
    log_before = read_file("tarecomp.log");
  }
  void TearDown() override {
    forget_front_end();
    dev = nullptr;  // the renderer owns whichever device it holds now
    RendererTest::TearDown();
  }
  // The frames go through the front end's choice of screen: no screen of an
  // earlier test is up, and none of these is left for a later one.
  static void forget_front_end() {
    fe_kit::forget_screens();
    fe_build_reset();
    g_cpu.cycles = 0;
    g_ui.clear();
  }
  // A frame: a flat triangle in the shown picture, then its presentation.
  void frame() {
    RState s = area_state();
    RVtx v[3] = {rv(10, 10, 200, 0, 0), rv(100, 10, 200, 0, 0), rv(10, 100, 200, 0, 0)};
    d->triangle(v, s);
    d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  }
  std::string new_log() const { return read_file("tarecomp.log").substr(log_before.size()); }
  std::string log_before;
};

TEST_F(DeviceLoss, ALostDeviceIsOpenedAgainAndTheGameGoesOnDrawing) {
  const uint16_t red[4] = {31, 31, 31, 31};
  d->vram_write(0, 0, 2, 2, red, false, false);
  frame();
  ASSERT_TRUE(g_reopened.devices.empty());
  dev->lose_at_present = true;
  frame();  // presented on the old device, which is then found lost
  ASSERT_EQ(g_reopened.devices.size(), 1u);
  EXPECT_EQ(g_reopened.args[0], (std::vector<int>{1280, 720, 1, 1}));
  RecordingDevice* fresh = g_reopened.devices[0];
  EXPECT_EQ(d->dev, fresh);
  EXPECT_EQ(d->ok, 1);
  EXPECT_FALSE(soft_show_active());
  // The new device gets the whole of video memory and draws it into its
  // target at once, so a picture the game does not redraw shows again.
  ASSERT_EQ(fresh->uploads.size(), 1u);
  EXPECT_EQ(fresh->uploads[0], (Rect{0, 0, 1024, 512}));
  ASSERT_EQ(fresh->draws.size(), 1u);
  const RecordedDraw& blit = fresh->draws[0];
  ASSERT_EQ(blit.verts.size(), 6u);
  float x1 = 0, y1 = 0;
  for (const HwVtx& v : blit.verts) {
    EXPECT_EQ(v.tex >> 22, kTexBlit);
    x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  EXPECT_EQ(x1, 1024.0f);
  EXPECT_EQ(y1, 512.0f);
  EXPECT_EQ(count(new_log(), "D3D11 device lost"), 1);

  // The next frame is drawn and presented on the new device.
  frame();
  EXPECT_GE(fresh->draws.size(), 2u);
  EXPECT_EQ(fresh->begun, 1);
  EXPECT_EQ(fresh->presented, 1);
  EXPECT_FALSE(fresh->pictures.empty());
}

TEST_F(DeviceLoss, ALossAtAResizeOpensTheDeviceAtTheNewSize) {
  dev->lose_at_resize = true;
  d3d11_resize(800, 600);
  ASSERT_EQ(g_reopened.devices.size(), 1u);
  EXPECT_EQ(g_reopened.args[0], (std::vector<int>{800, 600, 1, 1}));
  frame();
  EXPECT_EQ(g_reopened.devices[0]->presented, 1);
}

TEST_F(DeviceLoss, WithoutANewDeviceTheSoftwarePictureTakesOver) {
  const uint16_t px[2] = {31, 31 << 10};
  d->vram_write(40, 8, 2, 1, px, false, false);
  g_reopened.refuse = true;
  dev->lose_at_present = true;
  frame();
  EXPECT_EQ(g_reopened.args.size(), 1u);
  EXPECT_EQ(d->ok, 0);
  EXPECT_EQ(d->dev, nullptr);
  EXPECT_TRUE(soft_show_active());
  EXPECT_FALSE(g_ta_hud_on);  // the game's own HUD is drawn again
  EXPECT_EQ(last_log_line(), "D3D11 device could not be opened again; falling back to software renderer");
  // The game goes on: the software renderer keeps video memory, and nothing
  // reaches a device any more.
  frame();
  d3d11_resize(640, 480);
  ui_redraw();
  uint16_t back[2] = {};
  d->vram_read(40, 8, 2, 1, back);
  EXPECT_EQ(back[0], 31);
  EXPECT_EQ(back[1], 31 << 10);
  EXPECT_EQ(d->vram()[8 * 1024 + 41], 31 << 10);
  EXPECT_EQ(g_reopened.args.size(), 1u);
}

TEST_F(DeviceLoss, ADeviceLostOverAndOverGivesWayToTheSoftwarePicture) {
  g_reopened.lose_each = true;
  dev->lose_at_present = true;
  for (int i = 0; i < 10 && d->ok; ++i) frame();
  EXPECT_EQ(g_reopened.devices.size(), 5u);  // five losses opened a device again; the sixth did not
  EXPECT_EQ(d->ok, 0);
  EXPECT_TRUE(soft_show_active());
  const std::string log = new_log();
  EXPECT_EQ(count(log, "D3D11 device lost"), 1);  // said once
  EXPECT_EQ(count(log, "falling back to software renderer"), 1);
}

}  // namespace
