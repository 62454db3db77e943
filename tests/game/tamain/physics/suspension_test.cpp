// The suspension pass on cases worked out by hand: a wheel's spring and
// damper at the limits of its travel and at each of the damper's row
// boundaries, the loads on the body with the anti-roll and transfer terms,
// driver kind 4 left alone, an unguarded division; the body motion (hold,
// snap and alignment, the attitude stops, the dampers that never turn a rate
// round, gravity, the airborne flag); the bottoming correction and the speed
// floor of the ground plane. Where a case needs chosen loads, the spring
// routine's stand-in writes them.
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/scratch.h"
#include "suspension_test.routines.h"
#include "tests/game/tamain/physics/body_kit.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kLineTableAt = 0x80140000, kLineAt = 0x80150000;

class Suspension : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    car_ = clear_car(0);
    for (uint32_t row : {kObjAxisLong, kObjGroundAxisLong}) {
      put_s16(car_ + row, {4096, 0, 0});
      put_s16(car_ + row + kObjAxisStride, {0, 4096, 0});
      put_s16(car_ + row + 2 * kObjAxisStride, {0, 0, 4096});
    }
    sw(car_ + kObjStepInverse, 4096);  // an extension speed of the extension's change
    sw(car_ + kObjStepTime, 0);        // no motion unless a test says so
    for (uint32_t j = 0; j < 2; ++j) {
      sh(susp(j) + kSuspMinExtension, uint32_t(-1000));
      sh(susp(j) + kSuspMaxExtension, 1000);
    }
    sw(kStepRate, 30);
  }
  uint32_t susp(uint32_t j) const { return car_ + kObjSuspension + kAxleSuspensionSize * j; }
  uint32_t wheel(uint32_t w) const { return obj_wheel(car_, w); }
  // Wheel w extends by e: its ground that far below the mount (the body at
  // 0, no offsets, a level ground, wheel radius and axle offset 0).
  void extend(uint32_t w, int32_t e) const { sw(wheel(w) + kWbGroundHeight, uint32_t(-e)); }
  static void run() { guest_call(tamain_80060054, {kCars, 1}); }
  uint32_t car_ = 0;
};

// --- One wheel's spring and damper ----------------------------------------

class Spring : public Suspension {
 protected:
  // The spring routine on wheel 1 with the front axle's record; v0.
  int32_t spring(int32_t e) {
    return int32_t(guest_call(tamain_8005fdb0, {car_, wheel(1), uint32_t(e), susp(0), count_}).v0);
  }
  int32_t field(uint32_t at) const { return s32_at(wheel(1) + at); }
  const uint32_t count_ = suspension_scratch(0) + kSsAirborneCount;
};

TEST_F(Spring, AtTheHighestExtensionInContactOneMoreOutOfItKeepingTheHighest) {
  sh(susp(0) + kSuspMaxExtension, 49);
  sw(susp(0) + kSuspPreload, 294);
  sw(susp(0) + kSuspSpringRate, 24576);
  sh(wheel(1) + kWbSuspExtension, 49);
  sw(count_, 2);
  EXPECT_EQ(spring(49), -294);  // -(24,576 x 49) / 4,096 = -294: the preload's balance
  EXPECT_EQ(lbu(wheel(1) + kWbContact), 1u);
  EXPECT_EQ(field(kWbContactWeight), 0);
  EXPECT_EQ(lw(count_), 2u);

  sw(wheel(1) + kWbDamperForce, 77);
  EXPECT_EQ(spring(50), -294);
  EXPECT_EQ(lbu(wheel(1) + kWbContact), 0u);
  EXPECT_EQ(s16_at(wheel(1) + kWbSuspExtension), 49);  // the next contact's speed is from here
  EXPECT_EQ(field(kWbContactWeight), 0);
  EXPECT_EQ(field(kWbDamperForce), 0);
  EXPECT_EQ(field(kWbSpringForce), -294);
  EXPECT_EQ(lw(count_), 3u);
}

