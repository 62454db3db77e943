// tamenu's interrupt layer on tamenu's cells: the manager's start, setters,
// dispatch, stop and restart with a synthetic manager table of tamenu's own
// routines, the lines of our own where tamenu's diagnostic texts are not
// known, the frame wait, the GTE start and its exception patch, and the
// system module's vertical-blank list and its stop on both tamenu's and
// tamain's records. The cells of tamain and taos hold a pattern that each
// test leaves unchanged.
#include "tamenu_intr_test.routines.h"
#include "runtime/bios.h"
#include "runtime/gte.h"
#include "runtime/sched.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kIStat = 0x1F801070, kIMask = 0x1F801074;
constexpr uint32_t kDpcr = 0x1F8010F0, kDicr = 0x1F8010F4;
// Counts the dispatches in a row that found a pending source without a handler. It goes back to 0
// when the diagnostic is logged.
constexpr uint32_t kUnhandled = 0x8007d224;

// The search resumes one character after each hit, so overlapping matches count too. Callers
// compare the counts before and after an action, which keeps lines already in the log from
// affecting the result.
uint32_t count_of(const std::string& text, const std::string& what) {
  uint32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using TamenuManagerTest = TamenuLibTest;

// --- the manager

TEST_F(TamenuManagerTest, StartInstallsTheCustomExitAndBothModulesOnceOnly) {
  sw(kMenuRecord + 100, 0xDEADBEEF);  // inside the record: cleared by the start
  start_manager();
  EXPECT_EQ(lhu(kMenuRecord), 1u);
  EXPECT_EQ(lw(kMenuRecord + 100), 0u);
  EXPECT_EQ(lw(kMenuRecord + 56), 0x8004e78cu);    // resumes in the start's second half
  EXPECT_EQ(lw(kMenuRecord + 60), kMenuStackTop);  // the dispatcher's stack: the record + 4,120
  EXPECT_EQ(g_bios.custom_exit, kMenuRecord + 56);
  EXPECT_EQ(lw(kMenuTable + 20), 0x8004ef54u);   // vertical-blank slot setter
  EXPECT_EQ(lw(kMenuTable + 4), 0x8004f17cu);    // DMA-channel setter
  EXPECT_EQ(lw(kMenuRecord + 4), 0x8004eee8u);   // source 0: the vertical-blank module
  EXPECT_EQ(lw(kMenuRecord + 16), 0x8004effcu);  // source 3: the DMA module
  // Mask 0x9 is bit 0 plus bit 3, the two sources whose modules the start has just installed. The
  // record's halfword at +48 and the mask register must agree.
  EXPECT_EQ(lhu(kMenuRecord + 48), 0x9u);
  EXPECT_EQ(irq_read(1), 0x9u);
  EXPECT_EQ(lw(kDpcr), 0x33333333u);
  EXPECT_EQ(lhu(kMenuFakeLineMode), 0x107u);
  EXPECT_EQ(lhu(kMenuBusy), 0u);  // not dispatching
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);

  std::vector<uint8_t> before = get_bytes(kMenuRecord, 4200);
  // This differs from the 0x33333333 that the first start leaves, so a second start that
  // programmed the register again would show. Answering 0 means that the manager was running
  // already.
  sw(kDpcr, 0x01234567);
  EXPECT_EQ(guest_call(tamenu_8004e590).v0, 0u);
  EXPECT_EQ(get_bytes(kMenuRecord, 4200), before);
  EXPECT_EQ(lw(kDpcr), 0x01234567u);
}

TEST_F(TamenuManagerTest, ASetterBeforeTheStartStoresNothing) {
  // A nonzero mask is planted first, so the last check can tell a register left alone from one
  // that the setter cleared.
  irq_write(1, 0x4);
  EXPECT_EQ(guest_call(tamenu_8004e5c0, {2, kMenuCbA}).v0, 0u);
  EXPECT_EQ(lw(kMenuRecord + 12), 0u);
  EXPECT_EQ(lhu(kMenuRecord + 48), 0u);
  EXPECT_EQ(irq_read(1), 0x4u);
}

