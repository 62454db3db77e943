// The set-up reached as the race-object init reaches it, through rt_call
// with tamain resident, on the typical synthetic car; what it leaves is then
// read by the physics' own routines: the curves through the curve lookups,
// the speed-squared helpers, and the springs, which hold the sprung load at
// the static deflection.
#include "car_setup_e2e_test.routines.h"
#include "tests/game/tamain/cars/setup_kit.h"

namespace {

constexpr uint32_t kSetupComputation = 0x8004eff8, kShortCurve = 0x80067d10;
constexpr uint32_t kLongCurve = 0x80058bfc, kAirDrag = 0x80051f70;

class CarSetupE2E : public CarSetupTest {
 protected:
  void SetUp() override {
    CarSetupTest::SetUp();
    // a cornering curve rising to a peak and a progressive rear spring
    put_u8(kSetupBlock + kCarParamCornering, {4, 0, 40, 80, 160});
    put_u8(kSetupBlock + kCarParamCornering + 9, {0, 150, 200, 180});
    block_u8(kCarParamSettingsSecond + kCarParamSuspProgressive, 100);
    guest_call_at(kSetupComputation, {kSetupObj + kObjSetup, kSetupBlock, 0, 1, 0});
  }
  static int32_t short_curve(uint32_t at, int32_t x) {
    return int32_t(guest_call_at(kShortCurve, {kSetupObj + at, uint32_t(x)}).v0);
  }
};

TEST_F(CarSetupE2E, TheCurvesReadBackThroughTheLookups) {
  // x 40 x 1,024 / 255 = 160, y 150 x 4,096 / 200 = 3,072: a point's own
  EXPECT_EQ(short_curve(kObjCorneringCurveFront, 160), 3072);
  // between (160, 3,072) and (321, 4,096): (4,096 x 80 / 4,096 = 80, + 81 x
  // 3,072 / 4,096 = 60) x 4,096 / 161 = 3,561, each product cut to whole units
  EXPECT_EQ(short_curve(kObjCorneringCurveFront, 240), 3561);
  // clamped beyond the last point (642, 3,686)
  EXPECT_EQ(short_curve(kObjCorneringCurveFront, 1024), 3686);
  // the engine's torque curve, as the stage left it: 1,500 at 200,000
  EXPECT_EQ(int32_t(guest_call_at(kLongCurve, {kSetupObj + kObjEngineTorqueCurve, 200000}).v0), 1500);
  EXPECT_LT(int32_t(guest_call_at(kAirDrag, {kSetupObj + kObjSetup, 40960}).v0), 0);
}

// The spring force at the static deflection holds half the axle's sprung
// load, within a unit of the deflection: what a drop settles at.
TEST_F(CarSetupE2E, TheSpringsHoldTheSprungLoadAtTheStaticDeflection) {
  const struct {
    uint32_t susp, load;
  } axles[] = {{kObjSuspension, kObjSprungLoadFront},
               {kObjSuspension + kAxleSuspensionSize, kObjSprungLoadRear}};
  for (const auto& a : axles) {
    double k = obj32(a.susp + kSuspSpringRate), p = obj32(a.susp + kSuspProgressiveRate);
    double x = -obj16(a.susp + kSuspStaticDeflection), half = obj32(a.load) / 2;
    ASSERT_GT(x, 0);
    auto force = [&](double d) { return (k * d + p * d * d / 4096) / 4096; };
    EXPECT_LE(force(x - 1), half) << a.susp;
    EXPECT_GE(force(x + 1), half) << a.susp;
  }
  // the rear is progressive: it settles higher than the front
  EXPECT_LT(-obj16(kObjSuspension + kAxleSuspensionSize + kSuspStaticDeflection),
            -obj16(kObjSuspension + kSuspStaticDeflection));
}

TEST_F(CarSetupE2E, TheTopSpeedIsAStepOfTheScan) {
  int32_t top = obj32(kObjTopSpeed);
  EXPECT_GT(top, 0);
  EXPECT_EQ(top % 1138, 0);
  // below the rev limit's speed in top gear: 8,000 rpm over 7,000 in 4.12
  int32_t limit = int32_t(int64_t(8000 * 4096 / 60) * 4096 / 7000);
  EXPECT_LT(top, limit);
}

}  // namespace
