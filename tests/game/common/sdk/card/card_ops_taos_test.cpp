// taos's memory-card operations and status step, with the BIOS stubs
// replaced by recorders and a synthetic status table as taos's data would
// hold it.
#include "card_ops_taos_test.routines.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kFlags = 0x80073760, kState = 0x800737ca, kResult = 0x800737cc, kLoaded = 0x800737ce;
constexpr uint32_t kLastFlags = 0x800737d0, kFile = 0x80076408, kTable = 0x8004cc1c;
constexpr uint32_t kHigh = 0x8003afbc, kLow = 0x8003afc4, kIdle = 0x8003afd8;

class CardOpsTaosTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    // synthetic: idle in state 0 and for erase and format (no event comes),
    // the check, acknowledgement, load and sector transfers on the first
    // group, the file transfers on the second
    const uint32_t table[11] = {kIdle, kLow, kLow, kLow, kIdle, kIdle, kHigh, kIdle, kHigh, kLow, kLow};
    for (uint32_t s = 0; s < 11; ++s) sw(kTable + 4 * s, table[s]);
    guest_call(taos_8003ae88, {0});
  }
  StandIn sprintf_{TA_SLOT(taos_80040ea8)};
  StandIn info_{TA_SLOT(taos_8004092c), 1};
  StandIn load_{TA_SLOT(taos_8004093c), 1};
  StandIn close_{TA_SLOT(taos_8004aa98)};
};

TEST_F(CardOpsTaosTest, ACheckThenTheLoadEndWithTheCardLoaded) {
  EXPECT_EQ(guest_call(taos_8003af6c).v0, 1u);  // idle: the check starts
  ASSERT_EQ(info_.calls().size(), 1u);
  EXPECT_EQ(info_.calls()[0][0], 0u);
  EXPECT_EQ(guest_call(taos_8003af6c).v0, 1u);  // no event: the state stays
  EXPECT_EQ(lhu(kResult), 0u);
  sh(kFlags, 0x01);
  EXPECT_EQ(guest_call(taos_8003af6c).v0, 3u);  // checked: the load starts
  EXPECT_EQ(load_.calls().size(), 1u);
  EXPECT_EQ(lhu(kResult), 1u);
  EXPECT_EQ(lhu(kLastFlags), 0x01u);
  sh(kFlags, 0x01);
  EXPECT_EQ(guest_call(taos_8003af6c).v0, 0u);
  EXPECT_EQ(lhu(kState), 0u);
  EXPECT_EQ(lhu(kResult), 1u);
  EXPECT_EQ(lhu(kLoaded), 1u);
  // with the card loaded, a second check ends without a load
  guest_call(taos_8003af6c);
  sh(kFlags, 0x01);
  EXPECT_EQ(guest_call(taos_8003af6c).v0, 0u);
  EXPECT_EQ(load_.calls().size(), 1u);
}

TEST_F(CardOpsTaosTest, EventsEndOrMoveTheOperationByTheirKind) {
  const struct { uint32_t state, flags, loaded, state_after, result, closes, acks, loaded_after; } cases[] = {
      {1, 0x08, 1, 2, 4, 0, 1, 0},   // a new card during the check: acknowledged
      {6, 0x80, 1, 0, 5, 1, 0, 1},   // a new card during a read: the file closed, result 5
      {6, 0x10, 1, 0, 1, 1, 0, 1},   // the read done with the card loaded
      {8, 0x10, 0, 3, 1, 1, 0, 0},   // the write done, the card not loaded: the load starts
      {8, 0x01, 0, 8, 0, 0, 0, 0},   // the other group's bit: not taken, and lost
      {9, 0x02, 1, 0, 2, 0, 0, 1},   // an error
      {10, 0x04, 1, 0, 3, 0, 0, 1},  // no card
      {3, 0x88, 0, 0, 5, 0, 0, 0},   // a new card during the load
      {11, 0x0F, 0, 11, 0, 0, 0, 0}, // beyond the table: stays
  };
  StandIn ack_(TA_SLOT(taos_8004094c));
  for (const auto& c : cases) {
    sh(kState, c.state);
    sh(kFlags, c.flags);
    sh(kLoaded, c.loaded);
    sw(kFile, 7);
    size_t closes = close_.calls().size(), acks = ack_.calls().size();
    EXPECT_EQ(guest_call(taos_8003af6c).v0, c.state_after) << c.state << " " << c.flags;
    EXPECT_EQ(lhu(kState), c.state_after) << c.state << " " << c.flags;
    EXPECT_EQ(lhu(kResult), c.result) << c.state << " " << c.flags;
    EXPECT_EQ(close_.calls().size() - closes, c.closes) << c.state << " " << c.flags;
    EXPECT_EQ(ack_.calls().size() - acks, c.acks) << c.state << " " << c.flags;
    EXPECT_EQ(lhu(kLoaded), c.loaded_after) << c.state << " " << c.flags;
    EXPECT_EQ(lhu(kFlags), 0u);
  }
  EXPECT_EQ(close_.calls().back()[0], 7u);
}

