// The smart AI on a synthetic straight course: a section table holding only
// the course length (400 units), racing lines 0, 1 and 2 running along z at
// x = 0, +2.5 and -2.5 units with a point every 10 units, and the race's
// CarRecords with their positions, motions and speeds planted. The game's
// line-point routine and target routine are the real ones. The rules here
// are the hooks' own reckoning (the racing-line point, the target's move,
// the weave's formula) and what a body is given or left: the brake point's
// body records the braking value it sees, the rule being about its input;
// a counting body (and a target's answering a known vector) stands in where
// the rule is that the body runs alone and its answer is left as it was (a
// car object not of the race, tables the game could not read either) and
// under the isolated cache, where no game code runs. The rules on what the game's bodies then do
// (passing, parting, defending, the weave in traffic, the speed held
// behind a car, the corner speed) run on the AI kit with the game's drive,
// brake-point and corner-speed bodies: smart_ai_kit_test.cpp.
//
// Across a line running along +z the offset is positive towards -x, so a
// car at x = +0.5 units lies at offset -0.5. Expected values follow from the
// rules by hand; the curve past the course end from a Hermite form of the
// Catmull-Rom spline written here.
#include "smart_ai_test.routines.h"
#include "enhance/ta_smart_ai.h"
#include "game/hooks/ai.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/enhance/enhance_kit.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSections = 0x80120000;
constexpr uint32_t kLines = 0x80110000;
constexpr uint32_t kBrakeValues = 0x80118000;  // a braking value per car, 4 bytes apart
constexpr uint32_t kOutX = 0x80119000, kOutZ = 0x80119004;
constexpr int32_t kUnits = 400;
constexpr int32_t kLength = kUnits * 65536;
constexpr int32_t kPos = 4096, kDist = 65536;

uint32_t obj(uint32_t i) { return car_object(i); }
uint32_t line_list(uint32_t k) { return kLines + 0x1000 + 0x800 * k; }

// The recording bodies: one that only counts its runs, the brake point's
// that keeps the braking value it is given, and a target's that answers a
// known vector.
int g_runs = 0;
uint32_t g_brake_seen = 0;
void count_body(CPU*) { ++g_runs; }
void brake_body(CPU* cpu) {
  ++g_runs;
  g_brake_seen = lhu(lw(cpu->a0() + kObjAiParams));
}
void target_body(CPU* cpu) {
  ++g_runs;
  sw(cpu->a2(), 5);
  sw(cpu->a3(), 6);
  cpu->v0() = 20 * 65536;
}

class SmartAiTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    plant_bit_length_table();
    g_cfg.smart_ai = 1;
    sw(kSectionTableCell, kSections);
    sw(kSections + kStLength, kLength);
    sw(kLineTableCell, kLines);
    sw(kLines + kLtCount, 7);
    straight_line(0, 0), straight_line(1, 2.5), straight_line(2, -2.5);
    sh(kCarCount, 3);
    g_cpu.sp() = 0x801fff00;
    new_race();
    g_runs = 0;
  }
  // The entries left as a new race finds them, for the tests after.
  void TearDown() override {
    new_race(0);
    EnhanceTest::TearDown();
  }
  // A straight line at x = off units, 41 points 10 units apart.
  static void straight_line(uint32_t k, double off) {
    const uint32_t l = line_list(k);
    sw(kLines + kLtLines + 4 * k, l);
    sw(l, 41);
    for (uint32_t i = 0; i < 41; ++i) {
      const uint32_t p = l + kLinePoints + kLinePointBytes * i;
      sw(p + kLpKind, 0);
      sw(p + kLpX, uint32_t(int32_t(off * kPos)));
      sw(p + kLpZ, i * 10 * kPos);
      sw(p + kLpDistance, i * 10 * kDist);
    }
  }
  // The race clock back to 0, then on to `clock`: every entry reset.
  static void new_race(uint32_t clock = 10000) {
    sw(kRaceClock, 0);
    sw(kCars + kCarObject + kObjDriverKind, 0);
    g_cpu.a0() = obj(0);
    hook_ai_drive(&g_cpu, count_body);
    sw(kRaceClock, clock);
  }
  // Car i at x, z units driving along +z at `speed` units a second.
  static void car(uint32_t i, uint8_t driver, double x, double z, double speed, uint8_t line = 0) {
    const uint32_t o = obj(i);
    sb(o + kObjDriverKind, driver);
    sb(o + kObjHoldStraight, 0);
    sb(o + kObjRacingLine, line);
    sh(o + kObjSteerAngle, 0);
    sw(o + kObjPosition, uint32_t(int32_t(x * kPos)));
    sw(o + kObjPosition + 4, uint32_t(int32_t(z * kPos)));
    sw(o + kObjPosition + 8, 0);
    sw(o + kObjVelocity, 0);
    sw(o + kObjVelocity + 4, uint32_t(int32_t(speed * kPos)));
    sw(o + kObjForwardSpeed, uint32_t(int32_t(speed * kPos)));
    sw(o + kObjCourseProgress, uint32_t(int32_t(z * kDist)));
    sw(o + kObjAiParams, kBrakeValues + 4 * i);
    sh(o + kObjThrottleRequest, 4096);
    sh(o + kObjThrottle, 4096);
    sh(o + kObjBrakeRequest, 1000);
    sh(o + kObjBrakeFront, 1000);
    sh(o + kObjBrakeRear, 1000);
  }
  // The game's target for car i through its stub at preservation level
  // `level` (0 the enhanced game's hook).
  static std::pair<int32_t, int32_t> target(uint32_t i, int32_t level) {
    g_original_game = level;
    sw(kOutX, 0), sw(kOutZ, 0);
    guest_call(tamain_80055bd4, {obj(i), 0, kOutX, kOutZ});
    g_original_game = 0;
    return {int32_t(lw(kOutX)), int32_t(lw(kOutZ))};
  }
  static int16_t half(uint32_t at) { return int16_t(lhu(at)); }
};

