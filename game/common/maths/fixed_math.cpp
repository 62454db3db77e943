// The game's integer arithmetic: signed 64-bit division, square root with
// fraction bits, the angle of a vector by arc-tangent table, rotation axes
// from three angles and an exact dot product. Angles are 4,096 units per
// turn, sines and matrix elements 4.12.
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/math_lib.h"
#include "game/common/support/shape_search.h"
#include "runtime/log.h"

#include <cmath>

using gte_ops::lzc;
using gte_ops::s16;

namespace {

// x / 4,096 truncated toward zero.
inline int32_t div4096(int32_t x) { return x < 0 ? (x + 4095) >> 12 : x >> 12; }

// The arc-tangent table: the angle of each ratio r / 4,096 in units of
// 4,096 a turn, from 0 for 0 to an eighth of a turn (512) for 1, each entry
// rounded to the nearest unit or cut to the unit below (a fiftieth of a unit
// either way for a table computed in other precision). Zeros before the
// table or 512s after it do not shift it: the first entries rise too fast.
constexpr uint32_t kAtanEntries = 4097;
struct AtanBounds {
  uint16_t round_lo[kAtanEntries], round_hi[kAtanEntries], cut_lo[kAtanEntries], cut_hi[kAtanEntries];
};
const AtanBounds& atan_bounds() {
  static const AtanBounds b = [] {
    AtanBounds t{};
    constexpr double kUnits = 4096.0 / (2 * 3.14159265358979323846), kSlack = 0.02;
    for (uint32_t r = 0; r < kAtanEntries; ++r) {
      double want = std::atan(r / 4096.0) * kUnits;
      t.round_lo[r] = uint16_t(std::ceil(want - 0.5 - kSlack));
      t.round_hi[r] = uint16_t(std::floor(want + 0.5 + kSlack));
      t.cut_lo[r] = uint16_t(std::floor(want - kSlack));
      t.cut_hi[r] = uint16_t(std::floor(want + kSlack));
    }
    t.round_lo[0] = t.cut_lo[0] = 0;
    return t;
  }();
  return b;
}
bool holds_atan(uint32_t at) {
  if (lhu(at) != 0 || lhu(at + 2 * (kAtanEntries - 1)) != 512) return false;
  const AtanBounds& b = atan_bounds();
  bool rounded = true, cut = true;
  for (uint32_t r = 0; r < kAtanEntries && (rounded || cut); ++r) {
    uint32_t e = lhu(at + 2 * r);
    rounded = rounded && e >= b.round_lo[r] && e <= b.round_hi[r];
    cut = cut && e >= b.cut_lo[r] && e <= b.cut_hi[r];
  }
  return rounded || cut;
}

// The octant block: eight masks, then eight bases, such that the entry t of
// the table gives each octant's angle: t, a quarter turn less t, a half turn
// less t, a quarter turn plus t, less t, three quarters plus t, a half turn
// plus t, three quarters less t (octant = 4 x negative, 2 y negative, 1 |y|
// below |x|). A mask of -1 turns t into -t - 1, so its base is one more; a
// base is taken within one unit of that, in any turn.
constexpr int8_t kOctantMasks[8] = {0, -1, -1, 0, -1, 0, 0, -1};
constexpr uint32_t kOctantBases[8] = {0, 1025, 2049, 1024, 1, 3072, 2048, 3073};
constexpr uint32_t kOctantBlock = 24;
bool holds_octants(uint32_t at) {
  for (uint32_t o = 0; o < 8; ++o) {
    if (int8_t(lbu(at + o)) != kOctantMasks[o]) return false;
    uint32_t off = (lhu(at + 8 + 2 * o) - kOctantBases[o] + 1) & 0xFFF;
    if (off > 2) return false;
  }
  return true;
}

uint32_t atan_table(const MathLib& lib) {
  if (lib.atan_table != 0) return lib.atan_table;
  static ShapeFound found;
  return find_by_shape(found, &lib, "arc-tangent table", "tables of the angles of 0 to 1", lib.search_first,
                       lib.search_end, 2 * kAtanEntries, 2, holds_atan);
}

// The address of the masks; the bases follow them.
uint32_t octant_block(const MathLib& lib) {
  if (lib.octant_mask != 0) return lib.octant_mask;
  static ShapeFound found;
  return find_by_shape(found, &lib, "octant tables", "blocks of the eight octants' masks and bases",
                       lib.search_first, lib.search_end, kOctantBlock, 2, holds_octants);
}

}  // namespace

