// The wall's reaction on the force terms and the longitudinal speed on the
// builder's car, by hand: the geometry of the push against the wall, the
// scrape's sign and scale, the stage's conditions; the drive and resisting
// parts of the speed, the stop that never reverses, and the widths of the
// products.
#include "longitudinal_test.routines.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

namespace {

constexpr uint32_t kI = 4;  // car 4: its own scratch

class WallForce : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    init();
  }
  // A fresh car scraping a wall.
  void init() {
    car_ = build_car(kI, CarSetup{});
    sb(car_ + kObjStepMark, 1);
    sb(car_ + kObjScrape, 8);
    sh(dynamics_scratch(kI) + kDynSteerSin, 0);
    sh(dynamics_scratch(kI) + kDynSteerCos, 4096);
    // the car heading along x, its side along z
    sh(car_ + kObjAxisLong, 4096);
    sh(car_ + kObjAxisLat + 2, 4096);
    sw(kStepRate, 30);
    sw(car_ + kObjLongForceExtra, 100);
    sw(car_ + kObjLongForce, 200);
    sw(car_ + kObjLatForceExtra, 300);
  }
  // The wall's direction at the hit.
  void wall(int nx, int nz) {
    sh(car_ + kObjHitTangent, uint32_t(nx));
    sh(car_ + kObjHitTangent + 2, uint32_t(nz));
  }
  void run() { guest_call(tamain_8005b75c, {car_, kI}); }
  int32_t long_extra() const { return s32_at(car_ + kObjLongForceExtra); }
  int32_t long_force() const { return s32_at(car_ + kObjLongForce); }
  int32_t lat_extra() const { return s32_at(car_ + kObjLatForceExtra); }
  void expect_untouched() const {
    EXPECT_EQ(long_extra(), 100);
    EXPECT_EQ(long_force(), 200);
    EXPECT_EQ(lat_extra(), 300);
  }

  uint32_t car_ = 0;
};

// A wall along the heading: the push is the side force, P = 0 and Q = -1,
// and the reaction goes into the longitudinal terms (L = 1, T = 0) at half.
TEST_F(WallForce, AWallAlongTheHeadingReactsOnTheLongitudinalTerms) {
  wall(4096, 0);
  sw(car_ + kObjLatForce + 4, 5000);  // R = 5,000; R1 = 5,000 x 30 / 30
  run();                              // I = -(40,000 x 512 / 4,096) = -5,000
  EXPECT_EQ(long_extra(), 100 - 2500);
  EXPECT_EQ(long_force(), 200 - 2500);
  EXPECT_EQ(lat_extra(), 300);
}

// A wall across the car: the push is the longitudinal force with half the
// weight, P = 1 and Q = 0, and the reaction is lateral (L = 0, T = 1).
TEST_F(WallForce, AWallAcrossTheCarReactsSideways) {
  wall(0, 4096);
  sw(car_ + kObjTractionForce + 4, 3000);
  sw(car_ + kObjBodyWeight, 2000);  // R = 3,000 + 1,000
  run();                            // I = -4,000
  EXPECT_EQ(long_extra(), 100);
  EXPECT_EQ(long_force(), 200);
  EXPECT_EQ(lat_extra(), 300 + 4000);
}

TEST_F(WallForce, TheScrapesSignSetsTheDirectionItsSizeTheScaleAtAnEighthAUnit) {
  wall(4096, 0);
  sw(car_ + kObjLatForce + 4, 5000);
  const struct {
    int scrape;
    int32_t h;
  } cases[] = {
      {8, -2500}, {-8, 2500}, {16, -5000}, {64, -20000}, {-64, 20000},
      {1, -312},  // I = -625, halved toward zero
      {-1, 312},
  };
  for (const auto& c : cases) {
    sb(car_ + kObjScrape, uint32_t(c.scrape));
    sw(car_ + kObjLongForceExtra, 0);
    run();
    EXPECT_EQ(long_extra(), c.h) << c.scrape;
  }
}

TEST_F(WallForce, TheStepRateScalesThePush) {
  wall(4096, 0);
  sw(car_ + kObjLatForce + 4, 5000);
  const struct {
    int32_t rate, h;
  } cases[] = {{30, -2500}, {60, -5000}, {1, -83}};  // 5,000 / 30 = 166: I = -166
  for (const auto& c : cases) {
    sw(kStepRate, uint32_t(c.rate));
    sw(car_ + kObjLongForceExtra, 0);
    run();
    EXPECT_EQ(long_extra(), c.h) << c.rate;
  }
}

TEST_F(WallForce, TheFrontAxlesForcesTurnWithTheSteering) {
  wall(0, 4096);  // R = Fx
  sh(dynamics_scratch(kI) + kDynSteerSin, 1024);
  sh(dynamics_scratch(kI) + kDynSteerCos, 2048);
  sw(car_ + kObjTractionForce, 3000);
  sw(car_ + kObjBrakingForce, 1096);  // F0 = 4,096
  sw(car_ + kObjLatForce, 4096);
  run();  // Fx = 2,048 x 4,096 / 4,096 - 1,024 x 4,096 / 4,096 = 1,024
  EXPECT_EQ(lat_extra(), 300 + 1024);
}

