// Analogue controls and the car telemetry on synthetic records: the host's
// steering and pedal levels written into player 1's control record, the
// telemetry read from the records and the motion derived over a scripted
// run, checked against an independent double model of the motion rules.
#include "enhance/exec_state.h"
#include "game/hooks/car_physics.h"
#include "enhance/telemetry.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "settings/config.h"
#include "host/input.h"
#include "host/runtime_links.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "tests/game/common/lib_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Drives hook_car_controls with planted control and car records and checks what it writes and what
// ta_car_telemetry then reports. The fixture sets the input levels and the cycle clock, a
// recording body takes the place of the hooked routine, and the tests read back the record bytes.
// The motion tests feed the same direction, velocity and height to the hook and to Model, then
// compare the results. Frame numbers come from g_cpu.cycles, so at_frame must run before the
// controls or telemetry call that it is to date.
constexpr double kPi = std::numbers::pi;

constexpr uint32_t kBits = kControlA + kCrBits, kFlags = kControlA + kCrAnalogue;
constexpr uint32_t kSteer = kControlA + kCrSteer, kGas = kControlA + kCrThrottle, kBrake = kControlA + kCrBrake;
constexpr uint32_t kCar = kCars + kCarObject;  // the player's car object

int g_body_runs = 0;
// Sampled inside the body, so a level stored only after the body had run would fail the steering
// test.
uint32_t g_body_steer = 0;  // the steering byte as the body found it
void body(CPU*) {
  ++g_body_runs;
  g_body_steer = lbu(kSteer);
}

class CarControlsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_cfg;
    saved_host_ = g_enhance_host;
    g_enhance_host = host_enhance_services();  // the input chain's levels, as in the program
    g_cfg.analog_triggers = 1;
    g_wheel_active = g_pad_steer_active = false;
    g_wheel_steer = g_pad_steer = g_trig_gas = g_trig_brake = 0;
    ta_controls_exec();
    g_body_runs = 0;
    at_frame(1000);
  }
  // The config, input levels and host table are globals that outlive a test, so each is put back
  // here.
  void TearDown() override {
    g_cfg = saved_;
    g_wheel_active = g_pad_steer_active = false;
    g_wheel_steer = g_pad_steer = g_trig_gas = g_trig_brake = 0;
    ta_controls_exec();
    g_enhance_host = saved_host_;
    LibTest::TearDown();
  }
  // The extra 321 cycles put the clock inside frame f, not on its boundary.
  static void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles + 321; }
  // The defaults, player 1's record and mode 1, are the one combination the tests expect the hook
  // to act on.
  static void controls(uint32_t record = kControlA, uint32_t mode = 1) {
    g_cpu.a0() = kCar, g_cpu.a1() = record, g_cpu.a2() = mode;
    hook_car_controls(&g_cpu, body);
  }
  static void record(uint16_t bits, uint8_t flags, int8_t steer, uint8_t gas, uint8_t brake) {
    sh(kBits, bits);
    sb(kFlags, flags);
    // A negative steer is sign-extended and the store keeps its low byte: -48 becomes 0xD0.
    sb(kSteer, uint32_t(steer));
    sb(kGas, gas);
    sb(kBrake, brake);
  }
  Config saved_;
  EnhanceHostServices saved_host_;
};

