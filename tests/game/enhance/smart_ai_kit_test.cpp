// The smart AI on the AI test kit (tests/game/tamain/course/ai_kit.h) with
// the game's own driving step, target, brake point and corner speed under
// their hooks: the rules here are on what those bodies then do.
// - On the kit's synthetic image (gen_ai.py's course, lines and car 0 of the
//   model's cases): the corner speed runs its body alone first on the same
//   memory, and the drive's body is the game's with a note of the pedals it
//   left; the hook's answer is worked out from those by the rule. The line
//   preference and the line setter, of other areas, are the kit's stand-ins.
// - In traffic on the kit's oval (the kit's race: the game's AI and
//   progress, a point-mass step for the simulation), with lines 1 and 2
//   planted beside line 0 where a rule needs a band: the cars pass, part,
//   defend and weave, and each rule is checked by where the game's pursuit
//   then takes the car, against the offsets the rules give by hand. Car 0 is
//   the player, kept by the test at its speed and offset.
#include "smart_ai_kit_test.routines.h"
#include "enhance/ta_smart_ai.h"
#include "game/hooks/ai.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "settings/config.h"
#include "tests/game/tamain/course/ai_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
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

// ---------------------------------------------------------------------------
// Traffic on the kit's oval.

// The oval's geometry (gen_course.py): its centre, the radius of line 0's
// corners and the angle each of its eight straights turns, in the course's
// units (16 a line unit).
constexpr double kOvalCentre = 0x400000, kLine0Radius = 2800000;
constexpr uint32_t kSideLines = 0x8011c000;  // the test's lines 1 and 2
constexpr double kSideLineAcross = 2.5;

// Lines 1 and 2 beside line 0, 2.5 units to its left (inside) and right:
// octagons whose straights run parallel to line 0's, their corners on the
// same rays. The game's set-up then gives their points distances.
void plant_side_lines() {
  const uint32_t table = lw(kLineTableCell);
  for (uint32_t k : {1u, 2u}) {
    const double across = k == 1 ? kSideLineAcross : -kSideLineAcross;
    const double r = kLine0Radius - across * 65536 / std::cos(std::numbers::pi / 8);
    const uint32_t list = kSideLines + 0x400 * (k - 1);
    sw(list, 8);
    for (uint32_t j = 0; j < 8; ++j) {
      const uint32_t p = list + kLinePoints + kLinePointBytes * j;
      const double t = 2 * std::numbers::pi * j / 8;
      for (uint32_t f = 0; f < kLinePointBytes; f += 4) sw(p + f, 0);
      sw(p + kLpX, uint32_t(int32_t(std::floor((kOvalCentre + std::round(r * std::cos(t))) / 16))));
      sw(p + kLpZ, uint32_t(int32_t(std::floor((kOvalCentre + std::round(r * std::sin(t))) / 16))));
      sw(p + kLpHeading, (512 * j + 256) & 0xfff);
    }
    sw(table + kLtLines + 4 * k, list);
  }
  guest_call(tamain_80053860, {table});
}

// One car of a scene: on `line`, `along` units ahead of the scene's start
// and `across` to the line's left, at `speed` units a second, its top
// speed `top`; car 0 is the player.
struct SceneCar {
  double along, across, speed, top;
  uint32_t line = 0;
};

// What each frame left: every car's offset across line 0 and distance, and
// the AI cars' entries.
struct Step {
  std::vector<double> across, along, speed;
  std::vector<int16_t> steer;  // the steering the game's body left
  std::vector<SmartAiEntry> entry;
};

class SmartAiTraffic : public AiRaceTest {
 protected:
  void SetUp() override {
    AiRaceTest::SetUp();
    saved_ = g_cfg;
    level_ = g_original_game;
    g_cfg.smart_ai = 1;
    g_original_game = 0;
    for (int i = 0; i < 8; ++i) smart_ai_entry_for_tests(i) = SmartAiEntry{};
  }
  void TearDown() override {
    for (int i = 0; i < 8; ++i) smart_ai_entry_for_tests(i) = SmartAiEntry{};
    g_cfg = saved_;
    g_original_game = level_;
    AiRaceTest::TearDown();
  }

