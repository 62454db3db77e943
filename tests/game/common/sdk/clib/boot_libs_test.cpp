// boot's copies of the C run time, the BCD conversion, the SPU library's
// reset and register writes and the controller module's start, on boot's
// cells, and taos's exit list and BCD conversion on taos's. The records
// boot's data gives no place (the constructor and exit lists, the
// controller's state, receive buffers and idle counts, the SPU library's
// shadow halfwords) are the run time's private RAM. Every table and value
// here is synthetic.
#include "game/common/engine/cd_engine.h"
#include "game/common/sdk/spu/spu_lib.h"
#include "boot_libs_test.routines.h"
#include "runtime/private_ram.h"
#include "runtime/spu.h"
#include "tests/game/common/lib_kit.h"

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Synthetic routines the lists name.
constexpr uint32_t kFnA = 0x80002400, kFnB = 0x80002440, kFnC = 0x80002480;

class BootLibsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(boot_sig);
  }
};

// --- the C run time

TEST_F(BootLibsTest, BootsConstructorListIsReadFromItsPlaceLastEntryFirst) {
  std::vector<uint32_t> order;
  StandIn a(kFnA, [&](CPU*) { order.push_back(kFnA); });
  StandIn b(kFnB, [&](CPU*) { order.push_back(kFnB); });
  // As the run time leaves it: empty, nothing runs, the guard set once.
  guest_call(boot_800161f4);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(lw(0x80038090), 1u);
  // A count of 2 runs entry 2, then entry 1.
  sw(kPrivateBootCrtLists, 2);
  sw(kPrivateBootCrtLists + 4, kFnA);
  sw(kPrivateBootCrtLists + 8, kFnB);
  guest_call(boot_80016158);
  EXPECT_EQ(order, (std::vector<uint32_t>{kFnB, kFnA}));
  // The guard holds: a second start runs nothing.
  guest_call(boot_800161f4);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(BootLibsTest, BootsExitListFollowsItsConstructorListAndRunsInOrder) {
  std::vector<uint32_t> order;
  StandIn a(kFnA, [&](CPU*) { order.push_back(kFnA); });
  StandIn c(kFnC, [&](CPU*) { order.push_back(kFnC); });
  guest_call(boot_80016100);  // empty
  EXPECT_TRUE(order.empty());
  sw(kPrivateBootCrtLists + 12, kFnC);
  sw(kPrivateBootCrtLists + 16, kFnA);
  guest_call(boot_80016100);
  EXPECT_EQ(order, (std::vector<uint32_t>{kFnC, kFnA}));
}

TEST_F(BootLibsTest, TaosExitListLiesBehindItsConstructorListAndRunsBeforeTheBiosExit) {
  std::vector<uint32_t> order;
  StandIn a(kFnA, [&](CPU*) { order.push_back(kFnA); });
  StandIn b(kFnB, [&](CPU*) { order.push_back(kFnB); });
  sw(0x801b1760, 1);  // the constructor list: one entry
  sw(0x801b1764, kFnB);
  sw(0x801b176c, kFnA);  // the exit list, ended by the game data's first word
  sw(0x801b1770, 0);
  guest_call(taos_80040c6c);
  EXPECT_EQ(order, (std::vector<uint32_t>{kFnA}));
  // The exit routine: the list, then the BIOS exit, which comes back with 0.
  EXPECT_EQ(guest_call(taos_80040c3c, {3}).v0, 0u);
  EXPECT_EQ(order, (std::vector<uint32_t>{kFnA, kFnA}));
  guest_call(taos_80040cc4);
  EXPECT_EQ(order.back(), kFnB);
}

// --- the BCD conversion

void plant_bcd_table(uint32_t at) {
  for (uint32_t r = 0; r < 100; ++r) sb(at + r, (r / 10) * 16 + r % 10);
}

TEST_F(BootLibsTest, BootsAndTaosBcdFormsTakeTheTableFoundInTheirImages) {
  struct Case {
    uint32_t v, bcd;
  } cases[] = {{0, 0}, {7, 0x07}, {100, 0x0100}, {1234, 0x1234}, {123456789, 0x23456789}};
  plant_bcd_table(0x80021233);  // in boot's data: no cell names it
  for (const Case& c : cases) EXPECT_EQ(guest_call(boot_80012ca4, {c.v}).v0, c.bcd) << c.v;
  // The CD engine converts through its own executable's copy.
  EXPECT_EQ(guest_call(*kBootCdEngine.to_bcd, {42}).v0, 0x42u);
  for (uint32_t r = 0; r < 100; ++r) sb(0x80021233 + r, 0);
  plant_bcd_table(0x80061235);  // in taos's, above boot's
  for (const Case& c : cases) EXPECT_EQ(guest_call(taos_8002fc34, {c.v}).v0, c.bcd) << c.v;
  EXPECT_EQ(guest_call(*kTaosCdEngine.to_bcd, {43}).v0, 0x43u);
}

using BootLibsDeathTest = BootLibsTest;

TEST_F(BootLibsDeathTest, BootWithoutABcdTableInItsImageStops) {
  plant_bcd_table(0x80037d80);  // its cleared block, not searched
  EXPECT_EXIT(guest_call(boot_80012ca4, {12}), ::testing::ExitedWithCode(1),
              "BCD table: 0 tables of the codes of 0 to 99 in 80010000-80037d80");
}

TEST_F(BootLibsDeathTest, TaosWithTwoBcdTablesStops) {
  plant_bcd_table(0x80030000);
  plant_bcd_table(0x80070000);
  EXPECT_EXIT(guest_call(taos_8002fc34, {12}), ::testing::ExitedWithCode(1), "BCD table: 2 tables");
}

// --- the SPU library

constexpr uint32_t kSpuBase = 0x1F801C00;
constexpr uint32_t kDone = 0x80036984, kCallback = 0x80036988, kParams = 0x80036974;
constexpr uint32_t kUnits = 0x80036968, kSilent = 0x80036990;

class BootSpuTest : public BootLibsTest {
 protected:
  void SetUp() override {
    BootLibsTest::SetUp();
    spu_init();
    std::memset(spu_ram(), 0, kSpuRamSize);
    sw(0x80036950, kSpuBase);    // the register block
    sw(0x80036960, 0x1F8010F0);  // DMA control
    sw(0x80036964, 0x1F801014);  // the sound bus's memory control
    for (uint32_t i = 0; i < 16; ++i) sb(kSilent + i, uint8_t(0x30 + i));
    for (uint32_t i = 0; i < 20; ++i) sb(kPrivateBootSpuShadow + i, 0xEE);
  }
};

TEST_F(BootSpuTest, AFullResetWritesBootsSilentBlockAndClearsItsShadow) {
  sw(kCallback, 0x80003000);
  EXPECT_EQ(guest_call(boot_800194bc, {0}).v0, 0u);
  EXPECT_EQ(Bytes(spu_ram() + 0x1000, spu_ram() + 0x1010), get_bytes(kSilent, 16));
  for (uint32_t v = 0; v < 24; ++v) EXPECT_EQ(spu_voice(int(v)).start_addr, 0x1000u) << v;
  EXPECT_EQ(get_bytes(kPrivateBootSpuShadow, 20), Bytes(20, 0));
  const uint32_t params[4] = {2, 3, 8, 7};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lw(kParams + 4 * i), params[i]);
  EXPECT_EQ(lw(kDone), 1u);
  EXPECT_EQ(lw(kCallback), 0u);
  EXPECT_EQ(lhu(kUnits), 0x200u);  // sound RAM 0x1000
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);
  EXPECT_EQ(lhu(kSpuBase + 0x18a), 0x00FFu);
}

