// taos's motion-decoder library on the run time's decoder and DMA: the reset
// modes, the decode command's flags, whole-block transfers both ways, the
// channel 1 callback and the waits that run out.
#include "game/common/sdk/mdec/mdec_lib.h"
#include "mdec_lib_test.routines.h"
#include "runtime/mdec.h"
#include "tests/game/common/movies/movie_kit.h"

namespace {

using MdecLibTest = MovieTest;

constexpr uint32_t kTableA = 0x80073c9c, kTableB = 0x80073d20;
constexpr uint32_t kBlock = 0x80120000, kOut = 0x80130000;

uint32_t status() { return lw(kRegMdecControl); }

// A stopped channel 1 whose control word the tests can recognise.
void mark_channel1() { sw(kRegDma1 + 8, 0x00000200); }

TEST_F(MdecLibTest, ResetModeZeroStartsTheManagerAndSendsBothTables) {
  StandIn start(TA_SLOT(taos_80049d98));
  StandIn in(TA_SLOT(taos_80042968));
  mark_channel1();
  guest_call(taos_800425b8, {0});
  EXPECT_EQ(start.calls().size(), 1u);
  ASSERT_EQ(in.calls().size(), 2u);
  EXPECT_EQ(in.calls()[0][0], kTableA);
  EXPECT_EQ(in.calls()[0][1], 32u);
  EXPECT_EQ(in.calls()[1][0], kTableB);
  EXPECT_EQ(in.calls()[1][1], 32u);
  EXPECT_EQ(lw(kRegDma1 + 8), 0u);                 // both transfers stopped
  EXPECT_EQ(status() & (1u << 28), 1u << 28);      // input requests enabled again
}

TEST_F(MdecLibTest, ResetModeOneSendsNoTableAndAnyOtherModeOnlyPrints) {
  StandIn start(TA_SLOT(taos_80049d98));
  StandIn in(TA_SLOT(taos_80042968));
  StandIn print(TA_SLOT(taos_8004b328));
  mark_channel1();
  guest_call(taos_800425b8, {1});
  EXPECT_TRUE(start.calls().empty());
  EXPECT_TRUE(in.calls().empty());
  EXPECT_TRUE(print.calls().empty());
  EXPECT_EQ(lw(kRegDma1 + 8), 0u);

  mdec_write(4, 0);  // requests off: a touched control register would turn them on
  mark_channel1();
  guest_call(taos_800425b8, {2});
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8004d35cu);
  EXPECT_EQ(print.calls()[0][1], 2u);
  EXPECT_TRUE(in.calls().empty());
  EXPECT_EQ(lw(kRegDma1 + 8), 0x200u);
  EXPECT_EQ(status() & (3u << 27), 0u);
}

TEST_F(MdecLibTest, TheTablesReachTheDecoderByDma) {
  StandIn start(TA_SLOT(taos_80049d98));
  sw(kTableA, 0x40000001);  // synthetic: both quantiser tables, 32 words
  sw(kTableB, 0x60000000);  // the IDCT table, 32 words
  for (uint32_t i = 0; i < 32; ++i) sw(kTableA + 4 + 4 * i, 0x01010101 * (i + 1)), sw(kTableB + 4 + 4 * i, i);
  guest_call(taos_800425b8, {0});
  EXPECT_EQ(status() & kMdecBusy, 0u);                 // each command took its 32 words
  EXPECT_EQ(lw(kRegDma0), (kTableB + 4 + 128) & 0xFFFFFF);  // the second block went last
  EXPECT_EQ(lw(kRegDmaControl) & 0x88, 0x88u);
}

TEST_F(MdecLibTest, AnInputTransferMovesWholeBlocksOnly) {
  StandIn in_wait(TA_SLOT(taos_80042a84));
  sw(kBlock, 0x20000000 | 100);  // decode, 100 parameter words
  for (uint32_t i = 0; i < 100; ++i) sw(kBlock + 4 + 4 * i, 0xFE00FE00);
  guest_call(taos_80042968, {kBlock, 100});
  EXPECT_EQ(in_wait.calls().size(), 1u);
  EXPECT_EQ(lw(kRegDma0 + 4) >> 16, 0u);  // the block count ran down
  EXPECT_EQ(lw(kRegDma0), (kBlock + 4 + 96 * 4) & 0xFFFFFF);  // 3 x 32 words moved
  EXPECT_EQ(status() & kMdecBusy, kMdecBusy);  // still wanting 4 words
  EXPECT_EQ(status() & 0xFFFF, 3u);            // words left - 1
}

TEST_F(MdecLibTest, AnInputTransferWritesTheBlockControlOfItsCount) {
  // Channel 0 left stopped by a decoder that is not enabled: the words written stay readable.
  StandIn in_wait(TA_SLOT(taos_80042a84));
  sw(0x80073db4, 0x80110000);  // channel control cell to RAM: nothing starts
  sw(kBlock, 0x20000000 | 100);
  guest_call(taos_80042968, {kBlock, 100});
  EXPECT_EQ(lw(kRegDma0 + 4), 0x00030020u);
  EXPECT_EQ(lw(kRegDma0), (kBlock + 4) & 0xFFFFFF);
  EXPECT_EQ(lw(0x80110000), 0x01000201u);
  EXPECT_EQ(status() & 0xFFFF, 99u);  // the command word went by register: 100 words expected
}

