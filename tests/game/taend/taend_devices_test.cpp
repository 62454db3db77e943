// taend's device libraries and screen routines on taend's own cells: the SPU
// library and the sound driver's pieces, the graphics library, the
// controller library and module, the C run time's start and heap, and the
// display set-up. The tables and register words are synthetic, planted as
// taend's data would hold them; tamain's and taos's cells are poisoned by
// the kit and must come out unchanged. Routines that share a body with
// tamain's copy run on both records where taend's code was not known to be
// the same.
#include "game/common/engine/handover.h"
#include "game/common/sdk/pad/pad_input.h"
#include "runtime/bios.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "taend_devices_test.routines.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/common/sdk/spu/spu_kit.h"
#include "tests/game/taend/taend_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBuf = 0x80100400;

// taend's SPU library cells.
constexpr uint32_t kRegsCell = 0x800418f0;
constexpr uint32_t kUnits = 0x80041908, kMode = 0x8004190c, kModeAsked = 0x80041960;
constexpr uint32_t kDone = 0x80041924, kCallback = 0x80041928, kSilence = 0x80041930;
constexpr uint32_t kEvent = 0x80041958, kSetUp = 0x800419c0;

class TaendDevicesTest : public TaendLibTest {
 protected:
  void SetUp() override {
    TaendLibTest::SetUp();
    std::memset(spu_ram(), 0, kSpuRamSize);
    plant_spu();
  }
  // The SPU library's register cells, texts and silent block (synthetic).
  void plant_spu() {
    sw(kRegsCell, kSpuBase);
    sw(0x800418f4, kDma4Addr);
    sw(0x800418f8, kDma4Block);
    sw(0x800418fc, kDma4Control);
    sw(0x80041900, 0x1F8010F0);
    sw(0x80041904, kBusWord);
    sw(0x80041918, 3);
    put_bytes(kSilence, kSilenceBytes, 16);
    put_str(0x80025be8, "spu: %s");
    put_str(0x80025bf8, "reset timeout");
    put_str(0x80025c08, "busy timeout");
    put_str(0x80025c1c, "status timeout");
  }
};

TEST_F(TaendDevicesTest, RegisterWriteOfSixtyFiveBytesGoesOutAsSixtyFourAndOne) {
  for (uint32_t i = 0; i < 80; ++i) sb(kBuf + i, uint8_t(0x30 + i));
  sh(kUnits, 0x123);  // sound RAM 0x918
  sh(kSpuBase + 0x1aa, 0xC000);
  rt_log(0, "taend devices test: a register write");
  guest_call(taend_80021d18, {kBuf, 65});
  // 32 halfwords, then one more: the 65th byte and the one after it.
  EXPECT_EQ(std::memcmp(spu_ram() + 0x918, g_ram + (kBuf & 0x1FFFFF), 66), 0);
  EXPECT_EQ(spu_ram()[0x918 + 66], 0u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);
  EXPECT_EQ(last_log_line().find("timeout"), std::string::npos);
}

TEST_F(TaendDevicesTest, TransfersOfMoreThanTheLimitMoveTheLimit) {
  sw(kDone, 1);
  EXPECT_EQ(guest_call(taend_80021928, {kBuf, 0x80000}).v0, 0x7EFF0u);
  EXPECT_EQ(lw(0x80041948), 8128u);  // whole 64-byte blocks: 0x7EFF0 rounded up
  EXPECT_EQ(lw(kDone), 0u);          // unconfirmed until the wait
  sw(kDone, 1);
  EXPECT_EQ(guest_call(taend_80021a38, {kBuf, 0x80000}).v0, 0x7EFF0u);
  EXPECT_EQ(lw(kDone), 0u);
}

TEST_F(TaendDevicesTest, InModeOneTheWaitReturnsOneWithoutTheEvent) {
  sw(kEvent, 0xF1000000);  // no event opened: a test of it would fail
  sw(kDone, 0);
  sw(kModeAsked, 1);
  EXPECT_EQ(guest_call(taend_80021988, {0}).v0, 1u);
  EXPECT_EQ(guest_call(taend_80021988, {1}).v0, 1u);
  EXPECT_EQ(lw(kDone), 0u);
}

TEST_F(TaendDevicesTest, TheTransferSettersKeepTheUnitsAndTheModeInBothCells) {
  sw(kUnits, 0xAAAAAAAA);
  EXPECT_EQ(guest_call(taend_800163b0, {0x1000}).v0, 0x200u);
  EXPECT_EQ(lhu(kUnits), 0x200u);
  EXPECT_EQ(lhu(kUnits + 2), 0xAAAAu);  // a halfword cell
  EXPECT_EQ(guest_call(taend_800163c8, {1}).v0, 1u);
  EXPECT_EQ(lw(kMode), 1u);
  EXPECT_EQ(lw(kModeAsked), 1u);
  EXPECT_EQ(guest_call(taend_800163c8, {5}).v0, 0u);
  EXPECT_EQ(lw(kMode), 0u);
  EXPECT_EQ(lw(kModeAsked), 0u);
}

