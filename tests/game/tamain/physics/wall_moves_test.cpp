// The wall-tested move, its corner sweep, the wall response, the remaining
// step, the move step and the scrape value, by hand. The course's wall test
// stands in with the fractions and tangents a case gives (as the course
// routine does, every record's fraction written), the body corners are the
// race start's; the arithmetic's seeded cases are the model test's.
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/physics/contact_kit.h"
#include "wall_moves_test.routines.h"

#include <array>
#include <vector>

namespace {

constexpr uint32_t kRest = 0x80100000;  // the unspent-part word a caller passes
constexpr uint32_t kStep = 0x80100010;  // a step vector of the test's own
constexpr int32_t kX = 80000, kZ = 70000;

// The course's wall test: fraction and tangent of each of the four sweeps.
struct Walls {
  std::array<int32_t, 4> fraction = {4096, 4096, 4096, 4096};
  std::array<std::array<int16_t, 2>, 4> tangent = {};
};

// The four sweeps as the wall test saw them: start (x, z, third), end.
struct Seen {
  uint32_t section = 0, records = 0;
  std::array<std::array<int32_t, 6>, 4> sweep = {};
};

class WallMove : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car_ = contact_car(2, kX, kZ, 100);
    sw(car_ + kObjSectionIndex, 5);
    sh(kStartCount, 0);
    sw(kStepRate, 30);
  }
  void step(int32_t x, int32_t z, int32_t y, int32_t yaw) { put_s32(kStep, {x, z, y, yaw}); }
  uint32_t move(uint32_t mode) { return guest_call(tamain_80066d64, {car_, kStep, kRest, mode}).v0; }
  int32_t pos(uint32_t k) const { return s32_at(car_ + kObjPosition + 4 * k); }
  int16_t yaw() const { return s16_at(car_ + kObjBodyYaw); }
  uint32_t bank() const { return lbu(car_ + kObjCornerBank); }
  // The corners the body corner routine gives at the car's place now.
  std::array<Corner, 4> box_now() const {
    const uint32_t keep = bank();
    std::array<Corner, 4> saved, out;
    for (uint32_t c = 0; c < 4; ++c) saved[c] = corner_of(car_, keep, c);
    put_body_corners(car_);
    for (uint32_t c = 0; c < 4; ++c) out[c] = corner_of(car_, keep, c), put_corner(car_, keep, c, saved[c]);
    return out;
  }
  std::array<Corner, 4> bank_corners(uint32_t b) const {
    std::array<Corner, 4> out;
    for (uint32_t c = 0; c < 4; ++c) out[c] = corner_of(car_, b, c);
    return out;
  }

  uint32_t car_ = 0;
  Walls walls_;
  Seen seen_;
  BodyCorners corners_;
  StandIn wall_test_{TA_SLOT(tamain_80023f00), [this](CPU* cpu) {
                       seen_.section = cpu->a0(), seen_.records = cpu->a1();
                       for (uint32_t k = 0; k < 4; ++k) {
                         const uint32_t r = cpu->a1() + kCornerSweepSize * k;
                         for (uint32_t w = 0; w < 6; ++w) seen_.sweep[k][w] = s32_at(r + 4 * w);
                         sw(r + kWcFraction, uint32_t(walls_.fraction[k]));
                         sh(r + kWcTangent, uint32_t(walls_.tangent[k][0]));
                         sh(r + kWcTangent + 2, uint32_t(walls_.tangent[k][1]));
                       }
                     }};
  StandIn scrape_{TA_SLOT(tamain_80066bac)};
};

TEST_F(WallMove, AStepThatMeetsNoWallIsAppliedWholeAndPushesNothing) {
  const std::array<Corner, 4> before = bank_corners(0);
  step(300, -200, 50, 7);
  sw(kRest, 0xDEAD);
  EXPECT_EQ(move(0), 0u);
  EXPECT_EQ(pos(0), kX + 300);
  EXPECT_EQ(pos(1), kZ - 200);
  EXPECT_EQ(pos(2), 50);
  EXPECT_EQ(yaw(), 107);
  EXPECT_EQ(lw(kRest), 0u);
  EXPECT_EQ(bank(), 1u);                 // flipped
  EXPECT_EQ(bank_corners(1), box_now()); // the moved corners in the current bank
  EXPECT_EQ(bank_corners(0), before);    // the previous ones kept
  EXPECT_EQ(corners_.calls(), 1u);       // mode 0: not recomputed at the end
  EXPECT_EQ(scrape_.calls().size(), 0u);
}

