#include "tests/kit/guest_kit.h"

#include "runtime/mdec.h"

namespace {

constexpr uint32_t kDma = 0x1F801080;
uint32_t madr(int c) { return kDma + 16 * c; }
uint32_t bcr(int c) { return kDma + 16 * c + 4; }
uint32_t chcr(int c) { return kDma + 16 * c + 8; }
constexpr uint32_t kDpcr = kDma + 0x70, kDicr = kDma + 0x74;

using DmaTest = GuestTest;

TEST_F(DmaTest, RegistersReadBack) {
  EXPECT_EQ(lw(kDpcr), 0x07654321u);
  sw(madr(3), 0xFF123456);
  EXPECT_EQ(lw(madr(3)), 0x00123456u);  // 24 bits
  sw(bcr(3), 0x12345678);
  EXPECT_EQ(lw(bcr(3)), 0x12345678u);
  sw(chcr(3), 0x00000200);  // not started
  EXPECT_EQ(lw(chcr(3)), 0x200u);
  EXPECT_EQ(lw(kDma + 12), 0u);
  EXPECT_EQ(lw(kDma + 0x78), 0u);
}

TEST_F(DmaTest, LinkedListLeavesTheEndMarker) {
  uint32_t lists = g_dma_list_no;
  sw(madr(2), 0x000F0000);
  sw(chcr(2), 0x01000401);
  EXPECT_EQ(lw(madr(2)), 0x00FFFFFFu);
  EXPECT_EQ(lw(chcr(2)), 0x00000401u);
  EXPECT_EQ(g_dma_list_no, lists + 1);
}

TEST_F(DmaTest, OrderingTableClear) {
  sw(0x80010000, 0x12345678);
  sw(madr(6), 0x00010000);
  sw(bcr(6), 1);
  sw(chcr(6), 0x11000002);
  EXPECT_EQ(lw(0x80010000), 0x00FFFFFFu);
  EXPECT_EQ(lw(0x8000FFFC), 0u);
  EXPECT_EQ(lw(chcr(6)), 0x00000002u);
  EXPECT_EQ(lw(madr(6)), 0x00010000u);  // MADR and BCR stay

  sw(bcr(6), 4);
  sw(madr(6), 0x0001000C);
  sw(chcr(6), 0xFFFFFFFF);  // only the start and trigger bits are kept
  EXPECT_EQ(lw(0x8001000C), 0x00010008u);
  EXPECT_EQ(lw(0x80010008), 0x00010004u);
  EXPECT_EQ(lw(0x80010004), 0x00010000u);
  EXPECT_EQ(lw(0x80010000), 0x00FFFFFFu);
  EXPECT_EQ(lw(chcr(6)), 0x40000002u);
}

TEST_F(DmaTest, ClearWrapsInsideMainRam) {
  sw(madr(6), 0x00000004);
  sw(bcr(6), 3);
  sw(chcr(6), 0x11000002);
  EXPECT_EQ(lw(0x80000004), 0x00000000u);
  EXPECT_EQ(lw(0x80000000), 0x001FFFFCu);
  EXPECT_EQ(lw(0x801FFFFC), 0x00FFFFFFu);
}

TEST_F(DmaTest, BlockTransferToRamAdvancesInRequestMode) {
  for (uint32_t i = 0; i < 8; ++i) sw(0x80020000 + 4 * i, 0xEEEEEEEE);
  sw(madr(3), 0x00020000);
  sw(bcr(3), 0x00020003);  // 2 blocks of 3 words
  sw(chcr(3), 0x01000200);  // mode 1, to RAM
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(0x80020000 + 4 * i), 0u) << i;
  EXPECT_EQ(lw(0x80020018), 0xEEEEEEEEu);
  EXPECT_EQ(lw(madr(3)), 0x00020018u);
  EXPECT_EQ(lw(bcr(3)), 0x00000003u);
  EXPECT_EQ(lw(chcr(3)), 0x00000200u);
}

TEST_F(DmaTest, ManualModeNeedsTheTriggerExceptForCdromAndClear) {
  sw(0x80030000, 0xEEEEEEEE);
  sw(madr(4), 0x00030000);
  sw(bcr(4), 1);
  sw(chcr(4), 0x01000000);  // start without trigger: waits
  EXPECT_EQ(lw(chcr(4)), 0x01000000u);
  EXPECT_EQ(lw(0x80030000), 0xEEEEEEEEu);
  sw(chcr(4), 0x11000000);
  EXPECT_EQ(lw(chcr(4)), 0u);
  EXPECT_EQ(lw(0x80030000), 0u);  // sound RAM is clear after a reset
  EXPECT_EQ(lw(madr(4)), 0x00030000u);  // manual mode keeps MADR

  sw(0x80030000, 0xEEEEEEEE);
  sw(madr(3), 0x00030000);
  sw(bcr(3), 1);
  sw(chcr(3), 0x01000000);  // the CD-ROM channel starts without the trigger
  EXPECT_EQ(lw(0x80030000), 0u);
}

