// The race's controls through the real run time: vertical blanks from the
// scheduler, the controller library answering from the run time's pad (a
// scripted host report, digital and then analogue), the race's controller
// read and the player controls recording the first player's stream; the
// stream played back into the playback record; then the pause menu of a
// synthetic list driven by the same pad. With the race patches on: a wheel
// on the host steering the first player's car through the controls' stub,
// and the host frame's trigger effects from the car telemetry; off, the
// game's own controls. The settings, pedal curve, pause data and car
// readouts are the kit's synthetic ones; the sound effects are stood in.
#include "enhance/exec_state.h"
#include "game/common/cards/recording.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "controls_e2e_test.routines.h"
#include "settings/config.h"
#include "host/host_frame.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "host/input_devices_headless.h"
#include "host/runtime_links.h"
#include "host/wheel.h"
#include "runtime/bios.h"
#include "runtime/services.h"
#include "tests/game/common/sdk/pad/pad_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/tamain_kit.h"

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr uint32_t kDrive = 0x80130000;
constexpr uint32_t kPauseMenu = 0x80131000;
constexpr int kFrames = 600;

using Drive = std::array<uint8_t, 11>;  // the bytes the controls write

Drive drive_input() {
  Drive d;
  for (uint32_t i = 0; i < d.size(); ++i) d[i] = uint8_t(lbu(kDrive + i));
  return d;
}

// The pad's report for frame f: a digital pad for the first half, then an
// analogue one. Buttons are active low in the report.
std::vector<uint8_t> report(int f) {
  static const uint16_t kHeld[] = {0x0000, 0x4000, 0x4080, 0x4020, 0x40A0, 0x2000,
                                   0x0800, 0x0400, 0x1000, 0x8000, 0x4001};
  const uint16_t held = kHeld[(f / 7) % (sizeof kHeld / sizeof kHeld[0])];
  const uint16_t word = uint16_t(~held);
  if (f < kFrames / 2) return {0x00, 0x41, uint8_t(word), uint8_t(word >> 8)};
  // Left stick x sweeps for the steering, right stick y for the pedals.
  const uint8_t lx = uint8_t((f * 13) & 0xFF), ry = uint8_t(255 - ((f * 5) & 0xFF));
  return {0x00, 0x73, uint8_t(word), uint8_t(word >> 8), 0x80, ry, lx, 0x80};
}

class TamainControlsEndToEndTest : public PadRunTest {
 protected:
  void SetUp() override {
    PadRunTest::SetUp();
    tamain_kit::plant_race_tables();
    tamain_kit::plant_pad_defaults();
    tamain_kit::plant_pause_menu();
    triggers_ = g_cfg.analog_triggers;
    g_cfg.analog_triggers = 0;  // the game's own controls: no host wheel or stick
    restart_ = g_pause_restart;
    g_pause_restart = false;    // and the game's own pause list
    input_reset_for_tests();
    sb(kRaceKind, 0);
    sw(kReplay, 0);
    guest_call(tamain_80028a7c);
    sound_ = std::make_unique<StandIn>(TA_SLOT(tamain_8003136c));
  }
  void TearDown() override {
    g_cfg.analog_triggers = triggers_;
    g_pause_restart = restart_;
    sound_.reset();
    PadRunTest::TearDown();
  }
  uint8_t triggers_ = 0;
  bool restart_ = false;
  // One race frame's input: a vertical blank, then the controller read.
  static void frame() {
    run_vblanks(1);
    guest_call(tamain_80029090);
  }
  // Holds the buttons (1 = held) on the analogue pad for one frame of the
  // pause input.
  static void pause_frame(uint16_t held) {
    const uint16_t word = uint16_t(~held);
    pad_report({0x00, 0x73, uint8_t(word), uint8_t(word >> 8), 0x80, 0x80, 0x80, 0x80});
    frame();
    guest_call(tamain_8002cf4c);
  }

  std::unique_ptr<StandIn> sound_;
};

