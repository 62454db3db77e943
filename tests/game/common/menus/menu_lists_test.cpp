// taos's menu lists and colours: the GenMenu operations and list input, the
// SelectList input and drawer, the two-way choice, the palette and pulse
// colours, the sprite and scaled sprite, the arrows, and the hooked entries
// in each preservation mode. Records, palette and pulse table are synthetic;
// the sound player and the drawing routines below these are stand-ins.
#include "game/common/menus/gen_menu.h"
#include "game/common/sdk/pad/pad_input.h"
#include "menu_lists_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kPad = 0x80120200;
constexpr uint32_t kList = 0x80120300, kListItems = 0x80120400, kLayout = 0x80120500;
constexpr uint32_t kChoice = 0x80120600, kDesc = 0x80120700;
// kEntry is the list entry that packets are linked into, and kPrims is where the packets
// themselves are built.
constexpr uint32_t kEntry = 0x80121000, kPrims = 0x80130000;
constexpr uint32_t kPalette = 0x8004dc68, kPulseTable = 0x8004dce8, kPulseStep = 0x8004dd28;
constexpr uint32_t kBlinkBit = 0x8004dd31;

constexpr uint32_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kLeft = 0x0080;
constexpr uint32_t kCross = 0x4000, kTriangle = 0x1000;
// Results are signed numbers seen as unsigned words: -2, -1 and -3. A confirm returns the cursor
// or side itself, so 0 and up are choices.
constexpr uint32_t kBack = 0xFFFFFFFE, kNothing = 0xFFFFFFFF, kMoved = 0xFFFFFFFD;

class MenuListsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(taos_sig);
    // The scaled sprite and the arrows build their packets where this pointer points, so the tests
    // can read them back at kPrims.
    sw(0x8007a0d4, kPrims);
  }
  void TearDown() override {
    // The mode is a global and outlives the fixture. Without this reset, the last mode set by the
    // hooked-entry test would carry into the next test.
    g_original_game = 0;
    LibTest::TearDown();
  }
  // Both halfwords are written each time, so leaving out `repeat` clears an earlier one. The
  // buttons then stay down for every following call until pad() runs again.
  static void pad(uint32_t pressed, uint32_t repeat = 0) {
    sh(kPad + kPadPressed, pressed);
    sh(kPad + kPadRepeat, repeat);
  }
  // A GenMenu of n items, the cursor at c; the items' kind bytes from `kinds`.
  static void gen_menu(int n, int c, bool wrap, std::vector<uint8_t> kinds = {}) {
    // Only these fields are written: the previous cursor and the slide bytes keep what they held.
    // Items are 8 bytes apart with the kind byte first, and those beyond the end of `kinds` get
    // kind 0.
    sb(kMenu + kGenCount, uint32_t(n));
    sb(kMenu + kGenCursor, uint32_t(c));
    sw(kMenu + kGenItems, kItems);
    sb(kMenu + kGenWrap, wrap ? 1 : 0);
    for (int i = 0; i < n; ++i) sb(kItems + 8 * i, i < int(kinds.size()) ? kinds[i] : 0);
  }
  // Like gen_menu, but with items 12 bytes apart. Clearing the two flash fields matters: while a
  // slide is running the input routine answers -1 and ignores the pad.
  static void select_list(int n, int c, uint32_t mode, std::vector<uint8_t> kinds = {}) {
    sb(kList + kSelCount, uint32_t(n));
    sb(kList + kSelCursor, uint32_t(c));
    sw(kList + kSelItems, kListItems);
    sb(kList + kSelMode, mode);
    sb(kList + kSelFlash, 0);
    sb(kList + kSelFlashCount, 0);
    for (int i = 0; i < n; ++i) sb(kListItems + 12 * i, i < int(kinds.size()) ? kinds[i] : 0);
  }
  // Lists the effect numbers in call order since the test began, not since the last call, so an
  // expected list has to cover every earlier step too.
  std::vector<uint32_t> effects(const StandIn& s) const {
    std::vector<uint32_t> v;
    for (const StandIn::Call& c : s.calls()) v.push_back(c[0]);
    return v;
  }
  StandIn player_{TA_SLOT(taos_80011010)};
};