TEST_F(DmaTest, DisabledChannelStillTransfers) {
  sw(kDpcr, 0);
  sw(0x80030000, 0xEEEEEEEE);
  sw(madr(3), 0x00030000);
  sw(bcr(3), 1);
  sw(chcr(3), 0x11000000);
  EXPECT_EQ(lw(0x80030000), 0u);
}

TEST_F(DmaTest, DecrementingAddress) {
  sw(0x80040000, 0xEEEEEEEE);
  sw(0x8003FFFC, 0xEEEEEEEE);
  sw(0x80040004, 0xEEEEEEEE);
  sw(madr(3), 0x00040000);
  sw(bcr(3), 0x00010002);
  sw(chcr(3), 0x01000202);  // mode 1, step -4
  EXPECT_EQ(lw(0x80040000), 0u);
  EXPECT_EQ(lw(0x8003FFFC), 0u);
  EXPECT_EQ(lw(0x80040004), 0xEEEEEEEEu);
  EXPECT_EQ(lw(madr(3)), 0x0003FFF8u);
}

TEST_F(DmaTest, ExtensionRamAddressesMoveExtensionRamWords) {
  sw(0x80100000, 0xEEEEEEEE);
  sw(0x80900000, 0xEEEEEEEE);
  sw(madr(3), 0x00900000);
  sw(bcr(3), 1);
  sw(chcr(3), 0x11000000);
  EXPECT_EQ(lw(0x80900000), 0u);
  EXPECT_EQ(lw(0x80100000), 0xEEEEEEEEu);  // main RAM at the masked address is untouched

  sw(madr(6), 0x00900008);
  sw(bcr(6), 3);
  sw(chcr(6), 0x11000002);
  EXPECT_EQ(lw(0x80900008), 0x00900004u);
  EXPECT_EQ(lw(0x80900004), 0x00900000u);
  EXPECT_EQ(lw(0x80900000), 0x00FFFFFFu);
  EXPECT_EQ(lw(0x80100008), 0u);
}

TEST_F(DmaTest, CompletionFlagAndMasterBit) {
  irq_write(1, 1u << IRQ_DMA);
  sw(kDicr, 0x00840000);  // master enable, channel 2 interrupt enable
  EXPECT_EQ(lw(kDicr), 0x00840000u);
  sw(madr(2), 0);
  sw(chcr(2), 0x01000401);
  EXPECT_EQ(lw(kDicr), 0x84840000u);
  EXPECT_TRUE(i_stat & (1u << IRQ_DMA));

  // A second completion while bit 31 is set raises nothing new.
  irq_write(0, 0);
  sw(chcr(2), 0x01000401);
  EXPECT_FALSE(i_stat & (1u << IRQ_DMA));

  // Acknowledge by writing the flag back as 1: no enabled flag remains.
  sw(kDicr, 0x04840000);
  EXPECT_EQ(lw(kDicr), 0x00840000u);

  // A narrow write to the enable byte acknowledges nothing.
  sw(chcr(2), 0x01000401);
  sb(kDicr + 2, 0x84);
  EXPECT_EQ(lw(kDicr), 0x84840000u);
}

TEST_F(DmaTest, ForceBitSetsMasterAndWriteRules) {
  sw(kDicr, 0x00008000);
  EXPECT_EQ(lw(kDicr), 0x80008000u);
  EXPECT_TRUE(i_stat & (1u << IRQ_DMA));
  sw(kDicr, 0x00007FFF);  // bits 6-14 read 0
  EXPECT_EQ(lw(kDicr), 0x0000003Fu);
}

TEST_F(DmaTest, MdecOutputWaitsForTheDecoder) {
  sw(0x80050000, 0xEEEEEEEE);
  sw(madr(1), 0x00050000);
  sw(bcr(1), 0x00010020);
  sw(chcr(1), 0x01000200);
  EXPECT_EQ(lw(chcr(1)), 0x01000200u);  // still busy
  EXPECT_EQ(lw(0x80050000), 0xEEEEEEEEu);
  dma_mdec_out_ready();  // still nothing decoded: still waiting
  EXPECT_EQ(lw(chcr(1)), 0x01000200u);
}

// The decoder's words reach RAM by request-mode DMA in runs, wrapping at the
// end of main RAM, in the order the data port reads them one by one.
TEST_F(DmaTest, MdecOutputWrapsAtTheEndOfRamInReadOrder) {
  mdec_init();
  auto decode_block = [] {
    mdec_write(0, 0x28000001);  // one monochrome block at 8 bits
    mdec_write(0, 0xFE000010);  // DC 16 with no scale, then the end code
  };
  decode_block();
  uint32_t want[16];
  for (uint32_t& w : want) w = mdec_read(0);
  decode_block();
  sw(madr(1), 0x001FFFE0);
  sw(bcr(1), (1u << 16) | 16);
  sw(chcr(1), 0x01000200);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(lw(0x80000000 | ((0x1FFFE0 + 4 * i) & 0x1FFFFF)), want[i]) << i;
  EXPECT_EQ(lw(madr(1)), 0x00000020u);
  EXPECT_EQ(mdec_out_words(), 0u);
}

}  // namespace
