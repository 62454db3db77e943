// The SPU library's transfers, start and register reset against the run
// time's SPU and DMA: sound RAM seen through spu_ram(), registers through
// the memory map.
#include "spu_transfer_test.routines.h"
#include "runtime/bios.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/spu.h"
#include "tests/game/common/sdk/spu/spu_kit.h"

#include <cstring>

namespace {

constexpr uint32_t kBuf = 0x80100000;

void fill_sound_ram(uint32_t seed) {
  for (uint32_t i = 0; i < kSpuRamSize; ++i) spu_ram()[i] = uint8_t(i * 7 + seed + (i >> 9));
}

using SpuTransferTest = SpuTest;

TEST_F(SpuTransferTest, ReadOfMoreThanTheLimitIsCutAndMovesWholeBlocks) {
  fill_sound_ram(3);
  sh(kSpuUnits, 0x20);  // sound RAM 0x100
  sw(kSpuDone, 1);
  // A sentinel after the 8,128 blocks: 8,128 x 64 = 520,192 = 0x7F000 bytes.
  sw(kBuf + 0x7F000, 0x5EA1ED00);
  EXPECT_EQ(guest_call(tamain_80085900, {kBuf, 0x7EFF1}).v0, 0x7EFF0u);
  EXPECT_EQ(lw(kSpuDmaBlocks), 8128u);
  EXPECT_EQ(lw(kSpuDmaRam), kBuf);
  EXPECT_EQ(lw(kSpuDirection), 1u);
  EXPECT_EQ(std::memcmp(g_ram + (kBuf & 0x1FFFFF), spu_ram() + 0x100, 0x7F000), 0);
  EXPECT_EQ(lw(kBuf + 0x7F000), 0x5EA1ED00u);
  // No callback: unconfirmed until the wait; the DMA ran and stopped.
  EXPECT_EQ(lw(kSpuDone), 0u);
  EXPECT_EQ(lw(kDma4Control) & 0x01000000u, 0u);
  // The control was set to the read mode, the memory control for a read.
  EXPECT_EQ(lhu(kSpuBase + 0x1aa) & 0x30, 0x30u);
  EXPECT_EQ(lw(kBusWord) & 0x2F000000u, 0x22000000u);
}

TEST_F(SpuTransferTest, DmaWriteLandsAtTheTransferAddressInWholeBlocks) {
  for (uint32_t i = 0; i < 200; ++i) sb(kBuf + i, uint8_t(0x40 + i));
  sh(kSpuUnits, 0x400);  // sound RAM 0x2000
  sw(kBusWord, 0xFFFFFFFF);
  EXPECT_EQ(guest_call(tamain_80085a10, {kBuf, 130}).v0, 130u);
  // 130 bytes round up to three blocks of 64.
  EXPECT_EQ(lw(kSpuDmaBlocks), 3u);
  EXPECT_EQ(std::memcmp(spu_ram() + 0x2000, g_ram + (kBuf & 0x1FFFFF), 192), 0);
  EXPECT_EQ(spu_ram()[0x2000 + 192], 0u);
  EXPECT_EQ(lw(kSpuDirection), 0u);
  EXPECT_EQ(lw(kSpuDone), 0u);
  // Only bits 24-27 change, and bit 29 is set.
  EXPECT_EQ(lw(kBusWord), 0xF0FFFFFFu);
  sw(kBusWord, 0x0A5A5A5A);
  guest_call(tamain_800864f8);
  EXPECT_EQ(lw(kBusWord), 0x205A5A5Au);
  guest_call(tamain_80086520);
  EXPECT_EQ(lw(kBusWord), 0x225A5A5Au);
}

TEST_F(SpuTransferTest, RegisterWriteOfSixtyFiveBytesIsAChunkAndOneHalfword) {
  for (uint32_t i = 0; i < 80; ++i) sb(kBuf + i, uint8_t(0xA0 + i));
  sw(kSpuMode, 1);
  sw(kSpuUnits, 0x123);  // sound RAM 0x918
  sh(kSpuBase + 0x1aa, 0xC000);
  rt_log(0, "spu transfer test: a register write");  // an earlier test's line must not count
  EXPECT_EQ(guest_call(tamain_80086294, {kBuf, 65}).v0, 65u);
  // 32 halfwords, then one more: the 65th byte and the one after it.
  EXPECT_EQ(std::memcmp(spu_ram() + 0x918, g_ram + (kBuf & 0x1FFFFF), 66), 0);
  EXPECT_EQ(spu_ram()[0x918 + 66], 0u);
  EXPECT_EQ(lhu(kSpuUnits), 0x123u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);  // the mode back to off
  EXPECT_EQ(lw(kSpuDmaBlocks), 0u);           // no DMA
  EXPECT_EQ(last_log_line().find("timeout"), std::string::npos);
}

TEST_F(SpuTransferTest, ControlStoresItsArgumentsInTheCallersSlots) {
  // Operation 2 takes the byte address from the second slot, shifted by 3.
  CallResult r = guest_call(tamain_80086014, {2, 0x1238, 0x77, 0x88});
  EXPECT_EQ(r.v0, 0u);
  EXPECT_EQ(lhu(kSpuUnits), 0x247u);
  EXPECT_EQ(lhu(kSpuBase + 0x1a6), 0x247u);
  EXPECT_EQ(lw(kKitSp + 0), 2u);
  EXPECT_EQ(lw(kKitSp + 4), 0x1238u);
  EXPECT_EQ(lw(kKitSp + 8), 0x77u);
  EXPECT_EQ(lw(kKitSp + 12), 0x88u);
  // Any other operation does nothing.
  EXPECT_EQ(guest_call(tamain_80086014, {4, 0, 0, 0}).v0, 0u);
}

// The wanted address appears only when the check counter says so.
void show_wanted_address() { sh(kFakeSpuBlock + 0x1a6, 0x2222); }

TEST_F(SpuTransferTest, AnAddressThatNeverReadsBackGivesMinusTwoAfter3841Reads) {
  sw(kSpuRegsCell, kFakeSpuBlock);
  sh(kSpuUnits, 0x2222);
  sh(kFakeSpuBlock + 0x1a6, 0x1111);
  {
    CheckCounter checks;
    EXPECT_EQ(guest_call(tamain_80086014, {0}).v0, 0xFFFFFFFEu);
    EXPECT_EQ(checks.count(), 3840u);  // one check between two reads
  }
  EXPECT_EQ(lhu(kFakeSpuBlock + 0x1aa), 0u);  // the mode is not set
  // The same wait sees a value that appears for the 3,841st read.
  {
    CheckCounter checks(3840, show_wanted_address);
    EXPECT_EQ(guest_call(tamain_80086014, {0}).v0, 0u);
  }
  EXPECT_EQ(lhu(kFakeSpuBlock + 0x1aa), 0x30u);
  EXPECT_EQ(lw(kSpuDirection), 1u);
}

TEST_F(SpuTransferTest, StartDoesNotBeginWhileTheModeIsNotShown) {
  sw(kSpuRegsCell, kFakeSpuBlock);
  sw(kSpuDirection, 0);
  sh(kFakeSpuBlock + 0x1aa, 0x0010);
  EXPECT_EQ(guest_call(tamain_80086014, {3, kBuf, 64}).v0, 0xFFFFFFFEu);
  EXPECT_EQ(lw(kSpuDmaBlocks), 0u);
  EXPECT_EQ(lw(kDma4Addr), 0u);
}

TEST_F(SpuTransferTest, RegisterWriterScalesByTheShiftWhenAsked) {
  guest_call(tamain_8008637c, {0xD1, 0x1234, 0});
  EXPECT_EQ(lhu(kSpuBase + 0x1a2), 0x1234u);
  guest_call(tamain_8008637c, {0xD1, 0x1238, 1});
  EXPECT_EQ(lhu(kSpuBase + 0x1a2), 0x247u);
}

TEST_F(SpuTransferTest, CopiesWorkOnTheirOwnExecutablesCells) {
  // taos's and boot's register block, shift and memory-control cells.
  struct Case {
    NativeFn reg_set, bus_for_read;
    uint32_t regs_cell, shift_cell, bus_cell;
  } cases[] = {{taos_80045e64, taos_80046008, 0x800741cc, 0x800741f4, 0x800741e0},
               {boot_80019dc8, boot_80019f6c, 0x80036950, 0x80036978, 0x80036964}};
  for (const Case& c : cases) {
    sw(c.regs_cell, kSpuBase);
    sw(c.shift_cell, 3);
    sw(c.bus_cell, kBusWord);
    sw(kBusWord, 0x0A5A5A5A);
    guest_call(c.reg_set, {0xD1, 0x2000, 1});
    EXPECT_EQ(lhu(kSpuBase + 0x1a2), 0x400u);
    guest_call(c.bus_for_read);
    EXPECT_EQ(lw(kBusWord), 0x225A5A5Au);
    sh(kSpuBase + 0x1a2, 0);
  }
}

TEST_F(SpuTransferTest, StartedTwiceOpensTheEventOnce) {
  start_library();
  uint32_t handle = lw(kSpuEvent);
  EXPECT_EQ(handle & 0xFF000000u, 0xF1000000u);
  EXPECT_EQ(lw(kSpuSetUp), 1u);
  EXPECT_EQ(lw(kDmaSlots + 16), 0x80085eb0u);
  guest_call(tamain_800865b0, {0});
  EXPECT_EQ(lw(kSpuEvent), handle);
  // The next event opened takes the record after it: one was used.
  EXPECT_EQ(guest_call(tamain_8008b2d0, {0xF0000001, 1, 0x2000, 0}).v0, handle + 1);
  // The start's state: the reverb start copied and written, the levels set.
  EXPECT_EQ(lw(0x800b2404), 0xE000u);
  EXPECT_EQ(lhu(kSpuBase + 0x1a2), 0xE000u);
  for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(lhu(0x800b2424 + 2 * i), 0xC000u) << i;
  EXPECT_EQ(lw(kSpuDone), 1u);
}

TEST_F(SpuTransferTest, WithACompletionCallbackTheEventIsNeverDelivered) {
  start_library();
  g_cpu.sr = 0;  // the completion is called here, not by the interrupt
  std::vector<uint32_t> seen;
  StandIn callback(0x80003000, [&](CPU* cpu) { seen.push_back(cpu->a0()); });
  sw(kSpuCallback, 0x80003000);
  sw(kSpuDone, 0);
  guest_call(tamain_80085900, {kBuf, 128});
  EXPECT_EQ(lw(kSpuDone), 0u);
  // The completion: mode off, then the callback alone.
  guest_call(tamain_80085eb0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 0xF0000000u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa) & 0x30, 0u);
  EXPECT_EQ(guest_call(tamain_8008b650, {lw(kSpuEvent)}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80085960, {0}).v0, 0u);
  EXPECT_EQ(lw(kSpuDone), 0u);
}

