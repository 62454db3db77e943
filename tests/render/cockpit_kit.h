// What the in-car overlay tests share: the player's car telemetry as the
// race controls leave it (planted in a synthetic car record), the wheel's
// smoothed steering brought to a value, and the overlay items' points.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "enhance/telemetry.h"
#include "game/common/cars/race_entry.h"
#include "game/hooks/car_physics.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

namespace cockpit_kit {

// The engine's shift point and limit in the car record (s16).
constexpr uint32_t kRpmShift = 2344, kRpmLimit = 2348;

inline void no_body(CPU*) {}

// This frame's controls for a car showing these readouts.
inline void telemetry(int16_t speed, int16_t rpm, int16_t shift, int16_t limit) {
  sh(kCars + kCarObject + kObjSpeed, uint16_t(speed));
  sh(kCars + kCarObject + kObjRpm, uint16_t(rpm));
  sh(kCars + kRpmShift, uint16_t(shift));
  sh(kCars + kRpmLimit, uint16_t(limit));
  g_cpu.a1() = kControlA, g_cpu.a2() = 1;
  hook_car_controls(&g_cpu, no_body);
}

// The wheel's smoothed value brought to `steer`: a fifth of the way a
// frame, so after 600 frames it sits there to the float's last bits.
inline void settle_wheel(float steer) {
  std::vector<UiItem> scratch;
  for (int i = 0; i < 600; ++i) {
    scratch.clear();
    ta_cockpit_build(scratch, 0, 0, 1920, 1080, steer);
  }
}

struct Pt {
  float x, y;
};
inline Pt point(const UiItem& it, size_t i) { return {it.points[2 * i], it.points[2 * i + 1]}; }

// The item's direction from its first point to its second, in 0..2 pi.
inline double direction(const UiItem& it) {
  const double a = std::atan2(it.points[3] - it.points[1], it.points[2] - it.points[0]);
  return a < 0 ? a + 2 * 3.14159265358979323846 : a;
}

}  // namespace cockpit_kit