// The larger of wheel and stick by magnitude is taken, and a held direction counts as full lock,
// 64. In the fourth case the wheel's 0.25 gives only 32, so left wins with -64. The direction bit
// is then cleared, while pedal bits such as kCtlBrake stay.
TEST_F(CarControlsTest, WheelAndStickSteerWithASquareRootResponse) {
  struct Case {
    const char* what;
    bool wheel_on, pad_on;
    float wheel, pad;
    uint16_t bits;
    int8_t steer;
    uint16_t bits_after;
  } cases[] = {
      {"the stick's larger 0.5: sqrt 0.5 x 64 = 45.25", true, true, -0.25f, 0.5f, 0, 45, 0},
      {"the d-pad's right is more", true, true, -0.25f, 0.5f, kCtlRight, 64, 0},
      {"the wheel's larger -0.8: 57.24", true, true, -0.8f, 0.5f, kCtlThrottle, -57, kCtlThrottle},
      {"left held against a small wheel", true, false, 0.25f, 0.0f, kCtlLeft | kCtlBrake, -64, kCtlBrake},
      {"beyond full lock", true, false, -3.0f, 0.0f, 0, -64, 0},
      {"a quarter: 32", false, true, 0.0f, 0.25f, 0, 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_wheel_active = c.wheel_on, g_pad_steer_active = c.pad_on;
    g_wheel_steer = c.wheel, g_pad_steer = c.pad;
    record(c.bits, 0, 0, 0, 0);
    // With the triggers off, the flags byte must equal kAnSteer exactly; switched on, they would
    // add the pedal flags.
    g_cfg.analog_triggers = 0;
    controls();
    EXPECT_EQ(int8_t(g_body_steer), c.steer);
    EXPECT_EQ(lbu(kFlags), kAnSteer);
    EXPECT_EQ(lhu(kBits), c.bits_after);
  }
}

TEST_F(CarControlsTest, WithoutAnalogueSteeringTheRecordIsTheGames) {
  record(kCtlLeft, 0, 0x12, 3, 4);
  g_cfg.analog_triggers = 0;
  controls();
  EXPECT_EQ(lhu(kBits), kCtlLeft);
  EXPECT_EQ(lbu(kFlags), 0u);
  EXPECT_EQ(lbu(kSteer), 0x12u);
  EXPECT_EQ(g_body_runs, 1);
}

// A trigger level scales to 0..15 and only raises what is already there. In the third case 0x1a
// counts as 10, its low four bits, which beats the trigger's 5, while the brake's 0.9 gives 13.5,
// rounded to 14, over the game's 2.
TEST_F(CarControlsTest, TriggersRaiseTheGasAndBrakeLevels) {
  struct Case {
    uint8_t triggers;
    float gas, brake;
    uint16_t bits;
    uint8_t flags, gas_byte, brake_byte;
    uint8_t gas_after, brake_after, flags_after;
  } cases[] = {
      {1, 0.5f, 0.0f, 0, 0, 0, 0, 8, 0, 6},                       // 7.5 rounds up
      {1, 0.5f, 0.0f, kCtlThrottle, 0, 0, 0, 15, 0, 6},           // the button's full level
      {1, 0.3f, 0.9f, 0, kAnThrottle | kAnBrake, 0x1a, 2, 10, 14, 6},  // 4.5 -> 5 below the game's 10
      {1, 2.0f, -1.0f, kCtlBrake, 0, 0, 0, 15, 15, 6},             // held to 0..15
      {0, 0.5f, 0.5f, 0, 0, 3, 4, 3, 4, 0},                        // switched off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gas);
    g_cfg.analog_triggers = c.triggers;
    g_trig_gas = c.gas, g_trig_brake = c.brake;
    record(c.bits, c.flags, 0, c.gas_byte, c.brake_byte);
    controls();
    EXPECT_EQ(lbu(kGas), c.gas_after);
    EXPECT_EQ(lbu(kBrake), c.brake_after);
    EXPECT_EQ(lbu(kFlags), c.flags_after);
    EXPECT_EQ(lhu(kBits), c.bits);  // the buttons still work
  }
}

// The full right wheel would store 64 if a call were handled. The steering byte stays 0 and the
// telemetry invalid, yet the body must still run each time.
TEST_F(CarControlsTest, OnlyPlayerOnesPadCallIsHandled) {
  g_wheel_active = true, g_wheel_steer = 1.0f;
  for (auto [rec, mode] : {std::pair{kControlB, 1u}, {kControlA, 2u}, {kControlC, 1u}}) {
    record(0, 0, 0, 0, 0);
    controls(rec, mode);
    EXPECT_EQ(lbu(kSteer), 0u);
    EXPECT_FALSE(ta_car_telemetry().valid);
  }
  EXPECT_EQ(g_body_runs, 3);
}

TEST_F(CarControlsTest, StoresAreDroppedWhileTheCacheIsIsolated) {
  g_wheel_active = true, g_wheel_steer = 1.0f, g_trig_gas = 1.0f;
  record(kCtlLeft, 0, 0, 0, 0);
  // Raised only around the hook call, after the record is planted. Without it the wheel and
  // trigger would clear the left bit, set flags and store steering and gas levels.
  g_isolate_cache = 1;
  controls();
  g_isolate_cache = 0;
  EXPECT_EQ(lhu(kBits), kCtlLeft);
  EXPECT_EQ(lbu(kFlags), 0u);
  EXPECT_EQ(lbu(kSteer), 0u);
  EXPECT_EQ(lbu(kGas), 0u);
}

// The player car's readouts as the telemetry gives them.
TEST_F(CarControlsTest, TheTelemetryReadsTheRecordsForEightFrames) {
  sh(kCar + kObjSpeed, uint32_t(-12));
  sh(kCar + kObjRpm, 6100);
  sh(kCars + 2344, 5800);
  sh(kCars + 2348, 7000);
  sb(kCar + kObjGear, 3);
  g_cfg.analog_triggers = 0;
  // Each control takes a different path: throttle has its button and no flag, so the byte's 9 is
  // ignored; brake has its flag and no button, so its byte counts; right without kAnSteer
  // overrides the -48.
  record(kCtlThrottle | kCtlRight, kAnBrake, -48, 9, 0x15);
  controls();
  for (uint64_t later : {0u, 8u, 9u}) {
    SCOPED_TRACE(later);
    at_frame(1000 + later);
    const CarTelemetry t = ta_car_telemetry();
    if (later == 9) {
      const CarTelemetry zero{};
      // Past eight frames the whole struct must be zero, not just its valid flag.
      EXPECT_EQ(std::memcmp(&t, &zero, sizeof t), 0);
      continue;
    }
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.speed, -12);
    EXPECT_EQ(t.rpm, 6100);
    EXPECT_EQ(t.rpm_shift, 5800);
    EXPECT_EQ(t.rpm_limit, 7000);
    EXPECT_EQ(t.gear, 3u);
    EXPECT_EQ(t.throttle, 1.0f);          // the button
    EXPECT_FLOAT_EQ(t.brake, 5.0f / 15);  // the byte's low four bits
    EXPECT_EQ(t.steer, 1.0f);             // right, no analogue flag
  }
  at_frame(1000);
  // No controls call follows, so this value shows that the record is read when the telemetry is
  // asked for. The flag now makes the byte win over the right button still held, and squaring
  // undoes the square root response.
  sb(kFlags, kAnSteer);
  EXPECT_FLOAT_EQ(ta_car_telemetry().steer, -0.5625f);  // -(48/64) squared
}

