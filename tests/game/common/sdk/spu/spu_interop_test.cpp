// The SPU library through the real run time: the interrupt manager and the
// library started with interrupts on, DMA channel 4 completing through the
// manager's DMA module into the library's completion and the BIOS event,
// and the sound processor playing what was uploaded.
#include "spu_interop_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/common/sdk/spu/spu_kit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kSamples = 0x80100000;
constexpr uint32_t kRecord = 0x800c4c30;
constexpr uint32_t kSize = 46016;

class SpuInteropTest : public SpuTest {
 protected:
  void SetUp() override {
    SpuTest::SetUp();
    start_library();
    ASSERT_EQ(g_cpu.sr & 0x401, 0x401u);
    ASSERT_EQ(lw(kDmaSlots + 16), 0x80085eb0u);
  }
};

// Synthetic ADPCM: blocks of shift 0, filter 0 and loud nibbles; the last
// block ends the sample and loops it.
void put_samples(uint32_t blocks) {
  for (uint32_t b = 0; b < blocks; ++b) {
    uint32_t at = kSamples + 16 * b;
    sb(at, 0x00);
    sb(at + 1, b + 1 == blocks ? 0x03 : (b == 0 ? 0x04 : 0x00));
    for (uint32_t i = 2; i < 16; ++i) sb(at + i, (b + i) & 1 ? 0x71 : 0x17);
  }
}

TEST_F(SpuInteropTest, UploadedSamplesLandWholeAndAVoicePlaysThem) {
  put_samples(64);  // 1,024 bytes
  std::memset(spu_ram() + 0x4000, 0xEE, 0x500);
  guest_call(tamain_8007f060, {0x4000, kSamples, 1024});
  // The wait came back through the completion and the event.
  EXPECT_EQ(std::memcmp(spu_ram() + 0x4000, g_ram + (kSamples & 0x1FFFFF), 1024), 0);
  EXPECT_EQ(spu_ram()[0x4000 + 1024], 0xEEu);
  EXPECT_EQ(lw(kSpuDone), 1u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa) & 0x30, 0u);
  EXPECT_EQ(guest_call(tamain_8008b650, {lw(kSpuEvent)}).v0, 0u);  // taken by the wait

  // Voice 0 at the samples, full volume, fastest attack.
  sh(kSpuBase + 0x180, 0x3FFF);
  sh(kSpuBase + 0x182, 0x3FFF);
  sh(kSpuBase + 0, 0x3FFF);
  sh(kSpuBase + 2, 0x3FFF);
  sh(kSpuBase + 4, 0x1000);
  sh(kSpuBase + 6, 0x4000 / 8);
  sh(kSpuBase + 8, 0x000F);
  sh(kSpuBase + 10, 0x0000);
  sh(kSpuBase + 0x188, 1);
  std::vector<int16_t> out(2 * 1024);
  spu_render(out.data(), 1024);
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 256);
}

TEST_F(SpuInteropTest, HandOverWrittenAndReadByDmaKeepsEveryByte) {
  for (uint32_t i = 0; i < kSize; ++i) sb(kRecord + i, uint8_t(i * 31 + (i >> 8)));
  sw(0x800c0ab8, 600);
  guest_call(tamain_8006a118, {kRecord});
  std::vector<uint8_t> written = get_bytes(kRecord, kSize);
  EXPECT_EQ(lw(kRecord), 0x54416F73u);
  EXPECT_EQ(lw(kSpuDone), 1u);
  for (uint32_t i = 0; i < kSize; ++i) sb(kRecord + i, 0);
  guest_call(tamain_80069f1c, {kRecord});
  EXPECT_EQ(get_bytes(kRecord, kSize), written);
  EXPECT_EQ(lw(kSpuDone), 1u);
}

}  // namespace
