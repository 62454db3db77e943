// The top-speed stage on set-up blocks written by hand: the speed of the
// rev limit in top gear, the brake mass ratio by drive layout, the run
// through the gears (which steps run, which gear each uses, which step
// wins), and the speed-squared helpers of drag and axle loads.
#include "top_speed_test.routines.h"
#include "tests/game/tamain/cars/setup_kit.h"

namespace {

constexpr uint32_t kSetup = kSetupObj + kObjSetup;

class TopSpeed : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    for (uint32_t i = 0; i < kObjBytes; ++i) sb(kSetupObj + i, 0);
    sw(kParamDragFactors, 4096);
    field(kObjBodyWeight, 4, 1000);
  }
  static void field(uint32_t at, uint32_t width, int64_t v) { put_field(kSetupObj + at, width, v); }
  static int32_t top_speed() { return int32_t(lw(kSetupObj + kObjTopSpeed)); }
};

// The curve lookups scripted: the torque curve answers T[k] at step k (0
// past the script), the rolling drag 4,096, so that the resistance is the
// weight, 1,000, and the drive mul(mul(ratio, 2 pi), T).
class Scan : public TopSpeed {
 protected:
  std::vector<int32_t> torque;
  std::vector<int32_t> engine_speeds;  // the torque curve's arguments
  StandIn curves{TA_SLOT(tamain_80058bfc), [this](CPU* cpu) {
                   if (cpu->a0() != kSetupObj + kObjEngineTorqueCurve) {
                     cpu->r[R_V0] = 4096;
                     return;
                   }
                   size_t k = engine_speeds.size();
                   engine_speeds.push_back(int32_t(cpu->a1()));
                   cpu->r[R_V0] = uint32_t(k < torque.size() ? torque[k] : 0);
                 }};
  void scan(int32_t first_estimate) {
    field(kObjTopSpeed, 4, first_estimate);
    guest_call(tamain_8004e6f8, {kSetup});
  }
};

TEST_F(Scan, ARevLimitSpeedBelowOneKmhRunsNoStep) {
  field(kObjGearCount, 1, 1);
  field(kObjGearRatio + 4, 4, 8192);
  torque = {4096};
  scan(1137);  // 1,137 x 3.6 = 4,093 / 4,096: no whole km/h
  EXPECT_TRUE(engine_speeds.empty());
  EXPECT_EQ(top_speed(), 1137);
  scan(1138);  // one step, at standstill, where the drive beats the resistance
  EXPECT_EQ(engine_speeds, (std::vector<int32_t>{0}));
  EXPECT_EQ(top_speed(), 0);
  engine_speeds.clear();
  torque = {0};
  scan(1138);  // no step passes: the estimate stays
  EXPECT_EQ(top_speed(), 1138);
}

TEST_F(Scan, TheLastPassingStepWinsEvenAfterFailingOnes) {
  field(kObjGearCount, 1, 2);
  field(kObjGearRatio + 4, 4, 8192);
  field(kObjGearRatio + 8, 4, 4096);
  field(kObjUpshiftRpm + 2, 2, 100);
  // steps 0 .. 6 (8,000 x 3.6 = 7.03 km/h); the drive with ratio 2.0 and
  // T = 4,096 is 51,472, with ratio 1.0 25,736, both above 1,000
  torque = {4096, 0, 0, 0, 0, 4096, 0};
  scan(8000);
  // step 3 turns 6,828 x 60 / 4,096 = 100 rpm (not above 100), step 4 133:
  // gear 2 from step 5
  EXPECT_EQ(engine_speeds, (std::vector<int32_t>{0, 2276, 4552, 6828, 9104, 5690, 6828}));
  EXPECT_EQ(top_speed(), 5 * 1138);
}

TEST_F(Scan, EachStepUsesTheGearChosenAfterTheStepBefore) {
  field(kObjGearCount, 1, 3);
  field(kObjGearRatio + 4, 4, 8192);
  field(kObjGearRatio + 8, 4, 4096);
  field(kObjGearRatio + 12, 4, 2048);
  // shift points of 0: every turning step shifts, one gear at a time
  scan(6000);  // 5 steps
  // step 0 stands (0 rpm); steps 1 and 2 shift up once each; gear 3 is the last
  EXPECT_EQ(engine_speeds, (std::vector<int32_t>{0, 2276, 2276, 1707, 2276}));
}