// An independent model of the motion rules in doubles.
struct Model {
  bool valid = false;
  // The frame, heading, velocity, height and vertical speed of the last accepted update, which the
  // next one is differenced against.
  int64_t frame = 0;
  double h = 0, a = 0, b = 0, v = 0, rate = 0;
  double yaw = 0, along = 0, across = 0, acc_along = 0, acc_across = 0, vert = 0;
  uint32_t hits = 0;
  double hit_size = 0, hit_side = 0;
  void update(int64_t now, double dx, double dz, double na, double nb, double nv) {
    const double len = std::hypot(dx, dz);
    // Too short to give a reliable heading. Clearing valid makes the next update start afresh
    // instead of differencing across the gap.
    if (len < 1000) {
      valid = false;
      return;
    }
    // The heading is 0 along +z and grows towards +x.
    const double ux = dx / len, uz = dz / len, nh = std::atan2(ux, uz);
    along = na * ux + nb * uz;
    across = na * uz - nb * ux;
    const int64_t n = now - frame;
    // n = 0 would divide by zero below, and a gap over eight frames is too long to difference.
    if (valid && n >= 1 && n <= 8) {
      const double dt = n / 60.0, da = na - a, db = nb - b, dv = nv - v;
      double dh = nh - h;
      // Takes the shorter way round. From frame 1002 to 1003 the heading goes from -3.134 to
      // 3.134; the raw 6.268 becomes -0.015, or -0.9 radians a second.
      if (dh > kPi) dh -= 2 * kPi;
      if (dh < -kPi) dh += 2 * kPi;
      yaw = dh / dt;
      acc_along = da / dt * ux + db / dt * uz;
      acc_across = da / dt * uz - db / dt * ux;
      if (std::fabs(dv) <= 2) {
        // The second difference of height. At frame 1001 the rise of 200/4,096 in 1/60 s gives a
        // rate of 2.93 and, from a rate of 0, an acceleration of about 176, inside the clamp.
        vert = std::clamp((dv / dt - rate) / dt, -200.0, 200.0);
        rate = dv / dt;
      } else {
        vert = rate = 0;
      }
      const double m = std::hypot(da, db);
      // The lower bound grows with the time elapsed, so ordinary acceleration over several frames
      // is not a hit. At frame 1006 the change is hypot(6.74, 14.38), about 15.9, against a bound
      // of 1.03.
      if (dt * 14 + 0.8 < m && m < 60) {
        ++hits;
        hit_size = m;
        // The sideways share of the acceleration with its sign turned: at frame 1006, 411 / 953
        // gives about 0.43. The floor of 1.0 keeps the divisor from reaching zero.
        hit_side = std::clamp(-acc_across / std::max(std::hypot(acc_along, acc_across), 1.0), -1.0, 1.0);
      }
    } else {
      // The hit count and the last hit's size and side survive a restart; only the rates are
      // cleared.
      rate = yaw = acc_along = acc_across = vert = 0;
    }
    valid = true;
    frame = now, h = nh, a = na, b = nb, v = nv;
  }
};

