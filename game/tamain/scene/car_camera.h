// What the cameras riding with a car share: the camera placed at the car's
// position plus an offset in the car's frame.
#pragma once

#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "runtime/guest.h"

// Camera `cam` at its car's position plus the offset at `offset` (three
// int32, turned in place into the world by the matrix at `matrix`).
inline void place_on_car(CPU* cpu, uint32_t cam, uint32_t matrix, uint32_t offset) {
  CALL_RA(tamain_8006b2ac, kCallRa, offset, matrix, offset);
  const uint32_t car = lw(cam + kCamTarget);
  for (uint32_t i = 0; i < 12; i += 4) sw(cam + kCamPos + i, lw(car + kCarPlacement + i) + lw(offset + i));
}
