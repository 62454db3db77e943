// tamain's menu colours and graphics and its menu music, on tamain's record
// with taos's cells poisoned: the palette, pulse and level colours, the
// image as a sprite and as a scaled quad, the triangle and arrows, the
// Gouraud quad and the gradient panel (and taos's copies of those two on
// taos's write pointer); the music start, stop and keep-alive, and a music
// number naming no clip. Palette, cycle table and images are synthetic.
#include "menu_colours_tamain_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <vector>

namespace {

using namespace tamain_screen;

constexpr uint32_t kPrims = 0x80130000, kEntry = 0x80140000;
constexpr uint32_t kImage = 0x80121000;

uint32_t packet_word(uint32_t at, uint32_t i) { return lw(kPrims + at + 4 * i); }

class TamainColoursTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    const uint8_t palette[6] = {255, 128, 7, 10, 20, 30};  // synthetic
    put_bytes(kPalette, palette, sizeof palette);
    for (uint32_t s = 0; s < 17; ++s) {  // the cycle: step s is (10 s, 100 + s, 255 - s)
      sb(kPulseTable + 3 * s, 10 * s);
      sb(kPulseTable + 3 * s + 1, 100 + s);
      sb(kPulseTable + 3 * s + 2, 255 - s);
    }
    sw(kPrimWriteCell, kPrims);
    sw(kEntry, 0x00FFFFFF);
    // the image: page bits 0x1A5, u 16, v 40, palette 0x7A0C, 24 x 12
    sh(kImage + 0, 0x1A5);
    sw(kImage + 4, 0x7A0C2810);
    sh(kImage + 8, 24);
    sh(kImage + 10, 12);
    sw(kImage + 12, 0x000C0018);
  }
};

