// The arithmetic the racing lines and the AI share: the game's sine table,
// the angle of a vector and the signed 64-bit division, called through
// their routines' slots as the game calls them.
#pragma once

#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

#include <cstdint>

namespace course_maths {

inline int32_t sine(uint32_t a) { return int16_t(lhu(kSineTable + 2 * (a & 0xfff))); }
inline int32_t cosine(uint32_t a) { return int16_t(lhu(kCosineTable + 2 * (a & 0xfff))); }

inline int32_t abs32(int32_t v) { return v < 0 ? int32_t(0u - uint32_t(v)) : v; }

// The angle whose sine and cosine are as p : q (tamain_8007176c).
inline int32_t angle(CPU* cpu, int32_t p, int32_t q) {
  return int32_t(CALL_RA(tamain_8007176c, kCallRa, uint32_t(p), uint32_t(q)));
}

// The low word of the signed 64-bit quotient n / d (tamain_8001e4a8: 0 for
// a zero divisor).
inline int32_t divide64(CPU* cpu, int64_t n, int32_t d) {
  uint64_t u = uint64_t(n), v = uint64_t(int64_t(d));
  return int32_t(CALL_RA(tamain_8001e4a8, kCallRa, uint32_t(u), uint32_t(u >> 32), uint32_t(v), uint32_t(v >> 32)));
}

// The course length (SectionTable +0).
inline int32_t course_length() { return int32_t(lw(lw(kSectionTableCell) + kStLength)); }

// Line k of the RacingLineTable: 0 none, else its RacingLine.
inline uint32_t line_entry(uint32_t k) { return lw(lw(kLineTableCell) + kLtLines + 4 * k); }

}  // namespace course_maths
