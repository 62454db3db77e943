// The wheel ground passes and the body attitude pass on cases worked out by
// hand: where the wheels lie, the speed weight's limit, a wheel without
// ground, the bump, the smoothing; the attitude's stages in their order with
// the countdown's gate, the follow yaw across the seam, the ground plane at
// the centre of mass, and the rotation calls' stack angles. The sine and
// arc-tangent tables are the kit's synthetic ones.
#include "game/common/cars/race_entry.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "ground_attitude_test.routines.h"
#include "tests/game/tamain/physics/body_kit.h"

#include <string>
#include <vector>

namespace {

class WheelGround : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    car_ = clear_car(0);
  }
  static void place() { guest_call(tamain_8005f6fc, {kCars, 1}); }
  static void ground() { guest_call(tamain_8005fafc, {kCars, 1}); }
  // Wheel w's answer: kind, value A, value B, height (course units).
  static void answer(uint32_t w, uint32_t kind, uint32_t a, uint32_t b, uint32_t height) {
    const uint32_t q = wheel_query(0, w);
    sb(q + kPosSurfaceKind, kind);
    sb(q + kPosSurfaceA, a);
    sb(q + kPosSurfaceB, b);
    sw(q + kPosHeight, height);
  }
  uint32_t wheel(uint32_t w) const { return obj_wheel(car_, w); }
  uint32_t car_ = 0;
};

TEST_F(WheelGround, ACarFacingAlongTheSecondAxisHasItsWheelsAroundIt) {
  put_s16(car_ + kObjAxisLong, {0, 4096, 0});  // forward along the second ground axis
  put_s16(car_ + kObjAxisLat, {4096, 0, 0});
  sh(car_ + kObjFrontAxleArm, 1300);
  sh(car_ + kObjRearAxleArm, 1100);
  sh(car_ + kObjFrontHalfTrack, 700);
  sh(car_ + kObjRearHalfTrack, 720);
  put_s32(car_ + kObjPosition, {1000, 2000, 300});
  sw(car_ + kObjSectionIndex, 0x12345);
  for (uint32_t w = 0; w < kWheels; ++w) sh(wheel(w) + kWbHeightOffset, 10 * w);
  sw(wheel_query(0, 2), 0xA5A5A5A5);
  sw(wheel_query(0, 2) + kPosHeight, 0xA5A5A5A5);
  place();
  // wheels 0 and 2 on the negative lateral side, 0 and 1 ahead
  const int16_t a[4] = {-700, 700, -720, 720}, b[4] = {1300, 1300, -1100, -1100};
  for (uint32_t w = 0; w < kWheels; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(s16_at(wheel(w) + kWbGroundOffsetA), a[w]);
    EXPECT_EQ(s16_at(wheel(w) + kWbGroundOffsetB), b[w]);
    const uint32_t q = wheel_query(0, w);
    EXPECT_EQ(lhu(q + kPosSection), 0x2345u);  // the low 16 bits as the hint
    EXPECT_EQ(s32_at(q + kPosPoint), 16 * (1000 + a[w]));
    EXPECT_EQ(s32_at(q + kPosPoint + 4), 16 * (300 + 10 * int32_t(w)));
    EXPECT_EQ(s32_at(q + kPosPoint + 8), 16 * (2000 + b[w]));
  }
  EXPECT_EQ(lw(wheel_query(0, 2)), 0xA5A5A5A5u);  // the answer fields are the lookup's
  EXPECT_EQ(lw(wheel_query(0, 2) + kPosHeight), 0xA5A5A5A5u);
}

TEST_F(WheelGround, TheSpeedWeightIsLimitedFrom204651) {
  const struct {
    int32_t forward, side;
    int16_t weight;
  } cases[] = {
      {0, 0, 0},                // at rest
      {204000, 0, 4083},        // 82 x 204,000 / 4,096 = 4,083.98
      {204650, 0, 4096},        // 4,096.99: not yet limited
      {204651, 0, 4096},        // 4,097.02: limited
      {-204651, 0, 4096},       // the magnitude counts
      {100000, -150000, 4003},  // 100,000 + 150,000 - 50,000 = 200,000
      {1000000000, 0, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forward);
    sw(car_ + kObjForwardSpeed, uint32_t(c.forward));
    sw(car_ + kObjSideSpeed, uint32_t(c.side));   // front axle
    sw(car_ + kObjSideSpeed + 4, 0);               // rear axle
    place();
    EXPECT_EQ(s16_at(wheel(0) + kWbSpeedWeight), c.weight);
    EXPECT_EQ(s16_at(wheel(1) + kWbSpeedWeight), c.weight);
  }
  // the rear wheels take the rear axle's side speed: 100,000 alone
  sw(car_ + kObjForwardSpeed, 100000);
  sw(car_ + kObjSideSpeed, uint32_t(-150000));
  place();
  EXPECT_EQ(s16_at(wheel(0) + kWbSpeedWeight), 4003);
  EXPECT_EQ(s16_at(wheel(3) + kWbSpeedWeight), 2001);  // 82 x 100,000 / 4,096 = 2,001.95
}

