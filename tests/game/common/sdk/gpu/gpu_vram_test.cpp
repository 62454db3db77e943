// VRAM transfers and fill, and the port primitives under them, on tamain's
// cells with the run time's GPU and DMA answering, seen through the
// recording renderer.
#include "gpu_vram_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

#include <cstring>
#include <vector>

namespace {

// Sends fills, uploads and downloads through the library and compares what reaches the recording
// renderer with the packets, registers and RAM left behind. A test writes a rectangle at kRect,
// calls either the public request or the routine under it, and looks at the recorded calls.
// Requests run at once while DMA channel 2 is idle, so results can be read as soon as the call
// returns. Where a wait or a queued request is wanted, a cell holding a register's address is
// pointed at a RAM word that the test controls.
constexpr uint32_t kRect = 0x80105000;    // a caller's VramRect
constexpr uint32_t kPixels = 0x80106000;  // pixels in RAM
constexpr uint32_t kBack = 0x80108000;    // a download's buffer

// The recorder goes in after the library's reset, so the list starts with the test's own calls.
class GpuVramTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    reset_library();
    saved_ = g_renderer;
    g_renderer = &rec;
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so the global pointer must be put back before the
    // fixture is destroyed.
    g_renderer = saved_;
    GpuLibTest::TearDown();
  }
  void rect(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    // Stores keep the low 16 bits, which is how negative sizes are passed: 0xfff0 is read back as
    // -16.
    sh(kRect, x), sh(kRect + 2, y), sh(kRect + 4, w), sh(kRect + 6, h);
  }
  // Pixels 0x100 + i at kPixels.
  std::vector<uint16_t> plant_pixels(uint32_t n) {
    std::vector<uint16_t> px(n);
    for (uint32_t i = 0; i < n; ++i) px[i] = uint16_t(0x100 + i);
    put_bytes(kPixels, px.data(), 2 * n);
    return px;
  }
  Recorder rec;
  Renderer* saved_ = nullptr;
};

// The fill is a single packet of five words: mask setting, mode, colour with command 0x02,
// position and size. Colour parts are cut to a byte, so 0x1ff becomes 0xff and 0x133 becomes 0x33.
TEST_F(GpuVramTest, AFillOnWholeColumnsOf64UsesTheGpusFill) {
  rect(0, 16, 64, 8);
  EXPECT_EQ(guest_call(tamain_80086ce0, {kRect, 0x1ff, 0x22, 0x133}).v0, 0u);
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, RecCall::kFill);
  EXPECT_EQ(rec.calls[0].x, 0);
  EXPECT_EQ(rec.calls[0].y, 16);
  EXPECT_EQ(rec.calls[0].w, 64);
  EXPECT_EQ(rec.calls[0].h, 8);
  EXPECT_EQ(rec.calls[0].colour & 0xffffff, 0x3322ffu);  // the low byte of each
  EXPECT_EQ(lw(kFillPacket), 0x05ffffffu);
  EXPECT_EQ(lw(kFillPacket + 4), 0xe6000000u);
  EXPECT_EQ(lw(kFillPacket + 8) & 0xfffff800, 0xe1000000u);  // the status's mode bits kept
  EXPECT_EQ(lw(kFillPacket + 12), 0x023322ffu);
  EXPECT_EQ(lw(kFillPacket + 16), 0x00100000u);
  EXPECT_EQ(lw(kFillPacket + 20), 0x00080040u);
}

