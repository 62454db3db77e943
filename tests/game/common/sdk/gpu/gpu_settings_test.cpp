// Drawing and display settings on tamain's cells: the packets and control
// words they give, with the run time's GPU taking them.
#include "gpu_settings_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

namespace {

// Checks which packets and control words the drawing and display calls build from a caller's
// record, with one block of RAM serving as either kind. A typical test fills the record through a
// defaults call, overwrites single fields by byte offset, hands it to the put and reads the
// result. Drawing results sit in the record itself as a packet, while display results are control
// words caught by the tap on slot 4 of the driver table. The library also remembers the last
// record put, so display tests switch the display off between cases to make it forget.
constexpr uint32_t kSetup = 0x80105000;  // a caller's DrawSetup or DisplaySetup

// The reset gives type 1, 1,024 x 512, so the clamps below come out at 1,023 and 511.
class GpuSettingsTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    reset_library();
  }
  void draw_defaults(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    EXPECT_EQ(guest_call(tamain_800898e0, {kSetup, x, y, w, h}).v0, kSetup);
  }
  void display_defaults(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    EXPECT_EQ(guest_call(tamain_80089994, {kSetup, x, y, w, h}).v0, kSetup);
  }
  // The packet lies inside the 92-byte record from byte 28: word 0 is the list tag, with the word
  // count in its top byte, and the GPU words follow.
  uint32_t packet(uint32_t n) { return lw(kSetup + 28 + 4 * n); }
};

// The limit depends on the video mode: 256 lines in mode 0 and 288 in modes 1 and 2. A taller
// area, such as 257 in mode 0, gets 0 in byte 23.
TEST_F(GpuSettingsTest, DrawDefaultsAllowTheDisplayedAreaWhenTheHeightFitsAField) {
  struct Case {
    uint32_t video, height, on_display;
  } cases[] = {{0, 240, 1}, {0, 256, 1}, {0, 257, 0}, {0, 480, 0},
               {1, 288, 1}, {1, 289, 0}, {2, 288, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.video << " " << c.height);
    // The 0xee filling shows that each field below is written even when its default is zero, and
    // that the write stops at byte 28.
    for (uint32_t i = 0; i < 92; ++i) sb(kSetup + i, 0xee);
    sw(kVideoMode, c.video);
    draw_defaults(16, 8, 320, c.height);
    EXPECT_EQ(lbu(kSetup + 23), c.on_display);
    EXPECT_EQ(lw(kSetup + 0), 0x00080010u);
    EXPECT_EQ(lw(kSetup + 4), (c.height << 16) | 320);
    EXPECT_EQ(lw(kSetup + 8), 0x00080010u);  // the offset at the area
    EXPECT_EQ(lw(kSetup + 12), 0u);          // no texture window
    EXPECT_EQ(lw(kSetup + 16), 0u);
    EXPECT_EQ(lhu(kSetup + 20), 10u);
    EXPECT_EQ(lbu(kSetup + 22), 1u);
    EXPECT_EQ(lw(kSetup + 24), 0u);          // no background, colour 0
    EXPECT_EQ(lw(kSetup + 28), 0xeeeeeeeeu); // the packet area untouched
  }
}