TEST_F(Spring, BelowTheLowestTheSpringIsClampedTheSpeedIsNot) {
  sh(susp(0) + kSuspMinExtension, uint32_t(-100));
  sw(susp(0) + kSuspSpringRate, 8192);
  sw(car_ + kObjStepInverse, 30 << 12);
  sh(wheel(1) + kWbSuspExtension, uint32_t(-120));
  EXPECT_EQ(spring(-150), 200);                         // -(8,192 x -100) / 4,096
  EXPECT_EQ(s16_at(wheel(1) + kWbSuspExtension), -100);
  EXPECT_EQ(field(kWbExtensionSpeed), -900);            // (-150 + 120) x 30, not (-100 + 120) x 30
  EXPECT_EQ(field(kWbSpringForce), 200);

  // progressive below 0: 200 + (409,600 x (100 x 100 / 4,096 = 2)) / 4,096
  sw(susp(0) + kSuspProgressiveRate, 409600);
  EXPECT_EQ(spring(-150), 400);
}

TEST_F(Spring, ANegativeSumGivesNoWeightAndTheForcesKeepTheirSigns) {
  sw(susp(0) + kSuspSpringRate, 8192);
  sw(susp(0) + kSuspExtendDampingLow, 4096);
  sw(susp(0) + kSuspExtendKneeSpeed, 1000);
  sw(susp(0) + kSuspExtendLimitSpeed, 2000);
  sw(susp(0) + kSuspCompressDampingLow, 4096);
  sw(susp(0) + kSuspCompressKneeSpeed, 1000);
  sw(susp(0) + kSuspCompressLimitSpeed, 2000);
  sw(susp(0) + kSuspPreload, 20);
  sh(wheel(1) + kWbSuspExtension, 0);
  EXPECT_EQ(spring(50), -150);  // spring -100, damper -50
  EXPECT_EQ(field(kWbSpringForce), -100);
  EXPECT_EQ(field(kWbDamperForce), -50);
  EXPECT_EQ(field(kWbContactWeight), 0);  // -150 + 20

  sh(wheel(1) + kWbSuspExtension, 100);
  EXPECT_EQ(spring(50), -100 + 50);  // compressing at 50: damper +50
  EXPECT_EQ(field(kWbContactWeight), 0);  // -50 + 20
  sh(wheel(1) + kWbSuspExtension, 200);
  EXPECT_EQ(spring(50), 50);  // damper +150
  EXPECT_EQ(field(kWbContactWeight), 70);  // and the preload
}

