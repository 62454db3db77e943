// The race camera's view tests: how the active camera sees a car (riding in
// it, following it from outside or not at all) and whether the mirror shows.
#include "game/common/race_entry.h"
#include "game/common/view_work.h"
#include "runtime/guest.h"

namespace {

bool follows(uint32_t camera, uint32_t car) { return lw(camera + kCamTarget) == car; }

}  // namespace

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