TEST_F(TaendDevicesTest, OpeningTheEventTwiceOpensItOnceAndClosingFreesIt) {
  g_cpu.sr = 0x401;
  start_manager();
  guest_call(taend_800226c0);
  uint32_t handle = lw(kEvent);
  EXPECT_EQ(handle & 0xFF000000u, 0xF1000000u);
  EXPECT_EQ(lw(kSetUp), 1u);
  EXPECT_EQ(lw(kTaendDmaSlots + 16), 0x80021ed8u);  // DMA channel 4: the completion
  guest_call(taend_800226c0);
  EXPECT_EQ(lw(kEvent), handle);
  // The close: the flag, the callback and the channel cleared, the event
  // slot free for the next open.
  sw(kCallback, 0x80003000);
  guest_call(taend_80022758);
  EXPECT_EQ(lw(kSetUp), 0u);
  EXPECT_EQ(lw(kCallback), 0u);
  EXPECT_EQ(lw(kTaendDmaSlots + 16), 0u);
  guest_call(taend_800226c0);
  EXPECT_EQ(lw(kEvent), handle);
}

TEST_F(TaendDevicesTest, FullResetPointsEveryVoiceAtTheSilentBlock) {
  std::memset(spu_ram() + 0x1000, 0xEE, 32);
  for (uint32_t i = 0; i < 10; ++i) sh(0x8006ed10 + 2 * i, 0xBEEF);
  guest_call(taend_80021a98, {0});
  EXPECT_EQ(std::memcmp(spu_ram() + 0x1000, kSilenceBytes, 16), 0);
  EXPECT_EQ(lhu(kUnits), 0x200u);
  for (uint32_t v = 0; v < 24; ++v) {
    EXPECT_EQ(lhu(kSpuBase + 16 * v + 6), 0x200u) << v;
    EXPECT_EQ(lhu(kSpuBase + 16 * v + 4), 0x3FFFu) << v;
  }
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(lhu(0x8006ed10 + 2 * i), 0u) << i;
  const uint32_t params[4] = {2, 3, 8, 7};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lw(0x80041914 + 4 * i), params[i]);
  EXPECT_EQ(lw(kDone), 1u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);
}

TEST_F(TaendDevicesTest, RateFiftyGivesALengthScaleOf213) {
  guest_call(taend_80016878, {50});
  EXPECT_EQ(lhu(0x80045f60), 50u);
  EXPECT_EQ(lhu(0x80045f62), 213u);  // 50 x 256 / 60 = 213.3
}

TEST_F(TaendDevicesTest, ThePerFrameEntryUpdatesOnlyWhileTheDriverIsStarted) {
  StandIn update(TA_SLOT(taend_800168d8));
  sw(0x80040db4, 0);
  guest_call(taend_800168ac);
  EXPECT_EQ(update.calls().size(), 0u);
  sw(0x80040db4, 1);
  guest_call(taend_800168ac);
  EXPECT_EQ(update.calls().size(), 1u);
}

TEST_F(TaendDevicesTest, TheVoiceUpdateCountsItsCallsInTaendsCell) {
  sw(0x80040dc4, 41);
  guest_call(taend_800168d8);
  EXPECT_EQ(lw(0x80040dc4), 42u);
}

// The graphics library.
constexpr uint32_t kGpuDriver = 0x80100600, kGpuState = 0x80041174;

TEST_F(TaendDevicesTest, GraphicsResetCountsOnlyTheLowThreeBitsOfTheMode) {
  sw(0x8004116c, kGpuDriver);
  sw(0x800411f4 + 4, 1024);  // limits of type 1
  sw(0x80041200 + 4, 512);
  put_str(0x80025510, "gpu reset %s %x");
  put_str(0x8004112c, "taend");
  StandIn start(TA_SLOT(taend_80022978));
  StandIn type(TA_SLOT(taend_8001c5e8), 1);
  for (uint32_t mode : {3u, 11u}) {
    sb(kGpuState + 40, 0x77);
    EXPECT_EQ(guest_call(taend_80019fac, {mode}).v0, 1u) << mode;
    EXPECT_EQ(lbu(kGpuState + 1), 1u) << mode;
    EXPECT_EQ(lhu(kGpuState + 4), 1024u) << mode;
    EXPECT_EQ(lhu(kGpuState + 6), 512u) << mode;
    EXPECT_EQ(lbu(kGpuState + 40), 0xFFu) << mode;  // inside the 92 bytes at +16
    EXPECT_EQ(type.calls().back()[0], mode);
  }
  EXPECT_EQ(type.calls().size(), 2u);
  // Mode 10 (2): the driver's reset slot alone.
  StandIn slot(0x80003100, 0x55);
  sw(kGpuDriver + 52, 0x80003100);
  EXPECT_EQ(guest_call(taend_80019fac, {10}).v0, 0x55u);
  ASSERT_EQ(slot.calls().size(), 1u);
  EXPECT_EQ(slot.calls()[0][0], 1u);
  EXPECT_EQ(type.calls().size(), 2u);
}

