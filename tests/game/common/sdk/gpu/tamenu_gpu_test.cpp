// tamenu's graphics library on its own cells (tamain's and taos's cells
// poisoned): the drawing-area builders with its drawing limits, the
// rectangle clear's two forms, the list draw's chained packet, an idle
// queue's operation run at once (its waits: gpu_private_queue_test.cpp),
// and the display layer's ordering tables.
#include "tamenu_gpu_test.routines.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <vector>

namespace {

// tamenu's graphics cells: the driver-table cell and the others at their
// distances from it, the rectangle clear's packets and the control bytes.
constexpr uint32_t kCells = 0x8007be8c;
constexpr uint32_t kLimitW = 0x8007be98, kLimitH = 0x8007be9a;
constexpr uint32_t kFillPackets = 0x8009b718, kControlBytes = 0x8009b760;
constexpr uint32_t kOtCloser = 0x8007bf54;

// Stand-in registers in RAM, so that the test sees every word.
constexpr uint32_t kFakeControl = 0x801c0000, kFakeData = 0x801c0004;
constexpr uint32_t kFakeDma2 = 0x801c0010, kFakeDma6 = 0x801c0020, kFakeDmaEnable = 0x801c0030;
constexpr uint32_t kDriverTable = 0x801c1000;
constexpr uint32_t kRect = 0x801c2000;

class TamenuGpu : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    sh(kLimitW, 1024);
    sh(kLimitH, 512);
    sw(kCells + kCellDriverTable, kDriverTable);
    sw(kCells + kCellDataPort, kFakeData);
    sw(kCells + kCellControlPort, kFakeControl);
    for (uint32_t i = 0; i < 3; ++i) {
      sw(kCells + kCellDma2Address + 4 * i, kFakeDma2 + 4 * i);
      sw(kCells + kCellDma6Address + 4 * i, kFakeDma6 + 4 * i);
    }
    sw(kCells + kCellDmaEnable, kFakeDmaEnable);
    sw(kFakeControl, 0x1c0003ff);  // ready, and draw-mode bits 0-10 all set
  }
  static void put_rect(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    sh(kRect, x);
    sh(kRect + 2, y);
    sh(kRect + 4, w);
    sh(kRect + 6, h);
  }
};

TEST_F(TamenuGpu, TheAreaCornersAreClampedToTheDrawingLimits) {
  EXPECT_EQ(guest_call(tamenu_8004c128, {uint32_t(-5), 512 + 10}).v0, 0xE3000000u | 511u << 10);
  EXPECT_EQ(guest_call(tamenu_8004c1c0, {2000, uint32_t(-1)}).v0, 0xE4000000u | 1023u);
  EXPECT_EQ(guest_call(tamenu_8004c128, {100, 200}).v0, 0xE3000000u | 200u << 10 | 100u);
  sh(kLimitW, 320);  // the limits are read at each call
  EXPECT_EQ(guest_call(tamenu_8004c1c0, {400, 0}).v0, 0xE4000000u | 319u);
  // the offset keeps 11 bits of each coordinate, two's complement
  EXPECT_EQ(guest_call(tamenu_8004c258, {uint32_t(-1), uint32_t(-2)}).v0,
            0xE5000000u | ((0x7FEu << 11) & 0x3FF800) | 0x7FFu);
  EXPECT_EQ(guest_call(tamenu_8004c108, {1, 1, 0xFFFF}).v0, 0xE1000000u | 0x9FF | 0x600);
}

TEST_F(TamenuGpu, AClearOnSixtyFourPixelBoundsIsOneFill) {
  put_rect(64, 8, 128, 600);  // the height is clamped to H - 1
  guest_call(tamenu_8004c3ec, {kRect, 0x80112233});
  const std::vector<uint32_t> want = {0x05FFFFFF, 0xE6000000, 0xE1000000 | 0x400 | 0x3FF, 0x02112233,
                                      8u << 16 | 64, 511u << 16 | 128};
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(lw(kFillPackets + 4 * uint32_t(k)), want[k]) << k;
  EXPECT_EQ(lhu(kRect + 6), 511u);         // written back
  EXPECT_EQ(lw(kFakeDma2), kFillPackets);  // sent as a linked list
  EXPECT_EQ(lw(kFakeDma2 + 8), 0x01000401u);
}

TEST_F(TamenuGpu, AClearOffTheBoundsDrawsARectangleAndRestoresTheArea) {
  StandIn info(TA_SLOT(tamenu_8004cb98), [](CPU* cpu) { cpu->v0() = 0x1000 * cpu->a0() + 7; });
  put_rect(65, 8, 128, 16);
  guest_call(tamenu_8004c3ec, {kRect, 0x00445566});
  const uint32_t second = kFillPackets + 0x28;
  const std::vector<uint32_t> want = {0x08000000 | (second & 0xFFFFFF), 0xE3000000, 0xE4FFFFFF, 0xE5000000,
                                      0xE6000000, 0xE1000000 | 0x3FF, 0x60445566, 8u << 16 | 65,
                                      16u << 16 | 128};
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(lw(kFillPackets + 4 * uint32_t(k)), want[k]) << k;
  EXPECT_EQ(lw(second), 0x03FFFFFFu);
  EXPECT_EQ(lw(second + 4), 0xE3003007u);  // the area and offset as the GPU reports them
  EXPECT_EQ(lw(second + 8), 0xE4004007u);
  EXPECT_EQ(lw(second + 12), 0xE5005007u);
  ASSERT_EQ(info.calls().size(), 3u);
  EXPECT_EQ(lw(kFakeDma2), kFillPackets);
}

