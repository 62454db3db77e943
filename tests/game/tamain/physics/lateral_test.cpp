// The lateral dynamics by hand on the builder's car: the grip weights'
// camber, load and surface; the axles' side speeds, cornering load ramp and
// travel angle; the cornering force's reversal and per-wheel grip; the
// holding force's shape and window and the side-force magnitude's limit;
// the yaw rate's limit and moments; the held car, the standstill stop and
// the pushes of the velocity.
#include "lateral_test.routines.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

#include <utility>

namespace {

constexpr uint32_t kI = 3;  // car 3: its own scratch
constexpr uint32_t kPoints = 0x80120000;

// Common ground for the stage tests: one built car and a surface table that changes nothing. In
// these tests 4,096 stands for one, so the expected numbers can be worked out from the few fields
// a test sets.
class LateralStage : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car_ = build_car(kI, CarSetup{});
    // All eight surfaces get a grip of one, so a wheel's drag class has no effect until a test
    // lowers an entry.
    for (uint32_t k = 0; k < 8; ++k) sh(kSurfaceGrip + 2 * k, 4096);
  }
  uint32_t wheel(uint32_t w) const { return obj_wheel(car_, w); }
  // The two readers sign-extend, so expected values can be written as plain negative numbers.
  int32_t at32(uint32_t field) const { return s32_at(car_ + field); }
  int32_t at16(uint32_t field) const { return s16_at(car_ + field); }

  uint32_t car_ = 0;
};

// --- Grip weights ---

class CarGripWeights : public LateralStage {
 protected:
  void run() { guest_call(tamain_8005c088, {car_}); }
  // The curve lookups are replaced in every test of this fixture. Camber gives a factor of one and
  // grip gives 8,000, so an untouched wheel ends with a grip weight of 8,000. The recorded
  // arguments show which curve was asked and at what point.
  StandIn camber_{TA_SLOT(tamain_80067d10), 4096};
  StandIn grip_{TA_SLOT(tamain_80058bfc), 8000};
};

// With d = roll - bank, wheels 0 and 2 look up the magnitude of camber - d and wheels 1 and 3 that
// of camber + d. For roll 200 and bank 50, d is 150: at the front |100 - 150| = 50 and 250, at the
// rear |50 - 150| = 100 and 200.
TEST_F(CarGripWeights, TheRollAgainstTheGroundMovesEachAxlesWheelsApartFromTheStaticCamber) {
  sh(car_ + kObjCamberFront, 100);
  sh(car_ + kObjCamberRear, 50);
  const struct {
    int roll, bank;
    int32_t camber[4];
  } cases[] = {
      {30, 30, {100, 100, 50, 50}},       // roll equal to bank: the static camber
      {40, 10, {70, 130, 20, 80}},        // d = 30: down on the left, up on the right
      {-20, 10, {130, 70, 80, 20}},       // d = -30
      {200, 50, {50, 250, 100, 200}},     // d = 150 past the camber: its magnitude
      {-512, 511, {1123, 923, 1073, 973}},  // d = -1,023
  };
  for (const auto& c : cases) {
    sh(car_ + kObjBodyRoll, uint32_t(c.roll));
    sh(car_ + kObjGroundRoll, uint32_t(c.bank));
    // Recorded calls pile up over the cases, so the count before the run marks where this case's
    // four begin.
    const size_t first = camber_.calls().size();
    run();
    ASSERT_EQ(camber_.calls().size(), first + 4);
    for (uint32_t w = 0; w < 4; ++w) {
      const StandIn::Call& call = camber_.calls()[first + w];
      EXPECT_EQ(call[0], car_ + (w < 2 ? kObjCamberCurveFront : kObjCamberCurveRear)) << w;
      EXPECT_EQ(int32_t(call[1]), c.camber[w]) << "roll " << c.roll << " bank " << c.bank << " wheel " << w;
    }
  }
}

// The scale acts when the enable word is nonzero and status bit 0x10 is clear. 0x80000000 shows
// that the word is not compared as a signed number. 0xEF sets every status bit but 0x10 and still
// scales, while 0x10 alone stops it.
TEST_F(CarGripWeights, TheLoadScaleActsOnlyWhileTheWheelWorkRunsOnTheSurface) {
  for (uint32_t w = 0; w < 4; ++w) {
    sw(wheel(w) + kWbContactWeight, 10000);
    sh(wheel(w) + kWbLoadScale, 2048 + 512 * w);
  }
  const struct {
    uint32_t enable, status;
    bool scaled;
  } cases[] = {
      {0, 0, false}, {1, 0, true}, {100000, 0, true}, {0x80000000, 0xEF, true}, {1, 0x10, false}, {1, 0xFF, false},
  };
  for (const auto& c : cases) {
    sw(kWorkLimit, c.enable);
    sb(car_ + kObjStatusFlags, c.status);
    const size_t first = grip_.calls().size();
    run();
    for (uint32_t w = 0; w < 4; ++w) {
      // Wheels 2 and 3 complete the series with 10,000 x 3,072 / 4,096 = 7,500 and 10,000 x 3,584
      // / 4,096 = 8,750. Four different scales would show a wheel taking another's.
      const int32_t load = c.scaled ? 10000 * int32_t(2048 + 512 * w) / 4096 : 10000;  // 5,000, 6,250, ...
      EXPECT_EQ(s32_at(wheel(w) + kWbSideWeight), load) << c.enable << " " << c.status << " wheel " << w;
      const StandIn::Call& call = grip_.calls()[first + w];
      EXPECT_EQ(call[0], car_ + (w < 2 ? kObjGripLoadCurveFront : kObjGripLoadCurveRear));
      // The lookup must come after the scaling: with the raw contact weight the argument would be
      // 10,000 in the scaled cases too.
      EXPECT_EQ(int32_t(call[1]), load) << "the grip curve reads the load weight";
    }
  }
}

