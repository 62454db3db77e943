// taos's arcade menu, difficulty and maker screens on a MenuWork and menu
// records the tests write. The list input, the drawers, the screen push, the
// sounds and the music stand in; the item table is synthetic (the eight
// bodies in the order of r = -2 .. 5), as are the request list, the palette
// indices and the car counts.
#include "arcade_menus_test.routines.h"
#include "game/taos/arcade_choices.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/showroom.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMenuWork = 0x80078640;
constexpr uint32_t kArcadeMenu = 0x8004e1a4, kDifficultyMenu = 0x8004e22c, kMakerMenu = 0x8004e204;
// The card request is checked by offset from here: two words at 0 and 4, flag bytes at 8 and 9, a
// word at 12, 25 title bytes from 16, and a word at 1196.
constexpr uint32_t kCardWork = 0x801a802c;
constexpr uint32_t kLastItem = 0x80076390, kCardDirection = 0x80076394;
constexpr uint32_t kBack = 0xFFFFFFFE, kNothing = 0xFFFFFFFF;

class ArcadeMenusTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    sw(kCurrentMenuWork, kMenuWork);
    sb(kMenuWork + kMenuInputLive, 1);
    const uint32_t bodies[8] = {0x80019c1c, 0x80019d68, 0x80019c34, 0x80019c64,
                                0x80019c98, 0x80019ccc, 0x80019ce4, 0x80019d2c};
    // The slot is r + 2: result -2 uses slot 0, -1 slot 1, and 5 slot 7. Results outside -2 .. 5
    // have no slot here, which is why the table test also tries -3 and 6.
    for (uint32_t i = 0; i < 8; ++i) sw(0x8004c1d0 + 4 * i, bodies[i]);
    const uint8_t colours[6] = {7, 9, 11, 2, 3, 4};
    put_bytes(0x8004e3ec, colours, 6);
    // The 25 bytes all differ (0x30 .. 0x48), so a copy that is shifted or out of order shows up
    // in the card request test.
    for (uint32_t i = 0; i < 25; ++i) sb(0x8004bf88 + i, 0x30 + i);
    sb(kMakerCarCounts + 4, 3);
    // Any nonzero mode keeps the maker menu's extras away by default; tests that want them write 0
    // themselves.
    sb(kTaosEntryMode, 6);
  }
  // Returns the first argument of each sound call from index `from` on, so a caller can look only
  // at the sounds made since it noted the size.
  std::vector<uint32_t> sounds(size_t from = 0) const {
    std::vector<uint32_t> v;
    for (size_t i = from; i < sound_.calls().size(); ++i) v.push_back(sound_.calls()[i][0]);
    return v;
  }

  StandIn sound_{TA_SLOT(taos_8001409c)};
  // Answers "nothing chosen" until a test assigns list_.result, which is how the tests play the
  // player's input.
  StandIn list_{TA_SLOT(taos_80022af0), kNothing};
  StandIn reset_{TA_SLOT(taos_80022a18)};
  StandIn cursor_{TA_SLOT(taos_80022a88)};
  StandIn push_{TA_SLOT(taos_80013c00)};
  StandIn keep_{TA_SLOT(taos_80019ac0)};
  StandIn music_start_{TA_SLOT(taos_80019a48)};
  StandIn music_stop_{TA_SLOT(taos_80019a8c)};
  StandIn seq_start_{TA_SLOT(taos_80012654)};
  StandIn seq_stop_{TA_SLOT(taos_800125ec)};
  StandIn bonus_{TA_SLOT(taos_80023c60), 3};
  StandIn backdrop_{TA_SLOT(taos_80018080)};
};