TEST_F(MenuListsTest, TheMenuSoundPlaysTheEffectAtFullLevelCentred) {
  // The caller passes just the effect number; the level 0x4000, the position 0x40 and the final 0
  // are supplied by the routine.
  guest_call(taos_8001409c, {4});
  ASSERT_EQ(player_.calls().size(), 1u);
  const StandIn::Call& c = player_.calls()[0];
  EXPECT_EQ(c[0], 4u);
  EXPECT_EQ(c[1], 0x4000u);
  EXPECT_EQ(c[2], 0x40u);
  EXPECT_EQ(c[3], 0u);
}

TEST_F(MenuListsTest, ListInputBackBeatsConfirmAndConfirmBeatsMovement) {
  gen_menu(5, 2, false);
  pad(kTriangle | kCross | kDown);
  EXPECT_EQ(guest_call(taos_80022af0_orig, {kMenu, kPad}).v0, kBack);
  EXPECT_EQ(lbu(kMenu + kGenCursor), 2u);
  pad(kCross | kDown);
  EXPECT_EQ(guest_call(taos_80022af0_orig, {kMenu, kPad}).v0, 2u);
  EXPECT_EQ(lbu(kMenu + kGenCursor), 2u);
  pad(0, kDown);  // an auto-repeat pulse moves it
  EXPECT_EQ(guest_call(taos_80022af0_orig, {kMenu, kPad}).v0, kNothing);
  EXPECT_EQ(lbu(kMenu + kGenCursor), 3u);
  EXPECT_EQ(lbu(kMenu + kGenPrevCursor), 2u);
  // This one entry covers all three calls: back and confirm asked for no sound, and the move asked
  // for effect 0.
  EXPECT_EQ(effects(player_), (std::vector<uint32_t>{0}));
}

TEST_F(MenuListsTest, ConfirmOnAnUnselectableItemIsRefusedAndTheCursorStillMoves) {
  // Item 1 has kind 0x48, which refuses the confirm. The refusal plays effect 6 and does not end
  // the call, so down is still handled: the cursor goes to 2 with effect 0, and the result is -1
  // rather than an index.
  gen_menu(5, 1, false, {0, 0x48, 0});
  pad(kCross | kDown);
  EXPECT_EQ(guest_call(taos_80022af0_orig, {kMenu, kPad}).v0, kNothing);
  EXPECT_EQ(lbu(kMenu + kGenCursor), 2u);
  EXPECT_EQ(effects(player_), (std::vector<uint32_t>{6, 0}));
}

TEST_F(MenuListsTest, TheCursorStopsAtTheEndsOrWrapsWithASoundEachStep) {
  // `want` is the cursor byte after one call. With up and down together both steps are taken, so
  // the cursor ends where it began but two sounds are asked for. A step blocked at an end still
  // asks for its sound.
  struct Case {
    int n, c;
    bool wrap;
    uint32_t buttons;
    uint32_t want;
  };
  const Case cases[] = {
      {5, 0, false, kUp, 0}, {5, 4, false, kDown, 4}, {5, 0, true, kUp, 4},
      {5, 4, true, kDown, 0}, {5, 2, false, kUp | kDown, 2},
      {0, 0, true, kUp, 0xFF},  // an empty list wraps to -1
  };
  for (const Case& c : cases) {
    gen_menu(c.n, c.c, c.wrap);
    size_t before = player_.calls().size();
    pad(c.buttons);
    guest_call(taos_80022af0_orig, {kMenu, kPad});
    EXPECT_EQ(lbu(kMenu + kGenCursor), c.want) << c.n << " " << c.c << " " << c.buttons;
    EXPECT_EQ(player_.calls().size() - before, (c.buttons == (kUp | kDown)) ? 2u : 1u);
  }
  // the step routine with no sound (a negative one)
  EXPECT_EQ(guest_call(taos_80013fcc, {kDown, 3, 5, kUp, kDown, 0xFFFFFFFF, 0}).v0, 4u);
  // Five cases with one sound and one with two make 7, so the step just above, given -1 as its
  // sound, added none.
  EXPECT_EQ(player_.calls().size(), 7u);
}