TEST_F(CardOpsTaosTest, APollStepsTwiceOnlyWhenACheckHasJustStartedTheLoad) {
  int steps = 0;
  uint32_t result = 1;
  StandIn step(TA_SLOT(taos_8003af6c), [&](CPU* cpu) {
    ++steps;
    sh(kResult, result);
    cpu->v0() = 3;
  });
  EXPECT_EQ(guest_call(taos_8003b0f4).v0, 3u);
  EXPECT_EQ(steps, 2);
  result = 0;
  EXPECT_EQ(guest_call(taos_8003b0f4).v0, 3u);
  EXPECT_EQ(steps, 3);
}

TEST_F(CardOpsTaosTest, TheWaitPollsOnceABlankWithTheIdleRoutineBetweenAndGivesTheResult) {
  constexpr uint32_t kIdleCell = 0x8007aadc, kIdleAt = 0x80100400;
  std::string log;
  for (uint32_t idle : {kIdleAt, 0u}) {
    log.clear();
    sw(kIdleCell, idle);
    int polls = 0;
    StandIn poll(TA_SLOT(taos_8003b0f4), [&](CPU* cpu) {
      log += 'P';
      cpu->v0() = ++polls < 3 ? 3 : 0;  // busy twice, then done
      sh(kResult, polls < 3 ? 0 : 2);
    });
    StandIn routine(kIdleAt, [&](CPU*) { log += 'I'; });
    StandIn frame(TA_SLOT(taos_8004a458), [&](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), 0u);  // the next blank
      log += 'W';
    });
    EXPECT_EQ(guest_call(taos_8003b144).v0, 2u);  // the result word, not the state
    EXPECT_EQ(log, idle ? "PIWPIWP" : "PWPWP");
  }
  // an operation already ended: no idle call, no wait
  StandIn poll(TA_SLOT(taos_8003b0f4), [&](CPU* cpu) {
    log += 'P';
    cpu->v0() = 0;
  });
  StandIn frame(TA_SLOT(taos_8004a458), [&](CPU*) { log += 'W'; });
  log.clear();
  sh(kResult, 3);
  EXPECT_EQ(guest_call(taos_8003b144).v0, 3u);
  EXPECT_EQ(log, "P");
}

TEST_F(CardOpsTaosTest, TheDevicePathNamesTheSelectedPortAndSlot) {
  guest_call(taos_8003ae88, {6});  // channel 0x12
  put_str(0x80100100, "SAVE");
  EXPECT_EQ(guest_call(taos_8003aeb8, {0x80100000, 0x80100100}).v0, 0x80100000u);
  ASSERT_EQ(sprintf_.calls().size(), 1u);
  const auto& c = sprintf_.calls()[0];
  EXPECT_EQ(c[0], 0x80100000u);
  EXPECT_EQ(c[1], 0x8004cc0cu);
  EXPECT_EQ(c[2], 1u);
  EXPECT_EQ(c[3], 2u);
  EXPECT_EQ(c[4], 0x80100100u);
}