TEST_F(WheelGround, AWheelWithoutGroundKeepsItsHeightClassAndBumpAndIsNotCounted) {
  sh(kBumpStrength + 2 * 3, 2000);
  for (uint32_t w = 0; w < kWheels; ++w) {
    sw(wheel(w) + kWbGroundHeight, 4000);
    sb(wheel(w) + kWbDragClass, 3);
    sb(wheel(w) + kWbSurfaceByte, 9);
    sh(wheel(w) + kWbSurfaceBump, 55);
    sh(wheel(w) + kWbSpeedWeight, 4096);
  }
  sw(wheel_query(0, 0) + kPosSection, 7);
  answer(0, 1, 2, 0, 0x100);          // ground: 16 units under wheel 0
  answer(1, 5, 6, 2, kNoSurface);     // none, though it says off the road
  answer(2, 2, 0, 0, 0x7fff0000);     // a height like any other
  answer(3, 4, 4, 0, kNoSurface);
  sb(car_ + kObjStatusFlags, 0x10 | 0x01);
  ground();
  EXPECT_EQ(s32_at(car_ + kObjSectionIndex), 7);
  EXPECT_EQ(s32_at(wheel(0) + kWbGroundHeight), 1012);  // 4,000 / 4 + 16 x 3 / 4
  EXPECT_EQ(lbu(wheel(0) + kWbDragClass), 1u);
  EXPECT_EQ(lbu(wheel(0) + kWbSurfaceByte), 2u);
  EXPECT_EQ(s16_at(wheel(0) + kWbSurfaceBump), 0);      // kind 1's strength is 0
  for (uint32_t w : {1u, 3u}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(s32_at(wheel(w) + kWbGroundHeight), 4000);
    EXPECT_EQ(lbu(wheel(w) + kWbDragClass), 3u);
    EXPECT_EQ(lbu(wheel(w) + kWbSurfaceByte), 9u);
    EXPECT_EQ(s16_at(wheel(w) + kWbSurfaceBump), 55);
  }
  // 0x7fff0000 is ground at 0x7fff000 units: 1,000 + 3 / 4 of it
  EXPECT_EQ(s32_at(wheel(2) + kWbGroundHeight), 1000 + 0x7fff000 / 4 * 3);
  EXPECT_EQ(lbu(car_ + kObjStatusFlags), 0x01u);  // wheel 1's off-road flag did not count

  answer(2, 2, 0, 2, 0);
  ground();
  EXPECT_EQ(lbu(car_ + kObjStatusFlags), 0x11u);
}

TEST_F(WheelGround, TheBumpFromTheSurfacesStrengthThePhaseAndTheSpeedWeight) {
  sh(kBumpStrength + 2 * 2, 2048);
  sh(kBumpStrength + 2 * 6, 0);
  sh(wheel(0) + kWbSpeedWeight, 4096);
  sh(wheel(1) + kWbSpeedWeight, 4096);
  for (uint32_t w = 0; w < 2; ++w) {
    answer(w, w == 0 ? 2 : 6, 0, 0, 0);
    // bits 4-12 of the first coordinate: entry 256 of the sine; of the
    // second: entry 0 of the cosine part; the other bits do not count
    sw(wheel_query(0, w) + kPosPoint, 0x200 | 0xF000E00F);
    sw(wheel_query(0, w) + kPosPoint + 8, 0xFFFFE00F);
  }
  answer(2, 0, 0, 0, kNoSurface);
  answer(3, 0, 0, 0, kNoSurface);
  ground();
  // s = 1,567 + 4,096; t = 5,663 / 8 = 707; u = 707; 2,048 x 707 / 4,096
  EXPECT_EQ(s16_at(wheel(0) + kWbSurfaceBump), 353);
  EXPECT_EQ(s16_at(wheel(1) + kWbSurfaceBump), 0);  // strength 0, whatever the phase

  sh(wheel(0) + kWbSpeedWeight, 0);
  ground();
  EXPECT_EQ(s16_at(wheel(0) + kWbSurfaceBump), 0);  // at a standstill
}

TEST_F(WheelGround, TheLookupsRunCarByCarWheelByWheel) {
  StandIn lookup(TA_SLOT(tamain_80025a2c));
  guest_call(tamain_8005fa64, {kCars, 2});
  ASSERT_EQ(lookup.calls().size(), 8u);
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lookup.calls()[k][0], wheel_query(k / 4, k % 4));
  guest_call(tamain_8005fa64, {kCars, 0});
  EXPECT_EQ(lookup.calls().size(), 8u);
}