TEST_F(TamenuManagerTest, SourceZeroInTellsTheBiosToStopAcknowledgingAndOutToStartAgain) {
  StandIn ack(TA_SLOT(tamenu_8004f350)), counter(TA_SLOT(tamenu_8004f340));
  start_manager();
  ASSERT_EQ(ack.calls().size(), 1u);
  EXPECT_EQ(ack.calls()[0][0], 0u);
  ASSERT_EQ(counter.calls().size(), 1u);
  EXPECT_EQ(counter.calls()[0][0], 3u);
  EXPECT_EQ(counter.calls()[0][1], 0u);
  // Handler 0 removes the source. The setter answers the handler it replaces, here the
  // vertical-blank module that the start installed, and both BIOS calls are repeated with 1 in
  // place of 0.
  EXPECT_EQ(guest_call(tamenu_8004e5c0, {0, 0}).v0, 0x8004eee8u);
  ASSERT_EQ(ack.calls().size(), 2u);
  EXPECT_EQ(ack.calls()[1][0], 1u);
  EXPECT_EQ(counter.calls()[1][1], 1u);
}

TEST_F(TamenuManagerTest, PendingSourcesRunInBitOrderAndTheBlankIsCounted) {
  start_manager();
  guest_call(tamenu_8004e5c0, {2, kMenuCbB});  // CD-ROM
  guest_call(tamenu_8004ef54, {0, kMenuCbA});  // vertical-blank slot 0
  EXPECT_EQ(lw(kMenuVblankSlots), kMenuCbA);
  // The CD-ROM is raised first on purpose. The trace must still read "AB", because bit 0 (vertical
  // blank, slot 0, callback A) is served before bit 2 (CD-ROM, callback B).
  irq_raise(IRQ_CDROM);
  irq_raise(IRQ_VBLANK);
  guest_call(tamenu_8004e7fc);
  EXPECT_EQ(g_menu_trace, "AB");
  EXPECT_EQ(irq_read(0), 0u);
  EXPECT_EQ(lw(kMenuVblankCount), 1u);
  EXPECT_EQ(lhu(kMenuBusy), 0u);
  EXPECT_EQ(lw(kUnhandled), 0u);
  // The busy flag is set by hand because it reads 0 outside a dispatch. The routine called next
  // just reports it.
  sh(kMenuBusy, 1);
  EXPECT_EQ(guest_call(tamenu_8004e6e4).v0, 1u);
  sh(kMenuBusy, 0);
  EXPECT_EQ(guest_call(tamenu_8004e6e4).v0, 0u);
  // The mask routine stores the new mask and answers the old one: 0x9 from the start plus 0x4 for
  // the CD-ROM handler gives 0xD.
  EXPECT_EQ(guest_call(tamenu_8004e70c, {0x24}).v0, 0xDu);
  EXPECT_EQ(irq_read(1), 0x24u);
}

TEST_F(TamenuManagerTest, The2050thUnservedDispatchInARowLogsOurLineAndClearsTheStatus) {
  start_manager();
  // The start's mask 0x9 with bit 1 added is 0xB, the mask in the expected line. With no handler
  // for the source, its status bit stays pending from one dispatch to the next.
  irq_write(1, irq_read(1) | 0x2);  // the GPU enabled, nobody serves it
  irq_raise(IRQ_GPU);
  const std::string line = "interrupt manager: sources nobody serves, status 0002 mask 000b";
  std::string log_before = read_file("tarecomp.log");
  // The first 2,049 dispatches raise the counter and log nothing. The next one logs a single line,
  // then clears both the counter and the pending status, so counting begins again from 0.
  for (int i = 0; i < 2049; ++i) guest_call(tamenu_8004e7fc);
  EXPECT_EQ(lw(kUnhandled), 2049u);
  EXPECT_EQ(count_of(read_file("tarecomp.log"), line), count_of(log_before, line));
  guest_call(tamenu_8004e7fc);
  EXPECT_EQ(count_of(read_file("tarecomp.log"), line), count_of(log_before, line) + 1);
  EXPECT_EQ(lw(kUnhandled), 0u);
  EXPECT_EQ(irq_read(0), 0u);
}

