// AxleSuspension's fields in the order of the body model
// (tests/game/tamain/physics/gen_body.py, SUSP_FIELDS) and a writer of one axle's record
// from them; for the tests and the benchmarks alike.
#pragma once

#include "game/tamain/car_object.h"
#include "runtime/guest.h"

#include <cstdint>

// AxleSuspension's fields in the order of the model's SUSP_FIELDS: the
// first three s16, the rest s32.
constexpr uint32_t kSuspFieldCount = 19;
constexpr uint32_t kSuspFieldAt[kSuspFieldCount] = {
    kSuspMinExtension,        kSuspMaxExtension,       kSuspExtensionOffset,     kSuspSpringRate,
    kSuspCompressKneeSpeed,   kSuspExtendKneeSpeed,    kSuspCompressKneeForce,   kSuspExtendKneeForce,
    kSuspCompressDampingLow,  kSuspExtendDampingLow,   kSuspCompressLimitSpeed,  kSuspExtendLimitSpeed,
    kSuspCompressLimitForce,  kSuspExtendLimitForce,   kSuspCompressDampingHigh, kSuspExtendDampingHigh,
    kSuspAntiRollRate,        kSuspProgressiveRate,    kSuspPreload};
constexpr uint32_t kSuspHalfwords = 3;

// Writes the fields of one axle's record at `susp`, field k from value(k).
template <typename Value>
void put_suspension(uint32_t susp, Value value) {
  for (uint32_t k = 0; k < kSuspFieldCount; ++k) {
    const uint32_t v = uint32_t(value(k));
    if (k < kSuspHalfwords) {
      sh(susp + kSuspFieldAt[k], v);
    } else {
      sw(susp + kSuspFieldAt[k], v);
    }
  }
}
