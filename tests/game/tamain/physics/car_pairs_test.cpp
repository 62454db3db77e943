// The car-to-car passes by hand: the corner pass's height and range gates,
// the slots of a car that takes no part and the bank's flip; the crossing
// test's open and closed edges and its ties; the resolution's box car, its
// contact levels and shares; the overlap push's gates and saturation. The
// seeded arithmetic is the model test's (pair_model_test.cpp).
#include "game/tamain/physics/contact_tables.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "car_pairs_test.routines.h"
#include "tests/game/tamain/physics/contact_kit.h"

#include <vector>

namespace {

constexpr uint32_t kCornerWord = 0x80100000, kSideWord = 0x80100004;

class CarPairs : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    guest_call(tamain_80061fd4);  // the race start's tables: bank 1, no crossings
  }
  static void corners() { guest_call(tamain_800621fc, {kCars, 3}); }
  // Corner c of car j's row in car i's view, this bank.
  static uint32_t flag(uint32_t i, uint32_t k, uint32_t c) { return lbu(pair_corner_flag(lw(kContactBank), i, k, c)); }
  static Corner entry(uint32_t i, uint32_t k, uint32_t c) {
    const uint32_t at = pair_corner_entry(lw(kContactBank), i, k, c);
    return {int32_t(lw(at)), int32_t(lw(at + 4))};
  }
  // A corner path of car i's slot 0, corner c: from p1 (last bank) to p2,
  // each (lateral, longitudinal).
  static void path(uint32_t c, Corner p1, Corner p2) {
    const uint32_t g = lw(kContactBank);
    for (auto [b, p] : {std::pair{1 - g, p1}, {g, p2}}) {
      sb(pair_corner_flag(b, 0, 0, c), 1);
      sw(pair_corner_entry(b, 0, 0, c), uint32_t(p[0]));
      sw(pair_corner_entry(b, 0, 0, c) + 4, uint32_t(p[1]));
    }
  }
  struct Crossing {
    int32_t t, corner, side;
    bool operator==(const Crossing&) const = default;
  };
  static Crossing cross(uint32_t box) {
    const int32_t t = int32_t(guest_call(tamain_80062668, {0, 0, box, kCornerWord, kSideWord}).v0);
    return {t, int32_t(lw(kCornerWord)), int32_t(lw(kSideWord))};
  }
};

// --- corner pass -------------------------------------------------------------

TEST_F(CarPairs, TheHeightGateTakesAHeightDifferenceOf8192AndClearsAtMinus8192) {
  const uint32_t a = contact_car(0, 0, 0), b = contact_car(1, 0, 2000), c = contact_car(2, 0, -2000);
  sw(b + kObjPosition + 8, 8192);
  sw(c + kObjPosition + 8, uint32_t(-8192));
  for (uint32_t k = 0; k < 2; ++k)
    for (uint32_t q = 0; q < 4; ++q) sb(pair_corner_flag(0, 0, k, q), 0x77);
  corners();
  EXPECT_EQ(lw(kContactBank), 0u);  // flipped from the race start's 1
  for (uint32_t q = 0; q < 4; ++q) {
    EXPECT_EQ(flag(0, 0, q), 1u) << q;  // car 1 at +8,192: near
    EXPECT_EQ(flag(0, 1, q), 0u) << q;  // car 2 at -8,192: all four cleared
  }
  // car 1's corner 0 (front, minus side) in car 0's frame: yaw 0 is the
  // identity, lateral x and longitudinal z
  EXPECT_EQ(entry(0, 0, 0), (Corner{-700, 2000 + 1300}));
  (void)a;
}

