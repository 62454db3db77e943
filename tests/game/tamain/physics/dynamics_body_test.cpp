// The dynamics body's schedule: every stage in a stand-in that records the
// stage, the car and the step word it was called with; the rolling drag,
// the overshoot clamp after each half step, and the entry stub's choice
// between the race enhancements' hook and the body alone.
#include "dynamics_body_test.routines.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "settings/config.h"
#include "runtime/services.h"
#include "tests/game/tamain/car_builder.h"

#include <memory>
#include <vector>

namespace {

// The stages by a letter of their own, in the order the body first runs them.
enum Stage : char {
  kDriveTrain = 'D',   // tamain_80059cf8
  kWallForce = 'W',    // tamain_8005b75c
  kSlip = 'S',         // tamain_8005a748
  kHalfStep = 'H',     // tamain_8005ae48, axle in a2
  kSlipBytes = 'B',    // tamain_8005ad24
  kLoadCurves = 'L',   // tamain_8005bdb4
  kCornering = 'C',    // tamain_8005c624
  kSideSlip = 'X',     // tamain_8005cd24
  kSpeed = 'V',        // tamain_8005bb1c
  kGears = 'G',        // tamain_8005b438
  kYaw = 'Y',          // tamain_8005d0dc
  kVelocity = 'I',     // tamain_8005d440
  kWheelWork = 'K',    // tamain_8005d6e0
};

struct Seen {
  char stage;
  uint32_t car;
  int32_t step;
  uint32_t axle = 0;  // a2 of the half steps
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.stage << " car " << s.car << " step " << s.step << " axle " << s.axle;
}

uint32_t car_of(uint32_t object) { return (object - kCars - kCarObject) / kCarSize; }

// Every stage on a stand-in appending to `seen`; `also` runs after the
// recording where a test gives it.
class Stages {
 public:
  using Act = std::function<void(CPU*)>;
  explicit Stages(std::vector<Seen>& seen) : seen_(seen) {
    add(TA_SLOT(tamain_80059cf8), kDriveTrain);
    add(TA_SLOT(tamain_8005b75c), kWallForce);
    add(TA_SLOT(tamain_8005a748), kSlip);
    add(TA_SLOT(tamain_8005ae48), kHalfStep);
    add(TA_SLOT(tamain_8005ad24), kSlipBytes);
    add(TA_SLOT(tamain_8005bdb4), kLoadCurves);
    add(TA_SLOT(tamain_8005c624), kCornering);
    add(TA_SLOT(tamain_8005cd24), kSideSlip);
    add(TA_SLOT(tamain_8005bb1c), kSpeed);
    add(TA_SLOT(tamain_8005b438), kGears);
    add(TA_SLOT(tamain_8005d0dc), kYaw);
    add(TA_SLOT(tamain_8005d440), kVelocity);
    add(TA_SLOT(tamain_8005d6e0), kWheelWork);
  }
  void on(Stage s, Act act) { acts_[s] = std::move(act); }

 private:
  void add(NativeFn& slot, Stage s) {
    ins_.push_back(std::make_unique<StandIn>(slot, [this, s](CPU* cpu) {
      seen_.push_back({s, car_of(cpu->a0()), int32_t(lw(kDynamicsStep)),
                       s == kHalfStep ? cpu->a2() : 0});
      if (acts_[s]) acts_[s](cpu);
    }));
  }
  std::vector<Seen>& seen_;
  std::vector<std::unique_ptr<StandIn>> ins_;
  Act acts_[128];
};

class DynamicsBody : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    stages_ = std::make_unique<Stages>(seen_);
    for (uint32_t i = 0; i < 2; ++i) build_car(i, CarSetup{});
    sw(kWorkLimit, 1);
  }
  void run(int32_t count) { guest_call(tamain_8005dc38_orig, {kCars, uint32_t(count)}); }
  std::vector<Seen> seen_;
  std::unique_ptr<Stages> stages_;
  StandIn drag_curve_{TA_SLOT(tamain_80058bfc), 1000};
};