// --- The body attitude pass -------------------------------------------------

class Attitude : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    for (uint32_t i = 0; i < 6; ++i) clear_car(i);
    sb(kFollowYawIndex, 1);
    sw(kFollowYawStiffness + 4, 4096);
    sw(kFollowYawDamping + 4, 0);
  }
  static void run(uint32_t n) { guest_call(tamain_8005284c, {kCars, n}); }
};

TEST_F(Attitude, TheStagesInTheirOrderAndTheCountdownSkipsOnlyTheSuspension) {
  std::vector<std::string> order;
  std::vector<uint32_t> steps;
  auto log = [&](const char* name) {
    return [&order, name](CPU*) { order.push_back(name); };
  };
  StandIn suspension(TA_SLOT(tamain_80060054), log("suspension"));
  StandIn effects(TA_SLOT(tamain_800664ac), [&](CPU*) {
    order.push_back("effects");
    steps.push_back(lw(kDynamicsStep));
  });
  StandIn vectors(TA_SLOT(tamain_8005f504), log("vectors"));
  StandIn axes(TA_SLOT(tamain_8005efc8), log("axes"));
  StandIn readouts(TA_SLOT(tamain_80065f2c), [&](CPU*) {
    order.push_back("readouts");
    steps.push_back(lw(kDynamicsStep));
  });
  for (uint32_t i = 0; i < 2; ++i) sw(car_object(i) + kObjStepTime, 1000 + i);
  for (int16_t countdown : {0, 3}) {
    SCOPED_TRACE(countdown);
    order.clear(), steps.clear();
    sh(kStartCount, uint32_t(countdown));
    run(2);
    std::vector<std::string> want = {"effects", "effects", "vectors", "vectors",
                                     "axes",    "axes",    "axes",    "axes",   "readouts"};
    if (countdown == 0) want.insert(want.begin(), "suspension");
    EXPECT_EQ(order, want);
    // each car's effects on its own step; the readouts on the last car's
    EXPECT_EQ(steps, (std::vector<uint32_t>{1000, 1001, 1001}));
  }
  EXPECT_EQ(suspension.calls()[0][0], kCars);
  EXPECT_EQ(suspension.calls()[0][1], 2u);
  EXPECT_EQ(effects.calls()[1][0], car_object(1));
  EXPECT_EQ(vectors.calls()[1][0], car_object(1));
  EXPECT_EQ(readouts.calls()[0][1], 2u);

  // no cars: the suspension and the readouts are still called, with 0
  order.clear();
  sh(kStartCount, 0);
  run(0);
  EXPECT_EQ(order, (std::vector<std::string>{"suspension", "readouts"}));
  EXPECT_EQ(readouts.calls().back()[1], 0u);
}

TEST_F(Attitude, TheRotationsTakeTheirLastTwoAnglesOnTheStack) {
  StandIn suspension(TA_SLOT(tamain_80060054)), effects(TA_SLOT(tamain_800664ac));
  StandIn vectors(TA_SLOT(tamain_8005f504)), readouts(TA_SLOT(tamain_80065f2c));
  StandIn axes(TA_SLOT(tamain_8005efc8));
  StandIn angle(TA_SLOT(tamain_8007176c), [](CPU* cpu) { cpu->v0() = cpu->a0() == 0 ? 0xFFFFFF9Cu : 77; });
  const uint32_t car = car_object(0);
  sh(car + kObjBodyPitch, uint32_t(-300));
  sh(car + kObjBodyRoll, 200);
  sh(car + kObjBodyYaw, uint32_t(-1500));
  for (uint32_t w = 0; w < kWheels; ++w) sw(obj_wheel(car, w) + kWbGroundHeight, w < 2 ? 500 : 300);
  sh(car + kObjWheelbase, 4000);
  run(1);
  ASSERT_EQ(axes.calls().size(), 2u);
  const auto& body = axes.calls()[0];
  EXPECT_EQ(body[0], car + kObjAxisLong);
  EXPECT_EQ(body[1], car + kObjAxisLat);
  EXPECT_EQ(body[2], car + kObjAxisUp);
  EXPECT_EQ(int32_t(body[3]), -300);
  EXPECT_EQ(int32_t(body[4]), 200);   // the fifth argument, at sp + 16
  EXPECT_EQ(int32_t(body[5]), -1500); // the sixth
  const auto& ground = axes.calls()[1];
  EXPECT_EQ(ground[0], car + kObjGroundAxisLong);
  EXPECT_EQ(ground[1], car + kObjGroundAxisLat);
  EXPECT_EQ(ground[2], car + kObjGroundAxisUp);
  EXPECT_EQ(int32_t(ground[3]), 77);    // ground_pitch: the angle of (200, 4,000)
  EXPECT_EQ(int32_t(ground[4]), -100);  // ground_roll, sign-extended
  EXPECT_EQ(int32_t(ground[5]), -1500);
  EXPECT_EQ(int32_t(angle.calls()[0][0]), 200);
  EXPECT_EQ(int32_t(angle.calls()[0][1]), 4000);
}