TEST_F(CarPairs, ACornerAtTheRangeIsOutAndOneShortOfItIn) {
  const uint32_t a = contact_car(0, 0, 0), b = contact_car(1, 0, 0);
  (void)a;
  put_corner(b, 0, 0, {65536, 0});   // dx = R: out, entry kept
  put_corner(b, 0, 1, {65535, 0});   // R - 1: in
  put_corner(b, 0, 2, {0, -65536});  // dz = -R: out
  put_corner(b, 0, 3, {0, -65535});
  sw(pair_corner_entry(0, 0, 0, 0), 0x12345678);
  guest_call(tamain_800621fc, {kCars, 2});
  EXPECT_EQ(flag(0, 0, 0), 0u);
  EXPECT_EQ(lw(pair_corner_entry(0, 0, 0, 0)), 0x12345678u);
  EXPECT_EQ(flag(0, 0, 1), 1u);
  EXPECT_EQ(entry(0, 0, 1), (Corner{65535, 0}));
  EXPECT_EQ(flag(0, 0, 2), 0u);
  EXPECT_EQ(flag(0, 0, 3), 1u);
  // with a fixed-body car the range is 36 x 4,096
  sb(b + kObjDriverKind, 4);
  guest_call(tamain_800621fc, {kCars, 2});
  EXPECT_EQ(flag(0, 0, 0), 1u);
  EXPECT_EQ(flag(0, 0, 2), 1u);
}

TEST_F(CarPairs, ACarApartGetsNoRowIsSkippedAsPartnerAndKeepsItsSlot) {
  contact_car(0, 0, 0), contact_car(2, 0, 3000);
  const uint32_t b = contact_car(1, 0, -3000);
  for (uint32_t n : {0u, 1u}) {  // contact_off, then drive_mode 4
    guest_call(tamain_80061fd4);
    contact_car(0, 0, 0), contact_car(2, 0, 3000), contact_car(1, 0, -3000);
    if (n == 0) sb(b + kObjContactOff, 1); else sb(b + kObjDriveMode, 4);
    for (uint32_t i = 0; i < 3; ++i)
      for (uint32_t k = 0; k < 2; ++k) sb(pair_corner_flag(0, i, k, 0), 0x77);
    corners();
    EXPECT_EQ(flag(0, 0, 0), 0x77u) << "car 1's slot in car 0's row left as it was";
    EXPECT_EQ(flag(0, 1, 0), 1u) << "car 2 keeps slot 1";
    EXPECT_EQ(entry(0, 1, 0), (Corner{-700, 3000 + 1300}));
    EXPECT_EQ(flag(1, 0, 0), 0x77u) << "no row for car 1";
    EXPECT_EQ(flag(1, 1, 0), 0x77u);
    EXPECT_EQ(flag(2, 0, 0), 1u) << "car 0 in car 2's slot 0";
    EXPECT_EQ(flag(2, 1, 0), 0x77u) << "car 1's slot 1 in car 2's row";
  }
}

TEST_F(CarPairs, TheRefreshWithNoCarMarkedChangesNothing) {
  contact_car(0, 0, 0), contact_car(1, 0, 2000), contact_car(2, 500, -2000);
  corners();
  const std::vector<uint8_t> before = get_bytes(kPairCornerTable, 0x800bfe70 - kPairCornerTable);
  BodyCorners counted;
  guest_call(tamain_800644ec, {kCars, 3});
  EXPECT_EQ(get_bytes(kPairCornerTable, 0x800bfe70 - kPairCornerTable), before);
  EXPECT_EQ(counted.calls(), 0u);
  EXPECT_EQ(lw(kContactBank), 0u);
}

TEST_F(CarPairs, TheRefreshRebuildsOnlyAMarkedCarsRowFromItsNewCorners) {
  const uint32_t a = contact_car(0, 0, 0), b = contact_car(1, 0, 2000);
  corners();
  sw(a + kObjPosition + 4, 100);  // car 0 moved by the resolution
  sb(a + kObjStepMark, 2);
  sw(b + kObjPosition + 4, 2100);  // car 1 moved too, unmarked
  guest_call(tamain_800644ec, {kCars, 2});
  EXPECT_EQ(entry(0, 0, 0), (Corner{-700, 2000 + 1300 - 100})) << "car 1's corners as they were, from car 0's new place";
  EXPECT_EQ(corner_of(a, 0, 0), (Corner{-700, 100 + 1300})) << "car 0's corners brought up";
  EXPECT_EQ(entry(1, 0, 0), (Corner{-700, 1300 - 2000})) << "car 1's view of car 0 not refreshed";
}

// --- crossings ---------------------------------------------------------------

