// The pair proximity, by hand: its gates, the distance and height tests,
// the neighbour cells of a car ahead, beside and behind, who gets the
// closing warning and at which level, the slipstream's speed gate and limit,
// and the last pair's word winning. The seeded pairs are the model test's.
#include "proximity_test.routines.h"
#include "tests/game/tamain/physics/contact_kit.h"

#include <array>

namespace {

using Cells = std::array<uint8_t, 8>;

class Proximity : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    a_ = contact_car(0, 0, 0);
    b_ = contact_car(1, 0, 0);
    c_ = contact_car(2, 0, 0);
    for (uint32_t car : {a_, b_, c_}) heading_x(car);
  }
  // Heading along ground axis 0, the plus side along axis 1.
  static void heading_x(uint32_t car) {
    put_s16(car + kObjAxisLong, {4096, 0, 0});
    put_s16(car + kObjAxisLat, {0, 4096, 0});
  }
  static void at(uint32_t car, int32_t x, int32_t z, int32_t y = 0) { put_s32(car + kObjPosition, {x, z, y}); }
  static void speed(uint32_t car, int32_t vx, int32_t forward = 0) {
    put_s32(car + kObjVelocity, {vx, 0, 0});
    sw(car + kObjForwardSpeed, uint32_t(forward));
  }
  static void near(uint32_t a, uint32_t b) { guest_call(tamain_80068118, {a, b}); }
  static Cells cells(uint32_t car) {
    Cells out;
    for (uint32_t k = 0; k < 8; ++k) out[k] = uint8_t(lbu(car + kObjNeighbour + k));
    return out;
  }
  static int32_t warning(uint32_t car) { return s32_at(car + kObjAheadWarning); }
  static int16_t slip(uint32_t car) { return s16_at(car + kObjSlipstream); }

  uint32_t a_ = 0, b_ = 0, c_ = 0;
};

// Cells: ahead centre, minus, plus; beside minus, plus; behind minus, plus, centre.
constexpr Cells kNone = {0, 0, 0, 0, 0, 0, 0, 0};

TEST_F(Proximity, EachGateLeavesBothCarsUntouched) {
  const auto marked = [&] {
    for (uint32_t car : {a_, b_}) {
      sw(car + kObjAheadWarning, 77);
      for (uint32_t k = 0; k < 8; ++k) sb(car + kObjNeighbour + k, 9);
      sh(car + kObjSlipstream, 55);
    }
  };
  // B close ahead of a computer-driven A, both fast: every result would change.
  at(b_, 5000, 0);
  speed(a_, 50000, 200000), speed(b_, 0, 200000);
  sb(a_ + kObjAiMode, 1);
  const std::pair<uint32_t, uint32_t> gates[] = {{a_ + kObjContactOff, 1},
                                                 {b_ + kObjContactOff, 1},
                                                 {a_ + kObjDriveMode, kDriveModeApart},
                                                 {b_ + kObjDriveMode, kDriveModeApart},
                                                 {a_ + kObjStatusFlags, kStatusOffSurface}};
  for (auto [field, value] : gates) {
    marked();
    sb(field, value);
    near(a_, b_);
    sb(field, 0);
    for (uint32_t car : {a_, b_}) {
      EXPECT_EQ(warning(car), 77);
      EXPECT_EQ(cells(car), (Cells{9, 9, 9, 9, 9, 9, 9, 9}));
      EXPECT_EQ(slip(car), 55);
    }
  }
  // both with the bit: looked at
  marked();
  sb(a_ + kObjStatusFlags, kStatusOffSurface | 1), sb(b_ + kObjStatusFlags, kStatusOffSurface);
  near(a_, b_);
  EXPECT_NE(warning(a_), 77);
}

// dist = 409,000 + 2,400 / 4 = 409,600 passes; one more is beyond. A follows
// B (S = 500,000): u' = -409,000, w' = -2,400, q = 91,000 x 4,096 / 500,000.
TEST_F(Proximity, AtExactly409600ThePairIsStillLookedAt) {
  speed(b_, 0, 500000);
  at(b_, 409000, 2400);
  near(a_, b_);
  EXPECT_EQ(slip(a_), 745);
  EXPECT_EQ(cells(a_), kNone);  // beyond 81,920: the slipstream only
  sh(a_ + kObjSlipstream, 0);
  at(b_, 409000, 2404);  // 409,601
  near(a_, b_);
  EXPECT_EQ(slip(a_), 0);
}

