// taend's interrupt and event manager. The manager's start,
// dispatcher, source setter, stop, restart, DMA callback, count wait and
// patch share tamain's bodies, so each of their tests runs on both
// executables' records (each resident in turn, its cells planted alike);
// the root-counter module, the GTE start and the table's word are taend's.
// Outside the BIOS's interrupt entry the dispatcher's closing B0 17h is
// logged and ignored, so the tests call the dispatcher directly.
#include "runtime/bios.h"
#include "runtime/gte.h"
#include "runtime/sched.h"
#include "taend_intr_test.routines.h"
#include "tests/game/taend/taend_kit.h"

#include <cstdio>
#include <string>

namespace {

uint32_t count_of(const std::string& text, const std::string& what) {
  uint32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr uint32_t kDicr = 0x1F8010F4, kDpcr = 0x1F8010F0;

// One executable's copy of the manager: its record and the entries the tests call.
struct ManagerCopy {
  const char* name;
  const uint8_t* sig;
  const IntrLib* lib;
  IntrTableWords words;
  NativeFn start, set_source, set_dma, dispatch, dma_dispatch, stop, restart, wait, patch;
};

const ManagerCopy kCopies[] = {
    {"taend", taend_sig, &kTaendIntrLib, kTaendTableWords, taend_80022978, taend_800229a8,
     taend_800229d8, taend_80022be4, taend_800233e4, taend_80022a6c, taend_80022f9c, taend_80023038,
     taend_80022898},
    {"tamain", tamain_sig, &kTamainIntrLib, {0x8008a6ec, 0x8008a444, 0x8008a834}, tamain_8008a2b0,
     tamain_8008a2e0, tamain_8008a310, tamain_8008a51c, tamain_8008ad1c, tamain_8008a3a4,
     tamain_8008a8d4, tamain_8008a970, tamain_8008a1d0},
};

class TaendManagerTwins : public TaendLibTest, public ::testing::WithParamInterface<ManagerCopy> {
 protected:
  // tamain's run writes tamain's cells, which the kit would hold as others'.
  bool watches_other_cells() const override { return GetParam().lib == &kTaendIntrLib; }
  void SetUp() override {
    TaendLibTest::SetUp();
    make_resident(GetParam().sig);
    plant_intr_library(lib(), kTaendTable, GetParam().words, true);
  }
  const IntrLib& lib() const { return *GetParam().lib; }
  uint32_t record() const { return lib().record; }
  void start() { ASSERT_EQ(guest_call(GetParam().start).v0, record()); }
};

TEST_P(TaendManagerTwins, ASecondStartReturnsZeroAndChangesNothing) {
  sw(record() + 100, 0xDEADBEEF);  // inside the record: cleared by the start
  start();
  EXPECT_EQ(lhu(record()), 1u);
  EXPECT_EQ(lw(record() + 100), 0u);
  EXPECT_EQ(lw(record() + 56), lib().resume_at);        // the register buffer's ra
  EXPECT_EQ(lw(record() + 60), record() + 4120);        // its sp: the top of the manager's stack
  EXPECT_EQ(g_bios.custom_exit, record() + 56);
  EXPECT_EQ(lw(kTaendTable + 20), lib().vblank_setter_at);
  EXPECT_EQ(lw(kTaendTable + 4), lib().dma_setter_at);
  EXPECT_EQ(lw(record() + 4), lib().vblank_callback_at);  // source 0
  EXPECT_EQ(lw(record() + 16), lib().dma_dispatch_at);    // source 3
  EXPECT_EQ(irq_read(1), 0x9u);
  EXPECT_EQ(lw(kDpcr), 0x33333333u);

  std::vector<uint8_t> before = get_bytes(record(), 4200);
  sw(kDpcr, 0x01234567);
  irq_write(1, 0x2D);
  EXPECT_EQ(guest_call(GetParam().start).v0, 0u);
  EXPECT_EQ(get_bytes(record(), 4200), before);
  EXPECT_EQ(lw(kDpcr), 0x01234567u);
  EXPECT_EQ(irq_read(1), 0x2Du);
}

TEST_P(TaendManagerTwins, ACallbackInstalledTwiceIsReturnedAndNothingChanges) {
  start();
  EXPECT_EQ(guest_call(GetParam().set_source, {0, kTaendCbA}).v0, lib().vblank_callback_at);
  EXPECT_FALSE(g_bios.clear_pad);
  // The BIOS's settings put back by hand: a second install of the same
  // callback must not tell the BIOS again, nor touch the mask.
  g_bios.clear_pad = true;
  irq_write(1, 0x7);
  std::vector<uint8_t> before = get_bytes(record(), 64);
  EXPECT_EQ(guest_call(GetParam().set_source, {0, kTaendCbA}).v0, kTaendCbA);
  EXPECT_TRUE(g_bios.clear_pad);
  EXPECT_EQ(irq_read(1), 0x7u);
  EXPECT_EQ(get_bytes(record(), 64), before);
}

TEST_P(TaendManagerTwins, SourceZeroTellsTheBiosToLeaveTheBlankAndRemovedGivesItBack) {
  ASSERT_TRUE(g_bios.clear_pad);
  ASSERT_EQ(g_bios.clear_rcnt_mask, 0xFu);
  start();  // installs the vertical-blank callback: B0 5Bh(0), C0 0Ah(3, 0)
  EXPECT_FALSE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);
  EXPECT_EQ(guest_call(GetParam().set_source, {0, 0}).v0, lib().vblank_callback_at);  // B0 5Bh(1), C0 0Ah(3, 1)
  EXPECT_TRUE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0xFu);
  EXPECT_EQ(lhu(record() + 48), 0x8u);
  EXPECT_EQ(irq_read(1), 0x8u);
  // Root counter 2 (source 6) likewise, with C0 0Ah on its counter.
  guest_call(GetParam().set_source, {6, kTaendCbB});
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0xBu);
  EXPECT_EQ(irq_read(1), 0x48u);
}