TEST_F(CarPairs, CornerPathsThatDoNotCount) {
  const uint32_t box = contact_car(0, 0, 0);  // F 1,300, R -1,100, h 700
  struct Case {
    const char* what;
    Corner p1, p2;
  } cases[] = {
      {"inside already", {0, 0}, {0, 5000}},
      {"both ahead of the front edge", {0, 1400}, {0, 1301}},
      {"both beyond the plus side", {700, 0}, {900, 3000}},
      {"around the front-plus corner outside", {600, 1500}, {900, 1200}},
      {"through the box corner (-h, R)", {-800, -1200}, {-600, -1000}},
  };
  for (const Case& c : cases) {
    path(0, c.p1, c.p2);
    EXPECT_EQ(cross(box), (Crossing{4096, -1, -1})) << c.what;
  }
}

// Paths through a box corner at half the frame: each edge's interval is
// open at its lower end and closed at its upper end.
TEST_F(CarPairs, TheEdgesAreOpenBelowAndClosedAbove) {
  const uint32_t box = contact_car(0, 0, 0);
  struct Case {
    const char* what;
    Corner p1, p2;
    Crossing want;
  } cases[] = {
      {"(+h, F): the front edge at +h", {800, 1400}, {600, 1200}, {2048, 0, 0}},
      {"(-h, F): not the front at -h, the minus side at F", {-800, 1400}, {-600, 1200}, {2048, 0, 2}},
      {"(+h, R): the rear edge at +h", {800, -1200}, {600, -1000}, {2048, 0, 1}},
      {"(+h, mid): the plus side", {800, 100}, {600, 100}, {2048, 0, 3}},
  };
  for (const Case& c : cases) {
    path(0, c.p1, c.p2);
    EXPECT_EQ(cross(box), c.want) << c.what;
  }
}

TEST_F(CarPairs, OfEqualTimesTheLowerCornerAndTheEndEdgeWin) {
  const uint32_t box = contact_car(0, 0, 0);
  path(3, {0, 1400}, {0, 1200});
  path(0, {0, 1400}, {0, 1200});
  EXPECT_EQ(cross(box), (Crossing{2048, 0, 0})) << "corner 0 before corner 3";
  path(3, {0, 1400}, {0, 1250});  // later, same corner order
  path(0, {0, 0}, {0, 0});
  EXPECT_EQ(cross(box), (Crossing{2730, 3, 0}));  // 100 x 4,096 / 150
}

TEST_F(CarPairs, TheCrossingPassWritesPairsOfTakingPartCarsOnly) {
  contact_car(0, 0, 0), contact_car(1, 0, 3000);
  const uint32_t c = contact_car(2, 0, -3000);
  sb(c + kObjContactOff, 1);
  guest_call(tamain_80062b4c, {kCars, 3});
  EXPECT_EQ(lhu(kPairHitTime + 2 * pair_index(0, 0)), 4096u);
  EXPECT_EQ(lbu(kPairHitCorner + pair_index(0, 0)), 0xFFu);
  EXPECT_EQ(lbu(kPairHitSide + pair_index(1, 0)), 0xFFu);
  sh(kPairHitTime + 2 * pair_index(0, 1), 7);  // car 2's slot: never written
  sh(kPairHitTime + 2 * pair_index(2, 0), 7);
  guest_call(tamain_80062b4c, {kCars, 3});
  EXPECT_EQ(lhu(kPairHitTime + 2 * pair_index(0, 1)), 7u);
  EXPECT_EQ(lhu(kPairHitTime + 2 * pair_index(2, 0)), 7u);
  const std::vector<uint8_t> before = get_bytes(kPairHitCorner, 0x800bfe70 - kPairHitCorner);
  for (uint32_t n : {0u, 1u}) guest_call(tamain_80062b4c, {kCars, n});
  EXPECT_EQ(get_bytes(kPairHitCorner, 0x800bfe70 - kPairHitCorner), before);
}

// --- resolution ----------------------------------------------------------------