TEST_F(TamenuManagerTest, ADispatchBeforeTheStartLogsOurLineAndAcknowledgesNothing) {
  // Status bit 2 must still be pending afterwards: a stopped manager reports the dispatch but does
  // not take the source.
  irq_raise(IRQ_CDROM);
  guest_call(tamenu_8004e7fc);
  EXPECT_EQ(irq_read(0), 0x4u);
  EXPECT_NE(
      read_file("tarecomp.log").find("interrupt manager: dispatch while stopped, status 0004"),
      std::string::npos);
}

TEST_F(TamenuManagerTest, DmaFlagsCallTheirChannelsAndAForcedInterruptIsLogged) {
  start_manager();
  EXPECT_EQ(guest_call(tamenu_8004e5f0, {4, kMenuCbB}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_8004e5f0, {2, kMenuCbA}).v0, 0u);
  // Bit 23 is the master enable, and a channel's own enable is bit 16 plus its number: 0x00800000
  // + 0x00100000 (channel 4) + 0x00040000 (channel 2) = 0x00940000.
  EXPECT_EQ(lw(kDicr), 0x00940000u);
  EXPECT_EQ(lw(kMenuDmaSlots + 8), kMenuCbA);
  EXPECT_EQ(lw(kMenuDmaSlots + 16), kMenuCbB);
  // With interrupts disabled by the system call, the completed transfers leave their flags
  // pending. Otherwise the interrupt could be taken at once, before the test calls the DMA handler
  // itself.
  g_cpu.sr = 0x401;
  g_cpu.a0() = 1;
  rt_syscall(&g_cpu);          // transfers inside a critical section
  sw(0x1F8010A0, 0x80120000);  // channel 2: four words to the GPU
  sw(0x1F8010A4, 0x00010004);
  sw(0x1F8010A8, 0x01000201);
  sw(0x1F8010C0, 0x80120000);  // channel 4: four words to the sound RAM
  sw(0x1F8010C4, 0x00010004);
  sw(0x1F8010C8, 0x01000201);
  // A channel's completion flag is bit 24 plus its number, so channels 2 and 4 give 0x04000000 +
  // 0x10000000. The handler must clear both, and it calls channel 2 first although channel 4 was
  // registered first.
  ASSERT_EQ(lw(kDicr) & 0x7F000000, 0x14000000u);
  guest_call(tamenu_8004effc);
  EXPECT_EQ(g_menu_trace, "AB");
  EXPECT_EQ(lw(kDicr) & 0x7F000000, 0u);

  sw(0x1F8010B0, 0x00123456);  // channel 3's address
  // Bit 15 forces the interrupt without a channel flag, and bit 31 then reads as set, hence
  // 80008000 in the log. The handler has no channel to call, so it reports the register and the
  // channel addresses, ending with channel 6.
  sw(kDicr, 0x00008000);
  guest_call(tamenu_8004effc);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.find("interrupt manager: DMA interrupt register 80008000"), std::string::npos);
  EXPECT_NE(log.find("interrupt manager: DMA channel 3 at 00123456"), std::string::npos);
  EXPECT_EQ(last_log_line(), "interrupt manager: DMA channel 6 at 00000000");
}