namespace math {

// divides the signed 64-bit a1:a0 by a3:a2 into v1:v0, truncating toward
// zero; a zero divisor prints a diagnostic with the caller's address (a line
// of ours where the executable's text is not known) and gives 0
void div64(CPU* cpu, const MathLib& lib) {
  charge(cpu, 14);
  uint32_t caller = cpu->ra();
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(
      cpu);  // sp+16: the division's fifth argument
  uint32_t n0 = cpu->a0(), n1 = cpu->a1(), d0 = cpu->a2(), d1 = cpu->a3();
  if ((d0 | d1) == 0) {
    if (lib.div_zero_text != 0)
      lib_call(cpu, lib.print, lib.div_zero_text, caller);
    else
      rt_log(0, "64-bit division by zero, called from %08x", caller);
    f.leave();
    ret64(cpu, 0);
    return;
  }
  bool negative = false;
  if (int32_t(n1) < 0) {
    negative = !negative;
    lib_call(cpu, lib.negate64, n0, n1);
    n0 = cpu->v0();
    n1 = cpu->r[R_V1];
  }
  if (int32_t(d1) < 0) {
    negative = !negative;
    lib_call(cpu, lib.negate64, d0, d1);
    d0 = cpu->v0();
    d1 = cpu->r[R_V1];
  }
  lib_call(cpu, lib.divide64u, n0, n1, d0, d1, 0u);
  if (negative) lib_call(cpu, lib.negate64, cpu->v0(), cpu->r[R_V1]);
  uint64_t q = (uint64_t(cpu->r[R_V1]) << 32) | cpu->v0();
  f.leave();
  ret64(cpu, q);
}
TA_LIB_COPIES(math::div64, tamain_8001e4a8, tamenu_800104a4);
// what the division calls: the BIOS print stub and the compiler's 64-bit helpers
TA_ROLE(MathLib::print, tamain_8008b840, tamenu_8004f860);
TA_ROLE(MathLib::negate64, tamain_80082afc, tamenu_80044ba8);
TA_ROLE(MathLib::divide64u, tamain_80082b18, tamenu_80044bc4);

// v0 = the angle whose sine is a0's low 16 bits (signed 4.12)
void arcsine(CPU* cpu, const MathLib& lib) {
  charge(cpu, 14);
  ret(cpu, uint32_t(arcsine_of(lib, int16_t(cpu->a0()))));
}
TA_LIB_COPIES(math::arcsine, tamain_800722a4, taos_80038f84, tamenu_8003ef60);

// angle of the vector (x, y), each the low 16 bits of a0 and a1: arc-tangent
// of the smaller magnitude over the larger, folded into its octant
void atan2_16(CPU* cpu, const MathLib& lib) {
  charge(cpu, 30);
  int32_t x = s16(cpu->a0()), y = s16(cpu->a1());
  if (x == 0 && y == 0) {
    ret(cpu, 0);
    return;
  }
  uint32_t ax = uint32_t(x < 0 ? -x : x), ay = uint32_t(y < 0 ? -y : y);
  bool steep = ay < ax;
  uint32_t r = steep ? quot_s(ay << 12, ax) : quot_s(ax << 12, ay);
  uint32_t o = (x < 0 ? 4 : 0) + (y < 0 ? 2 : 0) + (steep ? 1 : 0);
  const uint32_t masks = octant_block(lib);
  const uint32_t bases = lib.octant_base != 0 ? lib.octant_base : masks + 8;
  uint32_t a = (lh(atan_table(lib) + 2 * r) ^ lb(masks + o)) + lh(bases + 2 * o);
  ret(cpu, uint32_t(s16(a)));
}
TA_LIB_COPIES(math::atan2_16, tamain_80072328, taos_80039008, tamenu_8003efe4);

// angle of the 32-bit vector (a0, a1): both scaled down until the larger
// magnitude fits 14 bits, then the 16-bit angle
void atan2_32(CPU* cpu, const MathLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t x = cpu->a0(), y = cpu->a1();
  uint32_t v = (x ^ sra(x, 31)) | (y ^ sra(y, 31));
  int32_t c = 18 - int32_t(lzc(cpu, v));
  if (c > 0) {
    x = sra(x, uint32_t(c));
    y = sra(y, uint32_t(c));
  }
  uint32_t a = lib_call(cpu, lib.atan2_16, x & 0xFFFF, y & 0xFFFF);
  f.leave();
  ret(cpu, uint32_t(s16(a)));
}
TA_LIB_COPIES(math::atan2_32, tamain_8007176c);

// the three rotation axes of angles gamma (a3), alpha (sp+16) and beta
// (sp+20) into the vectors at a1, a0 and a2, each product truncated as the
// game truncates it
void rotation_axes(CPU* cpu, const MathLib& lib) {
  charge(cpu, 90);
  uint32_t v0 = cpu->a0(), v1 = cpu->a1(), v2 = cpu->a2();
  auto sine = [&](uint32_t a) { return s16(lh(lib.sine_table + 2 * (a & 0xFFF))); };
  auto cosine = [&](uint32_t a) { return s16(lh(lib.sine_table + 2 * ((a & 0xFFF) + 1024))); };
  uint32_t g = cpu->a3(), a = arg<4>(cpu), b = arg<5>(cpu);
  int32_t sa = sine(a), ca = cosine(a), sb = sine(b), cb = cosine(b), sg = sine(g), cg = cosine(g);
  auto D = [](int32_t p, int32_t q) { return div4096(int32_t(uint32_t(p) * uint32_t(q))); };
  int32_t sacb = D(sa, cb), sasb = D(sa, sb);
  sh(v1 + 0, uint32_t(D(ca, cb)));
  sh(v1 + 2, uint32_t(D(ca, sb)));
  sh(v1 + 4, uint32_t(-sa));
  sh(v0 + 0, uint32_t(D(sacb, sg) - D(sb, cg)));
  sh(v0 + 2, uint32_t(D(sasb, sg) + D(cb, cg)));
  sh(v0 + 4, uint32_t(D(ca, sg)));
  sh(v2 + 0, uint32_t(D(sacb, cg) + D(sb, sg)));
  sh(v2 + 2, uint32_t(D(sasb, cg) - D(cb, sg)));
  sh(v2 + 4, uint32_t(D(ca, cg)));
}
TA_LIB_COPIES(math::rotation_axes, tamain_8005efc8);

}  // namespace math

