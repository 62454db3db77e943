// The on-car cameras besides the player's views: the start intro, which
// sweeps through keyframes round the car while the countdown runs and rests
// at the first for its last 120 vertical blanks, and the orbit that circles
// the car at the end of a race.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/scene/car_camera.h"
#include "runtime/guest.h"

namespace {

// The keyframe tables of the executable's data, by the view chosen before
// the race: camera offsets in its own frame (three int32 a key), angles
// (int16 pitch, yaw from the car's heading, roll, and a spare; 8 bytes a
// key) and the durations between keys (int32 vertical blanks).
struct Keyframes {
  uint32_t offsets, angles, durations;
};
constexpr Keyframes kChaseNear = {0x8008f2b8, 0x8008f2f4, 0x8008f30c};  // view 1
constexpr Keyframes kChaseFar = {0x8008f294, 0x8008f2f4, 0x8008f314};   // view 2
constexpr Keyframes kInCar = {0x8008f294, 0x8008f2dc, 0x8008f30c};      // any other view
constexpr uint32_t kOffsetBytes = 12, kAngleBytes = 8;
constexpr uint32_t kKeyPitch = 0, kKeyYaw = 2, kKeyRoll = 4;
constexpr int32_t kRestBlanks = 120;  // the intro rests at key 0 for the countdown's last ones

// The orbit: a 256th of a turn a frame, looking down a little from
// 1 m up and 5.5 m back.
constexpr uint32_t kOrbitStep = 16;
constexpr int32_t kOrbitPitch = -64, kOrbitBack = -360448, kOrbitUp = 65536, kOrbitH = 214;

// The camera's position: the car's plus the offset at `offset`, which the
// camera's orientation turns into the world first.
void place_from_car(CPU* cpu, uint32_t cam, uint32_t offset) { place_on_car(cpu, cam, cam + kCamOrient, offset); }

}  // namespace

// the start intro's camera a0: the keyframe pair that the countdown's time
// falls in, angles and offset blended between them round the car
void tamain_8001d654(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 52, .s_count = 3}> f(cpu);
  const uint32_t cam = cpu->a0(), car = lw(cam + kCamTarget);
  const uint32_t from = f.sp() + 16, to = f.sp() + 24, angles = f.sp() + 32, offset = f.sp() + 40;
  CALL_RA(tamain_8001df30, kCallRa, cam, lh(cam + kCamOnCarH));
  sh(cam + kCamSection, lhu(car + kCarCourseSection));

  const uint32_t view = lbu(kViewBefore);
  const Keyframes& keys = view == 1 ? kChaseNear : view == 2 ? kChaseFar : kInCar;
  int32_t time = int16_t(lhu(kStartTimer));
  if (lw(kFrameStep) != 1) time *= 2;
  time -= kRestBlanks;
  if (time < 0) time = 0;
  // Beyond the three durations the last one still divides: keys 3 and 4,
  // the fraction past 1.
  uint32_t i = 0, duration = 0;
  for (; i < 3; ++i) {
    duration = lw(keys.durations + 4 * i);
    if (time < int32_t(duration)) break;
    time -= int32_t(duration);
    loop_edge(cpu, 7, 0x8001d654);
  }
  // The table holds no zero duration; one gives the divider's -1 or 1.
  const uint32_t t = quot_s(uint32_t(time) << 12, duration);

  const uint32_t heading = lhu(car + kCarAngleHeading);
  for (uint32_t k = 0; k < 2; ++k) {
    const uint32_t key = keys.angles + kAngleBytes * (i + k), out = k == 0 ? from : to;
    sh(out + kKeyPitch, lhu(key + kKeyPitch));
    sh(out + kKeyYaw, lhu(key + kKeyYaw) + heading);
    sh(out + kKeyRoll, lhu(key + kKeyRoll));
  }
  CALL_RA(tamain_8006b224, kCallRa, angles, from, to, t);
  CALL_RA(tamain_8006b114, kCallRa, cam + kCamOrient, lh(angles + kKeyYaw), lh(angles + kKeyPitch),
          lh(angles + kKeyRoll));
  CALL_RA(tamain_8006b088, kCallRa, offset, keys.offsets + kOffsetBytes * i, keys.offsets + kOffsetBytes * (i + 1), t);
  place_from_car(cpu, cam, offset);
  f.leave();
}

// the start intro of camera a0; once the count drops below 2 the player's
// views take over from the next frame
void tamain_8001dd9c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t cam = cpu->a0();
  if (int16_t(lhu(kStartCount)) < 2) sb(cam + kCamOnCarMode, 0);
  CALL_RA(tamain_8001d654, kCallRa, cam);
  f.leave();
}

// the orbit of camera a0 round its car: a full circle in 256 frames
void tamain_8001ddd0(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  const uint32_t cam = cpu->a0(), offset = f.sp() + 16;
  sh(cam + kCamOrbitYaw, lhu(cam + kCamOrbitYaw) + kOrbitStep);
  sh(cam + kCamOrbitPitch, uint32_t(kOrbitPitch));
  sw(cam + kCamOrbitOffset, uint32_t(kOrbitBack));
  sw(cam + kCamOrbitH, uint32_t(kOrbitH));
  sh(cam + kCamSection, lhu(lw(cam + kCamTarget) + kCarCourseSection));
  CALL_RA(tamain_8001df30, kCallRa, cam, lw(cam + kCamOrbitH));
  CALL_RA(tamain_8006b114, kCallRa, cam + kCamOrient, lh(cam + kCamOrbitYaw), lh(cam + kCamOrbitPitch), 0u);
  sw(offset, 0);
  sw(offset + 4, uint32_t(kOrbitUp));
  sw(offset + 8, lw(cam + kCamOrbitOffset));
  place_from_car(cpu, cam, offset);
  f.leave();
}
