// 64-bit negation and unsigned 64-bit division of the compiler's run time,
// as the console code does them: long division on 16-bit digits with the
// divisor normalised, leading zeros counted through the executable's
// bit-length table (a copy whose table is not known counts them itself:
// the table holds the bit length of its index).
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace {

uint32_t bit_length(uint32_t byte) {
  uint32_t n = 0;
  while ((byte >> n) != 0) ++n;
  return n;
}

uint32_t clz(const CLib& lib, uint32_t x) {
  uint32_t a = x < 0x100 ? 0 : x < 0x10000 ? 8 : x < 0x1000000 ? 16 : 24;
  uint32_t top = lib.bit_lengths != 0 ? lbu(lib.bit_lengths + (x >> a)) : bit_length(x >> a);
  return 32 - (top + a);
}

// One quotient digit's correction: at most two steps back.
inline void correct(uint32_t& q, uint32_t& r, uint32_t m, uint32_t v) {
  if (r < m) {
    --q;
    uint32_t old = r;
    r += v;
    if (r >= old && r < m) {
      --q;
      r += v;
    }
  }
  r -= m;
}

// h:l / v for a normalised v (top bit set) and h < v.
void div_step(uint32_t h, uint32_t l, uint32_t v, uint32_t& q, uint32_t& r) {
  uint32_t vh = v >> 16, vl = v & 0xFFFF;
  uint32_t q1 = h / vh, r1 = h % vh;
  uint32_t m = q1 * vl;
  r1 = (r1 << 16) | (l >> 16);
  correct(q1, r1, m, v);
  uint32_t q0 = r1 / vh, r0 = r1 % vh;
  m = q0 * vl;
  r0 = (r0 << 16) | (l & 0xFFFF);
  correct(q0, r0, m, v);
  q = (q1 << 16) | q0;
  r = r0;
}

}  // namespace

namespace clib {

// divides a1:a0 by a3:a2 into v1:v0; the remainder goes to the address in
// the caller's sp + 16 when that is not 0
void divide64u(CPU* cpu, const CLib& lib) {
  charge(cpu, 40);
  uint32_t sp = cpu->sp();
  sw(sp - 4, cpu->s(1));
  sw(sp - 8, cpu->s(0));
  uint32_t n0 = cpu->a0(), n1 = cpu->a1(), d0 = cpu->a2(), d1 = cpu->a3();
  uint32_t rem_at = lw(sp + 16);
  uint32_t q0 = 0, q1 = 0, r0, r1;
  if (d1 == 0) {
    uint32_t bm;
    if (d0 > n1) {
      bm = clz(lib, d0);
      if (bm != 0) {
        d0 = sll(d0, bm);
        n1 = sll(n1, bm) | srl(n0, 32 - bm);
        n0 = sll(n0, bm);
      }
      div_step(n1, n0, d0, q0, n0);
    } else {
      if (d0 == 0) {
        d0 = 0xFFFFFFFFu;  // the processor's 1 / 0
        rt_break(cpu, lib.div_zero_break);
      }
      bm = clz(lib, d0);
      if (bm == 0) {
        n1 -= d0;
        q1 = 1;
      } else {
        uint32_t b = 32 - bm;
        d0 = sll(d0, bm);
        uint32_t n2 = srl(n1, b);
        n1 = sll(n1, bm) | srl(n0, b);
        n0 = sll(n0, bm);
        div_step(n2, n1, d0, q1, n1);
      }
      div_step(n1, n0, d0, q0, n0);
    }
    r0 = srl(n0, bm);
    r1 = 0;
  } else if (d1 > n1) {
    r0 = n0;
    r1 = n1;
  } else {
    uint32_t bm = clz(lib, d1);
    if (bm == 0) {
      if (n1 > d1 || n0 >= d0) {
        q0 = 1;
        uint32_t borrow = n0 < d0 ? 1 : 0;
        n0 -= d0;
        n1 = n1 - d1 - borrow;
      }
      r0 = n0;
      r1 = n1;
    } else {
      uint32_t b = 32 - bm;
      d1 = sll(d1, bm) | srl(d0, b);
      d0 = sll(d0, bm);
      uint32_t n2 = srl(n1, b);
      n1 = sll(n1, bm) | srl(n0, b);
      n0 = sll(n0, bm);
      div_step(n2, n1, d1, q0, n1);
      uint64_t m = uint64_t(q0) * d0;
      uint32_t m0 = uint32_t(m), m1 = uint32_t(m >> 32);
      if (m1 > n1 || (m1 == n1 && m0 > n0)) {
        --q0;
        uint32_t borrow = m0 < d0 ? 1 : 0;
        m0 -= d0;
        m1 = m1 - d1 - borrow;
      }
      uint32_t borrow = n0 < m0 ? 1 : 0;
      n0 -= m0;
      n1 = n1 - m1 - borrow;
      r0 = sll(n1, b) | srl(n0, bm);
      r1 = srl(n1, bm);
    }
  }
  if (rem_at != 0) {
    sw(rem_at, r0);
    sw(rem_at + 4, r1);
  }
  cpu->s(0) = lw(sp - 8);
  cpu->s(1) = lw(sp - 4);
  ret64(cpu, (uint64_t(q1) << 32) | q0);
}
TA_LIB_COPIES(clib::divide64u, tamain_80082b18, tamenu_80044bc4);

}  // namespace clib

// negates the 64-bit value a1:a0 into v1:v0 (and a3:a2)
void tamain_80082afc(CPU* cpu) {
  charge(cpu, 7);
  uint32_t lo = 0 - cpu->a0();
  uint32_t hi = 0 - cpu->a1() - (cpu->a0() != 0 ? 1 : 0);
  cpu->a2() = lo;
  cpu->a3() = hi;
  ret64(cpu, (uint64_t(hi) << 32) | lo);
}
TA_COPIES(tamain_80082afc, tamenu_80044ba8);
