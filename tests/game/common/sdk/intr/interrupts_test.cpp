// The interrupt manager on tamain's cells, with a synthetic manager table.
// Outside the BIOS's interrupt entry the dispatcher's closing B 17h is
// logged and ignored, so the tests call the dispatcher directly.
#include "interrupts_test.routines.h"
#include "runtime/bios.h"
#include "runtime/sched.h"
#include "tests/game/common/sdk/intr/intr_kit.h"

#include <cstdio>
#include <string>

namespace {

uint32_t count_of(const std::string& text, const std::string& what) {
  uint32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using ManagerTest = IntrTest;

TEST_F(ManagerTest, StartInstallsTheCustomExitAndBothModulesOnceOnly) {
  sw(kRecord + 100, 0xDEADBEEF);  // inside the record: cleared by the start
  start_manager();
  EXPECT_EQ(lhu(kRecord), 1u);
  EXPECT_EQ(lw(kRecord + 100), 0u);
  EXPECT_EQ(lw(kRecord + 56), 0x8008a4acu);       // ExitBuffer ra: right after A 13h
  EXPECT_EQ(lw(kRecord + 60), 0x800b3808u);       // its sp: the record + 4,120
  EXPECT_EQ(g_bios.custom_exit, kRecord + 56);
  EXPECT_EQ(lw(kTable + 20), 0x8008ac74u);        // vertical-blank slot setter
  EXPECT_EQ(lw(kTable + 4), 0x8008ae9cu);         // DMA-channel setter
  EXPECT_EQ(lw(kRecord + 4), 0x8008ac08u);        // source 0: the vertical-blank module
  EXPECT_EQ(lw(kRecord + 16), 0x8008ad1cu);       // source 3: the DMA module
  EXPECT_EQ(lhu(kRecord + 48), 0x9u);             // sources 0 and 3
  EXPECT_EQ(irq_read(1), 0x9u);
  EXPECT_EQ(lw(kDpcr), 0x33333333u);
  EXPECT_EQ(lhu(kFakeLineMode), 0x107u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);            // interrupts enabled at the end

  std::vector<uint8_t> before = get_bytes(kRecord, 4200);
  sw(kDpcr, 0x01234567);
  EXPECT_EQ(guest_call(tamain_8008a2b0).v0, 0u);
  EXPECT_EQ(get_bytes(kRecord, 4200), before);
  EXPECT_EQ(lw(kDpcr), 0x01234567u);
}

TEST_F(ManagerTest, ASetterBeforeTheStartChangesNothing) {
  irq_write(1, 0x4);
  EXPECT_EQ(guest_call(tamain_8008a2e0, {2, kCbA}).v0, 0u);
  EXPECT_EQ(lw(kRecord + 12), 0u);
  EXPECT_EQ(lhu(kRecord + 48), 0u);
  EXPECT_EQ(irq_read(1), 0x4u);
}

TEST_F(ManagerTest, TheBiosLeavesTheVerticalBlankAndCountersToTheManagerWhileItServesThem) {
  ASSERT_TRUE(g_bios.clear_pad);
  ASSERT_EQ(g_bios.clear_rcnt_mask, 0xFu);
  start_manager();  // installs the vertical-blank callback
  EXPECT_FALSE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);

  EXPECT_EQ(guest_call(tamain_8008a2e0, {5, kCbA}).v0, 0u);  // root counter 1
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x5u);
  EXPECT_EQ(irq_read(1), 0x29u);

  EXPECT_EQ(guest_call(tamain_8008a2e0, {0, 0}).v0, 0x8008ac08u);  // removed
  EXPECT_TRUE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0xDu);
  EXPECT_EQ(irq_read(1), 0x28u);
  EXPECT_EQ(lhu(kRecord + 48), 0x28u);
}

TEST_F(ManagerTest, PendingSourcesRunInBitOrderEachAcknowledgedJustBeforeItsCallback) {
  start_manager();
  guest_call(tamain_8008a2e0, {2, kCbC});   // CD-ROM
  guest_call(tamain_8008ac74, {0, kCbA});   // vertical-blank slot 0
  irq_raise(IRQ_CDROM);
  irq_raise(IRQ_VBLANK);
  guest_call(tamain_8008a51c);
  EXPECT_EQ(g_trace, "AC");
  ASSERT_EQ(g_stats.size(), 2u);
  EXPECT_EQ(g_stats[0], 0x4u);  // the blank acknowledged, the CD still raised
  EXPECT_EQ(g_stats[1], 0x0u);
  EXPECT_EQ(lw(kVblankCount), 1u);
  EXPECT_EQ(lhu(kRecord + 2), 0u);  // in_dispatch again 0
  EXPECT_EQ(lw(kUnhandled), 0u);
}

