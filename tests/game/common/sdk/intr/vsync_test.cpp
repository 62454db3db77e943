// The vertical-blank wait and the GTE start on tamain's cells. The wait's
// blanks come from a stand-in vertical-blank event that only adds 1 to
// vblank_count, and flips the GPU field bit on the blanks the test asks for.
#include "vsync_test.routines.h"
#include "runtime/bios.h"
#include "runtime/gte.h"
#include "runtime/sched.h"
#include "tests/game/common/sdk/intr/intr_kit.h"

namespace {

constexpr uint32_t kInterlaced = 1u << 22, kField = 1u << 31;

bool g_flip_on_even;  // flip the field only when the count becomes even

void test_blank(uint64_t due) {
  sched_at(EV_VBLANK, due + kFrameCycles);
  uint32_t n = lw(kVblankCount) + 1;
  sw(kVblankCount, n);
  if (!g_flip_on_even || n % 2 == 0) sw(kFakeGpuStatus, lw(kFakeGpuStatus) ^ kField);
}

class WaitTest : public IntrTest {
 protected:
  void SetUp() override {
    IntrTest::SetUp();
    saved_ = g_event_handlers[EV_VBLANK];
    g_event_handlers[EV_VBLANK] = test_blank;
    g_flip_on_even = false;
    sched_at(EV_VBLANK, kFrameCycles);
  }
  void TearDown() override {
    g_event_handlers[EV_VBLANK] = saved_;
    IntrTest::TearDown();
  }
  // Blanks passed during a wait of mode `mode`, and its result.
  uint32_t blanks_of(uint32_t mode, uint32_t* result = nullptr) {
    uint32_t before = lw(kVblankCount);
    uint32_t v = guest_call(tamain_8008a970, {mode}).v0;
    if (result) *result = v;
    return lw(kVblankCount) - before;
  }
  EventHandler saved_ = nullptr;
};

TEST_F(WaitTest, ModesMinusOneAndOneAnswerAtOnceAndStoreNothing) {
  sw(kVblankCount, 9);
  sw(kEndVblank, 7);
  sw(kEndLines, 100);
  sw(kFakeLines, 130);
  uint32_t result;
  EXPECT_EQ(blanks_of(0xFFFFFFFF, &result), 0u);
  EXPECT_EQ(result, 9u);
  EXPECT_EQ(blanks_of(1, &result), 0u);
  EXPECT_EQ(result, 30u);  // 130 - 100 lines
  EXPECT_EQ(lw(kEndVblank), 7u);
  EXPECT_EQ(lw(kEndLines), 100u);
  EXPECT_LT(g_cpu.cycles, kFrameCycles);
}

TEST_F(WaitTest, TheLineDifferenceWrapsAt16Bits) {
  struct Case {
    uint32_t end_lines, now, lines;
  } cases[] = {{0xFFF0, 0x0010, 0x20}, {200, 100, 0xFF9C}, {0x12345, 0x12345, 0}};
  for (const Case& c : cases) {
    sw(kEndLines, c.end_lines);
    sw(kFakeLines, c.now);
    EXPECT_EQ(guest_call(tamain_8008a970, {1}).v0, c.lines);
  }
}

TEST_F(WaitTest, ModeZeroWaitsForTheNextBlankAndRecordsItsEnd) {
  sw(kVblankCount, 20);
  sw(kEndVblank, 20);
  sw(kEndLines, 5);
  sw(kFakeLines, 47);
  uint32_t result;
  EXPECT_EQ(blanks_of(0, &result), 1u);
  EXPECT_EQ(result, 42u);
  EXPECT_EQ(lw(kEndVblank), 21u);
  EXPECT_EQ(lw(kEndLines), 47u);
}

TEST_F(WaitTest, ModeZeroBelowTheLastWaitTimesOutAtItsFirstPollThenWaitsOneBlank) {
  StandIn puts(TA_SLOT(tamain_8008b878)), ack(TA_SLOT(tamain_8008b320)), counter(TA_SLOT(tamain_8008b310));
  sw(kVblankCount, 3);  // the count started again from 0
  sw(kEndVblank, 10);
  uint64_t start = g_cpu.cycles;
  EXPECT_EQ(blanks_of(0), 1u);
  ASSERT_EQ(puts.calls().size(), 1u);
  EXPECT_EQ(puts.calls()[0][0], 0x8008f1d8u);
  ASSERT_EQ(ack.calls().size(), 1u);
  EXPECT_EQ(ack.calls()[0][0], 0u);
  ASSERT_EQ(counter.calls().size(), 1u);
  EXPECT_EQ(counter.calls()[0][0], 3u);
  EXPECT_EQ(counter.calls()[0][1], 0u);
  EXPECT_EQ(lw(kEndVblank), 4u);
  EXPECT_LE(g_cpu.cycles - start, 2 * kFrameCycles);
}

TEST_F(WaitTest, TheTimeOutTellsTheBiosToLeaveTheBlankToTheManager) {
  sw(kVblankCount, 3);
  sw(kEndVblank, 10);
  blanks_of(0);
  EXPECT_EQ(last_log_line(), "[puts] vsync timeout");
  EXPECT_FALSE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);
}