TEST_F(GpuSettingsTest, ThePutSendsThePacketAndKeepsACopy) {
  draw_defaults(0, 0, 320, 240);
  // The offset is moved away from the area's corner, so a put that took the area's position for it
  // would give 0 in packet word 3.
  sh(kSetup + 8, 160), sh(kSetup + 10, 120);
  EXPECT_EQ(guest_call(tamain_800871c0, {kSetup}).v0, kSetup);
  // Six words follow the tag, and the link 0xffffff ends the list.
  EXPECT_EQ(packet(0), 0x06ffffffu);
  EXPECT_EQ(packet(1), 0xe3000000u);
  // Corners are inclusive: 0 + 320 - 1 = 319 and 0 + 240 - 1 = 239. The corner's y starts at bit
  // 10, the offset's y at bit 11.
  EXPECT_EQ(packet(2), 0xe4000000u | 239 << 10 | 319);
  EXPECT_EQ(packet(3), 0xe5000000u | 120 << 11 | 160);
  EXPECT_EQ(packet(4), 0xe100060au);  // page 10, dither, the displayed area
  EXPECT_EQ(packet(5), 0xe2000000u);
  EXPECT_EQ(packet(6), 0xe6000000u);
  // The copy is taken with the packet already built, since all 92 bytes match, the packet area
  // included.
  EXPECT_EQ(get_bytes(kGpuState + 16, 92), get_bytes(kSetup, 92));
  // The GPU took them.
  EXPECT_EQ(guest_call(tamain_800888b8, {4}).v0, 239u << 10 | 319);
  // Reading back from the GPU shows that the packet was executed as well as built.
  EXPECT_EQ(guest_call(tamain_800888b8, {5}).v0, 120u << 11 | 160);
  EXPECT_EQ(gpu_status() & 0x7ff, 0x60au);
}

