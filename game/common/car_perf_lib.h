// The car-performance library as each executable links it: the curve
// lookup and the car set-up stages that the race and the career's car
// specifications share. A copy that divides on 64 bits calls its own
// executable's division through the maths library.
#pragma once

#include "game/calls_CarPerfLib.h"  // generated: the call slots and the records' names
#include "game/common/math_lib.h"
#include "runtime/guest.h"

struct CarPerfLib {
  TA_CALL_SLOTS(CarPerfLib)

  const MathLib* math;  // the signed 64-bit division
};