TEST_F(TaendDevicesTest, DrawingAreaCornersClampYToTheLimit) {
  sh(kGpuState + 4, 1024);
  sh(kGpuState + 6, 512);
  EXPECT_EQ(guest_call(taend_8001b614, {100, uint32_t(-5)}).v0, 0xE3000000u | 100u);
  EXPECT_EQ(guest_call(taend_8001b6ac, {100, 600}).v0, 0xE4000000u | (511u << 10) | 100u);
  EXPECT_EQ(guest_call(taend_8001b6ac, {100, 200}).v0, 0xE4000000u | (200u << 10) | 100u);
  // The offset word keeps 11 bits of each coordinate.
  EXPECT_EQ(guest_call(taend_8001b744, {0x1801, 0x1802}).v0, 0xE5000000u | (0x002u << 11) | 0x001u);
}

TEST_F(TaendDevicesTest, TheCallbackSetterKeepsTheWordAndGivesThePrevious) {
  sw(kGpuState + 12, 0x80010c14);
  EXPECT_EQ(guest_call(taend_8001a230, {0}).v0, 0x80010c14u);
  EXPECT_EQ(lw(kGpuState + 12), 0u);
}

// The controller library.
constexpr uint32_t kRecord0 = 0x800463bc, kRecord1 = 0x800464ac;

TEST_F(TaendDevicesTest, PortCodeIsTheRecordsOwnOr255) {
  EXPECT_EQ(guest_call(taend_80017900, {kRecord0}).v0, 0x10u);
  EXPECT_EQ(guest_call(taend_80017900, {kRecord1}).v0, 0x20u);
  EXPECT_EQ(guest_call(taend_80017900, {kRecord0 + 4}).v0, 255u);  // inside a record
  EXPECT_EQ(guest_call(taend_80017900, {kRecord1 + 240}).v0, 255u);
  EXPECT_EQ(guest_call(taend_80017938, {0x00}).v0, kRecord0);
  EXPECT_EQ(guest_call(taend_80017938, {0x13}).v0, kRecord1);
}

TEST_F(TaendDevicesTest, TheTimerCountsAWrapWithTargetZeroAs0x10000) {
  sw(0x1F801124, 0x200);  // counter 2 on the system clock / 8: counted as it is
  sw(0x1F801128, 0);
  sw(0x1F801120, 0);
  // Started "after" the counter: it has wrapped once since.
  sw(0x8006ab60, 0xFFF0);
  sw(0x8006ab64, 0x10);
  EXPECT_EQ(guest_call(taend_8001991c).v0, 1u);  // now + 0x10000 - 0xFFF0 >= 0x10
  sw(0x8006ab64, 0x8000);
  EXPECT_EQ(guest_call(taend_8001991c).v0, 0u);  // not 0x8000 counts since
  // The start takes the count and the limit.
  sw(0x1F801120, 0);
  guest_call(taend_800198fc, {0x1234});
  EXPECT_LT(lw(0x8006ab60), 0x100u);
  EXPECT_EQ(lw(0x8006ab64), 0x1234u);
}