TEST_F(BootSpuTest, ARegisterWriteOf65BytesTakesTwoChunksAndKeepsTheAddress) {
  sw(kUnits, 0x400);  // sound RAM 0x2000
  constexpr uint32_t kSrc = 0x80120000;
  for (uint32_t i = 0; i < 66; ++i) sb(kSrc + i, uint8_t(i * 7 + 1));
  guest_call(boot_8001973c, {kSrc, 65});
  // 32 halfwords, then one: 66 bytes from the source.
  EXPECT_EQ(Bytes(spu_ram() + 0x2000, spu_ram() + 0x2042), get_bytes(kSrc, 66));
  EXPECT_EQ(spu_ram()[0x2042], 0u);
  EXPECT_EQ(lw(kUnits), 0x400u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa) & 0x30, 0u);  // the transfer mode off again
}

TEST_F(BootSpuTest, AStatusThatNeverClearsPrintsNothingAndTheResetGoesOn) {
  constexpr uint32_t kFakeBlock = 0x80120000;  // registers as RAM words
  sw(0x80036950, kFakeBlock);
  sh(kFakeBlock + 0x1ae, 0x07FF);
  StandIn print(*kBootSpuLib.sys->intr->bios_printf);
  EXPECT_EQ(guest_call(boot_800194bc, {1}).v0, 0u);
  EXPECT_TRUE(print.calls().empty());
  EXPECT_EQ(lw(kDone), 1u);
  EXPECT_EQ(lhu(kFakeBlock + 0x1aa), 0xC000u);
  EXPECT_EQ(get_bytes(kPrivateBootSpuShadow, 20), Bytes(20, 0));
  EXPECT_EQ(lhu(kUnits), 0u);  // a partial reset leaves the address 0
}

// --- the controller module's start

TEST_F(BootLibsTest, TheControllerStartClearsItsStateAndHandsItsBuffersToTheLibrary) {
  for (uint32_t i = 0; i < 96; ++i) sb(kPrivateBootPadState + i, 0xEE);
  for (uint32_t i = 0; i < 12; ++i) sb(kPrivateBootPadIdle + i, 0xEE);
  sw(0x800364a0, 0x1F801070);  // the interrupt registers
  sw(0x1F801074, 0);
  guest_call(boot_80012e98);
  EXPECT_EQ(get_bytes(kPrivateBootPadState, 96), Bytes(96, 0));
  // Both records take their buffer, each marked empty.
  EXPECT_EQ(lw(0x80037e80 + 48), kPrivateBootPadBuffers);
  EXPECT_EQ(lw(0x80037f70 + 48), kPrivateBootPadBuffers + 64);
  EXPECT_EQ(get_bytes(kPrivateBootPadBuffers, 2), (Bytes{0xFF, 0x00}));
  EXPECT_EQ(get_bytes(kPrivateBootPadBuffers + 64, 2), (Bytes{0xFF, 0x00}));
  // The interrupt set-up: the idle counts cleared, the vertical blank
  // enabled, the library running.
  EXPECT_EQ(get_bytes(kPrivateBootPadIdle, 8), Bytes(8, 0));
  EXPECT_EQ(get_bytes(kPrivateBootPadCopyPtr, 4), Bytes(4, 0xEE));  // the table fetch's alone
  EXPECT_EQ(lw(0x1F801074) & 1, 1u);
  EXPECT_EQ(lw(0x80036478), 1u);
  guest_call(boot_80012f44);  // and out of the chain again
}

}  // namespace
