// Analogue controls, the player car's telemetry and the in-car eye point.
// The host's wheel, stick and trigger levels go into player 1's control
// record before the game turns it into the car's controls; right after, the
// car's motion is measured for the force feedback and the cockpit. The
// in-car view's eye point moves to the seat for the camera's run only.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "enhance/enhance_services.h"
#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "game/hooks/car_physics.h"
#include "game/hooks/race_view.h"
#include "enhance/ta_race_view.h"
#include "enhance/telemetry.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

namespace {

// The player's records: control record A and the first CarRecord.
constexpr uint32_t kBits = kControlA + kCrBits, kFlags = kControlA + kCrAnalogue;
constexpr uint32_t kSteer = kControlA + kCrSteer, kGas = kControlA + kCrThrottle,
                   kBrakeLevel = kControlA + kCrBrake;
constexpr uint32_t kPlayerMode = 1;

// CarRecord offsets of what the telemetry reads.
constexpr uint32_t kGear = kCarObject + kObjGear;
constexpr uint32_t kSpeed = kCarObject + kObjSpeed;
constexpr uint32_t kRpm = kCarObject + kObjRpm;
constexpr uint32_t kSteerFeel = kCarObject + kObjSteerAngle;
constexpr uint32_t kHeight = kCarObject + kObjPosition + 8;
constexpr uint32_t kDirection = kCarObject + kObjAxisLong;  // two s16
constexpr uint32_t kMotion = kCarObject + kObjVelocity;     // two s32, the ground plane
constexpr uint32_t kRpmShift = 2344, kRpmLimit = 2348;      // s16 engine values

constexpr int32_t kFullLock = 64, kFullPedal = 15;
constexpr int64_t kHold = 8;            // frames a record stays answerable
constexpr float kUnit = 4096.0f;        // position and motion units
constexpr float kMinDirection = 1000.0f;
constexpr float kFramesPerSecond = 60.0f;
constexpr float kVertLimit = 200.0f, kVertJump = 2.0f;
constexpr float kHitFloor = 0.8f, kHitPerSecond = 14.0f, kHitCeiling = 60.0f;
constexpr float kFeelScale = 512.0f;
constexpr double kFixedOne = 65536.0;

constexpr float kPi = 3.14159265358979f;

int64_t ctrl_vblank = -1;
int64_t interior_vblank = -1;
bool look_back = false;

// The motion state: the last measurement and the values derived from it,
// in the telemetry's order.
struct Motion {
  bool valid = false;
  uint64_t frame = 0;
  float heading = 0, a = 0, b = 0, v = 0, vert_rate = 0;
  float along = 0, across = 0, yaw_rate = 0, accel_along = 0, accel_across = 0, vert_accel = 0,
        steer_feel = 0;
  uint32_t hit_count = 0;
  float hit_size = 0, hit_side = 0;
};
Motion dyn;

int64_t frame_now() { return int64_t(frame_number(g_cpu.cycles)); }

bool recent(int64_t vblank) { return vblank != -1 && frame_now() - vblank <= kHold; }

// Nearest integer, halves away from zero, within lo..hi.
int32_t level(float v, int32_t lo, int32_t hi) {
  return int32_t(std::clamp(std::round(v), float(lo), float(hi)));
}

// The game's level of a pedal: its analogue byte when flagged, else full
// while its control bit is held.
int32_t pedal(uint32_t flag, uint32_t at, uint32_t bit) {
  if (lbu(kFlags) & flag) return int32_t(lbu(at) & 15);
  return (lhu(kBits) & bit) ? kFullPedal : 0;
}

void steering_in() {
  RaceAnalogue in;
  g_enhance_host.race_analogue(in);
  if (!in.wheel_active && !in.pad_steer_active) return;
  const uint32_t bits = lhu(kBits);
  const int32_t digital = (bits & kCtlLeft) ? -kFullLock : (bits & kCtlRight) ? kFullLock : 0;
  const float s = std::abs(in.wheel_steer) > std::abs(in.pad_steer) ? in.wheel_steer : in.pad_steer;
  const float mag = std::sqrt(std::min(std::abs(s), 1.0f)) * float(kFullLock);
  int32_t v = level(s < 0 ? -mag : mag, -kFullLock, kFullLock);
  if (std::abs(v) < std::abs(digital)) v = digital;
  sb(kSteer, uint32_t(v));
  sb(kFlags, lbu(kFlags) | kAnSteer);
  sh(kBits, bits & 0xfffc);
}

void pedals_in() {
  if (g_cfg.analog_triggers != 1) return;
  const int32_t gas = pedal(kAnThrottle, kGas, kCtlThrottle);
  const int32_t brake = pedal(kAnBrake, kBrakeLevel, kCtlBrake);
  RaceAnalogue in;
  g_enhance_host.race_analogue(in);
  const int32_t g = level(in.gas * float(kFullPedal), 0, kFullPedal);
  const int32_t b = level(in.brake * float(kFullPedal), 0, kFullPedal);
  sb(kGas, uint32_t(std::max(g, gas)));
  sb(kBrakeLevel, uint32_t(std::max(b, brake)));
  sb(kFlags, lbu(kFlags) | kAnThrottle | kAnBrake);
}

void motion_update() {
  const uint32_t car = kCars;
  const float dx = float(int16_t(lhu(car + kDirection))), dz = float(int16_t(lhu(car + kDirection + 2)));
  const float len = std::sqrt(dx * dx + dz * dz);
  if (!(len >= kMinDirection)) {
    dyn.valid = false;
    return;
  }
  const float ux = dx / len, uz = dz / len;
  const float h = std::atan2(ux, uz);
  const float a = float(int32_t(lw(car + kMotion))) / kUnit;
  const float b = float(int32_t(lw(car + kMotion + 4))) / kUnit;
  const float v = float(int32_t(lw(car + kHeight))) / kUnit;
  dyn.along = a * ux + b * uz;
  dyn.across = a * uz - b * ux;
  dyn.steer_feel = std::clamp(-float(int16_t(lhu(car + kSteerFeel))) / kFeelScale, -1.0f, 1.0f);

  const int64_t frames = ctrl_vblank - int64_t(dyn.frame);
  if (dyn.valid && frames >= 1 && frames <= kHold) {
    const float dt = float(frames) / kFramesPerSecond;
    const float da = a - dyn.a, db = b - dyn.b, dv = v - dyn.v;
    float dh = h - dyn.heading;
    while (dh > kPi) dh -= 2 * kPi;
    while (dh < -kPi) dh += 2 * kPi;
    dyn.yaw_rate = dh / dt;
    dyn.accel_along = (da / dt) * ux + (db / dt) * uz;
    dyn.accel_across = (da / dt) * uz - (db / dt) * ux;
    if (std::abs(dv) <= kVertJump) {
      const float rate = dv / dt;
      dyn.vert_accel = std::clamp((rate - dyn.vert_rate) / dt, -kVertLimit, kVertLimit);
      dyn.vert_rate = rate;
    } else {
      dyn.vert_accel = 0;
      dyn.vert_rate = 0;
    }
    const float m = std::sqrt(da * da + db * db);
    if (dt * kHitPerSecond + kHitFloor < m && m < kHitCeiling) {
      ++dyn.hit_count;
      dyn.hit_size = m;
      const float total = std::sqrt(dyn.accel_along * dyn.accel_along + dyn.accel_across * dyn.accel_across);
      dyn.hit_side = std::clamp(-dyn.accel_across / std::max(total, 1.0f), -1.0f, 1.0f);
    }
  } else {
    dyn.vert_rate = dyn.yaw_rate = dyn.accel_along = dyn.accel_across = dyn.vert_accel = 0;
  }
  dyn.valid = true;
  dyn.frame = uint64_t(ctrl_vblank);
  dyn.heading = h;
  dyn.a = a;
  dyn.b = b;
  dyn.v = v;
}

// A seat coordinate in metres as the game's 16.16 word: truncated and held
// to the word's range, NaN as 0, since the settings give these no range.
uint32_t fixed(float metres) {
  if (std::isnan(metres)) return 0;
  const double v = std::trunc(double(metres) * kFixedOne);
  return uint32_t(int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}

}  // namespace

void hook_car_controls(CPU* cpu, NativeFn body) {
  if (cpu->a1() != kControlA || cpu->a2() != kPlayerMode) return body(cpu);
  ctrl_vblank = frame_now();
  steering_in();
  pedals_in();
  body(cpu);
  motion_update();
}

CarTelemetry ta_car_telemetry() {
  CarTelemetry t{};
  if (!recent(ctrl_vblank)) return t;
  if (dyn.valid) {
    t.along = dyn.along;
    t.across = dyn.across;
    t.yaw_rate = dyn.yaw_rate;
    t.accel_along = dyn.accel_along;
    t.accel_across = dyn.accel_across;
    t.vert_accel = dyn.vert_accel;
    t.steer_feel = dyn.steer_feel;
    t.hit_count = dyn.hit_count;
    t.hit_size = dyn.hit_size;
    t.hit_side = dyn.hit_side;
  }
  t.valid = true;
  const uint32_t car = kCars;
  t.speed = float(int16_t(lhu(car + kSpeed)));
  t.rpm = float(int16_t(lhu(car + kRpm)));
  t.rpm_shift = float(int16_t(lhu(car + kRpmShift)));
  t.rpm_limit = float(int16_t(lhu(car + kRpmLimit)));
  t.gear = lbu(car + kGear);
  const uint32_t bits = lhu(kBits), flags = lbu(kFlags);
  t.throttle = (flags & kAnThrottle) ? float(lbu(kGas) & 15) / 15.0f : (bits & kCtlThrottle) ? 1.0f : 0.0f;
  t.brake = (flags & kAnBrake) ? float(lbu(kBrakeLevel) & 15) / 15.0f : (bits & kCtlBrake) ? 1.0f : 0.0f;
  if (flags & kAnSteer) {
    const float c = std::clamp(float(int8_t(lbu(kSteer))) / float(kFullLock), -1.0f, 1.0f);
    t.steer = c * std::abs(c);
  } else {
    t.steer = (bits & kCtlLeft) ? -1.0f : (bits & kCtlRight) ? 1.0f : 0.0f;
  }
  return t;
}

bool ta_interior_active(float* steer_out) {
  if (!recent(interior_vblank)) return false;
  const CarTelemetry t = ta_car_telemetry();
  if (!t.valid) return false;
  if (steer_out) *steer_out = t.steer;
  return true;
}

bool ta_interior_looking_back() { return look_back; }

void ta_controls_exec() {
  ctrl_vblank = -1;
  interior_vblank = -1;
  look_back = false;  // a new executable's first view looks ahead
  dyn = Motion{};
}

void hook_race_camera(CPU* cpu, NativeFn body) {
  const uint32_t cam = cpu->a0();
  if (g_cfg.interior_view != 1 || lhu(cam + kCamViewInUse) != 0 || lhu(cam + kCamViewChosen) != 0 ||
      lw(cam + kCamTarget) != kCars)
    return body(cpu);
  uint32_t saved[3];
  for (uint32_t i = 0; i < 3; ++i) saved[i] = lw(kViewOffsets + 4 * i);
  look_back = lbu(cam + kCamLookBack) != 0;
  sw(kViewOffsets, look_back ? 0 : fixed(g_cfg.interior_x));
  sw(kViewOffsets + 4, fixed(g_cfg.interior_y));
  sw(kViewOffsets + 8, fixed(g_cfg.interior_z));
  body(cpu);
  for (uint32_t i = 0; i < 3; ++i) sw(kViewOffsets + 4 * i, saved[i]);
  interior_vblank = frame_now();
}