// A drawn rectangle is clipped to the drawing area and shifted by the offset, unlike the GPU's
// fill. The first packet therefore opens the area fully and zeroes the offset, and a second one
// restores what was in force. The two cases leave the 64-pixel columns by x and by width.
TEST_F(GpuVramTest, AFillOffTheColumnsDrawsARectangleAndPutsTheAreaBack) {
  // The drawing area and offset in force, which the fill must leave as they are.
  for (uint32_t w : {0xe3000000u | 5 << 10 | 10, 0xe4000000u | 200 << 10 | 300,
                     0xe5000000u | 7 << 11 | 3})
    gpu_gp0(w);
  struct Case {
    uint32_t x, w;
  } cases[] = {{8, 64}, {0, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    rec.calls.clear();
    rect(c.x, 4, c.w, 2);
    guest_call(tamain_80086ce0, {kRect, 0x10, 0x20, 0x30});
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].kind, RecCall::kRect);  // at the absolute position
    EXPECT_EQ(rec.calls[0].x, int(c.x));
    EXPECT_EQ(rec.calls[0].y, 4);
    EXPECT_EQ(rec.calls[0].w, int(c.w));
    // Eight words, then a link to 0x0b5fd8, which is the fill packet's address + 40: the restoring
    // packet checked below.
    EXPECT_EQ(lw(kFillPacket), 0x080b5fd8u);
    EXPECT_EQ(lw(kFillPacket + 4), 0xe3000000u);
    EXPECT_EQ(lw(kFillPacket + 8), 0xe4ffffffu);
    EXPECT_EQ(lw(kFillPacket + 12), 0xe5000000u);
    EXPECT_EQ(lw(kFillPacket + 24), 0x60302010u);
    EXPECT_EQ(lw(kFillPacket + 40), 0x03ffffffu);
    // The restored values equal the words sent at the start of the test, so they come from the
    // GPU's state before the fill.
    EXPECT_EQ(lw(kFillPacket + 44), 0xe3000000u | 5 << 10 | 10);
    EXPECT_EQ(lw(kFillPacket + 48), 0xe4000000u | 200 << 10 | 300);
    EXPECT_EQ(lw(kFillPacket + 52), 0xe5000000u | 7 << 11 | 3);
    EXPECT_EQ(guest_call(tamain_800888b8, {3}).v0, 5u << 10 | 10);  // put back
    EXPECT_EQ(guest_call(tamain_800888b8, {5}).v0, 7u << 11 | 3);
  }
}

// The largest fill is one less than the VRAM each way, 1,023 by 511. A request for the full width
// of 1,024 thus ends up in the rectangle form. A negative width becomes 0, which is a multiple of
// 64 and keeps the fill form.
TEST_F(GpuVramTest, TheFillClampsItsSizeBelowTheVramsAndStoresItBack) {
  struct Case {
    int16_t w, h;
    uint16_t cw, ch;
    uint32_t tag;  // 1,023 is off the columns: the rectangle form
  } cases[] = {{1024, 8, 1023, 8, 0x080b5fd8},
               {2000, 600, 1023, 511, 0x080b5fd8},
               {-5, 4, 0, 4, 0x05ffffff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    rect(0, 0, uint16_t(c.w), uint16_t(c.h));
    guest_call(tamain_8008810c, {kRect, 0});
    EXPECT_EQ(lhu(kRect + 4), c.cw);
    EXPECT_EQ(lhu(kRect + 6), c.ch);
    EXPECT_EQ(lw(kFillPacket), c.tag);
  }
}

// Bits 24 to 30 of the colour are dropped, so 0x7fffffff fills with 0xffffff. The call without bit
// 31 has to come first, because bit 10 stays set in the status once a fill has set it.
TEST_F(GpuVramTest, ColourBit31AllowsDrawingIntoTheDisplayedArea) {
  rect(0, 0, 64, 1);
  guest_call(tamain_8008810c, {kRect, 0x7fffffff});
  EXPECT_EQ(lw(kFillPacket + 8) & 0x400, 0u);
  EXPECT_EQ(lw(kFillPacket + 12), 0x02ffffffu);
  guest_call(tamain_8008810c, {kRect, 0x80000000});
  EXPECT_EQ(lw(kFillPacket + 8) & 0x400, 0x400u);
  // The mode word keeps the status's bits, and the fill's own mode word set bit 10 there.
  EXPECT_TRUE(gpu_status() & 0x400);
  guest_call(tamain_8008810c, {kRect, 0});
  EXPECT_EQ(lw(kFillPacket + 8) & 0x400, 0x400u);
}

// 64 x 4 pixels are 256 half-words, or 128 words, which divide evenly into blocks of 16.
TEST_F(GpuVramTest, AnUploadOf64By4GoesWhollyByDma) {
  std::vector<uint16_t> px = plant_pixels(64 * 4);
  rect(128, 8, 64, 4);
  EXPECT_EQ(guest_call(tamain_80086e08, {kRect, kPixels}).v0, 0u);
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, RecCall::kWrite);
  EXPECT_EQ(rec.calls[0].x, 128);
  EXPECT_EQ(rec.calls[0].w, 64);
  EXPECT_EQ(rec.calls[0].pixels, px);
  // 128 words: 8 blocks of 16 from the first pixel, none through the port.
  EXPECT_EQ(lw(kDma2Address), (kPixels & 0xffffff) + 512);
  EXPECT_EQ(lw(kDma2Block), 16u);
  EXPECT_EQ(lw(kDma2Control), 0x00000201u);  // block mode, from RAM, done
}

