// Small GTE and 16-bit steps the maths routines share: a matrix into the
// rotation registers, the leading-bit count, results, and the negations of
// a matrix word's halves each on its own (no borrow between them).
#pragma once

#include "runtime/gte.h"
#include "runtime/guest.h"

namespace gte_ops {

inline int32_t s16(uint32_t v) { return int16_t(v); }

// The five words of the matrix at m into control registers 0-4.
inline void load_matrix(CPU* cpu, uint32_t m) {
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, lw(m + 4 * uint32_t(i)));
}

// Leading zero bits of v (leading ones when bit 31 is set), counted by the GTE.
inline uint32_t lzc(CPU* cpu, uint32_t v) {
  gte_mtc2(cpu, GTE_LZCS, v);
  return gte_mfc2(cpu, GTE_LZCR);
}

inline uint32_t ir(CPU* cpu, int i) { return gte_mfc2(cpu, GTE_IR0 + i); }
inline uint32_t mac(CPU* cpu, int i) { return gte_mfc2(cpu, GTE_MAC0 + i); }

// The word with its high half negated, its low half kept.
inline uint32_t negate_high(uint32_t w) { return (w ^ 0xFFFF0000u) + 0x10000; }
// The word with both halves negated.
inline uint32_t negate_halves(uint32_t w) { return (0 - w) + ((w & 0xFFFF) ? 0x10000 : 0); }

// Command words: rotation matrix times vector 0, 1 or 2, shifted by 12, no
// translation; the same without the shift.
constexpr uint32_t kRotV0 = 0x00486012;
constexpr uint32_t kRotV1 = 0x0048E012;
constexpr uint32_t kRotV2 = 0x00496012;
constexpr uint32_t kRotV0Raw = 0x00406012;

}  // namespace gte_ops