TEST_F(ArcadeMenusTest, EachListResultTakesItsBodyThroughTheTable) {
  struct Case {
    int32_t r;
    uint32_t action, sound, screen;  // screen 0: nothing pushed
    int32_t mode, last;              // -1: unchanged
  } cases[] = {
      {-3, 0, 6, 0, -1, -1},          {-2, 1, 2, 0, -1, -1},          {-1, 0, 0xFF, 0, -1, -1},
      {0, 3, 4, 0x8004e410, 0, 0},    {1, 3, 4, kMakerScreen, 1, 1},  {2, 3, 4, kTwoPlayerScreen, 2, 2},
      {3, 3, 4, 0x8004dd3c, -1, -1},  {4, 3, 4, 0x8004dd3c, -1, -1},  {5, 3, 4, 0x8004ebb8, 6, 5},
      {6, 0, 6, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    // 0x55 matches no expected mode, item or colour, so an untouched byte can be told from one
    // written with 0, as r = 0 does to both the mode and the last item.
    sb(kArcadeMode, 0x55);
    sb(kLastItem, 0x55);
    for (uint32_t s : {kMakerScreen, kCarScreen, kCourseScreen}) sb(s + 24, 0x55);
    size_t sounds_before = sound_.calls().size(), pushes = push_.calls().size();
    list_.result = uint32_t(c.r);
    EXPECT_EQ(guest_call(taos_80019bb4).v0, c.action);
    // 0xFF in the table means silence, expected only for r = -1. The out of range results -3 and 6
    // still make sound 6, though they return 0 and push nothing.
    EXPECT_EQ(sounds(sounds_before),
              c.sound == 0xFF ? std::vector<uint32_t>{} : std::vector<uint32_t>{c.sound});
    if (c.screen) {
      // This must be an ASSERT: with no push recorded, back() on the next line would read an empty
      // vector or an earlier row's screen.
      ASSERT_EQ(push_.calls().size(), pushes + 1);
      EXPECT_EQ(push_.calls().back()[0], c.screen);
    } else {
      EXPECT_EQ(push_.calls().size(), pushes);
    }
    EXPECT_EQ(lbu(kArcadeMode), c.mode < 0 ? 0x55u : uint32_t(c.mode));
    EXPECT_EQ(lbu(kLastItem), c.last < 0 ? 0x55u : uint32_t(c.last));
    // Modes 0..2 give the next screens their title colour.
    uint32_t colour = c.r >= 0 && c.r <= 2 ? lbu(0x8004e3ec + uint32_t(c.r)) : 0x55;
    for (uint32_t s : {kMakerScreen, kCarScreen, kCourseScreen}) EXPECT_EQ(lbu(s + 24), colour);
  }
  EXPECT_EQ(music_stop_.calls().size(), 1u);  // backing out stops the music
  // One call for each of the ten table rows, whatever the list result was, including the rows that
  // return 0.
  EXPECT_EQ(keep_.calls().size(), 10u);       // kept alive every frame
  EXPECT_EQ(list_.calls()[0][0], kArcadeMenu);
  EXPECT_EQ(list_.calls()[0][1], kMenuWork + kMenuPad1);
  // No input while the screen slides: no list input, no sound.
  sb(kMenuWork + kMenuInputLive, 0);
  size_t lists = list_.calls().size();
  EXPECT_EQ(guest_call(taos_80019bb4).v0, 0u);
  EXPECT_EQ(list_.calls().size(), lists);
}

TEST_F(ArcadeMenusTest, CardItemsFillTheRequestAndTintTheBackdrop) {
  for (uint32_t item : {3u, 4u}) {
    SCOPED_TRACE(item);
    // The fill runs to offset 47, past the title bytes at 16 .. 40, so the byte at 41 still
    // holding 0xEE proves that the copy stops after 25.
    for (uint32_t i = 0; i < 48; ++i) sb(kCardWork + i, 0xEE);
    list_.result = item;
    guest_call(taos_80019bb4);
    EXPECT_EQ(lw(kCardWork), 0x8018902cu);
    EXPECT_EQ(lw(kCardWork + 4), 5u);
    EXPECT_EQ(lbu(kCardWork + 8), 0u);
    // The two direction flags run opposite ways: item 3 sets this byte to 1 and kCardDirection to
    // 0, item 4 the reverse. Swapping either one alone breaks the pairing.
    EXPECT_EQ(lbu(kCardWork + 9), item == 3 ? 1u : 0u);
    EXPECT_EQ(lw(kCardWork + 12), 0x8004bf78u);
    for (uint32_t i = 0; i < 25; ++i) EXPECT_EQ(lbu(kCardWork + 16 + i), 0x30 + i);
    // The other title-source bytes keep their values.
    EXPECT_EQ(lbu(kCardWork + 16 + 25), 0xEEu);
    // The request carries the address of the backdrop routine that is called directly below, and
    // the next word checked holds the address of the routine keep_ stands in for.
    EXPECT_EQ(lw(kCardWork + 1196), 0x80019b0cu);
    EXPECT_EQ(lw(0x8007aadc), 0x80019ac0u);
    EXPECT_EQ(lbu(kCardDirection), item == 3 ? 0u : 1u);

    // The card screen's backdrop: blue after a load, red after a save.
    size_t keeps = keep_.calls().size();
    // The tint depends on the item chosen just above, so this call has to stay in the same pass of
    // the loop, after the menu routine has run.
    guest_call(taos_80019b0c, {0x80110000, 4, 8, 200});
    const auto& c = backdrop_.calls().back();
    EXPECT_EQ(c[0], 0x80110000u);
    EXPECT_EQ(c[1], 4u);
    EXPECT_EQ(c[2], 8u);
    if (item == 3) {
      EXPECT_EQ((std::vector<uint32_t>{c[3], c[4], c[5]}), (std::vector<uint32_t>{50, 50, 75}));
    } else {
      EXPECT_EQ((std::vector<uint32_t>{c[3], c[4], c[5]}), (std::vector<uint32_t>{75, 50, 50}));
    }
    EXPECT_EQ(keep_.calls().size(), keeps + 1);
  }
}

TEST_F(ArcadeMenusTest, TheMusicFollowsTheScreens) {
  guest_call(taos_80019e7c);
  EXPECT_EQ(music_start_.calls().size(), 1u);
  EXPECT_EQ(reset_.calls()[0][0], kArcadeMenu);
  // Resume restarts it only after the maker screen or the two-player screen.
  for (int32_t last : {0, 1, 2, 5}) {
    size_t starts = music_start_.calls().size();
    // Writes the remembered item directly instead of choosing it through the list, so each resume
    // is tested on its own.
    sb(kLastItem, uint32_t(last));
    EXPECT_EQ(guest_call(taos_80019eac).v0, 0xFFFFFFFFu);
    EXPECT_EQ(music_start_.calls().size(), starts + (last == 1 || last == 2 ? 1 : 0)) << last;
  }
  // The difficulty screen: cursor 1, music restarted on resume.
  guest_call(taos_8001a020);
  EXPECT_EQ(cursor_.calls()[0][0], kDifficultyMenu);
  EXPECT_EQ(cursor_.calls()[0][1], 1u);
  // Counted after the screen is entered, so the check below measures the resume alone.
  size_t starts = music_start_.calls().size();
  guest_call(taos_8001a05c);
  EXPECT_EQ(music_start_.calls().size(), starts + 1);
}

TEST_F(ArcadeMenusTest, DifficultyAndMakerChoicesPushTheNextScreen) {
  list_.result = 2;
  EXPECT_EQ(guest_call(taos_80019eec).v0, 3u);
  EXPECT_EQ(lbu(kDifficulty), 2u);
  EXPECT_EQ(push_.calls().back()[0], kMakerScreen);
  list_.result = kBack;
  EXPECT_EQ(guest_call(taos_80019eec).v0, 1u);
  list_.result = kNothing;
  EXPECT_EQ(guest_call(taos_80019eec).v0, 0u);
  // The choice makes sound 4 and backing out sound 2; the third call, with nothing chosen, adds
  // none.
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{4, 2}));

  // The maker screen: 6 makers and the open bonus makers; the extras in
  // entry mode 0 only.
  sb(0x8004e1bc, 0);
  guest_call(taos_8001a29c);
  EXPECT_EQ(lbu(kMakerMenu), 9u);  // 6 + 3
  EXPECT_EQ(lbu(0x8004e1bc), 0u);
  EXPECT_EQ(music_stop_.calls().size(), 1u);
  EXPECT_EQ(seq_start_.calls()[0][0], 1u);
  sb(kTaosEntryMode, 0);
  guest_call(taos_8001a29c);
  EXPECT_EQ(lbu(0x8004e1bc), 8u);

  list_.result = 4;
  EXPECT_EQ(guest_call(taos_8001a088).v0, 3u);
  EXPECT_EQ(lbu(kChoiceMaker), 4u);
  // The count comes from the byte SetUp wrote at kMakerCarCounts + 4, so the table is indexed by
  // the chosen maker number.
  EXPECT_EQ(lbu(kCarList), 3u);  // maker 4's three cars
  EXPECT_EQ(push_.calls().back()[0], kCarScreen);
  list_.result = kBack;
  EXPECT_EQ(guest_call(taos_8001a088).v0, 1u);
  EXPECT_EQ(seq_stop_.calls().size(), 1u);
  // Three calls of the difficulty routine give three; entering the maker screen twice and running
  // it twice add nothing.
  EXPECT_EQ(keep_.calls().size(), 3u);  // the difficulty screen's frames only
}