// The sweep's records: previous bank to current bank, x 16, third words 0,
// for the car's section, at 0x1f800004.
TEST_F(WallMove, SweepsEachCornerFromThePreviousBankToTheCurrentOneInSixteenths) {
  step(1000, 500, 0, 0);
  const std::array<Corner, 4> before = bank_corners(0);
  move(0);
  EXPECT_EQ(seen_.section, 5u);
  EXPECT_EQ(seen_.records, kCornerSweeps);
  const std::array<Corner, 4> after = bank_corners(1);
  for (uint32_t k = 0; k < 4; ++k) {
    const std::array<int32_t, 6> want = {16 * before[k][0], 16 * before[k][1], 0, 16 * after[k][0],
                                         16 * after[k][1], 0};
    EXPECT_EQ(seen_.sweep[k], want) << "corner " << k;
  }
}

// Mask, earliest corner and fraction: only a fraction other than 4,096
// sets a bit, only a lower one than the best so far picks the corner.
TEST_F(WallMove, TheSweepGivesTheMaskAndTheEarliestCornerLowerOfEqualFractions) {
  struct Case {
    std::array<int32_t, 4> fraction;
    uint32_t mask, corner;
    int32_t t;
  };
  const Case cases[] = {
      {{4096, 1000, 4096, 1000}, 0xA, 1, 1000},
      {{4096, 2000, 1000, 4096}, 0x6, 2, 1000},
      {{3000, 2000, 2000, 4095}, 0xF, 1, 2000},
      {{0x12345000, 4096, 4096, 4096}, 0x1, 0, 4096},  // read as s16: 0x5000 = 20,480, not below 4,096
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    walls_.fraction = c.fraction;
    for (uint32_t k = 0; k < 4; ++k) walls_.tangent[k] = {int16_t(100 + k), int16_t(-200 - int(k))};
    sw(0x80100100, 0xAAAA), sw(0x80100104, 0xBBBB);
    sh(car_ + kObjHitTangent, 7), sh(car_ + kObjHitTangent + 2, 8);
    const uint32_t mask = guest_call(tamain_800615e4, {car_, 0x80100100, 0x80100104}).v0;
    EXPECT_EQ(mask, c.mask) << "case " << n;
    EXPECT_EQ(s32_at(0x80100100), c.t) << "case " << n;
    EXPECT_EQ(lw(0x80100104), c.corner) << "case " << n;
    EXPECT_EQ(s16_at(car_ + kObjHitTangent), 100 + int(c.corner)) << "case " << n;
    EXPECT_EQ(s16_at(car_ + kObjHitTangent + 2), -200 - int(c.corner)) << "case " << n;
  }
  // A word whose low half is 4,096 counts as no hit; without a hit the
  // tangent stays and the words get corner 0 and 4,096.
  walls_.fraction = {0x7FFF1000, 4096, 4096, 4096};
  sh(car_ + kObjHitTangent, 7);
  EXPECT_EQ(guest_call(tamain_800615e4, {car_, 0x80100100, 0x80100104}).v0, 0u);
  EXPECT_EQ(s32_at(0x80100100), 4096);
  EXPECT_EQ(lw(0x80100104), 0u);
  EXPECT_EQ(s16_at(car_ + kObjHitTangent), 7);
}

// A hit at fraction 1,024: R = 3,072 of each step taken back toward zero,
// then the push (-(t1 >> 4), t0 >> 4) with t = (1,600, -3,000): (188, 100).
TEST_F(WallMove, AHitTakesBackTheStepBeyondItAndPushesTheCarOffTheWall) {
  walls_.fraction = {4096, 4096, 1024, 1500};
  walls_.tangent[2] = {1600, -3000};
  step(1001, -999, 7, 10);
  EXPECT_EQ(move(0), 0xCu);
  EXPECT_EQ(s32_at(kRest), 3072);
  EXPECT_EQ(lbu(car_ + kObjHitCorner), 2u);
  EXPECT_EQ(pos(0), kX + 1001 - 750 + 188);  // 1,001 x 3,072 / 4,096 = 750.75; -3,000 >> 4 = -188
  EXPECT_EQ(pos(1), kZ - 999 + 749 + 100);   // -749.25 toward zero; 1,600 / 16
  EXPECT_EQ(pos(2), 7 - 5);
  EXPECT_EQ(yaw(), 100 + 10 - 7);            // 7.5 toward zero
  step(0, 0, 0, -10);
  move(0);
  EXPECT_EQ(yaw(), 103 - 10 + 7);
  EXPECT_EQ(pos(0), kX + 1001 - 750 + 188 + 188);
}

