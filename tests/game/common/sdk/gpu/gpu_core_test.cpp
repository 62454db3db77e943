// The graphics library's reset, transfer queue, drawing sync and time-out on
// tamain's cells (synthetic data, tests/game/common/sdk/gpu/gpu_kit.h), with the run time's
// GPU and DMA answering unless a test points a register cell at a RAM word.
#include "gpu_core_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

namespace {

constexpr uint32_t kBusy = 0x01000000;  // DMA's transfer-running bit
constexpr uint32_t kBlock = 0x80105000;  // a caller's argument block

using GpuResetTest = GpuLibTest;
using GpuQueueTest = GpuLibTest;
using GpuSyncTest = GpuLibTest;

TEST_F(GpuResetTest, ModeZeroDetectsTheGpuAndStartsEverythingAfresh) {
  for (uint32_t i = 0; i < 128; ++i) sb(kGpuState + i, 0x5a);  // left by earlier code
  sw(kQueueWrite, 2);
  sw(kQueueRead, 1);
  sb(kControlBytes + 3, 9);
  sw(kQueueEntries + 96, 0x12345678);
  size_t from = log_size();
  EXPECT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);  // information 7 answers 2: type 1
  EXPECT_EQ(lbu(kGpuState + 0), 1u);
  EXPECT_EQ(lbu(kGpuState + 1), 1u);
  EXPECT_EQ(lbu(kGpuState + 2), 0u);  // debug level, display flag, completion: cleared
  EXPECT_EQ(lbu(kGpuState + 3), 0u);
  EXPECT_EQ(lw(kGpuState + 8), 0u);
  EXPECT_EQ(lw(kGpuState + 12), 0u);
  EXPECT_EQ(lhu(kGpuState + 4), 1024u);  // entry 1 of each table, low half
  EXPECT_EQ(lhu(kGpuState + 6), 512u);
  for (uint32_t i = 16; i < 128; ++i) ASSERT_EQ(lbu(kGpuState + i), 0xffu) << i;
  EXPECT_EQ(lw(kQueueWrite), 0u);
  EXPECT_EQ(lw(kQueueRead), 0u);
  EXPECT_EQ(lbu(kControlBytes + 3), 0u);
  EXPECT_EQ(lw(kQueueEntries + 96), 0u);
  EXPECT_EQ(log_lines_since(from, "[printf] gpu library gpu-lib-1 at 800b24f8"), 1);
  EXPECT_EQ(lhu(kRecord), 1u);  // the interrupt manager started
  EXPECT_EQ(lw(kDma2Control), 0x401u);
  EXPECT_TRUE(print_->calls().empty());
}

TEST_F(GpuResetTest, TheModeDecidesTypeLineAndVramSize) {
  struct Case {
    uint32_t mode, type;
    bool line;
    uint32_t w, h;
  } cases[] = {
      {0, 1, true, 1024, 512},
      {8, 2, true, 2048, 1024},  // bit 3: the texture disable allowed, type 2
      {3, 0, true, 640, 480},    // only mode 0 detects
      {5, 0, false, 640, 480},
      {0x10, 1, true, 1024, 512},  // the low three bits choose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    size_t from = log_size();
    EXPECT_EQ(guest_call(tamain_800867e0, {c.mode}).v0, c.type);
    EXPECT_EQ(lbu(kGpuState), c.type);
    EXPECT_EQ(lhu(kGpuState + 4), c.w);
    EXPECT_EQ(lhu(kGpuState + 6), c.h);
    EXPECT_EQ(log_lines_since(from, "[printf] gpu library"), c.line ? 1 : 0);
  }
}

