// The career map input hook, entered through the stub of tamenu's pointer
// and map input routine with scripted pad words: the game's routine runs
// for real over three items in a row and the rail's five, the page is a car
// information page whose HD layout jumps right and up from the colour
// button, and the screen handler the routine messages is planted.
// The menu sounds the garage plays for the hook are heard where tamenu's
// effect routine starts its voice (menu_effects_kit.h).
// The pad record, items, direction tables and handler are synthetic.
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/screens/navigation.h"
#include "runtime/services.h"
#include "fe_map_input_test.routines.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamenu/menu_effects_kit.h"
#include "tests/game/tamenu/page_draw_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kItemsAt = 0x80128000;
constexpr uint32_t kHandler = 0x80003000;
constexpr uint32_t kRecord = 0x80129000;
constexpr uint16_t kUp = 0x10, kRight = 0x20, kCross = 0x4000;

struct Seen {
  uint32_t held, pressed, third;  // the record's words while the routine ran
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen;
int32_t handler_moves_to = -1;  // the handler puts the cursor here when it is given a press

class FeMapInputTest : public PageDrawTest {
 protected:
  void SetUp() override {
    PageDrawTest::SetUp();
    ta_dealer::reset();
    ta_dealer::nav_reset();
    ta_garage::reset();
    ta_race::reset();
    // Direction codes: up 1, down 3, left 4, right 2 (tables of the tests'
    // own); unit vectors to match.
    const int16_t vectors[][2] = {{0, 0}, {0, -4096}, {4096, 0}, {0, 4096}, {-4096, 0}, {0, 0}, {0, 0}, {0, -4096}};
    for (uint32_t i = 0; i < 8; ++i) {
      sh(kDirectionVectors + 4 * i, uint16_t(vectors[i][0]));
      sh(kDirectionVectors + 4 * i + 2, uint16_t(vectors[i][1]));
    }
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 5);
    sb(kDirectionCodesA + 0, 5);
    sb(kDirectionCodesA + 1, 1);
    sb(kDirectionCodesA + 2, 3);
    sb(kDirectionCodesA + 4, 4);
    sb(kDirectionCodesA + 8, 2);
    sb(kMapLockOut, 0);
    sb(kListActive, 0);
    sw(kPointerGlide, 0);
    sw(kScreenRecord + kScreenHandler, kHandler);
    seen.clear();
    handler_moves_to = -1;
    plant(kHandler, [](CPU* cpu) {
      seen.push_back({lhu(kRecord + 2), lhu(kRecord + 4), lhu(kRecord + 8)});
      if (handler_moves_to >= 0 && lw(cpu->a0() + kInputKind) == kInputPressed) sw(kPointerCurrent, uint32_t(handler_moves_to));
    });
    for (uint32_t i = 0; i < 16; i += 4) sw(kRecord + i, 0);
    // Three items in a row, the rail's five below at the left edge; the
    // pointer on the first.
    sw(kItemsAt, 8);
    for (uint32_t i = 0; i < 8; ++i) {
      const uint16_t at[4] = {uint16_t(i < 3 ? 90 + 200 * i : 10), uint16_t(i < 3 ? 230 : 300 + 30 * i), 20, 20};
      for (uint32_t k = 0; k < 4; ++k) sh(kItemsAt + 4 + 8 * i + 2 * k, at[k]);
    }
    guest_call(tamenu_80023a70, {kItemsAt});
    guest_call(tamenu_8001067c, {0});
    // The car information page: from the colour button (item 0) the HD
    // layout goes right to SPEC (item 2; the game's own move
    // would be item 1) and up to the car choice (item 1).
    info_page();
    frame(1000);
    call(0, 0, 0, 0xffffffff);  // held at 0 whatever an earlier test left
    heard.emplace();
  }
  void TearDown() override {
    heard.reset();
    ta_dealer::reset();
    ta_dealer::nav_reset();
    ta_garage::reset();
    ta_race::reset();
    g_ta_map_vblank = -1;
    PageDrawTest::TearDown();
  }
  static void frame(uint64_t n) { g_cpu.cycles = n * kFrameCycles + 11; }
  static void pad(uint16_t held, uint16_t pressed, uint16_t third = 0) {
    sh(kRecord + 2, held);
    sh(kRecord + 4, pressed);
    sh(kRecord + 6, 0);
    sh(kRecord + 8, third);
  }
  static uint32_t call(uint16_t held, uint16_t pressed, uint16_t third = 0, uint32_t record = kRecord) {
    pad(held, pressed, third);
    return guest_call(tamenu_80028b18, {record, 0}).v0;
  }
  static uint32_t item() { return lw(kPointerCurrent); }
  // The menu effects played since the last call.
  std::vector<int> played() {
    std::vector<int> e = heard->effects();
    heard.emplace();
    return e;
  }
  std::optional<MenuEffectsHeard> heard;
  // The page's script: a link on each of the eight items, the one on item
  // `save` the load/save button's.
  static void save_button_at(int save) {
    using namespace ta_page_test;
    Bytes links;
    for (int i = 0; i < 8; ++i) {
      const uint16_t x = uint16_t(lhu(kItemsAt + 4 + 8 * i)), y = uint16_t(lhu(kItemsAt + 6 + 8 * i));
      links += rect(x, y, uint16_t(x + 20), uint16_t(y + 20), i == save ? "LOADSAVE.HTM" : "L" + std::to_string(i));
    }
    plant_script(script("MAP.HTM", links));
  }
  // The page's script: the car information page's colour, car choice and
  // specification buttons on the row's items, the rail on the others.
  static void info_page() {
    using namespace ta_page_test;
    const char* names[8] = {"CARINFO_COLOR_NEXT", "CAR_SELECT", "CARINFO_SPEC", "EXIT.HTM",
                            "MAP.HTM",            "RACE.HTM",   "HOME.HTM",     "HELP.HTM"};
    Bytes links;
    for (uint32_t i = 0; i < 8; ++i) {
      const uint16_t x = uint16_t(lhu(kItemsAt + 4 + 8 * i)), y = uint16_t(lhu(kItemsAt + 6 + 8 * i));
      links += rect(x, y, uint16_t(x + 20), uint16_t(y + 20), names[i]);
    }
    plant_script(script("NISSAN-NEW-INFO.HTM", links));
  }
  // A page no navigation of the HD pages knows.
  static void plain_page() { ta_page_test::plant_script(ta_page_test::script("NOTADEALER.HTM")); }
  // Back on item 0 without the hook's knowing.
  static void home() {
    sw(kPointerCurrent, 0);
    sw(kPointerX, 100);
    sw(kPointerY, 240);
    sw(kPointerGlide, 0);
  }
};

