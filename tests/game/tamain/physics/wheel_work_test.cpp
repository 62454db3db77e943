// The tyres' work on the builder's car, by hand: the work each wheel adds
// on a class-0 surface, the range table's rows at their bounds, the status
// latch, and the tuning cells read at each call (synthetic values at the
// image's addresses).
#include "wheel_work_test.routines.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"

#include <climits>

namespace {

// The range: knee 40,000 and limit 100,000 above zero, -50,000 below.
void put_cells(int32_t limit, int32_t loss_limit, int32_t warn, int32_t low, int32_t loss_low,
               int32_t knee, int32_t loss_knee) {
  put_s32(kWorkLimit, {limit, loss_limit, warn, low, loss_low, knee, loss_knee});
}

class WheelWork : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ASSERT_EQ(kWorkLossAtKnee, kWorkLimit + 24);  // the seven cells in a row
    put_cells(100000, 2000, 3000, -50000, 1000, 40000, 800);
    car_ = build_car(1, CarSetup{});
    sw(kDynamicsStep, 2184);
    for (uint32_t w = 0; w < kWheels; ++w) {
      sb(wheel(w) + kWbDragClass, 1);  // no work added unless a case says
      sw(wheel(w) + kWbContactWeight, 9000);
    }
  }
  uint32_t wheel(uint32_t w) const { return obj_wheel(car_, w); }
  void run() { guest_call(tamain_8005d6e0, {car_}); }
  int32_t work(uint32_t w) const { return s32_at(wheel(w) + kWbWheelWork); }
  int32_t scale(uint32_t w) const { return s16_at(wheel(w) + kWbLoadScale); }
  int32_t level(uint32_t w) const { return int8_t(lbu(wheel(w) + kWbWorkLevel)); }
  uint32_t step(uint32_t w) const { return lbu(wheel(w) + kWbWorkStep); }
  uint32_t status() const { return lbu(car_ + kObjStatusFlags); }

  uint32_t car_ = 0;
};

TEST_F(WheelWork, EachRowOfTheRangeAtItsBounds) {
  const struct {
    int32_t x, work, scale, level;
  } cases[] = {
      {INT32_MAX, 100000, 2096, 127},  // pulled back to the limit; 4,096 - 2,000
      {100001, 100000, 2096, 127},
      {100000, 100000, 2096, 127},
      {99999, 99999, 2097, 127},  // f = 4,095: 4,096 - 1,199 - 800; 64 + 63
      {70000, 70000, 2696, 96},   // f = 2,048: 4,096 - 600 - 800; 64 + 32
      {40000, 40000, 3296, 64},   // the knee: f = 0
      {39999, 39999, 3297, 63},   // f = 4,095: 4,096 - 799
      {20000, 20000, 3696, 32},
      {0, 0, 4096, 0},
      {-1, -1, 4096, 0},          // f = 0
      {-25000, -25000, 3596, -32},
      {-49999, -49999, 3097, -63},
      {-50000, -50000, 3096, -63},  // f = 4,096
      {-50001, -50001, 4096, -128},
      {INT32_MIN, INT32_MIN, 4096, -128},
  };
  for (const auto& c : cases) {
    sw(wheel(1) + kWbWheelWork, uint32_t(c.x));
    sh(wheel(1) + kWbLoadScale, 0x5A5A);
    run();
    EXPECT_EQ(work(1), c.work) << c.x;
    EXPECT_EQ(scale(1), c.scale) << c.x;
    EXPECT_EQ(level(1), c.level) << c.x;
  }
}

TEST_F(WheelWork, AWheelOnTheGroundOfClass0AddsItsWork) {
  sw(car_ + kObjSprungLoadRear, 3000);
  put_s16(car_ + kObjWorkSideGain, {2048, 0});
  put_s16(car_ + kObjWorkSlipGain, {4096, 1024});
  for (uint32_t w = 0; w < kWheels; ++w) {
    sh(wheel(w) + kWbSlipMagnitude, 2048);
    sh(wheel(w) + kWbLatForceAbs, 1000);
    sb(wheel(w) + kWbWorkStep, 0xA5);
  }
  sb(wheel(0) + kWbDragClass, 0);  // front: v = 12,000 / 3, s = 2,048 + 500
  sb(wheel(2) + kWbDragClass, 0);  // rear: s = 512
  sb(wheel(1) + kWbDragClass, 0);
  sw(wheel(1) + kWbContactWeight, 0);  // off the ground
  sw(wheel(1) + kWbWheelWork, 5000);
  sb(wheel(3) + kWbDragClass, 2);  // another surface
  sw(wheel(3) + kWbWheelWork, uint32_t(-25000));
  run();
  EXPECT_EQ(work(0), 82);  // m = 4,000 x 2,548 / 4,096 = 2,488; 2,184 x 2,488 / 65,536
  EXPECT_EQ(step(0), 82u);
  EXPECT_EQ(scale(0), 4095);  // f = 8
  EXPECT_EQ(work(2), 16);  // m = 500
  EXPECT_EQ(step(2), 16u);
  // kept, but scaled again
  EXPECT_EQ(work(1), 5000);
  EXPECT_EQ(step(1), 0u);
  EXPECT_EQ(scale(1), 3996);  // f = 512
  EXPECT_EQ(level(1), 8);
  EXPECT_EQ(work(3), -25000);
  EXPECT_EQ(step(3), 0u);
  EXPECT_EQ(scale(3), 3596);
}