TEST_F(DynamicsBody, EveryStageRunsForAllCarsBeforeTheNextWithItsStepWord) {
  sw(car_object(0) + kObjStepTime, 5);
  sw(car_object(1) + kObjStepTime, uint32_t(-5));
  run(2);
  const std::vector<Seen> want = {
      {kDriveTrain, 0, 5},  {kWallForce, 0, 5},   {kDriveTrain, 1, -5}, {kWallForce, 1, -5},
      {kSlip, 0, -5},       {kSlip, 1, -5},       // no step word of their own
      {kHalfStep, 0, 2, 0}, {kHalfStep, 0, 2, 1}, {kHalfStep, 1, -3, 0}, {kHalfStep, 1, -3, 1},
      {kSlip, 0, -3},       {kSlip, 1, -3},
      {kSlipBytes, 0, 5},   {kSlipBytes, 1, -5},  {kLoadCurves, 0, 5}, {kLoadCurves, 1, -5},
      {kCornering, 0, 5},   {kCornering, 1, -5},  {kSideSlip, 0, 5},   {kSideSlip, 1, -5},
      {kSpeed, 0, 5},       {kSpeed, 1, -5},
      {kHalfStep, 0, 3, 0}, {kHalfStep, 0, 3, 1}, {kHalfStep, 1, -2, 0}, {kHalfStep, 1, -2, 1},
      {kGears, 0, 5},       {kGears, 1, -5},      {kYaw, 0, 5},        {kYaw, 1, -5},
      {kVelocity, 0, 5},    {kVelocity, 1, -5},   {kWheelWork, 0, 5},  {kWheelWork, 1, -5},
  };
  EXPECT_EQ(seen_, want);
  EXPECT_TRUE(drag_curve_.calls().empty());  // both cars stand
}

TEST_F(DynamicsBody, TheStagesThatTakeTheCarIndexGetIt) {
  int calls = 0;
  for (Stage s : {kDriveTrain, kWallForce, kSlip, kHalfStep, kSlipBytes, kSideSlip, kSpeed, kGears, kYaw})
    stages_->on(s, [&calls, s](CPU* cpu) {
      ++calls;
      EXPECT_EQ(cpu->a1(), car_of(cpu->a0())) << s;
    });
  run(2);
  EXPECT_EQ(calls, 2 * 13);  // the slip twice and the half steps four times a car
}

TEST_F(DynamicsBody, NoCarsRunNothingNotEvenTheWheelWork) {
  for (int32_t count : {0, -1, int32_t(0x80000000)}) {
    run(count);
    EXPECT_TRUE(seen_.empty()) << count;
  }
  EXPECT_TRUE(drag_curve_.calls().empty());
}

TEST_F(DynamicsBody, TheWheelWorkRunsOnlyWithItsEnableWordAndNotForACarOffTheSurface) {
  sw(kWorkLimit, 0);
  run(2);
  for (const Seen& s : seen_) EXPECT_NE(s.stage, kWheelWork);
  EXPECT_EQ(seen_.back().stage, kVelocity);

  seen_.clear();
  sw(kWorkLimit, 0x80000000);
  sb(car_object(0) + kObjStatusFlags, kStatusOffSurface | 0x01);
  sb(car_object(1) + kObjStatusFlags, 0xEF);  // every other bit
  run(2);
  std::vector<uint32_t> work;
  for (const Seen& s : seen_)
    if (s.stage == kWheelWork) work.push_back(s.car);
  EXPECT_EQ(work, std::vector<uint32_t>{1});
}

TEST_F(DynamicsBody, SteerSineAndCosineComeFromTheTableByTheAnglesLow12Bits) {
  sh(kSine + 2 * 0x234, 1111);
  sh(kSine + 2 * (0x234 + 1024), uint32_t(-2222));
  sh(car_object(1) + kObjSteerAngle, 0xF234);
  run(2);
  EXPECT_EQ(s16_at(dynamics_scratch(1) + kDynSteerSin), 1111);
  EXPECT_EQ(s16_at(dynamics_scratch(1) + kDynSteerCos), -2222);
  EXPECT_EQ(s16_at(dynamics_scratch(0) + kDynSteerSin), 0);  // angle 0
  EXPECT_EQ(s16_at(dynamics_scratch(0) + kDynSteerCos), 4096);
}