TEST_F(ArcadeMenusTest, TheArcadeMenuDrawsAColourSquareBesideEachRow) {
  constexpr uint32_t kE = 0x80110000;
  // The drawer reports three rows at y 60, 80, 100.
  StandIn drawer{TA_SLOT(taos_80022bcc), [](CPU* cpu) {
                   // The eighth argument points to the row record the drawer fills in: item
                   // numbers from offset 2, brightness bytes from 26, x halfwords from 50 and y
                   // halfwords from 98.
                   uint32_t rows = arg<7>(cpu);
                   for (uint32_t j = 0; j < 3; ++j) {
                     sb(rows + 2 + j, j);
                     sh(rows + 98 + 2 * j, 60 + 20 * j);
                   }
                   // The 0xFF after the last item ends the list; the caller must stop there,
                   // giving three squares.
                   sb(rows + 2 + 3, 0xFF);
                 }};
  StandIn square{TA_SLOT(taos_80019980)};
  guest_call(taos_80019d80, {kE, 4, 8, 0, 200});
  const auto& d = drawer.calls()[0];
  EXPECT_EQ(d[0], kE + 4);
  EXPECT_EQ(d[1], kArcadeMenu);
  EXPECT_EQ(d[2], 164u);  // 160 + 4
  EXPECT_EQ(d[3], 64u);   // 56 + 8
  EXPECT_EQ(d[5], 200u);
  EXPECT_EQ(d[6], 1u);
  ASSERT_EQ(square.calls().size(), 3u);
  for (uint32_t j = 0; j < 3; ++j) {
    const auto& s = square.calls()[j];
    EXPECT_EQ(s[0], kE);
    EXPECT_EQ(s[1], 52u);               // 48 + 4
    // Rows at 60, 80 and 100 give squares at 65, 85 and 105.
    EXPECT_EQ(s[2], 65 + 20 * j);       // the row's y + 5
    EXPECT_EQ(s[3], lbu(0x8004e3ec + j));
    EXPECT_EQ(s[4], 200u);
  }
  const auto& b = backdrop_.calls()[0];
  EXPECT_EQ(b[0], kE + 8);
  EXPECT_EQ(b[3], 100u);
  EXPECT_EQ(b[5], 100u);
}