TEST_P(TaendManagerTwins, DmaFlagsTwoAndFourCallTwoFirstEachAcknowledgedAlone) {
  start();
  EXPECT_EQ(guest_call(GetParam().set_dma, {4, kTaendCbB}).v0, 0u);
  EXPECT_EQ(guest_call(GetParam().set_dma, {2, kTaendCbA}).v0, 0u);
  g_cpu.sr = 0x401;
  guest_call(taend_800237a8);  // transfers inside a critical section: no interrupt taken
  sw(0x1F8010A0, 0x80120000);  // channel 2: four words to the GPU
  sw(0x1F8010A4, 0x00010004);
  sw(0x1F8010A8, 0x01000201);
  sw(0x1F8010C0, 0x80120000);  // channel 4: four words to the sound RAM
  sw(0x1F8010C4, 0x00010004);
  sw(0x1F8010C8, 0x01000201);
  ASSERT_EQ(lw(kDicr) & 0x7F000000, 0x14000000u);  // flags 2 and 4

  guest_call(GetParam().dma_dispatch);
  EXPECT_EQ(g_taend_trace, "AB");
  EXPECT_EQ(lw(kDicr) & 0x7F000000, 0u);
  EXPECT_EQ(lw(kDicr) & 0x00FF0000, 0x00940000u);  // enables and the master enable kept
}

TEST_P(TaendManagerTwins, The2050thStuckDispatchInARowPrintsAndClearsTheStatus) {
  start();
  irq_write(1, irq_read(1) | 0x2);  // the GPU enabled, nobody serves it
  irq_raise(IRQ_GPU);
  std::string log_before = read_file("tarecomp.log");
  for (int i = 0; i < 2049; ++i) guest_call(GetParam().dispatch);
  EXPECT_EQ(lw(lib().unhandled_count), 2049u);
  EXPECT_EQ(irq_read(0), 0x2u);
  EXPECT_EQ(count_of(read_file("tarecomp.log"), "unserved"), count_of(log_before, "unserved"));

  guest_call(GetParam().dispatch);
  EXPECT_EQ(count_of(read_file("tarecomp.log"), "[printf] unserved 2 b\n"),
            count_of(log_before, "[printf] unserved 2 b\n") + 1);
  EXPECT_EQ(lw(lib().unhandled_count), 0u);
  EXPECT_EQ(irq_read(0), 0u);
  EXPECT_EQ(lhu(record() + 2), 0u);  // the in-dispatch flag cleared again
}

TEST_P(TaendManagerTwins, StopThenRestartRestoresMaskAndDmaControl) {
  EXPECT_EQ(guest_call(GetParam().stop).v0, 0u);  // not started
  start();
  irq_write(1, 0x2D);
  sw(kDpcr, 0x0FEDCBA8);
  EXPECT_EQ(guest_call(GetParam().stop).v0, record());
  EXPECT_EQ(lhu(record()), 0u);
  EXPECT_EQ(irq_read(1), 0u);
  EXPECT_EQ(lw(kDpcr), 0x07654320u);  // AND 0x77777777
  EXPECT_EQ(g_bios.custom_exit, 0u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);    // the critical section stays entered

  EXPECT_EQ(guest_call(GetParam().restart).v0, record());
  EXPECT_EQ(lhu(record()), 1u);
  EXPECT_EQ(irq_read(1), 0x2Du);
  EXPECT_EQ(lw(kDpcr), 0x0FEDCBA8u);
  EXPECT_EQ(g_bios.custom_exit, record() + 56);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);
  EXPECT_EQ(guest_call(GetParam().restart).v0, 0u);  // started already
}