TEST_F(DynamicsBody, TheFourAccumulatorsAreClearedAfterTheDriveTrainAndBeforeTheWallForce) {
  const uint32_t car = car_object(0);
  const uint32_t fields[4] = {kObjLongAccel, kObjLongForceExtra, kObjLatForceExtra, kObjLongForce};
  for (uint32_t at : fields) sw(car + at, 77);
  std::vector<uint32_t> at_drive, at_wall;
  stages_->on(kDriveTrain, [&](CPU* cpu) {
    for (uint32_t at : fields) at_drive.push_back(lw(cpu->a0() + at));
  });
  stages_->on(kWallForce, [&](CPU* cpu) {
    for (uint32_t at : fields) at_wall.push_back(lw(cpu->a0() + at));
  });
  run(1);
  EXPECT_EQ(at_drive, std::vector<uint32_t>(4, 77));
  EXPECT_EQ(at_wall, std::vector<uint32_t>(4, 0));
}

// Contact weights of 5,000 on surfaces of drag factor 1.5: w = 4 x 7,500.
void drag_surface(uint32_t car) {
  sw(kParamDragFactors + 4 * 3, 6144);
  for (uint32_t w = 0; w < kWheels; ++w) {
    sw(obj_wheel(car, w) + kWbContactWeight, 5000);
    sb(obj_wheel(car, w) + kWbDragClass, 3);
  }
}

TEST_F(DynamicsBody, TheRollingDragOpposesTheMotion) {
  const uint32_t car = car_object(0);
  drag_surface(car);
  drag_curve_.result = 1001;
  const struct {
    int32_t speed, drag;
  } cases[] = {
      {0, 0},            // the curve is not read
      {50000, -7331},    // -1,001 x 30,000 / 4,096 = -7,331.05, toward zero
      {-50000, 7331},    // the curve at 50,000
      {int32_t(0x80000000), 7331},
  };
  for (const auto& c : cases) {
    const size_t before = drag_curve_.calls().size();
    sw(dynamics_scratch(0) + kDynRollingDrag, 0xBAD);
    sw(car + kObjForwardSpeed, uint32_t(c.speed));
    run(1);
    EXPECT_EQ(s32_at(dynamics_scratch(0) + kDynRollingDrag), c.drag) << c.speed;
    if (c.speed == 0) {
      EXPECT_EQ(drag_curve_.calls().size(), before);
    } else {
      ASSERT_EQ(drag_curve_.calls().size(), before + 1);
      EXPECT_EQ(drag_curve_.calls().back()[0], kRollingDragCurve);
      EXPECT_EQ(drag_curve_.calls().back()[1], c.speed > 0 ? uint32_t(c.speed) : 0 - uint32_t(c.speed));
    }
  }
}

TEST_F(DynamicsBody, TheGroundSpeedIsTheSpeedTheFirstPassLeft) {
  const uint32_t car = car_object(1);
  sw(car + kObjForwardSpeed, 1234);
  stages_->on(kWallForce, [](CPU* cpu) { sw(cpu->a0() + kObjForwardSpeed, 999); });  // a later change
  int32_t at_slip = 0;
  stages_->on(kSlip, [&](CPU*) { at_slip = s32_at(dynamics_scratch(1) + kDynGroundSpeed); });
  run(2);
  EXPECT_EQ(at_slip, 999);  // taken after the first pass, for the slip stage
}

// The clamp after each half step: the slip stage leaves s and g, the ground
// speed t is the car's speed, and each half step leaves the axle at a.
struct ClampCase {
  uint8_t drive;
  int32_t s, g, t, a, want;
};