// cur_lat 2.0: braking value / 1.1 (1.2 passing), at least 2,048, put back
// after the body. The rule is on what the body sees, so the body records
// it. (The corner speed's rule, on what its body leaves, runs on the AI
// kit with the game's body: smart_ai_kit_test.cpp.)
TEST_F(SmartAiTest, AnOffsetOfTwoShrinksTheBrakingValueTheBodySees) {
  car(1, 2, 0, 100, 20);
  struct Case {
    double lat;
    bool passing;
    uint32_t braking, seen;
  } brakes[] = {
      {2.0, false, 4096, 3724},  // 3,723.6
      {2.0, true, 4096, 3413},   // 3,413.3
      {-2.0, false, 2100, 2048},  // 1,909 raised to the floor
      {0.01, false, 4096, 4096},  // 1.0005: no change
      {4.0, false, 4096, 3641},  // the offset counts up to 2.5: 1.125
  };
  for (const Case& c : brakes) {
    SCOPED_TRACE(c.seen);
    SmartAiEntry& e = smart_ai_entry_for_tests(1);
    e.cur_lat = c.lat, e.passing = c.passing;
    sh(kBrakeValues + 4, c.braking);
    g_cpu.a0() = obj(1);
    hook_ai_brake_point(&g_cpu, brake_body);
    EXPECT_EQ(g_brake_seen, c.seen);
    EXPECT_EQ(lhu(kBrakeValues + 4), c.braking);  // put back
  }
}

// The game's target moves across by the car's offset, held inside the band
// that lines 1 and 2 give round the target (2.5 + 0.6 either side); a
// vector shorter than one count (the game's own target on line 5, whose
// points all lie at the car) leaves the target and the band as they were.
TEST_F(SmartAiTest, TheTargetMovesAcrossByTheOffsetUnlessTheLookAheadIsTooShort) {
  car(1, 2, 0, 100, 20);
  sb(obj(1) + kObjPointAhead, 10);
  SmartAiEntry& e = smart_ai_entry_for_tests(1);
  const auto own = target(1, 1);
  ASSERT_EQ(own.first, 0);  // straight ahead along +z: the move is along -x
  ASSERT_GE(own.second, 20480);
  struct Case {
    double lat;
    int32_t across;
  } cases[] = {{1.0, -4096}, {-0.5, 2048}, {5.0, -12698}};  // 5 held at 3.1: 12,697.6
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lat);
    e.cur_lat = c.lat;
    EXPECT_EQ(target(1, 0), std::pair(own.first + c.across, own.second));
    EXPECT_TRUE(e.band_ok);
    EXPECT_NEAR(e.band_lo, -3.1, 1e-9);
    EXPECT_NEAR(e.band_hi, 3.1, 1e-9);
  }

  const uint32_t l = line_list(5);
  sw(kLines + kLtLines + 20, l);
  sw(l, 41);
  for (uint32_t i = 0; i < 41; ++i) {
    const uint32_t p = l + kLinePoints + kLinePointBytes * i;
    sw(p + kLpKind, 0);
    sw(p + kLpX, 0);
    sw(p + kLpZ, 100 * kPos);
    sw(p + kLpDistance, i * 10 * kDist);
  }
  sb(obj(1) + kObjRacingLine, 5);
  e.cur_lat = 1.0, e.band_lo = -1, e.band_hi = 1;
  EXPECT_EQ(target(1, 1), std::pair(0, 0));
  EXPECT_EQ(target(1, 0), std::pair(0, 0));
  EXPECT_EQ(e.band_lo, -1);
  EXPECT_EQ(e.band_hi, 1);
}