TEST_F(MdecLibTest, CommandSetUpRewritesDepthAndTopBitFromTheFlags) {
  StandIn in(TA_SLOT(taos_80042968));
  const struct {
    uint32_t before, flags, after;
  } cases[] = {
      {0x30000040, 0, 0x38000040}, {0x3A000040, 0, 0x38000040},
      {0x30000040, 1, 0x30000040}, {0x3A000040, 1, 0x30000040},
      {0x30000040, 2, 0x3A000040}, {0x3A000040, 3, 0x32000040},
      {0x30000040, 3, 0x32000040}, {0x3200ABCD, 0, 0x3800ABCD},
  };
  for (const auto& c : cases) {
    sw(kBlock, c.before);
    guest_call(taos_8004271c, {kBlock, c.flags});
    EXPECT_EQ(lw(kBlock), c.after) << std::hex << c.before << " flags " << c.flags;
    EXPECT_EQ(in.calls().back()[0], kBlock);
    EXPECT_EQ(in.calls().back()[1], c.after & 0xFFFF);
  }
}

TEST_F(MdecLibTest, AnOutputTransferMovesWholeBlocksOfTheDecodedPicture) {
  // One 24-bit macroblock of DC values only: 16 x 16 x 3 bytes = 192 words.
  std::vector<uint16_t> h;
  for (int b = 0; b < 6; ++b) h.push_back(0x0000), h.push_back(0xFE00);
  std::vector<uint32_t> p = pack_halfwords(h);
  mdec_write(0, (1u << 29) | (2u << 27) | uint32_t(p.size()));
  for (uint32_t w : p) mdec_write(0, w);
  ASSERT_EQ(mdec_out_words(), 192u);
  for (uint32_t i = 0; i < 100; ++i) sw(kOut + 4 * i, 0xDEADBEEF);
  guest_call(taos_80042798, {kOut, 100});
  EXPECT_EQ(mdec_out_words(), 96u);
  EXPECT_NE(lw(kOut + 95 * 4), 0xDEADBEEFu);
  EXPECT_EQ(lw(kOut + 96 * 4), 0xDEADBEEFu);
  EXPECT_EQ(lw(kRegDma1 + 8) & kDmaRunning, 0u);
}

TEST_F(MdecLibTest, TheCompletionCallbackIsChannelOnesOfTheManager) {
  StandIn set_dma(TA_SLOT(taos_80049df8), 0x80011111);
  EXPECT_EQ(guest_call(taos_80042854, {0x80011044}).v0, 0x80011111u);
  ASSERT_EQ(set_dma.calls().size(), 1u);
  EXPECT_EQ(set_dma.calls()[0][0], 1u);
  EXPECT_EQ(set_dma.calls()[0][1], 0x80011044u);
}

TEST_F(MdecLibTest, TheWaitsReturnAtOnceWhenIdle) {
  StandIn print(TA_SLOT(taos_8004b328));
  EXPECT_EQ(guest_call(taos_80042a84).v0, 0u);
  EXPECT_EQ(guest_call(taos_80042b18).v0, 0u);
  EXPECT_TRUE(print.calls().empty());
}

TEST_F(MdecLibTest, AWaitWhoseBitNeverClearsGivesUpAndResetsTheDecoder) {
  StandIn print(TA_SLOT(taos_8004b328));
  // Channel 1 started with the decoder empty: it stays running.
  sw(kRegDma1 + 4, mdec_blocks(64));
  sw(kRegDma1 + 8, kDmaFromMdec);
  ASSERT_NE(lw(kRegDma1 + 8) & kDmaRunning, 0u);
  mdec_write(4, 0);
  uint64_t before = g_cpu.cycles;
  EXPECT_EQ(guest_call(taos_80042b18).v0, 0xFFFFFFFFu);
  // 1,048,577 polls that found the bit set, each but the last followed by an event poll.
  uint64_t polls = (g_cpu.cycles - before) / kPollCycles;
  EXPECT_EQ(polls, 1048576u);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8004d398u);
  EXPECT_EQ(print.calls()[0][1], 0x8004d388u);
  EXPECT_EQ(lw(kRegDma1 + 8), 0u);
  EXPECT_EQ(lw(kRegDma0 + 8), 0u);
  EXPECT_EQ(status() & (1u << 28), 1u << 28);  // the mode-1 sequence's enable came last

  // The input side names its own wait.
  sw(kBlock, 0x20000000 | 8);
  mdec_write(0, lw(kBlock));  // a command wanting 8 words keeps the decoder busy
  EXPECT_EQ(guest_call(taos_80042a84).v0, 0xFFFFFFFFu);
  EXPECT_EQ(print.calls().back()[1], 0x8004d378u);
}

}  // namespace