TEST_F(WaitTest, ModeThreeLateByTwoOrFiveBlanksWaitsOne) {
  for (uint32_t late : {2u, 5u}) {
    sw(kEndVblank, 10);
    sw(kVblankCount, 10 + late);
    EXPECT_EQ(blanks_of(3), 1u) << late;
    EXPECT_EQ(lw(kEndVblank), 11 + late);
  }
  sw(kEndVblank, 10);
  sw(kVblankCount, 11);
  EXPECT_EQ(blanks_of(3), 2u);  // until 12, then the next one
}

TEST_F(WaitTest, InterlaceAlsoWaitsForTheFieldToChange) {
  g_flip_on_even = true;
  for (uint32_t status : {0u, kInterlaced}) {
    sw(kFakeGpuStatus, status);
    sw(kVblankCount, 4);
    sw(kEndVblank, 4);
    // the blank to 5 keeps the field; the one to 6 changes it
    EXPECT_EQ(blanks_of(0), status ? 2u : 1u) << status;
  }
}

TEST_F(WaitTest, TheModeWordKeepsWhatItIsGiven) {
  sw(kVideoMode, 0);
  EXPECT_EQ(guest_call(tamain_8008ab80, {1}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8008ab94).v0, 1u);
  EXPECT_EQ(guest_call(tamain_8008ab80, {0}).v0, 1u);
  EXPECT_EQ(lw(kVideoMode), 0u);
}

TEST_F(IntrTest, GteStartSetsTheDefaultControlRegistersAndKeepsTheOtherStatusBits) {
  gte_ctc2(&g_cpu, GTE_OFX, 0x1234);
  gte_ctc2(&g_cpu, GTE_OFY, 0x5678);
  g_cpu.sr = 0x0000FF07;  // interrupts enabled: the patch's critical section leaves them so
  guest_call(tamain_8008a148);
  EXPECT_EQ(g_cpu.sr, 0x4000FF07u);
  EXPECT_EQ(g_cpu.v0(), 0x4000FF07u);
  EXPECT_EQ(g_cpu.v1(), 0x40000000u);
  EXPECT_EQ(g_cpu.t(0), 0x01400000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 29), 341u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 30), 256u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 26), 1000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 27), 0xFFFFEF9Eu);
  EXPECT_EQ(gte_cfc2(&g_cpu, 28), 0x01400000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 24), 0u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 25), 0u);
}

TEST_F(IntrTest, ThePatchReplacesTheHandlerCodeOnlyWhenAllSixWordsMatch) {
  // The run time's C-table names 0x1000 as the exception handler; the patch
  // looks 40 bytes into it.
  sw(0x674 + 24, 0x1000);
  for (uint32_t i = 0; i < 12; ++i) sw(0x8008a27c + 4 * i, 0xA0000000 + i);
  for (uint32_t i = 0; i < 6; ++i) sw(0x1028 + 4 * i, 0);
  StandIn flush(TA_SLOT(tamain_8008b630));
  guest_call(tamain_8008a1d0);
  EXPECT_EQ(lw(0x1028), 0u);  // the run time's handler: nothing written
  EXPECT_EQ(flush.calls().size(), 1u);

  for (uint32_t i = 0; i < 6; ++i) sw(0x1028 + 4 * i, 0xA0000000 + i);
  sw(0x1028 + 20, 0);  // the last word differs
  guest_call(tamain_8008a1d0);
  EXPECT_EQ(lw(0x1028), 0xA0000000u);

  sw(0x1028 + 20, 0xA0000005);
  g_cpu.sr = 0x405;
  guest_call(tamain_8008a1d0);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(0x1028 + 4 * i), 0xA0000006 + i);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);  // the critical section left
  EXPECT_EQ(flush.calls().size(), 3u);
}

}  // namespace
