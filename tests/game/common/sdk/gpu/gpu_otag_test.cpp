// Ordering tables and list drawing on tamain's cells and on taos's copy, and
// the library as a whole with the interrupt manager running: a table
// cleared, a primitive linked into it, the list drawn and synced.
#include "gpu_otag_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

namespace {

constexpr uint32_t kTable = 0x80100000;
constexpr uint32_t kSetup = 0x80105000;
constexpr uint32_t kPrim = 0x80106000;

using GpuTableTest = GpuLibTest;

TEST_F(GpuTableTest, AClearedTableLinksDownToTheLibrarysFixedPackets) {
  reset_library();
  for (uint32_t i = 0; i < 5; ++i) sw(kTable + 4 * i, 0xcccccccc);
  EXPECT_EQ(guest_call(tamain_80087048, {kTable, 4}).v0, kTable);
  EXPECT_EQ(lw(kTable + 0), 0x000b25b8u);
  EXPECT_EQ(lw(kTable + 4), 0x00100000u);
  EXPECT_EQ(lw(kTable + 8), 0x00100004u);
  EXPECT_EQ(lw(kTable + 12), 0x00100008u);
  EXPECT_EQ(lw(kTable + 16), 0xccccccccu);  // one past the end untouched
  EXPECT_EQ(lw(kOtCloser), 0x040b25a4u);
  EXPECT_TRUE(lw(kDpcr) & 0x08000000);      // channel 6 enabled

  EXPECT_EQ(guest_call(tamain_80087048, {kTable, 1}).v0, kTable);
  EXPECT_EQ(lw(kTable + 0), 0x000b25b8u);
  EXPECT_EQ(lw(kTable + 4), 0x00100000u);  // left from before
}

TEST_F(GpuTableTest, TheChannelSixClearEndsTheChainAndGivesTheCount) {
  reset_library();
  EXPECT_EQ(guest_call(tamain_8008802c, {kTable, 3}).v0, 3u);
  EXPECT_EQ(lw(kTable + 0), 0x00ffffffu);
  EXPECT_EQ(lw(kTable + 8), 0x00100004u);
}

TEST_F(GpuTableTest, ClearAndDrawTraceAtLevelTwo) {
  reset_library();
  sb(kGpuState + 2, 2);
  guest_call(tamain_80087048, {kTable, 2});
  guest_call(tamain_80087150, {kTable + 4});
  ASSERT_EQ(print_->calls().size(), 2u);
  EXPECT_EQ(print_->calls()[0][0], 0x8008f06cu);
  EXPECT_EQ(print_->calls()[0][1], kTable);
  EXPECT_EQ(print_->calls()[0][2], 2u);
  EXPECT_EQ(print_->calls()[1][0], 0x8008f084u);
  EXPECT_EQ(print_->calls()[1][1], kTable + 4);
}

TEST_F(GpuTableTest, ADrawnListIsOnTheGpuWhenTheCallReturns) {
  reset_library();
  Recorder rec;
  Renderer* saved = g_renderer;
  g_renderer = &rec;
  guest_call(tamain_80087048, {kTable, 2});
  const uint32_t fill[] = {0x03000000 | (lw(kTable + 4) & 0xffffff), 0x02000044, 0, 0x00100010};
  put_bytes(kPrim, fill, sizeof fill);
  sw(kTable + 4, kPrim & 0xffffff);
  EXPECT_EQ(guest_call(tamain_80087150, {kTable + 4}).v0, 0u);
  g_renderer = saved;
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, RecCall::kFill);
  EXPECT_EQ(rec.calls[0].packet, kPrim & 0xffffff);
}

TEST_F(GpuTableTest, TheManagerRunningATriangleInAClearedTableIsDrawnAndSynced) {
  g_cpu.sr = 0x401;
  reset_library();  // starts the manager
  ASSERT_EQ(lhu(kRecord), 1u);
  guest_call(tamain_800898e0, {kSetup, 0, 0, 320, 240});
  guest_call(tamain_800871c0, {kSetup});
  guest_call(tamain_80087048, {kTable, 4});
  // A flat triangle (red) behind entry 2.
  const uint32_t tri[] = {0x04000000 | (lw(kTable + 8) & 0xffffff), 0x200000ff, 10 | 10 << 16,
                          100 | 10 << 16, 10 | 100 << 16};
  put_bytes(kPrim, tri, sizeof tri);
  sw(kTable + 8, kPrim & 0xffffff);
  EXPECT_EQ(guest_call(tamain_80087150, {kTable + 12}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80086b5c, {0}).v0, 0u);
  const uint16_t* vram = g_renderer->vram();
  EXPECT_EQ(vram[20 * 1024 + 20] & 0x7fff, 0x001fu);  // inside
  EXPECT_EQ(vram[90 * 1024 + 90] & 0x7fff, 0u);       // beyond the long edge
  EXPECT_EQ(lw(kQueueWrite), lw(kQueueRead));
}

// taos's copy on taos's cells (synthetic, as its data would hold them).
class TaosGpuTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    make_resident(taos_sig);
    sw(0x80074334, kDriverTable + 0x100);
    sw(kDriverTable + 0x100 + 44, 0x80047b14);  // its channel-6 clear
    const uint32_t cells[][2] = {{0x80074424, 0x1F8010E0}, {0x80074428, 0x1F8010E4},
                                 {0x8007442c, 0x1F8010E8}, {0x80074430, kDpcr},
                                 {0x800756e4, kFakeGpuStatus}, {0x800756e8, kFakeLines}};
    for (const auto& c : cells) sw(c[0], c[1]);
  }
};

TEST_F(TaosGpuTest, TaossClearEndsInItsOwnFixedPacket) {
  EXPECT_EQ(guest_call(taos_80046b30, {kTable, 4}).v0, kTable);
  EXPECT_EQ(lw(0x800743fc), 0x040743e8u);
  EXPECT_EQ(lw(kTable + 0), 0x000743fcu);
  EXPECT_EQ(lw(kTable + 12), 0x00100008u);
  EXPECT_EQ(lw(kOtCloser), 0u);  // tamain's untouched
}

}  // namespace