class PairResolution : public CarPairs {
 protected:
  void SetUp() override {
    CarPairs::SetUp();
    place();
  }
  // Both cars facing +z, car 1 2,300 ahead, the tables as the race start
  // leaves them.
  void place() {
    guest_call(tamain_80061fd4);
    moved_ = moves_.calls().size();
    a_ = contact_car(0, 0, 0), b_ = contact_car(1, 0, 2300);
    for (uint32_t car : {a_, b_}) {
      put_s16(car + kObjAxisLong, {0, 4096, 0});
      put_s16(car + kObjAxisLat, {4096, 0, 0});
      put_s32(car + kObjVelocity, {0, 0, 0});
      sh(car + kObjTimeFactor, 4096);
    }
    sw(kStepTime, 2184);
  }
  // Car 1's corner entered car 0's box through its front at t (slot 0 of
  // car 0), car 0's entered car 1's at u.
  void times(int16_t t, int16_t u, int32_t side = 0) {
    sh(kPairHitTime + 2 * pair_index(0, 0), uint32_t(t));
    sh(kPairHitTime + 2 * pair_index(1, 0), uint32_t(u));
    for (uint32_t p : {pair_index(0, 0), pair_index(1, 0)}) sb(kPairHitSide + p, uint32_t(side)), sb(kPairHitCorner + p, 1);
  }
  void resolve() { guest_call(tamain_80062ce0, {kCars, 2}); }
  int32_t v(uint32_t car, uint32_t m) const { return s32_at(car + kObjVelocity + 4 * m); }
  int32_t p(uint32_t car, uint32_t m) const { return s32_at(car + kObjPosition + 4 * m); }
  // The moves made since the last place().
  std::vector<StandIn::Call> moves() const {
    return {moves_.calls().begin() + std::ptrdiff_t(moved_), moves_.calls().end()};
  }
  uint32_t a_ = 0, b_ = 0;
  size_t moved_ = 0;
  StandIn moves_{TA_SLOT(tamain_80066d64)}, scrape_{TA_SLOT(tamain_80066bac)};
};

TEST_F(PairResolution, OfEqualTimesCarIIsTheBoxCarAndOneSidedCrossingsUseTheirDirection) {
  struct Case {
    int16_t t01, t10;
    size_t moves;
    uint32_t box;
  } cases[] = {{1000, 1000, 2, 1}, {4096, 1000, 2, 1}, {1000, 4096, 2, 0}, {4096, 4096, 0, 0}};
  for (const Case& c : cases) {
    place();
    times(c.t01, c.t10);
    resolve();
    ASSERT_EQ(moves().size(), c.moves) << c.t01 << " " << c.t10;
    if (c.moves > 0) { EXPECT_EQ(moves()[0][0], c.box ? b_ : a_) << "the box car moves first"; }
  }
}

TEST_F(PairResolution, NoRelativeMomentumGivesNoImpulseButTheMarksAndTheSeparation) {
  times(2048, 4096);  // car 0 the box car, n its forward axis (0, 4096, 0)
  resolve();
  EXPECT_EQ(s16_at(a_ + kObjContactLevel), 0);
  EXPECT_EQ(lbu(a_ + kObjStepMark), 2u);
  EXPECT_EQ(lbu(b_ + kObjStepMark), 2u);
  EXPECT_EQ(v(a_, 1), -5690);  // the separation speed against n, 5,690 x 4,096 / 4,096
  EXPECT_EQ(v(b_, 1), 5690);
  // the fixed push n / 8 in each move vector, D = 0
  EXPECT_EQ(s32_at(step_vector(0) + 4), -512);
  EXPECT_EQ(s32_at(step_vector(1) + 4), 512);
}

TEST_F(PairResolution, EqualFactorsShareTheImpulseEquallyAndTheLevelRisesBy164Of4096) {
  times(2048, 4096);
  sw(a_ + kObjVelocity + 4, 40000);  // car 0 running into car 1, which stands
  resolve();
  // A = (40,000 - 0) x 4,096 / 4,096; J = A x 4,096 / 8,192 = 20,000
  EXPECT_EQ(v(a_, 1), 40000 - 20000 - 5690);
  EXPECT_EQ(v(b_, 1), 20000 + 5690);
  EXPECT_EQ(v(a_, 0), 0);
  EXPECT_EQ(s16_at(a_ + kObjContactLevel), 164 * 20000 / 4096);
  EXPECT_EQ(s16_at(b_ + kObjContactLevel), 164 * 20000 / 4096);
  // D = 20,000 x 2,048 / 4,096 x 2,184 / 65,536 = 333 (toward zero)
  EXPECT_EQ(s32_at(step_vector(0) + 4), -333 - 512);
  EXPECT_EQ(s32_at(step_vector(1) + 4), 333 + 512);
  EXPECT_EQ(lw(step_vector(0) + kSvYaw), 0u);
}