TEST_F(WallForce, NoScrapeNoContactOrAnOffSurfaceCarLeaveTheTermsAlone) {
  const struct {
    int scrape;
    uint32_t mark, status;
    bool reacts;
  } cases[] = {
      {0, 1, 0, false},     {8, 0, 0, false},    {8, 0xFE, 0, false}, {8, 1, 0x10, false},
      {8, 1, 0xFF, false},  {8, 0xFF, 0xEF, true}, {-1, 1, 0, true},
  };
  for (const auto& c : cases) {
    init();
    wall(0, 4096);
    sw(car_ + kObjTractionForce + 4, 3000);
    sb(car_ + kObjScrape, uint32_t(c.scrape));
    sb(car_ + kObjStepMark, c.mark);
    sb(car_ + kObjStatusFlags, c.status);
    run();
    SCOPED_TRACE(testing::Message() << c.scrape << " " << c.mark << " " << c.status);
    if (c.reacts) {
      EXPECT_NE(lat_extra(), 300);
    } else {
      expect_untouched();
    }
  }
}

TEST_F(WallForce, OnlyAPositivePushReacts) {
  wall(0, 4096);
  sw(car_ + kObjBodyWeight, 2000);
  const struct {
    int32_t fx, weight, lat;
  } cases[] = {
      {-1000, 2000, 300},  // R = 0
      {-1001, 2000, 300},  // R = -1
      {-999, 2000, 301},   // R = 1: I = -(8 x 512 / 4,096)
      {2, -3, 300},        // the half weight rounds down: -2, R = 0
      {0, 2000, 1300},     // the weight alone: a car resting on the wall
  };
  for (const auto& c : cases) {
    sw(car_ + kObjTractionForce + 4, uint32_t(c.fx));
    sw(car_ + kObjBodyWeight, uint32_t(c.weight));
    sw(car_ + kObjLatForceExtra, 300);
    run();
    EXPECT_EQ(lat_extra(), c.lat) << c.fx << " " << c.weight;
    EXPECT_EQ(long_extra(), 100);
  }
}

TEST_F(WallForce, ThePushTimesTheStepRateKeepsItsLow32Bits) {
  wall(0, 4096);
  sw(car_ + kObjTractionForce + 4, 0x40000000);  // R = 2^30 (a 64-bit product)
  run();  // 2^30 x 30 wraps to -2^31; / 30 = -71,582,788; I = 71,582,788
  EXPECT_EQ(lat_extra(), 300 - 71582788);
}

// --- Longitudinal speed ---

// Steering straight, an inverse mass of 1.0 and a step of one second: an
// acceleration adds to the speed as it is.
class LongSpeed : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    init();
  }
  void init() {
    car_ = build_car(kI, CarSetup{});
    const uint32_t dyn = dynamics_scratch(kI);
    sh(dyn + kDynSteerSin, 0);
    sh(dyn + kDynSteerCos, 4096);
    sw(dyn + kDynInverseMass, 4096);
    sw(dyn + kDynRollingDrag, 0);
    sw(kDynamicsStep, 65536);
    sw(car_ + kObjStepTime, 4096);
  }
  void run() { guest_call(tamain_8005bb1c, {car_, kI}); }
  void put(uint32_t field, int32_t v) { sw(car_ + field, uint32_t(v)); }
  int32_t speed() const { return s32_at(car_ + kObjForwardSpeed); }
  int32_t force() const { return s32_at(car_ + kObjLongForce); }
  int32_t accel() const { return s32_at(car_ + kObjLongAccel); }

  uint32_t car_ = 0;
};

TEST_F(LongSpeed, TheDrivePartSumsTheDriveDragInputAndWall) {
  sh(dynamics_scratch(kI) + kDynSteerCos, 2048);
  sw(dynamics_scratch(kI) + kDynRollingDrag, uint32_t(-100));
  put(kObjTractionForce, 1000);  // turned with the steering: 500
  put(kObjTractionForce + 4, 500);
  sh(car_ + kObjLongForceInput, 50);
  put(kObjLongForceExtra, 25);
  put(kObjLongAccel, 10);
  put(kObjForwardSpeed, 1000);
  run();
  EXPECT_EQ(force(), 900);         // 500 + 500 - 100
  EXPECT_EQ(accel(), 10 + 975);    // 50 + 900 + 25
  EXPECT_EQ(speed(), 1000 + 985);  // the whole accumulated acceleration
}