// B straight ahead at 81,920 (w = 0): A's map ahead centre 2, ahead minus 1;
// A straight behind in B's: behind centre 2, behind minus 1. One unit
// farther, no map.
TEST_F(Proximity, AtExactly81920TheMapsAreFilled) {
  at(b_, 81920, 0);
  near(a_, b_);
  EXPECT_EQ(cells(a_), (Cells{2, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(cells(b_), (Cells{0, 0, 0, 0, 0, 1, 0, 2}));
  at(c_, 81921, 0);
  near(a_, c_);
  EXPECT_EQ(cells(c_), kNone);
}

// The cells by where B stands (A's frame: ahead beyond 1,300 + 1,100, behind
// beyond 2,400 too; W / 2 = 1,400).
TEST_F(Proximity, TheCellsSayWhereTheOtherCarStands) {
  struct Case {
    int32_t x, z;
    Cells a, b;
  };
  const Case cases[] = {
      {5000, 0, {2, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 2}},      // ahead, w = 0
      {5000, 1, {2, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 2}},      // w = 1 (B sees A at -1)
      {5000, 1400, {2, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 2}},   // at W / 2
      {5000, 1401, {0, 0, 2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 2, 0, 0}},   // beyond it
      {5000, -1401, {0, 2, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 2, 0}},
      {2401, 0, {2, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 2}},      // just ahead
      {2400, 0, {0, 0, 1, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 2, 0, 1, 0}},      // beside
      {0, 2000, {0, 0, 0, 0, 2, 0, 1, 0}, {0, 0, 0, 2, 0, 1, 0, 0}},      // exactly beside, u = 0
      {1, -2000, {0, 1, 0, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 2, 0, 1, 0}},     // beside, a little ahead
      {-2401, 0, {0, 0, 0, 0, 0, 1, 0, 2}, {2, 1, 0, 0, 0, 0, 0, 0}},     // behind
      {-2401, 1500, {0, 0, 0, 0, 0, 0, 2, 0}, {0, 2, 0, 0, 0, 0, 0, 0}},  // behind, plus side
  };
  for (const Case& c : cases) {
    for (uint32_t car : {a_, b_})
      for (uint32_t k = 0; k < 8; ++k) sb(car + kObjNeighbour + k, 0);
    at(b_, c.x, c.z);
    near(a_, b_);
    EXPECT_EQ(cells(a_), c.a) << c.x << ", " << c.z;
    EXPECT_EQ(cells(b_), c.b) << c.x << ", " << c.z;
  }
}

// h = B - A in height: -20,480 - B's 500 and A's 500 + 20,480 are the ends.
TEST_F(Proximity, TheHeightTestKeepsCarsOnOtherLevelsApart) {
  sh(a_ + kObjBodyHeight, 500), sh(b_ + kObjBodyHeight, 500);
  const std::pair<int32_t, bool> cases[] = {{-20980, true}, {-20981, false}, {20980, true}, {20981, false}};
  for (auto [h, looked] : cases) {
    for (uint32_t k = 0; k < 8; ++k) sb(a_ + kObjNeighbour + k, 0);
    at(b_, 0, 0, h);
    near(a_, b_);
    EXPECT_EQ(cells(a_) != kNone, looked) << "h " << h;
  }
}

// B 10,000 ahead: gap = 10,000 - 1,100 - 1,300 = 7,600; A closing at 60,000.
TEST_F(Proximity, OnlyAComputerDrivenCarGetsTheClosingWarning) {
  at(b_, 10000, 0);
  speed(a_, 60000);
  struct Case {
    int kind, ai_mode;
    int32_t want;
  };
  const Case cases[] = {{0, 0, 0}, {2, 0, 4096}, {0, 1, 4096}, {3, 0, 4096}, {-1, 0, 4096}};
  for (const Case& c : cases) {
    sw(a_ + kObjAheadWarning, 0);
    sb(a_ + kObjDriverKind, uint32_t(c.kind));
    sb(a_ + kObjAiMode, uint32_t(c.ai_mode));
    near(a_, b_);
    EXPECT_EQ(warning(a_), c.want) << "kind " << c.kind << ", ai_mode " << c.ai_mode;
  }
}

// The levels by closing speed c and gap (B ahead at u = gap + 2,400).
TEST_F(Proximity, TheWarningLevelsFollowTheClosingSpeedAndTheTimeToContact) {
  sb(a_ + kObjAiMode, 1);
  struct Case {
    int32_t closing, gap, want;
  };
  const Case cases[] = {
      {-40969, 7600, 4096},
      {-40968, 7600, 2048},  // not fast: t = 7,600 x 4,096 / 40,968 = 759
      {-2000, 7600, 0},      // t = 15,564: not soon, and not very close
      {-2000, 5999, 2048},   // t = 12,285
      {-2000, 6000, 0},      // t = 12,288
      {-1138, 3000, 1024},   // no time test; very close
      {-1138, 4096, 0},
      {-1139, 3000, 2048},
      {5000, 100, 1024},     // opening, but very close
      {-60000, 0, 0},        // no gap
  };
  for (const Case& c : cases) {
    sw(a_ + kObjAheadWarning, 0);
    at(b_, c.gap + 2400, 0);
    speed(a_, -c.closing);
    near(a_, b_);
    EXPECT_EQ(warning(a_), c.want) << "c " << c.closing << ", gap " << c.gap;
  }
  // the lateral place within the widths, strictly
  sw(a_ + kObjAheadWarning, 0);
  at(b_, 7600 + 2400, 2800);
  speed(a_, 60000);
  near(a_, b_);
  EXPECT_EQ(warning(a_), 0);
  at(b_, 7600 + 2400, 2799);
  near(a_, b_);
  EXPECT_EQ(warning(a_), 4096);
}

// B gets it too, A then in front: c = -(B's axis . (B - A velocity)).
TEST_F(Proximity, TheSecondCarIsWarnedOfTheFirstAhead) {
  sb(b_ + kObjDriverKind, 2);
  at(b_, -10000, 0);
  speed(b_, 60000);
  near(a_, b_);
  EXPECT_EQ(warning(b_), 4096);
  EXPECT_EQ(warning(a_), 0);
}

// The last pair writes: car A warned at 4,096 by B, then 2,048 by C; a cell
// of 2 lowered to 1.
TEST_F(Proximity, ALaterPairOverwritesTheWarningAndTheCells) {
  sb(a_ + kObjAiMode, 1);
  at(b_, 10000, 0);
  at(c_, 5000, 700);  // ahead, the plus side: cell +1812 2, then +1814 1
  speed(a_, 60000);
  speed(c_, 60000 - 40968);
  near(a_, b_);
  EXPECT_EQ(warning(a_), 4096);
  EXPECT_EQ(cells(a_), (Cells{2, 1, 0, 0, 0, 0, 0, 0}));
  at(b_, 5000, 1401);  // B now ahead on the plus side: +1814 2
  near(a_, b_);
  EXPECT_EQ(cells(a_), (Cells{2, 1, 2, 0, 0, 0, 0, 0}));
  near(a_, c_);
  EXPECT_EQ(warning(a_), 2048);
  EXPECT_EQ(cells(a_), (Cells{2, 1, 1, 0, 0, 0, 0, 0}));
}

// A behind B at u' = -10,000: q = (S - 10,000) x 4,096 / S.
TEST_F(Proximity, TheSlipstreamNeedsALeaderAbove113800) {
  at(b_, 10000, 0);
  speed(b_, 0, 113800);
  near(a_, b_);
  EXPECT_EQ(slip(a_), 0);
  speed(b_, 0, 113801);
  near(a_, b_);
  EXPECT_EQ(slip(a_), 3736);  // 103,801 x 4,096 / 113,801 = 3,736.1
  // B behind A gains nothing from A at 0
  EXPECT_EQ(slip(b_), 0);
}

TEST_F(Proximity, TheSlipstreamIsSummedUpTo4096AndLeftAloneThere) {
  speed(b_, 0, 200000);
  at(b_, 1, 0);  // right behind: q = 199,999 x 4,096 / 200,000 = 4,095
  const std::pair<int16_t, int16_t> cases[] = {{0, 4095}, {1, 4096}, {4000, 4096}, {4096, 4096}, {-5000, -905}};
  for (auto [before, after] : cases) {
    sh(a_ + kObjSlipstream, uint32_t(before));
    near(a_, b_);
    EXPECT_EQ(slip(a_), after) << "from " << before;
  }
  // a distance S behind gains nothing, and the width counts strictly
  sh(a_ + kObjSlipstream, 0);
  at(b_, 200000, 0);
  near(a_, b_);
  EXPECT_EQ(slip(a_), 0);
  at(b_, 100000, 2800);
  near(a_, b_);
  EXPECT_EQ(slip(a_), 0);
  at(b_, 100000, 2799);
  near(a_, b_);
  EXPECT_EQ(slip(a_), 2048);
}

}  // namespace
