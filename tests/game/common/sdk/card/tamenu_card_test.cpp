// tamenu's memory-card layer on tamenu's cells: the event handlers and the
// classification of their bits, the card selection, the status step with
// the case addresses ranked from its handler table, the status poll and the
// format start. The handler table is synthetic (plausible, not the disc's):
// the card check in state 0 and for erase and format, the check,
// acknowledgement, load and sector transfers on the first group of bits,
// the file transfers on the second.
#include "tamenu_card_test.routines.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kFlags = 0x8007b588, kChannel = 0x8007b5ec, kState = 0x8007b5ee;
constexpr uint32_t kResult = 0x8007b5f0, kLoaded = 0x8007b5f2, kLastFlags = 0x8007b5f4;
constexpr uint32_t kFile = 0x8009b41c, kTable = 0x80055db0, kPathFormat = 0x80055da0;
constexpr uint32_t kFormatName = 0x80055ddc;
// Case addresses inside the status step, where tamain's lie in its copy.
constexpr uint32_t kHigh = 0x80040bdc, kLow = 0x80040be4, kIdle = 0x80040bf8;

// tamain's and taos's card cells.
struct Range {
  uint32_t at, bytes;
};
constexpr Range kOtherCardCells[] = {{0x800b1a6c, 0x74}, {0x800c0a90, 0x24}, {0x800b5604, 4},
                                     {0x80073760, 0x74}, {0x8007aab0, 0x30}, {0x80076408, 4}};
// The kit's own pattern, so that cells both poison agree.
uint8_t pattern(uint32_t a) { return uint8_t(0x3C ^ (a >> 2)); }

class TamenuCardTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    for (const Range& r : kOtherCardCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, pattern(a));
    plant_table({kIdle, kLow, kLow, kLow, kIdle, kIdle, kHigh, kIdle, kHigh, kLow, kLow});
    guest_call(tamenu_80040aa8, {0});
  }
  void TearDown() override {
    for (const Range& r : kOtherCardCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
        if (lbu(a) != pattern(a)) {
          ADD_FAILURE() << std::hex << "another executable's card cell changed at 0x" << a;
          break;
        }
    TamenuLibTest::TearDown();
  }
  static void plant_table(const std::vector<uint32_t>& t) {
    for (uint32_t s = 0; s < 11; ++s) sw(kTable + 4 * s, t[s]);
  }
  // A status step with flags f in state s: v0.
  static uint32_t step(uint32_t s, uint32_t f) {
    sh(kState, s);
    sh(kFlags, f);
    return guest_call(tamenu_80040b8c).v0;
  }
};

TEST_F(TamenuCardTest, EachHandlerSetsItsBitAndPairsClassifyErrorTimeOutNewCardCompletion) {
  const NativeFn handlers[8] = {tamenu_80040754, tamenu_80040774, tamenu_80040794, tamenu_800407b4,
                                tamenu_800407d4, tamenu_800407f4, tamenu_80040814, tamenu_80040834};
  sh(kFlags, 0);
  uint32_t want = 0;
  for (uint32_t k = 0; k < 8; ++k) {
    want |= 1u << k;
    EXPECT_EQ(guest_call(handlers[k]).v0, want) << k;
  }
  EXPECT_EQ(guest_call(tamenu_80040738, {0x100}).v0, 0x1FFu);
  const struct {
    uint32_t bits, cls;
  } cases[] = {{0x22, 2}, {0x44, 3}, {0x88, 4}, {0x11, 1}, {0x00, 0}, {0x21, 2}, {0x84, 3}, {0x18, 4}};
  for (const auto& c : cases) EXPECT_EQ(guest_call(tamenu_80041668, {c.bits}).v0, c.cls) << c.bits;
}

TEST_F(TamenuCardTest, SelectionGivesTheCodeAndForgetsTheLoadedCard) {
  const struct {
    uint32_t card, code;
  } cases[] = {{0, 0x00}, {3, 0x03}, {4, 0x10}, {6, 0x12}};
  for (const auto& c : cases) {
    sh(kLoaded, 1);
    EXPECT_EQ(guest_call(tamenu_80040aa8, {c.card}).v0, c.code);
    EXPECT_EQ(lhu(kChannel), c.code);
    EXPECT_EQ(lhu(kLoaded), 0u);
    sh(kChannel, 0x7777);
    EXPECT_EQ(guest_call(tamenu_80041598, {c.card}).v0, c.code);
    EXPECT_EQ(lhu(kChannel), 0x7777u);  // not stored
  }
}