  // The scene set on the oval's first straight, the race clock at `clock`.
  void scene(const std::vector<SceneCar>& cars, bool side_lines, uint32_t clock = 30000) {
    set_up_course(uint32_t(cars.size()), 0);
    if (side_lines) plant_side_lines();
    cars_ = cars;
    start_ = course_maths::course_length() / 64;
    for (uint32_t i = 0; i < cars.size(); ++i) {
      const SceneCar& c = cars[i];
      set(i, start_ + int32_t(c.along * 65536), c.line, c.across, c.speed);
      sw(car_object(i) + kObjTopSpeed, uint32_t(int32_t(c.top * 4096)));
    }
    player_d_ = start_ + cars[0].along * 65536;
    sw(kRaceClock, clock);
  }
  void set(uint32_t i, int32_t d, uint32_t line, double across, double speed) {
    place(i, d, line, across);
    const uint32_t car = car_object(i);
    const uint32_t h = lhu(car + kObjHeading);
    const int32_t v = int32_t(speed * 4096);
    sw(car + kObjForwardSpeed, uint32_t(v));
    sw(car + kObjVelocity, uint32_t(int32_t(int64_t(-course_maths::sine(h)) * v / 4096)));
    sw(car + kObjVelocity + 4, uint32_t(int32_t(int64_t(course_maths::cosine(h)) * v / 4096)));
    sb(car + kObjDriverKind, i == 0 ? 0 : kComputer);
  }
  // The player keeps to its offset from line 0 at its speed: the step's
  // distance, speed x 4,096 / 128 line units a frame.
  void drive(uint32_t i) override {
    if (i != 0) return AiRaceTest::drive(i);
    player_d_ += cars_[0].speed * 4096 / 128 * 16;
    set(0, int32_t(player_d_), cars_[0].line, cars_[0].across, cars_[0].speed);
  }
  // Car i's offset across line 0, units to its left.
  double across(uint32_t i) {
    const uint32_t car = car_object(i);
    const int32_t d = int32_t(lw(car + kObjCourseProgress));
    const auto [px, pz] = line_point(d);
    const auto [qx, qz] = line_point(int32_t((int64_t(d) + 65536) % course_maths::course_length()));
    const double ux = qx - px, uz = qz - pz, n = std::hypot(ux, uz);
    const double rx = int32_t(lw(car + kObjPosition)) - px, rz = int32_t(lw(car + kObjPosition + 4)) - pz;
    return (ux * rz - uz * rx) / n / 4096;
  }
  double along(uint32_t i) {
    const int64_t length = course_maths::course_length();
    const int64_t d = (int64_t(int32_t(lw(car_object(i) + kObjCourseProgress))) - start_ + length) % length;
    return double(d) / 65536;
  }
  std::vector<Step> run(int frames, uint32_t clock_step = 50) {
    std::vector<Step> steps;
    const uint32_t n = uint32_t(cars_.size());
    for (int f = 0; f < frames; ++f) {
      frame(n, false, clock_step);
      Step s;
      for (uint32_t i = 0; i < n; ++i) {
        s.across.push_back(across(i));
        s.along.push_back(along(i));
        s.speed.push_back(int32_t(lw(car_object(i) + kObjForwardSpeed)) / 4096.0);
        s.steer.push_back(int16_t(lhu(car_object(i) + kObjSteerAngle)));
        s.entry.push_back(smart_ai_entry_for_tests(int(i)));
      }
      steps.push_back(s);
    }
    return steps;
  }
  // Car j's distance ahead of car i at step s, units (wrapped to half a lap).
  double gap(const Step& s, uint32_t i, uint32_t j) const {
    const double lap = course_maths::course_length() / 65536.0;
    double g = std::fmod(s.along[j] - s.along[i] + lap, lap);
    return g > lap / 2 ? g - lap : g;
  }
  // Whether car i at step s is on a straight, 6 units or more from the
  // octagon's corners (the lap's eighths), where the pursuit cuts across.
  bool on_straight(const Step& s, uint32_t i) const {
    const double side = course_maths::course_length() / 65536.0 / 8;
    const double at = std::fmod(s.along[i] + start_ / 65536.0, side);
    return at > 6 && at < side - 6;
  }

  std::vector<SceneCar> cars_;
  int32_t start_ = 0;
  double player_d_ = 0;
  Config saved_;
  int32_t level_ = 0;
};