TEST_F(TamainColoursTest, ThePaletteAndPulseColoursScaleEachChannelByTheBrightness) {
  EXPECT_EQ(guest_call(tamain_80035360, {0, 255}).v0, 0x0007'80FFu);
  EXPECT_EQ(guest_call(tamain_80035360, {0, 128}).v0, 0x0003'4080u);  // 128, 64, 3
  EXPECT_EQ(guest_call(tamain_80035360, {1, 0}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80035360, {1, 510}).v0, 0x3C'28'14u);   // 20, 40, 60
  EXPECT_EQ(guest_call(tamain_80035420, {0x1234}).v0, 0x343434u);
  sb(kPulseStep, 5);  // (50, 105, 250)
  EXPECT_EQ(guest_call(tamain_80035504, {255}).v0, 0xFA'69'32u);
  EXPECT_EQ(guest_call(tamain_80035504, {51}).v0, 0x32'15'0Au);  // a fifth of each
  EXPECT_EQ(guest_call(tamain_800355d0, {0, 255}).v0, 50u);
  EXPECT_EQ(guest_call(tamain_800355d0, {1, 255}).v0, 105u);
  EXPECT_EQ(guest_call(tamain_800355d0, {2, 255}).v0, 250u);
  EXPECT_EQ(guest_call(tamain_800355d0, {7, 255}).v0, 250u);
}

TEST_F(TamainColoursTest, TheImageIsASpriteAfterItsDrawModeOrAQuadOfItsScaledSize) {
  StandIn sprite(TA_SLOT(tamain_8007069c));
  StandIn mode(TA_SLOT(tamain_8006f570));
  guest_call(tamain_8003ad10, {kImage, kEntry, 0xFFFFFFF0u, 30, 0x1250});
  ASSERT_EQ(sprite.calls().size(), 1u);
  EXPECT_EQ(sprite.calls()[0][0], kEntry);
  EXPECT_EQ(sprite.calls()[0][1], 0x001EFFF0u);  // (-16, 30)
  EXPECT_EQ(sprite.calls()[0][2], 0x7A0C2810u);
  EXPECT_EQ(sprite.calls()[0][3], 0x000C0018u);
  EXPECT_EQ(sprite.calls()[0][4], 0x01505050u);
  ASSERT_EQ(mode.calls().size(), 1u);
  EXPECT_EQ(mode.calls()[0][1], 0x1A5u | 0x220u);

  guest_call(tamain_8003ad88, {kImage, kEntry, 100, 50, 0x40, 64});  // half size
  EXPECT_EQ(lw(kPrimWriteCell), kPrims + 40);
  EXPECT_EQ(lw(kEntry) & 0xFFFFFF, kPrims & 0xFFFFFF);
  const uint32_t want[10] = {0x09FFFFFF, 0x2C404040, 50u << 16 | 100, 0x7A0C2810, 50u << 16 | 112,
                             0x01A5'28'27,  // u 16 + 24 - 1, v 40, the page bits
                             56u << 16 | 100, 0x0000'33'10, 56u << 16 | 112, 0x0000'33'27};
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(packet_word(0, i), want[i]) << i;
}

TEST_F(TamainColoursTest, TheArrowsAreFlatTrianglesAroundTheirTips) {
  guest_call(tamain_8003b580, {kEntry, 100, 50, 0x12345678});
  guest_call(tamain_8003b5c8, {kEntry, 100, 50, 0x12345678});
  guest_call(tamain_8003b610, {kEntry, 100, 50, 0x12345678});
  guest_call(tamain_8003b658, {kEntry, 100, 50, 0x12345678});
  const int pts[4][6] = {{100, 50, 106, 56, 94, 56},   // up
                         {94, 44, 106, 44, 100, 50},   // down
                         {94, 44, 100, 50, 94, 56},    // right
                         {100, 50, 106, 44, 106, 56}}; // left
  for (uint32_t a = 0; a < 4; ++a) {
    EXPECT_EQ(packet_word(20 * a, 0) >> 24, 4u);
    EXPECT_EQ(packet_word(20 * a, 1), 0x20345678u) << a;
    for (uint32_t v = 0; v < 3; ++v)
      EXPECT_EQ(packet_word(20 * a, 2 + v), uint32_t(pts[a][2 * v + 1]) << 16 | uint32_t(pts[a][2 * v])) << a;
  }
  EXPECT_EQ(lw(kPrimWriteCell), kPrims + 80);
  EXPECT_EQ(lw(kEntry) & 0xFFFFFF, (kPrims + 60) & 0xFFFFFF);  // the last linked, sent first
}

TEST_F(TamainColoursTest, TheGouraudQuadCopiesItsColoursWholeAndThePanelShadesTopToBottom) {
  constexpr uint32_t kPts = 0x80122000, kColours = 0x80122100;
  const uint32_t pts[4] = {0x00100020, 0x00100120, 0x00500020, 0x00500120};
  const uint32_t colours[4] = {0x38112233, 0xAA445566, 0xBB778899, 0xCCAABBCC};
  put_bytes(kPts, pts, sizeof pts);
  put_bytes(kColours, colours, sizeof colours);
  guest_call(tamain_8003b6a0, {kEntry, kPts, kColours});
  EXPECT_EQ(packet_word(0, 0), 0x08FFFFFFu);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(packet_word(0, 1 + 2 * i), colours[i]);
    EXPECT_EQ(packet_word(0, 2 + 2 * i), pts[i]);
  }
  EXPECT_EQ(lw(kPrimWriteCell), kPrims + 36);

  // top (200, 100, 50) and bottom (10, 20, 255) at half: (100, 50, 25) and (5, 10, 127)
  guest_call(tamain_8003b74c, {kEntry, 8, 16, 300, 200, 128, 0x1C8, 100, 50, 10, 20, 0x3FF});
  const uint32_t at = 36;
  EXPECT_EQ(packet_word(at, 1), 0x38193264u);
  EXPECT_EQ(packet_word(at, 3), 0x38193264u);
  EXPECT_EQ(packet_word(at, 5) & 0xFFFFFF, 0x7F0A05u);
  EXPECT_EQ(packet_word(at, 7) & 0xFFFFFF, 0x7F0A05u);
  EXPECT_EQ(packet_word(at, 2), 16u << 16 | 8);
  EXPECT_EQ(packet_word(at, 4), 16u << 16 | 308);
  EXPECT_EQ(packet_word(at, 6), 216u << 16 | 8);
  EXPECT_EQ(packet_word(at, 8), 216u << 16 | 308);
  EXPECT_EQ(lw(kPrimWriteCell), kPrims + 72);
}

TEST_F(TamainColoursTest, AMusicNumberNamingNoClipStartsNothingAndLeavesTheFlagZero) {
  StandIn lookup(TA_SLOT(tamain_80070004), 3);
  StandIn setup(TA_SLOT(tamain_80070034), 1);
  StandIn stop(TA_SLOT(tamain_800701c4));
  StandIn poll(TA_SLOT(tamain_80070200), 1);
  StandIn again(TA_SLOT(tamain_8006ffd8));
  guest_call(tamain_8003a244, {22});
  EXPECT_EQ(lookup.calls()[0][0], 22u);
  ASSERT_EQ(setup.calls().size(), 1u);
  EXPECT_EQ(setup.calls()[0][0], 3u);
  EXPECT_EQ(setup.calls()[0][1], 1u);
  EXPECT_EQ(lbu(kMusicFlag), 1u);
  EXPECT_TRUE(stop.calls().empty());
  // the keep-alive restarts the clip once it has ended, only under flag 1
  guest_call(tamain_8003a2cc);
  EXPECT_TRUE(again.calls().empty());
  poll.result = 0;
  guest_call(tamain_8003a2cc);
  EXPECT_EQ(again.calls().size(), 1u);
  sb(kMusicFlag, 2);
  guest_call(tamain_8003a2cc);
  EXPECT_EQ(again.calls().size(), 1u);

  // a name no clip carries: the playing music stopped, nothing started
  sb(kMusicFlag, 1);
  lookup.result = 0xFFFFFFFF;
  size_t log_from = log_size();
  guest_call(tamain_8003a244, {40});
  ASSERT_EQ(stop.calls().size(), 1u);
  EXPECT_EQ(stop.calls()[0][0], 1u);
  EXPECT_EQ(setup.calls().size(), 1u);
  EXPECT_EQ(lbu(kMusicFlag), 0u);
  EXPECT_EQ(log_lines_since(log_from, "menu music 40"), 1);
  guest_call(tamain_8003a2cc);
  EXPECT_EQ(again.calls().size(), 1u);
  guest_call(tamain_8003a2a4);
  EXPECT_EQ(stop.calls().size(), 2u);
}

// taos's copies of the two, on its own write pointer.
class TaosPanelTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(taos_sig);
  }
};

TEST_F(TaosPanelTest, TheCardDialogsPanelIsBuiltAtTaossWritePointer) {
  constexpr uint32_t kTaosWrite = 0x8007a0d4;
  sw(kTaosWrite, kPrims);
  sw(kPrimWriteCell, 0x80150000);
  sw(kEntry, 0x00FFFFFF);
  guest_call(taos_8001ef3c, {kEntry, 0, 0, 320, 240, 256, 0, 0, 0, 63, 12, 0});
  EXPECT_EQ(lw(kTaosWrite), kPrims + 36);
  EXPECT_EQ(lw(kPrimWriteCell), 0x80150000u);
  EXPECT_EQ(packet_word(0, 1), 0x38000000u);
  EXPECT_EQ(packet_word(0, 5) & 0xFFFFFF, 0x000C3Fu);
  EXPECT_EQ(packet_word(0, 8), 240u << 16 | 320);
}

}  // namespace
