// The menus' 3D car view: a car model at the origin with a camera on a
// circle around it, optionally its mirror image below and a shaded disc of
// light on the floor. The race executable's menus and the arcade showroom
// each link a copy.
#pragma once

#include "game/calls_CarViewLib.h"  // generated
#include "game/common/models/car_lib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/maths/math_lib.h"
#include "runtime/guest.h"

struct CarViewLib {
  TA_CALL_SLOTS(CarViewLib)

  const MathLib* math;    // view set-up, rotations, the sine table
  const CarLib* cars;     // the car-model driver, wheels and second pass
  const FrameLib* frame;  // draw-mode and rectangle packets, the primitive buffer
  uint32_t statics;       // CarViewStatics (below), executable data
  uint32_t view_record;   // the second record of the camera orientation
};

// CarViewStatics: the camera's pitch, the wheel driver's value and the two
// corners of the darkening panel behind the floor disc.
constexpr uint32_t kViewPitch = 0;    // int16
constexpr uint32_t kViewWheel = 2;    // int16
constexpr uint32_t kViewPanel = 4;    // two packed x, y words

// Car model record, as the view reads it.
constexpr uint32_t kCarModelLow = 0x12;     // int16
constexpr uint32_t kCarModelHigh = 0x32;    // int16: height above +0x12, in 16ths
constexpr uint32_t kCarModelSecond = 0x38;  // word: the second pass's argument
constexpr uint32_t kCarModelBody = 0x3c;    // the model record the driver draws

// View flags.
constexpr uint32_t kViewMirror = 1, kViewFloor = 2, kViewNoPanel = 4;
