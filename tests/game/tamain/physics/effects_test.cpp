// The tyre effects and the speed readouts on cases worked out by hand: the
// effect timer's firing, a wheel out of contact, the slip levels with the
// slow flag at its bounds, the rough surfaces, the held hit level and the
// shake's terms at their limits, the saturating distance; the speed and rpm
// readouts, a free axle rolling with the car and the spin angles kept in one
// turn. The steering is straight ahead throughout, so the front wheels'
// speed across the tread is side_speed[0] itself.
#include "game/common/maths/math_lib.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/physics/scratch.h"
#include "effects_test.routines.h"
#include "tests/game/tamain/physics/body_kit.h"

#include <algorithm>

namespace {

class Effects : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    car_ = clear_car(0);
    sw(kDynamicsStep, 65536);
    sw(kStepRate, 30);
    for (uint32_t w = 0; w < kWheels; ++w) sb(wheel(w) + kWbContact, 1);
  }
  void run() const { guest_call(tamain_800664ac, {car_}); }
  uint32_t wheel(uint32_t w) const { return obj_wheel(car_, w); }
  uint32_t effect(uint32_t w) const { return lbu(wheel(w) + kWbWheelEffect); }
  uint32_t sound(uint32_t w) const { return lbu(wheel(w) + kWbWheelSound); }
  uint32_t timer(uint32_t w) const { return lhu(wheel(w) + kWbWheelEffectTimer); }
  uint32_t shake() const { return lbu(car_ + kObjShakeLevel); }
  void not_slow() const { sw(car_ + kObjForwardSpeed, 2276); }
  uint32_t car_ = 0;
};

TEST_F(Effects, StraightAheadTheTreadSpeedIsTheSideSpeed) {
  const uint32_t sine = kTamainMathLib.sine_table;
  EXPECT_EQ(s16_at(sine), 0);
  EXPECT_EQ(s16_at(sine + 2 * 1024), 4096);
}

TEST_F(Effects, TheTimerFiresWhenItHasGathered34) {
  not_slow();
  sb(wheel(0) + kWbSlipByte, 127);  // level 192: effect 144, sound 192
  sh(wheel(0) + kWbSpeedWeight, 4);  // 4 a frame at a whole second's step
  sh(wheel(0) + kWbWheelEffectTimer, 29);
  run();
  EXPECT_EQ(timer(0), 33u);
  EXPECT_EQ(effect(0), 0u);
  EXPECT_EQ(sound(0), 192u);
  run();
  EXPECT_EQ(timer(0), 0u);  // 37: fired, and counting again from 0
  EXPECT_EQ(effect(0), 144u);
  EXPECT_EQ(sound(0), 192u);

  sh(wheel(0) + kWbWheelEffectTimer, 30);
  run();
  EXPECT_EQ(timer(0), 0u);  // 34 exactly fires
  EXPECT_EQ(effect(0), 144u);
  // the other wheels' level 48 is below 96: nothing, their timers left at 34
  for (uint32_t w = 1; w < kWheels; ++w) {
    EXPECT_EQ(effect(w), 0u);
    EXPECT_EQ(sound(w), 0u);
    EXPECT_EQ(timer(w), 34u);
  }
}

TEST_F(Effects, AWheelOutOfContactClearsItsBytesAndItsTimerWaitsAt34) {
  not_slow();
  sb(wheel(2) + kWbContact, 0);
  sb(wheel(2) + kWbSlipByte, 127);
  sb(wheel(2) + kWbWheelEffect, 9);
  sb(wheel(2) + kWbWheelSound, 9);
  sh(wheel(2) + kWbWheelEffectTimer, 7);
  sh(wheel(2) + kWbSpeedWeight, 4);
  run();
  EXPECT_EQ(lbu(wheel(2) + kWbSlipByte), 0u);
  EXPECT_EQ(effect(2), 0u);
  EXPECT_EQ(sound(2), 0u);
  EXPECT_EQ(timer(2), 34u);
}