TEST_F(CarGripWeights, TheGripWeightIsTheLoadsGripByCamberAndSurface) {
  camber_.result = 2048;  // k = 0.5: g = 8,000 x 2,048 / 4,096 = 4,000
  const struct {
    uint32_t drag_class;
    int factor;
    int32_t weight;
  } cases[] = {{0, 4096, 4000}, {1, 0, 0}, {2, 2048, 2000}, {7, -4096, -4000}};
  // One run covers four surfaces, as each wheel has its own class. Class 7 reaches the table's
  // last entry, and its factor of -4,096 shows that the entries are read as signed halfwords.
  for (uint32_t w = 0; w < 4; ++w) {
    sb(wheel(w) + kWbDragClass, cases[w].drag_class);
    sh(kSurfaceGrip + 2 * cases[w].drag_class, uint32_t(cases[w].factor));
  }
  run();
  for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(s32_at(wheel(w) + kWbWheelLoad), cases[w].weight) << w;
}

TEST_F(CarGripWeights, TheCamberFactorIsTheCurvesLowHalfSigned) {
  // The low half is 0xF000, which is -4,096 as a signed halfword. The weight is then 8,000 x
  // -4,096 / 4,096 = -8,000, whereas the whole word would give a large positive factor.
  camber_.result = 0x7FFFF000;  // -4,096
  run();
  EXPECT_EQ(s32_at(wheel(0) + kWbWheelLoad), -8000);
}

// Two runs on the same car with the switch and the surface changed in between. The load goes from
// 4,096 x 1,024 / 4,096 = 1,024 back to the raw 4,096, and the grip weight from 8,000 to 8,000 x
// 1,024 / 4,096 = 2,000. A value kept from the first run would fail the second.
TEST_F(CarGripWeights, TheEnableWordAndTheSurfaceTableAreReadAtEachCall) {
  sw(wheel(0) + kWbContactWeight, 4096);
  sh(wheel(0) + kWbLoadScale, 1024);
  sw(kWorkLimit, 1);
  run();
  EXPECT_EQ(s32_at(wheel(0) + kWbSideWeight), 1024);
  EXPECT_EQ(s32_at(wheel(0) + kWbWheelLoad), 8000);
  sw(kWorkLimit, 0);
  sh(kSurfaceGrip, 1024);
  run();
  EXPECT_EQ(s32_at(wheel(0) + kWbSideWeight), 4096);
  EXPECT_EQ(s32_at(wheel(0) + kWbWheelLoad), 2000);
}

// --- Side speeds and travel angles ---

class AxleSideSpeeds : public LateralStage {
 protected:
  // The cornering load and travel angle of one axle at (u, v).
  std::pair<int32_t, int32_t> axle(int32_t u, int32_t v) {
    // A marker that reads as -4,370, which no case expects. A routine that forgot to write the
    // load would therefore be noticed even where the right answer is 0.
    sh(car_ + kObjCorneringLoad, 0xEEEE);
    // The routine has two results: the load is stored through the address in its first argument
    // and the travel angle comes back in v0.
    const uint32_t a = guest_call(tamain_8005c3e0, {car_ + kObjCorneringLoad, uint32_t(u), uint32_t(v)}).v0;
    return {at16(kObjCorneringLoad), int32_t(a)};
  }
  // A fixed angle, so the tests can tell an angle that was looked up (0x1234) from the 0 of an
  // unloaded axle.
  StandIn angle_{TA_SLOT(tamain_8007176c), 0x1234};
};

// The squares are divided by 4,096 and truncated before the root. For (1,139, 0) that is 1,297,321
// / 4,096 = 316, and the root of 316 x 4,096 is 1,137. An axle speed just above 1,138 can thus
// still count as standing.
TEST_F(AxleSideSpeeds, AnAxleAtMostAtWalkingPaceHasNoLoadAndNoAngle) {
  const struct {
    int32_t u, v;
  } cases[] = {{0, 0}, {1138, 0}, {0, -1138}, {-800, 800}, {1139, 0}};  // lengths 1,137 or less, as the root truncates
  for (const auto& c : cases) {
    EXPECT_EQ(axle(c.u, c.v), std::make_pair(0, 0)) << c.u << ", " << c.v;
  }
  EXPECT_TRUE(angle_.calls().empty()) << "no load: no angle";
}