TEST_F(FeMapInputTest, APressMovesAtOnceAndAHoldAgainAt25ThenEvery5) {
  for (bool again : {false, true}) {
    SCOPED_TRACE(again ? "pressed again at 110" : "held");
    std::vector<int> moved;
    for (int f = 100; f <= 142; ++f) {
      frame(uint64_t(f));
      home();
      const bool press = f == 100 || (again && f == 110);
      call(kRight, press ? kRight : 0);
      if (item() == 2) moved.push_back(f - 100);
    }
    EXPECT_EQ(moved, again ? (std::vector<int>{0, 10, 35, 40}) : (std::vector<int>{0, 25, 30, 35, 40}));
    frame(200);
    call(0, 0);
  }
}

TEST_F(FeMapInputTest, AMoveLandsOnTheTargetWithTheMenuSound) {
  frame(100);
  call(kRight, kRight);
  EXPECT_EQ(item(), 2u);
  EXPECT_EQ(lw(kPointerX), 500u);  // the item's centre, at once: no glide
  EXPECT_EQ(lw(kPointerY), 240u);
  EXPECT_EQ(lw(kPointerGlide), 0u);
  EXPECT_EQ(played(), (std::vector<int>{0}));  // the cursor sound, in the same call
  EXPECT_EQ(ta_garage::g_menu_se, -1);
  EXPECT_EQ(g_ta_map_vblank, 100);
}

TEST_F(FeMapInputTest, ASoundQueuedBeforehandPlaysFirstThenTheMovesOwn) {
  ta_menu_se(7);
  ta_menu_se(5);  // the later request wins
  frame(100);
  call(kRight, kRight);
  EXPECT_EQ(item(), 2u);
  EXPECT_EQ(played(), (std::vector<int>{5, 0}));
  EXPECT_EQ(ta_garage::g_menu_se, -1);
}

TEST_F(FeMapInputTest, UpThenUpAndRightIsAChangeAndUpWins) {
  frame(100);
  call(kUp, kUp);
  EXPECT_EQ(item(), 1u);  // the dealer page's up
  frame(105);
  home();
  call(kUp | kRight, 0);
  EXPECT_EQ(item(), 1u);  // moved at once, and up, not right (item 2)
  frame(106);
  home();
  call(kUp | kRight, 0);
  EXPECT_EQ(item(), 0u);
}

TEST_F(FeMapInputTest, TheRoutineSeesNoDirectionsAndAMovedPointerIsPutBack) {
  frame(100);
  call(kRight | 0x1000, kRight | kCross, kRight);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Seen{0x1000, kCross, 0}));
  // The words as they were, afterwards.
  EXPECT_EQ(lhu(kRecord + 2), uint32_t(kRight | 0x1000));
  EXPECT_EQ(lhu(kRecord + 4), uint32_t(kRight | kCross));
  EXPECT_EQ(lhu(kRecord + 8), uint32_t(kRight));
  EXPECT_EQ(item(), 2u);
  // Between repeats the game's handler moves the cursor on a press: back to
  // the target, with the sound.
  played();
  handler_moves_to = 0;
  frame(101);
  call(kRight, kCross);
  EXPECT_EQ(item(), 2u);
  EXPECT_EQ(lw(kPointerX), 500u);
  EXPECT_EQ(played(), (std::vector<int>{0}));
  // Still on the target: nothing more (from SPEC the layout
  // goes right to MORE, a button this page lacks: it stays).
  handler_moves_to = -1;
  frame(102);
  call(kRight, 0);
  EXPECT_EQ(item(), 2u);
  EXPECT_TRUE(played().empty());
}

