// Angle wrap and difference: the canonical half-open turn, the seam, a half
// turn reported as -2,048, and the wrap's loop over any number of turns.
#include "angle_wrap_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

using AngleTest = PhysicsTest;

TEST_F(AngleTest, WrapBringsAnyAngleIntoTheHalfOpenTurnAndLeavesItInA0Too) {
  const struct {
    int32_t a, wrapped;
  } cases[] = {
      {0, 0},          {2047, 2047},  {2048, -2048},  {-2048, -2048}, {-2049, 2047},
      {4096, 0},       {6144, -2048}, {-6144, -2048}, {-6145, 2047},  {10000, 1808},
      {-10000, -1808}, {4095, -1},    {-4096, 0},
  };
  for (const auto& c : cases) {
    CallResult r = guest_call(tamain_8005f194, {uint32_t(c.a)});
    EXPECT_EQ(int32_t(r.v0), c.wrapped) << c.a;
    EXPECT_EQ(int32_t(g_cpu.a0()), c.wrapped) << c.a;
  }
}

// One turn per step, however far: 2^31 / 4,096 = 524,288 steps either way.
TEST_F(AngleTest, WrapStepsThroughEveryTurnOfTheWholeRange) {
  EXPECT_EQ(int32_t(guest_call(tamain_8005f194, {0x80000000u}).v0), 0);
  EXPECT_EQ(int32_t(guest_call(tamain_8005f194, {0x7fffffffu}).v0), -1);  // 2^31 - 1 - 2^31
}

TEST_F(AngleTest, DifferenceIsTheShortWayRoundAndAHalfTurnIsMinus2048) {
  const struct {
    int32_t a, b, d;
  } cases[] = {
      {2047, -2048, -1},       // across the seam, not 4,095
      {-2048, 2047, 1},        // and back
      {-2048, 0, -2048},       // a half turn ...
      {0, -2048, -2048},       // ... either way
      {0, 0, 0},               // nothing
      {100, 4196, 0},          // wrapped before subtracting
      {1000, -1000, 2000},     // within the turn
      {1500, -1500, -1096},    // 3,000 is a turn too far
      {-1500, 1500, 1096},     // -3,000 likewise
      {30000, -30000, -1440},  // 1,328 - (-1,328) = 2,656, one turn back
  };
  for (const auto& c : cases)
    EXPECT_EQ(int32_t(guest_call(tamain_8005f1d0, {uint32_t(c.a), uint32_t(c.b)}).v0), c.d)
        << c.a << " - " << c.b;
}

TEST_F(AngleTest, DifferenceWrapsAFirstThenBThroughTheWrapsSlot) {
  StandIn wrap(TA_SLOT(tamain_8005f194), [](CPU* cpu) { cpu->v0() = cpu->a0() & 0xff; });
  // with the stand-in's "wraps", 0x105 - 0x203 = 5 - 3
  EXPECT_EQ(int32_t(guest_call(tamain_8005f1d0, {0x105, 0x203}).v0), 2);
  ASSERT_EQ(wrap.calls().size(), 2u);
  EXPECT_EQ(wrap.calls()[0][0], 0x105u);
  EXPECT_EQ(wrap.calls()[1][0], 0x203u);
}

}  // namespace