// Past the course end (line 4 running from 380 to 440 units, points with
// uneven x) the point lies on the Catmull-Rom curve, worked out here in its
// Hermite form: tangents (P2 - P0) / 2 and (P3 - P1) / 2.
TEST_F(SmartAiTest, PastTheCourseEndThePointFollowsTheCurveThroughThePoints) {
  const int32_t xs[7] = {0, 4096, 12288, 8192, -4096, 2048, 0};
  const uint32_t l = line_list(4);
  sw(kLines + kLtLines + 16, l);
  sw(l, 7);
  for (uint32_t i = 0; i < 7; ++i) {
    const uint32_t p = l + kLinePoints + kLinePointBytes * i;
    sw(p + kLpX, uint32_t(xs[i]));
    sw(p + kLpZ, uint32_t(int32_t(i * 3 * kPos)));
    sw(p + kLpDistance, (380 + 10 * i) * kDist);
  }
  auto hermite = [](double p0, double p1, double p2, double p3, double s) {
    const double m1 = (p2 - p0) / 2, m2 = (p3 - p1) / 2;
    const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    return std::round(h00 * p1 + h10 * m1 + h01 * p2 + h11 * m2);
  };
  struct Case {
    int32_t distance;
    int j;
    double s;
  } cases[] = {
      {405 * kDist, 2, 0.5},         // asked as 5 units past the start
      {kLength + 5 * kDist, 2, 0.5},  // asked past the end
      {kLength + 25 * kDist, 4, 0.5},
      {kLength + 1 * kDist, 2, 0.1},
      {kLength + 40 * kDist, 5, 1.0},  // the last point: P3 clamped to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    int32_t x = 0, z = 0;
    ASSERT_TRUE(line_point(&g_cpu, 4, c.distance, x, z));
    auto at = [&](int i) { return xs[std::clamp(i, 0, 6)]; };
    auto zat = [&](int i) { return std::clamp(i, 0, 6) * 3.0 * kPos; };
    EXPECT_EQ(x, hermite(at(c.j - 1), at(c.j), at(c.j + 1), at(c.j + 2), c.s));
    EXPECT_EQ(z, hermite(zat(c.j - 1), zat(c.j), zat(c.j + 1), zat(c.j + 2), c.s));
  }
}

// Inside the course the game's own routine answers, called without a trace:
// every register, hi, lo and the clock as before.
TEST_F(SmartAiTest, TheGamesPointIsAskedWithoutATrace) {
  for (int i = 1; i < 32; ++i) g_cpu.r[i] = 0x1000u * uint32_t(i) + 7;
  g_cpu.sp() = 0x801ffe03;  // unaligned: the call's frame lies below it, aligned
  g_cpu.hi = 0x12345678, g_cpu.lo = 0x9abcdef0;
  g_cpu.cycles = 123456789;
  const CPU before = g_cpu;
  int32_t x = 0, z = 0;
  ASSERT_TRUE(line_point(&g_cpu, 1, 123 * kDist, x, z));
  EXPECT_EQ(x, int32_t(2.5 * kPos));
  // The game's own: 120 units and 3/10 of the segment in its 12-bit
  // fraction, trunc(0.3 x 4,096) = 1,228, of 10 units.
  EXPECT_EQ(z, 120 * kPos + 1228 * 10 * kPos / 4096);
  EXPECT_EQ(std::memcmp(g_cpu.r, before.r, sizeof before.r), 0);
  EXPECT_EQ(g_cpu.hi, before.hi);
  EXPECT_EQ(g_cpu.lo, before.lo);
  EXPECT_EQ(g_cpu.cycles, before.cycles);
}