TEST_F(DynamicsBody, TheOvershootClampKeepsADrivenAxleOnItsSideOfTheGround) {
  const ClampCase cases[] = {
      {0, 0, 100, 100, 500, 500},      // a free axle is never clamped
      {8, 0, 100, 100, 500, 100},      // slower than the ground: capped at t
      {8, 0, 100, 100, 50, 50},
      {4, 200, 100, 100, 20, 100},     // faster: floored at t
      {4, 200, 100, 100, 300, 300},
      {8, 100, 100, 100, 500, 500},    // level: left alone
      {8, 100, 100, 100, -500, -500},
      {0x0A, 50, 60, 100, 500, 100},   // g decides the side, t is the bound
      {0x0A, 70, 60, 100, 20, 100},
      {0x01, -10, 0, 0, -900, -900},   // any nonzero role clamps
      {0x01, -10, 0, 0, 900, 0},
  };
  const uint32_t car = car_object(0);
  for (const ClampCase& c : cases) {
    ClampCase k = c;
    stages_->on(kSlip, [k](CPU*) {
      for (uint32_t j = 0; j < 2; ++j) sw(axle_scratch(0, j) + kAxsSlipAxleSpeed, uint32_t(k.s));
      sw(dynamics_scratch(0) + kDynSlipGroundSpeed, uint32_t(k.g));
    });
    stages_->on(kHalfStep, [k](CPU* cpu) {
      sw(cpu->a0() + kObjAxleSpeed + 4 * cpu->a2(), uint32_t(k.a));
    });
    sw(car + kObjForwardSpeed, uint32_t(c.t));
    sb(car + kObjAxleDrive, c.drive);
    sb(car + kObjAxleDrive + 1, c.drive);
    run(1);
    EXPECT_EQ(s32_at(car + kObjAxleSpeed), c.want) << int(c.drive) << " s " << c.s << " a " << c.a;
    EXPECT_EQ(s32_at(car + kObjAxleSpeed + 4), c.want) << int(c.drive) << " s " << c.s << " a " << c.a;
  }
}

TEST_F(DynamicsBody, TheClampSeesTheAxleSpeedAfterEachHalfStep) {
  // the first half step overshoots, then the second starts from t
  const uint32_t car = car_object(0);
  sb(car + kObjAxleDrive + 1, kAxleDriven);
  sw(car + kObjForwardSpeed, 100);
  stages_->on(kSlip, [](CPU*) {
    sw(axle_scratch(0, 1) + kAxsSlipAxleSpeed, 0);
    sw(dynamics_scratch(0) + kDynSlipGroundSpeed, 100);
  });
  std::vector<int32_t> before;
  stages_->on(kHalfStep, [&](CPU* cpu) {
    if (cpu->a2() != 1) return;
    before.push_back(s32_at(car + kObjAxleSpeed + 4));
    sw(car + kObjAxleSpeed + 4, lw(car + kObjAxleSpeed + 4) + 80);
  });
  sw(car + kObjAxleSpeed + 4, 60);
  run(1);
  EXPECT_EQ(before, (std::vector<int32_t>{60, 100}));
  EXPECT_EQ(s32_at(car + kObjAxleSpeed + 4), 100);
}

// The steadier braking's gate is seen in what it leaves: a braking player
// car's front loads moved rearwards only while the hook runs.
TEST_F(DynamicsBody, TheStubRunsTheHookOnlyOutsideThePreservationModes) {
  const int saved = g_original_game;
  const uint8_t saved_braking = g_cfg.stable_braking;
  g_cfg.stable_braking = 1;
  const uint32_t car = car_object(0);
  sb(car + kObjDriverKind, 0);
  auto loads = [&](int32_t front, int32_t rear) {
    for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(car, w) + kWbWheelLoad, uint32_t(w < 2 ? front : rear));
  };
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    // A standing car: its share, one half, becomes the reference.
    sw(car + kObjForwardSpeed, 0);
    loads(500, 500);
    guest_call(tamain_8005dc38, {kCars, 2});
    // Braking hard: the front share 0.6, of which half the rise is kept.
    sw(car + kObjForwardSpeed, 3000);
    loads(300, 200);
    seen_.clear();
    guest_call(tamain_8005dc38, {kCars, 2});
    EXPECT_EQ(s32_at(obj_wheel(car, 0) + kWbWheelLoad), mode == 0 ? 275 : 300) << mode;
    EXPECT_EQ(s32_at(obj_wheel(car, 3) + kWbWheelLoad), mode == 0 ? 225 : 200) << mode;
    EXPECT_EQ(seen_.size(), 34u) << mode;  // the body ran once
  }
  g_original_game = saved;
  g_cfg.stable_braking = saved_braking;
}

}  // namespace