TEST_F(TamainControlsEndToEndTest, RecordedFramesPlayBackAndThePauseMenuQuits) {
  guest_call(tamain_8002d38c, {kStream1, 0});
  std::vector<Drive> recorded;
  uint32_t analogue_frames = 0, digital_steer = 0, analogue_steer = 0;
  for (int f = 0; f < kFrames; ++f) {
    pad_report(report(f));
    frame();
    guest_call(tamain_80020bdc, {kDrive, kControlA, 1, kStream1});
    recorded.push_back(drive_input());
    const uint32_t flags = lhu(kDrive + kDiAnalogue);
    const int16_t steer = int16_t(lhu(kDrive + kDiSteer));
    if (flags & kAnSteer) {
      ++analogue_frames;
      if (steer != 0) ++analogue_steer;
    } else if (steer != 0) {
      ++digital_steer;
    }
  }
  guest_call(tamain_8002d7e4, {kStream1});
  // Both halves reached the controls: digital steering from the direction
  // buttons, then the analogue pad's axes.
  EXPECT_GT(digital_steer, 50u);
  EXPECT_GT(analogue_frames, 200u);
  EXPECT_GT(analogue_steer, 150u);
  EXPECT_EQ(lw(kStream1 + kStreamFrames), uint32_t(kFrames));
  EXPECT_LE(lhu(kStream1 + kStreamLength), kStreamFullAt);
  EXPECT_GT(lhu(kStream1 + kStreamLength), 100u);

  // Played back through the playback record: every frame but the last.
  guest_call(tamain_8002d38c, {kStream1, 1});
  for (int f = 0; f + 1 < kFrames; ++f) {
    guest_call(tamain_80020bdc, {kDrive, kControlC, 2, kStream1});
    ASSERT_EQ(drive_input(), recorded[size_t(f)]) << f;
  }
  EXPECT_EQ(lhu(kStream1 + kStreamEnded), 0u);
  guest_call(tamain_80020bdc, {kDrive, kControlC, 2, kStream1});
  EXPECT_EQ(lhu(kStream1 + kStreamEnded), 1u);
  EXPECT_EQ(drive_input(), recorded[kFrames - 2]);

  // The pause menu of a list whose last item quits.
  const uint8_t list[] = {1, 2, 3, 4, 0};
  put_bytes(kPauseMenu, list, sizeof list);
  guest_call(tamain_8002ce14, {kPauseMenu});
  guest_call(tamain_8002ce30);
  // The pad answers a blank's exchange while the frame after it runs, so a
  // press reaches the controller read one frame after it is held.
  sb(kSessionResult, 0);
  pause_frame(0);
  pause_frame(0);
  pause_frame(kBtnPause);
  pause_frame(0);
  EXPECT_EQ(lbu(kPauseState), 1u);
  for (int i = 0; i < 3; ++i) {
    pause_frame(kBtnDown);
    pause_frame(0);
  }
  EXPECT_EQ(lbu(kPauseCursor), 3u);
  EXPECT_EQ(lbu(kSessionResult), 0u);
  pause_frame(0x2000);
  pause_frame(0);
  EXPECT_EQ(lbu(kSessionResult), kResultQuit);
  EXPECT_EQ(lbu(kPauseState), 1u);  // quitting leaves the race held
  std::vector<uint32_t> sounds;
  for (const auto& c : sound_->calls()) sounds.push_back(c[0]);
  EXPECT_EQ(sounds, (std::vector<uint32_t>{2, 0, 0, 0, 4}));
}

// ---------------------------------------------------------------------------
// With the race patches

// The trigger effects each host frame sent.
struct Sent {
  TriggerFx left, right;
};
std::vector<Sent> g_sent;
void note_rumble(float, float, const TriggerFx& l, const TriggerFx& r, uint32_t) { g_sent.push_back({l, r}); }
void no_ffb(const WheelFfb&) {}

std::vector<int> fx(const TriggerFx& f) { return {f.kind, f.start, f.strength, f.frequency}; }

std::vector<uint8_t> bytes_at(uint32_t at, uint32_t n) {
  std::vector<uint8_t> v;
  for (uint32_t i = 0; i < n; ++i) v.push_back(uint8_t(lbu(at + i)));
  return v;
}

class EnhancedControlsEndToEndTest : public TamainControlsEndToEndTest {
 protected:
  void SetUp() override {
    TamainControlsEndToEndTest::SetUp();
    g_enhance_host = host_enhance_services();  // the input chain's levels reach the controls, as in the program
    saved_ = g_cfg;
    saved_level_ = g_original_game;
    std::istringstream defaults(config_default_text());
    parse_ini(defaults);
    g_cfg.analog_triggers = 1;
    fake_input_reset();
    input_reset_for_tests();
    // A wheel (DirectInput) turned a quarter to the left, its pedals released.
    WheelDevice w;
    w.name = "Test Wheel";
    w.type = 0x16;
    fake_input().wheels.push_back(w);
    wheel_init(nullptr);
    fake_input().wheel_raw.axes[0] = -2500;
    headless_set_pad(0, nullptr, -1);  // the pad's report from the host's input chain
    services_ = host_default_services();
    services_.input_set_rumble = note_rumble;
    services_.wheel_ffb = no_ffb;
    g_sent.clear();
    ta_controls_exec();
  }
  void TearDown() override {
    wheel_shutdown();
    fake_input_reset();
    input_reset_for_tests();
    config_reset_for_tests();
    g_cfg = saved_;
    g_original_game = saved_level_;
    ta_controls_exec();
    g_enhance_host = enhance_default_host_services();
    TamainControlsEndToEndTest::TearDown();
  }
  // One race frame: the host's frame (its input read, its effects from the
  // telemetry), the vertical blank, the controller read, the controls.
  void race_frame() {
    HostState host;
    host_frame_run(host, headless_default_ops(), services_);
    frame();
    guest_call(tamain_80020bdc, {kDrive, kControlA, 1, kStream1});
  }
  // The player's car readouts.
  static void car(int16_t speed, uint8_t gear, int16_t rpm, int16_t shift) {
    sh(kCars + kCarObject + kObjSpeed, uint32_t(speed));
    sb(kCars + kCarObject + kObjGear, gear);
    sh(kCars + kCarObject + kObjRpm, uint32_t(rpm));
    sh(kCars + 2344, uint32_t(shift));  // the engine's first limit
  }