TEST_F(MenuListsTest, GenMenuCursorOperationsAndHeight) {
  gen_menu(5, 3, false);
  sb(kMenu + kGenSlideDir, 3);
  sb(kMenu + kGenSlideStep, 5);
  sb(kMenu + kGenPrevCursor, 1);
  guest_call(taos_80022a18_orig, {kMenu});
  EXPECT_EQ(lbu(kMenu + kGenCursor), 0u);
  EXPECT_EQ(lbu(kMenu + kGenPrevCursor), 0u);
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), 0u);
  EXPECT_EQ(lbu(kMenu + kGenSlideStep), 5u);  // the slide step stays
  // The requested index is clamped to 0..count - 1: with five items 7 becomes 4, -2 becomes 0 and
  // 2 is kept. The old cursor moves to the previous one in each case.
  for (auto [a1, want] : {std::pair{7u, 4u}, {0xFFFFFFFEu, 0u}, {2u, 2u}}) {
    uint32_t before = lbu(kMenu + kGenCursor);
    guest_call(taos_80022a88, {kMenu, a1});
    EXPECT_EQ(lbu(kMenu + kGenCursor), want);
    EXPECT_EQ(lbu(kMenu + kGenPrevCursor), before);
  }
  gen_menu(0, 0, false);
  guest_call(taos_80022a88, {kMenu, 0});
  // With no items the upper limit is 0 - 1, so even a request for 0 leaves the byte at 0xFF, which
  // reads as -1.
  EXPECT_EQ(lbu(kMenu + kGenCursor), 0xFFu);
  sb(kMenu + kGenCursor, 6);
  guest_call(taos_80022ab8, {kMenu});
  EXPECT_EQ(lbu(kMenu + kGenPrevCursor), 6u);
  // The gap is a signed byte, 0xFE being -2, and it counts between rows, so five rows have four
  // gaps.
  sb(kMenu + kGenRows, 5), sb(kMenu + kGenRowHeight, 16), sb(kMenu + kGenRowGap, 0xFE);
  EXPECT_EQ(guest_call(taos_80022ac4, {kMenu}).v0, 72u);  // 5 x 16 + 4 x -2
}

TEST_F(MenuListsTest, SelectListBackSkipsUnreachableItemsAndStartsItsSlide) {
  // Left from item 0 wraps to item 2, whose kind 0x40 makes it unreachable, so the search goes on
  // to item 1. The move returns -3 and sets the flash byte to 1, the direction of the slide.
  select_list(3, 0, 0, {0, 0, 0x40});
  pad(kLeft);
  EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, kMoved);
  EXPECT_EQ(lbu(kList + kSelCursor), 1u);
  EXPECT_EQ(lbu(kList + kSelPrevCursor), 0u);
  EXPECT_EQ(lbu(kList + kSelFlash), 1u);
  EXPECT_EQ(effects(player_), (std::vector<uint32_t>{1}));
  // the slide's 12 frames answer -1 whatever is pressed
  pad(kCross | kRight);
  for (int f = 1; f <= 12; ++f) EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, kNothing) << f;
  EXPECT_EQ(lbu(kList + kSelFlash), 0u);
  EXPECT_EQ(lbu(kList + kSelFlashCount), 0u);
  // then confirm gives the cursor, back -2, both directions nothing
  EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, 1u);
  pad(kTriangle);
  EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, kBack);
  // One direction comes from the pressed field and the other from the repeat field. They are taken
  // together, so they cancel out as two pressed buttons would.
  pad(kLeft, kRight);
  EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, kNothing);
  EXPECT_EQ(lbu(kList + kSelCursor), 1u);
  // forward wraps past the unreachable last item; an up-and-down list moves on down
  select_list(3, 1, 1, {0, 0, 0x40});
  sb(kList + kSelFlashCount, 0);
  pad(kDown);
  EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, kMoved);
  EXPECT_EQ(lbu(kList + kSelCursor), 0u);
  EXPECT_EQ(lbu(kList + kSelFlash), 4u);
  // Setting the list up again also drops the slide the last move began. Otherwise the -1 below
  // would come from the slide and prove nothing about the sideways button.
  select_list(3, 1, 1);
  pad(kRight);  // sideways buttons do not move an up-and-down list
  EXPECT_EQ(guest_call(taos_80023da4, {kList, kPad}).v0, kNothing);
  guest_call(taos_80023d50, {kList});
  EXPECT_EQ(lbu(kList + kSelCursor), 0u);
}

