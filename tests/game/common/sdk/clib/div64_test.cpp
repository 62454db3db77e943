/*
 * Checks the guest's unsigned 64-bit division and its negation against fixed results and the
 * host's own arithmetic. Each 64-bit value travels as two words, low word first, and comes back in
 * v0 (low) and v1 (high). The remainder goes to memory at the address given as fifth argument, so
 * div reads it back after the call.
 */
#include "tests/game/common/lib_kit.h"
#include "runtime/log.h"
#include "div64_test.routines.h"


namespace {

constexpr uint32_t kRem = 0x80160000;

class Div64Test : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    plant_bit_length_table();
  }
  // Quotient; the remainder lands in rem.
  uint64_t div(uint64_t n, uint64_t d, uint64_t& rem) {
    // Both halves get a marker first, so a remainder word the routine fails to store shows up as a
    // wrong value.
    sw(kRem, 0xDEADBEEF);
    sw(kRem + 4, 0xDEADBEEF);
    CallResult r = guest_call(tamain_80082b18, {uint32_t(n), uint32_t(n >> 32), uint32_t(d),
                                                uint32_t(d >> 32), kRem});
    rem = uint64_t(lw(kRem)) | (uint64_t(lw(kRem + 4)) << 32);
    return uint64_t(r.v0) | (uint64_t(r.v1) << 32);
  }
};

TEST_F(Div64Test, EdgeCases) {
  // The cases vary which words are zero: 0xFFFFFFFF00000005 / 0xFFFFFFFF gives exactly 2^32 with 5
  // left over, a quotient whose low word is 0.
  const struct {
    uint64_t n, d, q, r;
  } cases[] = {
      {0xFFFFFFFFFFFFFFFF, 1, 0xFFFFFFFFFFFFFFFF, 0},
      {0x0000000100000000, 0x00000000FFFFFFFF, 1, 1},
      {0xFFFFFFFF00000005, 0x00000000FFFFFFFF, 0x0000000100000000, 5},
      {0x0000000500000000, 0x0000000600000000, 0, 0x0000000500000000},
      {0xFFFFFFFFFFFFFFFF, 0x8000000000000000, 1, 0x7FFFFFFFFFFFFFFF},
      {0x7FFFFFFFFFFFFFFF, 0x8000000000000000, 0, 0x7FFFFFFFFFFFFFFF},
      {100, 7, 14, 2},
      {0x123456789ABCDEF0, 0x12345, 0x123456789ABCDEF0ull / 0x12345, 0x123456789ABCDEF0ull % 0x12345},
      {0x123456789ABCDEF0, 0x1234567890, 0x123456789ABCDEF0ull / 0x1234567890,
       0x123456789ABCDEF0ull % 0x1234567890},
      {0xFFFFFFFFFFFFFFFF, 0x00000001FFFFFFFF, 0xFFFFFFFFFFFFFFFFull / 0x1FFFFFFFFull,
       0xFFFFFFFFFFFFFFFFull % 0x1FFFFFFFFull},
  };
  for (const auto& c : cases) {
    uint64_t rem;
    EXPECT_EQ(div(c.n, c.d, rem), c.q) << std::hex << c.n << " / " << c.d;
    EXPECT_EQ(rem, c.r) << std::hex << c.n << " % " << c.d;
  }
}

TEST_F(Div64Test, AgreesWithNativeDivisionOnAPseudoRandomSpread) {
  uint64_t x = 0x9E3779B97F4A7C15;
  for (int i = 0; i < 2000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    uint64_t n = x;
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    // Shifting by 0 to 63 spreads the divisors over all bit lengths; a shift that leaves 0 is
    // skipped, since native division by zero is undefined.
    uint64_t d = x >> (x & 63);
    if (d == 0) continue;
    uint64_t rem;
    ASSERT_EQ(div(n, d, rem), n / d) << std::hex << n << " / " << d;
    ASSERT_EQ(rem, n % d) << std::hex << n << " % " << d;
  }
}

TEST_F(Div64Test, ZeroDivisorGoesOnAfterTheBreak) {
  uint64_t rem;
  EXPECT_EQ(div(0, 0, rem), 0x0000000100000001u);
  EXPECT_EQ(rem, 1u);
  EXPECT_EQ(last_log_line(), "break at 80082cac (ignored)");
}

TEST_F(Div64Test, NoRemainderAddressStoresNothing) {
  sw(kRem, 0x11111111);
  // A zero fifth argument means the caller wants no remainder.
  CallResult r = guest_call(tamain_80082b18, {100, 0, 7, 0, 0});
  EXPECT_EQ(r.v0, 14u);
  EXPECT_EQ(lw(kRem), 0x11111111u);
}

TEST_F(Div64Test, Negation) {
  CallResult r = guest_call(tamain_80082afc, {0, 0});
  EXPECT_EQ(r.v0, 0u);
  EXPECT_EQ(r.v1, 0u);
  // The pair {0, 1} is 2^32, whose negation is 0xFFFFFFFF00000000: no borrow comes out of a zero
  // low word.
  r = guest_call(tamain_80082afc, {0, 1});
  EXPECT_EQ(r.v0, 0u);
  EXPECT_EQ(r.v1, 0xFFFFFFFFu);
  r = guest_call(tamain_80082afc, {5, 0});
  EXPECT_EQ(r.v0, 0xFFFFFFFBu);
  EXPECT_EQ(r.v1, 0xFFFFFFFFu);
  EXPECT_EQ(g_cpu.a2(), 0xFFFFFFFBu);
  EXPECT_EQ(g_cpu.a3(), 0xFFFFFFFFu);
}

}  // namespace
