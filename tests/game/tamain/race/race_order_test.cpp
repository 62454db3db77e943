// The race order list, the players' positions and their saved copies, the
// second list as a snapshot or as the points standings, the race's result
// bytes and the body state's conversion into a drawing position and matrix.
// Car records are synthetic: only the fields the lists read.
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "race_order_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <vector>

namespace {

constexpr uint32_t kNoTime = 0xFFFFFFFF;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }

class TamainRaceOrderTest : public TamainTest {
 protected:
  struct Car {
    uint32_t finish = kNoTime;
    int8_t order = 0;
    uint16_t slot = 0;  // player slot
    int16_t position = 0, points = 0;
  };
  void cars(const std::vector<Car>& cs, int16_t racing = -1) {
    sh(kLoadedSlots, uint32_t(cs.size()));
    sh(kCarCount, uint32_t(racing < 0 ? int16_t(cs.size()) : racing));
    for (uint32_t n = 0; n < cs.size(); ++n) {
      uint32_t r = car_at(n);
      sh(r + kCarIndex, n);
      sw(r + kCarFinishTime, cs[n].finish);
      sb(r + kCarOrderValue, uint32_t(cs[n].order));
      sh(r + kCarPlayerSlot, cs[n].slot);
      sh(r + kCarPosition, uint32_t(cs[n].position));
      sh(r + kCarPoints, uint32_t(cs[n].points));
      sw(r + kCarOrderNext, 0xBAD);
      sw(r + kCarStandingNext, 0xBAD);
    }
  }
  // The car indices along a list.
  static std::vector<uint32_t> walk(uint32_t head, uint32_t link) {
    std::vector<uint32_t> out;
    for (uint32_t c = lw(head); c != 0 && out.size() < 10; c = lw(c + link))
      out.push_back((c - kCars) / kCarSize);
    return out;
  }
};

TEST_F(TamainRaceOrderTest, FinishedCarsComeFirstByTimeThenTheOthersByOrderValue) {
  cars({{}, {.finish = 90000}, {.order = -3}, {.finish = 80000}, {.order = 2}, {.finish = 90000}});
  sw(kReplay, 0);
  guest_call(tamain_80021154);
  // 3 (80,000), 1 and 5 (90,000, slot order), then the unfinished: 2 (-3),
  // 0 (0), 4 (2).
  const std::vector<uint32_t> want = {3, 1, 5, 2, 0, 4};
  EXPECT_EQ(walk(kOrderHead, kCarOrderNext), want);
  for (uint32_t p = 0; p < 6; ++p) {
    EXPECT_EQ(lbu(kPositions + want[p]), p);
    EXPECT_EQ(lhu(car_at(want[p]) + kCarPosition), p);
  }
  EXPECT_EQ(lw(car_at(4) + kCarOrderNext), 0u);  // the list ends
}

TEST_F(TamainRaceOrderTest, EqualOrderValuesKeepTheSlotOrderAndTimesCompareUnsigned) {
  cars({{.order = 1}, {.order = 1}, {.finish = 0x80000000}, {.finish = 5}, {.order = 1}});
  guest_call(tamain_80021154);
  EXPECT_EQ(walk(kOrderHead, kCarOrderNext), (std::vector<uint32_t>{3, 2, 0, 1, 4}));
}