TEST_F(ArcadeMenusTest, TheColourSquareHasABlackBorderBehindIt) {
  StandIn palette{TA_SLOT(taos_80013cbc), 0x00123456};
  std::vector<std::vector<uint32_t>> rects;
  StandIn fill{TA_SLOT(taos_8002a074), [&](CPU* cpu) {
                 // Copies the two rectangle words during the call, because a1 is only an address
                 // and the memory behind it may change before the checks run.
                 rects.push_back({cpu->a0(), lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
               }};
  guest_call(taos_80019980, {0x80110000, 48, 65, 9, 200});
  EXPECT_EQ(palette.calls()[0][0], 9u);
  EXPECT_EQ(palette.calls()[0][1], 200u);
  ASSERT_EQ(rects.size(), 2u);
  // Each word packs x in the low half and y in the high half. The coloured area runs from (49, 66)
  // to (60, 77), one pixel inside the black one's (48, 65) to (61, 78) on every side. The call
  // order is checked too: colour first, black second.
  EXPECT_EQ(rects[0], (std::vector<uint32_t>{0x80110000, 49 | 66 << 16, 60 | 77 << 16, 0x00123456}));
  EXPECT_EQ(rects[1], (std::vector<uint32_t>{0x80110000, 48 | 65 << 16, 61 | 78 << 16, 0}));
}

TEST_F(ArcadeMenusTest, TheMakerMenuCentresItsItemOnePictureOnTheRow) {
  constexpr uint32_t kE = 0x80110000;
  StandIn drawer{TA_SLOT(taos_80022bcc), [](CPU* cpu) {
                   uint32_t rows = arg<7>(cpu);
                   sb(rows + 2, 0), sb(rows + 3, 1), sb(rows + 4, 0xFF);
                   // Only row 1 gets a position and brightness, since item 1 is the one replaced
                   // by pictures.
                   sh(rows + 50 + 2, 160), sh(rows + 98 + 2, 90);
                   sb(rows + 26 + 1, 100);
                 }};
  StandIn sprite{TA_SLOT(taos_8001e500)};
  StandIn pulse{TA_SLOT(taos_80013f2c), 77};
  // The two picture widths, 40 and 60, differ so that a mix-up between them would move the
  // expected x positions.
  sh(0x8004de28 + 8, 40);
  sh(0x8004ded8 + 8, 60);
  guest_call(taos_8001a13c, {kE, 0, 0, 0, 255});
  EXPECT_TRUE(sprite.calls().empty());  // not in this entry mode
  sb(kTaosEntryMode, 0);
  guest_call(taos_8001a13c, {kE, 0, 0, 0, 255});
  ASSERT_EQ(sprite.calls().size(), 2u);
  EXPECT_EQ(sprite.calls()[0][0], 0x8004de28u);
  EXPECT_EQ(sprite.calls()[0][2], 110u);  // 160 - (40 + 60) / 2
  EXPECT_EQ(sprite.calls()[1][0], 0x8004ded8u);
  // Together the pictures are 100 wide and centred on 160: the first covers 110 to 150, and the
  // second starts where it ends and reaches 210.
  EXPECT_EQ(sprite.calls()[1][2], 150u);  // 160 - (60 - 40) / 2
  EXPECT_EQ(sprite.calls()[0][3], 90u);
  EXPECT_EQ(sprite.calls()[0][4], 100u);
  // The cursor on item 1 pulses it.
  sb(kMakerMenu + kGenCursor, 1);
  guest_call(taos_8001a13c, {kE, 0, 0, 0, 255});
  EXPECT_EQ(pulse.calls()[0][1], 100u);
  // Index 2 is the first picture of this third draw, as the first draw made no sprites and the
  // second made two. The pulse receives the row's 100 and its result, 77, replaces it.
  EXPECT_EQ(sprite.calls()[2][4], 77u);
}

}  // namespace
