// The smart AI on the AI test kit's synthetic image (gen_ai.py's course,
// lines and car 0 of the model's cases), with the game's own corner-speed
// and driving bodies: the hooks' rules here are on what the bodies leave,
// so the corner speed runs its body alone first on the same memory, and the
// drive's body is the game's with a note of the pedals it left, and the
// hook's answer is worked out from those by the rule. The drive's target,
// brake point and corner speed are the game's own too; the line preference
// and the line setter, of other areas, are the kit's stand-ins.
#include "smart_ai_kit_test.routines.h"
#include "enhance/ta_smart_ai.h"
#include "game/hooks/ai.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/race_cells.h"
#include "settings/config.h"
#include "tests/game/tamain/course/ai_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace ai_test;

constexpr uint8_t kComputer = 2;
constexpr uint8_t kArc = 1;
constexpr int32_t kFloor = 22760;

class SmartAiKitTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    saved_ = g_cfg;
    level_ = g_original_game;
    g_cfg.smart_ai = 1;
  }
  void TearDown() override {
    smart_ai_entry_for_tests(0) = SmartAiEntry{};
    g_cfg = saved_;
    g_original_game = level_;
    AiTest::TearDown();
  }
  Config saved_;
  int32_t level_ = 0;
};

// A smart car off the line by cur_lat takes an arc's corner speed down by
// 1.2 % a unit of the offset (counted up to 2.5), never below the game's
// floor; a straight's, another kind's, an offset under a thousandth's
// share, and either preservation level keep the game's own.
TEST_F(SmartAiKitTest, AnArcsCornerSpeedGoesDownByTheOffsetsShare) {
  struct Case {
    const char* model;
    double lat;
  } cases[] = {
      {"corner speed: an arc, bank below 0, R > 0: divided", 2.0},
      {"corner speed: R < 0, bank above 0: divided", -2.0},
      {"corner speed: an arc, bank below 0, R > 0: divided", 4.0},
      {"corner speed: an arc, bank below 0, R > 0: divided", 0.05},
      {"corner speed: a tight arc: the floor 22,760", 2.0},
      {"corner speed: a straight ahead: the top speed", 2.0},
      {"corner speed: kind 2: the speed kept", 2.0},
  };
  int arcs = 0, taken_down = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << ", offset " << c.lat);
    plant_case(model_case(c.model));
    sb(kCar + kObjDriverKind, kComputer);
    const std::vector<uint8_t> ram(g_ram, g_ram + kRamSize);
    guest_call(tamain_80053ca0_orig, {kCar});
    const int32_t own = int32_t(lw(kCar + kObjCornerSpeed));
    const bool arc = lbu(kCar + kObjKindAhead) == kArc;
    arcs += arc;
    const double share = 1 - 0.012 * std::min(std::abs(c.lat), 2.5);
    for (int32_t level : {0, 1, 2}) {
      SCOPED_TRACE(level);
      std::memcpy(g_ram, ram.data(), kRamSize);
      smart_ai_entry_for_tests(0).cur_lat = c.lat;
      g_original_game = level;
      guest_call(tamain_80053ca0, {kCar});
      int32_t want = own;
      if (level == 0 && arc && share < 0.999) want = std::max(int32_t(std::trunc(own * share)), kFloor);
      taken_down += want != own;
      EXPECT_EQ(int32_t(lw(kCar + kObjCornerSpeed)), want) << "the game's own " << own;
    }
  }
  // The cases reach both sides of the rule.
  EXPECT_EQ(arcs, 5);
  EXPECT_EQ(taken_down, 3);
}

// The pedals as the game's drive body left them, before the hook's rule.
struct Pedals {
  int16_t throttle_request, throttle, brake_request, front, rear;
};
Pedals pedals() {
  auto s16 = [](uint32_t off) { return int16_t(lhu(kCar + off)); };
  return {s16(kObjThrottleRequest), s16(kObjThrottle), s16(kObjBrakeRequest), s16(kObjBrakeFront), s16(kObjBrakeRear)};
}
Pedals g_left;
void game_drive_noted(CPU* cpu) {
  tamain_80055d18_orig(cpu);
  g_left = pedals();
}
void drive_through_hook(CPU* cpu) { hook_ai_drive(cpu, game_drive_noted); }

constexpr int32_t kPos = 4096, kDist = 65536;