TEST_F(AxleSideSpeeds, EitherSpeedBeyondTenKilometresAnHourGivesFullLoadWithoutTheRoot) {
  // Its result is not used. It stands here so that the last check can show that the root was not
  // asked.
  StandIn root(TA_SLOT(tamain_8006af9c));
  const struct {
    // The last pair holds the two ends of the 32-bit range. Their squares would overflow, which is
    // why the limit has to be tested before the squares are formed.
    int32_t u, v;
  } cases[] = {{11381, 0}, {-11381, 0}, {0, 11381}, {5, -11381}, {0x7FFFFFFF, -0x7FFFFFFF - 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(axle(c.u, c.v), std::make_pair(4096, 0x1234)) << c.u << ", " << c.v;
    ASSERT_FALSE(angle_.calls().empty());
    // Negated as unsigned, because the smallest 32-bit integer has no positive counterpart. It
    // wraps to 0x80000000 without signed overflow.
    EXPECT_EQ(angle_.calls().back()[0], 0 - uint32_t(c.v)) << "the angle of (-v, u)";
    EXPECT_EQ(angle_.calls().back()[1], uint32_t(c.u));
  }
  EXPECT_TRUE(root.calls().empty());
}

// Between the ends the load is (1,638 x m - 1,864,044) >> 12: at 1,141 this is 4,914 >> 12 = 1. At
// 11,380 it would still give 4,095, so the 4,096 expected there is the ramp's upper limit taking
// over. 16,093 is about the greatest length two speeds inside the window can have, 11,380 x 1.414.
TEST_F(AxleSideSpeeds, TheLoadRampsFromOneToTenKilometresAnHour) {
  StandIn root(TA_SLOT(tamain_8006af9c));
  const struct {
    uint32_t m;
    int32_t load;
  } cases[] = {
      {1138, 0}, {1139, 0},  // (1,638 x 1,139 - 1,864,044) >> 12 = 1,638 >> 12
      {1141, 1}, {6259, 2047}, {11379, 4095}, {11380, 4096}, {16093, 4096},
  };
  for (const auto& c : cases) {
    root.result = c.m;
    EXPECT_EQ(axle(4096, -2048).first, c.load) << c.m;
    EXPECT_EQ(root.calls().back()[0], 4096u + 1024u) << "u^2 / 4,096 + v^2 / 4,096";
    EXPECT_EQ(root.calls().back()[1], 6u);
  }
}

// The root is not replaced here, so the truncations count. With the exact length of 11,380 the
// second axle would get the full 4,096, but the measured 11,379 leaves it at 4,095.
TEST_F(AxleSideSpeeds, TheRealRootMeasuresTheLength) {
  // S = 2,197 + 3,906 (each square truncated): the root of 6,103 x 4,096 is
  // 4,999, (8,188,362 - 1,864,044) >> 12 = 1,544
  EXPECT_EQ(axle(3000, 4000).first, 1544);
  // 11,380 is inside the window: S = 31,617 and the root 11,379
  EXPECT_EQ(axle(-11380, 0).first, 4095);
}

// The low half of the result is 0xF800, or -2,048, and the bit above it must be dropped. The speed
// of 20,000 lies beyond the ramp, so the angle is certain to be asked for.
TEST_F(AxleSideSpeeds, TheTravelAngleIsTheAnglesLowHalfSigned) {
  angle_.result = 0x0001F800;
  EXPECT_EQ(axle(20000, 0).second, -2048);
}

// With r = 25,736 x yaw rate / 4,096, the front axle gets the centre's speed less r times its arm,
// and the rear axle the centre's speed plus r times its arm. The rate of -1 shows truncation
// towards zero: -6.28 becomes -6, so the front gains 3 and the rear loses 6.
TEST_F(AxleSideSpeeds, TheYawRateTurnsEachAxlesSideSpeedByItsArm) {
  sw(car_ + kObjSideSpeedCentre, 1000);
  sh(car_ + kObjFrontAxleArm, 2048);
  sh(car_ + kObjRearAxleArm, 4096);
  const struct {
    int32_t yaw, front, rear;
  } cases[] = {
      {0, 1000, 1000},
      {4096, 1000 - 12868, 1000 + 25736},  // r = 25,736 (2 pi): x 0.5 at the front, x 1 at the rear
      {-1, 1000 + 3, 1000 - 6},            // r = -25,736 / 4,096 = -6
  };
  for (const auto& c : cases) {
    sw(car_ + kObjYawRate, uint32_t(c.yaw));
    guest_call(tamain_8005c4dc, {car_});
    EXPECT_EQ(at32(kObjSideSpeed), c.front) << c.yaw;
    EXPECT_EQ(at32(kObjSideSpeed + 4), c.rear) << c.yaw;
  }
}

TEST_F(AxleSideSpeeds, EachAxleGetsItsOwnLoadAndAngle) {
  StandIn axle_stage(TA_SLOT(tamain_8005c3e0), [](CPU* cpu) {
    sh(cpu->a0(), cpu->a1() & 0xFFF);
    cpu->v0() = cpu->a2() + 1;
  });
  sw(car_ + kObjSideSpeedCentre, 500);
  sw(car_ + kObjAxleSpeed, 2000);
  sw(car_ + kObjAxleSpeed + 4, 3000);
  guest_call(tamain_8005c4dc, {car_});
  ASSERT_EQ(axle_stage.calls().size(), 2u);
  EXPECT_EQ(axle_stage.calls()[0][0], car_ + kObjCorneringLoad);
  // The loads are halfwords, 2 bytes apart, while the axle speeds that feed them are words, 4
  // bytes apart.
  EXPECT_EQ(axle_stage.calls()[1][0], car_ + kObjCorneringLoad + 2);
  EXPECT_EQ(at16(kObjCorneringLoad), 2000);
  EXPECT_EQ(at16(kObjCorneringLoad + 2), 3000 & 0xFFF);
  // Both axles expect 500 + 1, since with no yaw rate each has the side speed of the centre.
  EXPECT_EQ(at16(kObjTravelAngle), 501);
  EXPECT_EQ(at16(kObjTravelAngle + 2), 501);
}

// --- Cornering force ---

class CorneringForce : public LateralStage {
 protected:
  void SetUp() override {
    LateralStage::SetUp();
    // Neutral start for both axles: full cornering load, rolling forwards, a grip limit far above
    // the forces used and a weight of one. Each wheel then gives just what the curve says.
    for (uint32_t j = 0; j < 2; ++j) {
      sh(car_ + kObjCorneringLoad + 2 * j, 4096);
      sw(car_ + kObjAxleSpeed + 4 * j, 10000);
    }
    for (uint32_t w = 0; w < 4; ++w) {
      sh(wheel(w) + kWbLoadGrip, 30000);
      sw(wheel(w) + kWbWheelLoad, 4096);
    }
  }
  void run() { guest_call(tamain_8005c624, {car_}); }
  int32_t force(uint32_t j) const { return at32(kObjCorneringForce + 4 * j); }
  int32_t abs_force(uint32_t w) const { return s16_at(wheel(w) + kWbLatForceAbs); }
};

TEST_F(CorneringForce, TheSlipAngleThroughTheAxlesCurve) {
  // front curve 4 x angle over the quarter turn: k = 4 a
  put_short_curve(car_ + kObjCorneringCurveFront, kPoints, {{0, 1024}, {0, 4096}});
  // The slip angle is steering minus travel, 100 - (-50) = 150. The half cornering load turns the
  // curve's 600 into 300 a wheel, and wheel 1 adds 150 through its half weight.
  sh(car_ + kObjSteerAngle, 100);
  sh(car_ + kObjTravelAngle, uint32_t(-50));
  sh(car_ + kObjCorneringLoad, 2048);
  sh(car_ + kObjCorneringLoad + 2, 0);  // the rear has no curve here
  sw(wheel(1) + kWbWheelLoad, 2048);
  run();  // a = 150, k = 600, F = 300; 300 + 150
  EXPECT_EQ(force(0), 450);
  // Both wheels show 300 although wheel 1 gives 150 to the axle, since the magnitude is stored
  // before the weight is applied.
  EXPECT_EQ(abs_force(0), 300);
  EXPECT_EQ(abs_force(1), 300);
}

TEST_F(CorneringForce, NoCorneringLoadNoForceAndNoSideForceMagnitude) {
  StandIn curve(TA_SLOT(tamain_8005bdfc), 3000);
  // Old values that must not survive. The unloaded front axle has to write zeros, not return early
  // and leave last frame's force and magnitudes.
  for (uint32_t w = 0; w < 4; ++w) sh(wheel(w) + kWbLatForceAbs, 777);
  sw(car_ + kObjCorneringForce, 999);
  sh(car_ + kObjCorneringLoad, 0);
  sh(car_ + kObjSteerAngle, 700);
  run();
  EXPECT_EQ(force(0), 0);
  EXPECT_EQ(abs_force(0), 0);
  EXPECT_EQ(abs_force(1), 0);
  EXPECT_EQ(force(1), 6000) << "the rear axle has its load";
  EXPECT_EQ(abs_force(2), 3000);
  EXPECT_EQ(curve.calls().size(), 1u) << "the unloaded axle reads no curve";
}

// An axle speed of 0 counts as backwards. The pointing direction then gets half a turn, 2,048, so
// the front's -300 becomes 1,748 and the rear's 0 becomes 2,048, and the axle's force changes
// sign.
TEST_F(CorneringForce, AnAxleRollingBackwardsPointsHalfATurnRoundAndPushesTheOtherWay) {
  // With the difference replaced, its two arguments can be checked directly. Its answer of 0x77
  // must then turn up as the point at which the curve is read.
  StandIn difference(TA_SLOT(tamain_8005f1d0), 0x77);
  StandIn curve(TA_SLOT(tamain_8005bdfc), 1000);
  sh(car_ + kObjSteerAngle, uint32_t(-300));
  sh(car_ + kObjTravelAngle, uint32_t(-40));
  sh(car_ + kObjTravelAngle + 2, 1999);
  const struct {
    int32_t speed;
    int32_t front_point, force;
  } cases[] = {{1, -300, 2000}, {0, 1748, -2000}, {-1, 1748, -2000}, {-0x7FFFFFFF - 1, 1748, -2000}};
  for (const auto& c : cases) {
    sw(car_ + kObjAxleSpeed, uint32_t(c.speed));
    sw(car_ + kObjAxleSpeed + 4, uint32_t(c.speed));
    // Two calls are made per run, front axle first. This is why `first` and `first + 1` are the
    // axles and why the curve's last call belongs to the rear.
    const size_t first = difference.calls().size();
    run();
    ASSERT_EQ(difference.calls().size(), first + 2);
    EXPECT_EQ(int32_t(difference.calls()[first][0]), c.front_point) << c.speed;
    EXPECT_EQ(int32_t(difference.calls()[first][1]), -40);
    EXPECT_EQ(int32_t(difference.calls()[first + 1][0]), c.front_point == -300 ? 0 : 2048);
    EXPECT_EQ(int32_t(difference.calls()[first + 1][1]), 1999);
    EXPECT_EQ(curve.calls().back()[0], car_ + kObjCorneringCurveRear);
    EXPECT_EQ(curve.calls().back()[1], 0x77u);
    EXPECT_EQ(force(0), c.force) << c.speed;
    EXPECT_EQ(force(1), c.force) << c.speed;
    EXPECT_EQ(abs_force(0), 1000) << "the magnitude is not reversed";
  }
}

// The limit is applied per wheel: the front gives 1,000 + 3,000 and the rear 3,000 + 2,999. What
// one wheel cannot carry is lost, not passed to the other.
TEST_F(CorneringForce, AForceAboveAWheelsGripIsCutOnThatWheelOnly) {
  StandIn curve(TA_SLOT(tamain_8005bdfc), 3000);  // F = 3,000 at full load
  sh(wheel(0) + kWbLoadGrip, 1000);
  sh(wheel(1) + kWbLoadGrip, 5000);
  sh(wheel(2) + kWbLoadGrip, 3000);  // exactly the grip
  sh(wheel(3) + kWbLoadGrip, 2999);
  run();
  EXPECT_EQ(abs_force(0), 1000);
  EXPECT_EQ(abs_force(1), 3000);
  EXPECT_EQ(force(0), 4000);
  EXPECT_EQ(abs_force(2), 3000);
  EXPECT_EQ(abs_force(3), 2999);
  EXPECT_EQ(force(1), 5999);
  // The same limits on a negative force. The cut must keep the sign, giving -1,000 - 3,000, while
  // the stored magnitudes stay positive.
  curve.result = uint32_t(-3000);
  run();
  EXPECT_EQ(abs_force(0), 1000);
  EXPECT_EQ(abs_force(1), 3000);
  EXPECT_EQ(force(0), -4000);
}

TEST_F(CorneringForce, EachWheelsShareIsWeightedByItsGripWeight) {
  StandIn curve(TA_SLOT(tamain_8005bdfc), 3000);
  // The curve's 3,000 at a quarter of the load is 750. Wheel 0 counts double and wheel 1 not at
  // all, so the axle has 1,500 and not the 1,500 + 750 of an unweighted second wheel.
  sh(car_ + kObjCorneringLoad, 1024);  // F = 750
  sw(wheel(0) + kWbWheelLoad, 8192);
  sw(wheel(1) + kWbWheelLoad, 0);
  run();
  EXPECT_EQ(force(0), 1500);
  EXPECT_EQ(abs_force(1), 750) << "the magnitude is before the weight";
}

// --- Holding and side-slip forces ---

using HoldingForce = LateralStage;

// The force is g x h / 4,096, where g grows with the slide x up to 8,192 and h = (5,690 - |y|) x
// 2,948 / 4,096 shrinks with the axle's speed y. Beyond 5,690 h turns negative and the force with
// it. The routine does not stop this itself: the side-slip stage asks it for axle speeds up to
// 5,689 only.
TEST_F(HoldingForce, RisesWithTheSlideAndFallsWithTheAxlesSpeed) {
  const struct {
    int32_t y, x, force;
  } cases[] = {
      {0, 0, 0},          {100000, 0, 0},         // no slide, no force
      {0, 1, 2},          {0, -1, -2},            // g = 3, h = 4,095 at standstill
      {0, 1000, 3598},    {0, 2275, 8186},        // g = 14,742 x / 4,096: 8,188 at 2,275
      {0, 2276, 8190},    {0, 1000000, 8190},     // saturated: 8,192 x 4,095 / 4,096
      {0, -2275, -8186},  {0, -2276, -8190},
      {-2845, 2276, 4094},                        // h = 2,845 x 2,948 / 4,096 = 2,047
      {5689, 3000, 0},    {5690, 3000, 0},        // h = 0
      {6000, 3000, -446}, {-6000, 3000, -446},    // h = -310 x 2,948 / 4,096 = -223
  };
  for (const auto& c : cases) {
    EXPECT_EQ(int32_t(guest_call(tamain_8005cc64, {uint32_t(c.y), uint32_t(c.x)}).v0), c.force)
        << c.y << ", " << c.x;
  }
}

class SideSlipForce : public LateralStage {
 protected:
  void SetUp() override {
    LateralStage::SetUp();
    const uint32_t dyn = dynamics_scratch(kI);
    // Steering straight ahead, sine 0 and cosine one, so the front wheels' own side speed equals
    // the axle's until a test turns them.
    sh(dyn + kDynSteerSin, 0);
    sh(dyn + kDynSteerCos, 4096);
    // load curves 0.5 everywhere; side-speed curves 2 x (speed / 8), exact
    // in the curve's whole-unit steps
    uint32_t next = put_short_curve(car_ + kObjSideLoadCurveFront, kPoints, {{0}, {2048}});
    // Each call returns the address after the points it wrote, which the next curve takes over.
    // Placing two curves at one address would make them share points.
    next = put_short_curve(car_ + kObjSideLoadCurveRear, next, {{0}, {2048}});
    next = put_short_curve(car_ + kObjSideSlipCurveFront, next, {{0, 4096}, {0, 8192}});
    put_short_curve(car_ + kObjSideSlipCurveRear, next, {{0, 4096}, {0, 8192}});
    for (uint32_t w = 0; w < 4; ++w) sw(wheel(w) + kWbSideWeight, 4096);
    // At 20,000 the axles are far above the holding window, so the tests see the curves' force
    // alone unless they slow the car down.
    for (uint32_t j = 0; j < 2; ++j) sw(car_ + kObjAxleSpeed + 4 * j, 20000);
    sw(car_ + kObjForwardSpeed, 20000);
  }
  void run() { guest_call(tamain_8005cd24, {car_, kI}); }
  int32_t force(uint32_t j) const { return at32(kObjLatForce + 4 * j); }
  int32_t abs_force(uint32_t w) const { return s16_at(wheel(w) + kWbLatForceAbs); }
};

TEST_F(SideSlipForce, TheSideSpeedThroughTheCurvesOnTheSurfaceAndTheLoadWeight) {
  sw(car_ + kObjSideSpeed, 8000);      // curve at 1,000: 2,000; f = 2,048 x 2,000 / 4,096
  // The curve is read with the speed's magnitude and the sign is put back afterwards, as the curve
  // has no points below 0.
  sw(car_ + kObjSideSpeed + 4, -4000);  // curve at 500: 1,000, negated; f = -500
  sb(wheel(0) + kWbDragClass, 1);
  sh(kSurfaceGrip + 2, 2048);
  sw(wheel(0) + kWbSideWeight, 8192);
  sw(wheel(3) + kWbSideWeight, 1024);
  run();
  EXPECT_EQ(force(0), 1000 + 1000);  // 1,000 x 0.5 x 2; 1,000
  EXPECT_EQ(force(1), -500 - 125);
  // In this stage the magnitude includes surface and weight: wheel 3 shows 125, its share at a
  // quarter of the weight, not 500. The cornering stage stores its magnitude before the weight.
  EXPECT_EQ(abs_force(0), 1000);
  EXPECT_EQ(abs_force(3), 125);
}

TEST_F(SideSlipForce, TheFrontWheelsSlideAcrossTheirOwnDirection) {
  const uint32_t dyn = dynamics_scratch(kI);
  // Sine and cosine are both one half, which is no real angle but keeps the sums whole: 8,000 x
  // 0.5 from the side speed and as much from the forward speed. The load curve's value is also
  // scaled by the cosine, hence 1,024.
  sh(dyn + kDynSteerSin, 2048);
  sh(dyn + kDynSteerCos, 2048);
  sw(car_ + kObjSideSpeed, 8000);
  sw(car_ + kObjForwardSpeed, 8000);  // u = 4,000 + 4,000; the load curve 2,048 x 0.5
  run();
  EXPECT_EQ(force(0), 1000);  // f = 1,024 x 2,000 / 4,096, two wheels
}

// An axle is held when its speed is at most 5,689 either way and differs from the car's by at most
// 1,137. So 5,689 against 6,826 is held, with a difference of 1,137, while -5,689 against -6,827
// is one too many.
TEST_F(SideSlipForce, AnAxleTurningSlowlyWithTheCarIsHeld) {
  StandIn hold(TA_SLOT(tamain_8005cc64), 100);
  // Without side speed the front curves give 0, so the front force is the holding force alone: 100
  // on each of two wheels.
  sw(car_ + kObjSideSpeed, 0);
  sw(car_ + kObjSideSpeed + 4, 1234);
  const struct {
    int32_t axle, forward;
    bool held;
  } cases[] = {
      {5689, 5689, true},   {5690, 5690, false}, {-5689, -5689, true}, {-5690, -5690, false},
      {0, 1137, true},      {0, 1138, false},    {0, -1137, true},     {0, -1138, false},
      {5689, 6826, true},   {-5689, -6827, false},
  };
  for (const auto& c : cases) {
    for (uint32_t j = 0; j < 2; ++j) sw(car_ + kObjAxleSpeed + 4 * j, uint32_t(c.axle));
    sw(car_ + kObjForwardSpeed, uint32_t(c.forward));
    const size_t first = hold.calls().size();
    run();
    SCOPED_TRACE(testing::Message() << c.axle << " " << c.forward);
    // One call per axle, front first, and none outside the window. The axle's result serves both
    // of its wheels.
    ASSERT_EQ(hold.calls().size(), first + (c.held ? 2 : 0));
    EXPECT_EQ(force(0), c.held ? 200 : 0);
    if (c.held) {
      EXPECT_EQ(int32_t(hold.calls()[first][0]), c.axle);
      EXPECT_EQ(hold.calls()[first][1], 0u) << "the front wheels' own side speed";
      EXPECT_EQ(hold.calls()[first + 1][1], 1234u);
    }
  }
}

// The real holding routine runs here. A standing axle lies inside the window, so the force is
// asked for, but with no slide it comes out as 0. The second run shows that it is added to the
// curve's force on each wheel.
TEST_F(SideSlipForce, AStandingCarNotSlidingHasNoHoldingForce) {
  sw(car_ + kObjAxleSpeed, 0);
  sw(car_ + kObjAxleSpeed + 4, 0);
  sw(car_ + kObjForwardSpeed, 0);
  run();
  EXPECT_EQ(force(0), 0);
  EXPECT_EQ(force(1), 0);
  sw(car_ + kObjSideSpeed + 4, -3000);  // the curve at 375: -750 x 0.5; the holding force -8,190
  run();
  EXPECT_EQ(force(1), 2 * (-375 - 8190));
}

// The stage adds to what is already in the field. 31,767 + 1,000 just reaches 32,767 and 33,000 is
// cut to it, where a plain halfword store would wrap to a negative number. The rear slides the
// other way and still adds, as it is the magnitude that counts.
TEST_F(SideSlipForce, TheSideForceMagnitudeAddsUpToItsLimit) {
  sw(car_ + kObjSideSpeed, 8000);  // 1,000 a wheel
  sw(car_ + kObjSideSpeed + 4, -8000);
  const int initial[4] = {0, 30000, 31767, 32000};
  for (uint32_t w = 0; w < 4; ++w) sh(wheel(w) + kWbLatForceAbs, uint32_t(initial[w]));
  run();
  EXPECT_EQ(abs_force(0), 1000);
  EXPECT_EQ(abs_force(1), 31000);
  EXPECT_EQ(abs_force(2), 32767);
  EXPECT_EQ(abs_force(3), 32767);
}

// --- Yaw and side acceleration ---

class YawAcceleration : public LateralStage {
 protected:
  void SetUp() override {
    LateralStage::SetUp();
    // Arms and inverse inertia are one, the inverse mass is one half and the steering is straight,
    // so forces pass into moments unchanged. The step of 2,184 is about a thirtieth of 65,536.
    sh(dynamics_scratch(kI) + kDynSteerSin, 0);
    sh(dynamics_scratch(kI) + kDynSteerCos, 4096);
    sh(car_ + kObjFrontAxleArm, 4096);
    sh(car_ + kObjRearAxleArm, 4096);
    sw(car_ + kObjInverseYawInertia, 4096);
    sw(car_ + kObjSideInverseMass, 2048);
    sw(kDynamicsStep, 2184);
  }
  void run() { guest_call(tamain_8005d0dc, {car_, kI}); }
};

// The moment is front force times front arm minus rear force times rear arm, while the side
// acceleration is the negated sum times the inverse mass. The mirrored case gives -136, so the
// half is truncated towards zero.
TEST_F(YawAcceleration, TheFrontAxlesMomentTurnsTheCarOverTheStep) {
  const struct {
    int32_t front, rear, yaw, accel;
  } cases[] = {
      {4096, 0, 136, -2048},  // M = 4,096: 4,096 x 2,184 / 65,536 = 136.5
      {0, 4096, -136, -2048},
      {3000, 3000, 0, -3000},  // equal moments
      {-3000, -3000, 0, 3000},
  };
  for (const auto& c : cases) {
    // The rate is both input and output, so it is cleared before each case. Otherwise the cases
    // would add up.
    sw(car_ + kObjYawRate, 0);
    sw(car_ + kObjLatForce, uint32_t(c.front));
    sw(car_ + kObjCorneringForce + 4, uint32_t(c.rear));
    run();
    EXPECT_EQ(at32(kObjYawRate), c.yaw) << c.front << " " << c.rear;
    EXPECT_EQ(at32(kObjSideAccel), c.accel) << c.front << " " << c.rear;
  }
}

TEST_F(YawAcceleration, EqualMomentsLeaveTheRate) {
  sh(car_ + kObjFrontAxleArm, 2048);
  sw(car_ + kObjYawRate, 1000);
  // An axle's force is its cornering force plus its lateral force, here 4,000 + 2,000 at the
  // front. The extra force enters the side acceleration but has no arm, so the rate stays at
  // 1,000.
  sw(car_ + kObjCorneringForce, 4000);      // front 6,000 at half the arm
  sw(car_ + kObjLatForce, 2000);
  sw(car_ + kObjLatForce + 4, 3000);        // rear 3,000 at the whole arm
  sw(car_ + kObjLatForceExtra, 1000);
  run();
  EXPECT_EQ(at32(kObjYawRate), 1000);
  EXPECT_EQ(at32(kObjSideAccel), (-6000 - 1000 - 3000) / 2);
}

TEST_F(YawAcceleration, TheFrontAxlesForcesTurnWithTheSteering) {
  // With the wheels a quarter turn round, the lateral force points along the car and drops out,
  // however large. Traction and braking now act sideways: (3,000 + 1,096) x -0.5 = -2,048.
  sh(dynamics_scratch(kI) + kDynSteerSin, 4096);
  sh(dynamics_scratch(kI) + kDynSteerCos, 0);
  sw(car_ + kObjLatForce, 99999);  // across the steered wheels: along the car
  sw(car_ + kObjTractionForce, 3000);
  sw(car_ + kObjBrakingForce, 1096);
  run();
  EXPECT_EQ(at32(kObjSideAccel), -2048);
}

// With no forces set, the limit is the only thing that can change the rate. The ends, 4,096 and
// -4,096, are allowed values themselves.
TEST_F(YawAcceleration, TheRateStaysWithinATurnEachWay) {
  const struct {
    int32_t before, after;
  } cases[] = {{4096, 4096}, {4097, 4096}, {-4096, -4096}, {-4097, -4096}, {0x7FFFFFFF, 4096}, {100, 100}};
  for (const auto& c : cases) {
    sw(car_ + kObjYawRate, uint32_t(c.before));
    run();
    EXPECT_EQ(at32(kObjYawRate), c.after) << c.before;
  }
}

TEST_F(YawAcceleration, AnAirborneCarKeepsItsRateAndHasNoSideAcceleration) {
  // The rate is deliberately beyond the limit of 4,096. That it stays shows that the airborne path
  // skips the limit as well as the moments. The three flag values show that any set bit counts,
  // not just bit 0.
  sw(car_ + kObjYawRate, 5000);
  sw(car_ + kObjLatForce, 4096);
  sw(car_ + kObjSideAccel, 0x5A5A5A5A);
  for (const uint32_t airborne : {1u, 0x80u, 0xFFu}) {
    sb(car_ + kObjAirborne, airborne);
    run();
    EXPECT_EQ(at32(kObjYawRate), 5000);
    EXPECT_EQ(at32(kObjSideAccel), 0);
  }
}

// --- Velocity ---

class VelocityIntegration : public LateralStage {
 protected:
  void SetUp() override {
    LateralStage::SetUp();
    // The fields are set in a function of their own so that tests with many cases can start each
    // one anew. The stage changes the very fields it reads.
    init();
  }
  // A fresh car moving on the ground with its axles loaded.
  void init() {
    car_ = build_car(kI, CarSetup{});
    sw(kDynamicsStep, 32768);  // half a unit
    // The body's long axis lies along the first ground direction and its side axis along the
    // second, each of length one. An acceleration along either then shows in one velocity
    // component.
    sh(car_ + kObjAxisLong, 4096);
    sh(car_ + kObjAxisLat + 2, 4096);
    sw(car_ + kObjSideInverseMass, 2048);
    sw(car_ + kObjVelocity, 10000);
    sw(car_ + kObjVelocity + 4, 20000);
    sw(car_ + kObjVelocity + 8, 30000);
    sw(car_ + kObjYawRate, 300);
    sw(car_ + kObjForwardSpeed, 5000);
    sw(car_ + kObjSideSpeedCentre, 400);
    sw(car_ + kObjLongForce, 600);
    sw(car_ + kObjLongAccel, 8192);
    sw(car_ + kObjSideAccel, -4096);
    sh(car_ + kObjCorneringLoad, 4096);
    sh(car_ + kObjCorneringLoad + 2, 4096);
  }
  void run() { guest_call(tamain_8005d440, {car_}); }
  void expect_velocity(int32_t x, int32_t z) const {
    EXPECT_EQ(at32(kObjVelocity), x);
    EXPECT_EQ(at32(kObjVelocity + 4), z);
    // The third word belongs to the vertical motion. Checking it here covers each path of the
    // stage: moving, held, stopped and airborne.
    EXPECT_EQ(at32(kObjVelocity + 8), 30000) << "the vertical velocity is not this stage's";
  }
};

TEST_F(VelocityIntegration, TheAccelerationsMoveTheVelocityAlongTheBodysAxes) {
  run();
  // Along the car 8,192 x 0.5 = 4,096, across it -4,096 x 0.5 = -2,048.
  expect_velocity(10000 + 4096, 20000 - 2048);
  // The body is turned by a quarter, so the same accelerations change places: 4,096 now goes to
  // the second component and -2,048 x -1 = 2,048 to the first.
  sh(car_ + kObjAxisLong, 0);
  sh(car_ + kObjAxisLong + 2, 4096);
  sh(car_ + kObjAxisLat, uint32_t(-4096));
  sh(car_ + kObjAxisLat + 2, 0);
  run();
  expect_velocity(14096 + 2048, 17952 + 4096);
  EXPECT_EQ(at32(kObjYawRate), 300);
  EXPECT_EQ(at32(kObjForwardSpeed), 5000);
}

TEST_F(VelocityIntegration, AHeldCarLosesItsMotionButKeepsItsSpeed) {
  const struct {
    // Each of the three conditions holds the car by itself. The timer at 65,535 would be -1 as a
    // signed halfword, so the test must be for nonzero, not for positive.
    uint32_t countdown, hold, ai_mode;
  } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 65535, 1}, {0, 0, 7}, {0xFF, 0, 7}};
  for (const auto& c : cases) {
    init();
    sb(car_ + kObjCountdownActive, c.countdown);
    sh(car_ + kObjHoldTimer, c.hold);
    sb(car_ + kObjAiMode, c.ai_mode);
    // The push is there to be ignored: a held car ends at velocity 0, whereas the stopped car
    // further down does take its push.
    sw(car_ + kObjOverlapPush, 8192);
    run();
    SCOPED_TRACE(testing::Message() << c.countdown << " " << c.hold << " " << c.ai_mode);
    expect_velocity(0, 0);
    EXPECT_EQ(at32(kObjYawRate), 0);
    EXPECT_EQ(at32(kObjLongForce), 0);
    // Speed, accelerations and side speed stay as they were. Here holding differs from the
    // standstill stop, which clears them too.
    EXPECT_EQ(at32(kObjForwardSpeed), 5000);
    EXPECT_EQ(at32(kObjLongAccel), 8192);
    EXPECT_EQ(at32(kObjSideSpeedCentre), 400);
  }
}