// The push's shifts round down: (-(-33 >> 4), -17 >> 4) = (3, -2).
TEST_F(WallMove, AHitAtFractionZeroTakesBackTheWholeStepAndStillPushes) {
  walls_.fraction = {0, 4096, 4096, 4096};
  walls_.tangent[0] = {-17, -33};
  step(800, -600, 40, 20);
  EXPECT_EQ(move(0), 1u);
  EXPECT_EQ(s32_at(kRest), 4096);
  EXPECT_EQ(pos(0), kX + 3);
  EXPECT_EQ(pos(1), kZ - 2);
  EXPECT_EQ(pos(2), 0);
  EXPECT_EQ(yaw(), 100);
  EXPECT_EQ(s16_at(car_ + kObjHitTangent), -17);
  EXPECT_EQ(s16_at(car_ + kObjHitTangent + 2), -33);
}

// A course file's walls are outside input: a fraction below 0 (here
// -32,768, R = 36,864) takes back nine steps, extreme tangents push far,
// and nothing but the car's own fields changes.
TEST_F(WallMove, AnyFractionTheWallTestReportsOnlyMovesTheCar) {
  walls_.fraction = {int32_t(0xFFFF8000), 4096, 4096, 4096};
  walls_.tangent[0] = {-32768, -32768};
  const std::vector<uint32_t> before_car = guest_words(kCars + kCarSize * 1, kCarSize / 4);
  const std::vector<uint32_t> after_car = guest_words(kCars + kCarSize * 3, kCarSize / 4);
  step(1000, 0, 0, 0);
  EXPECT_EQ(move(0), 1u);
  EXPECT_EQ(s32_at(kRest), 36864);
  EXPECT_EQ(pos(0), kX + 1000 - 9000 + 2048);  // the push -(-32,768 >> 4)
  EXPECT_EQ(pos(1), kZ - 2048);
  EXPECT_EQ(guest_words(kCars + kCarSize * 1, kCarSize / 4), before_car);
  EXPECT_EQ(guest_words(kCars + kCarSize * 3, kCarSize / 4), after_car);
}

TEST_F(WallMove, TheYawIsKeptInsideOneTurnEitherWay) {
  const int16_t cases[][3] = {{4095, 2, 1}, {-4095, -2, -1}, {4000, 96, 0}, {4095, 1, 0},
                              {-4000, -96, 0}, {-100, 50, -50}, {2000, 4000, 1904}};
  for (const auto& c : cases) {
    sh(car_ + kObjBodyYaw, uint32_t(c[0]));
    step(0, 0, 0, c[1]);
    move(0);
    EXPECT_EQ(yaw(), c[2]) << c[0] << " + " << c[1];
  }
}

// The yaw step is added as 16 bits: its upper half does not count.
TEST_F(WallMove, TheYawStepIsAddedAsSixteenBits) {
  step(0, 0, 0, 0x00050003);
  move(0);
  EXPECT_EQ(yaw(), 103);
}

TEST_F(WallMove, DuringTheCountdownOrForDriverKindFourNoSweepRuns) {
  walls_.fraction = {0, 0, 0, 0};
  for (int kind : {0, 4}) {
    sh(kStartCount, kind == 0 ? 3 : 0);
    sb(car_ + kObjDriverKind, uint32_t(kind == 0 ? 3 : 4));
    const int32_t x = pos(0);
    step(250, 0, 0, 0);
    sw(kRest, 77);
    EXPECT_EQ(move(0), 0u) << "kind " << kind;
    EXPECT_EQ(pos(0), x + 250);
    EXPECT_EQ(lw(kRest), 0u);
  }
  EXPECT_EQ(wall_test_.calls().size(), 0u);
}

