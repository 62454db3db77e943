// A race camera's frame: the players' camera switching and choice of the
// followed car in a replay, the move by view mode (trackside or on the
// car), the view rotation from the new orientation and the movement that
// the engine sound listens with; and the two-player screen's layout and
// the camera of its single view.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "runtime/guest.h"

#include <initializer_list>

namespace {

constexpr uint32_t kViewMatrix = 0x800bffb0;  // DisplayState +272: the display's 3x3 view matrix
constexpr uint32_t kSwitchButtons = 0xf000;   // a replay's camera switch
constexpr uint32_t kPreviousPlace = 0x10, kNextPlace = 0x40;  // a replay's followed car

constexpr uint16_t kTrackside = 1, kOnCar = 2;

uint32_t buttons(uint32_t cam) { return lhu(lw(cam + kCamControl) + kControlButtons); }

int32_t place_of(uint32_t car) { return int8_t(lbu(car + kCarPlace)); }

// Writes the viewport's bottom edge and centre of both cameras for the
// layout and derives their view values again.
void lay_out(CPU* cpu, bool split) {
  for (uint32_t cam : {kCamera0, kCamera1}) {
    sh(cam + kCamY1, split ? 120 : 240);
    sh(cam + kCamCy, split ? 52 : 104);
  }
  CALL_RA(tamain_8006b3c0, kCallRa, kCamera0);
  CALL_RA(tamain_8006b3c0, kCallRa, kCamera1);
}

}  // namespace

// a replay's change of the followed car of camera a0 by the button word a1:
// a place back or on, wrapping round the field (not in the split screen)
void tamain_8001c7f4(CPU* cpu) {
  charge(cpu, 14);
  if (lbu(kRaceKind) == 2) return;
  const uint32_t cam = cpu->a0(), pressed = cpu->a1();
  int32_t step = 0;
  if (pressed & kPreviousPlace) step = -1;
  if (pressed & kNextPlace) step += 1;
  if (step == 0) return;
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t car = CALL_RA(tamain_80021f80, kCallRa, uint32_t(place_of(lw(cam + kCamTarget)) + step));
  if (car != 0) sw(cam + kCamTarget, car);
  f.leave();
}

// camera a0 on the car by its on-car mode: the player's views, the start
// intro or the orbit; any other mode leaves it
void tamain_8001deb4(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  switch (int8_t(lbu(cpu->a0() + kCamOnCarMode))) {
    case 0:
      CALL_RA(tamain_8001dcc8, kCallRa, cpu->a0());
      break;
    case 1:
      CALL_RA(tamain_8001dd9c, kCallRa, cpu->a0());
      break;
    case 2:
      CALL_RA(tamain_8001ddd0, kCallRa, cpu->a0());
      break;
    default:
      break;
  }
  f.leave();
}

// camera a0's frame: a replay's switch between trackside (full view or not)
// and on-car, the move by view mode, the view rotation through the display's
// matrix, the movement's direction and speed, and the listener's copy
void tamain_8001e07c(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t cam = cpu->a0();

  // The three replay states in a cycle: trackside full view, trackside, on-car.
  if (lw(kReplay) == 1 && (buttons(cam) & kSwitchButtons) != 0) {
    const int32_t mode = int16_t(lhu(cam + kCamViewMode));
    if (mode == kTrackside && lhu(cam + kCamFullView) != 0) {
      sh(cam + kCamFullView, 0);
    } else if (mode == kTrackside) {
      sh(cam + kCamViewMode, kOnCar);
    } else if (mode == kOnCar) {
      sh(cam + kCamFullView, 1);
      sh(cam + kCamViewMode, kTrackside);
    }
  }

  for (uint32_t i = 0; i < 12; i += 4) sw(cam + kCamPrevPos + i, lw(cam + kCamPos + i));
  sb(cam + kCamInCar, 0);
  sb(cam + kCamLookBack, 0);
  const int32_t mode = int16_t(lhu(cam + kCamViewMode));
  if (mode == kTrackside)
    CALL_RA(tamain_8001cb64, kCallRa, cam);
  else if (mode == kOnCar)
    CALL_RA(tamain_8001deb4, kCallRa, cam);

  CALL_RA(tamain_8006b3ec, kCallRa, cam, kViewMatrix);
  CALL_RA(tamain_8006b454, kCallRa, cam + kCamMovement, cam + kCamPos, cam + kCamPrevPos);
  // Scaled to 16 bits, normalised, then the length scaled back: a right
  // scale of k is undone by a left shift, a left one by a right shift of
  // 32 + k (the low five bits of k), which leaves nothing of it.
  const uint32_t k = CALL_RA(tamain_8006b48c, kCallRa, cam + kCamDirection, cam + kCamMovement);
  uint32_t length = CALL_RA(tamain_8006b510, kCallRa, cam + kCamDirection, cam + kCamDirection);
  length = int32_t(k) >= 0 ? sll(length, k) : sra(length, k);
  const int32_t speed = int32_t(sra(length, 4));
  sw(cam + kCamSpeed, speed < int32_t(kCamSpeedLimit) ? uint32_t(speed) : 0);
  for (uint32_t i = 0; i < 20; i += 4) sw(cam + kCamViewCopy + i, lw(cam + kCamViewRot + i));
  f.leave();
}

// the two-player screen: one full view while both cameras are trackside in
// full view, else split; the viewports follow a change of layout only
void tamain_8001e218(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  auto full = [](uint32_t cam) {
    return int16_t(lhu(cam + kCamViewMode)) == kTrackside && lhu(cam + kCamFullView) != 0;
  };
  const uint32_t layout = full(kCamera0) && full(kCamera1) ? 2 : 1;
  const uint32_t old = lbu(kViewLayout);
  sb(kViewLayout, layout);
  if (old != layout) lay_out(cpu, layout == 1);
  f.leave();
}

// v0 = the camera of the single view: camera 0, or in the two-player race
// the one whose car is placed better (camera 1 on a tie)
void tamain_8001e2d4(CPU* cpu) {
  charge(cpu, 14);
  uint32_t cam = kCamera0;
  if (lbu(kRaceKind) == 2 && place_of(lw(kCamera0 + kCamTarget)) >= place_of(lw(kCamera1 + kCamTarget)))
    cam = kCamera1;
  ret(cpu, cam);
}

// v0 = the car holding place a0, wrapped into 1 .. the car count; a car of
// driver slot 3 (race kind 1's second car) is never taken; 0 when no car
// holds it
void tamain_80021f80(CPU* cpu) {
  charge(cpu, 12);
  const int32_t count = int16_t(lhu(kCarCount));
  int32_t wanted = int32_t(cpu->a0());
  if (wanted <= 0)
    wanted = count;
  else if (wanted > count)
    wanted = 1;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t car = kCars + kCarSize * uint32_t(i);
    if (int16_t(lhu(car + kCarKind)) != 3 && place_of(car) == wanted) {
      ret(cpu, car);
      return;
    }
    loop_edge(cpu, 9, 0x80021f80);
  }
  ret(cpu, 0);
}