// Car 0 of the kit's drive case `model` put on line 0 (whose first
// straight runs along +z from (100,000, 200,000) at course distance 8,000,
// 16 a unit), 2 units in, at `speed` units a second forward and 14.6 by its
// motion; car 1, another computer car, `gap` units ahead on the line at 10
// a second.
void two_cars(const char* model, double gap, double speed) {
  plant_case(model_case(model));
  sh(kCarCount, 2);
  const int32_t z0 = 200000 + 2 * kPos;
  sw(kCar + kObjPosition, 100000);
  sw(kCar + kObjPosition + 4, uint32_t(z0));
  sw(kCar + kObjCourseProgress, uint32_t(8000 + 2 * kDist));
  sw(kCar + kObjForwardSpeed, uint32_t(int32_t(speed * kPos)));
  const uint32_t other = kCar + kCarSize;
  sb(other + kObjDriverKind, kComputer);
  sw(other + kObjPosition, 100000);
  sw(other + kObjPosition + 4, uint32_t(z0 + int32_t(gap * kPos)));
  sw(other + kObjPosition + 8, 0);
  sw(other + kObjVelocity, 0);
  sw(other + kObjVelocity + 4, uint32_t(10 * kPos));
  sw(other + kObjForwardSpeed, uint32_t(10 * kPos));
  sw(other + kObjCourseProgress, uint32_t(8000 + int32_t((2 + gap) * kDist)));
  sb(other + kObjRacingLine, 0);
}

// Following a slower car 5 units ahead that cannot be passed on a road of
// +-1.5 units, the car is held to its speed of 10: above it no throttle and
// the brakes at 0.25 x 4,096 a unit of excess, at most 3,600, or the body's
// own if harder (braking from a straight for a slow corner); less than a unit below
// it the body's throttle halved towards zero; with the car 60 units ahead,
// the body's pedals as they were.
TEST_F(SmartAiKitTest, TheGamesPedalsAreHeldBelowTheSpeedOfTheCarFollowed) {
  struct Case {
    const char* what;
    const char* model;
    double gap, speed;
    int32_t corner;  // the corner speed ahead planted, 0 the model's
  } cases[] = {{"above the cap", "pedals: straight", 5, 14.6, 0},
               {"just above it, the body braking harder", "pedals: braking from a straight", 5, 10.5, 5 * kPos},
               {"just below it", "pedals: straight", 5, 9.5, 0},
               {"no car near", "pedals: straight", 60, 14.6, 0}};
  bool harder = false;
  LinePreference preference;
  LineSetter setter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    two_cars(c.model, c.gap, c.speed);
    if (c.corner != 0) sw(kCar + kObjCornerSpeed, uint32_t(c.corner));
    g_original_game = 0;
    smart_ai_entry_for_tests(0) = SmartAiEntry{};
    g_left = {};
    guest_call(drive_through_hook, {kCar, 2});
    const SmartAiEntry& e = smart_ai_entry_for_tests(0);
    const Pedals now = pedals(), left = g_left;
    if (c.gap > 50) {
      EXPECT_LT(e.speed_cap, 0);
      EXPECT_EQ(now.throttle_request, left.throttle_request);
      EXPECT_EQ(now.brake_request, left.brake_request);
      continue;
    }
    EXPECT_EQ(e.mode, 4);  // following
    EXPECT_NEAR(e.speed_cap, 10.0, 1e-9);
    if (c.speed > 10) {
      const int32_t excess = std::min(int32_t(std::trunc((c.speed - 10) * 0.25 * kPos)), 3600);
      const int16_t brake = int16_t(std::max(excess, int32_t(left.brake_request)));
      harder |= left.brake_request > excess;
      EXPECT_EQ(now.throttle_request, 0);
      EXPECT_EQ(now.throttle, 0);
      EXPECT_EQ(now.brake_request, brake);
      EXPECT_EQ(now.front, brake);
      EXPECT_EQ(now.rear, brake);
    } else {
      EXPECT_NE(left.throttle_request, 0);  // something to halve
      EXPECT_EQ(now.throttle_request, int16_t(left.throttle_request / 2));
      EXPECT_EQ(now.throttle, int16_t(left.throttle_request / 2));
      EXPECT_EQ(now.brake_request, left.brake_request);
    }
  }
  EXPECT_TRUE(harder);  // the body's own brake kept once
}

}  // namespace