TEST_F(ManagerTest, ASourceRaisedAgainByItsCallbackIsServedInTheSameDispatch) {
  start_manager();
  guest_call(tamain_8008a2e0, {2, kCbRaiseCdOnce});
  irq_raise(IRQ_CDROM);
  guest_call(tamain_8008a51c);
  EXPECT_EQ(g_trace, "RR");
  EXPECT_EQ(irq_read(0), 0u);
}

TEST_F(ManagerTest, TheDispatcherTellsWhetherItRuns) {
  start_manager();
  sh(kRecord + 2, 1);
  EXPECT_EQ(guest_call(tamain_8008a404).v0, 1u);
  sh(kRecord + 2, 0);
  EXPECT_EQ(guest_call(tamain_8008a404).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8008a42c, {0x24}).v0, 0x9u);
  EXPECT_EQ(irq_read(1), 0x24u);
}

TEST_F(ManagerTest, The2050thUnservedDispatchInARowReportsAndClearsTheStatus) {
  start_manager();
  irq_write(1, irq_read(1) | 0x2);  // the GPU enabled, nobody serves it
  irq_raise(IRQ_GPU);
  std::string log_before = read_file("tarecomp.log");
  for (int i = 0; i < 2049; ++i) guest_call(tamain_8008a51c);
  EXPECT_EQ(lw(kUnhandled), 2049u);
  EXPECT_EQ(irq_read(0), 0x2u);
  EXPECT_EQ(count_of(read_file("tarecomp.log"), "unserved"), count_of(log_before, "unserved"));

  guest_call(tamain_8008a51c);
  EXPECT_EQ(count_of(read_file("tarecomp.log"), "[printf] unserved 2 b\n"),
            count_of(log_before, "[printf] unserved 2 b\n") + 1);
  EXPECT_EQ(lw(kUnhandled), 0u);
  EXPECT_EQ(irq_read(0), 0u);
}

TEST_F(ManagerTest, AServedDispatchEndsTheRunOfUnservedOnes) {
  start_manager();
  sw(kUnhandled, 1000);
  irq_raise(IRQ_VBLANK);
  guest_call(tamain_8008a51c);
  EXPECT_EQ(lw(kUnhandled), 0u);
}

TEST_F(ManagerTest, ADispatchBeforeTheStartReportsAndAcknowledgesNothing) {
  irq_raise(IRQ_CDROM);
  guest_call(tamain_8008a51c);
  EXPECT_EQ(last_log_line(), "return from exception outside the interrupt entry: ignored");
  EXPECT_EQ(irq_read(0), 0x4u);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.find("[printf] stopped 4"), std::string::npos);
}

TEST_F(ManagerTest, DmaFlagsCallTheirChannelsInOrderAndAChannelWithoutCallbackLosesItsFlag) {
  start_manager();
  EXPECT_EQ(guest_call(tamain_8008a310, {4, kCbB}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8008a310, {2, kCbA}).v0, 0u);
  EXPECT_EQ(lw(kDicr), 0x00940000u);  // enables of channels 2 and 4, the master enable
  sw(kDicr, lw(kDicr) | (1u << 22));  // channel 6 enabled by hand, without a callback
  EXPECT_EQ(guest_call(tamain_8008a310, {2, kCbA}).v0, kCbA);  // unchanged

  g_cpu.sr = 0x401;
  g_cpu.a0() = 1;
  rt_syscall(&g_cpu);  // transfers inside a critical section
  sw(0x1F8010A0, 0x80120000);  // channel 2: four words to the GPU
  sw(0x1F8010A4, 0x00010004);
  sw(0x1F8010A8, 0x01000201);
  sw(0x1F8010C0, 0x80120000);  // channel 4: four words to the sound RAM
  sw(0x1F8010C4, 0x00010004);
  sw(0x1F8010C8, 0x01000201);
  sw(0x1F8010E0, 0x80120010);  // channel 6: a 4-entry ordering table
  sw(0x1F8010E4, 4);
  sw(0x1F8010E8, 0x11000002);
  ASSERT_EQ(lw(kDicr) & 0x7F000000, 0x54000000u);  // flags 2, 4, 6

  guest_call(tamain_8008ad1c);
  EXPECT_EQ(g_trace, "AB");
  EXPECT_EQ(lw(kDicr) & 0x7F000000, 0u);
  EXPECT_EQ(lw(kDicr) & 0x00FF0000, 0x00D40000u);  // enables kept

  EXPECT_EQ(guest_call(tamain_8008a310, {4, 0}).v0, kCbB);
  EXPECT_EQ(lw(kDicr) & 0x00FF0000, 0x00C40000u);
}