TEST_F(GpuResetTest, DetectionWritesAskAndAllowAsTheAnswerSays) {
  // The ports stand in for by RAM words: the last control word and the data word stay.
  constexpr uint32_t kControl = kFakeWord, kData = kFakeWord + 4;
  sw(kGpuControlCell, kControl);
  sw(kGpuDataCell, kData);
  struct Case {
    uint32_t answer, mode, type, control, data;
  } cases[] = {
      {2, 0, 1, 0x10000007, 2},           // information 7 the last control word
      {0xff000002, 0, 1, 0x10000007, 0xff000002},  // 24 bits of the answer count
      {2, 8, 2, 0x09000001, 2},
      // Another answer: a draw mode word from the status (here the last
      // control word, 0x10000007: its bits 0x2fff are 7).
      {1, 0, 0, 0x10000007, 0xe1001007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    sw(kData, c.answer);
    EXPECT_EQ(guest_call(tamain_80089220, {c.mode}).v0, c.type);
    EXPECT_EQ(lw(kControl), c.control);
    EXPECT_EQ(lw(kData), c.data);
  }
}

TEST_F(GpuResetTest, OtherModesOnlyResetTheDriverAndKeepTheState) {
  reset_library();
  for (uint32_t i = 0; i < 128; ++i) sb(kGpuState + i, i);
  sb(kGpuState + 2, 0);  // silent
  sw(kQueueWrite, 3);
  sw(kQueueRead, 1);
  sw(kDma2Control, 0);
  gpu_gp0(0x1F000000);  // the GPU's interrupt flag up
  ASSERT_TRUE(gpu_status() & (1u << 24));
  std::vector<uint8_t> before = get_bytes(kGpuState, 128);
  size_t from = log_size();
  EXPECT_EQ(guest_call(tamain_800867e0, {1}).v0, 0u);
  EXPECT_EQ(get_bytes(kGpuState, 128), before);
  EXPECT_EQ(lw(kQueueWrite), 0u);
  EXPECT_EQ(lw(kQueueRead), 0u);
  EXPECT_EQ(lw(kDma2Control), 0x401u);
  EXPECT_TRUE(lw(kDpcr) & 0x800);
  EXPECT_FALSE(gpu_status() & (1u << 24));  // acknowledged
  EXPECT_EQ(log_lines_since(from, "[printf]"), 0);
}

TEST_F(GpuResetTest, OtherModesTraceAtDebugLevelTwo) {
  reset_library();
  sb(kGpuState + 2, 2);
  EXPECT_EQ(guest_call(tamain_800867e0, {6}).v0, 0u);
  ASSERT_EQ(print_->calls().size(), 1u);
  EXPECT_EQ(print_->calls()[0][0], 0x8008ef5cu);
  EXPECT_EQ(print_->calls()[0][1], 6u);
}

TEST_F(GpuQueueTest, AnIdleQueueRunsTheExecutorAtOnceOnTheCallersOwnBlock) {
  reset_library();
  EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(0), kBlock, 8, 7}).v0, 0u);
  ASSERT_EQ(exec_calls().size(), 1u);
  EXPECT_EQ(exec_calls()[0].a0, kBlock);  // not a copy, though a size was given
  EXPECT_EQ(exec_calls()[0].a1, 7u);
  EXPECT_EQ(lw(kQueueWrite), lw(kQueueRead));
  EXPECT_EQ(lw(kGpuState + 8), 1u);       // completion pending
  EXPECT_EQ(lw(kDmaSlots + 8), 0u);       // the runner not installed
  EXPECT_EQ(lhu(kIMask), 0x9u);           // the mask given back
}

TEST_F(GpuQueueTest, WithTheQueueOffEveryEnqueueRunsAtOnce) {
  // Before any reset byte +1 is 0: a busy DMA holds nothing back.
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(n), kBlock + n, 8, 0}).v0, 0u);
  EXPECT_EQ(g_trace, "ABCD");
  EXPECT_EQ(exec_calls()[3].a0, kBlock + 3);
}