TEST_F(TaendDevicesTest, InstallAndReleaseMakeTheirBiosCallsInOrder) {
  constexpr uint32_t kIrqRegs = 0x80100700, kPerPort = 0x80003200;
  sw(0x800410ec, kIrqRegs);
  sw(kIrqRegs, 0);
  sw(kIrqRegs + 4, 0x8);
  sw(0x800410c0, kRecord0);
  sw(0x80041090, kPerPort);
  sw(0x800465ac, 7);
  sw(0x800465b0, 8);
  std::string order;
  StandIn enter(TA_SLOT(taend_800237a8), [&](CPU*) { order += '['; });
  StandIn leave(TA_SLOT(taend_800237b8), [&](CPU*) { order += ']'; });
  StandIn unlink(TA_SLOT(taend_80023808), [&](CPU*) { order += 'u'; });
  StandIn link(TA_SLOT(taend_80023818), [&](CPU*) { order += 'l'; });
  StandIn ack(TA_SLOT(taend_80023828), [&](CPU*) { order += 'a'; });
  StandIn per_port(kPerPort, [&](CPU*) { order += 'p'; });
  guest_call(taend_8001797c);
  EXPECT_EQ(order, "[ula]pp");
  EXPECT_EQ(unlink.calls()[0][0], 2u);
  EXPECT_EQ(unlink.calls()[0][1], 0x8004659cu);
  EXPECT_EQ(link.calls()[0][1], 0x8004659cu);
  EXPECT_EQ(ack.calls()[0][0], 3u);
  EXPECT_EQ(ack.calls()[0][1], 0u);
  EXPECT_EQ(per_port.calls()[0][0], kRecord0);
  EXPECT_EQ(per_port.calls()[1][0], kRecord1);
  EXPECT_EQ(lw(kIrqRegs), 0xFFFFFFFEu);
  EXPECT_EQ(lw(kIrqRegs + 4), 0x9u);
  EXPECT_EQ(lw(0x800465ac), 0u);
  EXPECT_EQ(lw(0x800465b0), 0u);
  EXPECT_EQ(lw(0x800410c4), 1u);
  order.clear();
  guest_call(taend_80015f8c);  // the module's stop: the release
  EXPECT_EQ(order, "[au]");
  EXPECT_EQ(ack.calls()[1][0], 3u);
  EXPECT_EQ(ack.calls()[1][1], 1u);
  EXPECT_EQ(unlink.calls()[1][1], 0x8004659cu);
}

TEST_F(TaendDevicesTest, PadFiveIsPortOnesSubPadOneBehindAnAdapter) {
  constexpr uint32_t kCopy = 0x8006aae0;
  sb(kCopy + 64 + 1, 0x41);  // a plain pad on port 1
  EXPECT_EQ(guest_call(taend_8001604c, {5}).v0, kCopy + 64);
  sb(kCopy + 64 + 1, 0x80);  // the adapter
  EXPECT_EQ(guest_call(taend_8001604c, {5}).v0, kCopy + 64 + 2 + 8);
  EXPECT_EQ(guest_call(taend_8001604c, {0}).v0, kCopy);
}

// The C run time.
TEST_F(TaendDevicesTest, ConstructorsRunOnce) {
  StandIn list(TA_SLOT(taend_8001d284));
  guest_call(taend_8001d320);
  guest_call(taend_8001d320);
  EXPECT_EQ(list.calls().size(), 1u);
  EXPECT_EQ(lw(0x8004671c), 1u);
}

TEST_F(TaendDevicesTest, WithoutAListTheConstructorsAndExitsRunNothing) {
  guest_call(taend_8001d284);
  guest_call(taend_8001d22c);
  SUCCEED();
}

TEST_F(TaendDevicesTest, HeapQueryGivesTheLargestFreeBlockLessAHeader) {
  constexpr uint32_t a = 0x80100800, b = a + 0x100, c = b + 0x40;
  sw(0x8004129c, a);
  auto block = [](uint32_t at, uint32_t next, uint32_t size, uint32_t used) {
    sw(at + 4, next);
    sw(at + 8, size);
    sw(at + 12, used);
  };
  block(a, b, 200, 1);
  block(b, 0, 16, 0);
  EXPECT_EQ(guest_call(taend_8001d468).v0, 0u);  // only 16 bytes free
  block(b, c, 16, 0);
  block(c, 0, 48, 0);
  EXPECT_EQ(guest_call(taend_8001d468).v0, 32u);
}

TEST_F(TaendDevicesTest, HeapSetUpLiesBetweenTheImageAndTheStack) {
  sw(0x80025ce8, 0x80071F08);  // a heap ending below the other executables' cells
  sw(0x80025d30, 0x1000);
  guest_call(taend_8001d358);
  EXPECT_EQ(lw(0x8004129c), 0x8006ed30u);
  EXPECT_EQ(lw(0x80041298), 0x80070F00u - 0x8006ed30u);  // (top - size) & ~15
  EXPECT_EQ(lw(0x8006ed30 + 8), 0x80070F00u - 0x8006ed30u - 16);  // less the header
  EXPECT_EQ(lw(0x8004133c), 1u);
}

