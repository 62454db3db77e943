// The axles: one axle's slip, both axles' slip, grip and tyre force, the
// slip into the wheel blocks, and the half-step integration of an axle's
// speed, worked out by hand.
#include "axles_test.routines.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

namespace {

using Axles = PhysicsTest;

constexpr uint32_t kI = 2;  // car 2: its own scratch

struct Slip {
  int32_t ratio, sign, regime;
  bool operator==(const Slip&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Slip& s) {
  return os << "ratio " << s.ratio << " sign " << s.sign << " regime " << s.regime;
}

Slip slip_of(int32_t ground, int32_t speed) {
  const uint32_t axle = axle_scratch(kI, 1);
  guest_call(tamain_80059aac, {axle, uint32_t(ground), uint32_t(speed)});
  EXPECT_EQ(s32_at(axle + kAxsSlipAxleSpeed), speed);
  return {s16_at(axle + kAxsSlipRatio), int8_t(lbu(axle + kAxsSlipSign)),
          int8_t(lbu(axle + kAxsSlipRegime))};
}

TEST_F(Axles, TheSlipOfOneAxle) {
  const struct {
    int32_t ground, speed;
    Slip slip;
  } cases[] = {
      {10000, 10000, {0, 1, 1}},
      {1000, 0, {179, -1, -1}},      // standing: 4,096, faded by 1,000 x 4,096 / 22,760 = 179
      {-1000, 1000, {-179, 1, 1}},   // -2 limited to -4,096, faded by the axle's 1,000
      {-600, -600, {0, -1, 1}},
      {0, 0, {0, 0, -1}},
      {0, 568, {0, 1, -1}},          // still standing, faded by the ground's 0
      {0, -568, {0, -1, -1}},
      {30000, 569, {4018, -1, -1}},  // ground faster: 29,431 x 4,096 / 30,000, no fade above 22,760
      {0, 569, {-102, 1, 1}},        // wheels spinning: -4,096, faded by 569: f = 102
      {30000, 60000, {-2048, 1, 1}},
      {60000, 30000, {2048, -1, -1}},
      {-60000, -30000, {2048, 1, -1}},   // backwards, the ground faster
      {-30000, -60000, {-2048, -1, 1}},  // backwards, the wheels overrunning
      {40000, 0x7FFFFFFF, {-4095, 1, 1}},  // -4,095.9 toward zero
  };
  for (const auto& c : cases) EXPECT_EQ(slip_of(c.ground, c.speed), c.slip) << c.ground << " " << c.speed;
}

TEST_F(Axles, TheLimitTakesTheQuotientsLow16Bits) {
  // (-613,400 - 40,960) x 4,096 / 40,960 = -65,436: 100 in 16 bits
  EXPECT_EQ(slip_of(-613400, 40960), (Slip{100, 1, 1}));
  // -35,536: 30,000 in 16 bits, limited to 4,096
  EXPECT_EQ(slip_of(-314400, 40960), (Slip{4096, 1, 1}));
  // -17,749 in 16 bits: limited to -4,096
  EXPECT_EQ(slip_of(-100000, 30000), (Slip{-4096, 1, 1}));
}

class AxleSlipGrip : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    CarSetup s;
    // front grip 2,048 + x / 2 over -4,096 .. 4,096; rear flat 3,000
    s.grip[0] = {{-4096, 4096}, {0, 4096}};
    s.grip[1] = {{-4096, 4096}, {3000, 3000}};
    car_ = build_car(kI, s);
    const int32_t loads[4] = {5000, 3000, 6000, 2000};
    for (uint32_t w = 0; w < kWheels; ++w) sw(obj_wheel(car_, w) + kWbWheelLoad, uint32_t(loads[w]));
  }
  void run(int32_t ground, int32_t front, int32_t rear) {
    sw(dynamics_scratch(kI) + kDynGroundSpeed, uint32_t(ground));
    sw(car_ + kObjAxleSpeed, uint32_t(front));
    sw(car_ + kObjAxleSpeed + 4, uint32_t(rear));
    guest_call(tamain_8005a748, {car_, kI});
  }
  uint32_t car_ = 0;
};