TEST_F(GpuQueueTest, WhileDmaIsBusyEntriesWaitAndRunInOrderWhenItEnds) {
  reset_library();
  const uint32_t block[2] = {0x00200010, 0x00400030};
  put_bytes(kBlock, block, sizeof block);
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(0), kBlock, 8, 11}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_800888e8, {exec_at(1), kBlock + 64, 22}).v0, 2u);
  EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(2), kBlock, 4, 33}).v0, 3u);
  EXPECT_EQ(g_trace, "");
  EXPECT_EQ(lw(kDmaSlots + 8), 0x80088bbcu);  // the runner completes DMA 2
  // Entry 0 holds a copy of the block; entry 1 the caller's pointer; entry 2 one word.
  EXPECT_EQ(lw(kQueueEntries + 0), exec_at(0));
  EXPECT_EQ(lw(kQueueEntries + 4), kQueueEntries + 12);
  EXPECT_EQ(lw(kQueueEntries + 8), 11u);
  EXPECT_EQ(lw(kQueueEntries + 12), block[0]);
  EXPECT_EQ(lw(kQueueEntries + 16), block[1]);
  EXPECT_EQ(lw(kQueueEntries + 96 + 4), kBlock + 64);
  EXPECT_EQ(lw(kQueueEntries + 192 + 12), block[0]);
  EXPECT_EQ(lw(kQueueEntries + 192 + 16), 0u);
  EXPECT_EQ(guest_call(tamain_80088bbc).v0, 1u);  // still busy: nothing runs

  sw(kFakeWord, 0);  // the transfer ends; its completion runs the runner
  EXPECT_EQ(guest_call(tamain_80088bbc).v0, 0u);
  EXPECT_EQ(g_trace, "ABC");
  EXPECT_EQ(exec_calls()[0].a0, kQueueEntries + 12);
  EXPECT_EQ(exec_calls()[1].a0, kBlock + 64);
  EXPECT_EQ(exec_calls()[2].a1, 33u);
  EXPECT_EQ(lw(kDmaSlots + 8), 0u);  // removed before the last entry ran
  EXPECT_EQ(lhu(kIMask), 0x9u);
}

TEST_F(GpuQueueTest, AFullQueueRunsTheRunnerUntilASlotIsFree) {
  reset_library();
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  for (int n = 0; n < 3; ++n) guest_call(tamain_8008890c, {exec_at(n), kBlock, 0, 0});
  // The first check of the full queue's wait sees the transfer end.
  StandIn check(TA_SLOT(tamain_800890dc), [](CPU* cpu) {
    sw(kFakeWord, 0);
    tamain_800890dc(cpu);
  });
  EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(3), kBlock, 0, 0}).v0, 0u);
  EXPECT_EQ(g_trace, "ABCD");
  EXPECT_EQ(check.calls().size(), 1u);
}

TEST_F(GpuQueueTest, AQueueThatStaysFullTimesOutAndIsEmptied) {
  reset_library();
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  for (int n = 0; n < 3; ++n) guest_call(tamain_8008890c, {exec_at(n), kBlock, 0, 0});
  size_t from = log_size();
  EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(3), kBlock, 0, 0}).v0, 0xffffffffu);
  EXPECT_EQ(g_trace, "");
  EXPECT_EQ(lw(kQueueWrite), 0u);
  EXPECT_EQ(lw(kQueueRead), 0u);
  EXPECT_EQ(log_lines_since(from, "[printf] gpu timeout: queued 3"), 1);
}

TEST_F(GpuQueueTest, EachSaverKeepsTheMaskInItsOwnCell) {
  reset_library();
  // An executor run at once (all masked) that enters the runner, as the
  // DMA completion would: the runner keeps the masked state in its own
  // cell, and the enqueue gives back the mask it found.
  StandIn nested(0x80003100, [](CPU* cpu) { tamain_80088bbc(cpu); });
  EXPECT_EQ(guest_call(tamain_8008890c, {0x80003100, kBlock, 0, 0}).v0, 0u);
  EXPECT_EQ(nested.calls().size(), 1u);
  EXPECT_EQ(lw(0x800b25f8), 0x9u);  // the enqueue's
  EXPECT_EQ(lw(0x800b25fc), 0u);    // the runner's, taken while all were masked
  EXPECT_EQ(lhu(kIMask), 0x9u);
}

