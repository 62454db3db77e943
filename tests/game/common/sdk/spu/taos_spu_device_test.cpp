// taos's SPU library through the real run time: the start with its register
// reset and transfer event, the transfers to and from sound RAM by DMA
// channel 4 completing through taos's interrupt manager, the wait that
// confirms them, and the stop, all on taos's cells (the fixture watches
// tamain's). The executable's data (register cells, texts, the silent
// block) are synthetic.
#include "taos_spu_device_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/taos/taos_sound_kit.h"

#include <cstring>
#include <vector>

namespace {

// taos's SPU library cells.
constexpr uint32_t kParams = 0x800741f0, kShift = 0x800741f4;
constexpr uint32_t kDone = 0x80074200, kCallback = 0x80074204;
constexpr uint32_t kDirection = 0x8007421c, kDmaBlocks = 0x80074224;
constexpr uint32_t kEvent = 0x80074234, kReverbCopy = 0x80074248, kLevels = 0x80074268;
constexpr uint32_t kSetUp = 0x8007429c;
constexpr uint32_t kVoiceShadow = 0x800785f0;
// taos's manager: the DMA channel callbacks.
constexpr uint32_t kDmaSlots = 0x80075740;

constexpr uint32_t kBuf = 0x80150000, kBack = 0x80158000;


class TaosSpuDevice : public TaosMainTest {
 protected:
  void SetUp() override {
    TaosMainTest::SetUp();
    std::memset(spu_ram(), 0, kSpuRamSize);
    put_taos_spu_cells();
    for (uint32_t i = 0; i < 20; ++i) sb(kVoiceShadow + i, 0xFF);
    g_cpu.sr = 0x401;
    ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);
  }

  static void put_pattern(uint32_t at, uint32_t n, uint32_t seed) {
    for (uint32_t i = 0; i < n; ++i) sb(at + i, uint8_t(seed + i * 29 + (i >> 7)));
  }
};

TEST_F(TaosSpuDevice, TheStartLeavesTheSpuOnWithItsEventAndCellsSet) {
  guest_call(taos_800461f8);
  EXPECT_EQ(spu_read16(0x1AA), 0xC000u);  // on and unmuted
  // The reset's four words, the shift of 3 among them, and the done flag.
  const uint32_t params[] = {2, 3, 8, 7};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lw(kParams + 4 * i), params[i]);
  EXPECT_EQ(lw(kShift), 3u);
  EXPECT_EQ(lw(kDone), 1u);
  EXPECT_EQ(lw(kCallback), 0u);
  // The full reset's silent block at sound RAM 0x1000, every voice pointed at it.
  EXPECT_EQ(std::memcmp(spu_ram() + 0x1000, kTaosSilentBlock, 16), 0);
  EXPECT_EQ(spu_read16(0x06), 0x200u);
  EXPECT_EQ(spu_read16(16 * 23 + 0x06), 0x200u);
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(lbu(kVoiceShadow + i), 0u) << i;
  // Each voice's level, and the reverb work area from the executable's value.
  for (uint32_t v = 0; v < 24; ++v) EXPECT_EQ(lhu(kLevels + 2 * v), 0xC000u) << v;
  EXPECT_EQ(lw(kReverbCopy), 0xE000u);
  EXPECT_EQ(spu_read16(0x1A2), 0xE000u);
  // The transfer event opened once, the completion on DMA channel 4.
  EXPECT_EQ(lw(kSetUp), 1u);
  uint32_t event = lw(kEvent);
  EXPECT_NE(event, 0u);
  EXPECT_EQ(lw(kDmaSlots + 4 * 4), 0x80045998u);
  guest_call(taos_800461f8);
  EXPECT_EQ(lw(kEvent), event);
}

TEST_F(TaosSpuDevice, AWriteAndAReadByDmaAreConfirmedByTheWait) {
  guest_call(taos_800461f8);
  put_pattern(kBuf, 1000, 7);
  std::memset(spu_ram() + 0x4000, 0xEE, 0x500);
  guest_call(taos_8003b93c, {0x4000});
  guest_call(taos_8003b954, {0});
  EXPECT_EQ(guest_call(taos_800454f8, {kBuf, 1000}).v0, 1000u);
  EXPECT_EQ(lw(kDone), 0u);  // no callback: unconfirmed until the wait
  EXPECT_EQ(lw(kDirection), 0u);
  EXPECT_EQ(lw(kDmaBlocks), 16u);  // 1,000 bytes: 16 blocks of 64
  EXPECT_EQ(guest_call(taos_80045448, {1}).v0, 1u);
  EXPECT_EQ(lw(kDone), 1u);
  EXPECT_EQ(guest_call(taos_80045448, {0}).v0, 1u);  // confirmed: a test says so at once
  EXPECT_EQ(std::memcmp(spu_ram() + 0x4000, g_ram + (kBuf & 0x1FFFFF), 1000), 0);
  EXPECT_EQ(spu_ram()[0x4000 + 1024], 0xEEu);  // whole blocks, none beyond

  // Back from sound RAM into main RAM.
  guest_call(taos_8003b93c, {0x4000});
  EXPECT_EQ(guest_call(taos_800453e8, {kBack, 1000}).v0, 1000u);
  EXPECT_EQ(lw(kDirection), 1u);
  EXPECT_EQ(guest_call(taos_80045448, {1}).v0, 1u);
  EXPECT_EQ(get_bytes(kBack, 1000), get_bytes(kBuf, 1000));
  EXPECT_EQ(spu_read16(0x1AA) & 0x30, 0u);  // the transfer mode back to off
}

TEST_F(TaosSpuDevice, TheTransferControlSetsTheAddressInUnitsOfTheShift) {
  guest_call(taos_800461f8);
  EXPECT_EQ(guest_call(taos_80045afc, {2, 0x2468}).v0, 0u);
  EXPECT_EQ(lhu(0x800741e4), 0x2468u >> 3);
  EXPECT_EQ(spu_read16(0x1A6), 0x2468u >> 3);
}

TEST_F(TaosSpuDevice, TheStopClosesTheLibraryOnce) {
  guest_call(taos_800461f8);
  StandIn free_event(TA_SLOT(taos_8004aa78));
  StandIn disable_event(TA_SLOT(taos_8004b148));
  sw(kCallback, 0x80001234);
  uint32_t event = lw(kEvent);
  guest_call(taos_80046218);
  EXPECT_EQ(lw(kSetUp), 0u);
  EXPECT_EQ(lw(kCallback), 0u);
  EXPECT_EQ(lw(kDmaSlots + 4 * 4), 0u);
  ASSERT_EQ(free_event.calls().size(), 1u);
  EXPECT_EQ(free_event.calls()[0][0], event);
  ASSERT_EQ(disable_event.calls().size(), 1u);
  EXPECT_EQ(disable_event.calls()[0][0], event);
  guest_call(taos_80046218);  // stopped: nothing more
  EXPECT_EQ(free_event.calls().size(), 1u);
  EXPECT_EQ(g_cpu.sr & 0x401, 0x401u);  // interrupts back on
}

}  // namespace