// Nine pixels round up to five words, fewer than one block of 16. Ten are planted so that the last
// word is defined, and the GPU discards the extra one.
TEST_F(GpuVramTest, AnUploadOf3By3GoesThroughThePortAlone) {
  std::vector<uint16_t> px = plant_pixels(10);  // 5 words: the last half-word extra
  rect(0, 0, 3, 3);
  // A marker in the address register: a DMA transfer would overwrite it.
  sw(kDma2Address, 0x1234);
  EXPECT_EQ(guest_call(tamain_80086e08, {kRect, kPixels}).v0, 0u);
  ASSERT_EQ(rec.calls.size(), 1u);
  px.resize(9);
  EXPECT_EQ(rec.calls[0].pixels, px);
  EXPECT_EQ(lw(kDma2Address), 0x1234u);  // no DMA
}

// Transfers clamp to the full 1,024, not to 1,023 as the fill does. The request still returns 0
// although nothing is sent; the routines called directly in the next test return -1 for an empty
// rectangle.
TEST_F(GpuVramTest, AnUploadRunAtOnceLeavesTheCallersRectangleClamped) {
  plant_pixels(16);
  rect(0, 0, 4000, 0xfff0);  // width beyond the VRAM, height negative
  EXPECT_EQ(guest_call(tamain_80086e08, {kRect, kPixels}).v0, 0u);
  EXPECT_EQ(lhu(kRect + 4), 1024u);
  EXPECT_EQ(lhu(kRect + 6), 0u);
  EXPECT_TRUE(rec.calls.empty());  // nothing to send
}

