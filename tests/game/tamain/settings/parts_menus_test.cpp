// The parts-settings and change-parts menus: the two list inputs on the
// real cursor step, the menus' inputs on stand-ins of the screens'
// services, and the drawing of the menus and the category bar on
// recorders of the sprite, arrow and packet routines. Bars, tables, rows
// and the per-row tables are synthetic.
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/parts_category_bar.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "game/tamain/settings/slider_record.h"
#include "parts_menus_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <vector>

namespace {

// The cell holds a pointer to the menu work at kMW; the pad words are addressed from 2 bytes into
// that work.
constexpr uint32_t kCell = 0x800bdd38, kMW = 0x800bdd40, kPad = kMW + 2;
constexpr uint32_t kTables = 0x80120000;  // PartsTable k at + 0x100 k, its rows at + 0x40
constexpr uint32_t kOt = 0x80124000;

uint32_t table_of(uint32_t k) { return kTables + 0x100 * k; }

// Both menus' category arrays point at the same four tables, so a cursor or row planted once
// serves either menu. The routines behind the menus are replaced by recorders, which leaves the
// input logic and the cursor step as the real code under test.
class PartsMenusTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    sw(kCell, kMW);
    // Without this flag the menus ignore the pad.
    sb(kMW + kMenuInputLive, 1);
    for (uint32_t k = 0; k < 4; ++k) {
      const uint32_t t = table_of(k);
      sw(kSettingsCategories + 4 * k, t);
      sw(kChangeCategories + 4 * k, t);
      sb(t + kPartsTableRows, 4);
      sb(t + kPartsTableCursorRows, 4);
      sw(t + kPartsTableRowArray, t + 0x40);
      // A row is 8 bytes and its first byte decides whether it can be picked; 0 leaves it open.
      for (uint32_t r = 0; r < 4; ++r) sb(t + 0x40 + 8 * r, 0);
    }
    // All three categories are visible at once, so the last cursor position is 2.
    for (uint32_t bar : {kSettingsBar, kChangeBar}) sb(bar + kBarCount, 3), sb(bar + kBarVisible, 3);
  }
  // Both words are written on each call, so a press without a repeat also clears the repeat left
  // by the one before.
  void press(uint32_t pressed, uint32_t repeat = 0) {
    sh(kPad + 4, pressed);
    sh(kPad + 8, repeat);
  }
  // The result is an index when confirmed, -1 when nothing was chosen and -2 for back, hence the
  // signed cast.
  int32_t bar_input(uint32_t bar) { return int32_t(guest_call(tamain_8004b224, {bar, kPad}).v0); }
  int32_t table_input(uint32_t t) { return int32_t(guest_call(tamain_8004b670, {t, kPad}).v0); }
  // The first argument of each sound call, in order, names the sound played.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> s;
    for (const auto& c : sound_.calls()) s.push_back(c[0]);
    return s;
  }
  StandIn sound_{TA_SLOT(tamain_80035740)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  StandIn replace_{TA_SLOT(tamain_8003532c)};
  StandIn states_{TA_SLOT(tamain_80042bc0)};
  StandIn texts_{TA_SLOT(tamain_8004af5c)};
  StandIn setup_{TA_SLOT(tamain_80043838)};
  StandIn offer_{TA_SLOT(tamain_8004af94)};
  StandIn print_{TA_SLOT(tamain_8008b840)};
};