TEST_F(Spring, EachDamperRowAtItsBoundary) {
  // speeds: knees 100, limits 300 each way; forces 1,000 at the knees and
  // 5,000 beyond the limits; 10.0 below the knees, 2.0 between
  const std::pair<uint32_t, int32_t> record[] = {
      {kSuspExtendKneeSpeed, 100},     {kSuspExtendLimitSpeed, 300},     {kSuspExtendKneeForce, 1000},
      {kSuspExtendLimitForce, 5000},   {kSuspExtendDampingLow, 40960},   {kSuspExtendDampingHigh, 8192},
      {kSuspCompressKneeSpeed, 100},   {kSuspCompressLimitSpeed, 300},   {kSuspCompressKneeForce, 1000},
      {kSuspCompressLimitForce, 5000}, {kSuspCompressDampingLow, 40960}, {kSuspCompressDampingHigh, 8192},
  };
  for (const auto& [at, v] : record) sw(susp(0) + at, uint32_t(v));
  const struct {
    int32_t s, d;
  } cases[] = {
      {301, -5000}, {300, -5000},  // at and beyond the limit
      {299, -1398},                // -1,000 - 2 x 199
      {101, -1002}, {100, -1000},  // the knee is the low segment's end
      {1, -10},     {0, 0},        {-1, 10},
      {-100, 1000}, {-101, 1002},  {-299, 1398},
      {-300, 5000}, {-301, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    sh(wheel(1) + kWbSuspExtension, 0);
    EXPECT_EQ(spring(c.s), c.d);  // no spring: its rate is 0
    EXPECT_EQ(field(kWbExtensionSpeed), c.s);
    EXPECT_EQ(field(kWbDamperForce), c.d);
  }
}

// --- The pass over the cars ---------------------------------------------------

TEST_F(Suspension, TheLoadsOnTheBodyWithAntiRollAndTransfers) {
  for (uint32_t j = 0; j < 2; ++j) {
    sw(susp(j) + kSuspSpringRate, 4096);
    sw(susp(j) + kSuspAntiRollRate, 40960);
  }
  sw(car_ + kObjSideAccel, uint32_t(-4096));
  sh(car_ + kObjRollTransferGain, 100);      // ts = 4,096 x 100 / 4,096
  sw(car_ + kObjLongForce, 5000);
  sw(car_ + kObjLongForceExtra, 1000);
  sh(car_ + kObjPitchTransferGain, 2048);    // tl = 4,000 / 2
  sw(car_ + kObjAxleAirLoad, 301);           // af = 150
  const struct {
    int32_t e[4], load[4];
  } cases[] = {
      // front even: no anti-roll term; rear 200 apart: 40,960 x (200 x 200 / 4,096 = 9) / 4,096
      {{-200, -200, -100, -300}, {2150, 1950, -1890, -1710}},
      // the rear mirrored: the term negated
      {{-200, -200, -300, -100}, {2150, 1950, -1510, -2090}},
  };
  for (const auto& c : cases) {
    for (uint32_t w = 0; w < kWheels; ++w) {
      extend(w, c.e[w]);
      sh(wheel(w) + kWbSuspExtension, uint32_t(c.e[w]));  // at rest: no damper
    }
    run();
    for (uint32_t w = 0; w < kWheels; ++w) {
      SCOPED_TRACE(w);
      EXPECT_EQ(s32_at(suspension_scratch(0) + kSsExtension + 4 * w), c.e[w]);
      EXPECT_EQ(s32_at(suspension_scratch(0) + kSsSpringLoad + 4 * w), c.load[w]);
      EXPECT_EQ(s32_at(suspension_scratch(0) + kSsDamperLoad + 4 * w), 0);
    }
  }
}

TEST_F(Suspension, ACarOfDriverKindFourIsLeftAsItIs) {
  const uint32_t record = kCars;
  for (uint32_t at = 0; at < kCarSize; at += 4) sw(record + at, 0x9E3779B9u * (at + 1));
  sb(car_ + kObjDriverKind, uint32_t(kDriverKindFixed));
  const std::vector<uint32_t> before = guest_words(record, kCarSize / 4);
  const std::vector<uint32_t> scratch = guest_words(kSuspensionScratch, 16);
  run();
  EXPECT_EQ(guest_words(record, kCarSize / 4), before);
  EXPECT_EQ(guest_words(kSuspensionScratch, 16), scratch);
}

TEST_F(Suspension, AZeroUpAxisDividesAsTheProcessorDoesWithOneBreakLine) {
  sh(car_ + kObjAxisUp + 4, 0);
  for (uint32_t w = 0; w < kWheels; ++w) extend(w, 4097);
  run();
  EXPECT_EQ(s32_at(suspension_scratch(0) + kSsExtensionScale), -1);  // 4,096 x 4,096 / 0
  EXPECT_EQ(s32_at(suspension_scratch(0) + kSsExtension), -1);       // -4,097 / 4,096 toward zero, not -2
  EXPECT_EQ(log_lines_with("break at 80060054 (ignored)"), 1);
}

// --- Body motion: loads chosen through the spring routine's stand-in ---------

class BodyMotion : public Suspension {
 protected:
  struct Load {
    int32_t spring = 0, damper = 0;
    bool out = false;
  };
  // Half a second: a whole one would carry gravity's 32-bit product over.
  void SetUp() override {
    Suspension::SetUp();
    sw(car_ + kObjStepTime, 32768);
    // The spring routine's stand-in: each wheel's forces, and the count of
    // those out of contact.
    springs_ = std::make_unique<StandIn>(TA_SLOT(tamain_8005fdb0), [this](CPU* cpu) {
      const uint32_t w = (cpu->a1() - car_ - kObjWheel) / kWheelBlockSize;
      sw(cpu->a1() + kWbSpringForce, uint32_t(loads_[w].spring));
      sw(cpu->a1() + kWbDamperForce, uint32_t(loads_[w].damper));
      sh(cpu->a1() + kWbSuspExtension, 0);
      if (loads_[w].out) sw(arg<4>(cpu), lw(arg<4>(cpu)) + 1);
    });
  }
  void loads(std::array<Load, 4> l) { loads_ = l; }
  std::array<Load, 4> loads_{};
  std::unique_ptr<StandIn> springs_;
};

TEST_F(BodyMotion, WithNoLoadsTheVerticalSpeedFallsByGravityAlone) {
  loads({});
  sw(car_ + kObjStepTime, 2184);
  put_s32(car_ + kObjVelocity, {500, -600, 1000});
  run();
  // 2,184 x 40,141 / 65,536 = 1,337.7
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), 1000 - 1337);
  EXPECT_EQ(s32_at(car_ + kObjVelocity), 500);
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 4), -600);
  EXPECT_EQ(s32_at(kDynamicsStep), 2184);  // the car's step stored first

  // a whole second: the product's low 32 bits, 2,630,680,576 as -1,664,286,720
  sw(car_ + kObjStepTime, 65536);
  sw(car_ + kObjVelocity + 8, 0);
  run();
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), 25395);
}