TEST_F(AxleSlipGrip, TheSlipGoesToTheWheelsAndTheGripMakesTheForceOfTheAxlesLoad) {
  run(10000, 10000, 60000);
  const uint32_t x = dynamics_scratch(kI);
  EXPECT_EQ(s32_at(x + kDynSlipGroundSpeed), 10000);
  // front: no slip, sign 1, overrunning: grip 2,048 x 8,000 / 4,096 as traction
  EXPECT_EQ(s16_at(axle_scratch(kI, 0) + kAxsGripFactor), 2048);
  EXPECT_EQ(s32_at(axle_scratch(kI, 0) + kAxsTractionForce), 4000);
  EXPECT_EQ(s32_at(axle_scratch(kI, 0) + kAxsBrakingForce), 0);
  // rear: (10,000 - 60,000) / 60,000 x 4,096 = -3,413; the flat curve's cut
  // products give 4,096 x (500 + 5,499) / 8,192 = 2,999, x 8,000 / 4,096
  EXPECT_EQ(s16_at(axle_scratch(kI, 1) + kAxsSlipRatio), -3413);
  EXPECT_EQ(s32_at(axle_scratch(kI, 1) + kAxsTractionForce), 5857);
  EXPECT_EQ(s32_at(axle_scratch(kI, 1) + kAxsBrakingForce), 0);
  const int32_t slips[4] = {0, 0, -3413, -3413};
  for (uint32_t w = 0; w < kWheels; ++w) EXPECT_EQ(s16_at(obj_wheel(car_, w) + kWbWheelSlip), slips[w]);
  EXPECT_EQ(s32_at(car_ + kObjTractionForce), 4000);
  EXPECT_EQ(s32_at(car_ + kObjTractionForce + 4), 5857);
  EXPECT_EQ(s32_at(car_ + kObjBrakingForce), 0);
  EXPECT_EQ(s32_at(car_ + kObjBrakingForce + 4), 0);
}

TEST_F(AxleSlipGrip, TheGroundOverrunningTheWheelsBrakesAndANegativeSignNegates) {
  run(60000, 30000, -30000);
  // front: (60,000 - 30,000) / 60,000 = 2,048, sign -1, regime -1: grip
  // 3,072 x 8,000 / 4,096 = 6,000, negated, as braking
  EXPECT_EQ(s16_at(axle_scratch(kI, 0) + kAxsSlipRatio), 2048);
  EXPECT_EQ(s32_at(axle_scratch(kI, 0) + kAxsTractionForce), 0);
  EXPECT_EQ(s32_at(axle_scratch(kI, 0) + kAxsBrakingForce), -6000);
  // rear turning backwards under a forward ground: (60,000 + 30,000) / -30,000
  // = -12,288 limited to -4,096, sign -1, regime 1: 3,000 x 8,000 / 4,096, negated
  EXPECT_EQ(s16_at(axle_scratch(kI, 1) + kAxsSlipRatio), -4096);
  EXPECT_EQ(s32_at(axle_scratch(kI, 1) + kAxsTractionForce), -5859);
  EXPECT_EQ(s32_at(axle_scratch(kI, 1) + kAxsBrakingForce), 0);
  EXPECT_EQ(s32_at(car_ + kObjBrakingForce), -6000);
  EXPECT_EQ(s32_at(car_ + kObjTractionForce + 4), -5859);
}

TEST_F(AxleSlipGrip, TheGripCurvesAreAskedWithTheAxlesSlip) {
  StandIn grip(TA_SLOT(tamain_80067d10), 1000);
  run(60000, 30000, 60000);
  ASSERT_EQ(grip.calls().size(), 2u);
  EXPECT_EQ(grip.calls()[0][0], car_ + kObjGripCurve);
  EXPECT_EQ(grip.calls()[0][1], 2048u);
  EXPECT_EQ(grip.calls()[1][0], car_ + kObjGripCurve + kObjGripCurveStride);
  EXPECT_EQ(grip.calls()[1][1], 0u);
  EXPECT_EQ(s32_at(axle_scratch(kI, 1) + kAxsTractionForce), 1953);  // 1,000 x 8,000 / 4,096
}

TEST_F(Axles, TheSlipBytesAreTheRatioBy32WithinASignedByte) {
  const uint32_t car = build_car(kI, CarSetup{});
  const struct {
    int32_t ratio;
    uint32_t magnitude;
    int32_t byte;
  } cases[] = {
      {4096, 4096, 127},  {-4096, 4096, -128}, {-31, 31, 0},     {-32, 32, -1},
      {31, 31, 0},        {4095, 4095, 127},   {-4127, 4127, -128}, {-4128, 4128, -128},
      {0, 0, 0},          {-32768, 32768, -128}, {32767, 32767, 127},
  };
  for (const auto& c : cases) {
    sh(axle_scratch(kI, 0) + kAxsSlipRatio, uint32_t(c.ratio));
    sh(axle_scratch(kI, 1) + kAxsSlipRatio, uint32_t(-c.ratio));
    guest_call(tamain_8005ad24, {car, kI});
    for (uint32_t w = 0; w < 2; ++w) {
      EXPECT_EQ(lhu(obj_wheel(car, w) + kWbSlipMagnitude), c.magnitude) << c.ratio;
      EXPECT_EQ(int8_t(lbu(obj_wheel(car, w) + kWbSlipByte)), c.byte) << c.ratio;
    }
    if (c.ratio == -32768) continue;  // its negation is itself
    const int32_t back = -c.ratio;
    const int32_t byte = back / 32 > 127 ? 127 : back / 32 < -128 ? -128 : back / 32;
    for (uint32_t w = 2; w < 4; ++w) {
      EXPECT_EQ(lhu(obj_wheel(car, w) + kWbSlipMagnitude), c.magnitude) << -c.ratio;
      EXPECT_EQ(int8_t(lbu(obj_wheel(car, w) + kWbSlipByte)), byte) << -c.ratio;
    }
  }
}