TEST_F(GpuQueueTest, TheCompletionRoutineRunsOncePerDrain) {
  reset_library();
  sw(kGpuState + 12, kDoneAt);
  // A completion routine holds the queue: the entry waits, and the runner
  // the enqueue calls runs it at once and stays installed.
  EXPECT_EQ(guest_call(tamain_8008890c, {exec_at(0), kBlock, 0, 0}).v0, 0u);
  EXPECT_EQ(g_trace, "A!");
  EXPECT_EQ(lw(kGpuState + 8), 0u);
  EXPECT_EQ(lw(kDmaSlots + 8), 0x80088bbcu);
  guest_call(tamain_80088bbc);
  EXPECT_EQ(g_trace, "A!");  // not again until the next enqueue
  guest_call(tamain_8008890c, {exec_at(1), kBlock, 0, 0});
  EXPECT_EQ(g_trace, "A!B!");
}

TEST_F(GpuQueueTest, TheCompletionRoutineIsGivenItsOwnAddress) {
  reset_library();
  sw(kGpuState + 12, exec_at(2));
  guest_call(tamain_8008890c, {exec_at(0), kBlock, 0, 0});
  ASSERT_EQ(exec_calls().size(), 2u);
  EXPECT_EQ(exec_calls()[1].who, 'C');
  EXPECT_EQ(exec_calls()[1].a0, exec_at(2));
}

TEST_F(GpuSyncTest, AnIdleLibraryAnswersZeroInBothModes) {
  reset_library();
  EXPECT_EQ(guest_call(tamain_80086b5c, {1}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80086b5c, {0}).v0, 0u);
}

TEST_F(GpuSyncTest, LookingCountsWhatWaitsOrOneWhileTheHardwareIsBusy) {
  reset_library();
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  EXPECT_EQ(guest_call(tamain_80088f6c, {1}).v0, 1u);  // nothing queued, DMA busy
  guest_call(tamain_8008890c, {exec_at(0), kBlock, 0, 0});
  guest_call(tamain_8008890c, {exec_at(1), kBlock, 0, 0});
  EXPECT_EQ(guest_call(tamain_80088f6c, {1}).v0, 2u);
  sw(kFakeWord, 0);
  EXPECT_EQ(guest_call(tamain_80088f6c, {1}).v0, 2u);  // the count on entry; the look ran them
  EXPECT_EQ(g_trace, "AB");
  EXPECT_EQ(guest_call(tamain_80088f6c, {1}).v0, 0u);
  // A GPU that does not take commands (status stood in for by a RAM word).
  sw(kGpuControlCell, kFakeWord + 4);
  sw(kFakeWord + 4, 0);
  EXPECT_EQ(guest_call(tamain_80088f6c, {1}).v0, 1u);
}

TEST_F(GpuSyncTest, WaitingRunsTheQueueEmpty) {
  reset_library();
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  guest_call(tamain_8008890c, {exec_at(0), kBlock, 0, 0});
  sw(kFakeWord, 0);
  EXPECT_EQ(guest_call(tamain_80088f6c, {0}).v0, 0u);
  EXPECT_EQ(g_trace, "A");
}

TEST_F(GpuSyncTest, ThePublicSyncTracesAtLevelTwoAndGivesTheDriversAnswer) {
  reset_library();
  StandIn driver(0x80003100, 55);
  sw(kDriverTable + 60, 0x80003100);
  sb(kGpuState + 2, 2);
  EXPECT_EQ(guest_call(tamain_80086b5c, {9}).v0, 55u);
  ASSERT_EQ(driver.calls().size(), 1u);
  EXPECT_EQ(driver.calls()[0][0], 9u);
  ASSERT_EQ(print_->calls().size(), 1u);
  EXPECT_EQ(print_->calls()[0][0], 0x8008efe0u);
  EXPECT_EQ(print_->calls()[0][1], 9u);
}