TEST_F(CardOpsTaosTest, AReadSeeksAndReadsInSectorsAndAFailedOpenDoesNeither) {
  StandIn open(TA_SLOT(taos_8004aa88), 5);
  StandIn seek(TA_SLOT(taos_8004aad8));
  StandIn read(TA_SLOT(taos_8004aae8));
  StandIn write(TA_SLOT(taos_8004aaf8), 128);  // the card takes the 128 bytes asked
  sh(kFlags, 0x11);  // stale flags are dropped
  EXPECT_EQ(guest_call(taos_8003b29c, {0x80100100, 0x80100200, 3, 2}).v0, 6u);
  EXPECT_EQ(lhu(kState), 6u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(lw(kFile), 5u);
  ASSERT_EQ(open.calls().size(), 1u);
  EXPECT_EQ(open.calls()[0][1], 0x8001u);
  ASSERT_EQ(seek.calls().size(), 1u);
  EXPECT_EQ(seek.calls()[0][0], 5u);
  EXPECT_EQ(seek.calls()[0][1], 384u);  // 3 x 128
  EXPECT_EQ(seek.calls()[0][2], 0u);
  ASSERT_EQ(read.calls().size(), 1u);
  EXPECT_EQ(read.calls()[0][1], 0x80100200u);
  EXPECT_EQ(read.calls()[0][2], 256u);  // 2 x 128
  // no seek from the start; a write opens for writing
  EXPECT_EQ(guest_call(taos_8003b378, {0x80100100, 0x80100200, 0, 1}).v0, 8u);
  EXPECT_EQ(open.calls()[1][1], 0x8002u);
  EXPECT_EQ(seek.calls().size(), 1u);
  ASSERT_EQ(write.calls().size(), 1u);
  EXPECT_EQ(write.calls()[0][2], 128u);
  open.result = 0xFFFFFFFF;
  sh(kState, 3);
  EXPECT_EQ(guest_call(taos_8003b29c, {0x80100100, 0x80100200, 3, 2}).v0, 0u);
  EXPECT_EQ(lhu(kState), 0u);
  EXPECT_EQ(seek.calls().size(), 1u);
  EXPECT_EQ(read.calls().size(), 1u);
}

TEST_F(CardOpsTaosTest, ListingsCountTheEntriesTheBiosFills) {
  for (uint32_t files : {0u, 3u}) {
    uint32_t left = files;
    auto serve = [&](CPU* cpu) {
      uint32_t entry = cpu->a0();
      cpu->v0() = left > 0 ? entry : 0;
      if (left > 0) --left;
    };
    StandIn first(TA_SLOT(taos_8004b1c8), [&](CPU* cpu) {
      EXPECT_EQ(cpu->a1(), 0x80100000u);
      cpu->a0() = cpu->a1();
      serve(cpu);
    });
    StandIn next(TA_SLOT(taos_8004ada8), serve);
    EXPECT_EQ(guest_call(taos_8003b454, {0x80100000}).v0, files);
    EXPECT_EQ(next.calls().size(), files);
    if (files == 3) {
      EXPECT_EQ(next.calls().back()[0], 0x80100000u + 3 * 40);  // after the third entry
    }
  }
  EXPECT_EQ(sprintf_.calls().back()[4], 0x8004cc4cu);
}

TEST_F(CardOpsTaosTest, EraseAndFormatDropStaleFlagsAndSetTheirStates) {
  StandIn erase(TA_SLOT(taos_8004aab8), 0xFFFFFFFF);
  StandIn format(TA_SLOT(taos_8004aaa8), 0xFFFFFFFF);
  sh(kFlags, 0x11);
  EXPECT_EQ(guest_call(taos_8003b1e4, {0x80100100}).v0, 4u);
  EXPECT_EQ(lhu(kState), 4u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(sprintf_.calls().back()[4], 0x80100100u);
  EXPECT_EQ(erase.calls().size(), 1u);
  sh(kFlags, 0x11);
  EXPECT_EQ(guest_call(taos_8003b1a0).v0, 5u);
  EXPECT_EQ(lhu(kState), 5u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(sprintf_.calls().back()[4], 0x8004cc48u);
  EXPECT_EQ(format.calls().size(), 1u);
}

}  // namespace