// The GPU's fill works in absolute VRAM positions and ignores the drawing offset, while a drawn
// rectangle has the offset added. The put therefore subtracts the offset in the second form. Both
// x and width must be multiples of 64 for the fill: 8 fails by its x, 300 by its width.
TEST_F(GpuSettingsTest, ABackgroundFillsOnWholeColumnsElseDrawsRelativeToTheOffset) {
  struct Case {
    int16_t x, w;
    uint32_t command, word0;
  } cases[] = {
      {0, 320, 0x02000000, 0x00040000},   // the fill at the absolute position
      {64, 128, 0x02000000, 0x00040040},
      {8, 320, 0x60000000, 0x0001fffe},   // (8 - 10, 4 - 3) from the offset
      {0, 300, 0x60000000, 0x0001fff6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    draw_defaults(uint16_t(c.x), 4, uint16_t(c.w), 200);
    sh(kSetup + 8, 10), sh(kSetup + 10, 3);
    sb(kSetup + 24, 1);
    sb(kSetup + 25, 0x11), sb(kSetup + 26, 0x22), sb(kSetup + 27, 0x33);
    guest_call(tamain_800871c0, {kSetup});
    // The background adds three words (command with colour, position, size) to the six settings,
    // hence nine.
    EXPECT_EQ(packet(0), 0x09ffffffu);
    EXPECT_EQ(packet(7), c.command | 0x332211);
    EXPECT_EQ(packet(8), c.word0);
    EXPECT_EQ(packet(9), (200u << 16) | uint32_t(c.w));
    EXPECT_EQ(lhu(kSetup + 4), uint32_t(c.w));  // the record keeps its own size
  }
}

// The area ends at 1000 + 2000 - 1 = 2,999 and 500 + 100 - 1 = 599, beyond the VRAM both ways.
TEST_F(GpuSettingsTest, TheBackgroundAndTheCornersStayInsideTheVram) {
  draw_defaults(1000, 500, 2000, 100);
  sb(kSetup + 24, 1);
  guest_call(tamain_800871c0, {kSetup});
  EXPECT_EQ(packet(2), 0xe4000000u | 511 << 10 | 1023);  // (2,999, 599) clamped
  EXPECT_EQ(packet(9), (100u << 16) | 1023);             // width W - 1
  struct Case {
    int32_t x, y;
    uint32_t word;
  } cases[] = {{-5, 600, 0xe3000000u | 511 << 10}, {1024, 0, 0xe3000000u | 1023},
               {0x12345, 7, 0xe3000000u | 7 << 10 | 1023}};  // x taken as 0x2345
  for (const Case& c : cases) EXPECT_EQ(guest_call(tamain_80087e48, {uint32_t(c.x), uint32_t(c.y)}).v0, c.word);
  // Coordinates are signed 16-bit values: 0xffff is -1 and clamps to 0, where an unsigned reading
  // would have given 1,023.
  EXPECT_EQ(guest_call(tamain_80087ee0, {0xffff, 0x1ff}).v0, 0xe4000000u | 511 << 10);
}

// Arguments wider than their field are masked so that they can't spill into a neighbour. The page
// keeps the bits of 0x9ff, leaving bits 9 and 10 to the dither and displayed-area flags, and a
// flag of 7 counts as 1. Offsets keep 11 bits, so -3 becomes 0x7fd.
TEST_F(GpuSettingsTest, TheWordBuildersPackTheirFields) {
  EXPECT_EQ(guest_call(tamain_80087e28, {1, 0, 0xffff}).v0, 0xe10009ffu | 0x400);
  EXPECT_EQ(guest_call(tamain_80087e28, {0, 7, 0x0a}).v0, 0xe100020au);
  EXPECT_EQ(guest_call(tamain_80087f78, {0xfff, 0xfffff}).v0, 0xe5000000u + 0x3ff800 + 0x7ff);
  EXPECT_EQ(guest_call(tamain_80087f78, {(uint32_t)-3, 2}).v0, 0xe5000000u + (2 << 11) + 0x7fd);
  // A window size becomes a mask in units of 8: 64 gives (-64 & 0xff) >> 3 = 0x18, and 8 gives
  // 0x1f. Positions keep their low 8 bits, so 0x108 counts as 8, which is unit 1. A null pointer
  // gives the word 0 instead of a command.
  const uint16_t window[][4] = {{0, 0, 64, 64}, {0x108, 0x10, 8, 16}, {0, 0, 0, 0}};
  const uint32_t words[] = {0xe2000318, 0xe2000000 | 2 << 15 | 1 << 10 | 0x1e << 5 | 0x1f, 0xe2000000};
  for (int i = 0; i < 3; ++i) {
    put_bytes(kSetup, window[i], 8);
    EXPECT_EQ(guest_call(tamain_80087f94, {kSetup}).v0, words[i]) << i;
  }
  EXPECT_EQ(guest_call(tamain_80087f94, {0}).v0, 0u);
}

TEST_F(GpuSettingsTest, ThePutTracesAtLevelTwo) {
  draw_defaults(0, 0, 64, 64);
  sb(kGpuState + 2, 2);
  guest_call(tamain_800871c0, {kSetup});
  ASSERT_EQ(print_->calls().size(), 1u);
  EXPECT_EQ(print_->calls()[0][0], 0x8008f098u);
  EXPECT_EQ(print_->calls()[0][1], kSetup);
}

TEST_F(GpuSettingsTest, DisplayPutSendsStartRangesAndMode) {
  tap_control();
  struct Case {
    uint32_t video;
    uint16_t height;
    uint8_t interlace;
    std::vector<uint32_t> words;
    uint8_t video_byte;
  } cases[] = {
      {0, 240, 0, {0x05000000, 0x06c60260, 0x07040010, 0x08000001}, 0},
      {1, 240, 0, {0x05000000, 0x06c60260, 0x07040c13, 0x08000009}, 1},  // vs 19, ve 259
      {0, 480, 1, {0x05000000, 0x06c60260, 0x07040010, 0x08000025}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    control_tap_.emplace(kControlTapAt, [](CPU* cpu) { tamain_800887f8(cpu); });
    guest_call(tamain_80086ac4, {0});  // forget the last put
    // A fresh tap drops the display-off word just sent, so the list holds the put's words alone.
    // The tap still calls the real routine, which the GPU state depends on.
    control_tap_.emplace(kControlTapAt, [](CPU* cpu) { tamain_800887f8(cpu); });
    sw(kVideoMode, c.video);
    display_defaults(0, 0, 320, c.height);
    sb(kSetup + 16, c.interlace);
    EXPECT_EQ(guest_call(tamain_8008738c, {kSetup}).v0, kSetup);
    EXPECT_EQ(control_words(), c.words);
    // The put writes the video mode into the caller's record, and the remembered copy includes it.
    EXPECT_EQ(lbu(kSetup + 18), c.video_byte);
    EXPECT_EQ(get_bytes(kGpuState + 108, 20), get_bytes(kSetup, 20));
  }
}

// The start goes out on each put, whereas the ranges and the mode are sent when they differ from
// the remembered record. The word counts run 4, 5, 8, 9 and 13.
TEST_F(GpuSettingsTest, AnUnchangedPutSendsOnlyTheStartUntilTheDisplayGoesOff) {
  tap_control();
  display_defaults(0, 256, 320, 240);
  guest_call(tamain_8008738c, {kSetup});
  EXPECT_EQ(control_words().size(), 4u);
  EXPECT_EQ(control_words()[0], 0x05000000u | 256 << 10);
  guest_call(tamain_8008738c, {kSetup});
  EXPECT_EQ(control_words().size(), 5u);  // the start alone
  EXPECT_EQ(control_words()[4], 0x05000000u | 256 << 10);
  sh(kSetup + 8, 2);  // a new screen x: the ranges again, not the mode
  guest_call(tamain_8008738c, {kSetup});
  EXPECT_EQ(control_words().size(), 8u);
  // One step of screen x is 10 units: 608 + 2 * 10 = 628, and the right end moves along to 3,188.
  EXPECT_EQ(control_words()[6], 0x06000000u | 628 | (3188u << 12));
  guest_call(tamain_80086ac4, {0});
  EXPECT_EQ(control_words().back(), 0x03000001u);
  // Switching off fills the remembered 20 bytes with 0xff, so the next put finds everything
  // changed.
  for (uint32_t i = 108; i < 128; ++i) EXPECT_EQ(lbu(kGpuState + i), 0xffu);
  guest_call(tamain_8008738c, {kSetup});
  EXPECT_EQ(control_words().size(), 13u);  // all four again
  guest_call(tamain_80086ac4, {5});
  EXPECT_EQ(control_words().back(), 0x03000000u);
  EXPECT_EQ(lbu(kControlBytes + 3), 0u);
  EXPECT_FALSE(gpu_status() & (1u << 23));  // the display is on
}

// Left is 608 + 10 * x and right adds 10 * w, with a width of 0 standing for 256 and a height of 0
// for 240. The right edge wins over the least width: x = 300 gives 3,608, cut to 3,290, and the
// right end stays at 3,290 rather than 3,370.
TEST_F(GpuSettingsTest, TheScreenRangesAreClamped) {
  tap_control();
  struct Case {
    int16_t x, y, w, h;
    uint32_t video, hs, he, vs, ve;
  } cases[] = {
      {-20, 0, 0, 0, 0, 500, 2968, 16, 256},   // he from the unclamped 408
      {300, 0, 0, 0, 0, 3290, 3290, 16, 256},  // hs beyond the right edge; he at least hs + 80
      {0, -10, 0, 0, 0, 608, 3168, 16, 246},   // vs at its least, ve from the unclamped 6
      {0, 0, 5, 1, 0, 608, 688, 16, 18},       // ve at least vs + 2; he at least hs + 80
      {0, 250, 0, 0, 0, 608, 3168, 256, 258},  // limits 256, 258 in video mode 0
      {0, 300, 0, 0, 1, 608, 3168, 310, 312},  // 310, 312 in video mode 1
      {10, 0, 100, 300, 1, 708, 1708, 19, 312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    guest_call(tamain_80086ac4, {0});
    control_tap_.emplace(kControlTapAt, [](CPU* cpu) { tamain_800887f8(cpu); });
    sw(kVideoMode, c.video);
    display_defaults(0, 0, 320, 240);
    sh(kSetup + 8, uint16_t(c.x)), sh(kSetup + 10, uint16_t(c.y));
    sh(kSetup + 12, uint16_t(c.w)), sh(kSetup + 14, uint16_t(c.h));
    guest_call(tamain_8008738c, {kSetup});
    ASSERT_EQ(control_words().size(), 4u);
    EXPECT_EQ(control_words()[1], 0x06000000u | c.hs | (c.he << 12));
    EXPECT_EQ(control_words()[2], 0x07000000u | c.vs | (c.ve << 10));
  }
}

// The width picks the nearest mode by thresholds: 280 still gives 0x00 and 281 gives 0x01. A
// height above the field's limit sets 0x24 even with the interlace flag clear. Video mode 1 adds
// 0x08 but mode 2 doesn't, although the drawing defaults give both the 288-line limit.
TEST_F(GpuSettingsTest, TheModeTakesWidthHeightFlagsAndTheLibrarysDisplayFlag) {
  tap_control();
  struct Case {
    uint16_t w, h;
    uint8_t interlace, true_colour, display_flag;
    uint32_t video, mode;
  } cases[] = {
      {256, 240, 0, 0, 0, 0, 0x00}, {280, 240, 0, 0, 0, 0, 0x00}, {281, 240, 0, 0, 0, 0, 0x01},
      {352, 240, 0, 0, 0, 0, 0x01}, {368, 240, 0, 0, 0, 0, 0x40}, {400, 240, 0, 0, 0, 0, 0x40},
      {512, 240, 0, 0, 0, 0, 0x02}, {560, 240, 0, 0, 0, 0, 0x02}, {640, 240, 0, 0, 0, 0, 0x03},
      {320, 256, 0, 0, 0, 0, 0x01}, {320, 257, 0, 0, 0, 0, 0x25},
      {320, 288, 0, 0, 0, 1, 0x09}, {320, 289, 0, 0, 0, 1, 0x2d},
      {320, 240, 0, 1, 0, 0, 0x11}, {320, 240, 0, 0, 1, 0, 0x81}, {320, 240, 1, 0, 0, 2, 0x21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " video " << c.video);
    guest_call(tamain_80086ac4, {0});
    control_tap_.emplace(kControlTapAt, [](CPU* cpu) { tamain_800887f8(cpu); });
    sw(kVideoMode, c.video);
    sb(kGpuState + 3, c.display_flag);
    display_defaults(0, 0, c.w, c.h);
    sb(kSetup + 16, c.interlace);
    sb(kSetup + 17, c.true_colour);
    guest_call(tamain_8008738c, {kSetup});
    ASSERT_EQ(control_words().size(), 4u);
    EXPECT_EQ(control_words()[3], 0x08000000u | c.mode);
  }
}

// Zero screen sizes are meaningful, as the put takes them for the full 256 by 240.
TEST_F(GpuSettingsTest, DisplayDefaultsClearTheScreenFields) {
  for (uint32_t i = 0; i < 20; ++i) sb(kSetup + i, 0xee);
  display_defaults(64, 256, 512, 480);
  EXPECT_EQ(lw(kSetup + 0), 0x01000040u);
  EXPECT_EQ(lw(kSetup + 4), 0x01e00200u);
  for (uint32_t i = 8; i < 20; ++i) EXPECT_EQ(lbu(kSetup + i), 0u) << i;
}

// Both calls print once, the put with the record's address and the switch with its argument.
TEST_F(GpuSettingsTest, DisplayCallsTraceAtLevelTwo) {
  display_defaults(0, 0, 320, 240);
  sb(kGpuState + 2, 2);
  guest_call(tamain_8008738c, {kSetup});
  guest_call(tamain_80086ac4, {1});
  ASSERT_EQ(print_->calls().size(), 2u);
  EXPECT_EQ(print_->calls()[0][0], 0x8008f0ccu);
  EXPECT_EQ(print_->calls()[0][1], kSetup);
  EXPECT_EQ(print_->calls()[1][0], 0x8008efccu);
  EXPECT_EQ(print_->calls()[1][1], 1u);
}

}  // namespace