TEST_F(SpuTransferTest, WaitReturnsAtOnceInModeOneOrWhenDone) {
  // A ready event that must stay ready: the wait does not test it.
  uint32_t handle = guest_call(tamain_8008b2d0, {0xF0000009, 0x20, 0x2000, 0}).v0;
  guest_call(tamain_8008b2e0, {handle});
  guest_call(tamain_8008b640, {0xF0000009, 0x20});
  sw(kSpuEvent, handle);
  sw(kSpuDone, 0);
  sw(kSpuModeAsked, 1);
  EXPECT_EQ(guest_call(tamain_80085960, {0}).v0, 1u);
  sw(kSpuModeAsked, 0);
  sw(kSpuDone, 1);
  EXPECT_EQ(guest_call(tamain_80085960, {1}).v0, 1u);
  sw(kSpuDone, 0);
  // Now the test takes the event and confirms the transfer.
  EXPECT_EQ(guest_call(tamain_80085960, {0}).v0, 1u);
  EXPECT_EQ(lw(kSpuDone), 1u);
  sw(kSpuDone, 0);
  EXPECT_EQ(guest_call(tamain_80085960, {0}).v0, 0u);
  EXPECT_EQ(lw(kSpuDone), 0u);
}

// Registers that the partial reset leaves alone, with the values planted.
struct Kept {
  uint32_t offset, value;
};
constexpr Kept kKept[] = {
    {0x190, 0x1111}, {0x192, 0x0022}, {0x194, 0x3333}, {0x196, 0x0044}, {0x1b0, 0x5555},
    {0x1b2, 0x6666}, {0x1b4, 0x7777}, {0x1b6, 0x8888}, {0x000, 0x1001}, {0x002, 0x1002},
    {0x004, 0x1003}, {0x006, 0x1004}, {0x008, 0x1005}, {0x00a, 0x1006}, {0x176, 0x2004},
};