TEST_F(TamenuCardTest, AStepWithNoNewBitsKeepsTheStateAndTheLoadedFlag) {
  for (uint32_t s : {3u, 6u, 8u}) {
    for (uint32_t loaded : {0u, 1u}) {
      sh(kLoaded, loaded);
      sh(kResult, 9);
      EXPECT_EQ(step(s, 0), s);
      EXPECT_EQ(lhu(kState), s);
      EXPECT_EQ(lhu(kLoaded), loaded);
      EXPECT_EQ(lhu(kResult), 0u);
      EXPECT_EQ(lhu(kLastFlags), 0u);
      // bits outside the eight events' are no answer either
      EXPECT_EQ(step(s, 0x300), s);
      EXPECT_EQ(lhu(kLoaded), loaded);
      EXPECT_EQ(lhu(kResult), 0u);
    }
  }
}

TEST_F(TamenuCardTest, ACompletionInState6ClosesTheFileAndIssuesTheLoad) {
  StandIn close(TA_SLOT(tamenu_8004f290));
  StandIn load(TA_SLOT(tamenu_8004474c));
  sw(kFile, 3);
  sh(kLoaded, 0);
  EXPECT_EQ(step(6, 0x10), 3u);  // the second group's completion
  ASSERT_EQ(close.calls().size(), 1u);
  EXPECT_EQ(close.calls()[0][0], 3u);
  ASSERT_EQ(load.calls().size(), 1u);
  EXPECT_EQ(load.calls()[0][0], 0u);  // the selected card
  EXPECT_EQ(lhu(kResult), 1u);
  EXPECT_EQ(lhu(kLastFlags), 0x10u);
  // with the card loaded the same completion goes idle
  sh(kLoaded, 1);
  EXPECT_EQ(step(6, 0x10), 0u);
  EXPECT_EQ(load.calls().size(), 1u);
  EXPECT_EQ(close.calls().size(), 2u);
}

TEST_F(TamenuCardTest, WithBothNibblesSetTheStatesOwnDecides) {
  // the load waits on the first group: its completion counts, the second
  // group's error is dropped
  sh(kLoaded, 0);
  EXPECT_EQ(step(3, 0x21), 0u);
  EXPECT_EQ(lhu(kResult), 1u);
  EXPECT_EQ(lhu(kLoaded), 1u);
  // the write waits on the second: the error counts, the completion is dropped
  StandIn close(TA_SLOT(tamenu_8004f290));
  EXPECT_EQ(step(8, 0x21), 0u);
  EXPECT_EQ(lhu(kResult), 2u);
  EXPECT_EQ(close.calls().size(), 1u);
  EXPECT_EQ(lhu(kLastFlags), 0x21u);
}

TEST_F(TamenuCardTest, ASelectionForcesALoadBeforeTheNextIdle) {
  StandIn load(TA_SLOT(tamenu_8004474c));
  sh(kLoaded, 1);
  EXPECT_EQ(step(1, 0x01), 0u);  // the check completes on a loaded card
  EXPECT_TRUE(load.calls().empty());
  guest_call(tamenu_80040aa8, {4});
  EXPECT_EQ(step(1, 0x01), 3u);  // the same completion now loads the card
  ASSERT_EQ(load.calls().size(), 1u);
  EXPECT_EQ(load.calls()[0][0], 0x10u);
  EXPECT_EQ(step(3, 0x01), 0u);
  EXPECT_EQ(lhu(kLoaded), 1u);
}