TEST_F(WheelWork, TheStepByteIsCutAt255AndANegativeStepKeepsItsLowByte) {
  sw(kDynamicsStep, 65536);
  sw(car_ + kObjSprungLoadRear, 3000);
  put_s16(car_ + kObjWorkSlipGain, {4096, 4096});
  put_s16(car_ + kObjWorkSideGain, {2048, -4096});
  sb(wheel(0) + kWbDragClass, 0);
  sh(wheel(0) + kWbSlipMagnitude, 2048);
  sh(wheel(0) + kWbLatForceAbs, 1000);
  sb(wheel(2) + kWbDragClass, 0);
  sh(wheel(2) + kWbSlipMagnitude, 2048);
  sh(wheel(2) + kWbLatForceAbs, 4096);  // s = 2,048 - 4,096
  run();
  EXPECT_EQ(work(0), 2488);
  EXPECT_EQ(step(0), 255u);
  EXPECT_EQ(work(2), -2000);
  EXPECT_EQ(step(2), 0x30u);  // -2,000 = 0x...f830
}

TEST_F(WheelWork, TheFirstWornWheelLatchesTheStatusBitsOnce) {
  const struct {
    uint32_t before;
    int driver;
    int32_t x, warn;
    uint32_t after;
  } cases[] = {
      {0, 0, 0, 3000, 0},           // scale 4,096
      {0, 0, 99999, 3000, 0x04},    // scale 2,097
      {0, 2, 99999, 3000, 0x0C},
      {0, -1, 99999, 3000, 0x0C},
      {0x04, 2, 99999, 3000, 0x04},  // latched already
      {0x08, 0, 99999, 3000, 0x08},
      {0x12, 0, 99999, 3000, 0x16},
      {0, 2, 99999, 2097, 0},        // at the warning scale: not below
      {0, 2, -50000, 3500, 0},       // scale 3,096, but a negative total
  };
  for (const auto& c : cases) {
    sh(car_ + kObjLapCount, 0x1234);
    sb(car_ + kObjStatusFlags, c.before);
    sb(car_ + kObjStatusFlags + 1, 0x77);
    sb(car_ + kObjDriverKind, uint32_t(c.driver));
    sw(kWorkWarnScale, uint32_t(c.warn));
    sw(wheel(2) + kWbWheelWork, uint32_t(c.x));
    run();
    EXPECT_EQ(status(), c.after) << c.before << " " << c.driver << " " << c.x;
    EXPECT_EQ(lhu(car_ + kObjLapCount), 0x1234u);
    EXPECT_EQ(lbu(car_ + kObjStatusFlags + 1), 0x77u);
  }
}

TEST_F(WheelWork, TheCellsAreReadAtEachCall) {
  sw(wheel(0) + kWbWheelWork, 20000);
  run();
  EXPECT_EQ(scale(0), 3696);
  sw(kWorkLossAtKnee, 1600);
  run();
  EXPECT_EQ(scale(0), 3296);
  sw(kWorkKnee, 10000);  // now above the knee
  run();
  EXPECT_EQ(scale(0), 2452);  // f = 10,000 x 4,096 / 90,000 = 455: 4,096 - 400 x 455 / 4,096 - 1,600
}

// Every row that divides is reached only with a nonzero divisor: cells of
// 0 take the rows that do not.
TEST_F(WheelWork, ZeroCellsNeverDivideByZero) {
  StandIn print(TA_SLOT(tamain_8008b840));
  put_cells(0, 0, 0, 0, 0, 0, 0);
  const int32_t xs[4] = {5, 0, -5, INT32_MIN};
  for (uint32_t w = 0; w < kWheels; ++w) sw(wheel(w) + kWbWheelWork, uint32_t(xs[w]));
  run();
  EXPECT_EQ(work(0), 0);
  EXPECT_EQ(work(1), 0);
  EXPECT_EQ(scale(0), 4096);
  EXPECT_EQ(level(0), 127);
  EXPECT_EQ(work(2), -5);
  EXPECT_EQ(scale(2), 4096);
  EXPECT_EQ(level(2), -128);
  EXPECT_EQ(level(3), -128);
  EXPECT_EQ(status(), 0u);
  EXPECT_EQ(print.calls().size(), 0u);
}

}  // namespace