TEST_F(TamenuGpu, TheListDrawLinksTheTableToTheChainedPacket) {
  StandIn clear(0x80002100);
  sw(kDriverTable + 4 * kSlotClearTable, 0x80002100);
  const uint32_t table = 0x801c3000;
  EXPECT_EQ(guest_call(tamenu_8004b328, {table, 9}).v0, table);
  ASSERT_EQ(clear.calls().size(), 1u);
  EXPECT_EQ(clear.calls()[0][0], table);
  EXPECT_EQ(clear.calls()[0][1], 9u);
  EXPECT_EQ(lw(kOtCloser), 0x0407BF40u);
  EXPECT_EQ(lw(table), 0x0007BF54u);
}

TEST_F(TamenuGpu, TheControlWriteKeepsItsByteInTamenusTable) {
  guest_call(tamenu_8004cad8, {0x08000037});
  EXPECT_EQ(lw(kFakeControl), 0x08000037u);
  EXPECT_EQ(lbu(kControlBytes + 8), 0x37u);
  EXPECT_EQ(guest_call(tamenu_8004cafc, {8}).v0, 0x37u);
}

TEST_F(TamenuGpu, AnIdleQueueRunsTheExecutorAtOnce) {
  StandIn exec(0x80002200);
  EXPECT_EQ(guest_call(tamenu_8004cbec, {0x80002200, 0x1234, 0, 0x5678}).v0, 0u);
  ASSERT_EQ(exec.calls().size(), 1u);
  EXPECT_EQ(exec.calls()[0][0], 0x1234u);
  EXPECT_EQ(exec.calls()[0][1], 0x5678u);
}

using TamenuGpuDeath = TamenuGpu;

// --- the display layer's ordering tables

constexpr uint32_t kTables = 0x800a8620;
constexpr uint32_t kTable0 = 0x801c4000, kTable1 = 0x801c5000;
constexpr uint32_t kLayer = 0x801c6000, kLayer2 = 0x801c6040;

TEST_F(TamenuGpu, OneLayerOfNEntriesGetsEntriesZeroToNMinusOne) {
  sw(kTables, kLayer);
  sw(kTables + 4, kTable0);
  sw(kTables + 8, kTable1);
  sw(kLayer + 4, kLayer2);
  sw(kLayer + 12, 5);
  sw(kLayer2 + 4, 0);
  sw(kLayer2 + 12, 3);
  guest_call(tamenu_80036aa4);
  EXPECT_EQ(lw(kLayer + 16), kTable0);  // entries 0 .. 4 of both tables
  EXPECT_EQ(lw(kLayer + 20), kTable1);
  EXPECT_EQ(lw(kLayer + 24), kTable0);
  EXPECT_EQ(lw(kLayer2 + 16), kTable0 + 20);  // the next layer from entry 5
  EXPECT_EQ(lw(kLayer2 + 20), kTable1 + 20);
  EXPECT_EQ(lw(kLayer2 + 24), kTable0 + 20);
}

TEST_F(TamenuGpu, TheTableDrawStartsAtTheLastEntry) {
  StandIn draw(TA_SLOT(tamenu_8004b430));
  sw(kTables + 4, kTable0);
  sw(kTables + 8, kTable1);
  sw(kTables + 16, 1);
  guest_call(tamenu_8003696c, {0});
  sw(kTables + 16, 40);
  guest_call(tamenu_8003696c, {1});
  ASSERT_EQ(draw.calls().size(), 2u);
  EXPECT_EQ(draw.calls()[0][0], kTable0);  // one entry: the table's first word
  EXPECT_EQ(draw.calls()[1][0], kTable1 + 4 * 39);
}

// --- the system module's display pieces

TEST_F(TamenuGpu, TheDisplayApplicationTakesTamenusDisplayState) {
  StandIn put(TA_SLOT(tamenu_8004b66c));
  sw(0x800a84e0 + 248, 1);  // the work buffer
  sw(0x800a84e0 + 252, 0);  // the drawn buffer
  guest_call(tamenu_8003eca8, {0});
  guest_call(tamenu_8003eca8, {1});
  ASSERT_EQ(put.calls().size(), 2u);
  EXPECT_EQ(put.calls()[0][0], 0x800a84e0u + 24 + 20);
  EXPECT_EQ(put.calls()[1][0], 0x800a84e0u + 24);
}

void plant_bcd_table(uint32_t at) {
  for (uint32_t r = 0; r < 100; ++r) sb(at + r, (r / 10) * 16 + r % 10);
}

TEST_F(TamenuGpu, TheBcdFormTakesTheTableFoundInTheImage) {
  plant_bcd_table(0x80061235);  // no cell names it: any byte address
  EXPECT_EQ(guest_call(tamenu_800404a4, {1234}).v0, 0x1234u);
  EXPECT_EQ(guest_call(tamenu_800404a4, {99999999}).v0, 0x99999999u);
  EXPECT_EQ(guest_call(tamenu_800404a4, {0}).v0, 0u);
  for (uint32_t r = 0; r < 100; ++r) sb(0x80061235 + r, 0);
  plant_bcd_table(0x80020000);  // taken again where it lies now
  EXPECT_EQ(guest_call(tamenu_800404a4, {7}).v0, 0x07u);
}

TEST_F(TamenuGpuDeath, TwoBcdTablesStopTheProgram) {
  plant_bcd_table(0x80061235);
  plant_bcd_table(0x80070000);
  EXPECT_EXIT(guest_call(tamenu_800404a4, {12}), ::testing::ExitedWithCode(1), "BCD table: 2 tables");
}

}  // namespace