TEST_F(Effects, FullSlipIsTheTopLevelWhateverTheTreadUnlessTheCarIsSlow) {
  sb(wheel(1) + kWbSlipByte, 127);
  sh(wheel(1) + kWbWheelEffectTimer, 34);
  run();  // slow: both speeds 0
  EXPECT_EQ(sound(1), 0u);
  for (int32_t tread : {0, 100000}) {
    SCOPED_TRACE(tread);
    not_slow();
    sw(car_ + kObjSideSpeed, uint32_t(tread));
    run();
    EXPECT_EQ(sound(1), 192u);
  }
}

TEST_F(Effects, TheSlowFlagSilencesPositiveSlipOnlyAndEndsAt2275) {
  // tread 20,480: g = 400, then 400 x 400 / 4,096 = 39; slip 30: 117
  sw(car_ + kObjSideSpeed, 20480);
  sb(wheel(0) + kWbSlipByte, 30);
  sb(wheel(1) + kWbSlipByte, uint32_t(-30));  // 0 - 2 x -30 + 48 + 39 = 147
  const struct {
    int32_t forward, centre;
    uint32_t level0;
  } cases[] = {{0, 0, 0},      {2275, 0, 0},   {-2275, -2275, 0}, {2276, 0, 117},
               {-2276, 0, 117}, {0, 2276, 117}, {0, -2276, 117}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward << " " << c.centre);
    sw(car_ + kObjForwardSpeed, uint32_t(c.forward));
    sw(car_ + kObjSideSpeedCentre, uint32_t(c.centre));
    sh(wheel(0) + kWbWheelEffectTimer, 34);  // the effect shows this frame
    run();
    EXPECT_EQ(sound(0), c.level0);
    EXPECT_EQ(effect(0), 3 * c.level0 / 4);
    EXPECT_EQ(sound(1), 147u);
  }
  // the rear wheels on side_speed[1]: 0 here, so a bare 48 + 60 = 108
  sb(wheel(2) + kWbSlipByte, uint32_t(-30));
  run();
  EXPECT_EQ(sound(2), 108u);
  sw(car_ + kObjSideSpeed + 4, 20480);
  run();
  EXPECT_EQ(sound(2), 147u);
}

TEST_F(Effects, TheLevelStopsAt192) {
  not_slow();
  sw(car_ + kObjSideSpeed, 40960);  // g = 800: 156, at most 128
  sb(wheel(0) + kWbSlipByte, 20);   // 128 + 20 + 48 = 196
  sb(wheel(1) + kWbSlipByte, uint32_t(-7));  // 128 + 14 + 48 = 190
  run();
  EXPECT_EQ(sound(0), 192u);
  EXPECT_EQ(sound(1), 190u);
}

TEST_F(Effects, RoughSurfacesShowTheirOwnEffectAndNoSound) {
  not_slow();
  // level 108 on each; r = weight / 256 + 108 and v = 108 + 24 + r
  const int16_t weight[4] = {4096, 0, -12288, 4352};
  for (uint32_t w = 0; w < kWheels; ++w) {
    sb(wheel(w) + kWbDragClass, 2 + w);
    sb(wheel(w) + kWbSlipByte, uint32_t(-30));
    sb(wheel(w) + kWbWheelSound, 77);
    sh(wheel(w) + kWbSpeedWeight, uint32_t(weight[w]));
    sh(wheel(w) + kWbWheelEffectTimer, 34);
  }
  sw(kDynamicsStep, 0);  // the timers stand at 34: every level shows
  run();
  EXPECT_EQ(effect(0), 255u);  // r 124, v 256
  EXPECT_EQ(effect(1), 240u);  // r 108, v 240
  EXPECT_EQ(effect(2), 192u);  // r 60, v 192
  EXPECT_EQ(effect(3), 255u);  // r 125, v 257
  for (uint32_t w = 0; w < kWheels; ++w) EXPECT_EQ(sound(w), 0u);
  EXPECT_EQ(lw(car_ + kObjRoughDistance), 0u);  // no step, no distance

  // r counts from 64: 124 + 108 + 125 but not 60; 8 x 357 and 2,276 >> 10 over a second
  sw(kDynamicsStep, 65536);
  run();
  EXPECT_EQ(lw(car_ + kObjRoughDistance), 8u * 357u + 2u);
}