TEST_F(TaendDevicesTest, TheEndRemovesTheVblankCallbackOnlyWhenInstalled) {
  g_cpu.sr = 0x401;
  start_manager();
  sw(kTaendVblankSlots + 16, 0x80016478);  // slot 4: the list walker
  sw(0x80040da4, 1);
  EXPECT_EQ(guest_call(taend_80015fac).v0, 0u);
  EXPECT_EQ(lw(0x80040da4), 0u);
  EXPECT_EQ(lw(kTaendVblankSlots + 16), 0u);
  EXPECT_EQ(guest_call(taend_80015fac).v0, 0xFFFFFFFFu);
}

// The display.
TEST_F(TaendDevicesTest, ListEntriesAreFoundByTheirLengths) {
  const uint8_t list[] = {2, 'a', 'b', 0, 3, 'c', 'd', 'e', 1, 'f'};
  put_bytes(kBuf, list, sizeof list);
  EXPECT_EQ(guest_call(taend_80013690, {kBuf, 0}).v0, kBuf);
  EXPECT_EQ(guest_call(taend_80013690, {kBuf, 3}).v0, kBuf + 8);
}

constexpr uint32_t kDisplay = 0x8006a020, kModeTable = 0x80026850;

void plant_mode_entry(uint32_t index) {
  uint32_t e = kModeTable + 20 * index;
  sh(e + 0, 0x1234);
  sh(e + 2, 512);
  sh(e + 4, 480);
  sh(e + 6, 0);
  sh(e + 8, 0);
}

TEST_F(TaendDevicesTest, ModeFourteenSetsUpEntrySixInterlaced) {
  plant_mode_entry(6);
  sw(kDisplay + 0xf8, 7);
  sw(kDisplay + 0xfc, 7);
  guest_call(taend_8001263c, {14});
  EXPECT_EQ(lw(kDisplay), 6u);
  EXPECT_EQ(lw(kDisplay + 4), 0x1234u);
  EXPECT_EQ(lhu(kDisplay + 12), 512u);
  EXPECT_EQ(lhu(kDisplay + 14), 480u);
  for (uint32_t i = 0; i < 2; ++i) {
    uint32_t disp = kDisplay + 24 + 20 * i;
    EXPECT_EQ(lbu(disp + 16), 1u) << i;  // interlaced
    EXPECT_EQ(lbu(disp + 17), 0u) << i;
    EXPECT_EQ(lhu(disp + 4), 512u) << i;
  }
  EXPECT_EQ(lw(kDisplay + 0xf8), 0u);
  EXPECT_EQ(lw(kDisplay + 0xfc), 1u);
  EXPECT_EQ(lw(kDisplay + 0x104), 1u);
  EXPECT_EQ(lw(kTaendVideoMode), 0u);  // no bit 0x20
}

TEST_F(TaendDevicesTest, ModeBit0x40KeepsTheBufferIndices) {
  plant_mode_entry(6);
  sw(kDisplay + 0xf8, 1);
  sw(kDisplay + 0xfc, 0);
  guest_call(taend_8001263c, {0x46});
  EXPECT_EQ(lw(kDisplay + 0xf8), 1u);
  EXPECT_EQ(lw(kDisplay + 0xfc), 0u);
  EXPECT_EQ(lw(kDisplay + 0x104), 1u);
}

// The decoder library's register cells, found in taend's image.
constexpr uint32_t kRegisterRun[] = {0x1F801080, 0x1F801084, 0x1F801088, 0x1F801090, 0x1F801094,
                                     0x1F801098, 0,          0,          0,          0,
                                     0,          0,          0x1F801820, 0x1F801824, 0x1F8010F0};

void plant_register_run(uint32_t at) {
  for (uint32_t i = 0; i < 15; ++i) sw(at + 4 * i, kRegisterRun[i]);
}

TEST_F(TaendDevicesTest, DecoderResetWritesThroughTheFoundCells) {
  plant_register_run(0x80030000);
  sw(0x1F801088, 0x200);
  sw(0x1F801098, 0x200);
  guest_call(taend_8001edb8, {1});
  EXPECT_EQ(lw(0x1F801088), 0u);
  EXPECT_EQ(lw(0x1F801098), 0u);
}

using TaendDevicesDeathTest = TaendDevicesTest;

TEST_F(TaendDevicesDeathTest, DecoderRegisterCellsFoundTwiceOrNotAtAllStop) {
  EXPECT_EXIT(guest_call(taend_8001edb8, {1}), ::testing::ExitedWithCode(1), "motion-decoder");
  plant_register_run(0x80030000);
  plant_register_run(0x80031000);
  EXPECT_EXIT(guest_call(taend_8001edb8, {1}), ::testing::ExitedWithCode(1), "2 runs");
}

}  // namespace

