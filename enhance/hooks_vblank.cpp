// The enhancements' work at each vertical blank: the custom race's steering
// first, so the front end sees this frame's mode.
#include "enhance/race_frame.h"
#include "frontend/custom_race.h"
#include "frontend/fe_screen.h"

void hooks_vblank() {
  custom_race_vblank();
  fe_vblank();
}