// The drag's magnitude and the axle loads (on the weight, under the rolling
// drag of 1.0) join the resistance: against a drive of 51,472 x 600 / 4,096
// = 7,539 the scan passes while 1,000 + drag + loads stays below.
TEST_F(Scan, AirDragAndLoadsJoinTheResistance) {
  field(kObjGearCount, 1, 1);
  field(kObjGearRatio + 4, 4, 8192);
  torque = std::vector<int32_t>(20, 600);
  const struct {
    int32_t drag, front, rear;
  } coeffs[] = {{1000000, 0, 0}, {0, 400000, 600000}};
  for (const auto& c : coeffs) {
    field(kObjAirDragCoeff, 4, c.drag);
    field(kObjAirLoadCoeff, 4, c.front);
    field(kObjAirLoadCoeff + 4, 4, c.rear);
    engine_speeds.clear();
    scan(20 * 1138 + 1);  // 20 steps
    // at 9 km/h (10,242) the square is 320 x 320 / 4,096 = 25: 6,103 in all;
    // at 10 km/h (11,380) 355 x 355 / 4,096 = 30: 7,323 or more, too much
    EXPECT_EQ(engine_speeds.size(), 20u);
    EXPECT_EQ(top_speed(), 9 * 1138) << c.drag;
  }
}

// A gear ratio of 1 makes the first estimate huge: the scan runs its
// 425,924 steps (the estimate x 3.6 on 32 bits) and ends.
TEST_F(TopSpeed, ABadGearRatioMakesALongScanThatEnds) {
  field(kObjRevLimitRpm, 2, 6000);
  field(kObjGearCount, 1, 1);
  field(kObjGearRatio + 4, 4, 1);
  put_long_curve(kSetupObj + kObjEngineTorqueCurve, kSetupObj + 532, {{0}, {409600}});
  put_long_curve(kRollingDragCurve, kParamDragXs, {{0}, {0}});
  guest_call(tamain_8004e9a0, {kSetup, 1});
  // 409,600 x 4,096 = 1,677,721,600; x 14,745 / 4,096 wraps to 1,744,584,704;
  // >> 12 = 425,924 steps, every one passing (drive 600 against 0)
  EXPECT_EQ(top_speed(), 425923 * 1138);
}

TEST_F(TopSpeed, RevLimitSpeedAndBrakeMassRatioByLayout) {
  StandIn run(TA_SLOT(tamain_8004e6f8));
  field(kObjRevLimitRpm, 2, 6000);  // 409,600 rev/s in 4.12
  field(kObjGearCount, 1, 5);
  field(kObjGearRatio + 20, 4, 8192);
  field(kObjBodyMass, 4, 1200);
  field(kObjAxleMass, 2, 100);
  field(kObjAxleMass + 2, 2, 200);
  field(kObjBrakeGain, 4, 8192);
  field(kObjBrakeGain + 4, 4, 8192);
  field(kObjWheelRadiusInverse, 2, 4096);
  field(kObjWheelRadiusInverse + 2, 2, 4096);
  // brakes 2 x (8,192 + 8,192) = 32,768; the mass with the free axle
  const struct {
    int layout;
    int32_t ratio;
  } cases[] = {{0, 162}, {1, 175}, {2, 150}, {3, 150}, {4, 150}};
  for (const auto& c : cases) {
    field(kObjDriveLayout, 1, c.layout);
    guest_call(tamain_8004e9a0, {kSetup, 0});
    EXPECT_EQ(int32_t(lw(kSetupObj + kObjBrakeMassRatio)), c.ratio) << c.layout;
  }
  EXPECT_EQ(top_speed(), 204800);  // 409,600 / 2.0: 50 m/s
  EXPECT_TRUE(run.calls().empty());
  guest_call(tamain_8004e9a0, {kSetup, 2});  // any nonzero flag scans
  ASSERT_EQ(run.calls().size(), 1u);
  EXPECT_EQ(run.calls()[0][0], kSetup);
}

TEST_F(TopSpeed, DragAndLoadsGoWithTheSpeedSquared) {
  field(kObjAirDragCoeff, 4, 1000);
  field(kObjAirLoadCoeff, 4, 2000);
  field(kObjAirLoadCoeff + 4, 4, 3000);
  const struct {
    int32_t v, drag;
  } cases[] = {
      {0, 0},
      {40960, -97},  // (1,280 x 1,280) / 4,096 = 400; 1,000 x 400 / 4,096
      {-40960, 97},  // odd
      {2097152, 0},  // 65,536 squared wraps to 0 on 32 bits
      // 46,875 squared wraps negative: -512,134, and the drag with it
      {1500000, 125032},
  };
  for (const auto& c : cases)
    EXPECT_EQ(int32_t(guest_call(tamain_80051f70, {kSetup, uint32_t(c.v)}).v0), c.drag) << c.v;
  constexpr uint32_t kLoads = 0x80130000;
  guest_call(tamain_80051fec, {kSetup, 40960, kLoads, kLoads + 8});
  EXPECT_EQ(int32_t(lw(kLoads)), 195);      // 2,000 x 400 / 4,096
  EXPECT_EQ(int32_t(lw(kLoads + 8)), 292);  // 3,000 x 400 / 4,096
  guest_call(tamain_80051fec, {kSetup, uint32_t(-40960), kLoads, kLoads + 8});
  EXPECT_EQ(int32_t(lw(kLoads)), 195);  // even
}

}  // namespace