// The modes: bank flip, scrape reset, scrape call, corners at the end.
TEST_F(WallMove, EachModeFlipsResetsScrapesAndRecomputesAsItsRowSays) {
  struct Case {
    uint32_t mode;
    bool flips, resets, scrapes, recomputes;
  };
  const Case cases[] = {{0, true, true, true, false},
                        {1, false, false, true, true},
                        {2, true, false, true, true},
                        {3, true, false, false, true},
                        {0xFFFFFFFF, true, false, false, true}};
  walls_.fraction = {4096, 2048, 4096, 4096};
  walls_.tangent[1] = {0, 4096};
  for (const Case& c : cases) {
    car_ = contact_car(2, kX, kZ, 100);
    sw(car_ + kObjSectionIndex, 5);
    sb(car_ + kObjScrape, 99);
    const size_t scrapes = scrape_.calls().size(), corners = corners_.calls();
    step(400, 400, 0, 0);
    EXPECT_EQ(move(c.mode), 2u);
    EXPECT_EQ(bank(), c.flips ? 1u : 0u) << "mode " << c.mode;
    EXPECT_EQ(int8_t(lbu(car_ + kObjScrape)), c.resets ? 0 : 99) << "mode " << c.mode;
    EXPECT_EQ(scrape_.calls().size() - scrapes, c.scrapes ? 1u : 0u) << "mode " << c.mode;
    EXPECT_EQ(corners_.calls() - corners, c.recomputes ? 2u : 1u) << "mode " << c.mode;
    // the final place: 400 - 200 = 200 on, then pushed by (-4096 / 16, 0)
    EXPECT_EQ(pos(0), kX + 200 - 256) << "mode " << c.mode;
    EXPECT_EQ(pos(1), kZ + 200) << "mode " << c.mode;
    if (c.recomputes) {
      EXPECT_EQ(bank_corners(bank()), box_now()) << "mode " << c.mode;
    }
  }
}

// Mode 1 keeps the bank: its sweep starts from the corners of before the
// frame's first move, which the first move left in the other bank.
TEST_F(WallMove, TheSecondMoveSweepsAgainFromTheCornersOfBeforeTheFirst) {
  const std::array<Corner, 4> start = bank_corners(0);
  walls_.fraction = {4096, 2048, 4096, 4096};
  walls_.tangent[1] = {0, 4096};
  step(400, 400, 0, 0);
  move(0);
  walls_.fraction = {4096, 4096, 4096, 4096};
  step(100, 0, 0, 0);
  move(1);
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(seen_.sweep[k][0], 16 * start[k][0]) << "corner " << k;
    EXPECT_EQ(seen_.sweep[k][1], 16 * start[k][1]) << "corner " << k;
  }
  EXPECT_EQ(bank(), 1u);
  EXPECT_EQ(bank_corners(0), start);
}

// --- Wall response -----------------------------------------------------------

class WallResponse : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car_ = contact_car(1, 0, 0);
    sw(car_ + kObjStepTime, 2184);
    sh(car_ + kObjContactLevel, 555);
    put_s32(kStep, {11, 12, 13, 14});
  }
  void tangent(int16_t x, int16_t z) { put_s16(car_ + kObjHitTangent, {x, z}); }
  void velocity(int32_t x, int32_t z, int32_t y) { put_s32(car_ + kObjVelocity, {x, z, y}); }
  int32_t v(uint32_t k) const { return s32_at(car_ + kObjVelocity + 4 * k); }
  int16_t level() const { return s16_at(car_ + kObjContactLevel); }
  void respond(uint32_t rest, uint32_t mode = 0) { guest_call(tamain_8006705c, {car_, kStep, rest, mode}); }

  uint32_t car_ = 0;
  StandIn again_{TA_SLOT(tamain_80066d64)};
};