TEST_F(ManagerTest, AForcedDmaInterruptIsReportedWithTheChannelAddresses) {
  start_manager();
  sw(0x1F8010B0, 0x00123456);  // channel 3's address
  sw(kDicr, 0x00008000);
  guest_call(tamain_8008ad1c);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.find("[printf] dma error"), std::string::npos);
  EXPECT_NE(log.find("[printf] dma ch3 123456"), std::string::npos);
  EXPECT_EQ(last_log_line(), "[printf] dma ch6 0");
}

TEST_F(ManagerTest, StopThenRestartRestoresMaskAndDmaControlExactly) {
  EXPECT_EQ(guest_call(tamain_8008a3a4).v0, 0u);  // not started
  start_manager();
  irq_write(1, 0x2D);
  sw(kDpcr, 0x0FEDCBA8);
  EXPECT_EQ(guest_call(tamain_8008a3a4).v0, kRecord);
  EXPECT_EQ(lhu(kRecord), 0u);
  EXPECT_EQ(irq_read(1), 0u);
  EXPECT_EQ(lw(kDpcr), 0x07654320u);  // 0x0FEDCBA8 & 0x77777777
  EXPECT_EQ(g_bios.custom_exit, 0u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);    // the critical section stays entered

  EXPECT_EQ(guest_call(tamain_8008a8d4).v0, kRecord);
  EXPECT_EQ(lhu(kRecord), 1u);
  EXPECT_EQ(irq_read(1), 0x2Du);
  EXPECT_EQ(lw(kDpcr), 0x0FEDCBA8u);
  EXPECT_EQ(g_bios.custom_exit, kRecord + 56);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);
  EXPECT_EQ(guest_call(tamain_8008a8d4).v0, 0u);  // started already
}

TEST_F(ManagerTest, ASetterGivenAnIndexOutOfRangeChangesNothingAndSaysSo) {
  start_manager();
  std::vector<uint8_t> before = get_bytes(kRecord, 4200);
  uint32_t mask = irq_read(1);
  struct Case {
    NativeFn setter;
    uint32_t index;
  } cases[] = {{tamain_8008a6ec, 11}, {tamain_8008ac74, 8}, {tamain_8008ae9c, 8}, {tamain_8008a6ec, 0x80000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(c.setter, {c.index, kCbA}).v0, 0u);
    EXPECT_NE(last_log_line().find("out of range"), std::string::npos);
  }
  EXPECT_EQ(get_bytes(kRecord, 4200), before);
  EXPECT_EQ(get_bytes(kVblankSlots, 32), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(get_bytes(kDmaSlots, 32), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(irq_read(1), mask);
}

TEST_F(ManagerTest, TheZeroFillWritesItsCountOfWordsAtEachOfItsAddresses) {
  for (NativeFn fill : {tamain_8008a94c, tamain_8008aca0, tamain_8008af48}) {
    for (uint32_t i = 0; i < 4; ++i) sw(0x80120000 + 4 * i, 0x11111111);
    EXPECT_EQ(guest_call(fill, {0x80120000, 3}).v0, 0xFFFFFFFFu);
    EXPECT_EQ(lw(0x80120008), 0u);
    EXPECT_EQ(lw(0x8012000C), 0x11111111u);
    guest_call(fill, {0x8012000C, 0});
    EXPECT_EQ(lw(0x8012000C), 0x11111111u);
  }
}

}  // namespace

namespace {

// The table and the callback words come with the executable's data: a word
// naming no routine ends in the run time's unknown-address stop.
using ManagerDeathTest = IntrTest;

TEST_F(ManagerDeathTest, ATableWordNamingNoRoutineIsTheUnknownAddressStop) {
  std::remove("missing_entries.txt");
  sw(kTable + 12, 0x8008a448);
  EXPECT_EXIT(guest_call(tamain_8008a2b0), ::testing::ExitedWithCode(1), "unknown code address 8008a448");
  EXPECT_NE(read_file("missing_entries.txt").find("8008a448 call"), std::string::npos);
}

TEST_F(ManagerDeathTest, ACallbackWordNamingNoRoutineIsTheUnknownAddressStop) {
  start_manager();
  sw(kRecord + 4 + 4 * 2, 0x12345678);  // source 2's callback, as if damaged
  sh(kRecord + 48, lhu(kRecord + 48) | 0x4);
  irq_write(1, irq_read(1) | 0x4);
  irq_raise(IRQ_CDROM);
  EXPECT_EXIT(guest_call(tamain_8008a51c), ::testing::ExitedWithCode(1), "unknown code address 12345678");
}

}  // namespace
