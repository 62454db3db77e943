// The game's objects are built with the processor's rule for signed sums:
// 0x7FFFFFFF + 1 wraps to -2^31 (addu), with no sanitizer report.
#include "game/wrap_rule.h"
#include "tests/kit/guest_kit.h"

namespace {

using WrapRuleTest = GuestTest;

TEST_F(WrapRuleTest, ASignedSumInTheGamesObjectsWrapsAtThirtyTwoBits) {
  constexpr uint32_t kA = 0x80100000, kB = 0x80100004;
  const struct { uint32_t a, b; int32_t sum; } cases[] = {
      {0x7FFFFFFF, 1, INT32_MIN},
      {0x80000000, 0xFFFFFFFF, INT32_MAX},  // -2^31 + -1
      {0x7FFFFFFF, 0x7FFFFFFF, -2},
  };
  for (const auto& c : cases) {
    sw(kA, c.a);
    sw(kB, c.b);
    EXPECT_EQ(wrap_rule::signed_sum(kA, kB), c.sum) << std::hex << c.a << " + " << c.b;
  }
}

// A comparison the optimiser folds to false without the rule: the test fails
// in the optimised Windows build as well as under the sanitizers.
TEST_F(WrapRuleTest, OnePastTheTopIsBelowIt) {
  constexpr uint32_t kA = 0x80100000;
  const struct { uint32_t word; bool below; } cases[] = {
      {0x7FFFFFFF, true},    // wraps to -2^31
      {0x7FFFFFFE, false},
      {0xFFFFFFFF, false},  // -1 + 1 = 0
      {0x80000000, false},
  };
  for (const auto& c : cases) {
    sw(kA, c.word);
    EXPECT_EQ(wrap_rule::passes_the_top(kA), c.below) << std::hex << c.word;
  }
}

}  // namespace