TEST_F(Attitude, TheFollowYawCrossesTheSeamWithoutAJump) {
  StandIn suspension(TA_SLOT(tamain_80060054)), effects(TA_SLOT(tamain_800664ac));
  StandIn vectors(TA_SLOT(tamain_8005f504)), readouts(TA_SLOT(tamain_80065f2c));
  const uint32_t car = car_object(0);
  sw(car + kObjStepTime, 65536);  // a whole second, so the step shows itself
  const struct {
    int16_t body, follow, rate;
    int16_t follow_after, rate_after, lag;
  } cases[] = {
      // e = -16: the short way across the seam; rate -16, follow -2,056 wrapped
      {2040, -2040, 0, 2040, -16, 0},
      // equal and at rest: nothing moves
      {700, 700, 0, 700, 0, 0},
      // e = 100; rate 5 + 100 = 105; follow 105 on
      {100, 0, 5, 105, 105, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    sh(car + kObjBodyYaw, uint32_t(c.body));
    sh(car + kObjFollowYaw, uint32_t(c.follow));
    sh(car + kObjFollowYawRate, uint32_t(c.rate));
    run(1);
    EXPECT_EQ(s16_at(car + kObjFollowYaw), c.follow_after);
    EXPECT_EQ(s16_at(car + kObjFollowYawRate), c.rate_after);
    EXPECT_EQ(s16_at(car + kObjYawLag), c.lag);
  }
  // table 0 when the index byte says so: stiffness 0, damping 4,096
  sb(kFollowYawIndex, 0);
  sw(kFollowYawStiffness, 0);
  sw(kFollowYawDamping, 4096);
  sh(car + kObjBodyYaw, 100);
  sh(car + kObjFollowYaw, 0);
  sh(car + kObjFollowYawRate, 40);
  run(1);
  EXPECT_EQ(s16_at(car + kObjFollowYawRate), 0);  // 40 - 40
  EXPECT_EQ(s16_at(car + kObjFollowYaw), 0);
}

TEST_F(Attitude, TheGroundPlaneAtTheCentreOfMass) {
  StandIn suspension(TA_SLOT(tamain_80060054)), effects(TA_SLOT(tamain_800664ac));
  StandIn vectors(TA_SLOT(tamain_8005f504)), readouts(TA_SLOT(tamain_80065f2c));
  StandIn angle(TA_SLOT(tamain_8007176c));
  const uint32_t car = car_object(0);
  put_s32(car + kObjPosition, {-5, 6, 7});
  sh(car + kObjWheelbase, 4000);
  sh(car + kObjTrackWidth, 2400);
  const struct {
    int32_t z[4];
    int16_t cg;
    int32_t height, pitch_arg, roll_arg;
  } cases[] = {
      {{250, 250, 250, 250}, 1234, 250, 0, 0},         // level: both angles of a null height
      {{100, 300, 1000, 3000}, 0, 200, -1800, -200},   // the front mean
      {{100, 300, 1000, 3000}, 4096, 2000, -1800, -2000},  // the rear mean
      {{100, 300, 1000, 3000}, 2048, 1100, -1800, -1100},  // left 550, right 1,650
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cg);
    for (uint32_t w = 0; w < kWheels; ++w) sw(obj_wheel(car, w) + kWbGroundHeight, uint32_t(c.z[w]));
    sh(car + kObjCgFraction, uint32_t(c.cg));
    const size_t before = angle.calls().size();
    run(1);
    EXPECT_EQ(s32_at(car + kObjGroundPoint), -5);
    EXPECT_EQ(s32_at(car + kObjGroundPoint + 4), 6);
    EXPECT_EQ(s32_at(car + kObjGroundPoint + 8), c.height);
    ASSERT_EQ(angle.calls().size(), before + 2);
    EXPECT_EQ(int32_t(angle.calls()[before][0]), c.pitch_arg);
    EXPECT_EQ(angle.calls()[before][1], 4000u);
    EXPECT_EQ(int32_t(angle.calls()[before + 1][0]), c.roll_arg);
    EXPECT_EQ(angle.calls()[before + 1][1], 2400u);
  }
}

}  // namespace
