// Steadier braking on synthetic CarRecords: the front share against its
// reference, which follows the share while the car stands, slowly at a
// steady speed and not at all while the speed changes fast; half of a rise
// above it goes to the rear wheels. Expected loads are worked out by hand
// from those rules.
#include "game/hooks/car_physics.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/common/maths/math_kit.h"

#include <cstdint>
#include <vector>

namespace {

int g_body_runs = 0;
int32_t g_body_saw = 0;  // car 0's front-left load as the body found it
void body(CPU*) {
  ++g_body_runs;
  g_body_saw = s32_at(obj_wheel(car_object(0), 0) + kWbWheelLoad);
}

// One wheel's two load values.
struct Wheel {
  int32_t load, weight;
};

class StableBrakingTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_cfg;
    g_cfg.stable_braking = 1;
    fresh();
  }
  // A clock that goes backwards starts a new race: every entry unset.
  void fresh() {
    clock_ = ~0u - 100;
    step(0);
    clock_ = 0;
    step(0);
    g_body_runs = 0;
  }
  void TearDown() override {
    g_cfg = saved_;
    LibTest::TearDown();
  }
  // Car i's driver, speed value and wheels (front left, front right, rear
  // left, rear right).
  static void car(uint32_t i, uint8_t driver, int32_t speed, const Wheel (&w)[4]) {
    const uint32_t c = car_object(i);
    sb(c + kObjDriverKind, driver);
    sw(c + kObjForwardSpeed, uint32_t(speed));
    for (uint32_t k = 0; k < 4; ++k) {
      sw(obj_wheel(c, k) + kWbWheelLoad, uint32_t(w[k].load));
      sw(obj_wheel(c, k) + kWbSideWeight, uint32_t(w[k].weight));
    }
  }
  // A player car with front loads f, f and rear loads r, r.
  static void player(uint32_t i, int32_t speed, int32_t f, int32_t r) {
    car(i, 0, speed, {{f, 0}, {f, 0}, {r, 0}, {r, 0}});
  }
  static Wheel wheel(uint32_t i, uint32_t k) {
    const uint32_t b = obj_wheel(car_object(i), k);
    return {s32_at(b + kWbWheelLoad), s32_at(b + kWbSideWeight)};
  }
  // One simulation step of `count` cars, the race clock moved on.
  void step(int32_t count) {
    clock_ += 100;
    sw(kRaceClock, clock_);
    g_cpu.a0() = kCars;
    g_cpu.a1() = uint32_t(count);
    hook_car_dynamics(&g_cpu, body);
  }
  uint32_t clock_ = 0;
  Config saved_;
};

TEST_F(StableBrakingTest, AFrontShareAboveTheReferenceLosesHalfItsRise) {
  player(0, 0, 250, 250);  // standing: the reference becomes 0.5
  step(1);
  // Braking from rest to 3,000 at once: the reference stays; F 600, R 400,
  // so the front total becomes 550, front x 11/12, rear x 9/8, halves away
  // from zero.
  car(0, 0, 3000, {{300, 1000}, {300, 601}, {200, 4}, {200, -4}});
  step(1);
  EXPECT_EQ(wheel(0, 0).load, 275);
  EXPECT_EQ(wheel(0, 0).weight, 917);  // 916.67
  EXPECT_EQ(wheel(0, 1).weight, 551);  // 550.92
  EXPECT_EQ(wheel(0, 2).load, 225);
  EXPECT_EQ(wheel(0, 2).weight, 5);    // 4.5
  EXPECT_EQ(wheel(0, 3).weight, -5);   // -4.5
  EXPECT_EQ(g_body_runs, 2);
  EXPECT_EQ(g_body_saw, 275);  // the body runs on the moved loads
}