TEST_F(PartsMenusTest, TheBarTestsConfirmFirstAndStopsAtItsEnds) {
  sb(kSettingsBar + kBarCursor, 1);
  // With both buttons down the bar returns its cursor, 1, rather than -2.
  press(0x4000 | 0x1000);  // confirm and back together
  EXPECT_EQ(bar_input(kSettingsBar), 1);
  press(0x1000);
  EXPECT_EQ(bar_input(kSettingsBar), -2);
  // Down moves from 1 to 2 and keeps the old position in the previous byte, which the drawing
  // compares with the cursor to start a scroll.
  press(0x0040);
  EXPECT_EQ(bar_input(kSettingsBar), -1);
  EXPECT_EQ(lb(kSettingsBar + kBarCursor), 2u);
  EXPECT_EQ(lb(kSettingsBar + kBarPrevious), 1u);
  // At the last category the cursor stays at 2, but previous is still brought up to it, so the two
  // agree again.
  press(0, 0x0040);  // the repeat word moves it too, but not past the last
  EXPECT_EQ(bar_input(kSettingsBar), -1);
  EXPECT_EQ(lb(kSettingsBar + kBarCursor), 2u);
  EXPECT_EQ(lb(kSettingsBar + kBarPrevious), 2u);
  // Three presses from category 2 give 1, 0 and 0: the third shows that the bar does not wrap.
  for (int i = 0; i < 3; ++i) press(0x0010), bar_input(kSettingsBar);
  EXPECT_EQ(lb(kSettingsBar + kBarCursor), 0u);
}

TEST_F(PartsMenusTest, TheTableMovesFirstWrapsAndTestsBackLast) {
  const uint32_t t = table_of(0);
  sb(t + kPartsTableCursor, 3);
  // The move is applied before confirm is tested: row 3 wraps to row 0, and row 0 is what gets
  // returned.
  press(0x0040 | 0x4000);  // down and confirm: the row under the moved cursor
  EXPECT_EQ(table_input(t), 0);
  EXPECT_EQ(lb(t + kPartsTableCursor), 0u);
  press(0x0010);
  EXPECT_EQ(table_input(t), -1);
  EXPECT_EQ(lb(t + kPartsTableCursor), 3u);
  // Opposite to the bar, where confirm wins: the table tests back after confirm, so -2 replaces
  // the row index.
  press(0x4000 | 0x8000);  // confirm and back: back wins
  EXPECT_EQ(table_input(t), -2);
  // A refused row returns -1, as if nothing were chosen, and plays sound 6.
  sb(t + 0x40 + 8 * 3, 0x21);  // row 3 refused
  press(0x2000);
  sound_.calls();
  EXPECT_EQ(table_input(t), -1);
  EXPECT_EQ(sounds().back(), 6u);
}

TEST_F(PartsMenusTest, TheSwitchBitReplacesTheMenuWithItsSibling) {
  // Each menu has its own switch bit, the screen it gives way to and the result it returns.
  struct Case {
    NativeFn input;
    uint32_t bit, sibling, result;
  } cases[] = {{tamain_80044dcc, 0x800, kChangePartsScreen, 6}, {tamain_80045300, 0x400, kPartsSettingsScreen, 5}};
  for (const Case& c : cases) {
    // State 0 means the bar has the input, state 1 the rows. The switch works from either and
    // leaves state 0, so the sibling opens on its bar.
    for (uint32_t level : {0u, 1u}) {
      sb(kPreraceState, level);
      press(c.bit | (level == 1 ? 0x80 : 0));  // with the rows active, 0x80 is ignored beside it
      EXPECT_EQ(guest_call(c.input).v0, c.result);
      EXPECT_EQ(replace_.calls().back()[0], c.sibling);
      EXPECT_EQ(lbu(kPreraceState), 0u);
      EXPECT_EQ(sounds().back(), 1u);
    }
  }
  // Each menu runs its own per-frame routine once for each of its two calls: states_ belongs to
  // the settings menu, texts_ to the change menu.
  EXPECT_EQ(states_.calls().size(), 2u);
  EXPECT_EQ(texts_.calls().size(), 2u);
}