TEST_F(BodyMotion, HeaveAlongTheUpAxisAndDampersThatNeverTurnTheFallRound) {
  sw(car_ + kObjHeaveGain, 4096);
  loads({{{1000, 0}, {1000, 0}, {1000, 0}, {1000, 0}}});
  run();
  // the springs' 4,000 over half a second, then gravity: 32,768 x 40,141 / 65,536
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), 2000 - 20070);
  sw(car_ + kObjVelocity + 8, 0);
  loads({{{1000, 20000}, {1000, 10000}, {1000, 10000}, {1000, 10000}}});
  run();
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), 0);  // -18,070 + 25,000 would rise
  sw(car_ + kObjVelocity + 8, 0);
  loads({{{1000, 5000}, {1000, 0}, {1000, 0}, {1000, 0}}});
  run();
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), -18070 + 2500);
}

TEST_F(BodyMotion, TheAttitudeStopsAt512WithItsRateTakenAway) {
  loads({});
  const struct {
    int16_t angle;
    int32_t rate;
    int16_t angle_after;
    int32_t rate_after;
  } cases[] = {{500, 26, 512, 0}, {500, 24, 512, 24}, {-500, -24, -512, -24}, {-500, -26, -512, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    for (uint32_t angle : {kObjBodyPitch, kObjBodyRoll}) sh(car_ + angle, uint32_t(c.angle));
    for (uint32_t rate : {kObjBodyPitchRate, kObjBodyRollRate}) sw(car_ + rate, uint32_t(c.rate));
    run();
    EXPECT_EQ(s16_at(car_ + kObjBodyPitch), c.angle_after);
    EXPECT_EQ(s32_at(car_ + kObjBodyPitchRate), c.rate_after);
    EXPECT_EQ(s16_at(car_ + kObjBodyRoll), c.angle_after);
    EXPECT_EQ(s32_at(car_ + kObjBodyRollRate), c.rate_after);
  }
}

TEST_F(BodyMotion, TheDamperNeverTurnsTheRollRateRound) {
  put_s32(car_ + kObjPitchGain, {4096, 4096});  // the roll's damper share runs on these
  const struct {
    int32_t rate, right_damper, after;
  } cases[] = {{5, 16, 0}, {5, 10, 0}, {0, 16, -8}, {-5, -16, 0}, {5, 4, 3}};  // n = rate - damper / 2
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " " << c.right_damper);
    loads({{{0, 0}, {0, c.right_damper}, {0, 0}, {0, 0}}});
    sw(car_ + kObjBodyRollRate, uint32_t(c.rate));
    sh(car_ + kObjBodyRoll, 0);
    run();
    EXPECT_EQ(s32_at(car_ + kObjBodyRollRate), c.after);
  }
}

TEST_F(BodyMotion, TheAirborneFlagSetWithFourWheelsOutClearedWithAnyIn) {
  const struct {
    uint8_t before;
    int out;
    uint8_t after;
  } cases[] = {{0, 4, 1}, {1, 4, 1}, {1, 3, 0}, {0, 3, 0}, {1, 0, 0}, {7, 4, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.before) << " " << c.out);
    std::array<Load, 4> l{};
    for (int w = 0; w < c.out; ++w) l[size_t(w)].out = true;
    loads(l);
    sb(car_ + kObjAirborne, c.before);
    run();
    EXPECT_EQ(lbu(car_ + kObjAirborne), c.after);
  }
}