TEST_F(Effects, ARoughEffectBelow96ShowsNothing) {
  not_slow();
  sb(wheel(0) + kWbDragClass, 5);
  sb(wheel(0) + kWbSlipByte, 5);  // level 53: r = 53, v = 130
  sb(wheel(1) + kWbDragClass, 5);
  sh(wheel(1) + kWbSpeedWeight, uint32_t(-7680));  // level 48: r = 18, v = 90
  sb(wheel(2) + kWbDragClass, 6);                 // not rough: level 48 below 96
  for (uint32_t w = 0; w < kWheels; ++w) sh(wheel(w) + kWbWheelEffectTimer, 34);
  sw(kDynamicsStep, 0);
  run();
  EXPECT_EQ(effect(0), 130u);
  EXPECT_EQ(effect(1), 0u);
  EXPECT_EQ(effect(2), 0u);
  EXPECT_EQ(sound(2), 0u);
}

TEST_F(Effects, TheHitLevelIsTakenAtTheHitAndHeldForThreeFifths) {
  const struct {
    int16_t timer, contact;
    uint16_t held, after;
  } cases[] = {
      {30, 100, 500, 100},  // at the hit, even below what is held
      {29, 100, 500, 500},  // held
      {18, 100, 500, 500},  // 3 x 30 / 5 = 18: still held
      {17, 100, 500, 0},    // dropped
      {5, 100, 50, 100},    // a stronger contact is taken at any time
      {5, -5, 50, 0},       // 50 is not below -5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    sh(car_ + kObjHitTimer, uint32_t(c.timer));
    sh(car_ + kObjContactLevel, uint32_t(c.contact));
    sh(car_ + kObjHitLevel, c.held);
    run();
    EXPECT_EQ(lhu(car_ + kObjHitLevel), c.after);
    // 8 x level + 1,024, over 16
    EXPECT_EQ(shake(), c.after != 0 ? std::min<uint32_t>((8u * c.after + 1024) >> 4, 255) : 0u);
  }
}

TEST_F(Effects, TheShakePulseRunsForTheFirstFifthOfAHit) {
  for (int16_t t : {30, 25, 24, 0, -3}) {
    SCOPED_TRACE(t);
    sb(car_ + kObjShakePulse, 7);
    sh(car_ + kObjHitTimer, uint32_t(t));
    run();
    EXPECT_EQ(lbu(car_ + kObjShakePulse), t > 24 ? 1u : 0u);
  }
}

TEST_F(Effects, BumpsCountTheDampersOutsideTheCountdown) {
  const struct {
    int32_t damper;
    uint32_t shake;
  } cases[] = {{49164, 255}, {49163, 255}, {48000, 250}, {1200, 6}, {-30000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damper);
    sw(wheel(3) + kWbDamperForce, uint32_t(c.damper));
    sb(car_ + kObjCountdownActive, 0);
    run();
    EXPECT_EQ(shake(), c.shake);
    sb(car_ + kObjCountdownActive, 1);
    run();
    EXPECT_EQ(shake(), 0u);
  }
  // two wheels add
  sb(car_ + kObjCountdownActive, 0);
  sw(wheel(3) + kWbDamperForce, 600);
  sw(wheel(0) + kWbDamperForce, 600);
  run();
  EXPECT_EQ(shake(), 6u);  // (50 + 50) / 16
}

TEST_F(Effects, KerbsShakeTheFrontWheelsOnly) {
  sw(car_ + kObjForwardSpeed, 64000);  // / 64 = 1,000
  for (uint32_t w = 0; w < kWheels; ++w) {
    sb(wheel(w) + kWbDragClass, 1);
    sw(wheel(w) + kWbContactWeight, 8000);  // / 8 = 1,000
  }
  sb(wheel(0) + kWbContact, 0);  // the kerb term does not ask for contact
  run();
  EXPECT_EQ(shake(), (244u + 244u) >> 4);  // 1,000 x 1,000 / 4,096 each
  sw(car_ + kObjForwardSpeed, uint32_t(-640000));
  run();
  EXPECT_EQ(shake(), 2048u >> 4);  // each at most 1,024, whatever the sign
  sb(car_ + kObjCountdownActive, 1);
  run();
  EXPECT_EQ(shake(), 0u);
}