TEST_F(LongSpeed, ACarAtRestStaysAtRestUnderAnyResistance) {
  for (int32_t braking : {-5000, 5000, INT32_MIN}) {
    put(kObjBrakingForce, braking);
    put(kObjBrakingForce + 4, braking);
    put(kObjLatForce, braking);
    sh(dynamics_scratch(kI) + kDynSteerSin, 2048);
    put(kObjForwardSpeed, 0);
    run();
    EXPECT_EQ(speed(), 0) << braking;
    EXPECT_EQ(force(), 0) << braking;
    EXPECT_EQ(accel(), 0) << braking;
  }
}

TEST_F(LongSpeed, TheResistanceStopsTheCarAtExactly0AndNeverTurnsItBack) {
  const struct {
    int32_t speed, braking, out_speed, out_force, out_accel;
  } cases[] = {
      {1000, -3000, 0, 0, -1000},  // through zero: stopped, -V x step_time / 4,096
      {1000, -1000, 0, 0, -1000},  // to zero exactly
      {1000, -999, 1, -999, -999},
      {1000, 500, 1500, 500, 500},
      {-1000, 400, -600, 400, 400},
      {-1000, 1000, 0, 0, 1000},
      {-1000, 5000, 0, 0, 1000},
  };
  for (const auto& c : cases) {
    put(kObjForwardSpeed, c.speed);
    put(kObjBrakingForce + 4, c.braking);
    put(kObjLongForce, 0);
    put(kObjLongAccel, 0);
    run();
    EXPECT_EQ(speed(), c.out_speed) << c.speed << " " << c.braking;
    EXPECT_EQ(force(), c.out_force) << c.speed << " " << c.braking;
    EXPECT_EQ(accel(), c.out_accel) << c.speed << " " << c.braking;
  }
}

TEST_F(LongSpeed, TheStopTakesTheCarsStepTime) {
  put(kObjStepTime, 2048);
  put(kObjForwardSpeed, 1000);
  put(kObjBrakingForce + 4, -3000);
  run();
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(accel(), -500);
}

TEST_F(LongSpeed, TheDrivePartMayReverseTheCarTheResistanceThenOnlyStopsIt) {
  put(kObjForwardSpeed, 500);
  put(kObjTractionForce + 4, -2000);
  run();
  EXPECT_EQ(speed(), -1500);
  EXPECT_EQ(force(), -2000);
  put(kObjForwardSpeed, 500);
  put(kObjLongForce, 0);
  put(kObjLongAccel, 0);
  put(kObjBrakingForce + 4, 2000);  // would carry -1,500 on to +500
  run();
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(accel(), -2000 + 1500);
}

TEST_F(LongSpeed, TheResistanceTurnsTheFrontAxlesForcesWithTheSteering) {
  sh(dynamics_scratch(kI) + kDynSteerSin, 2048);
  put(kObjBrakingForce, -100);
  put(kObjLatForce, 1000);
  put(kObjCorneringForce, 1000);
  put(kObjForwardSpeed, 5000);
  run();  // G = -100 - 2,048 x 2,000 / 4,096
  EXPECT_EQ(speed(), 3900);
  EXPECT_EQ(force(), -1100);
  EXPECT_EQ(accel(), -1100);
}

TEST_F(LongSpeed, TheProductsWidths) {
  // the turned front drive force on 32 bits: 2^30 x 4,096 keeps nothing
  put(kObjTractionForce, 0x40000000);
  run();
  EXPECT_EQ(force(), 0);
  put(kObjTractionForce, 0);

  // the acceleration on 64 bits: 2^20 x 2^20 / 4,096 = 2^28
  init();
  sw(dynamics_scratch(kI) + kDynInverseMass, 0x100000);
  put(kObjTractionForce + 4, 0x100000);
  sw(kDynamicsStep, 1);
  run();
  EXPECT_EQ(accel(), 1 << 28);
  EXPECT_EQ(speed(), 4096);  // 2^28 / 65,536

  // the resisting acceleration on 32 bits: 2^20 x -2^20 keeps nothing
  init();
  sw(dynamics_scratch(kI) + kDynInverseMass, 0x100000);
  put(kObjBrakingForce + 4, -0x100000);
  put(kObjForwardSpeed, 1000);
  run();
  EXPECT_EQ(speed(), 1000);
  EXPECT_EQ(force(), -0x100000);
  EXPECT_EQ(accel(), 0);

  // the step product on 64 bits: 2^20 x 2^14 / 65,536 = 2^18
  init();
  put(kObjLongAccel, 1 << 20);
  sw(kDynamicsStep, 1 << 14);
  run();
  EXPECT_EQ(speed(), 1 << 18);
}

TEST_F(LongSpeed, TheStepProductsRoundTowardZero) {
  sw(kDynamicsStep, 1);
  put(kObjForwardSpeed, 10);
  put(kObjBrakingForce + 4, -1);
  run();  // v = -1 / 65,536: 0
  EXPECT_EQ(speed(), 10);
  EXPECT_EQ(force(), -1);
  EXPECT_EQ(accel(), -1);
}

}  // namespace