TEST_F(TamenuManagerTest, StopThenRestartRestoresMaskAndDmaControlExactly) {
  EXPECT_EQ(guest_call(tamenu_8004e684).v0, 0u);  // not started
  start_manager();
  // Both values differ from the start's own 0x9 and 0x33333333, so the restart is shown to bring
  // back what the stop saved and not the defaults.
  irq_write(1, 0x2D);
  sw(kDpcr, 0x0FEDCBA8);
  EXPECT_EQ(guest_call(tamenu_8004e684).v0, kMenuRecord);
  EXPECT_EQ(lhu(kMenuRecord), 0u);
  EXPECT_EQ(irq_read(1), 0u);
  // The stop clears the top bit of each four-bit channel field, which is its enable, and keeps the
  // lower three: 0x0FEDCBA8 & 0x77777777 = 0x07654320.
  EXPECT_EQ(lw(kDpcr), 0x07654320u);
  EXPECT_EQ(g_bios.custom_exit, 0u);
  EXPECT_EQ(guest_call(tamenu_8004ebb4).v0, kMenuRecord);
  EXPECT_EQ(lhu(kMenuRecord), 1u);
  EXPECT_EQ(irq_read(1), 0x2Du);
  EXPECT_EQ(lw(kDpcr), 0x0FEDCBA8u);
  EXPECT_EQ(g_bios.custom_exit, kMenuRecord + 56);
  // A restart while the manager runs answers 0, just as a stop does before the start.
  EXPECT_EQ(guest_call(tamenu_8004ebb4).v0, 0u);
}

