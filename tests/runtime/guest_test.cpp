#include "tests/kit/guest_kit.h"

namespace {

struct DivCase {
  uint32_t n, d, lo, hi;
};

TEST(GuestArithmetic, SignedDivisionFollowsTheProcessor) {
  const DivCase cases[] = {
      {7, 2, 3, 1},
      {uint32_t(-7), 2, uint32_t(-3), uint32_t(-1)},  // toward zero
      {7, uint32_t(-2), uint32_t(-3), 1},
      {5, 0, 0xFFFFFFFF, 5},                    // by zero, non-negative
      {0, 0, 0xFFFFFFFF, 0},
      {uint32_t(-5), 0, 1, uint32_t(-5)},       // by zero, negative
      {0x80000000, 0xFFFFFFFF, 0x80000000, 0},  // the one overflow
  };
  CPU cpu{};
  for (const DivCase& c : cases) {
    div_s(&cpu, c.n, c.d);
    EXPECT_EQ(cpu.lo, c.lo) << std::hex << c.n << "/" << c.d;
    EXPECT_EQ(cpu.hi, c.hi) << std::hex << c.n << "/" << c.d;
    EXPECT_EQ(quot_s(c.n, c.d), c.lo);
    EXPECT_EQ(rem_s(c.n, c.d), c.hi);
  }
}

TEST(GuestArithmetic, UnsignedDivision) {
  const DivCase cases[] = {
      {7, 2, 3, 1},
      {0xFFFFFFFF, 0x10, 0x0FFFFFFF, 0xF},
      {9, 0, 0xFFFFFFFF, 9},
      {0x80000000, 0xFFFFFFFF, 0, 0x80000000},
  };
  CPU cpu{};
  for (const DivCase& c : cases) {
    div_u(&cpu, c.n, c.d);
    EXPECT_EQ(cpu.lo, c.lo);
    EXPECT_EQ(cpu.hi, c.hi);
    EXPECT_EQ(quot_u(c.n, c.d), c.lo);
    EXPECT_EQ(rem_u(c.n, c.d), c.hi);
  }
}

TEST(GuestArithmetic, ProductsAreSixtyFourBits) {
  CPU cpu{};
  mult_s(&cpu, 0xFFFFFFFF, 0xFFFFFFFF);  // -1 * -1
  EXPECT_EQ(cpu.hi, 0u);
  EXPECT_EQ(cpu.lo, 1u);
  mult_u(&cpu, 0xFFFFFFFF, 0xFFFFFFFF);
  EXPECT_EQ(cpu.hi, 0xFFFFFFFEu);
  EXPECT_EQ(cpu.lo, 1u);
  mult_s(&cpu, 0x80000000, 2);
  EXPECT_EQ(cpu.hi, 0xFFFFFFFFu);
  EXPECT_EQ(cpu.lo, 0u);
}

TEST(GuestArithmetic, ShiftsUseTheLowFiveBits) {
  EXPECT_EQ(sll(1, 33), 2u);
  EXPECT_EQ(srl(0x80000000, 63), 1u);
  EXPECT_EQ(sra(0x80000000, 31), 0xFFFFFFFFu);
  EXPECT_EQ(sra(0x80000000, 32), 0x80000000u);
  EXPECT_EQ(slt(0xFFFFFFFF, 0), 1u);
  EXPECT_EQ(sltu(0xFFFFFFFF, 0), 0u);
}

TEST(GuestArithmetic, AdditionWraps) {
  // A base near the top of the address space plus an offset wraps round to
  // the bottom, as the processor's adder does, and reaches the memory there:
  // main RAM's user-space view, the same bytes as the cached and uncached views.
  const uint32_t base = 0xFFFFFFF0u;
  sw(base + 0x20, 0x12345678);  // 0x00000010
  EXPECT_EQ(lw(0x80000010), 0x12345678u);
  EXPECT_EQ(lw(0xA0000010), 0x12345678u);
  sb(base + 0x23, 0x9A);
  EXPECT_EQ(lbu(0x80000013), 0x9Au);
  EXPECT_EQ(lw(base + 0x20), 0x9A345678u);
}

}  // namespace