TEST_F(VelocityIntegration, AnAiModeOtherThanSevenIsNotHeld) {
  sb(car_ + kObjAiMode, 6);
  run();
  expect_velocity(14096, 17952);
}

// To stop, both cornering loads must be exactly 0, the speed at most 1,137 either way, and bit 1
// set in one of the drive bytes. A load of -1 counts as a load, and 0x0D has its neighbouring bits
// set but not that one. A pitch of 0x0202 would look like two braked axles if the whole word were
// masked.
TEST_F(VelocityIntegration, ASlowUnloadedCarWithABrakedAxleStopsDead) {
  const struct {
    int32_t load0, load1, speed;
    uint32_t drive0, drive1;
    int pitch;
    bool stops;
  } cases[] = {
      {0, 0, 1137, 2, 0, 0, true},     {0, 0, -1137, 0, 2, 0, true},  {0, 0, 0, 0xFF, 0xFF, 0, true},
      {0, 0, 1138, 2, 0, 0, false},    {0, 0, -1138, 2, 0, 0, false}, {1, 0, 0, 2, 0, 0, false},
      {0, -1, 0, 2, 2, 0, false},      {0, 0, 0, 0x0D, 0x0D, 0, false},
      {0, 0, 0, 0, 0, 0x0202, false},  // the word's upper half is the body's pitch
  };
  for (const auto& c : cases) {
    init();
    sh(car_ + kObjCorneringLoad, uint32_t(c.load0));
    sh(car_ + kObjCorneringLoad + 2, uint32_t(c.load1));
    sw(car_ + kObjForwardSpeed, uint32_t(c.speed));
    sb(car_ + kObjAxleDrive, c.drive0);
    sb(car_ + kObjAxleDrive + 1, c.drive1);
    sh(car_ + kObjBodyPitch, uint32_t(c.pitch));
    run();
    SCOPED_TRACE(testing::Message() << c.load0 << " " << c.load1 << " " << c.speed << " " << c.drive0 << " "
                                    << c.drive1 << " " << c.pitch);
    if (c.stops) {
      expect_velocity(0, 0);
      // The stop clears accelerations and speeds along with the velocity, so nothing is left to
      // start the car again by itself.
      for (const uint32_t field : {kObjYawRate, kObjLongForce, kObjLongAccel, kObjSideAccel, kObjForwardSpeed,
                                   kObjSideSpeedCentre})
        EXPECT_EQ(at32(field), 0) << field;
    } else {
      // A car that misses one condition is integrated as usual, even with no cornering load: the
      // accelerations still move it.
      expect_velocity(14096, 17952);
      EXPECT_EQ(at32(kObjForwardSpeed), c.speed);
    }
  }
}

