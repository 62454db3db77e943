// The race executable's signed 64-bit division as its callers use it: both
// values sign-extended into register pairs, the quotient's low word taken.
// A zero divisor gives 0 (the routine's debug line, then 0).
#pragma once

#include "runtime/guest.h"

#include <cstdint>

inline int32_t divide64(CPU* cpu, int64_t n, int64_t d) {
  const uint64_t u = uint64_t(n), v = uint64_t(d);
  return int32_t(CALL_RA(tamain_8001e4a8, kCallRa, uint32_t(u), uint32_t(u >> 32), uint32_t(v), uint32_t(v >> 32)));
}