TEST_F(TamenuManagerTest, ASetterGivenAnIndexOutOfRangeChangesNothingAndSaysSo) {
  start_manager();
  std::vector<uint8_t> before = get_bytes(kMenuRecord, 4200);
  uint32_t mask = irq_read(1);
  // Each index is the first one past its table: sources run from 0 to 10, and the two slot tables
  // hold eight words, the 32 bytes compared below. The answer 0 also stands for an empty slot, so
  // the log line is what identifies the refusal.
  const struct {
    NativeFn setter;
    uint32_t index;
  } cases[] = {{tamenu_8004e9cc, 11}, {tamenu_8004ef54, 8}, {tamenu_8004f17c, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(guest_call(c.setter, {c.index, kMenuCbA}).v0, 0u);
    EXPECT_NE(last_log_line().find("out of range"), std::string::npos);
  }
  EXPECT_EQ(get_bytes(kMenuRecord, 4200), before);
  EXPECT_EQ(get_bytes(kMenuVblankSlots, 32), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(get_bytes(kMenuDmaSlots, 32), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(irq_read(1), mask);
}

TEST_F(TamenuManagerTest, TheZeroFillsAndTheCardWordUseTamenusCells) {
  for (NativeFn fill : {tamenu_8004ec2c, tamenu_8004ef80}) {
    // Four words are filled but three are asked for. The third must become 0 and the fourth must
    // survive, which shows that the length counts words and where the fill ends.
    for (uint32_t i = 0; i < 4; ++i) sw(0x80120000 + 4 * i, 0x11111111);
    guest_call(fill, {0x80120000, 3});
    EXPECT_EQ(lw(0x80120008), 0u);
    EXPECT_EQ(lw(0x8012000C), 0x11111111u);
  }
  sw(kMenuCardWord, 0x1234);
  EXPECT_EQ(guest_call(tamenu_8004f36c).v0, 0x1234u);
}

using TamenuManagerDeathTest = TamenuLibTest;

TEST_F(TamenuManagerDeathTest, ATableWordNamingNoRoutineIsTheUnknownAddressStop) {
  std::remove("missing_entries.txt");
  // The table's word at +12 is the start routine that the call below goes through. The planted
  // address names no registered routine, so the run time exits with code 1. EXPECT_EXIT runs this
  // in a child process, and the test process goes on.
  sw(kMenuTable + 12, 0x8004e728);
  EXPECT_EXIT(guest_call(tamenu_8004e590), ::testing::ExitedWithCode(1),
              "unknown code address 8004e728");
}

// --- the frame wait

void menu_test_blank(uint64_t due) {
  // The next blank is set from the due time and not from the current clock, so a late delivery
  // does not shift the blanks after it. Adding 1 to the count stands in for the whole dispatch.
  sched_at(EV_VBLANK, due + kFrameCycles);
  sw(kMenuVblankCount, lw(kMenuVblankCount) + 1);
}

// Replaces the vertical-blank event by the bare counter above, so the waits are tested without the
// manager running. The handler table is global, so the old entry is saved and put back for the
// tests that follow.
class TamenuWaitTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    saved_ = g_event_handlers[EV_VBLANK];
    g_event_handlers[EV_VBLANK] = menu_test_blank;
    sched_at(EV_VBLANK, kFrameCycles);
  }
  void TearDown() override {
    g_event_handlers[EV_VBLANK] = saved_;
    TamenuLibTest::TearDown();
  }
  // Answers how far the count moved during the wait, which is the number of blanks it took. The
  // wait's own answer goes to `result` when the caller passes one.
  uint32_t blanks_of(uint32_t mode, uint32_t* result = nullptr) {
    uint32_t before = lw(kMenuVblankCount);
    uint32_t v = guest_call(tamenu_8004ec50, {mode}).v0;
    if (result) *result = v;
    return lw(kMenuVblankCount) - before;
  }
  EventHandler saved_ = nullptr;
};

TEST_F(TamenuWaitTest, MinusOneAnswersTheCountAndOneTheLinesWithoutWaitingOrStoring) {
  sw(kMenuVblankCount, 4321);
  sw(kMenuEndVblank, 4300);
  // The line counter has wrapped since the last wait: 0x0005 - 0xFFF0 in 16 bits is 0x15, or 21
  // lines.
  sw(kMenuEndLines, 0xFFF0);
  sw(kMenuFakeLines, 0x0005);
  uint32_t result;
  EXPECT_EQ(blanks_of(0xFFFFFFFF, &result), 0u);
  EXPECT_EQ(result, 4321u);
  EXPECT_EQ(blanks_of(1, &result), 0u);
  EXPECT_EQ(result, 0x15u);
  EXPECT_EQ(lw(kMenuEndLines), 0xFFF0u);
  EXPECT_EQ(lw(kMenuEndVblank), 4300u);
  // The clock has not reached the first scheduled blank, so neither call waited for it.
  EXPECT_LT(g_cpu.cycles, kFrameCycles);
}

TEST_F(TamenuWaitTest, TwoWaitsOfModeZeroTakeOneBlankEach) {
  sw(kMenuVblankCount, 20);
  sw(kMenuEndVblank, 20);
  sw(kMenuEndLines, 5);
  sw(kMenuFakeLines, 47);
  uint32_t result;
  EXPECT_EQ(blanks_of(0, &result), 1u);
  // The answer is the lines since the previous wait ended, 47 - 5 = 42. The wait then stores 47
  // and the new count as the starting point for the next one.
  EXPECT_EQ(result, 42u);
  EXPECT_EQ(lw(kMenuEndVblank), 21u);
  EXPECT_EQ(lw(kMenuEndLines), 47u);
  EXPECT_EQ(blanks_of(0), 1u);
  EXPECT_EQ(lw(kMenuEndVblank), 22u);
}

TEST_F(TamenuWaitTest, ATimeOutLogsOurLineAndLeavesTheBlankToTheManager) {
  sw(kMenuVblankCount, 3);  // the count started again from 0
  sw(kMenuEndVblank, 10);
  // The count 3 lies below the recorded end 10, which the wait tries to reach first. It times out,
  // then takes one ordinary blank, and that moves the recorded end to 4, so later waits work from
  // the restarted count.
  EXPECT_EQ(blanks_of(0), 1u);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.find("vertical-blank wait: timed out before count 10"), std::string::npos);
  EXPECT_FALSE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);
  EXPECT_EQ(lw(kMenuEndVblank), 4u);
}

TEST_F(TamenuWaitTest, TheModeWordKeepsWhatItIsGiven) {
  sw(kMenuVideoMode, 0);
  // The setter answers the previous mode, 0 here, and the getter then answers the new one.
  EXPECT_EQ(guest_call(tamenu_8004ee60, {1}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_8004ee74).v0, 1u);
  EXPECT_EQ(lw(kMenuVideoMode), 1u);
}

