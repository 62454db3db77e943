// The car code's fixed-point forms: rounding toward zero against the plain
// shift, the 32- and 64-bit products, the step product and the unguarded
// division with its trap line.
#include "game/common/cars/fixed.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

using namespace physics;

TEST(PhysicsFixed, DivisionByAPowerOfTwoRoundsTowardZeroWhereTheShiftRoundsDown) {
  EXPECT_EQ(mul12(-1, 1), 0);                     // -1 / 4,096 toward zero
  EXPECT_EQ(int32_t(sra(uint32_t(-1), 12)), -1);  // -1 >> 12
  EXPECT_EQ(div_pow2(-4096, 12), -1);
  EXPECT_EQ(div_pow2(-4097, 12), -1);
  EXPECT_EQ(div_pow2(-8191, 12), -1);
  EXPECT_EQ(div_pow2(8191, 12), 1);
  EXPECT_EQ(div_pow2(INT32_MIN, 12), -524288);
  EXPECT_EQ(div_pow2_64(-(int64_t(1) << 40) - 1, 12), -(int64_t(1) << 28));
}

TEST(PhysicsFixed, TheStepProductIsSixteenSixteenTowardZero) {
  EXPECT_EQ(step_mul(-1, 1), 0);
  EXPECT_EQ(step_mul(65536, -3), -3);
  EXPECT_EQ(step_mul(32768, -3), -1);        // -1.5 toward zero
  EXPECT_EQ(step_mul(1 << 16, 1 << 16), 0);  // 2^32 leaves nothing in the low word
}

TEST(PhysicsFixed, ProductsOnThirtyTwoAndOnSixtyFourBitsPartPastTwoToTheThirtyOne) {
  // 70,000^2 = 4,900,000,000: its low word is 605,032,704.
  EXPECT_EQ(mul12(70000, 70000), 147713);                    // 605,032,704 / 4,096
  EXPECT_EQ(mul12_wide(70000, 70000), 1196289);              // 4,900,000,000 / 4,096
  EXPECT_EQ(mul12(40000, 50000), mul12_wide(40000, 50000));  // 2e9 fits
  EXPECT_EQ(mul12_wide(-70000, 70000), -1196289);
  // The whole quotient's low word: 2^31 x 2^31 / 4,096 = 2^50.
  EXPECT_EQ(mul12_wide(INT32_MIN, INT32_MIN), 0);
}

class PhysicsDivide : public PhysicsTest {};

TEST_F(PhysicsDivide, AnUnguardedDivisionGivesTheProcessorsQuotientAndLogsItsTrap) {
  EXPECT_EQ(div_unguarded(&g_cpu, -7, 2, 0x80067d10), -3);
  int before = log_lines_with("break at 80067d10 (ignored)");
  EXPECT_EQ(div_unguarded(&g_cpu, 5, 0, 0x80067d10), -1);
  EXPECT_EQ(div_unguarded(&g_cpu, 0, 0, 0x80067d10), -1);
  EXPECT_EQ(div_unguarded(&g_cpu, -5, 0, 0x80067d10), 1);
  EXPECT_EQ(div_unguarded(&g_cpu, INT32_MIN, -1, 0x80067d10), INT32_MIN);
  EXPECT_EQ(log_lines_with("break at 80067d10 (ignored)"), before + 4);
}

}  // namespace