TEST_F(FeMapInputTest, WithoutANavigationTheGameGetsTheButtonsAndCostsTheSame) {
  plain_page();
  const std::vector<uint8_t> cells = get_bytes(kPagePointer, 28);
  frame(100);
  pad(kRight, kRight);
  const uint64_t before = g_cpu.cycles;
  guest_call(tamenu_80028b18_orig, {kRecord, 0});
  const uint64_t plain_cost = g_cpu.cycles - before;
  const std::vector<int> plain_effects = played();  // the game's own move's
  const std::vector<uint8_t> plain = get_bytes(kPagePointer, 28);
  const uint32_t plain_glide = lw(kPointerGlide);
  put_bytes(kPagePointer, cells.data(), cells.size());
  sw(kPointerGlide, 0);
  seen.clear();
  frame(100);
  const uint64_t at = g_cpu.cycles;
  call(kRight, kRight);
  EXPECT_EQ(g_cpu.cycles - at, plain_cost);  // the hook charges nothing
  EXPECT_EQ(get_bytes(kPagePointer, 28), plain);
  EXPECT_EQ(lw(kPointerGlide), plain_glide);
  EXPECT_EQ(lw(kPointerTargetX), 300u);  // the game's own move: on to item 1
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Seen{kRight, kRight, 0}));
  EXPECT_EQ(played(), plain_effects);
}

// MY HOME, whose presses the dealer pages decline: the race pages' moves,
// up the rail from its third button, then right to the garage tile.
TEST_F(FeMapInputTest, OnMyHomeTheRacePagesMoveTheCursorTheDealerPagesDecline) {
  ta_page_test::plant_home(ta_page_test::kHomeRail + 2);
  frame(100);
  call(kUp, kUp);
  EXPECT_EQ(item(), ta_page_test::kHomeRail + 1);
  frame(110);
  call(kRight, kRight);
  EXPECT_EQ(item(), ta_page_test::kHomeGarage);
  EXPECT_EQ(played(), (std::vector<int>{0, 0}));
}

TEST_F(FeMapInputTest, AReleaseLeavesNothingHeld) {
  frame(100);
  call(kRight, kRight);
  frame(101);
  call(0, 0);
  // Held again without a press on the next frame: a change from nothing.
  frame(102);
  home();
  call(kRight, 0);
  EXPECT_EQ(item(), 2u);
}

TEST_F(FeMapInputTest, TheGamesOwnMoveNeverRestsOnTheSaveButton) {
  save_button_at(1);
  frame(100);
  call(kRight, kRight);
  EXPECT_EQ(item(), 0u);
  EXPECT_EQ(lw(kPointerX), 100u);  // on item 0's centre, standing
  EXPECT_EQ(lw(kPointerGlide), 0u);
  // Another item is no reason to move back.
  save_button_at(2);
  home();
  frame(101);
  call(kRight, kRight);
  EXPECT_EQ(item(), 1u);
}

TEST_F(FeMapInputTest, APadRecordOutsideRamIsThePlainCallAndLetsGo) {
  frame(100);
  call(kRight, kRight);
  played();
  ta_menu_se(3);
  frame(101);
  home();
  call(kRight, 0, 0, 0xffffffff);
  EXPECT_EQ(g_ta_map_vblank, 101);
  EXPECT_EQ(item(), 0u);                       // no navigation moved it
  EXPECT_EQ(played(), (std::vector<int>{3}));  // the garage's share ran all the same
  frame(102);
  home();
  call(kRight, 0);
  EXPECT_EQ(item(), 2u);  // nothing was held any more
}

TEST_F(FeMapInputTest, NeitherPreservationModeRunsTheHook) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    g_ta_map_vblank = -1;
    home();
    seen.clear();
    played();
    ta_menu_se(9);
    frame(100);
    call(kRight, kRight | kCross);
    EXPECT_EQ(g_ta_map_vblank, -1);
    const std::vector<int> effects = played();  // the game's own move's only
    EXPECT_EQ(std::count(effects.begin(), effects.end(), 9), 0);
    EXPECT_EQ(ta_garage::g_menu_se, 9);  // still queued: nothing of the HD pages' ran
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{kRight, kRight | kCross, 0}));
    EXPECT_EQ(lw(kPointerTargetX), 300u);  // the game's own move
  }
  g_original_game = 0;
}

}  // namespace