TEST_F(TamenuCardTest, StateZeroStartsACheckAndANewCardDuringItIsAcknowledged) {
  StandIn info(TA_SLOT(tamenu_8004473c));
  StandIn ack(TA_SLOT(tamenu_80044a3c));
  StandIn sector(TA_SLOT(tamenu_800447ac));
  EXPECT_EQ(step(0, 0x00), 1u);
  ASSERT_EQ(info.calls().size(), 1u);
  EXPECT_EQ(lhu(kResult), 0u);
  sh(kLoaded, 1);
  EXPECT_EQ(step(1, 0x08), 2u);
  EXPECT_EQ(lhu(kResult), 4u);
  EXPECT_EQ(lhu(kLoaded), 0u);
  EXPECT_EQ(ack.calls().size(), 1u);
  ASSERT_EQ(sector.calls().size(), 1u);
  EXPECT_EQ(sector.calls()[0][1], 63u);
  // a new card while a read is pending: class 5, the operation ends
  StandIn close(TA_SLOT(tamenu_8004f290));
  EXPECT_EQ(step(6, 0x80), 0u);
  EXPECT_EQ(lhu(kResult), 5u);
}

TEST_F(TamenuCardTest, ThePollStepsOnceMoreWhenACheckHasJustStartedTheLoad) {
  StandIn load(TA_SLOT(tamenu_8004474c));
  sh(kLoaded, 0);
  sh(kState, 1);
  sh(kFlags, 0x01);
  EXPECT_EQ(guest_call(tamenu_80040d14).v0, 3u);  // the second step saw no bits
  EXPECT_EQ(lhu(kResult), 0u);
  EXPECT_EQ(load.calls().size(), 1u);
}

TEST_F(TamenuCardTest, FormatBuildsTheDevicePathAndReturns5) {
  put_str(kPathFormat, "bu%d%d:%s");
  put_str(kFormatName, "");
  std::string path;
  StandIn format(TA_SLOT(tamenu_8004f2a0), [&](CPU* cpu) {
    for (uint32_t a = cpu->a0(); lbu(a) != 0; ++a) path += char(lbu(a));
  });
  guest_call(tamenu_80040aa8, {5});
  sh(kFlags, 0x33);
  EXPECT_EQ(guest_call(tamenu_80040dc0).v0, 5u);
  EXPECT_EQ(lhu(kState), 5u);
  EXPECT_EQ(lhu(kFlags), 0u);  // taken and dropped first
  EXPECT_EQ(path, "bu11:");
  // the format's state is followed by a card check
  StandIn info(TA_SLOT(tamenu_8004473c));
  EXPECT_EQ(guest_call(tamenu_80040b8c).v0, 1u);
  EXPECT_EQ(info.calls().size(), 1u);
}

TEST_F(TamenuCardTest, TwoCaseAddressesGiveTheFirstGroupAndTheCheck) {
  plant_table({kIdle, kLow, kLow, kLow, kIdle, kIdle, kLow, kIdle, kLow, kLow, kLow});
  StandIn close(TA_SLOT(tamenu_8004f290));
  sh(kLoaded, 1);
  EXPECT_EQ(step(6, 0x10), 6u);  // the second group is no one's now
  EXPECT_EQ(step(6, 0x01), 0u);
  EXPECT_EQ(lhu(kResult), 1u);
  plant_table({kIdle, kLow, kLow, kLow, kIdle, kIdle, kHigh, kIdle, kHigh, kLow, kLow});
  EXPECT_EQ(step(6, 0x01), 6u);  // ranked again from the changed table
}

using TamenuCardDeathTest = TamenuCardTest;

TEST_F(TamenuCardDeathTest, AHandlerTableOfAnotherShapeStopsNamingIt) {
  plant_table({kIdle, kLow, kLow, kLow, kIdle, kLow, kHigh, kIdle, kHigh, kLow, kLow});  // 5 not last
  EXPECT_EXIT(step(0, 0), ::testing::ExitedWithCode(1), "handler table at 80055db0");
  plant_table({kIdle, kLow, kLow, kLow, kIdle, kIdle, kHigh, kIdle + 4, kHigh, kLow, kLow});  // four
  EXPECT_EXIT(step(0, 0), ::testing::ExitedWithCode(1), "4 case addresses");
  plant_table({kIdle, kIdle, kIdle, kIdle, kIdle, kIdle, kIdle, kIdle, kIdle, kIdle, kIdle});  // one
  EXPECT_EXIT(step(0, 0), ::testing::ExitedWithCode(1), "1 case addresses");
  plant_table({kIdle, kLow, kLow, kLow, kIdle, kIdle, kHigh, kIdle, kHigh, kLow, kLow});
}

}  // namespace
