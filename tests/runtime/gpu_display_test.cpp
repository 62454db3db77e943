// GP1 display control, the status word, GPUREAD and the vertical blank.
#include "tests/runtime/gpu_recorder.h"

namespace {

using DisplayTest = GpuTest;

// Every field is dirtied first, so a reset that skipped one would show. In 0x14802000 the page,
// mask, mode and direction bits are 0 again, and bit 23 is 1: the display is off.
TEST_F(DisplayTest, StatusAfterReset) {
  send({0xE1000FFF, 0xE6000003});
  gpu_gp1(0x08000077);
  gpu_gp1(0x03000000);
  gpu_gp1(0x04000002);
  gpu_gp1(0x00000000);
  EXPECT_EQ(gpu_status(), 0x14802000u);
  EXPECT_EQ(gpu_read(4), 0x14802000u);
}

TEST_F(DisplayTest, StatusFields) {
  send({0xE1000A5C, 0xE6000002});
  gpu_gp1(0x08000071);  // 320, 368 bit, 24-bit, interlace, bit 6
  gpu_gp1(0x03000000);  // display on
  uint32_t s = gpu_status();
  // The low 11 bits of E1 land unchanged (0xA5C & 0x7FF = 0x25C); its bit 11 moves to status bit
  // 15.
  EXPECT_EQ(s & 0x7FF, 0x25Cu);
  EXPECT_EQ((s >> 11) & 1, 0u);
  EXPECT_EQ((s >> 12) & 1, 1u);
  EXPECT_EQ((s >> 15) & 1, 1u);  // texture disable of the page
  EXPECT_EQ((s >> 16) & 1, 1u);
  // Mode bits 0-5 sit at 17-22 (0x71 & 0x3F = 0x31), while mode bit 6 goes apart, to bit 16.
  EXPECT_EQ((s >> 17) & 0x3F, 0x31u);
  EXPECT_EQ((s >> 23) & 1, 0u);
  gpu_gp1(0x03000001);
  EXPECT_EQ((gpu_status() >> 23) & 1, 1u);
}

TEST_F(DisplayTest, DmaRequestFollowsTheDirection) {
  struct Case {
    uint32_t dir;
    bool readback;
    uint32_t bit25;
  } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 1}, {3, false, 0}, {3, true, 1},
               {0, true, 0}};
  for (const Case& c : cases) {
    // Drops the read-back an earlier case left pending; without this it would carry over into the
    // next case.
    gpu_gp1(0x01000000);
    gpu_gp1(0x04000000 | c.dir);
    if (c.readback) send({0xC0000000, 0, 0x00010002});
    uint32_t s = gpu_status();
    EXPECT_EQ((s >> 25) & 1, c.bit25) << c.dir;
    EXPECT_EQ((s >> 29) & 3, c.dir);
  }
}

// The offsets come back as raw 11-bit fields, not sign-extended: y -2 and x -3 give 0x3FF7FD. The
// 0x1F000004 case shows that the whole range 0x10-0x1F asks for information.
TEST_F(DisplayTest, InformationRequests) {
  send({0xE2012345, 0xE3000000 | (9 << 10) | 8, 0xE4000000 | (300 << 10) | 400,
        0xE5000000 | ((uint32_t(-2) & 0x7FF) << 11) | (uint32_t(-3) & 0x7FF)});
  struct Case {
    uint32_t gp1;
    uint32_t value;
  } cases[] = {
      {0x10000007, 2},
      {0x10000002, 0x12345},
      {0x10000003, (9 << 10) | 8},
      {0x1F000004, (300 << 10) | 400},
      {0x10000005, ((uint32_t(-2) << 11) & 0x3FF800) | (uint32_t(-3) & 0x7FF)},
  };
  for (const Case& c : cases) {
    gpu_gp1(c.gp1);
    EXPECT_EQ(gpu_gpuread(), c.value) << std::hex << c.gp1;
    EXPECT_EQ(gpu_read(0), c.value);
  }
  gpu_gp1(0x10000007);
  gpu_gp1(0x10000006);  // leaves the latch
  gpu_gp1(0x10000000);
  EXPECT_EQ(gpu_gpuread(), 2u);
}

TEST_F(DisplayTest, ValuesWithBit29AreDropped) {
  gpu_gp1(0x23000000);  // would turn the display on
  // Bit 23 is 1 while the display is off, so a command taken as 0x03 would have cleared it.
  EXPECT_EQ((gpu_status() >> 23) & 1, 1u);
}