// Head-on: P = 0, so no horizontal velocity; the climb scaled by 0; the
// change (5,000, 0) estimated 5,000, 41 x 5,000 / 4,096 = 50.
TEST_F(WallResponse, StraightIntoTheWallLeavesNoHorizontalVelocity) {
  tangent(0, 4096);
  velocity(-5000, 0, 8000);
  respond(1024);
  EXPECT_EQ(v(0), 0);
  EXPECT_EQ(v(1), 0);
  EXPECT_EQ(v(2), 0);
  EXPECT_EQ(level(), 50);
  // the rest of the frame moved again with the new velocity, mode 1
  ASSERT_EQ(again_.calls().size(), 1u);
  EXPECT_EQ(again_.calls()[0][0], car_);
  EXPECT_EQ(again_.calls()[0][1], kStep);
  EXPECT_EQ(again_.calls()[0][3], 1u);
  EXPECT_EQ(s32_at(kDynamicsStep), 2184);
  EXPECT_EQ(s32_at(kStep), 0);
}

// Along the wall at 45 degrees: P = 2 x 2,121 = 4,242; each component
// 4,242 x 2,896 / 4,096 = 2,999.2; the change 1 and 1, estimated 2: level 0.
TEST_F(WallResponse, SlidingAlongTheWallKeepsTheVelocityUpToRounding) {
  tangent(2896, 2896);
  velocity(3000, 3000, 0);
  respond(2048);
  EXPECT_EQ(v(0), 2999);
  EXPECT_EQ(v(1), 2999);
  EXPECT_EQ(level(), 0);
}

// P = 3,000 along (4,096, 0); L = 3,000 + 4,000 - 1,500 = 5,500; ratio
// 3,000 x 4,096 / 5,500 = 2,234; 2,234 x 4,097 / 4,096 = 2,234.5.
TEST_F(WallResponse, AClimbOfExactly4096IsNotScaledOneMoreIs) {
  tangent(4096, 0);
  velocity(3000, 4000, 4096);
  respond(0);
  EXPECT_EQ(v(0), 3000);
  EXPECT_EQ(v(1), 0);
  EXPECT_EQ(v(2), 4096);
  velocity(3000, 4000, 4097);
  respond(0);
  EXPECT_EQ(v(2), 2234);
  // no horizontal speed to scale by: the climb stays
  velocity(0, 0, 5000);
  respond(0);
  EXPECT_EQ(v(2), 5000);
}

TEST_F(WallResponse, ModeOneStopsAtTheVelocity) {
  tangent(0, 4096);
  velocity(-5000, 0, 0);
  sw(kDynamicsStep, 0x1234);
  respond(1024, 1);
  EXPECT_EQ(v(0), 0);
  EXPECT_EQ(level(), 555);
  EXPECT_EQ(s32_at(kDynamicsStep), 0x1234);
  EXPECT_EQ(s32_at(kStep), 11);
  EXPECT_EQ(again_.calls().size(), 0u);
}

// R = 2,048 of the frame at 2,184: 10,000 -> 5,000 -> 166.6, toward zero
// both ways; 300 -> 150 -> 4.99; the yaw rate 500 -> 250 -> 8.3.
TEST_F(WallResponse, TheRemainingStepIsTheFramesStepOverTheUnspentPart) {
  velocity(10000, -10000, 300);
  sw(car_ + kObjYawRate, 500);
  sw(kDynamicsStep, 2184);
  guest_call(tamain_80065e08, {car_, kStep, 2048});
  EXPECT_EQ(s32_at(kStep), 166);
  EXPECT_EQ(s32_at(kStep + 4), -166);
  EXPECT_EQ(s32_at(kStep + 8), 4);
  EXPECT_EQ(s32_at(kStep + 12), 8);
}

// --- Move step ---------------------------------------------------------------

class MoveStep : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car_ = contact_car(3, 0, 0);
    sb(car_ + kObjStepMark, 0x80);
    sh(car_ + kObjContactLevel, 321);
  }
  void run() { guest_call(tamain_800672c4, {car_, step_vector(3)}); }
  uint32_t car_ = 0;
  uint32_t mask_ = 0;
  StandIn move_{TA_SLOT(tamain_80066d64), [this](CPU* cpu) {
                  sw(cpu->a2(), 1234);
                  cpu->v0() = mask_;
                }};
  StandIn response_{TA_SLOT(tamain_8006705c)};
};