// Tables the point cannot be trusted from fail cleanly; a car object that
// is not one of the six records runs the body alone.
TEST_F(SmartAiTest, BadTablesAndForeignObjectsLeaveTheGameAlone) {
  int32_t x = 0, z = 0;
  EXPECT_FALSE(line_point(&g_cpu, 7, 0, x, z));
  EXPECT_FALSE(line_point(&g_cpu, 3, 0, x, z));  // no line 3
  sw(kLines + kLtCount, 2);
  EXPECT_FALSE(line_point(&g_cpu, 2, 0, x, z));
  sw(kLines + kLtCount, uint32_t(-1));
  EXPECT_FALSE(line_point(&g_cpu, 0, 0, x, z));
  sw(kLines + kLtCount, 7);
  for (uint32_t n : {0u, 129u, 0x80000000u}) {
    sw(line_list(0), n);
    EXPECT_FALSE(line_point(&g_cpu, 0, 0, x, z)) << n;
  }
  sw(line_list(0), 41);
  sw(kLines + kLtLines + 4, 0x00001234);  // line 1 at an offset, not an address
  EXPECT_FALSE(line_point(&g_cpu, 1, 0, x, z));
  sw(kLineTableCell, 0x00001234);
  EXPECT_FALSE(line_point(&g_cpu, 0, 0, x, z));

  // With no line to measure against (nor could the game's own body find
  // one), the traffic logic is off: no cap, the pedals as the body left them.
  car(1, 2, 0, 100, 20);
  car(2, 2, 0, 105, 15);
  g_cpu.a0() = obj(1);
  hook_ai_drive(&g_cpu, count_body);
  EXPECT_LT(smart_ai_entry_for_tests(1).speed_cap, 0);
  EXPECT_EQ(half(obj(1) + kObjThrottleRequest), 4096);

  for (uint32_t a0 : {kCars + 6 * kCarSize + kCarObject, kCars + kCarObject + 4, 0u}) {
    g_runs = 0;
    g_cpu.a0() = a0;
    g_cpu.a2() = kOutX, g_cpu.a3() = kOutZ;
    hook_ai_drive(&g_cpu, count_body);
    hook_ai_target(&g_cpu, target_body);
    hook_ai_brake_point(&g_cpu, count_body);
    hook_ai_corner_speed(&g_cpu, count_body);
    EXPECT_EQ(g_runs, 4);
    EXPECT_EQ(lw(kOutX), 5u);
    EXPECT_EQ(lw(kOutZ), 6u);
  }
}

// While the cache is isolated the hooks' stores are dropped, as the game's
// are: the braking value (its body records what it is given), the corner
// speed and the target stay. The bodies are the recording ones: the game's
// own cannot run with the cache isolated (their frames' stores are
// dropped too).
TEST_F(SmartAiTest, AnIsolatedCacheKeepsEveryStoreOfTheHooks) {
  car(1, 2, 0, 100, 20);
  SmartAiEntry& e = smart_ai_entry_for_tests(1);
  e.cur_lat = 2.0;
  sh(kBrakeValues + 4, 4096);
  sb(obj(1) + kObjKindAhead, 1);
  sw(obj(1) + kObjCornerSpeed, 100001);
  sw(kOutX, 0), sw(kOutZ, 0);
  g_isolate_cache = 1;
  g_cpu.a0() = obj(1);
  hook_ai_brake_point(&g_cpu, brake_body);
  hook_ai_corner_speed(&g_cpu, count_body);
  g_cpu.a2() = kOutX, g_cpu.a3() = kOutZ;
  hook_ai_target(&g_cpu, target_body);  // the body's own stores are dropped too
  g_isolate_cache = 0;
  EXPECT_EQ(g_brake_seen, 4096u);
  EXPECT_EQ(lw(obj(1) + kObjCornerSpeed), 100001u);
  EXPECT_EQ(lw(kOutX), 0u);
  EXPECT_EQ(lw(kOutZ), 0u);
}

// The real target routine through its stub: moved at level 0 only; at
// levels 1 and 2 the game's own target.
TEST_F(SmartAiTest, OnlyTheEnhancedGameMovesTheTarget) {
  car(1, 2, 0, 100, 20);
  sb(obj(1) + kObjPointAhead, 10);
  auto run = [](int level) {
    smart_ai_entry_for_tests(1).cur_lat = 1.0;
    return target(1, level);
  };
  const auto own = run(1);
  EXPECT_EQ(own.first, 0);  // the line itself, straight ahead
  EXPECT_GE(own.second, 20480);
  EXPECT_EQ(run(2), own);
  EXPECT_EQ(run(0), std::pair(own.first - 4096, own.second));
}

TEST_F(SmartAiTest, TheWanderIsTheCarsBiasPlusItsWave) {
  // Car 2 at a quarter lap: 0.4 + 0.5 sin(2 pi (0.25 x 3 + 0.274)).
  EXPECT_NEAR(wander(2, kLength / 4), 0.4 + 0.5 * std::sin(2 * 3.141592653589793 * (0.75 + 0.274)), 1e-12);
  EXPECT_NEAR(wander(5, -kLength / 2), -0.6 + 0.5 * std::sin(2 * 3.141592653589793 * (2.5 + 0.685)), 1e-12);
  // Car 4 at 0.351 of the lap: 0.55 + 0.5 sin(2 pi (0.702 + 0.548)) = 1.05, held at 1.
  EXPECT_EQ(wander(4, int32_t(0.351 * kLength)), 1.0);
  sw(kSections + kStLength, 0);  // no course length: the bias alone
  EXPECT_EQ(wander(1, 12345), -0.45);
}

}  // namespace