TEST_F(DisplayTest, TwoPixelReadBackTakesOneWord) {
  // Two 16-bit pixels fill one word, so this single read both returns the data and ends the
  // read-back.
  send({0xA0000000, 0, 0x00010002, 0x87654321});
  send({0xC0000000, 0, 0x00010002});
  EXPECT_TRUE(gpu_status() & (1u << 27));
  EXPECT_EQ(gpu_gpuread(), 0x87654321u);
  EXPECT_FALSE(gpu_status() & (1u << 27));
  gpu_gp1(0x10000007);
  EXPECT_EQ(gpu_gpuread(), 2u);  // the latch again
}

TEST_F(DisplayTest, ResetEndsAReadBack) {
  send({0xC0000000, 0, 0x00020002});
  gpu_gp1(0x01000000);
  EXPECT_FALSE(gpu_status() & (1u << 27));
}

TEST_F(DisplayTest, VblankHandsTheDisplayedArea) {
  // The start has x in the low ten bits and y from bit 10; x loses its lowest bit, so 513 becomes
  // 512.
  gpu_gp1(0x05000000 | (100 << 10) | 513);  // x even
  gpu_gp1(0x03000000);
  gpu_gp1(0x08000001);
  gpu_vblank();
  ASSERT_EQ(rec->shown.size(), 1u);
  const DisplayInfo& d = rec->shown[0];
  EXPECT_EQ(d.x, 512);
  EXPECT_EQ(d.y, 100);
  EXPECT_EQ(d.w, 320);
  EXPECT_EQ(d.h, 240);  // 16 .. 256 is 240 lines
  EXPECT_EQ(d.enabled, 1);
  EXPECT_EQ(d.is_24bit, 0);
  EXPECT_EQ(g_last_display.x, 512);
  EXPECT_TRUE(gpu_status() & 0x80000000u);  // odd field
  gpu_vblank();
  EXPECT_FALSE(gpu_status() & 0x80000000u);
}

TEST_F(DisplayTest, DisplaySizes) {
  struct Case {
    uint32_t mode, v_start, v_end;
    int w, h;
    uint8_t is_24bit, interlaced;
  } cases[] = {
      {0x00, 16, 256, 256, 240, 0, 0},  {0x01, 16, 256, 320, 240, 0, 0},
      {0x02, 16, 256, 512, 240, 0, 0},  {0x03, 16, 256, 640, 240, 0, 0},
      {0x43, 16, 256, 368, 240, 0, 0},  {0x11, 16, 256, 320, 240, 1, 0},
      {0x01, 100, 100, 320, 240, 0, 0}, {0x01, 200, 100, 320, 240, 0, 0},
      {0x01, 10, 310, 320, 256, 0, 0},  {0x27, 10, 310, 640, 512, 0, 1},
      {0x23, 10, 310, 640, 256, 0, 1},  {0x07, 10, 310, 640, 256, 0, 0},
      {0x25, 16, 256, 320, 480, 0, 1},
  };
  // An empty or reversed range falls back to 240 lines, and 10 .. 310 (300 lines) is capped at
  // 256. The height doubles only when mode bits 2 and 5 are both set: 0x27 gives 512, but 0x23 and
  // 0x07 stay at 256.
  for (const Case& c : cases) {
    gpu_gp1(0x08000000 | c.mode);
    gpu_gp1(0x07000000 | (c.v_end << 10) | c.v_start);
    gpu_vblank();
    const DisplayInfo& d = rec->shown.back();
    EXPECT_EQ(d.w, c.w) << c.mode;
    EXPECT_EQ(d.h, c.h) << c.mode << " " << c.v_start << " " << c.v_end;
    EXPECT_EQ(d.is_24bit, c.is_24bit);
    EXPECT_EQ(d.interlaced, c.interlaced);
  }
}

TEST_F(DisplayTest, ListEndReachesTheBackEnd) {
  gpu_list_end();
  EXPECT_EQ(rec->list_ends, 1);
}

TEST_F(DisplayTest, PortsRouteByOffset) {
  // Offset 4 writes GP1 and reads the status; offset 0 writes GP0, here the mask setting seen in
  // status bit 11.
  gpu_write(4, 0x03000000);
  EXPECT_EQ((gpu_read(4) >> 23) & 1, 0u);
  gpu_write(0, 0xE6000001);
  EXPECT_EQ((gpu_read(4) >> 11) & 1, 1u);
}

TEST(GpuInit, KeepsAnInstalledBackEnd) {
  // The back end is a global, so it is put back at the end; otherwise later code would hold a
  // pointer to the local recorder.
  Renderer* saved = g_renderer;
  Recorder r;
  g_renderer = &r;
  gpu_init();
  EXPECT_EQ(g_renderer, &r);
  g_renderer = nullptr;
  gpu_init();
  ASSERT_NE(g_renderer, nullptr);
  EXPECT_NE(g_renderer, &r);
  // With none installed, gpu_init made this one on the heap, and the test has to free it before
  // restoring the saved pointer.
  delete g_renderer;
  g_renderer = saved;
}

}  // namespace