// Replaces the item drawer and the four arrow drawers, so what is tested is where the list drawer
// places things and at what level, not the packets. The list has four sideways items with the
// cursor on 2, so half its width is 30 and half its height 15.
class SelectDrawTest : public MenuListsTest {
 protected:
  void SetUp() override {
    MenuListsTest::SetUp();
    select_list(4, 2, 0);
    sh(kList + kSelWidth, 60);
    sh(kList + kSelHeight, 30);
    const uint8_t palette[3] = {255, 128, 0};  // synthetic
    put_bytes(kPalette, palette, 3);
  }
  // Draws around the centre (160, 100). `b` is the level, and flags of 0 keep the arrows away.
  void draw(uint32_t b, uint32_t flags) {
    guest_call(taos_8002417c, {kLayout, kEntry, kList, 160, 100, b, flags});
  }
  StandIn item_{TA_SLOT(taos_80023fdc)};
  StandIn left_{TA_SLOT(taos_8001ee48)}, right_{TA_SLOT(taos_8001ee00)};
  StandIn up_{TA_SLOT(taos_8001ed70)}, down_{TA_SLOT(taos_8001edb8)};
  StandIn mode_{TA_SLOT(taos_8002a030)};
};

TEST_F(SelectDrawTest, AStandingListDrawsItsItemAndBlinkingArrows) {
  sb(kBlinkBit, 1);
  draw(200, 1);
  ASSERT_EQ(item_.calls().size(), 1u);
  const StandIn::Call& c = item_.calls()[0];
  EXPECT_EQ(c[1], kListItems + 24);
  EXPECT_EQ(c[2], 160u);
  EXPECT_EQ(c[3], 100u);
  EXPECT_EQ(c[4], 100u);  // the level halved
  EXPECT_EQ(c[5], 1u);
  ASSERT_EQ(left_.calls().size(), 1u);
  EXPECT_EQ(left_.calls()[0][1], 160u - 30 - 12);
  EXPECT_EQ(right_.calls()[0][1], 160u + 30 + 12);
  // Each channel is scaled by 200 / 255 and cut down: 255 gives 200, 128 gives 100 and 0 stays 0.
  // The arrows take the full level, while the item above got half of it.
  EXPECT_EQ(left_.calls()[0][3], 200u | (100u << 8));  // palette colour 0 at 200
  EXPECT_EQ(mode_.calls().size(), 1u);
  // With no slide running, the layout record marks the leaving item as -1, and the current level
  // is stored before halving.
  EXPECT_EQ(int8_t(lbu(kLayout + kSlideLeaving)), -1);
  EXPECT_EQ(lbu(kLayout + kSlideCurLevel), 200u);
  // no arrows without the blink bit, with arrows not allowed, or with bit 5
  sb(kBlinkBit, 0);
  draw(200, 1);
  sb(kBlinkBit, 1);
  draw(200, 0);
  sb(kList + kSelMode, 0x20);
  draw(200, 1);
  // Each of the three draws since the first removed one condition, so the count must still be 1.
  EXPECT_EQ(left_.calls().size(), 1u);
  sb(kList + kSelMode, 1);
  draw(200, 1);
  EXPECT_EQ(up_.calls()[0][2], 100u - 15 - 12);
  EXPECT_EQ(down_.calls()[0][2], 100u + 15 + 12);
}

