// The cameras that ride with a car: the player's three on-car views (inside
// the car, and two behind it) stepped with the view button and turned round
// while the player looks back, and the trackside entries' car-mounted
// camera, whose mounts are offsets and aiming angles on the followed car.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/race_view.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/scene/car_camera.h"
#include "game/tamain/scene/scene_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The car's yaw offset that the chase views add to its heading: the physics'
// lag of the body's yaw behind the angle it follows.
constexpr uint32_t kCarYawOffset = kCarObject + kObjYawLag;
static_assert(kCarYawOffset == 80);
constexpr uint32_t kCarPitch = kCarAngles, kCarRoll = kCarAngles + 4;

constexpr uint32_t kLookBack = kCtlExtra0, kNextView = kCtlExtra1;
constexpr uint32_t kHalfTurn = 2048;
constexpr uint32_t kOffsetBytes = 12;

// The mount cases of the car-mounted camera, by the code address the
// game's table names.
constexpr uint32_t kMountInCar = 0x8001dba4, kMountLevel = 0x8001dbc4, kMountStraight = 0x8001dbd0;

}  // namespace

// places camera a0 in its on-car view in use: inside the car with its pitch
// and roll, or behind it level at the view's pitch; turned half round while
// the player looks back
void tamain_8001d8a0_orig(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 52, .s_count = 2}> f(cpu);
  const uint32_t cam = cpu->a0(), car = lw(cam + kCamTarget);
  const uint32_t placement = f.sp() + 16, offset = f.sp() + 40;
  const uint32_t view = lhu(cam + kCamViewInUse);
  const bool back = lbu(cam + kCamLookBack) != 0;
  CALL_RA(tamain_8001df30, kCallRa, cam, uint32_t(int16_t(lhu(cam + kCamOnCarH))));
  sh(cam + kCamSection, lhu(car + kCarCourseSection));

  uint32_t pitch, roll, yaw_offset, place_pitch, place_roll;
  if (int16_t(view) == 0) {
    pitch = lhu(car + kCarPitch);
    roll = lhu(car + kCarRoll);
    if (back) {
      pitch = 0 - pitch;
      roll = 0 - roll;
    }
    yaw_offset = 0;
    place_pitch = pitch;
    place_roll = roll;
  } else {
    pitch = lhu(kViewPitches + 2 * view);
    roll = 0;
    yaw_offset = lhu(car + kCarYawOffset);
    place_pitch = place_roll = 0;
  }
  const uint32_t yaw = lhu(car + kCarAngleHeading) + yaw_offset + (back ? kHalfTurn : 0);
  auto s16 = [](uint32_t a) { return uint32_t(int16_t(a)); };
  CALL_RA(tamain_8006b114, kCallRa, placement, s16(yaw), s16(place_pitch), s16(place_roll));
  CALL_RA(tamain_8006b114, kCallRa, cam + kCamOrient, s16(yaw), s16(pitch), s16(roll));
  const uint32_t entry = kViewOffsets + kOffsetBytes * view;
  CALL_RA(tamain_8006b088, kCallRa, offset, entry, entry, 0u);
  place_on_car(cpu, cam, placement, offset);
  f.leave();
}

// The on-car view's entry: the enhancements may move the in-car eye point.
void tamain_8001d8a0(CPU* cpu) { hook_stub(cpu, hook_race_camera, tamain_8001d8a0_orig, HookGate::kOffInBothModes); }

// camera a0 on its car at mount a1 with projection distance a2: the
// mount's offset and angles from the car's, level or without the yaw
// offset as the mount's case says; one case hands over to the in-car view
void tamain_8001db0c(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 72, .ra_at = 68, .s_at = 56, .s_count = 3}> f(cpu);
  const uint32_t cam = cpu->a0(), mount_number = cpu->a1(), h = cpu->a2();
  const uint32_t car = lw(cam + kCamTarget);
  const uint32_t placement = f.sp() + 16, offset = f.sp() + 40;
  CALL_RA(tamain_8001df30, kCallRa, cam, h);
  sh(cam + kCamSection, lhu(car + kCarCourseSection));

  uint32_t pitch = lhu(car + kCarPitch), roll = lhu(car + kCarRoll);
  uint32_t yaw_offset = lhu(car + kCarYawOffset);
  const uint32_t heading = lhu(car + kCarAngleHeading);
  const uint32_t mount = kMounts + kMountBytes * mount_number;
  const uint32_t mount_yaw = lhu(mount + kMountYaw), mount_pitch = lhu(mount + kMountPitch);
  if (mount_number < kMountCaseCount) {
    const uint32_t target = lw(kMountCases + 4 * mount_number);
    switch (target) {
      case kMountInCar:
        sh(cam + kCamViewInUse, 0);
        sb(cam + kCamInCar, 1);
        sh(cam + kCamOnCarH, h);
        CALL_RA(tamain_8001d8a0, kCallRa, cam);
        f.leave();
        return;
      case kMountLevel:
        pitch = roll = 0;
        break;
      case kMountStraight:
        yaw_offset = 0;
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  auto s16 = [](uint32_t a) { return uint32_t(int16_t(a)); };
  CALL_RA(tamain_8006b114, kCallRa, placement, s16(heading + yaw_offset), s16(pitch), s16(roll));
  CALL_RA(tamain_8006b114, kCallRa, cam + kCamOrient, s16(heading + yaw_offset + mount_yaw), s16(pitch + mount_pitch),
          s16(roll));
  for (uint32_t i = 0; i < 12; i += 4) sw(offset + i, lw(mount + kMountOffset + i));
  place_on_car(cpu, cam, placement, offset);
  f.leave();
}

// the player's views of camera a0: a replay's change of the followed car,
// the look-back control, the view button stepping in-car, near and far
// chase, then the view placed
void tamain_8001dcc8(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t cam = cpu->a0();
  if (lw(kReplay) == 1) CALL_RA(tamain_8001c7f4, kCallRa, cam, lhu(lw(cam + kCamControl) + kControlButtons));
  const uint32_t control = lw(cam + kCamControl);
  if (lhu(control + kCrBits) & kLookBack) sb(cam + kCamLookBack, 1);
  int32_t view = int16_t(lhu(cam + kCamViewChosen));
  if (lhu(control + kCrNewBits) & kNextView) view = view > 1 ? 0 : view + 1;
  sh(cam + kCamViewChosen, uint32_t(view));
  sh(cam + kCamViewInUse, uint32_t(view));
  if (view <= 0) sb(cam + kCamInCar, 1);
  sh(cam + kCamOnCarH, lhu(kOnCarDistance));
  CALL_RA(tamain_8001d8a0, kCallRa, cam);
  f.leave();
}