// One axle of car 2 on its own: the rear in first gear, radius 2,048.
class AxleSpeed : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    CarSetup s;
    s.wheel_radius[1] = 2048;
    s.axle_inertia[1] = 50;
    s.gear_torque_ratio[1] = 4096;
    s.gear_drive_gain[1] = 40;
    car_ = build_car(kI, s);
    sb(car_ + kObjGear, 1);
    sw(car_ + kObjAxleSpeed, 0x5555);  // the other axle is left alone
  }
  int32_t run(uint32_t roles, int32_t speed, int32_t h = 2184) {
    sb(car_ + kObjAxleDrive + 1, roles);
    sw(car_ + kObjAxleSpeed + 4, uint32_t(speed));
    sw(kDynamicsStep, uint32_t(h));
    guest_call(tamain_8005ae48, {car_, kI, 1});
    EXPECT_EQ(lw(car_ + kObjAxleSpeed), 0x5555u);
    return s32_at(car_ + kObjAxleSpeed + 4);
  }
  void forces(int32_t drive, int32_t brake, int32_t traction, int32_t braking) {
    const uint32_t a = axle_scratch(kI, 1);
    sw(a + kAxsDriveTorque, uint32_t(drive));
    sw(a + kAxsBrakeTorque, uint32_t(brake));
    sw(a + kAxsTractionForce, uint32_t(traction));
    sw(a + kAxsBrakingForce, uint32_t(braking));
  }
  uint32_t car_ = 0;
};

TEST_F(AxleSpeed, TheDriveTurnsTheAxleAgainstItsTyre) {
  forces(3000, 0, 1000, 0);
  // T = -1,000 x 2,048 / 4,096 + 3,000 = 2,500; q = 2,500; a = 40 x 2,560,000
  // / 4,096 = 25,000; x = 2,184 x 25,000 / 65,536 = 833; 833 x 2,048 / 4,096 = 416
  EXPECT_EQ(run(kAxleDriven, 1000), 1416);
  // coupled: a = 2,500 x 4,096 / 50 = 204,800; x = 6,825; + 3,412
  EXPECT_EQ(run(kAxleCoupled, 1000), 4412);
  EXPECT_EQ(run(kAxleDriven | kAxleCoupled, 1000), 1416);  // the driven form wins
  forces(0, 0, -500, -500);  // the tyre alone: T = 500
  EXPECT_EQ(run(kAxleCoupled, 0), 682);  // a = 40,960; x = 1,365; 682
}

TEST_F(AxleSpeed, AFreeAxleKeepsItsSpeed) {
  forces(3000, 0, 1000, 2000);
  for (uint32_t roles : {0u, 0x01u, 0xF1u}) EXPECT_EQ(run(roles, 1234), 1234) << roles;
}

TEST_F(AxleSpeed, TheBrakeStopsTheAxleAtZeroAndNeverTurnsItBack) {
  // q = 1,000; a = 81,920; x = 2,730; d = 1,365
  forces(0, 1000, 0, 0);
  const struct {
    int32_t speed, after;
  } cases[] = {{2000, 635}, {-2000, -635}, {1365, 0}, {1000, 0}, {-1000, 0}, {1, 0}, {-1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(run(kAxleBraked, c.speed), c.after) << c.speed;
}

TEST_F(AxleSpeed, TheBrakeFollowsTheDrive) {
  forces(3000, 1000, 1000, 0);
  EXPECT_EQ(run(kAxleDriven | kAxleBraked, 1000), 1416 - 1365);
  EXPECT_EQ(run(kAxleDriven | kAxleBraked, -1400), 0);  // -984 after the drive, then + 1,365
}

TEST_F(AxleSpeed, AZeroHalfStepChangesNothing) {
  forces(3000, 1000, 1000, 0);
  for (uint32_t roles : {kAxleDriven, kAxleCoupled, kAxleBraked, kAxleDriven | kAxleBraked})
    EXPECT_EQ(run(roles, 1000, 0), 1000) << roles;
}

TEST_F(AxleSpeed, AZeroDivisorGivesNoChange) {
  forces(3000, 1000, 1000, 0);
  sw(car_ + kObjGearTorqueRatio + 4, 0);
  EXPECT_EQ(run(kAxleDriven | kAxleBraked, 1000), 1000);
  sw(car_ + kObjGearTorqueRatio + 4, 4096);
  sh(car_ + kObjAxleInertia + 2, 0);
  EXPECT_EQ(run(kAxleCoupled | kAxleBraked, 1000), 1000);
}

}  // namespace
