// The car code's fixed-point forms. Values are 4.12 (4,096 = 1.0) unless a
// routine says otherwise; time-step products are 16.16. A division of a
// product by 2^n rounds toward zero, 2^n - 1 added to a negative value
// before the arithmetic shift; a plain shift (sra) rounds down, and each
// routine uses the one its arithmetic names. A product is taken either on
// its low 32 bits (the multiply unit's lo) or whole on 64 bits: the two
// differ once it passes 2^31. (A plain signed product wraps at 32 bits too,
// by the build's rule; these helpers say which width a routine takes.)
#pragma once

#include "runtime/guest.h"

#include <cstdint>

namespace physics {

// v / 2^n truncated toward zero (n < 32); sra(v, n) is v >> n, rounding down.
inline int32_t div_pow2(int32_t v, uint32_t n) {
  uint32_t bias = v < 0 ? (1u << n) - 1 : 0;
  return int32_t(sra(uint32_t(v) + bias, n));
}

// The same on 64 bits.
inline int64_t div_pow2_64(int64_t v, uint32_t n) {
  uint64_t bias = v < 0 ? (uint64_t(1) << n) - 1 : 0;
  return int64_t(uint64_t(v) + bias) >> n;
}

// a x b / 4,096 on the product's low 32 bits.
inline int32_t mul12(int32_t a, int32_t b) {
  return div_pow2(int32_t(uint32_t(a) * uint32_t(b)), 12);
}

// a x b / 4,096 on the whole 64-bit product, its low 32 bits kept.
inline int32_t mul12_wide(int32_t a, int32_t b) {
  return int32_t(uint32_t(uint64_t(div_pow2_64(int64_t(a) * int64_t(b), 12))));
}

// The 16.16 step product: step x v / 65,536 on the low 32 bits.
inline int32_t step_mul(int32_t step, int32_t v) {
  return div_pow2(int32_t(uint32_t(step) * uint32_t(v)), 16);
}

// The same on the whole 64-bit product, its low 32 bits kept.
inline int32_t step_mul_wide(int32_t step, int32_t v) {
  return int32_t(uint32_t(uint64_t(div_pow2_64(int64_t(step) * int64_t(v), 16))));
}

// (a x 4,096) / d through the game's 64-bit division (a and d widened from
// 32 bits), its low word; a zero d gives 0 and the division's diagnostic.
inline int32_t div12(CPU* cpu, int32_t a, int32_t d) {
  const uint64_t n = uint64_t(int64_t(a) * 4096);
  return int32_t(CALL_RA(tamain_8001e4a8, kCallRa, uint32_t(n), uint32_t(n >> 32), uint32_t(d),
                         sra(uint32_t(d), 31)));
}

// A signed 32-bit division the game makes without testing its divisor: the
// processor's quotient (by zero -1 for a non-negative dividend, 1 for a
// negative one; 0x80000000 / -1 stays 0x80000000), and the compiler's trap
// after it logged with the routine's address, as the console goes on.
inline int32_t div_unguarded(CPU* cpu, int32_t n, int32_t d, uint32_t routine) {
  if (d == 0 || (d == -1 && n == INT32_MIN)) rt_break(cpu, routine);
  return int32_t(quot_s(uint32_t(n), uint32_t(d)));
}

// ---------------------------------------------------------------------------
// The processor's wrapping sums, products (lo of the multiply unit) and
// negation (abs32 of the most negative word stays that word), and guest
// words read as signed values.
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int32_t abs32(int32_t v) { return v < 0 ? sub(0, v) : v; }
inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }

}  // namespace physics