TEST_F(GpuVramTest, AnEmptyTransferReturnsMinusOneAndSendsNothing) {
  // 0x8000 is negative as a signed half-word, so it counts as empty just like 0.
  for (uint32_t w : {0u, 0x8000u}) {
    rect(0, 0, w, 4);
    EXPECT_EQ(guest_call(tamain_8008833c, {kRect, kPixels}).v0, 0xffffffffu);
    EXPECT_EQ(guest_call(tamain_80088578, {kRect, kBack}).v0, 0xffffffffu);
  }
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(GpuVramTest, ADownloadBringsThePixelsBack) {
  // Width 3 makes 6 words, less than a block, and width 64 makes 128 words, so both the port and
  // the DMA path are covered.
  for (uint32_t w : {3u, 64u}) {
    SCOPED_TRACE(w);
    std::vector<uint16_t> px = plant_pixels(w * 4);
    rect(64, 32, w, 4);
    guest_call(tamain_80086e08, {kRect, kPixels});
    // The marker fills the buffer first, so pixels left from the previous width can't pass for
    // downloaded ones.
    for (uint32_t i = 0; i < w * 4 + 2; ++i) sh(kBack + 2 * i, 0xdead);
    rect(64, 32, w, 4);
    EXPECT_EQ(guest_call(tamain_80086e68, {kRect, kBack}).v0, 0u);
    std::vector<uint16_t> back(w * 4);
    // The mask turns the guest address into an offset within the 2 MB of RAM: 0x80108000 becomes
    // 0x108000.
    std::memcpy(back.data(), g_ram + (kBack & 0x1fffff), 2 * back.size());
    EXPECT_EQ(back, px);
  }
}

// Bit 26 of the status means ready for commands, and bit 27 means pixels are ready to be read.
// With bit 27 clear the download polls through the time-out check, then returns -1 with the buffer
// untouched.
TEST_F(GpuVramTest, ADownloadWaitsForTheDataToBeReady) {
  rect(0, 0, 2, 2);
  sw(kGpuControlCell, kFakeWord);  // both ports stood in for by RAM words
  sw(kGpuDataCell, kFakeWord + 4);
  sw(kBack, 0xdeadbeef);
  sw(kFakeWord, 0x04000000);  // ready for commands, never with data: the wait gives up
  {
    StandIn check(TA_SLOT(tamain_800890dc), [](CPU* cpu) { tamain_800890dc(cpu); });
    EXPECT_EQ(guest_call(tamain_80088578, {kRect, kBack}).v0, 0xffffffffu);
    EXPECT_EQ(check.calls().size(), 0xf0002u);
    EXPECT_EQ(lw(kBack), 0xdeadbeefu);
  }
  // With the data ready the two words are read.
  StandIn ready(TA_SLOT(tamain_800890dc), [](CPU* cpu) {
    // The first check makes the status ready and reports no time-out, so one poll is enough. Both
    // words of the 2 x 2 rectangle come from the same RAM word and are equal.
    sw(kFakeWord, 0x0c000000);
    sw(kFakeWord + 4, 0x12345678);
    cpu->v0() = 0;
  });
  sw(kFakeWord, 0x04000000);
  EXPECT_EQ(guest_call(tamain_80088578, {kRect, kBack}).v0, 0u);
  EXPECT_EQ(ready.calls().size(), 1u);
  EXPECT_EQ(lw(kBack), 0x12345678u);
  EXPECT_EQ(lw(kBack + 4), 0x12345678u);
}

// A rectangle may touch the VRAM's edge but not cross it: 1000 + 25 = 1,025 and 500 + 13 = 513 are
// bad, while 1,024 x 512 from the origin is good. Zero sizes and negative positions are bad too.
TEST_F(GpuVramTest, ARectangleIsReportedAtLevelOneOnlyWhenBad) {
  sb(kGpuState + 2, 1);
  struct Case {
    int16_t x, y, w, h;
    bool bad;
  } cases[] = {
      {0, 0, 1024, 512, false}, {10, 20, 30, 40, false}, {0, 0, 1025, 1, true},
      {1000, 0, 25, 1, true},   {0, 513, 1, 1, true},    {0, 500, 1, 13, true},
      {0, 0, 0, 1, true},       {-1, 0, 1, 1, true},     {0, -1, 1, 1, true},
      {0, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    print_.emplace(kPrintAt);
    rect(uint16_t(c.x), uint16_t(c.y), uint16_t(c.w), uint16_t(c.h));
    guest_call(tamain_80086bc4, {0x8008f030, kRect});
    ASSERT_EQ(print_->calls().size(), c.bad ? 2u : 0u);
    if (!c.bad) continue;
    const auto& calls = print_->calls();
    EXPECT_EQ(calls[0][0], 0x8008eff4u);
    EXPECT_EQ(calls[0][1], 0x8008f030u);
    EXPECT_EQ(calls[1][0], 0x8008f000u);
    // Fields are printed as signed values, so -1 arrives as 0xffffffff rather than 0xffff.
    EXPECT_EQ(calls[1][1], uint32_t(int32_t(c.x)));
    EXPECT_EQ(calls[1][2], uint32_t(int32_t(c.y)));
    EXPECT_EQ(calls[1][3], uint32_t(int32_t(c.w)));
    EXPECT_EQ(calls[1][4], uint32_t(int32_t(c.h)));  // on the stack
  }
}

// At level 2 even a good rectangle is printed, in two calls: the request's name, then the four
// fields. Three requests make six calls, and level 3 adds none.
TEST_F(GpuVramTest, EveryRequestIsTracedAtLevelTwoAndNoneAtThree) {
  rect(0, 0, 64, 2);
  sb(kGpuState + 2, 2);
  guest_call(tamain_80086ce0, {kRect, 0, 0, 0});
  guest_call(tamain_80086e08, {kRect, kPixels});
  guest_call(tamain_80086e68, {kRect, kBack});
  const uint32_t names[] = {0x8008f018, 0x8008f030, 0x8008f03c};
  ASSERT_EQ(print_->calls().size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(print_->calls()[2 * i][0], 0x8008f014u);
    EXPECT_EQ(print_->calls()[2 * i][1], names[i]);
    EXPECT_EQ(print_->calls()[2 * i + 1][0], 0x8008f000u);
  }
  sb(kGpuState + 2, 3);
  guest_call(tamain_80086e08, {kRect, kPixels});
  EXPECT_EQ(print_->calls().size(), 6u);
}

TEST_F(GpuVramTest, AQueuedRequestWorksOnItsOwnCopyOfTheRectangle) {
  plant_pixels(4);
  rect(0, 0, 2000, 2);
  // Channel 2's control is read from a RAM word with the busy bit set, so the request waits and
  // the call returns 1, the number waiting.
  sw(kDma2ControlCell, kFakeWord);
  sw(kFakeWord, 0x01000000);
  EXPECT_EQ(guest_call(tamain_80086e08, {kRect, kPixels}).v0, 1u);
  rect(0, 0, 9, 9);  // the caller may reuse its record once queued
  sw(kDma2ControlCell, kDma2Control);  // the transfer ends: the channel is idle
  guest_call(tamain_80088bbc);
  // The copied rectangle starts 12 bytes into the queue entry, and its width is 4 bytes further
  // on. The clamp lands there when the request runs, so the caller's 9 stays.
  EXPECT_EQ(lhu(kQueueEntries + 12 + 4), 1024u);  // the copy was clamped
  EXPECT_EQ(lhu(kRect + 4), 9u);
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].w, 1024);
  EXPECT_EQ(rec.calls[0].h, 2);
}

