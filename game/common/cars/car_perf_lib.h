// The car-performance library as each executable links it: the curve
// lookup and the car-performance stages that the race and the career's car
// screens share. A copy that divides on 64 bits calls its own executable's
// division through the maths library; stage two dispatches through two
// jump tables of the executable's data, read at each use.
#pragma once

#include "game/calls_CarPerfLib.h"  // generated: the call slots and the records' names
#include "game/common/maths/math_lib.h"
#include "runtime/guest.h"

struct CarPerfLib {
  TA_CALL_SLOTS(CarPerfLib)

  const MathLib* math;  // the signed 64-bit division

  // Stage two's jump tables, five code words by drive kind, and the code of
  // the cases their words may name.
  uint32_t axle_cases;       // the driven axle's term
  uint32_t radius_cases;     // the tyre radius of the road speed
  uint32_t front_axle_at;    // case: the front axle term
  uint32_t rear_axle_at;     // case: the rear axle term
  uint32_t rear_radius_at;   // case: the rear tyre radius
  uint32_t front_radius_at;  // case: the front tyre radius
};

namespace car_perf {

// n / d on 64 bits through the executable's signed division, the quotient's
// low word; a zero d gives 0 after the division's diagnostic.
inline int32_t div64(CPU* cpu, const CarPerfLib& lib, int64_t n, int64_t d) {
  return int32_t(lib_call(cpu, lib.math->div64, uint32_t(uint64_t(n)), uint32_t(uint64_t(n) >> 32),
                          uint32_t(uint64_t(d)), uint32_t(uint64_t(d) >> 32)));
}

}  // namespace car_perf