// --- GTE start and the exception patch

class TamenuGteTest : public TamenuLibTest {
 protected:
  bool as_main() const override { return true; }
};

TEST_F(TamenuGteTest, StartSetsTheControlRegistersAndTheCoprocessorBit) {
  // A nonzero value goes in first, so the 0 expected in register 24 proves that the start wrote
  // it.
  gte_ctc2(&g_cpu, GTE_OFX, 0x1234);
  g_cpu.sr = 0x0000FF05;
  guest_call(tamenu_8004e428);
  // Bit 30 of the status register makes coprocessor 2, the GTE, usable.
  EXPECT_EQ(g_cpu.sr & 0x40000000u, 0x40000000u);
  const struct {
    uint32_t reg, value;
  } expected[] = {{29, 341},        {30, 256}, {26, 1000}, {27, 0xFFFFEF9E},
                  {28, 0x01400000}, {24, 0},   {25, 0}};
  for (const auto& e : expected) EXPECT_EQ(gte_cfc2(&g_cpu, e.reg), e.value) << e.reg;
  // Register 27 holds 16 bits and reads back with its sign extended: 0xEF9E is -4194.
  EXPECT_EQ(int32_t(gte_cfc2(&g_cpu, 27)), -4194);
  EXPECT_EQ(lw(kMenuGteRaSave), kKitRa);  // the start's own save cell
}

TEST_F(TamenuGteTest, ThePatchReplacesOnlyPlantedCodeAndKeepsRaItself) {
  // The word at 0x674 + 24 is the BIOS table's entry for the exception handler, and the patch
  // looks 40 bytes into that handler. The fixed address 0x1028 used below depends on this.
  ASSERT_EQ(lw(0x674 + 24) + 40, 0x1028u);
  std::vector<uint8_t> handler = get_bytes(0x1028, 24);
  StandIn flush(TA_SLOT(tamenu_8004f660));
  sw(kMenuGteRaSave, 0x5A5A5A5A);
  g_cpu.sr = 0x405;
  guest_call(tamenu_8004e4b0);  // guest_call checks that ra comes back
  // The handler's six words do not match the expected ones, so nothing is written. The cache flush
  // and the exit from the critical section happen all the same.
  EXPECT_EQ(get_bytes(0x1028, 24), handler);
  EXPECT_EQ(flush.calls().size(), 1u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);
  EXPECT_EQ(lw(kMenuGteRaSave), 0x5A5A5A5Au);  // the start's cell is not the patch's

  // Synthetic: the expected words are the handler's, the replacements distinct.
  for (uint32_t i = 0; i < 6; ++i) {
    // The six expected words are followed directly by the six replacements, 24 bytes further on.
    // Copying the handler's own words makes the comparison succeed this time.
    sw(0x8004e55c + 4 * i, lw(0x1028 + 4 * i));
    sw(0x8004e574 + 4 * i, 0xC0DE0000 + i);
  }
  guest_call(tamenu_8004e4b0);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(0x1028 + 4 * i), 0xC0DE0000 + i);
  EXPECT_EQ(flush.calls().size(), 2u);
}

// --- the system module's vertical-blank list

constexpr uint32_t kRec1 = 0x80110000, kRec2 = 0x80110010, kRec3 = 0x80110020;

// Fills in the function and the priority. The link at +4 is left to the insertion routine, which
// sets it when the record joins the list.
void put_handler(uint32_t rec, uint32_t fn, uint32_t priority) {
  sw(rec + 8, fn);
  sw(rec + 12, priority);
}

using TamenuListTest = TamenuLibTest;