namespace {

// Through the real run time: taend as main hands it over, its interrupt
// manager started, the SPU library opened by the driver's start, and a
// bank's samples uploaded by DMA and waited for through the transfer event.
class TaendDevicesEndToEnd : public TaendMainTest {
 protected:
  void SetUp() override {
    TaendMainTest::SetUp();
    std::memset(spu_ram(), 0, kSpuRamSize);
    sw(kRegsCell, kSpuBase);
    sw(0x800418f4, kDma4Addr);
    sw(0x800418f8, kDma4Block);
    sw(0x800418fc, kDma4Control);
    sw(0x80041900, 0x1F8010F0);
    sw(0x80041904, kBusWord);
    put_bytes(kSilence, kSilenceBytes, 16);
    put_str(0x80025be8, "spu: %s");
    put_str(0x80025bf8, "reset timeout");
    put_str(0x80025c08, "busy timeout");
    put_str(0x80025c1c, "status timeout");
  }
};

TEST_F(TaendDevicesEndToEnd, SamplesUploadedThroughTheLibraryLandInSoundRam) {
  g_cpu.sr = 0x401;
  start_manager();
  guest_call(taend_800167fc);  // the driver's start opens the library
  EXPECT_EQ(lw(0x80040db4), 1u);
  EXPECT_EQ(lw(kSetUp), 1u);
  EXPECT_EQ(lhu(kSpuBase + 0x180), 0x3FFFu);
  for (uint32_t i = 0; i < 256; ++i) sb(kBuf + i, uint8_t(i * 5 + 1));
  guest_call(taend_80016cec, {0x2000, kBuf, 256});
  EXPECT_EQ(std::memcmp(spu_ram() + 0x2000, g_ram + (kBuf & 0x1FFFFF), 256), 0);
  EXPECT_EQ(lw(kDone), 1u);  // confirmed by the wait
  EXPECT_EQ(lhu(kSpuBase + 0x1aa) & 0x30, 0u);
}

// The hand-over record through taend's own cells (it links no transfer
// setters: the record's routines store the 16-bit address cell and both
// mode cells themselves): parked with the play time grown by the frame
// counter's whole seconds and a valid check value, then fetched back.
TEST_F(TaendDevicesEndToEnd, TheHandOverRecordIsParkedAndFetchedThroughTaendsOwnCells) {
  g_cpu.sr = 0x401;
  start_manager();
  guest_call(taend_800167fc);
  constexpr uint32_t kRecord = 0x8005e760, kFrames = 0x8006a9ec;
  for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(kRecord + i, i * 2654435761u);
  sw(kRecord + kHandoverPlayTime, 1000);
  sw(kFrames, 659);  // 10 whole seconds of 60 frames
  sw(kUnits, 0xAAAAAAAA);
  sw(kMode, 1);
  sw(kModeAsked, 1);
  guest_call(taend_80011e3c, {kRecord});
  EXPECT_EQ(lhu(kUnits), 0x400u);  // 8,192 in 8-byte units
  EXPECT_EQ(lhu(kUnits + 2), 0xAAAAu);  // a halfword cell
  EXPECT_EQ(lw(kMode), 0u);
  EXPECT_EQ(lw(kModeAsked), 0u);
  std::vector<uint8_t> parked(spu_ram() + kHandoverSpuAddress, spu_ram() + kHandoverSpuAddress + kHandoverSize);
  auto word = [&parked](uint32_t at) {
    return parked[at] | parked[at + 1] << 8 | parked[at + 2] << 16 | uint32_t(parked[at + 3]) << 24;
  };
  EXPECT_EQ(word(kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(word(kHandoverPlayTime), 1010u);
  EXPECT_EQ(word(kHandoverCheck), save_check_value(parked.data(), kHandoverCheck));

  for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(kRecord + i, 0);
  guest_call(taend_80011ad0, {kRecord});
  EXPECT_EQ(get_bytes(kRecord, kHandoverSize), parked);
}

}  // namespace

namespace {

// taend's controller library and module through the real run time: vertical
// blanks from the scheduler, the BIOS's chain 2 into the driver, the run
// time's pad answering from a scripted host report, and the ending's
// per-frame reads (the module's update, then the first pad's record).
constexpr uint32_t kFirstPad = 0x80042be0;

class TaendPadEndToEnd : public TaendMainTest {
 protected:
  void SetUp() override {
    TaendMainTest::SetUp();
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_manager();
    // The library's data as taend's would hold it (synthetic): the register
    // cells, the served port range, no hooks, nothing pending, the step table
    // of taend's five steps and the actuator query's cases.
    const uint32_t cells[][2] = {
        {0x80041074, 0x1F801040}, {0x800410b4, 0}, {0x800410b8, 0}, {0x800410bc, 0},
        {0x800410c8, 0},          {0x800410dc, 0}, {0x800410e0, 1}, {0x800410e4, 0xFFFFFFFF},
        {0x800410e8, 0xFFFFFFFF}, {0x800410ec, 0x1F801070}, {0x800410f0, 0x1F801040},
        {0x80041108, 0x1F801040}, {0x80041110, 0x800199bc}, {0x80041114, 0x80019a04},
        {0x80041118, 0x80019adc}, {0x8004111c, 0x80019b9c}, {0x80041120, 0x80019c28}};
    for (const auto& c : cells) sw(c[0], c[1]);
    for (uint32_t k = 0; k < 5; ++k) sw(0x80024e00 + 4 * k, 0x80017c40 + 12 * k);
    const uint8_t repeat[4] = {20, 4, 0, 0};
    put_bytes(0x80040da8, repeat, 4);
    pad_run_begin();
    guest_call(taend_80015e34);  // the controller start: the library and its install
    guest_call(taend_80015fec, {kFirstPad});
  }
  void TearDown() override {
    pad_run_end();
    TaendMainTest::TearDown();
  }
  void frame() {
    run_vblanks(1);
    guest_call(taend_800161bc);
    EXPECT_EQ(guest_call(taend_800102e8).v0, kFirstPad);
  }
};

TEST_F(TaendPadEndToEnd, AScriptedPadReachesTheFirstPadsRecord) {
  pad_report({0x00, 0x41, 0xF7, 0xFF});  // the fourth button held
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(get_bytes(0x8006aa60, 4), (std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF}));
  EXPECT_EQ(get_bytes(0x8006aae0, 4), (std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF}));
  EXPECT_EQ(lhu(kFirstPad + kPadHeld), 0x0008u);
  EXPECT_EQ(lw(0x8006aa00), (1u << 8) | 1u);  // port 1 answered, slot 0 present
  // Released: the frame whose read no longer holds it says so once (the
  // library may be identifying the pad meanwhile, a few frames).
  pad_report({0x00, 0x41, 0xFF, 0xFF});
  int frames = 0;
  while (lhu(kFirstPad + kPadHeld) != 0 && frames < 30) {
    frame();
    ++frames;
  }
  EXPECT_LT(frames, 30);
  EXPECT_EQ(lhu(kFirstPad + kPadReleased), 0x0008u);
  frame();
  EXPECT_EQ(lhu(kFirstPad + kPadReleased), 0u);
}

}  // namespace