// Two steps: the first at speed t0 with the share one half, the second at t1
// with F 620, R 380 (share 0.62); the front-left and rear-left loads (310,
// 190) after the second.
TEST_F(StableBrakingTest, TheReferenceFollowsByTheSpeedAndItsChange) {
  struct Case {
    int32_t t0, t1, front, rear;
  } cases[] = {
      {0, 2047, 310, 190},     // at 2,047 the reference is the share itself: no change
      {0, -2047, 310, 190},
      {1843, 2048, 280, 220},  // a change of 205: the reference stays 0.5, Fn 560
      {1844, 2048, 281, 219},  // 204: it moves 2 % of the way, 0.5024, Fn 561.2
      {-1844, -2048, 281, 219},
      {500, 500, 310, 190},    // equal shares once the reference is taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t1);
    fresh();
    player(0, c.t0, 250, 250);
    step(1);
    player(0, c.t1, 310, 190);
    step(1);
    EXPECT_EQ(wheel(0, 0).load, c.front);
    EXPECT_EQ(wheel(0, 1).load, c.front);
    EXPECT_EQ(wheel(0, 2).load, c.rear);
    EXPECT_EQ(wheel(0, 3).load, c.rear);
  }
}

TEST_F(StableBrakingTest, AComputerCarIsNeverAdjustedNorItsSpeedTaken) {
  player(1, 2100, 250, 250);  // car 1 as the player's: reference 0.5 at 2,100
  step(2);
  car(1, 2, 5000, {{300, 0}, {300, 0}, {200, 0}, {200, 0}});
  step(2);
  EXPECT_EQ(wheel(1, 0).load, 300);
  EXPECT_EQ(wheel(1, 3).load, 200);
  // Back in the player's hands at 2,200 with the share 0.62: a change of 100
  // from the 2,100 kept, so the reference moves to 0.5024 and the front
  // total to 561.2 (from 5,000 it would stay, 560).
  player(1, 2200, 310, 190);
  step(2);
  EXPECT_EQ(wheel(1, 0).load, 281);
}

TEST_F(StableBrakingTest, AClockGoneBackwardsStartsEveryReferenceAfresh) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    fresh();
    player(0, 0, 200, 300);  // reference 0.4
    step(1);
    if (restart) clock_ = 0;
    player(0, 3000, 300, 200);
    step(1);
    // Kept: 0.4 + 0.1 of the rise of 0.2, Fn 500; afresh: the share itself.
    EXPECT_EQ(wheel(0, 0).load, restart ? 300 : 250);
  }
}

TEST_F(StableBrakingTest, ACarWithoutLoadOnAnAxleIsLeftAlone) {
  for (int32_t rear : {0, -10}) {
    fresh();
    player(0, 0, 250, 250);
    step(1);
    player(0, 3000, 300, rear);
    step(1);
    EXPECT_EQ(wheel(0, 0).load, 300);
    EXPECT_EQ(wheel(0, 2).load, rear);
    // Its speed was still taken: 3,100 is a change of 100, so the reference
    // (0.5) moves to 0.5024 at the share 0.62 and the front total to 561.2.
    player(0, 3100, 310, 190);
    step(1);
    EXPECT_EQ(wheel(0, 0).load, 281);
  }
}

// Every car's loads, and the bytes from the seventh record to the control
// records, after a braking step of `count` cars.
TEST_F(StableBrakingTest, OnlyTheRacesSixRecordsAreEverAdjusted) {
  for (int32_t count : {-1, 0, 3, 6, 8}) {
    SCOPED_TRACE(count);
    fresh();
    for (uint32_t i = 0; i < 6; ++i) player(i, 0, 250, 250);
    step(8);
    for (uint32_t i = 0; i < 6; ++i) player(i, 3000, 300, 200);
    // The race's cells past the six records, which a seventh and eighth
    // record would cover: a marked pattern.
    const uint32_t past = kCars + 6 * kCarSize;
    for (uint32_t a = past; a < kCars + 8 * kCarSize; a += 4) sw(a, a * 2654435761u);
    const std::vector<uint32_t> before = guest_words(past, 2 * kCarSize / 4);
    step(count);
    for (uint32_t i = 0; i < 6; ++i)
      EXPECT_EQ(wheel(i, 0).load, int32_t(i) < count ? 275 : 300) << i;
    EXPECT_EQ(guest_words(past, 2 * kCarSize / 4), before);
    EXPECT_EQ(g_body_runs, 2);
  }
}

TEST_F(StableBrakingTest, SwitchedOffTheBodyRunsAlone) {
  player(0, 0, 250, 250);
  step(1);
  g_cfg.stable_braking = 0;
  player(0, 3000, 300, 200);
  step(1);
  EXPECT_EQ(wheel(0, 0).load, 300);
  EXPECT_EQ(g_body_runs, 2);
}

}  // namespace