TEST_F(SpuTransferTest, PartialResetSilencesAndLeavesTheRestAlone) {
  for (const Kept& k : kKept) sh(kSpuBase + k.offset, k.value);
  sh(kSpuBase + 0x180, 0x3FFF);
  sh(kSpuBase + 0x198, 0xFFFF);
  sw(kSpuUnits, 0x1234);
  sw(kSpuMode, 1);
  sw(kSpuCallback, 0x80003000);
  for (uint32_t i = 0; i < 10; ++i) sh(0x800b62f0 + 2 * i, 0xBEEF);
  sw(kDpcr, 0x07654321);
  EXPECT_EQ(guest_call(tamain_80085a70, {1}).v0, 0u);
  for (const Kept& k : kKept) EXPECT_EQ(lhu(kSpuBase + k.offset), k.value) << std::hex << k.offset;
  EXPECT_EQ(lhu(kSpuUnits), 0u);
  EXPECT_EQ(lw(kSpuMode), 0u);
  EXPECT_EQ(lhu(kSpuBase + 0x180), 0u);
  EXPECT_EQ(lhu(kSpuBase + 0x198), 0u);
  EXPECT_EQ(lhu(kSpuBase + 0x18c), 0xFFFFu);
  EXPECT_EQ(lhu(kSpuBase + 0x18e), 0xFFFFu);
  EXPECT_EQ(lhu(kSpuBase + 0x1ac), 4u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(lhu(0x800b62f0 + 2 * i), 0u);
  const uint32_t params[4] = {2, 3, 8, 7};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lw(kSpuParams + 4 * i), params[i]);
  EXPECT_EQ(lw(kSpuDone), 1u);
  EXPECT_EQ(lw(kSpuCallback), 0u);
  EXPECT_EQ(lw(kDpcr), 0x07654321u | 0x000B0000u);
  // No voice was keyed on.
  EXPECT_EQ(lhu(kSpuBase + 0x188), 0u);
}