TEST_F(PartsMenusTest, TheBarEntersItsRowsAndTheRowsGoBack) {
  sb(kPreraceState, 0);
  sb(kSettingsBar + kBarCursor, 2);
  // A leftover cursor of 3 shows that entering the rows restarts them at row 0.
  sb(table_of(2) + kPartsTableCursor, 3);
  press(0x0020);  // right enters
  EXPECT_EQ(guest_call(tamain_80044dcc).v0, 0u);
  EXPECT_EQ(lbu(kPreraceState), 1u);
  EXPECT_EQ(lb(table_of(2) + kPartsTableCursor), 0u);
  // The frame style follows the active part: 0 while the rows have the input, 1 once the bar has
  // it back.
  EXPECT_EQ(lbu(kMW + kMenuFrameStyle), 0u);
  press(0x0080);  // left leaves
  EXPECT_EQ(guest_call(tamain_80044dcc).v0, 0u);
  EXPECT_EQ(lbu(kPreraceState), 0u);
  EXPECT_EQ(lbu(kMW + kMenuFrameStyle), 1u);
  // The same button combination would mean back in the rows too; here the bar is active, so the
  // result is 1 and the menu closes.
  press(0x9000);  // back from the bar leaves the menu
  EXPECT_EQ(guest_call(tamain_80044dcc).v0, 1u);
  // Sound 5 on entering the rows, 3 on leaving them, 2 on leaving the menu.
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 3, 2}));
  // The back buttons are still down, yet with the gate closed the result is 0 instead of 1.
  sb(kMW + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(tamain_80044dcc).v0, 0u);
  EXPECT_EQ(states_.calls().size(), 4u);  // the per-frame work runs with the gate closed too
}

TEST_F(PartsMenusTest, APartsSettingsRowOpensItsSliderPage) {
  // Category 1 row 1: its entries in the category's tables.
  sw(kSettingsRowTitle[1] + 4, 0x80130000);
  // Row 1 lies at + 4 in the tables of words, but at + 1 in the byte tables for the icon and the
  // slider count.
  sw(kSettingsRowSliders[1] + 4, 0x80130100);
  sw(kSettingsRowDescriptions[1] + 4, 0x80130200);
  sb(kSettingsRowIcon[1] + 1, 9);
  // The list keeps the full count but shows at most two sliders at a time: count 5 gives shown 2,
  // count 1 gives shown 1.
  for (uint32_t n : {0u, 1u, 2u, 3u, 5u}) {
    sb(kSettingsRowSliderCount[1] + 1, n);
    sb(kPreraceState, 1);
    sb(kSettingsBar + kBarCursor, 1);
    // Each pass starts from row 0, because the down press below moves the cursor to row 1 before
    // confirm picks it.
    sb(table_of(1) + kPartsTableCursor, 0);
    press(0x0040 | 0x4000);
    EXPECT_EQ(guest_call(tamain_80044dcc).v0, 3u);
    EXPECT_EQ(lbu(kSliderList + kSliderListCount), n);
    EXPECT_EQ(lbu(kSliderList + kSliderListShown), n < 3 ? n : 2u) << n;
  }
  EXPECT_EQ(lw(kSliderTitle), 0x80130000u);
  EXPECT_EQ(lw(kSliderList + kSliderListRecords), 0x80130100u);
  EXPECT_EQ(lw(kSettingsRowTexts), 0x80130200u);
  EXPECT_EQ(lbu(kPartsIcon), 9u);
  EXPECT_EQ(lbu(kChosenSettingsRow), 1u);
  // Both arguments are 1 here, as category and row are the same number; a swap of the two would go
  // unnoticed.
  EXPECT_EQ(setup_.calls().back()[0], 1u);
  EXPECT_EQ(setup_.calls().back()[1], 1u);
  EXPECT_EQ(push_.calls().back()[0], kSliderScreen);
  EXPECT_EQ(sounds().back(), 4u);
  EXPECT_EQ(lbu(kPreraceState), 1u);  // the rows stay active under the page
}

