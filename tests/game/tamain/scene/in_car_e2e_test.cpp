// The in-car view from the race's own routines to the composed frame: the
// on-car camera in view 0 and player 1's controls run through their hooks
// on synthetic records (a car with engine readouts, a camera on it), then
// the renderer composes the race picture on a recording device: the cockpit
// is built and drawn over it, also with the game's own HUD chosen; looking
// back gives the rear window; in both preservation modes the hooks stay out,
// so neither is drawn and the frame is the game's alone.
#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "enhance/ta_race_view.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "game/tamain/scene/scene_cells.h"
#include "in_car_e2e_test.routines.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamain/scene/camera_kit.h"
#include "tests/render/recording_device.h"

#include <cmath>
#include <cstring>

namespace {

using namespace camera_test;

constexpr uint32_t kDrive = 0x80150000, kStream = 0x80151000;
constexpr uint32_t kRpmShift = 2344, kRpmLimit = 2348;  // the engine's s16 values in the car record
constexpr uint64_t kFrame = 500;

class InCarE2eTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    fe_screen_reset();  // no front-end screen left from an earlier run: the race is up
    fe_build_reset();
    saved_ = g_cfg;
    g_original_game = 0;
    ta_controls_exec();
    custom_race_cars_fake_race_car(false);
    put_s16(kCam, {0, 0, 320, 240, 160, 104, 164, 48, 32});  // the race camera's view
    sh(kCam + kCamOnCarH, 214);
    put_vec(kCar + kCarPlacement, 0x100000, 0x20000, -0x300000);
    put_vec(kViewOffsets, 0, 65536, -131072);  // view 0, in the car
    sh(kCam + kCamViewInUse, 0);
    sh(kCam + kCamViewChosen, 0);
    sh(kCar + kCarObject + kObjSpeed, 90);
    sh(kCar + kCarObject + kObjRpm, 5000);
    sh(kCar + kRpmShift, 7000);
    sh(kCar + kRpmLimit, 8000);
  }
  void TearDown() override {
    drop();
    custom_race_kit_reset();
    g_cfg = saved_;
    g_original_game = 0;
    ta_controls_exec();
    CameraTest::TearDown();
  }

  void drop() {
    renderer_free(d);
    d3d11_forget_for_tests();
    g_render_host = render_default_services();
  }
  // The renderer on a recording device with the overlay's program, the
  // settings as given, a 1920 x 1080 output showing the race.
  void renderer(int hud_style) {
    config_set_mem("video.hud_style", hud_style ? "1" : "0");
    dev = new RecordingDevice();
    dev->program_ok = true;
    g_render_host = host_render_services();
    d3d11_renderer_create(dev, nullptr, 1920, 1080);
    d = d3d11_renderer();
    d->scene = 1;
  }
  // One race frame: the camera and the controls through their entries.
  void race_frame(bool looking_back) {
    g_cpu.cycles = kFrame * kFrameCycles;
    sb(kCam + kCamLookBack, looking_back ? 1 : 0);
    guest_call(tamain_8001d8a0, {kCam});
    StandIn record(TA_SLOT(tamain_8002d69c));  // the replay stream's recorder
    guest_call(tamain_80020bdc, {kDrive, kControl, 1, kStream});
  }
  void compose() {
    dev->overlay_draws.clear();
    dev->pictures.clear();
    d->compose(DisplayInfo{0, 0, 320, 240, 0, 1, 0}, false);
  }
  size_t overlay_vertices() const {
    size_t n = 0;
    for (const auto& o : dev->overlay_draws) n += o.verts.size();
    return n;
  }

  Config saved_;
  RecordingDevice* dev = nullptr;
  ScaledRenderer* d = nullptr;
};

TEST_F(InCarE2eTest, TheCockpitIsDrawnOverTheRaceWhicheverHud) {
  for (int hud_style : {1, 0}) {
    SCOPED_TRACE(hud_style);
    g_cfg.interior_view = 1;
    renderer(hud_style);
    race_frame(false);
    compose();
    // 86 roof quads ... the road wheel's 7: all 558, the dials read from the car.
    ASSERT_EQ(d->cockpit_items.size(), 558u);
    EXPECT_NEAR(d->cockpit_items[353 + 19].points[2], 960 - 1.45 * 0.062 * 1080 + 0.84 * 54 * std::cos(5.301437),
                0.01);  // the tachometer's needle at 5000 of 8000
    ASSERT_FALSE(dev->overlay_draws.empty());
    EXPECT_EQ(dev->overlay_draws[0].w, 1920);
    EXPECT_EQ(dev->overlay_draws[0].h, 1080);
    EXPECT_GT(overlay_vertices(), 558u * 3);
    drop();
  }
}

TEST_F(InCarE2eTest, LookingBackGivesTheRearWindow) {
  g_cfg.interior_view = 1;
  renderer(1);
  race_frame(true);
  ASSERT_TRUE(ta_interior_looking_back());
  compose();
  EXPECT_EQ(d->cockpit_items.size(), 244u);  // 204 shared items and the two head restraints
  EXPECT_FALSE(dev->overlay_draws.empty());
}

TEST_F(InCarE2eTest, InBothPreservationModesTheFrameIsTheGamesAlone) {
  // The frame with the in-car view switched off is the game's own.
  g_cfg.interior_view = 0;
  renderer(0);
  race_frame(false);
  compose();
  ASSERT_EQ(dev->pictures.size(), 1u);
  const RecordingDevice::Picture game = dev->pictures[0];
  EXPECT_TRUE(dev->overlay_draws.empty());
  drop();
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    ta_controls_exec();
    g_original_game = level;
    g_cfg.interior_view = 1;
    renderer(0);
    race_frame(false);
    EXPECT_FALSE(ta_interior_active(nullptr));
    compose();
    EXPECT_TRUE(dev->overlay_draws.empty());
    ASSERT_EQ(dev->pictures.size(), 1u);
    EXPECT_EQ(std::memcmp(&dev->pictures[0].p, &game.p, sizeof game.p), 0);
    EXPECT_EQ(dev->pictures[0].vp.w, game.vp.w);
    EXPECT_EQ(dev->pictures[0].vp.x, game.vp.x);
    drop();
  }
}

}  // namespace
