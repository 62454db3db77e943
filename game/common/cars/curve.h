// ShortCurve and LongCurve: the car data's piecewise-linear curves. Both
// have this 12-byte header; the points lie wherever its addresses say, as
// signed 16-bit values in a ShortCurve and signed 32-bit ones in a LongCurve.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kCurveCount = 0;       // u16 number of points n
constexpr uint32_t kCurveExtendLow = 2;   // u8 nonzero: below the first point along its segment
constexpr uint32_t kCurveExtendHigh = 3;  // u8 nonzero: above the last point along its segment
constexpr uint32_t kCurveXs = 4;          // u32 address of the n x values, strictly increasing
constexpr uint32_t kCurveYs = 8;          // u32 address of the n y values
constexpr uint32_t kCurveSize = 12;

// The segment search both lookups make for an argument x strictly between
// the first and the last point (last = n - 1, 16 bits): a binary phase while
// at least four segments remain, ending early when a point's x is x, then a
// linear one. Index arithmetic is 16-bit, as in the game.
struct CurveSegment {
  uint32_t k;      // x lies in [X[k - 1], X[k]), or X[k] = x when exact
  bool exact;      // the binary phase met x at point k
  bool collapsed;  // the search ended with lo = hi (never for a well-formed curve)
};

template <typename ReadX>
inline CurveSegment curve_segment(CPU* cpu, ReadX X, int32_t x, uint32_t last, uint32_t resume_pc) {
  uint32_t lo = 0, hi = last & 0xFFFF;
  if (hi & 0xFFFC) {
    do {
      uint32_t mid = (lo + hi) >> 1;
      int32_t at = X(mid);
      if (x < at) {
        hi = mid;
      } else if (x == at) {
        return {mid, true, false};
      } else {
        lo = mid;
      }
      loop_edge(cpu, 10, resume_pc);
    } while (hi - lo >= 4);
  }
  uint32_t k = lo;
  while (k != hi && x >= X(k)) {
    k = (k + 1) & 0xFFFF;
    loop_edge(cpu, 6, resume_pc);
  }
  return {k, false, lo == hi};
}