TEST_P(TaendManagerTwins, ThePatchReplacesSixEqualWordsAndOneDifferingWordLeavesAllSix) {
  // The run time's C0 table names 0x1000 as its seventh word; the patch
  // looks 40 bytes into the code there.
  sw(0x674 + 24, 0x1000);
  const uint32_t code = lib().patch_code;
  for (uint32_t i = 0; i < 12; ++i) sw(code + 4 * i, 0xA0000000 + i);
  for (uint32_t i = 0; i < 6; ++i) sw(0x1028 + 4 * i, 0xA0000000 + i);
  sw(0x1028 + 8, 0);  // one differs
  guest_call(GetParam().patch);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(0x1028 + 4 * i), i == 2 ? 0u : 0xA0000000 + i) << i;

  sw(0x1028 + 8, 0xA0000002);
  g_cpu.sr = 0x405;
  guest_call(GetParam().patch);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(0x1028 + 4 * i), 0xA0000006 + i) << i;
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);  // the critical section left
}

// The waits' blanks come from a stand-in vertical-blank event that only
// adds 1 to the record's count.
uint32_t g_count_cell;
void test_blank(uint64_t due) {
  sched_at(EV_VBLANK, due + kFrameCycles);
  sw(g_count_cell, lw(g_count_cell) + 1);
}

class TaendWaitTwins : public TaendManagerTwins {
 protected:
  void SetUp() override {
    TaendManagerTwins::SetUp();
    g_count_cell = lib().vblank_count;
    saved_ = g_event_handlers[EV_VBLANK];
    g_event_handlers[EV_VBLANK] = test_blank;
    sched_at(EV_VBLANK, kFrameCycles);
  }
  void TearDown() override {
    g_event_handlers[EV_VBLANK] = saved_;
    TaendManagerTwins::TearDown();
  }
  uint32_t blanks_of(uint32_t mode) {
    uint32_t before = lw(lib().vblank_count);
    guest_call(GetParam().wait, {mode});
    return lw(lib().vblank_count) - before;
  }
  EventHandler saved_ = nullptr;
};

TEST_P(TaendWaitTwins, WaitZeroReturnsAtTheNextBlankAndThreeAtTheThirdAfterTheLastWait) {
  sw(lib().vblank_count, 20);
  sw(lib().end_vblank, 20);
  EXPECT_EQ(blanks_of(0), 1u);
  EXPECT_EQ(lw(lib().end_vblank), 21u);
  EXPECT_EQ(blanks_of(3), 3u);  // to 23, the third from 21 less one, then the next
  EXPECT_EQ(lw(lib().end_vblank), 24u);
  // Late by one: to 26 (the third from 24, already 25), then the next.
  sw(lib().vblank_count, 25);
  EXPECT_EQ(blanks_of(3), 2u);
}

TEST_P(TaendWaitTwins, APatienceRunOutPrintsAndLeavesTheBlankToTheManagerAgain) {
  start();
  guest_call(GetParam().set_source, {0, 0});  // the BIOS acknowledges the blank again
  ASSERT_TRUE(g_bios.clear_pad);
  sw(lib().vblank_count, 3);  // the count started again from 0
  sw(lib().end_vblank, 10);
  EXPECT_EQ(blanks_of(0), 1u);  // no patience: the first poll runs out, then one blank
  EXPECT_EQ(last_log_line(), "[puts] vsync timeout");
  EXPECT_FALSE(g_bios.clear_pad);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);
  EXPECT_EQ(lw(lib().end_vblank), 4u);
}

std::string copy_name(const ::testing::TestParamInfo<ManagerCopy>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Copies, TaendManagerTwins, ::testing::ValuesIn(kCopies), copy_name);
INSTANTIATE_TEST_SUITE_P(Copies, TaendWaitTwins, ::testing::ValuesIn(kCopies), copy_name);

// taend's own pieces: the root-counter module on the console's counters,
// the GTE start and the wrappers through the table.
using TaendManager = TaendLibTest;

constexpr uint32_t kCounter2 = 0x1F801120;

TEST_F(TaendManager, TheCounterSetUpBuildsItsModeFromTheFlags) {
  const struct {
    uint32_t counter, flags, mode;
  } cases[] = {
      {2, 0x1000, 0x258}, {2, 0x2000, 0x248}, {2, 0x1001, 0x058}, {2, 0x0001, 0x048},
      {0, 0x0010, 0x149}, {0, 0x0011, 0x049}, {1, 0x1000, 0x158}, {1, 0x1011, 0x059},
      {0x10001, 0x0001, 0x048},  // the counter's number is its low 16 bits
  };
  for (const auto& c : cases) {
    uint32_t regs = 0x1F801100 + 16 * (c.counter & 0xFFFF);
    EXPECT_EQ(guest_call(taend_80023638, {c.counter, 1234, c.flags}).v0, 1u);
    EXPECT_EQ(lw(regs + 4) & 0x3FF, c.mode) << c.counter << " " << std::hex << c.flags;
    EXPECT_EQ(lw(regs + 8), 1234u);
  }
}

