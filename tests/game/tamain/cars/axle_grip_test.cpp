// The axle grip curve builder on rows of its own: the mirrored negative
// side, the shared point at 0, the strictly-greater peak rule, the shared x
// row, and side counts outside 1..6 clamped; and the set-up's two calls
// with their nineteen arguments.
#include "axle_grip_test.routines.h"
#include "tests/game/tamain/cars/setup_kit.h"

namespace {

// Synthetic rows and outputs, guarded by a mark.
constexpr uint32_t kRows = 0x80120000;  // 8 rows of 8 bytes
constexpr uint32_t kNegX = kRows, kNegA = kRows + 8, kNegB = kRows + 16, kNegC = kRows + 24;
constexpr uint32_t kPosX = kRows + 32, kPosA = kRows + 40, kPosB = kRows + 48, kPosC = kRows + 56;
constexpr uint32_t kOut = 0x80121000, kOutBytes = 0x100;
constexpr uint32_t kHeadA = kOut + 0x10, kHeadB = kOut + 0x20, kHeadC = kOut + 0x30;
constexpr uint32_t kXs = kOut + 0x40, kYsA = kOut + 0x60, kYsB = kOut + 0x80, kYsC = kOut + 0xA0;
constexpr uint32_t kPeakNeg = kOut + 0xC0, kPeakPos = kOut + 0xC4;

class AxleGripCurves : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    mark();
  }
  static void mark() {
    for (uint32_t i = 0; i < kOutBytes; ++i) sb(kOut + i, 0xA5);
  }
  void build(int n1, int n2) {
    guest_call(tamain_8004ebb0, {kNegX, kNegA, kNegB, kNegC, uint32_t(n1), kPosX, kPosA, kPosB, kPosC,
                                 uint32_t(n2), kHeadA, kHeadB, kHeadC, kXs, kYsA, kYsB, kYsC, kPeakNeg,
                                 kPeakPos});
  }
  static std::vector<int32_t> row(uint32_t at, uint32_t n) {
    std::vector<int32_t> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(int16_t(lhu(at + 2 * i)));
    return v;
  }
  static int32_t s16(uint32_t at) { return int16_t(lhu(at)); }
};

TEST_F(AxleGripCurves, OneAPointSideGivesTheSinglePointAtZero) {
  put_u8(kNegX, {50});
  put_u8(kNegA, {150});
  put_u8(kNegB, {100});
  put_u8(kNegC, {100});
  put_u8(kPosX, {60});
  put_u8(kPosA, {160});
  put_u8(kPosB, {200});  // 4,096: the positive side's first point wins the slot
  put_u8(kPosC, {255});  // 5,222
  build(1, 1);
  for (uint32_t h : {kHeadA, kHeadB, kHeadC}) {
    EXPECT_EQ(lhu(h + kCurveCount), 1u);
    EXPECT_EQ(lw(h + kCurveXs), kXs);  // one x row for all three
    EXPECT_EQ(lbu(h + kCurveExtendLow), 0u);
    EXPECT_EQ(lbu(h + kCurveExtendHigh), 0u);
  }
  EXPECT_EQ(lw(kHeadA + kCurveYs), kYsA);
  EXPECT_EQ(lw(kHeadB + kCurveYs), kYsB);
  EXPECT_EQ(lw(kHeadC + kCurveYs), kYsC);
  EXPECT_EQ(s16(kXs), 0);
  EXPECT_EQ(s16(kYsA), 0);
  EXPECT_EQ(s16(kYsB), 4096);
  EXPECT_EQ(s16(kYsC), 5222);
  // the first bytes of both x rows and both A rows are cleared, B's and C's kept
  EXPECT_EQ(lbu(kNegX) | lbu(kNegA) | lbu(kPosX) | lbu(kPosA), 0u);
  EXPECT_EQ(lbu(kPosB), 200u);
  EXPECT_EQ(s16(kPeakNeg), 0);
  EXPECT_EQ(s16(kPeakPos), 0);
}

TEST_F(AxleGripCurves, TheNegativeSideLandsMirrored) {
  put_u8(kNegX, {0, 128, 255});  // -(128 x 4,096) / 255 = -2,056
  put_u8(kNegA, {0, 100, 200});
  put_u8(kNegB, {1, 2, 3});
  put_u8(kNegC, {4, 5, 6});
  put_u8(kPosX, {0, 51, 102});  // 819, 1,638
  put_u8(kPosA, {0, 50, 60});
  build(3, 3);
  EXPECT_EQ(lhu(kHeadA + kCurveCount), 5u);
  EXPECT_EQ(row(kXs, 5), (std::vector<int32_t>{-4096, -2056, 0, 819, 1638}));
  EXPECT_EQ(row(kYsA, 5), (std::vector<int32_t>{4096, 2048, 0, 1024, 1228}));
  // B's negative row 3, 2 (x 4,096 / 200 = 61, 40) beside the positive's
  EXPECT_EQ(row(kYsB, 2), (std::vector<int32_t>{61, 40}));
  EXPECT_EQ(row(kYsC, 2), (std::vector<int32_t>{122, 102}));
}