// square root of a0 with a1 fraction bits, truncated: bit pairs from the
// top, the leading pair found through the GTE's counter
void tamain_8006af9c(CPU* cpu) {
  charge(cpu, 12);
  uint32_t a = cpu->a0(), frac = cpu->a1();
  if (a == 0) {
    ret(cpu, 0);
    return;
  }
  uint32_t n = (a & 0x80000000u) ? 16 : (33 - lzc(cpu, a)) >> 1;
  a = sll(a, 32 - 2 * n);
  uint32_t q = 0, m = 0, t = 0;
  auto step = [&](uint32_t pair) {
    q <<= 1;
    t <<= 1;
    m = (m << 2) + pair;
    if (int32_t(m - (t + 1)) >= 0) {
      m -= t + 1;
      q += 1;
      t += 2;
    }
  };
  for (uint32_t i = 0; i < n; ++i) {
    step(a >> 30);
    a <<= 2;
    loop_edge(cpu, 12, 0x8006af9c);
  }
  for (int32_t i = 0; i < int32_t(frac); ++i) {
    step(0);
    loop_edge(cpu, 11, 0x8006af9c);
  }
  ret(cpu, q);
}
TA_COPIES(MathLib::sqrt_fixed, tamain_8006af9c, taos_8003a5e4, tamenu_800312ac);

// bits 12 to 43 of the exact sum of the products of the int32 vector a0 and
// the int16 vector a1
void tamain_8006e9ac(CPU* cpu) {
  charge(cpu, 40);
  uint32_t v = cpu->a0(), w = cpu->a1();
  int64_t sum = 0;
  for (uint32_t i = 0; i < 3; ++i)
    sum += int64_t(int32_t(lw(v + 4 * i))) * int64_t(s16(lh(w + 2 * i)));
  ret(cpu, uint32_t(uint64_t(sum) >> 12));
}