// A push is scaled by the inverse mass and the step. It is added after the stage has chosen
// between moving, stopping and airborne, so a stopped car moves off from 0 and an airborne one
// from its old velocity.
TEST_F(VelocityIntegration, ThePushesMoveAStoppedAndAnAirborneCarToo) {
  sw(car_ + kObjOverlapPush, 8192);  // 8,192 x 0.5 x 0.5
  sw(car_ + kObjOverlapPush + 4, uint32_t(-4096));
  run();
  expect_velocity(14096 + 2048, 17952 - 1024);

  init();
  sh(car_ + kObjCorneringLoad, 0);
  sh(car_ + kObjCorneringLoad + 2, 0);
  sw(car_ + kObjForwardSpeed, 0);
  sb(car_ + kObjAxleDrive, kAxleBraked);
  sw(car_ + kObjOverlapPush, 8192);
  run();
  // The stop has wiped the old velocity of 10,000 and 20,000, and the push is then added to zero.
  // If the push came first, it would be wiped as well.
  expect_velocity(2048, 0);

  init();
  sb(car_ + kObjAirborne, 1);
  sw(car_ + kObjOverlapPush + 4, 8192);
  run();
  // The first component stays at 10,000, without the 4,096 that the acceleration would add on the
  // ground.
  expect_velocity(10000, 20000 + 2048);
  EXPECT_EQ(at32(kObjLongAccel), 8192) << "the accelerations are ignored, not cleared";
}

}  // namespace