  Config saved_;
  int32_t saved_level_ = 0;
  HostFrameServices services_{};
};

TEST_F(EnhancedControlsEndToEndTest, AWheelSteersThroughTheHostAndTheTelemetryDrivesTheEffects) {
  guest_call(tamain_8002d38c, {kStream1, 0});
  car(0, 0, 900, 7000);
  for (int f = 0; f < 40; ++f) race_frame();  // the pad identified, its report analogue
  // The wheel's -0.25 is -sqrt(0.25) x 64 = -32 of full lock in record A,
  // flagged analogue, the direction bits cleared; the body took it.
  EXPECT_EQ(int8_t(lbu(kControlA + kCrSteer)), -32);
  EXPECT_NE(lbu(kControlA + kCrAnalogue) & kAnSteer, 0u);
  EXPECT_EQ(lhu(kControlA + kCrBits) & (kCtlLeft | kCtlRight), 0u);
  EXPECT_NE(lhu(kDrive + kDiAnalogue) & kAnSteer, 0u);
  EXPECT_GT(int16_t(lhu(kDrive + kDiSteer)), 0);  // to the left, as the left button's +2

  // Each host frame's effects follow the telemetry of the frame before: the
  // brake's resistance 3 + round(clamp(speed / 160) x 5) from zone 2; the
  // throttle's 1, 2, 1 in neutral, else 1, 1, 2 (no throttle, so the
  // limiter never buzzes).
  struct Case {
    int16_t speed;
    uint8_t gear;
    int16_t rpm;
    std::vector<int> left, right;
  } cases[] = {
      {0, 0, 900, {1, 2, 3, 0}, {1, 2, 1, 0}},
      {80, 3, 4000, {1, 2, 6, 0}, {1, 1, 2, 0}},     // 2.5 rounds to 3
      {-30, 1, 1500, {1, 2, 3, 0}, {1, 1, 2, 0}},    // reversing counts as 0
      {200, 5, 7500, {1, 2, 8, 0}, {1, 1, 2, 0}},    // above 160 stays at 8
  };
  for (const Case& c : cases) {
    car(c.speed, c.gear, c.rpm, 7000);
    race_frame();
    g_sent.clear();
    race_frame();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(fx(g_sent[0].left), c.left) << c.speed;
    EXPECT_EQ(fx(g_sent[0].right), c.right) << c.speed;
  }
  // Without the controls for nine frames the telemetry is invalid: both off.
  run_vblanks(9);
  g_sent.clear();
  HostState host;
  host_frame_run(host, headless_default_ops(), services_);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(fx(g_sent[0].left), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(fx(g_sent[0].right), (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(EnhancedControlsEndToEndTest, InThePreservationModesTheControlsAreTheGamesOwn) {
  StandIn recorder(TA_SLOT(tamain_8002d69c));  // the stream is not written twice a frame
  for (int level : {1, 2}) {
    g_original_game = level;
    for (int f = 0; f < 40; ++f) {
      HostState host;
      host_frame_run(host, headless_default_ops(), services_);
      frame();
      // The game's own routine on the same records, then the stub.
      const std::vector<uint8_t> record = bytes_at(kControlA, kControlRecordSize);
      guest_call(tamain_80020bdc_orig, {kDrive, kControlA, 1, kStream1});
      const Drive own = drive_input();
      const std::vector<uint8_t> own_record = bytes_at(kControlA, kControlRecordSize);
      put_bytes(kControlA, record.data(), record.size());
      guest_call(tamain_80020bdc, {kDrive, kControlA, 1, kStream1});
      ASSERT_EQ(drive_input(), own) << level << " " << f;
      ASSERT_EQ(bytes_at(kControlA, kControlRecordSize), own_record) << level << " " << f;
    }
    // The wheel reached the game only as its analogue stick: no analogue
    // steering level of the patch's in record A.
    EXPECT_NE(int8_t(lbu(kControlA + kCrSteer)), -32) << level;
  }
}

}  // namespace