TEST_F(Effects, TheDriveAndBrakeTerms) {
  const struct {
    int32_t traction, braking;
    int16_t slip;
    bool slow;
    uint32_t shake;
  } cases[] = {
      {40960, 0, 0, true, 1365 >> 4},    // 4,090 x 2 / 3 at most 1,365
      {-20000, 0, 0, true, 1331 >> 4},   // |-1,997| x 2 / 3
      {4096, 0, 1024, true, 443 >> 4},   // slip 1,024: 256 + 409 = 665, x 2 / 3
      {0, 12000, 0, false, 244 >> 4},    // (12,000 / 12)^2 / 4,096
      {0, 12000, 0, true, 0},            // no brake term when slow
      {0, -12000, 0, false, 244 >> 4},   // squared
      {0, 240000, 0, false, 1365 >> 4},  // 20,000^2 / 4,096 at most 1,365
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.traction << " " << c.braking);
    sw(car_ + kObjTractionForce, uint32_t(c.traction));
    sw(car_ + kObjBrakingForce, uint32_t(c.braking));
    sh(wheel(0) + kWbWheelSlip, uint32_t(c.slip));
    sw(car_ + kObjForwardSpeed, c.slow ? 0 : 2276);
    run();
    EXPECT_EQ(shake(), c.shake);
  }
}

TEST_F(Effects, TheShakeTakesTheLargestTerm) {
  sw(wheel(0) + kWbDamperForce, 12000);  // bump 1,000
  sw(car_ + kObjTractionForce, 40960);   // drive 1,365
  run();
  EXPECT_EQ(shake(), 1365u >> 4);
  sh(car_ + kObjHitTimer, 30);
  sh(car_ + kObjContactLevel, 10);  // hit 1,104
  run();
  EXPECT_EQ(shake(), 1365u >> 4);
  sh(car_ + kObjContactLevel, 100);  // hit 1,824
  run();
  EXPECT_EQ(shake(), 1824u >> 4);
}

TEST_F(Effects, TheDistanceSaturatesAndStays) {
  sw(car_ + kObjForwardSpeed, 1000 * 1024);  // 1,000 a second
  sw(car_ + kObjRoughDistance, 100);
  run();
  EXPECT_EQ(lw(car_ + kObjRoughDistance), 1100u);
  sw(car_ + kObjForwardSpeed, uint32_t(-1000 * 1024));  // its size
  sw(kDynamicsStep, 2184);
  run();
  EXPECT_EQ(lw(car_ + kObjRoughDistance), 1100u + 33u);  // 1,000 x 2,184 / 65,536
  sw(kDynamicsStep, 65536);
  sw(car_ + kObjRoughDistance, 2147483000u);
  run();
  EXPECT_EQ(lw(car_ + kObjRoughDistance), 0x7fffffffu);
  run();
  EXPECT_EQ(lw(car_ + kObjRoughDistance), 0x7fffffffu);
}

// --- Speeds, readouts and wheel spin ---------------------------------------

class Readouts : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    car_ = clear_car(0);
    put_s16(car_ + kObjAxisLong, {4096, 0, 0});
    put_s16(car_ + kObjAxisLat, {0, 4096, 0});
    sw(kDynamicsStep, 65536);
    sh(car_ + kObjIdleRpm, 800);
  }
  static void run() { guest_call(tamain_80065f2c, {kCars, 1}); }
  uint32_t spin(uint32_t w) const { return lhu(obj_wheel(car_, w) + kWbSpinAngle); }
  uint32_t car_ = 0;
};

TEST_F(Readouts, TheSpeedOfEitherSignAndAStandingCar) {
  const struct {
    int32_t v;
    int16_t speed;
  } cases[] = {{100000, 54}, {-100000, 54}, {0, 0}, {1830, 0}, {1831, 1}};
  // 100,000 x 9,164 / 4,096 = 223,730, / 4,096 = 54.6; 1,831 is the first 1
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    put_s32(car_ + kObjVelocity, {c.v, 0, 0});
    run();
    EXPECT_EQ(s32_at(car_ + kObjForwardSpeed), c.v);
    EXPECT_EQ(s16_at(car_ + kObjSpeed), c.speed);
  }
}

