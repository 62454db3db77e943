// The car set-up's arithmetic beside game/common/cars/fixed.h: the processor's
// wrapping sums and products, quotients by constants, and the game's signed
// 64-bit division, through which the set-up takes its 4.12 quotients.
#pragma once

#include "game/common/cars/fixed.h"
#include "runtime/guest.h"

#include <cstdint>

namespace setup {

inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t neg(int32_t a) { return int32_t(0u - uint32_t(a)); }
// a x b on the product's low 32 bits
inline int32_t mul_lo(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
// x / n toward zero for a positive constant n
inline int32_t q(int32_t x, int32_t n) { return x / n; }

// The signed 64-bit n divided by the sign-extended d, the quotient's low
// word; a zero d gives 0 after the division's diagnostic.
inline int32_t div64(CPU* cpu, int64_t n, int32_t d) {
  uint64_t u = uint64_t(n);
  return int32_t(CALL_RA(tamain_8001e4a8, kCallRa, uint32_t(u), uint32_t(u >> 32), uint32_t(d),
                         sra(uint32_t(d), 31)));
}

// (a x 4,096) / b with a widened from 32 bits: the 4.12 quotient.
inline int32_t fdiv(CPU* cpu, int32_t a, int32_t b) { return div64(cpu, int64_t(a) * 4096, b); }

// Object fields as the set-up reads them.
inline int32_t h16(uint32_t a) { return int32_t(lh(a)); }
inline int32_t w32(uint32_t a) { return int32_t(lw(a)); }

}  // namespace setup