TEST_F(TamainRaceOrderTest, AReplayRebuildsTheListButKeepsThePositions) {
  cars({{.position = 4}, {.finish = 100, .position = 7}});
  for (uint32_t i = 0; i < 6; ++i) sb(kPositions + i, 0xEE);
  sw(kReplay, 1);
  guest_call(tamain_80021154);
  EXPECT_EQ(walk(kOrderHead, kCarOrderNext), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(lhu(car_at(0) + kCarPosition), 4u);
  EXPECT_EQ(lhu(car_at(1) + kCarPosition), 7u);
  EXPECT_EQ(lbu(kPositions), 0xEEu);
}

TEST_F(TamainRaceOrderTest, NoSlotsGiveAnEmptyList) {
  sw(kOrderHead, 0xBAD);
  cars({});
  guest_call(tamain_80021154);
  EXPECT_EQ(lw(kOrderHead), 0u);
}

TEST_F(TamainRaceOrderTest, PlayersPositionsAreReadFromTheListAndSavedOutsideReplays) {
  cars({{.slot = 1}, {.finish = 10, .slot = 2}, {.finish = 5}});
  guest_call(tamain_80021154);  // 2, 1, 0
  sb(kPlayer1Saved, 0xEE);
  sb(kPlayer2Saved, 0xEE);
  guest_call(tamain_80021290);
  EXPECT_EQ(lbu(kPlayer1Position), 2u);
  EXPECT_EQ(lbu(kPlayer2Position), 1u);
  sw(kReplay, 1);
  guest_call(tamain_80021300);
  EXPECT_EQ(lbu(kPlayer1Saved), 0xEEu);
  sw(kReplay, 0);
  guest_call(tamain_80021300);
  EXPECT_EQ(lbu(kPlayer1Saved), 2u);
  EXPECT_EQ(lbu(kPlayer2Saved), 1u);
}

TEST_F(TamainRaceOrderTest, TheSnapshotCopiesTheRaceOrderOverTheRacingCars) {
  cars({{.finish = 30}, {.finish = 10}, {.finish = 20}});
  guest_call(tamain_80021154);
  guest_call(tamain_80021334);
  EXPECT_EQ(lw(kStandingHead), car_at(1));
  EXPECT_EQ(walk(kStandingHead, kCarStandingNext), (std::vector<uint32_t>{1, 2, 0}));
}

// Points by position 10, 6, 4, 3, 2, 1 (the kit's table).
TEST_F(TamainRaceOrderTest, StandingsAddTheRacesPointsAndATieGoesInFront) {
  cars({{.position = 2, .points = 6},     // + 4 = 10
        {.position = 0, .points = 0},     // + 10 = 10
        {.position = 1, .points = 10},    // + 6 = 16
        {.position = 3, .points = 7},     // + 3 = 10
        {.position = 5, .points = -3}});  // + 1 = -2
  guest_call(tamain_800213b4);
  const int16_t totals[5] = {10, 10, 16, 10, -2};
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(int16_t(lhu(car_at(n) + kCarPoints)), totals[n]);
  // 2 leads; among the three on 10 the later-listed car goes in front.
  EXPECT_EQ(walk(kStandingHead, kCarStandingNext), (std::vector<uint32_t>{2, 3, 1, 0, 4}));
  EXPECT_EQ(lbu(kStandingPlace), 3u);  // the first player's car: three cars before it
}

TEST_F(TamainRaceOrderTest, StandingsTakeOnlyTheRacingCars) {
  cars({{.position = 1}, {.position = 0}, {.position = 2, .points = 50}}, 2);
  guest_call(tamain_800213b4);
  EXPECT_EQ(walk(kStandingHead, kCarStandingNext), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(lhu(car_at(2) + kCarPoints), 50u);
  EXPECT_EQ(lbu(kStandingPlace), 1u);
}

TEST_F(TamainRaceOrderTest, TheResultBytesAreClearedAndNothingAround) {
  for (uint32_t i = 0; i < 28; ++i) sb(kCheckpointSplits - 4 + i, 0x33);
  guest_call(tamain_8002dd38);
  for (uint32_t i = 0; i < 28; ++i)
    EXPECT_EQ(lbu(kCheckpointSplits - 4 + i), i >= 4 && i < 24 ? 0u : 0x33u) << i;
}

// A body state: x, z, height, then the longitudinal, lateral and vertical
// axes (three int16 and a spare each).
TEST_F(TamainRaceOrderTest, ABodyStateBecomesADrawingPositionAndMatrix) {
  constexpr uint32_t kSrc = 0x80150000, kDst = 0x80150100;
  sw(kSrc + 0, 0x00012345);
  sw(kSrc + 4, uint32_t(-0x200));     // z
  sw(kSrc + 8, 0x08000001);          // height: x 16 wraps
  const int16_t axes[3][4] = {{11, 12, 13, 99}, {21, 22, 23, 99}, {-31, -32, -33, 99}};
  for (uint32_t r = 0; r < 3; ++r)
    for (uint32_t c = 0; c < 4; ++c) sh(kSrc + 12 + 8 * r + 2 * c, uint32_t(axes[r][c]));
  for (uint32_t i = 0; i < 40; i += 4) sw(kDst + i, 0xCCCCCCCC);
  guest_call(tamain_80020d58, {kDst, kSrc});
  EXPECT_EQ(lw(kDst + 0), 0x00123450u);
  EXPECT_EQ(lw(kDst + 4), 0x80000010u);
  EXPECT_EQ(lw(kDst + 8), uint32_t(-0x2000));
  // Columns lateral, vertical, longitudinal; rows their first, third and
  // second components.
  const int16_t want[9] = {21, -31, 11, 23, -33, 13, 22, -32, 12};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(int16_t(lhu(kDst + 20 + 2 * i)), want[i]) << i;
  EXPECT_EQ(lhu(kDst + 38), 0xCCCCu);  // the record's spare half kept
}

}  // namespace
