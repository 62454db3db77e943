// The race cameras: their set-up at race start, the view-mode setter, and
// the view tests (how the active camera sees a car: riding in it, following
// it from outside or not at all; whether the mirror shows).
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "runtime/guest.h"

namespace {

bool follows(uint32_t camera, uint32_t car) { return lw(camera + kCamTarget) == car; }

}  // namespace

// sets up camera a0 to follow car a1 for the player of control record a2: a
// full screen, or the half of a split one, and the view chosen before the race
void tamain_8001df84(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t cam = cpu->a0(), car = cpu->a1(), control = cpu->a2();
  CALL_RA(tamain_8007bc90, kCallRa, cam, 0, kCamRecordSize);
  sh(cam + kCamX1, 320);
  sh(cam + kCamCx, 160);
  sh(cam + kCamH, 164);
  sh(cam + kCamMarginX, 48);
  sh(cam + kCamX0, 0);
  sh(cam + kCamY0, 0);
  sh(cam + kCamMarginY, 32);
  const bool split = lbu(kRaceKind) == 2;
  sh(cam + kCamY1, split ? 120 : 240);
  sh(cam + kCamCy, split ? 52 : 104);
  CALL_RA(tamain_8006b3c0, kCallRa, cam);
  sw(cam + kCamTarget, car);
  sw(cam + kCamControl, control);
  sh(cam + kCamOnCarH, 214);
  const uint32_t view = lbu(kViewBefore);
  sh(cam + kCamViewChosen, view);
  sh(cam + kCamViewInUse, view);
  f.leave();
}

// sets camera a1's view mode for choice a2: 0 still, 1 trackside, 2 on-car
// (the start intro while the countdown is to run), 3 the orbit; others
// change nothing
void tamain_8001e324(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t cam = cpu->a1();
  switch (cpu->a2()) {
    case 0:
      sh(cam + kCamViewMode, 0);
      break;
    case 1:
      sh(cam + kCamViewMode, 1);
      sb(cam + kCamOnCarMode, 0);
      break;
    case 2:
      sh(cam + kCamViewMode, 2);
      sb(cam + kCamOnCarMode, int16_t(lhu(kStartCount)) >= 2 ? 1 : 0);
      break;
    case 3:
      sh(cam + kCamViewMode, 2);
      sb(cam + kCamOnCarMode, 2);
      break;
    default:
      break;
  }
}

// how car a0 is seen: 2 from inside, 1 from an on-car view, else 0; only the
// players' cars, and only the camera's own car unless the screen is shared
void tamain_8001e39c(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t car = cpu->a0(), cam = lw(kActiveCamera);
  const int32_t kind = int16_t(lhu(car + kCarKind));
  uint32_t v = 0;
  if ((kind == 1 || kind == 2) && (follows(cam, car) || lbu(kViewLayout) != 0)) {
    if (lbu(cam + kCamInCar) != 0)
      v = 2;
    else if (int16_t(lhu(cam + kCamViewMode)) == 2)
      v = 1;
  }
  ret(cpu, v);
}

// the camera's in-car flag when it follows car a0, else 0: a car the camera
// rides in is not drawn
void tamain_8001e410(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t cam = lw(kActiveCamera);
  ret(cpu, follows(cam, cpu->a0()) ? uint32_t(int8_t(lbu(cam + kCamInCar))) : 0);
}

// 1 while the camera rides in its car looking ahead: the mirror is drawn
void tamain_8001e438(CPU* cpu) {
  charge(cpu, 9);
  const uint32_t cam = lw(kActiveCamera);
  ret(cpu, lbu(cam + kCamInCar) != 0 && lbu(cam + kCamLookBack) == 0 ? 1 : 0);
}

// 1 when the camera follows car a0 in the player's views or the start intro
void tamain_8001e468(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t cam = lw(kActiveCamera);
  const int32_t mode = int8_t(lbu(cam + kCamOnCarMode));
  ret(cpu, (mode == 0 || mode == 1) && follows(cam, cpu->a0()) ? 1 : 0);
}
