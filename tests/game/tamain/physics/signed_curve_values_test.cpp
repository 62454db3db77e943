// The curve values around the short curve: each axle's load grip written to
// both its wheels, the odd curve of an angle folded onto a quarter turn, and
// the odd curve of a large scalar.
#include "signed_curve_values_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

constexpr uint32_t kCurve = 0x80100000, kPoints = 0x80100100;

using SignedCurveValues = PhysicsTest;

// Front slip -1,024 gives -1,024 + 4,096 = 3,072 and rear slip 2,048 gives 4,096 - 2,048 = 2,048.
// The slopes have opposite signs, so swapped curves would show: the front curve at 2,048 would
// give 6,144.
TEST_F(SignedCurveValues, EachAxlesLoadCurveAtItsSlipGoesToBothItsWheels) {
  uint32_t car = car_object(2);
  // front: y = x + 4,096 over -4,096 .. 4,096; rear: y = 4,096 - x
  uint32_t next = put_short_curve(car + kObjLoadCurveFront, kPoints, {{-4096, 4096}, {0, 8192}});
  put_short_curve(car + kObjLoadCurveRear, next, {{-4096, 4096}, {8192, 0}});
  const int32_t slip[4] = {-1024, 777, 2048, -555};  // wheels 1 and 3 are not read
  for (uint32_t w = 0; w < 4; ++w) {
    sh(obj_wheel(car, w) + kWbWheelSlip, uint32_t(slip[w]));
    // A filler that reads as -4,370, so a wheel whose grip is never written fails its check.
    sh(obj_wheel(car, w) + kWbLoadGrip, 0xEEEE);
  }
  guest_call(tamain_8005bdb4, {car});
  EXPECT_EQ(s16_at(obj_wheel(car, 0) + kWbLoadGrip), 3072);
  EXPECT_EQ(s16_at(obj_wheel(car, 1) + kWbLoadGrip), 3072);
  EXPECT_EQ(s16_at(obj_wheel(car, 2) + kWbLoadGrip), 2048);
  EXPECT_EQ(s16_at(obj_wheel(car, 3) + kWbLoadGrip), 2048);
  for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(s16_at(obj_wheel(car, w) + kWbWheelSlip), slip[w]);
}

TEST_F(SignedCurveValues, TheLoadCurvesAreAskedFrontThenRearWithTheSignedSlips) {
  StandIn curve(TA_SLOT(tamain_80067d10), 0x1234);
  uint32_t car = car_object(0);
  sh(obj_wheel(car, 0) + kWbWheelSlip, uint32_t(-3));
  sh(obj_wheel(car, 2) + kWbWheelSlip, 9);
  guest_call(tamain_8005bdb4, {car});
  ASSERT_EQ(curve.calls().size(), 2u);
  EXPECT_EQ(curve.calls()[0][0], car + kObjLoadCurveFront);
  // The slip is stored as the halfword 0xFFFD and must reach the curve sign-extended; a
  // zero-extended load would pass 65,533.
  EXPECT_EQ(curve.calls()[0][1], uint32_t(-3));
  EXPECT_EQ(curve.calls()[1][0], car + kObjLoadCurveRear);
  EXPECT_EQ(curve.calls()[1][1], 9u);
  for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(lhu(obj_wheel(car, w) + kWbLoadGrip), 0x1234u);
}

// A turn is 4,096 units. The angle is first wrapped into -2,048 .. 2,047, then a magnitude m above
// 1,024 becomes 2,048 - m: 1,025 gives 1,023. The angle 2,048 wraps to -2,048, so its argument is
// 0 and its sign negative.
TEST_F(SignedCurveValues, AnAngleIsWrappedFoldedOntoAQuarterTurnAndItsSignApplied) {
  StandIn curve(TA_SLOT(tamain_80067d10), 0x1234);
  const struct {
    int32_t angle, x;
    bool negative;
  } cases[] = {
      {0, 0, false},       {1, 1, false},       {1023, 1023, false}, {1024, 1024, false},
      {1025, 1023, false}, {2047, 1, false},    {2048, 0, true},     {-1, 1, true},
      {-1024, 1024, true}, {-1025, 1023, true}, {-2048, 0, true},    {4196, 100, false},
      {-5000, 904, true},  // wrapped to -904
  };
  for (const auto& c : cases) {
    uint32_t v = guest_call(tamain_8005bdfc, {kCurve, uint32_t(c.angle)}).v0;
    ASSERT_FALSE(curve.calls().empty());
    EXPECT_EQ(curve.calls().back()[0], kCurve);
    EXPECT_EQ(int32_t(curve.calls().back()[1]), c.x) << c.angle;
    EXPECT_EQ(int32_t(v), c.negative ? -0x1234 : 0x1234) << c.angle;
  }
}

