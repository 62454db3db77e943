// Steadier braking: before each step of the car dynamics, a human-driven
// car's front share of the wheel loads is held near a reference taken while
// the car ran steadily; half of any rise above it goes back to the rear
// wheels, the total unchanged, so that braking or lifting off with the wheel
// turned no longer snaps the car into a spin.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/hooks/car_physics.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "settings/config.h"
#include "runtime/guest.h"

namespace {

// The table keeps a place for each of the eight cars the step may name; only
// the race's six records exist, so the adjustment stops there.
constexpr int kBalanceEntries = 8;
constexpr int kRaceCars = 6;

// Record offsets: the car's speed along its body and its four wheels, front
// left, front right, rear left, rear right.
constexpr uint32_t kSpeed = kCarObject + kObjForwardSpeed;
constexpr uint32_t kDriver = kCarObject + kObjDriverKind;
constexpr uint32_t kFront[2] = {kCarObject + kObjWheel, kCarObject + kObjWheel + kWheelBlockSize};
constexpr uint32_t kRear[2] = {kCarObject + kObjWheel + 2 * kWheelBlockSize,
                               kCarObject + kObjWheel + 3 * kWheelBlockSize};

// Below this speed value the reference is the share itself; a change of the
// speed value above this per step holds the reference where it is.
constexpr int32_t kSteadySpeed = 2047;
constexpr int32_t kSteadyChange = 204;
constexpr double kFollow = 0.02;  // the reference's share of each steady step
constexpr double kKeep = 0.5;     // the part of a rise above the reference kept

struct Balance {
  bool valid = false;
  double reference = 0.5;
  int32_t last_speed = 0;
};

Balance balance[kBalanceEntries];
uint32_t balance_clock = 0;

// A load value scaled, halves away from zero; a rear wheel's factor grows
// without bound as its share shrinks, so the product saturates at the
// word's range instead of wrapping.
uint32_t scaled(uint32_t value, double factor) {
  const double v = std::round(double(int32_t(value)) * factor);
  return uint32_t(int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}

void scale_wheel(uint32_t block, double factor) {
  for (uint32_t load : {kWbWheelLoad, kWbSideWeight}) sw(block + load, scaled(lw(block + load), factor));
}

void steady(uint32_t car, Balance& b) {
  const int32_t t = int32_t(lw(car + kSpeed));
  const int64_t d = int64_t(t) - b.last_speed;
  b.last_speed = t;
  const double f = double(int32_t(lw(car + kFront[0] + kWbWheelLoad))) +
                   double(int32_t(lw(car + kFront[1] + kWbWheelLoad)));
  const double r = double(int32_t(lw(car + kRear[0] + kWbWheelLoad))) +
                   double(int32_t(lw(car + kRear[1] + kWbWheelLoad)));
  if (f <= 0 || r <= 0) return;
  const double total = f + r;
  const double s = f / total;
  if (std::abs(int64_t(t)) > kSteadySpeed && b.valid) {
    if (std::abs(d) <= kSteadyChange) b.reference += (s - b.reference) * kFollow;
  } else {
    b.reference = s;
    b.valid = true;
  }
  if (s <= b.reference) return;
  const double fn = (b.reference + (s - b.reference) * kKeep) * total;
  for (uint32_t w : kFront) scale_wheel(car + w, fn / f);
  for (uint32_t w : kRear) scale_wheel(car + w, (total - fn) / r);
}

}  // namespace

void hook_car_dynamics(CPU* cpu, NativeFn body) {
  if (g_cfg.stable_braking != 1) return body(cpu);
  const uint32_t clock = lw(kRaceClock);
  if (clock < balance_clock)
    for (Balance& b : balance) b = Balance{};
  balance_clock = clock;
  const int32_t count = int32_t(cpu->a1());
  const int32_t cars = count < kRaceCars ? count : kRaceCars;
  for (int32_t i = 0; i < cars; ++i) {
    const uint32_t car = cpu->a0() + kCarSize * uint32_t(i);
    if (lbu(car + kDriver) != 0) continue;
    steady(car, balance[i]);
  }
  body(cpu);
}