// The player 5 units ahead at 15 a second, 0.3 to one side of line 0, an AI
// car behind it at 20 (another half a lap away). With lines 1 and 2 beside
// line 0 the band is theirs, 2.5 + 0.6 either side of the target, and the
// road 0.3 wider: both sides of the berth 2.3 + 0.4 fit, and the car takes
// the one nearer its predicted offset, its own (0), so the side away from
// the player: 0.3 - 2.7 or -0.3 + 2.7. On line 0 alone the band is 0.6
// either side (road 0.9): neither side fits and the car follows, held to
// sqrt(15^2 + max(g - 6, 0) x 12) at a gap g.
TEST_F(SmartAiTraffic, ACarAheadIsPassedOnTheSideThatFitsNearerTheOwnOffsetElseFollowed) {
  struct Case {
    double o;
    bool lines;
    int side;
  } cases[] = {{0.3, true, -1}, {-0.3, true, 1}, {0.3, false, 0}, {-0.3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player at " << c.o << (c.lines ? ", lines beside" : ", line 0 alone"));
    scene({{5, c.o, 15, 15}, {0, 0, 20, 20}, {130, 0, 20, 20}}, c.lines);
    const std::vector<Step> steps = run(400);
    const SmartAiEntry& first = steps[1].entry[1];  // the band of the first target call
    EXPECT_NEAR(first.band_lo, c.lines ? -3.1 : -0.6, 0.05);
    EXPECT_NEAR(first.band_hi, c.lines ? 3.1 : 0.6, 0.05);
    EXPECT_TRUE(first.passing);
    if (c.side != 0) {
      const double aim = c.o + c.side * 2.7;
      EXPECT_EQ(first.mode, 1);
      EXPECT_EQ(first.pass_side, c.side);
      EXPECT_NEAR(first.want_lat, aim, 0.02);
      // The game's pursuit takes it there: by frame 130, still behind on
      // the first straight, 1.5 or more across and not past the aim.
      const double at = c.side * steps[129].across[1];
      EXPECT_GE(at, 1.5);
      EXPECT_LE(at, c.side * aim + 0.2);
      EXPECT_GT(gap(steps[129], 1, 0), 4);
      // It draws level on that side of the player and ends ahead.
      size_t level = 0;
      while (level < steps.size() && gap(steps[level], 1, 0) > 0) ++level;
      ASSERT_LT(level, steps.size()) << "never drew level";
      EXPECT_GE(c.side * (steps[level].across[1] - steps[level].across[0]), 1.0) << "frame " << level;
      EXPECT_LT(gap(steps.back(), 1, 0), -1);
    } else {
      EXPECT_EQ(first.mode, 4);
      EXPECT_EQ(first.pass_side, 0);
      EXPECT_NEAR(first.speed_cap, 15, 0.01);  // 5 apart: the player's speed
      for (size_t f = 0; f < steps.size(); ++f) {
        SCOPED_TRACE(f);
        const Step& s = steps[f];
        const double g = gap(s, 1, 0);
        ASSERT_GE(g, 4.0);
        if (f >= 15) {
          EXPECT_LE(s.speed[1], std::sqrt(15 * 15 + std::max(g - 6, 0.0) * 12) + 0.5);
        }
        // Behind it, before it is alongside (4.5), the car keeps to its line.
        if (on_straight(s, 1) && g >= 4.5) {
          EXPECT_LE(std::abs(s.across[1]), 0.1);
        }
      }
    }
  }
}

// Two AI cars level (0.3 apart along the course) and 0.5 apart across, both
// at 20: side by side each pushes away from the other to the berth 2.3 +
// 0.2 beyond it, at 2.4 / 30 a step, and neither is held back. With the
// lines beside (road 3.4) car 1 aims at -0.5 + 2.5 and car 2 at 0 - 2.5; on
// line 0 alone both candidates are off the road (0.9) and each takes its
// own edge.
TEST_F(SmartAiTraffic, TwoLevelCarsPartAtTheHigherRateWithoutACap) {
  struct Case {
    bool lines;
    double aim1, aim2, reach;  // reach: the separation by frame 120
  } cases[] = {{true, 2.0, -2.5, 2.0}, {false, 0.9, -0.9, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines ? "lines beside" : "line 0 alone");
    scene({{-100, 0, 20, 20}, {0, 0, 20, 20}, {0.3, -0.5, 20, 20}}, c.lines);
    const std::vector<Step> steps = run(120);
    EXPECT_NEAR(steps[1].entry[1].want_lat, c.aim1, 0.02);
    EXPECT_NEAR(steps[1].entry[2].want_lat, c.aim2, 0.02);
    double apart = 0.5;
    for (size_t f = 0; f < steps.size(); ++f) {
      SCOPED_TRACE(f);
      const Step& s = steps[f];
      for (uint32_t i : {1u, 2u}) {
        EXPECT_LT(s.entry[i].speed_cap, 0);
        EXPECT_NEAR(s.speed[i], 20, 0.01);
      }
      if (f >= 1 && f <= 10) {
        EXPECT_NEAR(s.entry[1].cur_lat - steps[f - 1].entry[1].cur_lat, 0.08, 1e-9);
        EXPECT_NEAR(s.entry[2].cur_lat - steps[f - 1].entry[2].cur_lat, -0.08, 1e-9);
      }
      // Each moves away from the other, never beyond its aim.
      const double now = s.across[1] - s.across[2];
      if (f < 70) {
        EXPECT_GE(now, apart - 0.01);
      }
      EXPECT_LE(s.across[1], c.aim1 + 0.1);
      EXPECT_GE(s.across[2], c.aim2 - 0.1);
      apart = std::max(apart, now);
    }
    EXPECT_GE(apart, c.reach);
  }
}

// The player 10 behind at 25, 5 faster, an AI car on line 0 at 20, confident
// on the straight: once the race clock is past 24,000 it moves its aim by
// half the difference to the player's offset, the difference at most 1.5
// (-2: -0.75; +1: +0.5); at 24,000 it keeps to its line. Until the player
// is within 5 (128 frames) the game's pursuit takes the car over towards
// the aim, never past it. Confident is k = 1 - (|steering| - 60) / 260 above
// 0.95, steering below 73: a car left steering at 400 (the game's body
// takes it back 40 a frame, and its pursuit swings it the other way)
// defends only at the steps after its steering is below that.
TEST_F(SmartAiTraffic, AConfidentCarDefendsAgainstThePlayerClosingFromBehind) {
  struct Case {
    double player;
    uint32_t clock, clock_step;
    double aim;
    int16_t steer;
  } cases[] = {{-2, 30000, 50, -0.75, 0}, {1, 30000, 50, 0.5, 0}, {-2, 24000, 0, 0, 0}, {-2, 30000, 50, -0.75, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player at " << c.player << ", clock " << c.clock << ", steering " << c.steer);
    scene({{-10, c.player, 25, 25}, {0, 0, 20, 20}, {100, 0, 20, 20}}, false, c.clock);
    sh(car_object(1) + kObjSteerAngle, uint32_t(c.steer));
    const std::vector<Step> steps = run(120, c.clock_step);
    if (c.steer != 0) {
      // While the player is still more than 5 behind (the swerve slows the
      // car, so it comes up sooner).
      int unsure = 0, sure = 0;
      for (size_t f = 1; f < steps.size() && gap(steps[f - 1], 1, 0) < -5.3; ++f) {
        SCOPED_TRACE(f);
        const int16_t before = steps[f - 1].steer[1];
        const bool confident = std::abs(before) < 73;
        EXPECT_EQ(steps[f].entry[1].mode, confident ? 3 : 0) << "steering " << before;
        (confident ? sure : unsure) += 1;
      }
      EXPECT_GT(unsure, 5);
      EXPECT_GT(sure, 5);
      continue;
    }
    EXPECT_EQ(steps[1].entry[1].mode, c.aim != 0 ? 3 : 0);
    EXPECT_NEAR(steps[1].entry[1].want_lat, c.aim, 0.01);
    double last = 0;
    for (size_t f = 0; f < steps.size(); ++f) {
      SCOPED_TRACE(f);
      const double x = steps[f].across[1];
      if (c.aim == 0) {
        EXPECT_LE(std::abs(x), 0.05);
        continue;
      }
      const double toward = c.aim < 0 ? -x : x;
      EXPECT_GE(toward, last - 0.01);
      EXPECT_LE(toward, std::abs(c.aim) + 0.05);
      last = toward;
    }
    if (c.aim != 0) {
      EXPECT_GE(last, std::abs(c.aim) / 2);
    }
  }
}

// The player stands still on line 0 after a contact, 10 units ahead of an
// AI car at 20 and 22 ahead of another, on line 0 alone: the road (0.9
// either side) leaves no side to pass by (a stopped car's berth is 3.4). The
// first car still slows before it reaches the stopped one (held to
// sqrt(max(g - 6, 0) x 12) at a gap g: under 4 more than 6 behind), but a car
// that stays held behind a car not moving (at most 3, where the traffic
// rules stop acting) is let go after 60 steps and the game's own driving
// takes it on, as it does without the smart AI; the car behind it follows
// it. Each crawls (under 4) behind the player for the 60 steps and the few
// to pull away, 80 at most, and is past it and back above 15 by the end.
// Held for good, each crawls at about 3 (a cap of 0 above 3, none below)
// for as long as the player stands.
TEST_F(SmartAiTraffic, CarsHeldBehindAStoppedCarTheyCannotPassAreLetGo) {
  scene({{10, 0, 0, 20}, {0, 0, 20, 20}, {-12, 0, 20, 20}}, false);
  const std::vector<Step> steps = run(900);
  bool short_of_it = false;  // a crawl while more than 6 behind
  for (const Step& s : steps) short_of_it |= gap(s, 1, 0) > 6 && s.speed[1] < 4;
  EXPECT_TRUE(short_of_it);
  for (uint32_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    int crawl = 0;
    for (const Step& s : steps) crawl += s.speed[i] < 4 && gap(s, i, 0) > 0;
    EXPECT_LE(crawl, 60 + 20);
    EXPECT_LT(gap(steps.back(), i, 0), -5);
    EXPECT_GT(steps.back().speed[i], 15);
  }
}

// Alone, each AI car weaves round line 0 by its wander w (its bias and
// wave, worked out here): with the lines beside, the band is 3.1 either side
// and the aim 2.5 w; on line 0 alone the band leaves no room (0.6 - 0.6)
// and the car keeps to its line as the game drives it. Over a lap, on the
// straights 6 units or more from a corner: with the lines beside, each
// car's offset follows its aim (their correlation: the pursuit
// follows a changing aim late, and the game's own car strays up to half a
// unit after a corner: 0.7 or more) and reaches 80 % of the aim's farthest
// where that is more than a unit; alone, it stays within that half unit.
TEST_F(SmartAiTraffic, EachCarWeavesRoundItsLineByItsWanderWithinTheBand) {
  constexpr double kBias[3] = {0, -0.45, 0.4};
  constexpr int kWaves[3] = {3, 2, 3};
  auto wander = [&](uint32_t i, double d) {
    const double f = d / course_maths::course_length();
    return std::clamp(kBias[i] + 0.5 * std::sin(2 * std::numbers::pi * (f * kWaves[i] + 0.137 * i)), -1.0, 1.0);
  };
  for (bool lines : {true, false}) {
    SCOPED_TRACE(lines ? "lines beside" : "line 0 alone");
    scene({{87, 0, 20, 20}, {0, 0, 20, 20}, {174, 0, 20, 20}}, lines);
    const std::vector<Step> steps = run(1650);
    for (uint32_t i : {1u, 2u}) {
      SCOPED_TRACE(i);
      std::vector<double> aims, offsets;
      for (size_t f = 60; f < steps.size(); ++f) {
        const Step& s = steps[f];
        if (!lines) {
          EXPECT_EQ(s.entry[i].cur_lat, 0);
        }
        if (!on_straight(s, i)) continue;
        aims.push_back(2.5 * wander(i, start_ + s.along[i] * 65536));
        offsets.push_back(s.across[i]);
      }
      ASSERT_GT(offsets.size(), 500u);
      const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
      if (!lines) {
        EXPECT_LE(std::max(-*low, *high), 0.5);
        continue;
      }
      const auto [aim_low, aim_high] = std::minmax_element(aims.begin(), aims.end());
      if (*aim_low < -1) {
        EXPECT_LE(*low, 0.8 * *aim_low);
      }
      if (*aim_high > 1) {
        EXPECT_GE(*high, 0.8 * *aim_high);
      }
      const double n = double(aims.size());
      double ma = 0, mo = 0;
      for (size_t k = 0; k < aims.size(); ++k) ma += aims[k] / n, mo += offsets[k] / n;
      double sab = 0, saa = 0, sbb = 0;
      for (size_t k = 0; k < aims.size(); ++k) {
        sab += (aims[k] - ma) * (offsets[k] - mo);
        saa += (aims[k] - ma) * (aims[k] - ma);
        sbb += (offsets[k] - mo) * (offsets[k] - mo);
      }
      EXPECT_GE(sab / std::sqrt(saa * sbb), 0.7);
    }
  }
}

}  // namespace