class Hold : public BodyMotion {
 protected:
  void SetUp() override {
    BodyMotion::SetUp();
    loads({});
    sw(kLineTableCell, kLineTableAt);
    sw(kLineTableAt + kLtLines + 4 * kLineCrossingStart, kLineAt);
    sb(car_ + kObjLineSlot, 3);
    sw(car_ + kObjGroundPoint + 8, 500);
    sw(car_ + kObjPosition + 8, 400);
  }
  static void target(int32_t a) { sw(kLineAt + kLinePoints + kLinePointBytes * 3 + kLpHeading, uint32_t(a)); }
};

TEST_F(Hold, TimersOfZeroAndOneNeverHold) {
  StandIn ramp(TA_SLOT(tamain_80052f28));
  for (uint16_t timer : {0, 1}) {
    SCOPED_TRACE(timer);
    sh(car_ + kObjHoldTimer, timer);
    sw(car_ + kObjVelocity + 8, 0);
    run();
    EXPECT_EQ(s32_at(car_ + kObjPosition + 8), 400);
    EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), -20070);  // the motion ran
  }
  EXPECT_TRUE(ramp.calls().empty());
}

TEST_F(Hold, TheSnapLiftsAndStopsTheBodyAndSkipsTheMotion) {
  sh(car_ + kObjHoldTimer, 10);  // below FrameRate / 2: class 0, height 0
  sh(car_ + kObjBodyPitch, 100);
  sh(car_ + kObjBodyRoll, uint32_t(-50));
  put_s32(car_ + kObjBodyPitchRate, {7, 8});
  put_s32(car_ + kObjVelocity, {1234, 0, -3000});
  sw(kDynamicsStep, 99);
  run();
  EXPECT_EQ(s32_at(car_ + kObjPosition + 8), 500);
  EXPECT_EQ(s16_at(car_ + kObjBodyPitch), 0);
  EXPECT_EQ(s16_at(car_ + kObjBodyRoll), 0);
  EXPECT_EQ(s32_at(car_ + kObjBodyPitchRate), 0);
  EXPECT_EQ(s32_at(car_ + kObjBodyRollRate), 0);
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), 0);
  EXPECT_EQ(s32_at(car_ + kObjVelocity), 1234);  // no motion, no gravity
  EXPECT_EQ(lw(kDynamicsStep), 99u);            // the car's step not stored

  // just above the held height: the motion branch, in the same frame
  sw(car_ + kObjPosition + 8, 501);
  run();
  EXPECT_EQ(s32_at(car_ + kObjPosition + 8), 501);
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), -20070);
}

TEST_F(Hold, InTheMiddlePhaseTheCarTurnsTowardsTheLineByAtMostAStep) {
  sh(car_ + kObjHoldTimer, 30);  // class 2 from FrameRate / 2 to 4.5 x FrameRate
  sw(kDynamicsStep, 2184);       // s = 2,184 x 341 / 65,536 = 11; the car's own step is not used
  const struct {
    int16_t yaw;
    int32_t target;
    int16_t after;
  } cases[] = {{0, 1000, 11},   {0, -1000, -11}, {0, 11, 11},      {0, 5, 5},
               {0, -11, -11},   {3, 3, 3},       {2040, -2040, 2051}, {-2000, 6200, 6200}};  // the last 8 apart: the target's own bits
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    sh(car_ + kObjBodyYaw, uint32_t(c.yaw));
    sw(car_ + kObjPosition + 8, 0);
    target(c.target);
    run();
    EXPECT_EQ(s16_at(car_ + kObjBodyYaw), c.after);
    EXPECT_EQ(s32_at(car_ + kObjPosition + 8), 500 + 1228);  // held 1,228 above the ground point
  }
  // the axes follow the new yaw
  sh(car_ + kObjBodyYaw, 1013);
  sw(car_ + kObjPosition + 8, 0);
  target(1024);
  run();
  EXPECT_EQ(s16_at(car_ + kObjAxisLong), -4096);  // a quarter turn: forward along -x
  EXPECT_EQ(s16_at(car_ + kObjAxisLong + 2), 0);
}

// --- Bottoming --------------------------------------------------------------