TEST_F(TamenuListTest, HandlersRunByPriorityAndBothFrameCountersAdvance) {
  put_handler(kRec1, kMenuCbA, 0xFFFFFFFF);
  put_handler(kRec2, kMenuCbB, 3);
  put_handler(kRec3, kMenuCbA, 3);
  // Priorities compare as unsigned, so 0xFFFFFFFF comes last although it was inserted first. The
  // two records of priority 3 keep their order of insertion, which makes the run kRec2, kRec3,
  // kRec1: "BAA".
  for (uint32_t rec : {kRec1, kRec2, kRec3}) guest_call(tamenu_80040994, {rec});
  EXPECT_EQ(lw(kMenuListHead), kRec2);
  EXPECT_EQ(lw(kRec1 + 4), 0u);  // the last priority is the last record
  sw(kMenuFrames, 7);
  guest_call(tamenu_80041454);
  EXPECT_EQ(g_menu_trace, "BAA");
  EXPECT_EQ(lw(kMenuFrames), 8u);
  EXPECT_EQ(lw(kMenuFrames2), 1u);
}

TEST_F(TamenuListTest, TheStartEmptiesTheListAndInstallsTheWalkerOnce) {
  // The manager has to run first, because its start puts the vertical-blank slot setter into the
  // table, and the walker is installed in such a slot.
  start_manager();
  StandIn reset(*kTamenuSysLib.gpu_reset);  // tamenu's graphics reset is not built yet
  // A record in the list and a frame count of 99 give the start something to clear. Without them
  // the zeros checked below would prove nothing.
  put_handler(kRec1, kMenuCbA, 1);
  guest_call(tamenu_80040994, {kRec1});
  sw(kMenuFrames, 99);
  EXPECT_EQ(guest_call(tamenu_800406d0, {1}).v0, 0u);
  ASSERT_EQ(reset.calls().size(), 1u);
  EXPECT_EQ(reset.calls()[0][0], 1u);
  EXPECT_EQ(lw(kMenuListHead), 0u);
  EXPECT_EQ(lw(kMenuFrames), 0u);
  EXPECT_EQ(lw(kMenuWalkerOn), 1u);
  EXPECT_EQ(lw(kMenuVblankSlots + 16), 0x80041454u);  // slot 4: the walker
  // With the walker already on, the start answers -1 and does not reset the graphics a second
  // time.
  EXPECT_EQ(guest_call(tamenu_800406d0, {1}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(reset.calls().size(), 1u);
}

// The stop, which an earlier copy table does not count as the same code:
// built as the module's stop and tried on both executables' records.
TEST_F(TamenuListTest, TheStopAnswers0ThenMinus1OnTamenusAndTamainsRecords) {
  struct Copy {
    NativeFn stop;
    NativeFn& set_vblank;
    uint32_t walker_on, list_head;
  };
  const Copy copies[] = {{tamenu_80040954, TA_SLOT(tamenu_8004e620), kMenuWalkerOn, kMenuListHead},
                         {tamain_8007a6f0, TA_SLOT(tamain_8008a340), 0x800b1a68, 0x800b1a64}};
  for (const Copy& c : copies) {
    // tamain's cells lie in the poisoned area: keep what is there.
    uint32_t on = lw(c.walker_on), head = lw(c.list_head);
    StandIn set_vblank(c.set_vblank);
    sw(c.list_head, kRec1);
    // The flag must be 1 for the stop to act. The first stop clears it and empties the walker's
    // slot, so the second answers -1 without calling the setter, and one call is recorded.
    sw(c.walker_on, 1);
    EXPECT_EQ(guest_call(c.stop).v0, 0u);
    EXPECT_EQ(guest_call(c.stop).v0, 0xFFFFFFFFu);
    ASSERT_EQ(set_vblank.calls().size(), 1u);
    EXPECT_EQ(set_vblank.calls()[0][0], 0u);
    EXPECT_EQ(lw(c.walker_on), 0u);
    EXPECT_EQ(lw(c.list_head), kRec1);  // the list stays
    sw(c.walker_on, on);
    sw(c.list_head, head);
  }
}

}  // namespace