TEST_F(PartsMenusTest, AChangePartsRowBuildsItsOfferAndOpensTheChooser) {
  sw(kChangeRowTitle[3] + 4, 0x80130000);
  sw(kChangeRowItems[3] + 4, 0x80130100);
  sw(kChangeRowDescriptions[3] + 4, 0x80130200);
  sb(kChangeRowIcon[3] + 1, 4);
  sb(kChangeRowChoices[3] + 1, 5);
  sb(kChangeRowSection[3] + 1, 27);
  sb(kPreraceState, 1);
  // SetUp gave the bar three categories but planted four tables, so cursor 3 with the rows active
  // still finds a valid table.
  sb(kChangeBar + kBarCursor, 3);
  sb(table_of(3) + kPartsTableCursor, 0);
  press(0x0040 | 0x4000);
  EXPECT_EQ(guest_call(tamain_80045300).v0, 3u);
  ASSERT_EQ(offer_.calls().size(), 1u);
  EXPECT_EQ(offer_.calls()[0][0], 0x80130100u);
  // The offer is built in the chooser's slot array, whose twelve entries set the limit on the
  // choice count below.
  EXPECT_EQ(offer_.calls()[0][1], 0x800b5354u);
  EXPECT_EQ(offer_.calls()[0][2], 5u);
  EXPECT_EQ(offer_.calls()[0][3], 27u);
  EXPECT_EQ(lbu(kChosenSection), 27u);
  EXPECT_EQ(lw(kChooserMenu + 4), 0x80130100u);
  // Both count bytes of the chooser take the row's number of choices, up to twelve.
  EXPECT_EQ(lbu(kChooserMenu + 0), 5u);
  EXPECT_EQ(lbu(kChooserMenu + 2), 5u);
  EXPECT_EQ(lw(kChooserTitle), 0x80130000u);
  EXPECT_EQ(lw(kChangeRowTexts), 0x80130200u);
  EXPECT_EQ(lbu(kPartsIcon), 4u);
  EXPECT_EQ(push_.calls().back()[0], kChooserScreen);
  // A category past the four takes the last column; a choice count past
  // the twelve slots is shown as twelve (synthetic bad data).
  sb(kChangeRowChoices[3] + 1, 15);
  // Category 6 reads its table pointer from entry 6 of the category array, so one is planted
  // there. The per-row tables have four columns, so the row's data come from column 3, planted
  // above.
  sb(kChangeBar + kBarCursor, 6);
  sw(kChangeCategories + 4 * 6, table_of(3));
  sb(table_of(3) + kPartsTableCursor, 0);
  press(0x0040 | 0x4000);
  EXPECT_EQ(guest_call(tamain_80045300).v0, 3u);
  // 15 choices are cut to 12 in both bytes.
  EXPECT_EQ(lbu(kChooserMenu + 0), 12u);
  EXPECT_EQ(lbu(kChooserMenu + 2), 12u);
}

TEST_F(PartsMenusTest, EitherInitRestartsBothBarsAtTheirFirstCategory) {
  // Each init is run on bars left in mid-scroll, and each must reset both bars, not just its own
  // menu's.
  for (NativeFn init : {tamain_80045298, tamain_80045888}) {
    for (uint32_t bar : {kSettingsBar, kChangeBar})
      sb(bar + kBarCursor, 2), sb(bar + kBarPrevious, 1), sb(bar + kBarScroll, 3), sb(bar + kBarScrollLeft, 5);
    sb(kPreraceState, 1);
    EXPECT_EQ(guest_call(init).v0, 0u);
    for (uint32_t bar : {kSettingsBar, kChangeBar}) {
      EXPECT_EQ(lbu(bar + kBarCursor), 0u);
      EXPECT_EQ(lbu(bar + kBarPrevious), 0u);
      EXPECT_EQ(lbu(bar + kBarScroll), 0u);
      EXPECT_EQ(lbu(bar + kBarScrollLeft), 5u);  // the counter is left
    }
    EXPECT_EQ(lbu(kPreraceState), 0u);
  }
  // Each init prints one line, with a text of its own.
  EXPECT_EQ(print_.calls()[0][0], 0x8008d9b0u);
  EXPECT_EQ(print_.calls()[1][0], 0x8008d9c8u);
  // The two lookups turn a category index into its table's address.
  EXPECT_EQ(guest_call(tamain_80044db4, {2}).v0, table_of(2));
  EXPECT_EQ(guest_call(tamain_800452e8, {3}).v0, table_of(3));
}

// ---------------------------------------------------------------------------
// Drawing.

constexpr uint32_t kEntries = 0x80128000, kBarSpriteTable = 0x80128100;

