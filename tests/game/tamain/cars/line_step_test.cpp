// The racing-line choice, the pit-lane test, putting a car on a line and the
// car time step by hand, on a synthetic line table and preference table.
#include "game/tamain/course/ai.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "line_step_test.routines.h"
#include "tests/game/tamain/cars/start_kit.h"

namespace {

using namespace start_test;

constexpr uint32_t kLineTable = 0x80111000;

class LineStep : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    sw(kLineTableCell, kLineTable);
    // kind k prefers lines k, 5, 2, 6, 1, 0
    for (uint32_t k = 0; k < kLineKinds; ++k) {
      const uint32_t prefs[6] = {k, 5, 2, 6, 1, 0};
      for (uint32_t n = 0; n < 6; ++n) sw(kLinePreferences + kLinePreferenceBytes * k + 4 * n, prefs[n]);
    }
  }
  static void lines(std::initializer_list<uint32_t> present) {
    for (uint32_t l = 0; l < kLineSlots; ++l) sw(kLineTable + kLtLines + 4 * l, 0);
    for (uint32_t l : present) sw(kLineTable + kLtLines + 4 * l, 0x80112000 + 0x100 * l);
  }
  static int32_t choose(uint32_t kind) { return int32_t(guest_call(tamain_80053ab8, {kind}).v0); }
};

TEST_F(LineStep, TheFirstPreferredLineTheCourseHas) {
  lines({0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(choose(3), 3);
  lines({2, 5});
  EXPECT_EQ(choose(3), 5);  // the second preference
  lines({2});
  EXPECT_EQ(choose(3), 2);
  lines({3});
  EXPECT_EQ(choose(4), -1);  // none of 4, 5, 2, 6, 1, 0
}

TEST_F(LineStep, KindsOutOfRangeAreKindZero) {
  lines({0, 4});
  for (uint32_t kind : {7u, 0xFFFFFFFFu, 100u}) EXPECT_EQ(choose(kind), 0) << kind;
  EXPECT_EQ(choose(4), 4);
}

TEST_F(LineStep, ThePitLaneTestAddsThree) {
  lines({0});
  EXPECT_EQ(guest_call(tamain_80053a90, {5}).v0, 0u);
  lines({4});
  EXPECT_EQ(guest_call(tamain_80053a90, {5}).v0, 8u);
  EXPECT_EQ(guest_call(tamain_80053a90, {0}).v0, 3u);
}

TEST_F(LineStep, ACarPutOnALineHasItsCornerSpeedsFound) {
  std::vector<uint32_t> seen;  // the line the corner speeds are found on
  // Reads the line at the moment of the call, which proves that it is stored before the corner
  // speeds are found. A check afterwards would not show the order.
  StandIn corner(TA_SLOT(tamain_800548b8), [&seen](CPU* cpu) { seen.push_back(lbu(cpu->a0() + kObjRacingLine)); });
  guest_call(tamain_80054dc8, {kCar, 0x105});
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 5u);
  ASSERT_EQ(corner.calls().size(), 1u);
  EXPECT_EQ(corner.calls()[0][0], kCar);
  guest_call(tamain_80054dc8, {kCar, 0xFFFFFFFF});
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 255u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{5, 255}));
}

// Time is step time x factor / 4,096 and the inverse is rate x 4,096 x 4,096 / factor, so 4,096
// stands for normal speed. The -5,000 row tells truncation from flooring, which would give -1,334
// and -201,327.
TEST_F(LineStep, TheTimeStepByTimeFactor) {
  sw(kStepRate, 60);
  sw(kStepTime, 1092);
  const struct {
    int16_t factor;
    int32_t time, inverse;
  } rows[] = {
      {4096, 1092, 245760},   // 60 x 4,096
      {5120, 1365, 196608},   // 5,591,040 / 4,096; 1,006,632,960 / 5,120
      {2048, 546, 491520},
      {-4096, -1092, -245760},  // toward zero both
      {-5000, -1333, -201326},  // -1,333.0; -201,326.6
  };
  for (const auto& r : rows) {
    sh(kCar + kObjTimeFactor, uint32_t(r.factor));
    guest_call(tamain_80061f40, {kCar});
    EXPECT_EQ(s32_at(kCar + kObjStepTime), r.time) << r.factor;
    EXPECT_EQ(s32_at(kCar + kObjStepInverse), r.inverse) << r.factor;
  }
}

// Only the inverse divides by the factor. The time is a plain 0, while the division by zero logs
// one break, carries on and leaves -1.
TEST_F(LineStep, AZeroTimeFactorGivesTheProcessorsQuotient) {
  sw(kStepRate, 30);
  sw(kStepTime, 2184);
  sh(kCar + kObjTimeFactor, 0);
  // Counted beforehand so that only the break of this call is measured.
  const int breaks = log_lines_with("break at 80061f40 (ignored)");
  guest_call(tamain_80061f40, {kCar});
  EXPECT_EQ(s32_at(kCar + kObjStepTime), 0);
  EXPECT_EQ(s32_at(kCar + kObjStepInverse), -1);
  EXPECT_EQ(log_lines_with("break at 80061f40 (ignored)") - breaks, 1);
}

}  // namespace