TEST_F(TaendManager, CounterThreeIsRefusedByEveryCounterRoutine) {
  irq_write(1, 0x5);
  for (NativeFn fn : {taend_80023638, taend_8002370c, taend_8002373c, taend_80023770})
    EXPECT_EQ(guest_call(fn, {3, 100, 0x1000}).v0, 0u);
  EXPECT_EQ(irq_read(1), 0x5u);
}

TEST_F(TaendManager, TheFrameTimerRunsItsTargetOnTheSystemClockByEightAndInterrupts) {
  // Counter 2, target 1,000 ticks of 8 cycles, the interrupt at the target.
  ASSERT_EQ(guest_call(taend_80023638, {2, 1000, 0x1000}).v0, 1u);
  EXPECT_EQ(guest_call(taend_8002370c, {2}).v0, 1u);
  EXPECT_EQ(irq_read(1), 0x40u);
  EXPECT_EQ(guest_call(taend_80023770, {2}).v0, 1u);
  uint64_t start = g_cpu.cycles;
  irq_write(0, 0);
  g_cpu.cycles = start + 8000 - 100;
  rt_event(&g_cpu);
  EXPECT_EQ(irq_read(0) & 0x40, 0u);  // not before 8,000 cycles
  g_cpu.cycles = start + 8000 + 100;
  rt_event(&g_cpu);
  EXPECT_EQ(irq_read(0) & 0x40, 0x40u);
  EXPECT_LT(lw(kCounter2) & 0xFFFF, 100u);  // back to 0 at the target
  EXPECT_EQ(guest_call(taend_8002373c, {2}).v0, 1u);
  EXPECT_EQ(irq_read(1), 0u);
}

TEST_F(TaendManager, TheGteStartSavesItsReturnAroundThePatchAndSetsTheDefaults) {
  g_cpu.sr = 0x0000FF07;
  guest_call(taend_80022810);
  EXPECT_EQ(g_cpu.sr, 0x4000FF07u);
  EXPECT_EQ(lw(0x80041a10), kKitRa);  // ra kept across the patch's call
  EXPECT_EQ(gte_cfc2(&g_cpu, 29), 341u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 30), 256u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 26), 1000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 27), 0xFFFFEF9Eu);
  EXPECT_EQ(gte_cfc2(&g_cpu, 28), 0x01400000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 24), 0u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 25), 0u);
}

TEST_F(TaendManager, TheWrappersCallThroughTheTableAtEachCall) {
  StandIn start(kTaendTable + 0x1000, 0x1234);
  sw(kTaendTable + 12, kTaendTable + 0x1000);
  EXPECT_EQ(guest_call(taend_80022978).v0, 0x1234u);
  EXPECT_EQ(lhu(kTaendRecord), 0u);  // the real start not run
  sw(kTaendTable + 12, 0x80022b0c);
  start_manager();
  // The vertical-blank setter's wrapper installs slot 4.
  guest_call(taend_80022a08, {kTaendCbC});
  EXPECT_EQ(lw(kTaendVblankSlots + 16), kTaendCbC);
  EXPECT_EQ(start.calls().size(), 1u);
}

TEST_F(TaendManager, ADispatchBeforeTheStartPrintsTheStatusAndServesNothing) {
  irq_raise(IRQ_CDROM);
  guest_call(taend_80022be4);
  EXPECT_EQ(irq_read(0), 0x4u);
  EXPECT_NE(read_file("tarecomp.log").find("[printf] stopped 4"), std::string::npos);
}

TEST_F(TaendManager, TheVideoWordKeepsWhatItIsGiven) {
  EXPECT_EQ(guest_call(taend_80023248, {1}).v0, 0u);
  EXPECT_EQ(guest_call(taend_8002325c).v0, 1u);
  EXPECT_EQ(lw(kTaendVideoMode), 1u);
}

// The table and the callback words come with the executable's data: a word
// naming no routine ends in the run time's unknown-address stop.
using TaendManagerDeathTest = TaendLibTest;

TEST_F(TaendManagerDeathTest, ATableWordNamingNoRoutineIsTheUnknownAddressStop) {
  std::remove("missing_entries.txt");
  sw(kTaendTable + 12, 0x80022b10);
  EXPECT_EXIT(guest_call(taend_80022978), ::testing::ExitedWithCode(1), "unknown code address 80022b10");
}

}  // namespace