TEST_F(SelectDrawTest, ASlideMovesTheLeavingItemOutAndFadesTheNewOneIn) {
  // The leaving item moves a twelfth of the width or height per frame while the new one follows a
  // full width or height behind. In kind 1 at frame 6 the old item is at 160 + 30 and the new one
  // at 160 - 60 + 30. The old level falls from b, while the new one rises as frame x 255 / 12
  // whatever b is.
  struct Case {
    int kind, frame;
    int32_t old_x, old_y, cur_x, cur_y;
    uint32_t old_level, cur_level;
  };
  // X 160, Y 100, W 60, H 30, b 240
  const Case cases[] = {
      {1, 0, 160, 100, 100, 100, 240, 0},
      {1, 6, 190, 100, 130, 100, 120, 127},   // 6 x 60 / 12 = 30; 6 x 255 / 12 = 127
      {2, 6, 130, 100, 190, 100, 120, 127},
      {3, 4, 160, 110, 160, 80, 160, 85},      // 4 x 30 / 12 = 10; 8 x 240 / 12 = 160
      {4, 11, 160, 73, 160, 103, 20, 233},     // 11 x 30 / 12 = 27
  };
  for (const Case& c : cases) {
    sb(kList + kSelFlash, uint32_t(c.kind));
    sb(kList + kSelFlashCount, uint32_t(c.frame));
    sb(kList + kSelPrevCursor, 1);
    // Calls from earlier cases stay recorded, so each case looks at the two added after this mark:
    // the leaving item first, then the new one.
    size_t before = item_.calls().size();
    draw(240, 1);
    ASSERT_EQ(item_.calls().size() - before, 2u);
    const StandIn::Call& out = item_.calls()[before];
    const StandIn::Call& in = item_.calls()[before + 1];
    EXPECT_EQ(out[1], kListItems + 12);
    EXPECT_EQ(int32_t(out[2]), c.old_x) << c.kind << "/" << c.frame;
    EXPECT_EQ(int32_t(out[3]), c.old_y) << c.kind << "/" << c.frame;
    EXPECT_EQ(out[4], c.old_level >> 1);
    EXPECT_EQ(int32_t(in[2]), c.cur_x) << c.kind << "/" << c.frame;
    EXPECT_EQ(int32_t(in[3]), c.cur_y) << c.kind << "/" << c.frame;
    EXPECT_EQ(in[4], c.cur_level >> 1);
    EXPECT_EQ(lbu(kLayout + kSlideLeaving), 1u);
    // The layout record keeps whole levels, while the item drawer was given them halved: 127 is
    // stored here and 63 passed on.
    EXPECT_EQ(lbu(kLayout + kSlideOldLevel), c.old_level);
    EXPECT_EQ(lbu(kLayout + kSlideCurLevel), c.cur_level);
    EXPECT_EQ(int16_t(lhu(kLayout + kSlideCurX)), c.cur_x);
    EXPECT_EQ(int16_t(lhu(kLayout + kSlideOldY)), c.old_y);
    EXPECT_EQ(lbu(kLayout + kSlideCurrent), 2u);
  }
  EXPECT_TRUE(left_.calls().empty());
}

TEST_F(MenuListsTest, TheChoiceWaitsForItsSlideThenTakesSides) {
  // Both openers arm the counter with 12 and return it; they differ in the side they start on, 1
  // here and 0 for the next one.
  EXPECT_EQ(guest_call(taos_8001f238, {kChoice}).v0, 12u);
  EXPECT_EQ(lbu(kChoice + kChoiceSide), 1u);
  EXPECT_EQ(guest_call(taos_8001f228, {kChoice}).v0, 12u);
  EXPECT_EQ(lbu(kChoice + kChoiceSide), 0u);
  EXPECT_EQ(lbu(kChoice + kChoiceCounter), 12u);
  pad(kCross | kRight);
  EXPECT_EQ(guest_call(taos_8001f258, {kChoice, kPad}).v0, kNothing);
  EXPECT_EQ(lbu(kChoice + kChoiceSide), 0u);
  // Cleared by hand to stand for a finished slide. While it was 12, cross and right were both
  // ignored and the side stayed 0.
  sb(kChoice + kChoiceCounter, 0);
  pad(kLeft | kRight);  // both: side 1, two sounds
  EXPECT_EQ(guest_call(taos_8001f258, {kChoice, kPad}).v0, kNothing);
  EXPECT_EQ(lbu(kChoice + kChoiceSide), 1u);
  EXPECT_EQ(effects(player_), (std::vector<uint32_t>{0, 0}));
  pad(kCross);
  EXPECT_EQ(guest_call(taos_8001f258, {kChoice, kPad}).v0, 1u);
  pad(kCross | kTriangle);
  EXPECT_EQ(guest_call(taos_8001f258, {kChoice, kPad}).v0, kBack);
  pad(0, kLeft);  // a held direction
  guest_call(taos_8001f258, {kChoice, kPad});
  EXPECT_EQ(lbu(kChoice + kChoiceSide), 0u);
}