namespace {

// taend's screen through the real run time and the software renderer: the
// graphics library reset on taend's cells, mode 14 set up from a planted
// mode table, the text set up from a packed font (synthetic: two glyphs and
// a palette row), then a string and a filled rectangle linked into a layer's
// entry and the ordering table drawn. The font size selection is stood in
// (its tables have no known place in taend): it selects the synthetic glyph
// records as the engine's selection would.
constexpr uint32_t kDriverTable = 0x80100600, kPrintAt = 0x80003300;
constexpr uint32_t kT0 = 0x80130000, kT1 = 0x80130100, kEntries = 8;
constexpr uint32_t kLayer = 0x80131000, kPrims = 0x80140000;
constexpr uint32_t kGlyphs = 0x80132000, kRows = 0x80132800, kZeroRow = 0x80132c00;
constexpr uint32_t kCorners = 0x80133000, kString = 0x80133100;
constexpr uint32_t kFontWork = 0x80026954;
constexpr int kTextX = 40, kTextY = 50;

// 8 x 12 bitmaps of the two glyphs, a row a byte, bit 7 the leftmost pixel.
constexpr uint8_t kBitmapA[12] = {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kBitmapB[12] = {0x7C, 0x42, 0x42, 0x7C, 0x42, 0x42, 0x7C, 0x00, 0x00, 0x00, 0x00, 0x81};
constexpr uint16_t kWhite = 0x7FFF, kRed = 0x001F;

class TaendScreenEndToEnd : public TaendMainTest {
 protected:
  void SetUp() override {
    TaendMainTest::SetUp();
    plant(kPrintAt, [](CPU*) {});
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_manager();
    plant_taend_graphics(kDriverTable, kPrintAt);
  }
};

// The packed font: 64 VRAM words x 256 rows of 4-bit texels; palette row 1
// (font size 1's) entry 0 transparent, entry 1 white; glyph A at u 0, glyph
// B at u 8, both at v 16.
std::vector<uint8_t> font_image() {
  std::vector<uint8_t> img(32768, 0);
  auto word_at = [&](uint32_t x, uint32_t y) -> uint8_t* { return &img[2 * (y * 64 + x)]; };
  uint8_t* clut = word_at(0, 1);
  clut[2] = 0xFF;  // entry 1: 0x7FFF
  clut[3] = 0x7F;
  auto put_glyph = [&](uint32_t u0, const uint8_t* bits) {
    for (uint32_t row = 0; row < 12; ++row)
      for (uint32_t col = 0; col < 8; ++col)
        if (bits[row] & (0x80 >> col)) {
          uint32_t u = u0 + col;
          uint8_t* w = word_at(u / 4, 16 + row);
          uint32_t nib = u % 4;
          w[nib / 2] |= uint8_t(1u << (4 * (nib % 2)));
        }
  };
  put_glyph(0, kBitmapA);
  put_glyph(8, kBitmapB);
  return img;
}

TEST_F(TaendScreenEndToEnd, AStringAndAFilledRectangleReachTheRenderer) {
  ASSERT_EQ(guest_call(taend_80019fac, {0}).v0, 1u);
  // Mode-table entry 6: 320 x 240, buffer 1 below buffer 0.
  const uint16_t entry[] = {0, 320, 240, 0, 240};
  put_bytes(0x80026850 + 20 * 6, entry, sizeof entry);
  guest_call(taend_800125f4, {kT0, kT1, kEntries});
  for (uint32_t i = 0; i < 32; i += 4) sw(kLayer + i, 0);
  sw(kLayer + 12, kEntries);
  sw(0x8006a130, kLayer);
  guest_call(taend_80014270);
  EXPECT_EQ(lw(kLayer + 24), kT0);
  guest_call(taend_8001263c, {14});
  guest_call(taend_80014408);
  guest_call(taend_80012c74, {1});

  files_test::Bytes packed = files_test::lz_pack(font_image());
  put_bytes(kFontWork, packed.data(), packed.size());
  for (uint32_t ch = 0; ch < 256; ++ch) {
    for (uint32_t i = 0; i < 8; ++i) sb(kGlyphs + 8 * ch + i, 0);
    sw(kRows + 4 * ch, kZeroRow);
  }
  for (uint32_t i = 0; i < 64; i += 4) sw(kZeroRow + i, 0);
  const uint8_t glyph_a[8] = {0, 16, 8, 12, 0, 4, 9, 0}, glyph_b[8] = {8, 16, 8, 12, 0, 4, 9, 0};
  put_bytes(kGlyphs + 8 * 'A', glyph_a, 8);
  put_bytes(kGlyphs + 8 * 'B', glyph_b, 8);
  StandIn size(TA_SLOT(taend_80013330), [](CPU* cpu) {
    uint32_t t = 0x8006a000, s = cpu->a0();
    sw(t + 0, kGlyphs);
    sw(t + 4, kRows);
    sh(t + 24, lhu(t + 8) + 64 * s);
    sh(t + 26, s);
  });
  guest_call(taend_80012ce8, {15});
  EXPECT_EQ(lw(0x8006a00c), 0x64808080u);

  sw(0x80069f0c, kPrims);
  sw(0x80069f10, kPrims + 0x1000);
  put_str(kString, "AB");
  uint32_t layer_entry = lw(kLayer + 24);
  guest_call(taend_800135b0, {layer_entry, kTextX, kTextY, kString});
  const int16_t corners[4] = {100, 60, 119, 79};
  put_bytes(kCorners, corners, sizeof corners);
  guest_call(taend_800135f0, {layer_entry, kCorners, 0x000000FF});
  guest_call(taend_800143e0, {0});
  guest_call(taend_8001a328, {0});

  // The drawn buffer's area holds the picture.
  uint32_t drawn = lw(0x8006a020 + 0xfc);
  int area_y = lh(0x8006a020 + 8 + 8 * drawn + 2);
  auto pixel = [&](int x, int y) {
    return g_renderer->vram()[uint32_t(area_y + y) * kVramW + uint32_t(x)] & 0x7FFF;
  };
  int wrong = 0;
  for (int g = 0; g < 2; ++g) {
    const uint8_t* bits = g == 0 ? kBitmapA : kBitmapB;
    int x0 = kTextX + 10 * g;  // advance 9, no kerning, plus one
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 8; ++col) {
        uint16_t want = (bits[row] & (0x80 >> col)) ? kWhite : 0;
        if (pixel(x0 + col, kTextY + row) != want) ++wrong;
      }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(pixel(100, 60), kRed);
  EXPECT_EQ(pixel(119, 79), kRed);  // both corners included
  EXPECT_EQ(pixel(120, 79), 0u);
  EXPECT_EQ(pixel(119, 80), 0u);
  EXPECT_EQ(pixel(99, 60), 0u);
}

}  // namespace