class Bottoming : public Suspension {
 protected:
  void SetUp() override {
    Suspension::SetUp();
    for (uint32_t j = 0; j < 2; ++j) sh(susp(j) + kSuspMinExtension, uint32_t(-500));
    sh(car_ + kObjWheelbase, 4000);
    sh(car_ + kObjTrackWidth, 2400);
    sh(car_ + kObjCgFraction, 2048);
  }
  void extensions(std::array<int32_t, 4> e) const {
    for (uint32_t w = 0; w < kWheels; ++w) {
      extend(w, e[w]);
      sh(wheel(w) + kWbSuspExtension, uint32_t(e[w]));
    }
  }
};

TEST_F(Bottoming, APassOneMaskOfZeroSkipsEverythingTheFloorIncluded) {
  extensions({-400, -400, -400, -400});
  sh(wheel(0) + kWbHeightOffset, 7);
  extend(0, -400 - 7);
  put_s16(car_ + kObjGroundAxisLong, {0, 3686, 1783});
  put_s32(car_ + kObjVelocity, {0, -10000, -5000});
  run();
  EXPECT_EQ(lbu(car_ + kObjBottomMask), 0u);
  EXPECT_EQ(s16_at(wheel(0) + kWbHeightOffset), 7);  // not rebuilt
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), -5000);
}

TEST_F(Bottoming, TwoFrontWheelsAHundredDeepPitchAndLiftTheBody) {
  StandIn angle(TA_SLOT(tamain_8007176c), 16);
  extensions({-600, -600, -200, -200});
  sw(car_ + kObjPosition + 8, 0);
  sw(car_ + kObjVelocity + 8, uint32_t(-3000));
  run();
  EXPECT_EQ(lbu(car_ + kObjBottomMask), 0x33u);  // pass 1's mask above, this pass's below
  // front 100 and rear 0: the angle of (100, wheelbase), no lift from it;
  // left = right = 100 - 2,048 x 100 / 4,096 = 50: no roll, a lift of 25
  ASSERT_EQ(angle.calls().size(), 1u);
  EXPECT_EQ(angle.calls()[0][0], 100u);
  EXPECT_EQ(angle.calls()[0][1], 4000u);
  EXPECT_EQ(s16_at(car_ + kObjBodyPitch), 16);
  EXPECT_EQ(s16_at(car_ + kObjBodyRoll), 0);
  EXPECT_EQ(s32_at(car_ + kObjPosition + 8), 25);
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), 0);  // a level ground floors a sinking body at 0
  for (uint32_t w = 0; w < kWheels; ++w) EXPECT_EQ(s16_at(wheel(w) + kWbHeightOffset), 0);
}

TEST_F(Bottoming, TwoLeftWheelsAHundredDeepRollAndLiftTheBody) {
  StandIn angle(TA_SLOT(tamain_8007176c), 9);
  extensions({-600, -200, -600, -200});
  run();
  EXPECT_EQ(lbu(car_ + kObjBottomMask), 0x55u);
  // left 100, right 0: the angle of (100, track); front = rear = 50: a lift of 25
  ASSERT_EQ(angle.calls().size(), 1u);
  EXPECT_EQ(angle.calls()[0][0], 100u);
  EXPECT_EQ(angle.calls()[0][1], 2400u);
  EXPECT_EQ(s16_at(car_ + kObjBodyRoll), 9);
  EXPECT_EQ(s16_at(car_ + kObjBodyPitch), 0);
  EXPECT_EQ(s32_at(car_ + kObjPosition + 8), 25);
}

TEST_F(Bottoming, TheFloorFollowsASlopeAndNeverSlowsARisingBody) {
  extensions({-600, -400, -400, -400});
  put_s16(car_ + kObjGroundAxisLong, {0, 3686, 1783});  // climbing along the second axis
  const struct {
    int32_t vy, vz, after;
  } cases[] = {
      {-10000, -5000, -4864},  // downhill: p = -11,176, f = 1,783 x p / 4,096
      {10000, -5000, 0},       // uphill the floor would be 2,969: it is never above 0
      {0, 3000, 3000},         // rising
      {-10000, -4000, -4000},  // sinking slower than the slope allows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vy);
    put_s32(car_ + kObjVelocity, {0, c.vy, c.vz});
    sw(car_ + kObjPosition + 8, 0);
    run();
    EXPECT_EQ(s32_at(car_ + kObjVelocity + 8), c.after);
  }
}

}  // namespace