TEST_F(MenuListsTest, PaletteAndPulseColoursScaleEachChannel) {
  const uint8_t palette[6] = {255, 128, 0, 10, 20, 30};  // synthetic
  put_bytes(kPalette, palette, 6);
  // The first palette byte lands in the low byte of the result, so 255, 128, 0 reads as 0x0080FF.
  EXPECT_EQ(guest_call(taos_80013cbc, {0, 255}).v0, 0x0080FFu);
  EXPECT_EQ(guest_call(taos_80013cbc, {0, 0}).v0, 0u);
  EXPECT_EQ(guest_call(taos_80013cbc, {0, 128}).v0, 0x004080u);  // 255 -> 128, 128 -> 64
  EXPECT_EQ(guest_call(taos_80013cbc, {0, 510}).v0, 0x0000FEu);   // above 255: each quotient's low byte (510, 256, 0)
  EXPECT_EQ(guest_call(taos_80013cbc, {1, 128}).v0, 0x0F0A05u);
  // Only the low byte of the argument is used, copied to all three channels as a grey.
  EXPECT_EQ(guest_call(taos_80013d7c, {0x1234}).v0, 0x343434u);
  for (int s = 0; s < 17; ++s) {
    // Step 4 holds 60, 195, 90, which the expected values below are built from. At the last step,
    // 16, the values are 240 and 15, so no entry overflows its byte.
    const uint8_t rgb[3] = {uint8_t(15 * s), uint8_t(255 - 15 * s), 90};
    put_bytes(kPulseTable + 3 * s, rgb, 3);
  }
  sb(kPulseStep, 4);
  EXPECT_EQ(guest_call(taos_80013e60, {255}).v0, (90u << 16) | (195u << 8) | 60u);
  // Every quotient is cut down, not rounded: 60 x 100 / 255 is 23.5 and gives 23.
  EXPECT_EQ(guest_call(taos_80013e60, {100}).v0, (35u << 16) | (76u << 8) | 23u);
  EXPECT_EQ(guest_call(taos_80013f2c, {0, 255}).v0, 60u);
  EXPECT_EQ(guest_call(taos_80013f2c, {1, 51}).v0, 39u);     // 195 x 51 / 255
  EXPECT_EQ(guest_call(taos_80013f2c, {2, 510}).v0, 180u);   // a plain number, not wrapped
  // A channel number above 2 gives the same value as channel 2.
  EXPECT_EQ(guest_call(taos_80013f2c, {7, 510}).v0, 180u);
}

TEST_F(MenuListsTest, TheSpriteLinksItsDrawModeAfterTheModulatedSprite) {
  StandIn sprite(TA_SLOT(taos_8002c290)), mode(TA_SLOT(taos_8002a030));
  sh(kDesc + 0, 0x0015);
  sw(kDesc + 4, 0x7f801020);
  sw(kDesc + 12, 0x00200040);
  // X is -10 as a halfword. It must stay in the low half of the packed position without disturbing
  // the 20 above it. Of the brightness 0x1C8, the byte 0xC8 fills the three colour channels.
  guest_call(taos_8001e500_orig, {kDesc, kEntry, 0xFFF6, 20, 0x1C8});
  ASSERT_EQ(sprite.calls().size(), 1u);
  EXPECT_EQ(sprite.calls()[0][0], kEntry);
  EXPECT_EQ(sprite.calls()[0][1], (20u << 16) | 0xFFF6u);
  EXPECT_EQ(sprite.calls()[0][2], 0x7f801020u);
  EXPECT_EQ(sprite.calls()[0][3], 0x00200040u);
  EXPECT_EQ(sprite.calls()[0][4], 0x01C8C8C8u);
  ASSERT_EQ(mode.calls().size(), 1u);
  // The descriptor's 0x0015 with 0x0220 added.
  EXPECT_EQ(mode.calls()[0][1], 0x0235u);
}