// Draws the bar on recorders, so that each row can be checked for place, sprite and brightness. It
// adds the drawing tables to the input fixture's setup.
class PartsMenuDrawTest : public PartsMenusTest {
 protected:
  void SetUp() override {
    PartsMenusTest::SetUp();
    // Five categories, three shown, 20 pixels apart; category i's sprites
    // 2 i (lit) and 2 i + 1, its offset 2 i.
    for (uint32_t bar : {kSettingsBar, kChangeBar}) {
      // Overrides the three categories of the base setup, so that there is something to scroll to.
      sb(bar + kBarCount, 5);
      sb(bar + kBarVisible, 3);
      sw(bar + kBarEntries, kEntries);
      sw(bar + kBarSprites, kBarSpriteTable);
      sb(bar + kBarPitch, 20);
    }
    for (uint32_t i = 0; i < 5; ++i)
      sb(kEntries + 3 * i, 2 * i), sb(kEntries + 3 * i + 1, 2 * i + 1), sb(kEntries + 3 * i + 2, 2 * i);
    for (uint32_t s = 0; s < 10; ++s) {
      // The sprite's number goes into its page byte and its last word, which lets the recorders
      // tell from a mode or a sprite call which sprite was meant.
      sb(kBarSpriteTable + 16 * s + 1, s);
      sw(kBarSpriteTable + 16 * s + 12, 0x3000 + s);
    }
    // The blink byte in its lit phase; one test clears it to see the arrows go dark.
    sb(0x80091b85, 1);
  }
  // One sprite call as recorded. An even sprite number is the lit picture of category sprite / 2,
  // an odd one the unlit.
  struct Row {
    int x, y;
    uint32_t category, sprite, level;
  };
  // Clears the recorded rows and arrow counts and draws one frame at 100, 60. Brightness b is
  // halved for the rows: 200 gives level 100, 256 gives 128. The recorded modes are not cleared.
  void bar(uint32_t b, bool active) {
    rows_.clear();
    ups_ = downs_ = 0;
    guest_call(tamain_8004b2c4, {kOt, kSettingsBar, 100, 60, 0, b, active ? 1u : 0u});
  }
  // Equal values draw the bar at rest; a difference starts a scroll in the direction of the move.
  void set_cursor(int cursor, int previous) {
    sb(kSettingsBar + kBarCursor, uint32_t(cursor));
    sb(kSettingsBar + kBarPrevious, uint32_t(previous));
  }
  std::vector<Row> rows_;
  std::vector<uint32_t> modes_;
  int ups_ = 0, downs_ = 0;
  uint32_t arrow_colour_ = 0;
  // a1 packs y in its upper half and x in its lower, both signed. Taking 0x3000 off a2 leaves the
  // sprite's number.
  StandIn sprite_{TA_SLOT(tamain_8007069c), [this](CPU* cpu) {
                    const uint32_t s = cpu->a2() - 0x3000;
                    rows_.push_back({int(int16_t(cpu->a1() & 0xFFFF)), int(int16_t(cpu->a1() >> 16)), s / 2, s,
                                     arg<4>(cpu) & 0xFF});
                  }};
  StandIn mode_{TA_SLOT(tamain_8006f570), [this](CPU* cpu) { modes_.push_back(cpu->a1()); }};
  // The up arrow sits 8 above the bar's top: 60 - 8 = 52. The down arrow sits 8 below three rows
  // of 20: 60 + 60 + 8 = 128.
  StandIn up_{TA_SLOT(tamain_8003b580), [this](CPU* cpu) {
                ++ups_;
                EXPECT_EQ(cpu->a2(), 52u);
                arrow_colour_ = cpu->a3();
              }};
  StandIn down_{TA_SLOT(tamain_8003b5c8), [this](CPU* cpu) {
                  ++downs_;
                  EXPECT_EQ(cpu->a2(), 60u + 3 * 20 + 8);
                }};
  // Packs both arguments into the result, so an expected colour of 0x20000 + 200 checks the
  // palette entry and the brightness together.
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, 0x10000 * cpu->a0() + cpu->a1()); }};
  // Adds 1 to the level, so a pulsing row reads 101 where a steady one reads 100.
  StandIn pulse_{TA_SLOT(tamain_800355d0), [](CPU* cpu) {
                   EXPECT_EQ(cpu->a0(), 0u);
                   ret(cpu, cpu->a1() + 1);
                 }};
};

