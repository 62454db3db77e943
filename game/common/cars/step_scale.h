// The step of a value on a scale of equal steps, as the race executable's
// setting sliders and the career's part figures both compute it.
#pragma once

#include "game/common/cars/fixed.h"

namespace scale {

// (count - 1) x (value - low) over (high - low), the product on 32 bits and
// the quotient truncated; a trapping division is logged at `routine`.
inline int32_t raw_step(CPU* cpu, int32_t low, int32_t high, int32_t value, int32_t count, uint32_t routine) {
  const int32_t product = int32_t(uint32_t(physics::sub(count, 1)) * uint32_t(physics::sub(value, low)));
  return physics::div_unguarded(cpu, product, physics::sub(high, low), routine);
}

inline int32_t clamp_step(int32_t q, int32_t count) {
  if (q < 0) q = 0;
  if (q >= count) q = physics::sub(count, 1);
  return q;
}

// The step, 0 .. count - 1, of `value` on `count` steps from low to high;
// 0 for an empty range.
inline int32_t step_of(CPU* cpu, int32_t low, int32_t high, int32_t value, int32_t count, uint32_t routine) {
  return high == low ? 0 : clamp_step(raw_step(cpu, low, high, value, count, routine), count);
}

}  // namespace scale