TEST_F(MenuListsTest, TheScaledSpriteSamplesTheWholeTextureAtAnyScale) {
  sh(kDesc + 0, 0x0015);
  sb(kDesc + 4, 16), sb(kDesc + 5, 32), sh(kDesc + 6, 0x7f80);
  sh(kDesc + 8, 40), sh(kDesc + 10, 20);
  sw(kEntry, 0x00ABCDEF);
  guest_call(taos_8001e578, {kDesc, kEntry, 90, 45, 0x180, 64});
  // The packet takes over the entry's old link, with its length of 9 words in the top byte, and
  // the entry then points to the packet. The write pointer moves 40 bytes: the 9 words and this
  // link word.
  EXPECT_EQ(lw(kPrims), (9u << 24) | 0xABCDEFu);
  EXPECT_EQ(lw(kEntry), kPrims & 0xFFFFFF);
  EXPECT_EQ(lw(0x8007a0d4), kPrims + 40);
  EXPECT_EQ(lw(kPrims + 4), 0x2C808080u);
  EXPECT_EQ(lw(kPrims + 8), (45u << 16) | 90u);
  EXPECT_EQ(lw(kPrims + 12), 0x7f802010u);
  EXPECT_EQ(lw(kPrims + 16), (45u << 16) | 110u);                 // 40 x 64 / 128
  // The scale changes the corners on screen but not the texture ones: u ends at 16 + 40 - 1 = 55
  // and v at 32 + 20 - 1 = 51, even though the sprite is drawn at 20 by 10.
  EXPECT_EQ(lw(kPrims + 20), (0x15u << 16) | (32u << 8) | 55u);   // u + w - 1
  EXPECT_EQ(lw(kPrims + 24), (55u << 16) | 90u);                  // 20 x 64 / 128
  EXPECT_EQ(lw(kPrims + 28), (51u << 8) | 16u);
  EXPECT_EQ(lw(kPrims + 32), (55u << 16) | 110u);
  EXPECT_EQ(lw(kPrims + 36), (51u << 8) | 55u);
}

TEST_F(MenuListsTest, TheArrowsAreSixPixelTrianglesAtTheirTips) {
  struct Case {
    NativeFn fn;
    // X and Y pairs in packet order. The tip (50, 60) is not always first: it comes second for the
    // right arrow and last for the down arrow.
    int32_t pts[6];
  };
  const Case cases[] = {
      {taos_8001ed70, {50, 60, 56, 66, 44, 66}},  // up
      {taos_8001edb8, {44, 54, 56, 54, 50, 60}},  // down
      {taos_8001ee00, {44, 54, 50, 60, 44, 66}},  // right
      {taos_8001ee48, {50, 60, 56, 54, 56, 66}},  // left
  };
  for (const Case& c : cases) {
    sw(kEntry, 0);
    // Put back for each arrow, since building a packet moves the pointer and the checks read at
    // kPrims.
    sw(0x8007a0d4, kPrims);
    guest_call(c.fn, {kEntry, 50, 60, 0xFF123456});
    EXPECT_EQ(lw(kPrims), 4u << 24);
    // The top byte of the caller's colour, 0xFF, is replaced by the packet's command 0x20; the
    // lower three pass through.
    EXPECT_EQ(lw(kPrims + 4), 0x20123456u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(int16_t(lhu(kPrims + 8 + 4 * i)), c.pts[2 * i]);
      EXPECT_EQ(int16_t(lhu(kPrims + 10 + 4 * i)), c.pts[2 * i + 1]);
    }
  }
}

TEST_F(MenuListsTest, EachHookedEntryRunsTheGamesBodyInEveryMode) {
  StandIn sprite(TA_SLOT(taos_8002c290)), mode(TA_SLOT(taos_8002a030));
  // The other tests call the _orig bodies directly; here the calls go through the hooked entries,
  // and each mode must give the same result.
  for (int32_t m : {0, 1, 2}) {
    g_original_game = m;
    gen_menu(5, 2, false);
    pad(kCross);
    EXPECT_EQ(guest_call(taos_80022af0, {kMenu, kPad}).v0, 2u) << m;
    guest_call(taos_80022a18, {kMenu});
    EXPECT_EQ(lbu(kMenu + kGenCursor), 0u) << m;
    guest_call(taos_8001e500, {kDesc, kEntry, 0, 0, 0x80});
    EXPECT_EQ(sprite.calls().size(), size_t(m + 1)) << m;
  }
}

}  // namespace