TEST_F(GpuSyncTest, AGpuNeverReadyTimesOutAndResetsTheDriver) {
  reset_library();
  sw(kDma2Address, 0x123450);
  sw(kGpuControlCell, kFakeWord);  // status without bit 26; control words land here
  sw(kFakeWord, 0x10000000);
  sw(kQueueWrite, 2);  // two entries said to wait: the runner finds the GPU busy
  sw(kQueueRead, 0);
  sw(kQueueEntries + 0, exec_at(0));
  sw(kQueueEntries + 96, exec_at(1));
  // The runner polls for a ready GPU without a time-out; the queue is
  // emptied from its first check instead.
  StandIn runner(TA_SLOT(tamain_80088bbc), 2);
  size_t from = log_size();
  EXPECT_EQ(guest_call(tamain_80088f6c, {0}).v0, 0xffffffffu);
  EXPECT_EQ(log_lines_since(from, "[printf] gpu timeout: queued 2 stat 10000000 chcr 00000401 madr 00123450"), 1);
  EXPECT_EQ(lw(kQueueWrite), 0u);
  EXPECT_EQ(lw(kQueueRead), 0u);
  EXPECT_EQ(lw(kDma2Control), 0x401u);
  EXPECT_TRUE(lw(kDpcr) & 0x800);
  EXPECT_EQ(lw(kFakeWord), 0x01000000u);  // the last control word
  EXPECT_EQ(lw(kPolls), 0xf0002u);        // 0xf0001 checks passed, the next one gave up
  EXPECT_EQ(g_trace, "");
  EXPECT_EQ(lhu(kIMask), 0x9u);
}

TEST_F(GpuSyncTest, AStuckTransferTimesOutWithTheGpuAcknowledgedAndItsBufferReset) {
  reset_library();
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, kBusy);
  gpu_gp0(0x1F000000);  // the GPU's interrupt flag up
  gpu_gp0(0xa0000000);  // a transfer command left half-sent
  EXPECT_EQ(guest_call(tamain_80088f6c, {0}).v0, 0xffffffffu);
  EXPECT_EQ(lw(kFakeWord), 0x401u);  // the stop went to the stood-in channel control
  EXPECT_FALSE(gpu_status() & (1u << 24));
  // The command buffer was reset: the next words are a command of their own.
  Recorder rec;
  Renderer* saved = g_renderer;
  g_renderer = &rec;
  for (uint32_t w : {0x02000010u, 0x00000000u, 0x00100010u}) gpu_gp0(w);
  g_renderer = saved;
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, RecCall::kFill);
}

TEST_F(GpuSyncTest, TheTimeOutCountsBlanksAndChecksSigned) {
  reset_library();
  sw(kVblankCount, 1000);
  guest_call(tamain_800890a8);
  EXPECT_EQ(lw(kDeadline), 1240u);
  EXPECT_EQ(lw(kPolls), 0u);
  struct Case {
    uint32_t count, deadline, polls, result;
  } cases[] = {
      {1240, 1240, 0, 0},                     // at the deadline: still time
      {1241, 1240, 0, 0xffffffff},            // past it
      {1000, 1240, 0xf0000, 0},               // the 983,041st check passes
      {1000, 1240, 0xf0001, 0xffffffff},      // the next one gives up
      {5, 0x80000005, 0, 0xffffffff},         // compared signed: a negative deadline has passed
      {0x80000000, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    sw(kVblankCount, c.count);
    sw(kDeadline, c.deadline);
    sw(kPolls, c.polls);
    EXPECT_EQ(guest_call(tamain_800890dc).v0, c.result);
    if (c.result == 0) {
      EXPECT_EQ(lw(kPolls), c.polls + 1);
    }
  }
}

}  // namespace