TEST_F(SpuTransferTest, FullResetKeysEveryVoiceOnTheSilentBlock) {
  for (const Kept& k : kKept) sh(kSpuBase + k.offset, k.value);
  std::memset(spu_ram() + 0x1000, 0xEE, 32);
  EXPECT_EQ(guest_call(tamain_80085a70, {0}).v0, 0u);
  EXPECT_EQ(std::memcmp(spu_ram() + 0x1000, kSilenceBytes, 16), 0);
  EXPECT_EQ(spu_ram()[0x1010], 0xEEu);
  EXPECT_EQ(lhu(kSpuUnits), 0x200u);
  for (uint32_t off : {0x190u, 0x192u, 0x194u, 0x196u, 0x1b0u, 0x1b2u, 0x1b4u, 0x1b6u})
    EXPECT_EQ(lhu(kSpuBase + off), 0u) << std::hex << off;
  for (uint32_t v = 0; v < 24; ++v) {
    uint32_t voice = kSpuBase + 16 * v;
    EXPECT_EQ(lhu(voice + 0), 0u) << v;
    EXPECT_EQ(lhu(voice + 2), 0u) << v;
    EXPECT_EQ(lhu(voice + 4), 0x3FFFu) << v;
    EXPECT_EQ(lhu(voice + 6), 0x200u) << v;
    EXPECT_EQ(lhu(voice + 8), 0u) << v;
    EXPECT_EQ(lhu(voice + 10), 0u) << v;
    // Keyed on at the block, then off: releasing from it.
    EXPECT_EQ(spu_voice(int(v)).start_addr, 0x1000u) << v;
  }
  EXPECT_EQ(lhu(kSpuBase + 0x188), 0xFFFFu);
  EXPECT_EQ(lhu(kSpuBase + 0x18a), 0x00FFu);
  EXPECT_EQ(lhu(kSpuBase + 0x18c), 0xFFFFu);
  EXPECT_EQ(lhu(kSpuBase + 0x18e), 0x00FFu);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);
  EXPECT_EQ(lw(kSpuDone), 1u);
}

}  // namespace