TEST_F(PairResolution, AFixedBodyCarIsNeverMovedAndTheOtherTakesTwiceTheShare) {
  times(2048, 4096);
  sb(a_ + kObjDriverKind, 4);  // the box car
  sw(b_ + kObjVelocity + 4, uint32_t(-40000));
  resolve();
  EXPECT_TRUE(moves().empty()) << "no wall test";
  EXPECT_EQ(v(a_, 1), 0);
  EXPECT_EQ(p(a_, 1), 0);
  // J = (0 - -40,000) / 2 = 20,000; car 1 takes 2 J back and twice the separation
  EXPECT_EQ(v(b_, 1), -40000 + 40000 + 2 * 5690);
  EXPECT_EQ(s16_at(b_ + kObjContactLevel), 41 * 20000 / 4096);
  EXPECT_EQ(lbu(a_ + kObjStepMark), 2u);
  EXPECT_EQ(lbu(b_ + kObjStepMark), 1u);
  EXPECT_EQ(scrape_.calls().size(), 1u);
  EXPECT_EQ(lbu(b_ + kObjHitCorner), 1u);
  EXPECT_EQ(s16_at(b_ + kObjHitTangent), 4096);  // (n[1], -n[0])
  // D = 20,000 x 2,048 / 4,096 x 2,184 / 65,536 = 333, doubled; the push
  // n / 32 doubled
  EXPECT_EQ(p(b_, 1), 2300 + 2 * 333 + 2 * 128);
}

TEST_F(PairResolution, AWallStoppedCarPassesItsStoppedShareToTheOther) {
  times(2048, 4096);
  sw(a_ + kObjVelocity + 4, 40000);
  moves_.act = [this](CPU* cpu) {
    if (cpu->a0() == b_) sw(cpu->a2(), 1024), cpu->v0() = 1;  // a quarter stopped
  };
  resolve();
  // D = 333: car 0 moves on back by D x 1,024 / 4,096 (toward zero)
  EXPECT_EQ(p(a_, 1), -(333 * 1024 / 4096));
  moves_.act = {};
  place();
  sw(kStepTime, 0);  // a zero PaceStep leaves only the fixed pushes
  times(2048, 4096);
  sw(a_ + kObjVelocity + 4, uint32_t(-40000));
  resolve();
  EXPECT_EQ(s32_at(step_vector(0) + 4), -512);
  EXPECT_EQ(s32_at(step_vector(1) + 4), 512);
}

TEST_F(PairResolution, AZeroSumOfTimeFactorsGivesNoImpulse) {
  times(2048, 4096);
  sh(a_ + kObjTimeFactor, 4096);
  sh(b_ + kObjTimeFactor, uint32_t(-4096));
  sw(a_ + kObjVelocity + 4, uint32_t(-40000));
  resolve();
  EXPECT_EQ(s16_at(a_ + kObjContactLevel), 0);
  EXPECT_EQ(v(a_, 1), -40000 - 5690);
}

// --- overlap push --------------------------------------------------------------

class OverlapPush : public CarPairs {
 protected:
  void SetUp() override {
    CarPairs::SetUp();
    a_ = contact_car(0, 0, 0), b_ = contact_car(1, 0, 1500);  // car 0 behind car 1
    sw(kContactBank, 0);
  }
  // Corner c of the other car in car i's view (lateral, longitudinal).
  static void inside(uint32_t i, uint32_t c, Corner p) {
    sb(pair_corner_flag(0, i, 0, c), 1);
    sw(pair_corner_entry(0, i, 0, c), uint32_t(p[0]));
    sw(pair_corner_entry(0, i, 0, c) + 4, uint32_t(p[1]));
  }
  void push() { guest_call(tamain_8006496c, {kCars, 2}); }
  int32_t q(uint32_t car, uint32_t a) const { return s32_at(car + kObjOverlapPush + 4 * a); }
  uint32_t a_ = 0, b_ = 0;
};

// Car 1's box shrunk: F = 15 x 1,300 / 16 = 1,218, R = 1,031, H = 15 x
// 1,400 / 32 = 656; car 0 lies behind it, so depths are x + R over F + R =
// 2,249 and the push is along (S, -C) = (0, -4,096).
TEST_F(OverlapPush, ACornerOnTheShrunkenEdgeIsNotInsideAndDepthZeroPushesNothing) {
  inside(1, 0, {0, 1218});
  inside(1, 1, {656, 0});
  inside(1, 2, {0, -1031});
  inside(1, 3, {-656, 0});
  push();
  EXPECT_EQ(q(a_, 1), 0);
  EXPECT_EQ(q(b_, 1), 0);
}