TEST_F(CarControlsTest, TheMotionFollowsTheCarOverAScriptedRun) {
  struct Step {
    int64_t frame;
    int16_t dx, dz;
    int32_t a, b, v;  // motion and height in 1/4,096
  } steps[] = {
      {1000, 0, 4096, 0, 40960, 0},
      {1001, 100, 4090, 800, 41000, 200},
      {1002, -30, -4000, 1600, 41100, 600},    // a half turn: past the wrap at -pi
      {1003, 30, -4000, 2400, 41100, 900},     // across the wrap: a small change
      {1005, 30, -4000, 2400, 41100, 900},     // two frames later
      {1006, 30, -4000, 30000, 100000, 1000},  // a hit: 16.9 between 0.8 + 14/60 and 60
      {1007, 30, -4000, 30000, 100000, 12000}, // a jump of 2.7 units: no vertical acceleration
      {1007, 30, -4000, 31000, 100000, 12000}, // a second update in one frame
      {1020, 30, -4000, 31000, 100000, 12000}, // a gap of 13 frames restarts
      {1021, 500, 600, 31000, 100000, 12000},  // a direction shorter than 1,000
      {1022, 4000, 0, 32000, 100000, 12100},
  };
  Model m;
  g_cfg.analog_triggers = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.frame);
    at_frame(uint64_t(s.frame));
    sh(kCar + kObjAxisLong, uint32_t(s.dx));
    sh(kCar + kObjAxisLong + 2, uint32_t(s.dz));
    sw(kCar + kObjVelocity, uint32_t(s.a));
    sw(kCar + kObjVelocity + 4, uint32_t(s.b));
    sw(kCar + kObjPosition + 8, uint32_t(s.v));
    sh(kCar + kObjSteerAngle, uint32_t(-300));
    controls();
    m.update(s.frame, s.dx, s.dz, s.a / 4096.0, s.b / 4096.0, s.v / 4096.0);
    const CarTelemetry t = ta_car_telemetry();
    ASSERT_TRUE(t.valid);
    // A relative tolerance of one in a thousand, which becomes absolute for values below 1.
    auto near = [](double want) { return 1e-3 * std::max(1.0, std::fabs(want)); };
    // The readouts stay valid without a usable heading, but the motion reads as zero. The hit
    // count shows 0 here and must be back at 1 in the next step, so it is hidden, not lost.
    if (!m.valid) {
      EXPECT_EQ(t.along, 0.0f);
      EXPECT_EQ(t.yaw_rate, 0.0f);
      EXPECT_EQ(t.hit_count, 0u);
      EXPECT_FALSE(std::isnan(t.across));
      continue;
    }
    EXPECT_NEAR(t.along, m.along, near(m.along));
    EXPECT_NEAR(t.across, m.across, near(m.across));
    EXPECT_NEAR(t.yaw_rate, m.yaw, near(m.yaw));
    EXPECT_NEAR(t.accel_along, m.acc_along, near(m.acc_along));
    EXPECT_NEAR(t.accel_across, m.acc_across, near(m.acc_across));
    EXPECT_NEAR(t.vert_accel, m.vert, near(m.vert));
    EXPECT_FLOAT_EQ(t.steer_feel, 300.0f / 512);
    EXPECT_EQ(t.hit_count, m.hits);
    EXPECT_NEAR(t.hit_size, m.hit_size, near(m.hit_size));
    EXPECT_NEAR(t.hit_side, m.hit_side, 1e-4);
  }
  EXPECT_EQ(m.hits, 1u);  // the script's one hit
}

TEST_F(CarControlsTest, TwoUpdatesInAFrameZeroTheRates) {
  g_cfg.analog_triggers = 0;
  sh(kCar + kObjAxisLong + 2, 4096);
  controls();
  at_frame(1001);
  sw(kCar + kObjVelocity, 4096);
  // Turning the car gives the velocity change, which lies on the first axis alone, a share along
  // the heading: 60 x 0.049, about 2.9.
  sh(kCar + kObjAxisLong, 200);
  controls();
  EXPECT_NE(ta_car_telemetry().accel_along, 0.0f);
  sw(kCar + kObjVelocity, 8192);
  // Still frame 1001, so no time has passed: the rates must drop to zero, while along follows the
  // new velocity.
  controls();
  const CarTelemetry t = ta_car_telemetry();
  EXPECT_EQ(t.yaw_rate, 0.0f);
  EXPECT_EQ(t.accel_along, 0.0f);
  EXPECT_EQ(t.accel_across, 0.0f);
  EXPECT_EQ(t.vert_accel, 0.0f);
  EXPECT_NE(t.along, 0.0f);
}

}  // namespace