TEST_F(MoveStep, AHitMarksTheCarAndCallsTheResponseWithTheUnspentPart) {
  mask_ = 0x6;
  run();
  ASSERT_EQ(move_.calls().size(), 1u);
  EXPECT_EQ(move_.calls()[0][1], step_vector(3));
  EXPECT_EQ(move_.calls()[0][3], 0u);
  EXPECT_EQ(lbu(car_ + kObjWallHit), 6u);
  EXPECT_EQ(lbu(car_ + kObjStepMark), 0x81u);
  ASSERT_EQ(response_.calls().size(), 1u);
  const StandIn::Call& c = response_.calls()[0];
  EXPECT_EQ(c[0], car_);
  EXPECT_EQ(c[1], step_vector(3));
  EXPECT_EQ(c[2], 1234u);
  EXPECT_EQ(c[3], 0u);
  EXPECT_EQ(s16_at(car_ + kObjContactLevel), 321);  // the response's to set
}

TEST_F(MoveStep, NoHitLeavesContactLevelZeroAndTheMarkAlone) {
  mask_ = 0;
  sb(car_ + kObjWallHit, 9);
  run();
  EXPECT_EQ(lbu(car_ + kObjWallHit), 0u);
  EXPECT_EQ(lbu(car_ + kObjStepMark), 0x80u);
  EXPECT_EQ(s16_at(car_ + kObjContactLevel), 0);
  EXPECT_EQ(response_.calls().size(), 0u);
}

// --- Scrape value ------------------------------------------------------------

class Scrape : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car_ = contact_car(0, 5000, 5000);
    sw(kStepRate, 30);
    sb(car_ + kObjCornerBank, 1);
    sb(car_ + kObjHitCorner, 2);
    sb(car_ + kObjScrape, 11);
    put_s16(car_ + kObjHitTangent, {4096, 0});  // along x: the normal (-tz, tx) is +z
  }
  // Corner 2 moved by (dx, dz) from bank 0 to bank 1; the other corners
  // moved far, to show they are not read.
  void slide(int32_t dx, int32_t dz) {
    for (uint32_t c = 0; c < 4; ++c) {
      const Corner from = corner_of(car_, 0, c);
      put_corner(car_, 1, c, c == 2 ? Corner{from[0] + dx, from[1] + dz} : Corner{from[0] - 9000, from[1] - 9000});
    }
  }
  int scrape() {
    guest_call(tamain_80066bac, {car_});
    return int8_t(lbu(car_ + kObjScrape));
  }
  uint32_t car_ = 0;
};

TEST_F(Scrape, ACornerMovingAwayFromTheWallLeavesTheScrape) {
  slide(5000, 1);  // D = 1 > 0
  EXPECT_EQ(scrape(), 11);
  slide(5000, 0);  // D = 0: not away
  EXPECT_NE(scrape(), 11);
}

// FrameRate 30: k = 136; 30 x 137 = 4,110, / 2,048 = 2.
TEST_F(Scrape, ASlideOfMoreThanOneUnitASecondCountsSignedByItsDirection) {
  const std::pair<int32_t, int> cases[] = {{136, 0}, {137, 2}, {-137, -2}, {-136, 0}, {0, 0}, {1000, 14}};
  for (auto [s, want] : cases) {
    slide(s, -3);
    EXPECT_EQ(scrape(), want) << "S " << s;
  }
}

// FrameRate 1: k = 4,096; F x S from 131,071 to 131,073 and beyond.
TEST_F(Scrape, TheValueIsLimitedTo64EitherWay) {
  sw(kStepRate, 1);
  const std::pair<int32_t, int> cases[] = {{131072, 64},  {131071, 63},   {131073, 64},   {200000, 64},
                                           {-131072, -64}, {-131071, -63}, {-200000, -64}, {4097, 2},     {4096, 0}};
  for (auto [s, want] : cases) {
    slide(s, 0);
    EXPECT_EQ(scrape(), want) << "S " << s;
  }
}

// 4,096 / 0 gives the processor's -1 and the trap's line; F x S is 0.
TEST_F(Scrape, FrameRateZeroGivesTheConsoleQuotientAndOneBreakLine) {
  sw(kStepRate, 0);
  slide(500, 0);
  EXPECT_EQ(scrape(), 0);
  EXPECT_EQ(log_lines_with("break at 80066bac"), 1);
}

}  // namespace