TEST_F(Readouts, TheRpmNeverShowsBelowIdleLessOne) {
  const struct {
    int32_t engine;
    int16_t rpm;
  } cases[] = {{0, 799}, {10000, 799}, {54614, 800}, {54612, 799}, {200000, 2929}};
  // 54,614 x 60 / 4,096 = 800.01; 54,612 gives 799.99
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine);
    sw(car_ + kObjEngineSpeed, uint32_t(c.engine));
    run();
    EXPECT_EQ(s16_at(car_ + kObjRpm), c.rpm);
  }
}

TEST_F(Readouts, TheSpeedsOnTheBodyAxesAndAFreeAxleRollingWithTheCar) {
  put_s16(car_ + kObjAxisLong, {2896, 2896, 0});  // half way round to the second axis
  put_s16(car_ + kObjAxisLat, {-2896, 2896, 0});
  put_s32(car_ + kObjVelocity, {4096, 8192, 100});
  sb(car_ + kObjAxleDrive + 1, 1);
  put_s32(car_ + kObjAxleSpeed, {777, 12345});
  run();
  EXPECT_EQ(s32_at(car_ + kObjForwardSpeed), 2896 + 5792);
  EXPECT_EQ(s32_at(car_ + kObjSideSpeedCentre), -2896 + 5792);
  EXPECT_EQ(s32_at(car_ + kObjAxleSpeed), 2896 + 5792);  // free: the car's speed
  EXPECT_EQ(s32_at(car_ + kObjAxleSpeed + 4), 12345);    // driven: as the dynamics left it
}

TEST_F(Readouts, TheForwardSpeedRoundsEachTermTheSideSpeedTheSum) {
  put_s16(car_ + kObjAxisLong, {1, 1, 0});
  put_s16(car_ + kObjAxisLat, {1, 1, 0});
  put_s32(car_ + kObjVelocity, {-2048, -2048, 0});
  run();
  EXPECT_EQ(s32_at(car_ + kObjForwardSpeed), 0);       // -0.5 twice, each toward zero
  EXPECT_EQ(s32_at(car_ + kObjSideSpeedCentre), -1);   // -4,096 / 4,096 = -1
  put_s32(car_ + kObjVelocity, {-2047, -2047, 0});
  run();
  EXPECT_EQ(s32_at(car_ + kObjSideSpeedCentre), -1);   // -4,094 shifted: down
}

TEST_F(Readouts, TheSpinAnglesKeepWithinOneTurn) {
  put_s16(car_ + kObjWheelRadiusInverse, {4096, 4096});
  put_u8(car_ + kObjAxleDrive, {1, 1});
  put_s32(car_ + kObjAxleSpeed, {-32, 31412});  // steps -5 and 5,000: x 652 / 4,096
  const uint16_t before[4] = {2, 2, 4000, 4000};
  for (uint32_t w = 0; w < kWheels; ++w) sh(obj_wheel(car_, w) + kWbSpinAngle, before[w]);
  run();
  EXPECT_EQ(spin(0), 4093u);
  EXPECT_EQ(spin(1), 4093u);
  EXPECT_EQ(spin(2), 808u);  // 9,000 less two turns
  EXPECT_EQ(spin(3), 808u);
}

TEST_F(Readouts, TheStepWordAsItStandsForEveryCar) {
  // the spin of the second car on the same word: no step of its own
  const uint32_t second = clear_car(1);
  for (uint32_t c : {car_, second}) {
    put_s16(c + kObjWheelRadiusInverse, {4096, 4096});
    put_u8(c + kObjAxleDrive, {1, 1});
    put_s32(c + kObjAxleSpeed, {6284, 0});  // 3,142 x 652 / 4,096 = 500 in half a second
    sw(c + kObjStepTime, 1);
  }
  sw(kDynamicsStep, 32768);
  guest_call(tamain_80065f2c, {kCars, 2});
  EXPECT_EQ(lhu(obj_wheel(car_, 0) + kWbSpinAngle), 500u);
  EXPECT_EQ(lhu(obj_wheel(second, 0) + kWbSpinAngle), 500u);
}

}  // namespace