// The control port gives the status when read, so the library keeps each word's low byte in a
// table indexed by its command: 0x03000001 stores 1 at index 3.
TEST_F(GpuVramTest, ControlWordsKeepTheirLowByteByCommand) {
  EXPECT_EQ(guest_call(tamain_800887f8, {0x03000001}).v0, 3u);
  EXPECT_EQ(lbu(kControlBytes + 3), 1u);
  EXPECT_EQ(guest_call(tamain_8008881c, {3}).v0, 1u);
  EXPECT_TRUE(gpu_status() & (1u << 23));  // the display went off
  EXPECT_EQ(guest_call(tamain_80088014).v0, gpu_status());
  EXPECT_EQ(guest_call(tamain_800888b8, {7}).v0, 2u);
}

// A count of 0 sends nothing and still returns 0. The three words form one fill, 64 wide and 1
// high.
TEST_F(GpuVramTest, WordsSentThroughThePortReachTheGpu) {
  const uint32_t fill[] = {0x02000000, 0x00000000, 0x00010040};
  put_bytes(kPixels, fill, sizeof fill);
  EXPECT_EQ(guest_call(tamain_80088830, {kPixels, 0}).v0, 0u);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(guest_call(tamain_80088830, {kPixels, 3}).v0, 0u);
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, RecCall::kFill);
  EXPECT_EQ((gpu_status() >> 29) & 3, 0u);  // DMA direction off
}

}  // namespace