TEST_F(AxleGripCurves, PeaksTakeOnlyAStrictlyGreaterValue) {
  put_u8(kNegX, {0, 40, 80, 120});
  put_u8(kPosX, {0, 40, 80, 120, 160});
  const struct {
    std::vector<int> neg_a, pos_a;
    int32_t neg_peak, pos_peak;
  } cases[] = {
      // rising to the points of x byte 120: 120 x 4,096 / 255 = 1,927
      {{0, 10, 20, 30}, {0, 50, 120, 200, 150}, -1927, 1927},
      // equal maxima: the one nearer 0
      {{0, 180, 180, 100}, {0, 200, 200, 10, 10}, -642, 642},
      // never above 0: 0
      {{0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.neg_a.size(); ++i) sb(kNegA + uint32_t(i), uint32_t(c.neg_a[i]));
    for (size_t i = 0; i < c.pos_a.size(); ++i) sb(kPosA + uint32_t(i), uint32_t(c.pos_a[i]));
    build(4, 5);
    EXPECT_EQ(s16(kPeakNeg), c.neg_peak);
    EXPECT_EQ(s16(kPeakPos), c.pos_peak);
  }
}

// n1 = 0 would start the positive side at slot -1, the upper half of the
// grip curve's ys; seven a side would run past the 12-entry x row.
TEST_F(AxleGripCurves, SideCountsOutsideOneToSixAreClamped) {
  put_u8(kNegX, {0, 10, 20, 30, 40, 50, 60, 70});
  put_u8(kPosX, {0, 10, 20, 30, 40, 50, 60, 70});
  const struct {
    int n1, n2;
    uint32_t count;
  } cases[] = {{0, 3, 3}, {7, 7, 11}, {0, 0, 1}, {-1, 200, 6}};
  for (const auto& c : cases) {
    mark();
    build(c.n1, c.n2);
    EXPECT_EQ(lhu(kHeadA + kCurveCount), c.count) << c.n1 << " " << c.n2;
    EXPECT_EQ(lw(kHeadA + kCurveYs), kYsA);
    EXPECT_EQ(lw(kHeadB + kCurveYs), kYsB);
    EXPECT_EQ(lw(kHeadC + kCurveYs), kYsC);
    // nothing beyond each row's twelve entries
    for (uint32_t r : {kXs, kYsA, kYsB, kYsC}) {
      EXPECT_EQ(lhu(r - 2), 0xA5A5u) << std::hex << r;
      EXPECT_EQ(lhu(r + 2 * kObjGripXsSize), 0xA5A5u) << std::hex << r;
    }
  }
}

using AxleGripSetup = CarSetupTest;

// The set-up hands each axle its rows and outputs: nineteen arguments, the
// last fifteen on its stack.
TEST_F(AxleGripSetup, TheSetupCallsTheBuilderForEachAxleWithItsNineteenArguments) {
  block_u8(195, 4);  // the front's positive side count
  block_u8(214, 2);  // the rear's negative side count
  StandIn builder(TA_SLOT(tamain_8004ebb0));
  run_setup();
  ASSERT_EQ(builder.calls().size(), 2u);
  const uint32_t o = kSetupObj, b = kSetupBlock;
  const uint32_t front[19] = {b + 177, b + 183, b + 189, b + 350, 1, b + 196, b + 202, b + 208,
                              b + 356, 4, o + 940, o + 1068, o + 1140, o + 952, o + 976, o + 1080,
                              o + 1152, o + 1000, o + 1002};
  const uint32_t rear[19] = {b + 215, b + 221, b + 227, b + 362, 2, b + 234, b + 240, b + 246,
                             b + 368, 1, o + 1004, o + 1104, o + 1176, o + 1016, o + 1040, o + 1116,
                             o + 1188, o + 1064, o + 1066};
  for (size_t i = 0; i < 19; ++i) {
    EXPECT_EQ(builder.calls()[0][i], front[i]) << "front argument " << i;
    EXPECT_EQ(builder.calls()[1][i], rear[i]) << "rear argument " << i;
  }
}

// In the object each axle's x row follows its grip curve header: a side of
// no points would have written slot -1, the upper half of that header's ys.
TEST_F(AxleGripSetup, InTheObjectBothYsPointersStayIntact) {
  block_u8(176, 0);  // the front's negative side
  block_u8(233, 7);  // the rear's positive side
  int before = clamp_lines();
  run_setup();
  EXPECT_EQ(clamp_lines(), before + 1);
  EXPECT_NE(last_log_line().find("+176=0 +233=7"), std::string::npos) << last_log_line();
  for (uint32_t j = 0; j < 2; ++j) {
    uint32_t head = kSetupObj + kObjGripCurve + kObjGripCurveStride * j;
    EXPECT_EQ(lw(head + kCurveXs), kSetupObj + kObjGripXs + kObjGripCurveStride * j);
    EXPECT_EQ(lw(head + kCurveYs), kSetupObj + kObjGripYs + kObjGripCurveStride * j);
  }
  EXPECT_EQ(lhu(kSetupObj + kObjGripCurve + kCurveCount), 1u);  // 1 + 1 - 1
  EXPECT_EQ(lhu(kSetupObj + kObjGripCurve + kObjGripCurveStride + kCurveCount), 6u);  // 1 + 6 - 1
  EXPECT_EQ(lw(kSetupObj + kObjLoadCurveRear + kCurveYs), kSetupObj + kObjLoadYsRear);
}

}  // namespace