// Only the negative angle shows the order: -32,768 negated in 32 bits is 32,768, while negating
// 0x18000 first and cutting afterwards would give -32,768 again.
TEST_F(SignedCurveValues, TheAnglesCurveValueIsCutToSixteenBitsBeforeItsSign) {
  StandIn curve(TA_SLOT(tamain_80067d10), 0x00018000);  // low half -32,768
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, 100}).v0), -32768);
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, uint32_t(-100)}).v0), 32768);
}

TEST_F(SignedCurveValues, QuarterTurnCurveGivesOppositeValuesAtOppositeAngles) {
  put_short_curve(kCurve, kPoints, {{0, 1024}, {0, 4096}});
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, 1024}).v0), 4096);
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, uint32_t(-1024)}).v0), -4096);
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, 512}).v0), 2048);
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, 1536}).v0), 2048);  // mirrored about 1,024
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, uint32_t(-512)}).v0), -2048);
  EXPECT_EQ(int32_t(guest_call(tamain_8005bdfc, {kCurve, 2048}).v0), 0);
}

// 0x3fff8 / 8 is exactly 32,767, and 0x40000 / 8 would be 32,768, one past the limit. Magnitudes
// below 8 give argument 0 but still ask the curve, and the result's sign comes from the scalar.
TEST_F(SignedCurveValues, AScalarsMagnitudeOverEightAtMost32767IsTheCurvesArgument) {
  StandIn curve(TA_SLOT(tamain_80067d10), 0x1234);
  const struct {
    int32_t v, x;
  } cases[] = {
      {1, 0},           {7, 0},           {8, 1},           {-8, 1},           {100000, 12500},
      {0x3fff8, 32767}, {0x3ffff, 32767}, {0x40000, 32767}, {-0x40000, 32767}, {INT32_MAX, 32767},
      {INT32_MIN, 0},  // its magnitude stays negative as the game compares it
  };
  for (const auto& c : cases) {
    uint32_t v = guest_call(tamain_8005be94, {kCurve, uint32_t(c.v)}).v0;
    ASSERT_FALSE(curve.calls().empty());
    EXPECT_EQ(curve.calls().back()[0], kCurve);
    EXPECT_EQ(int32_t(curve.calls().back()[1]), c.x) << c.v;
    EXPECT_EQ(int32_t(v), c.v < 0 ? -0x1234 : 0x1234) << c.v;
  }
}

// Scalars 1 to 7 also give argument 0 but do ask the curve; for zero itself the routine returns 0
// without the call.
TEST_F(SignedCurveValues, AZeroScalarReadsNoCurve) {
  StandIn curve(TA_SLOT(tamain_80067d10), 0x1234);
  EXPECT_EQ(guest_call(tamain_8005be94, {kCurve, 0}).v0, 0u);
  EXPECT_TRUE(curve.calls().empty());
}

TEST_F(SignedCurveValues, TheScalarsCurveValueIsCutToSixteenBitsBeforeItsSign) {
  // The curve falls from 1,024 at 0 to -32,768 at 32,767, the argument that 0x40000 is limited to.
  put_short_curve(kCurve, kPoints, {{0, 32767}, {1024, -32768}});
  EXPECT_EQ(int32_t(guest_call(tamain_8005be94, {kCurve, 0x40000}).v0), -32768);
  EXPECT_EQ(int32_t(guest_call(tamain_8005be94, {kCurve, uint32_t(-0x40000)}).v0), 32768);
  EXPECT_EQ(int32_t(guest_call(tamain_8005be94, {kCurve, uint32_t(-7)}).v0), -1024);  // |v| / 8 = 0
}

}  // namespace