TEST_F(OverlapPush, TheDeepestCornerGivesThePushWhichSaturates) {
  inside(1, 2, {0, 449 - 1031});  // r = 449 x 4,096 / 2,249 = 817: m = 2,865
  push();
  // P = 2,865 x 313,601 / 4,096
  EXPECT_EQ(q(a_, 1), -(2865 * 313601 / 4096));
  EXPECT_EQ(q(b_, 1), 2865 * 313601 / 4096);
  EXPECT_EQ(q(a_, 0), 0);
  inside(1, 1, {0, 0});  // r = 1,877: m = 3,925
  push();
  EXPECT_EQ(q(b_, 1), 3925 * 313601 / 4096);
  inside(1, 0, {0, 500});  // r = 2,788: saturated
  push();
  EXPECT_EQ(q(b_, 1), 313601);
}

TEST_F(OverlapPush, ACarAsFarAsideAsBehindIsPushedLengthwise) {
  sw(b_ + kObjPosition, uint32_t(-1500));  // |Z| = |X|
  inside(1, 0, {600, -500});
  push();
  EXPECT_LT(q(a_, 1), 0);
  EXPECT_EQ(q(a_, 0), 0);
  sw(b_ + kObjPosition, uint32_t(-1501));  // more aside: the plus side, (C, S)
  push();
  EXPECT_EQ(q(a_, 1), 0);
  EXPECT_GT(q(a_, 0), 0);
}

TEST_F(OverlapPush, FixedBodyCarsAndCarsApart) {
  inside(1, 0, {0, 500});
  sb(b_ + kObjDriverKind, 4);  // a normal car against a kind-4 car: twice
  push();
  EXPECT_EQ(q(a_, 1), -2 * 313601);
  EXPECT_EQ(q(b_, 1), 0);
  sb(a_ + kObjDriverKind, 4);  // both kind 4: car i of the turn is pushed
  push();
  EXPECT_EQ(q(b_, 1), 2 * 313601);
  EXPECT_EQ(q(a_, 1), 0);
  sb(a_ + kObjContactOff, 1);  // apart: cleared, never pushed
  sw(a_ + kObjOverlapPush, 99);
  push();
  EXPECT_EQ(q(a_, 0), 0);
  EXPECT_EQ(q(b_, 1), 0);
}

// The divisors 2H and F + R cannot be 0 where the division runs: a corner is
// inside only when -H < z < H and -R < x < F, so H > 0 and F + R > 0. A
// box shrunk to no width, or to no length, takes no corner inside and
// pushes nothing; no division runs, so no break is logged.
TEST_F(OverlapPush, ABoxOfNoWidthOrNoLengthHasNoCornerInsideAndNoDivision) {
  const int before = log_lines_with("break at 8006496c");
  sh(b_ + kObjBodyWidth, 1);  // H = 15 / 32 = 0
  inside(1, 0, {0, 500});
  inside(1, 1, {0, 0});
  push();
  EXPECT_EQ(q(a_, 1), 0);
  EXPECT_EQ(q(b_, 1), 0);
  sh(b_ + kObjBodyWidth, 1400);
  sw(b_ + kObjBodyFront, 1);  // F = 0
  sw(b_ + kObjBodyRear, 0);   // R = 0
  push();
  EXPECT_EQ(q(a_, 1), 0);
  EXPECT_EQ(q(b_, 1), 0);
  EXPECT_EQ(log_lines_with("break at 8006496c"), before);
}

TEST_F(OverlapPush, ACarsOwnTurnDiscardsWhatEarlierTurnsGaveIt) {
  inside(0, 0, {0, 0});    // car 1's corner deep in car 0, which it is ahead of
  inside(1, 0, {0, 500});  // and car 0's in car 1
  push();
  EXPECT_EQ(q(b_, 1), 313601) << "car 1 keeps its own turn's push only";
  EXPECT_EQ(q(a_, 1), -2 * 313601) << "car 0 keeps both";
}

}  // namespace