TEST_F(PartsMenuDrawTest, ArrowsAndThePulseOnlyWhileTheBarIsActive) {
  // The window starts at the cursor: categories 1, 2 and 3 are shown. One lies before them and 4
  // after, so both arrows appear.
  set_cursor(1, 1);
  bar(200, true);
  EXPECT_EQ(ups_, 1);
  EXPECT_EQ(downs_, 1);
  EXPECT_EQ(arrow_colour_, 0x20000u + 200);
  ASSERT_EQ(rows_.size(), 3u);
  EXPECT_EQ(rows_[0].sprite, 2u);   // the cursor's row lit
  EXPECT_EQ(rows_[0].level, 101u);  // and pulsing
  EXPECT_EQ(rows_[0].x, 100 - 1);   // offset 2 / 2
  EXPECT_EQ(rows_[0].y, 60);
  // Category 2 is not under the cursor, so it takes its unlit sprite: 2 * 2 + 1 = 5.
  EXPECT_EQ(rows_[1].sprite, 5u);
  EXPECT_EQ(rows_[1].level, 100u);
  EXPECT_EQ(rows_[2].y, 100);
  EXPECT_EQ(modes_[0], 0x220u);
  EXPECT_EQ(modes_[1], 0x220u | 2);  // the lit sprite's page bits
  bar(200, false);
  EXPECT_EQ(ups_ + downs_, 0);
  EXPECT_EQ(rows_[0].sprite, 2u);  // still lit, not pulsing
  EXPECT_EQ(rows_[0].level, 100u);
  // The arrows blink off with the blink byte; none up at the first, none
  // down once the rest fits.
  sb(0x80091b85, 0);
  // The arrows are still drawn in the dark phase, but with brightness 0 instead of 200.
  bar(200, true);
  EXPECT_EQ(arrow_colour_, 0x20000u);
  set_cursor(0, 0);
  bar(200, true);
  EXPECT_EQ(ups_, 0);
  // 2 + 3 reaches the count of 5, so nothing is left below the window.
  set_cursor(2, 2);
  bar(200, true);
  EXPECT_EQ(downs_, 0);
  EXPECT_EQ(rows_.size(), 3u);
  set_cursor(3, 3);
  bar(200, true);
  EXPECT_EQ(rows_.size(), 2u);  // only the rows left
}

TEST_F(PartsMenuDrawTest, AForwardScrollRunsSevenFramesWithARowAboveThenRests) {
  // Moving from 1 to 2 keeps category 1 as an extra row above while the list slides up. With k = 7
  // it is drawn at 60 - 20 / 8 = 58, with k = 1 at 60 - 140 / 8 = 43.
  set_cursor(2, 1);
  for (int k = 7; k >= 1; --k) {
    bar(256, false);
    ASSERT_EQ(rows_.size(), 4u) << k;
    EXPECT_EQ(rows_[0].category, 1u);
    EXPECT_EQ(rows_[0].y, 60 - 20 * (8 - k) / 8) << k;
    EXPECT_EQ(rows_[0].level, uint32_t(16 * k));        // fading out
    EXPECT_EQ(rows_[3].level, uint32_t(128 - 16 * k));  // row cursor + 2 fading in
    EXPECT_EQ(rows_[1].level, 128u);
    // Without this each frame would look like a new move and restart the scroll, so the seven
    // frames would not run down.
    sb(kSettingsBar + kBarPrevious, 2);  // the input copies the cursor
  }
  // The eighth frame is at rest: the extra row is gone, category 2 stands at 60 and the scroll
  // byte is back to 0.
  bar(256, false);
  ASSERT_EQ(rows_.size(), 3u);
  EXPECT_EQ(rows_[0].category, 2u);
  EXPECT_EQ(rows_[0].y, 60);
  EXPECT_EQ(lbu(kSettingsBar + kBarScroll), 0u);
}

TEST_F(PartsMenuDrawTest, ABackwardScrollAddsARowBelowButNeverPastTheLast) {
  // Moving back from 2 to 1 starts the list high and slides it down. The first frame is at 60 -
  // 140 / 8 = 43, with category 1 at level 16 and category 4, leaving below, at 112.
  set_cursor(1, 2);
  bar(256, false);
  ASSERT_EQ(rows_.size(), 4u);
  EXPECT_EQ(rows_[0].category, 1u);
  EXPECT_EQ(rows_[0].y, 60 - 20 * 7 / 8);
  EXPECT_EQ(rows_[0].level, 128u - 16 * 7);  // the cursor's row fading in
  EXPECT_EQ(rows_[3].category, 4u);
  EXPECT_EQ(rows_[3].level, 16u * 7);
  // An extra row would be category 5, one past the last, so this scroll draws three rows.
  set_cursor(2, 3);  // the window reaches the last category: no extra row
  bar(256, false);
  ASSERT_EQ(rows_.size(), 3u);
  EXPECT_EQ(rows_[2].category, 4u);
}

TEST_F(PartsMenuDrawTest, TheMenusDrawTheTableThroughItsStubAndTheirPanelText) {
  StandIn table(TA_SLOT(tamain_8004bd78));
  StandIn panel(TA_SLOT(tamain_80043efc));
  StandIn big(TA_SLOT(tamain_8003a874));
  StandIn name(TA_SLOT(tamain_8006c1ac));
  // Each menu finds a row's description through a pointer per category and then one per row. Both
  // menus are given the same list, with row 2's text at 0x80130100.
  sw(0x8009293c + 4 * 1, 0x80130000);
  sw(0x80130000 + 4 * 2, 0x80130100);
  sw(0x80093220 + 4 * 1, 0x80130000);
  sb(table_of(1) + kPartsTableCursor, 2);
  sb(kSettingsBar + kBarCursor, 1);
  sb(kChangeBar + kBarCursor, 1);
  // Call order matters for the indices below: calls 0 and 1 are the settings and the change menu
  // at level 0, calls 2 and 3 the same at level 1.
  for (uint32_t level : {0u, 1u}) {
    sb(kPreraceState, level);
    guest_call(tamain_800450f0, {kOt, 3, 4, 0x77, 200});
    guest_call(tamain_800456e0, {kOt, 3, 4, 0x77, 200});
  }
  ASSERT_EQ(table.calls().size(), 4u);
  EXPECT_EQ(table.calls()[0].ra, 0x80045210u);
  EXPECT_EQ(table.calls()[1].ra, 0x80045800u);
  EXPECT_EQ(table.calls()[0][1], table_of(1));
  // The menus add their own offsets to the position passed in: 3 + 64 = 67 and 4 + 56 = 60. The
  // arrow recorders, which expect 52 and 128, hold the bar to the same height of 60.
  EXPECT_EQ(table.calls()[0][2], 67u);
  EXPECT_EQ(table.calls()[0][3], 60u);
  EXPECT_EQ(table.calls()[0][4], 0x77u);
  EXPECT_EQ(table.calls()[0][5], 200u);
  // The last argument tells the table whether its rows are active; it follows the state byte.
  EXPECT_EQ(table.calls()[0][6], 0u);
  EXPECT_EQ(table.calls()[2][6], 1u);
  EXPECT_EQ(panel.calls()[0][1], 0x800be2e0u);  // level 0: the menu's own text
  EXPECT_EQ(panel.calls()[1][1], 0x800be2c1u);
  EXPECT_EQ(panel.calls()[0].ra, 0x80045264u);
  EXPECT_EQ(panel.calls()[1].ra, 0x80045854u);
  EXPECT_EQ(panel.calls()[2][1], 0x80130100u);  // level 1: the row's description
  EXPECT_EQ(big.calls()[0].ra, 0x80045180u);
  EXPECT_EQ(big.calls()[1].ra, 0x80045770u);
  // The heading has its own offset from the same origin: 3 + 24 = 27 and 4 + 40 = 44.
  EXPECT_EQ(big.calls()[0][1], 27u);
  EXPECT_EQ(big.calls()[0][2], 44u);
  // The bar is active only at level 0.
  EXPECT_EQ(downs_ + ups_ > 0, true);
}

}  // namespace
