// The before-race and car-settings menus and the entry list on stand-ins
// of the framework's services: the list input and the two-way choice's
// input answer as scripted, pushes, sounds and the card request are
// recorded. The case tables are synthetic but plausible: the before-race
// list's results 0 to 4 open the car settings, ask A, ask B, open the
// entry list, ask C; the car-settings list's leave, save, load, parts
// settings, change parts; back and nothing do nothing.
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/prerace_cells.h"
#include "before_race_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <vector>

namespace {

// Runs the guest's before-race menu, car-settings menu and entry list against planted memory, then
// checks return values, state bytes and the calls their services received. A test plants a state
// byte and the result that the list or the two-way choice will report, then calls an input, init
// or draw routine once per frame. Those routines share the menu work block, the outcome byte and
// the recompute flag, so what one call leaves behind steers the next. The ra checks fix the return
// address each service is called with. Input routines answer 0 to stay, 1 to leave and 3 when a
// screen was pushed.
constexpr uint32_t kCell = 0x800bdd38, kMW = 0x800bdd40;
// Byte 1 of a menu block is the highlighted item; in the before-race menu it also picks the help
// text.
constexpr uint32_t kBeforeMenu = 0x80092c20, kSettingsMenu = 0x80092c6c;
// The question blocks lie 16 bytes apart, in the order B, A, C. Byte 12 of a block is the side the
// question stands on, 0 for left and 1 for right.
constexpr uint32_t kQuestionA = 0x80092cbc, kQuestionB = 0x80092cac, kQuestionC = 0x80092ccc;
constexpr uint32_t kOptionByte = 0x800bb81d;

// The defaults give a quiet frame: the input gate is open, and the list and the choice both report
// nothing chosen. A test changes just what its case needs.
class PreraceMenusTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // The menu work block is reached through this pointer cell, so the cell has to be planted
    // along with the block.
    sw(kCell, kMW);
    sb(kMW + kMenuInputLive, 1);
    // The handlers of states 0 to 4: the list, question A, question B twice, question C. States 2
    // and 3 share an address because both ask B, once after A and once straight from the list.
    const uint32_t states[5] = {0x8004426c, 0x800441e4, 0x80044120, 0x80044120, 0x80044194};
    for (uint32_t s = 0; s < 5; ++s) sw(0x8008d94c + 4 * s, states[s]);
    // Both tables are indexed by the list's result plus 2, so -2 (cancel) and -1 (nothing) take
    // the first two entries, which share one address. Result 1 of the before-race list takes entry
    // 3, 0x800442b8, which asks question A.
    const uint32_t before[7] = {0x80044344, 0x80044344, 0x800442a4, 0x800442b8, 0x800442d8, 0x80044300, 0x80044320};
    const uint32_t settings[7] = {0x80044c3c, 0x80044c3c, 0x80044b84, 0x80044b94, 0x80044bcc, 0x80044c10, 0x80044c24};
    for (uint32_t r = 0; r < 7; ++r) sw(0x8008d964 + 4 * r, before[r]), sw(0x8008d984 + 4 * r, settings[r]);
    // An arbitrary mark, so that a write to the option byte shows up in a test that expects none.
    sb(kOptionByte, 0x77);
  }
  uint32_t input() { return guest_call(tamain_800440bc).v0; }
  // The first argument of each sound call, in call order; tests compare the whole list, so an
  // extra or a missing sound fails too.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> s;
    for (const auto& c : sound_.calls()) s.push_back(c[0]);
    return s;
  }

  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn sound_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  // 0xFFFFFFFF is -1, nothing chosen this frame; 0xFFFFFFFE, used further down, is -2, a cancel.
  StandIn list_{TA_SLOT(tamain_8003b91c), 0xFFFFFFFF};
  StandIn choice_{TA_SLOT(tamain_80046abc), 0xFFFFFFFF};
  StandIn option_{TA_SLOT(tamain_8001ee00)};
  StandIn cells_{TA_SLOT(tamain_80043938)};
  StandIn masks_{TA_SLOT(tamain_8004aa80)};
  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn recompute_{TA_SLOT(tamain_8001eb08)};
  StandIn request_{TA_SLOT(tamain_800404a8)};
  StandIn print_{TA_SLOT(tamain_8008b840)};
};

TEST_F(PreraceMenusTest, ItemTwoIsLockedOnlyInRaceKindThreeWithLicenceClassFour) {
  struct Case {
    uint32_t kind, licence;
    bool locked;
  } cases[] = {{3, 4, true}, {3, 3, false}, {2, 4, false}, {0, 0, false}};
  for (const Case& c : cases) {
    // 0xC5 less its two high bits is 0x05. The locked case then sets 0x40 again and gives 0x45,
    // while the other three stay at 0x05, so a lock left over from an earlier visit does not last.
    sb(0x80092c08, 0xC5);  // both high bits set before: the init clears them first
    sb(0x800cb825, c.kind);
    sb(0x800cb828, c.licence);
    EXPECT_EQ(guest_call(tamain_800444b4).v0, 0u);
    EXPECT_EQ(lbu(0x80092c08), c.locked ? 0x45u : 0x05u) << c.kind << " " << c.licence;
  }
  EXPECT_EQ(music_.calls().back()[0], 16u);
  EXPECT_EQ(lbu(kPreraceState), 0u);
}

TEST_F(PreraceMenusTest, TheInitChoosesItsTextsByTheOutcome) {
  sb(kPreraceOutcome, 1);
  sb(kSettingsRecompute, 1);
  // The state, the highlight and the recompute flag start nonzero, so the zeros checked below can
  // come from nothing but the init.
  sb(kPreraceState, 3);
  sb(kBeforeMenu + 1, 3);
  guest_call(tamain_800444b4);
  EXPECT_EQ(lw(0x80092c94), 0x800bdea3u);
  EXPECT_EQ(lw(0x80092d88), 0x800bde72u);
  EXPECT_EQ(lw(kQuestionA), 0x800bced6u);
  EXPECT_EQ(lw(kQuestionC), 0x800bcf11u);
  EXPECT_EQ(lw(0x80092bfc), 0x800bd00bu);
  EXPECT_EQ(lw(0x80092c14), 0x800bd049u);
  EXPECT_EQ(lw(0x80092c30), 0x800be210u);
  EXPECT_EQ(lw(0x80092c3c), 0x800be2a2u);
  EXPECT_EQ(lw(0x80092c40), 0x800be274u);
  EXPECT_EQ(lbu(kSettingsRecompute), 0u);
  EXPECT_EQ(lbu(kBeforeMenu + 1), 0u);
  // The second init runs over the texts of the first, which shows that each pointer is written for
  // both outcomes and not just replaced for one of them.
  sb(kPreraceOutcome, 0);
  guest_call(tamain_800444b4);
  EXPECT_EQ(lw(0x80092c94), 0x800bde86u);
  EXPECT_EQ(lw(0x80092d88), 0x800bde60u);
  EXPECT_EQ(lw(kQuestionA), 0x800bcebau);
  EXPECT_EQ(lw(kQuestionC), 0x800bcef5u);
  EXPECT_EQ(lw(0x80092bfc), 0x800bcff1u);
  EXPECT_EQ(lw(0x80092c14), 0x800bd034u);
  EXPECT_EQ(lw(0x80092c30), 0x800be200u);
  EXPECT_EQ(lw(0x80092c3c), 0x800be288u);
  EXPECT_EQ(lw(0x80092c40), 0x800be259u);
}

TEST_F(PreraceMenusTest, QuestionALeftLeadsToQuestionBOnItsLeftSide) {
  list_.result = 1;  // ask A
  EXPECT_EQ(input(), 0u);
  EXPECT_EQ(lbu(kPreraceState), 1u);
  EXPECT_EQ(lb(kQuestionA + 12), 1u);  // opens on the right
  EXPECT_EQ(list_.calls().back().ra, 0x8004427cu);
  // Question B is put on its right side beforehand, so the 0 found after the answer proves that
  // asking B sets the side anew.
  sb(kQuestionB + 12, 1);
  choice_.result = 0;
  EXPECT_EQ(input(), 0u);
  EXPECT_EQ(choice_.calls().back()[0], kQuestionA);
  EXPECT_EQ(choice_.calls().back()[1], kMW + 2);
  EXPECT_EQ(choice_.calls().back().ra, 0x800441f4u);
  EXPECT_EQ(lbu(kPreraceState), 2u);
  EXPECT_EQ(lb(kQuestionB + 12), 0u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5}));
  EXPECT_EQ(lbu(kMW + kMenuFrameStyle), 1u);
}

TEST_F(PreraceMenusTest, QuestionBFromAPushesTheNextScreenWithOutcomeOne) {
  sb(kPreraceState, 2);
  // The choice reports 0 for the left answer and 1 for the right.
  choice_.result = 1;
  EXPECT_EQ(input(), 3u);
  EXPECT_EQ(choice_.calls().back()[0], kQuestionB);
  EXPECT_EQ(choice_.calls().back().ra, 0x80044130u);
  EXPECT_EQ(lb(kPreraceOutcome), 1u);
  ASSERT_EQ(option_.calls().size(), 1u);
  EXPECT_EQ(option_.calls()[0][0], 1u);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], 0x800921b4u);
  EXPECT_EQ(push_.calls()[0].ra, 0x80044318u);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{4});
  // The answer leaves the state byte at 2, so it is the init that returns the menu to its list on
  // the next entry.
  EXPECT_EQ(lbu(kPreraceState), 2u);  // unchanged
}

TEST_F(PreraceMenusTest, QuestionBFromTheListLeavesWithOutcomeZero) {
  sb(kPreraceState, 3);
  // 7 is neither of the outcomes question B gives, so the 0 below must have been written by the
  // answer.
  sb(kPreraceOutcome, 7);
  choice_.result = 0;
  EXPECT_EQ(input(), 1u);
  EXPECT_EQ(lb(kPreraceOutcome), 0u);
  EXPECT_EQ(option_.calls()[0][0], 0u);
  EXPECT_TRUE(push_.calls().empty());
}

TEST_F(PreraceMenusTest, QuestionCLeftQuitsWithOutcomeMinusOne) {
  sb(kPreraceState, 4);
  choice_.result = 0;
  EXPECT_EQ(input(), 3u);
  EXPECT_EQ(choice_.calls().back().ra, 0x800441a4u);
  // The outcome is a signed byte: -1 is stored as 0xFF and lb widens it to 0xFFFFFFFF.
  EXPECT_EQ(lb(kPreraceOutcome), 0xFFFFFFFFu);  // 255 read signed
  EXPECT_EQ(push_.calls()[0][0], 0x800921b4u);
  EXPECT_TRUE(option_.calls().empty());
  // The right answer to question C goes back to the list: state 0, and the input answers 0 to stay
  // on this screen.
  choice_.result = 1;
  EXPECT_EQ(input(), 0u);
  EXPECT_EQ(lbu(kPreraceState), 0u);
}

TEST_F(PreraceMenusTest, ACancelInAnyQuestionLeavesTheOutcomeAndTheOption) {
  for (uint32_t s : {1u, 2u, 3u, 4u}) {
    sb(kPreraceState, s);
    sb(kPreraceOutcome, 9);
    // A cancel of any of the four questions returns to the list state with sound 3. The planted 9
    // and 0x77 must survive, and the option routine must not be called.
    choice_.result = 0xFFFFFFFE;
    EXPECT_EQ(input(), 0u) << s;
    EXPECT_EQ(lbu(kPreraceState), 0u);
    EXPECT_EQ(lbu(kPreraceOutcome), 9u);
  }
  EXPECT_TRUE(option_.calls().empty());
  EXPECT_EQ(lbu(kOptionByte), 0x77u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{3, 3, 3, 3}));
}

TEST_F(PreraceMenusTest, WhileTheGateIsClosedOnlyTheMusicIsKeptGoing) {
  sb(kMW + kMenuInputLive, 0);
  sb(kMW + kMenuFrameStyle, 4);
  // With the gate open this result would open the car settings, so an answer of 0 and an unread
  // list show that the gate is tested before any input is taken.
  list_.result = 0;
  for (uint32_t s : {0u, 1u, 4u}) {
    sb(kPreraceState, s);
    EXPECT_EQ(input(), 0u);
  }
  EXPECT_EQ(keep_.calls().size(), 3u);
  EXPECT_TRUE(list_.calls().empty());
  EXPECT_TRUE(choice_.calls().empty());
  EXPECT_EQ(lbu(kMW + kMenuFrameStyle), 4u);
}

TEST_F(PreraceMenusTest, TheListOpensItsScreensAndAStateOutsideTheQuestionsActsAsTheList) {
  const std::pair<uint32_t, uint32_t> opens[] = {{0, 0x80092cdc}, {3, 0x80092d84}};
  for (auto [r, screen] : opens) {
    list_.result = r;
    // State 9 lies past the five-entry state table, so it has to be caught before the lookup; it
    // is then handled like state 0.
    sb(kPreraceState, 9);
    EXPECT_EQ(input(), 3u);
    EXPECT_EQ(push_.calls().back()[0], screen);
  }
  list_.result = 7;  // outside -2 to 4: nothing
  EXPECT_EQ(input(), 0u);
  // A cancel does nothing in the before-race list, which can be left just through its items and
  // questions. The push count stays at the two from the loop.
  list_.result = 0xFFFFFFFE;
  EXPECT_EQ(input(), 0u);
  EXPECT_EQ(push_.calls().size(), 2u);
}

// ---------------------------------------------------------------------------
// The car-settings menu.

TEST_F(PreraceMenusTest, EnteredWithOutcomeTwoTheMenuOpensOnItsLeaveItem) {
  sb(kPreraceOutcome, 2);
  sb(kSettingsRecompute, 1);
  EXPECT_EQ(guest_call(tamain_80044d18).v0, 0u);
  EXPECT_EQ(lbu(kSettingsMenu + 1), 4u);
  EXPECT_EQ(lbu(kSettingsMenu + 12), 4u);
  EXPECT_EQ(lw(0x80092c68), 0x800bcac4u);
  EXPECT_EQ(lbu(kSettingsRecompute), 0u);
  EXPECT_EQ(music_.calls().size(), 1u);
  EXPECT_EQ(masks_.calls().size(), 1u);
  // Any cursor left on item 4 by the first entry has to go back to 0 here. The mask routine stays
  // at one call, so it runs for outcome 2 and not for 1, while the cell routine runs on both
  // entries.
  sb(kPreraceOutcome, 1);
  guest_call(tamain_80044d18);
  EXPECT_EQ(lbu(kSettingsMenu + 1), 0u);
  EXPECT_EQ(lw(0x80092c68), 0x800bd0c8u);
  EXPECT_EQ(masks_.calls().size(), 1u);
  EXPECT_EQ(cells_.calls().size(), 2u);
}

TEST_F(PreraceMenusTest, ALoadSetsTheFlagAndTheFirstEnabledFrameRecomputesOnce) {
  list_.result = 2;  // load
  EXPECT_EQ(guest_call(tamain_80044af0).v0, 3u);
  EXPECT_EQ(lbu(kSettingsRecompute), 1u);
  ASSERT_EQ(request_.calls().size(), 1u);
  // The request is handed the address of the routine that keeps the music going. The argument
  // after it is 1 for a load and 0 for a save.
  EXPECT_EQ(request_.calls()[0][0], 0x8003a2ccu);
  EXPECT_EQ(request_.calls()[0][1], 1u);
  EXPECT_EQ(request_.calls()[0].ra, 0x80044bf0u);
  // The word is set to the address of the backdrop routine that a later test calls directly.
  EXPECT_EQ(lw(0x801f24b8), 0x800469b8u);  // CardWork +1196
  EXPECT_EQ(push_.calls().back()[0], 0x800922b4u);
  EXPECT_EQ(push_.calls().back().ra, 0x80044c3cu);
  EXPECT_TRUE(recompute_.calls().empty());
  // The card screen runs; a closed gate recomputes nothing.
  list_.result = 0xFFFFFFFF;
  // The flag has to outlast the frames with a closed gate. Were it cleared here, the loaded
  // settings would not be recomputed once the menu is live again.
  sb(kMW + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(tamain_80044af0).v0, 0u);
  EXPECT_TRUE(recompute_.calls().empty());
  sb(kMW + kMenuInputLive, 1);
  EXPECT_EQ(guest_call(tamain_80044af0).v0, 0u);
  ASSERT_EQ(recompute_.calls().size(), 1u);
  EXPECT_EQ(recompute_.calls()[0].ra, 0x80044b40u);
  EXPECT_EQ(lbu(kSettingsRecompute), 0u);
  // The flag was cleared by the frame before, so a further live frame must leave the count at one.
  guest_call(tamain_80044af0);
  EXPECT_EQ(recompute_.calls().size(), 1u);
}

TEST_F(PreraceMenusTest, ASaveLeavesTheFlagAndTheOtherItemsOpenTheirScreens) {
  // A junk value, so the check below proves that a save writes the word as well.
  sw(0x801f24b8, 0x12345678);
  list_.result = 1;  // save
  EXPECT_EQ(guest_call(tamain_80044af0).v0, 3u);
  EXPECT_EQ(lbu(kSettingsRecompute), 0u);
  EXPECT_EQ(request_.calls()[0][1], 0u);
  EXPECT_EQ(request_.calls()[0].ra, 0x80044bacu);
  EXPECT_EQ(lw(0x801f24b8), 0x800469b8u);
  const std::pair<uint32_t, uint32_t> opens[] = {{3, 0x80092cf8}, {4, 0x80092d3c}};
  for (auto [r, screen] : opens) {
    list_.result = r;
    EXPECT_EQ(guest_call(tamain_80044af0).v0, 3u);
    EXPECT_EQ(push_.calls().back()[0], screen);
  }
  list_.result = 0;
  EXPECT_EQ(guest_call(tamain_80044af0).v0, 1u);
  EXPECT_EQ(list_.calls().back()[0], kSettingsMenu);
  EXPECT_EQ(list_.calls().back().ra, 0x80044b5cu);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{4, 4, 4, 4}));
}

// The backdrop: sprites of the placement list, then its draw mode.
TEST_F(PreraceMenusTest, TheBackdropDrawsItsPlacementsInAGreyOfAnEighth) {
  // A placement takes 6 bytes: signed x and y, a sprite number and an end byte. A negative end
  // byte stops the list before its own entry is drawn, so the third is left out, while the 5 in
  // the second does not stop it.
  const int16_t places[3][2] = {{10, -4}, {-3, 20}, {0, 0}};
  const int8_t sprite[3] = {2, 7, 1}, end[3] = {0, 5, -1};
  for (uint32_t i = 0; i < 3; ++i) {
    sh(0x80092e78 + 6 * i, uint16_t(places[i][0]));
    sh(0x80092e78 + 6 * i + 2, uint16_t(places[i][1]));
    sb(0x80092e78 + 6 * i + 4, uint8_t(sprite[i]));
    sb(0x80092e78 + 6 * i + 5, uint8_t(end[i]));
  }
  StandIn twin(TA_SLOT(tamain_80046324));
  StandIn mode(TA_SLOT(tamain_8006f570));
  guest_call(tamain_800469b8, {0x80124010, 100, 50, 255});
  ASSERT_EQ(twin.calls().size(), 2u);
  // The placement is added to the position passed in: 100 + 10 = 110 and 50 - 4 = 46. The second
  // entry gives 100 - 3 = 97 and 50 + 20 = 70.
  EXPECT_EQ(twin.calls()[0][1], 110u);
  EXPECT_EQ(twin.calls()[0][2], 46u);
  EXPECT_EQ(twin.calls()[0][3], 2u);
  EXPECT_EQ(twin.calls()[0][4], 0x031F1F1Fu);  // 255 / 8 = 31, semi-transparent
  EXPECT_EQ(twin.calls()[0].ra, 0x80046a4cu);
  EXPECT_EQ(twin.calls()[1][1], 97u);
  EXPECT_EQ(twin.calls()[1][2], 70u);
  ASSERT_EQ(mode.calls().size(), 1u);
  EXPECT_EQ(mode.calls()[0][0], 0x80124010u);
  EXPECT_EQ(mode.calls()[0][1], 0x239u);
  EXPECT_EQ(mode.calls()[0].ra, 0x80046a68u);
  EXPECT_EQ(keep_.calls().size(), 1u);
  // An empty list: only the draw mode.
  sb(0x80092e78 + 5, 0x80);
  // 0x80 differs from the -1 used above, so the end test goes by the sign and not by one value.
  // Standing in the first entry, it leaves no sprites, yet the draw mode is still sent.
  guest_call(tamain_800469b8, {0x80124010, 100, 50, 255});
  EXPECT_EQ(twin.calls().size(), 2u);
  EXPECT_EQ(mode.calls().size(), 2u);
}

TEST_F(PreraceMenusTest, TheMenusDrawTheirPiecesWithTheirReturnAddresses) {
  StandIn gen(TA_SLOT(tamain_8003b9f8));
  StandIn help(TA_SLOT(tamain_80043efc));
  StandIn header(TA_SLOT(tamain_80043fac));
  StandIn choices(TA_SLOT(tamain_80046b84));
  StandIn backdrop(TA_SLOT(tamain_800469b8));
  // The help texts are a table of pointers with one word per item. The highlight is on item 2, so
  // the word at offset 8 is the one to be drawn.
  sw(0x80092c30 + 8, 0x80130008);
  sb(kBeforeMenu + 1, 2);
  sb(kPreraceState, 0);
  EXPECT_EQ(guest_call(tamain_8004435c, {0x80124000, 5, 6, 0xAB, 200}).v0, 0u);
  ASSERT_EQ(gen.calls().size(), 1u);
  EXPECT_EQ(gen.calls()[0][1], kBeforeMenu);
  EXPECT_EQ(gen.calls()[0][2], 79u);
  EXPECT_EQ(gen.calls()[0][3], 86u);
  EXPECT_EQ(gen.calls()[0][4], 0xABu);
  EXPECT_EQ(gen.calls()[0][5], 200u);
  EXPECT_EQ(gen.calls()[0][6], 0u);
  EXPECT_EQ(gen.calls()[0].ra, 0x800443a8u);
  ASSERT_EQ(help.calls().size(), 1u);
  EXPECT_EQ(help.calls()[0][1], 0x80130008u);
  EXPECT_EQ(help.calls()[0].ra, 0x80044480u);
  EXPECT_EQ(header.calls()[0].ra, 0x80044494u);
  // The questions in place of the help line: the highlight kind 1 for A and
  // B, 0 for C.
  const std::pair<uint32_t, uint32_t> states[] = {{1, kQuestionA}, {2, kQuestionB}, {3, kQuestionB}, {4, kQuestionC}};
  for (auto [s, q] : states) {
    sb(kPreraceState, s);
    guest_call(tamain_8004435c, {0x80124000, 5, 6, 0xAB, 200});
    EXPECT_EQ(choices.calls().back()[1], q);
    EXPECT_EQ(choices.calls().back()[2], 165u);
    EXPECT_EQ(choices.calls().back()[3], 198u);
    EXPECT_EQ(choices.calls().back()[5], s == 4 ? 0u : 1u);
    EXPECT_EQ(choices.calls().back().ra, 0x8004444cu);
  }
  // The four question frames added no call, so a question replaces the help line instead of being
  // drawn along with it.
  EXPECT_EQ(help.calls().size(), 1u);
  // The car-settings menu.
  guest_call(tamain_80044c58, {0x80124000, 5, 6, 0xAB, 200});
  // The state byte is still 4 from the loop, yet the help line is drawn here: the car-settings
  // menu takes no notice of the questions' state.
  EXPECT_EQ(gen.calls().back()[1], kSettingsMenu);
  EXPECT_EQ(gen.calls().back().ra, 0x80044ca4u);
  EXPECT_EQ(help.calls().back().ra, 0x80044cd0u);
  EXPECT_EQ(header.calls().back().ra, 0x80044ce4u);
  EXPECT_EQ(backdrop.calls().back().ra, 0x80044cf8u);
  EXPECT_EQ(backdrop.calls().back()[3], 200u);
}

// ---------------------------------------------------------------------------
// The entry list.

TEST_F(PreraceMenusTest, OnlyButtonsOtherThanTheDirectionsCloseTheEntryList) {
  // The four direction bits make up 0xF0. Each one alone, and all of them together, must keep the
  // list open.
  for (uint32_t b : {0x10u, 0x20u, 0x40u, 0x80u, 0xF0u}) {
    sh(kMW + 6, b);
    EXPECT_EQ(guest_call(tamain_80044640).v0, 0u) << b;
  }
  for (uint32_t b : {0x4000u, 0x0008u, 0x0100u, 0x0001u}) {
    sh(kMW + 6, b);
    EXPECT_EQ(guest_call(tamain_80044640).v0, 1u) << b;
  }
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 2, 2, 2}));
  EXPECT_EQ(sound_.calls()[0].ra, 0x80044688u);
  // The last button word, 0x0001, is still planted and would close the list if the gate were open.
  sb(kMW + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(tamain_80044640).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80044ae8).v0, 0u);
}

TEST_F(PreraceMenusTest, TheEntryListFollowsTheGridOnceTheOutcomeIsSet) {
  StandIn row(TA_SLOT(tamain_800446a4));
  const uint8_t grid[6] = {3, 0, 5, 1, 4, 2};  // entry j's grid byte
  // Entries are 76-byte records whose byte 3 is the place on the grid.
  for (uint32_t j = 0; j < 6; ++j) sb(0x800b66a0 + 76 * j + 3, grid[j]);
  sb(kPreraceOutcome, 0);
  guest_call(tamain_80044a10, {0x80124000, 10, 20, 0, 201});
  ASSERT_EQ(row.calls().size(), 6u);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(row.calls()[i][4], i);
    EXPECT_EQ(row.calls()[i][5], i);
    EXPECT_EQ(row.calls()[i][1], 42u);
    EXPECT_EQ(row.calls()[i][2], 68u + 26 * i);
    // The brightness is halved and rounded down: 201 gives 100.
    EXPECT_EQ(row.calls()[i][3], 100u);
    EXPECT_EQ(row.calls()[i].ra, 0x80044aacu);
  }
  sb(kPreraceOutcome, 1);
  guest_call(tamain_80044a10, {0x80124000, 10, 20, 0, 201});
  // The inverse of the grid table: row 0 looks for the entry whose byte is 0 and finds entry 1,
  // row 1 finds entry 3, and row 3 finds entry 0.
  const uint32_t by_grid[6] = {1, 3, 5, 0, 4, 2};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(row.calls()[6 + i][4], by_grid[i]) << i;
}

TEST_F(PreraceMenusTest, ARowNoEntryCarriesIsNotDrawn) {
  // Synthetic bad data: two entries on grid place 2, none on place 4.
  StandIn row(TA_SLOT(tamain_800446a4));
  const uint8_t grid[6] = {0, 1, 2, 3, 2, 5};
  for (uint32_t j = 0; j < 6; ++j) sb(0x800b66a0 + 76 * j + 3, grid[j]);
  sb(kPreraceOutcome, 1);
  guest_call(tamain_80044a10, {0x80124000, 10, 20, 0, 201});
  ASSERT_EQ(row.calls().size(), 5u);
  // Entries 2 and 4 both claim place 2, and the lower one is drawn. Row 4 finds no entry and is
  // skipped, but row 5 keeps its own number, so the rows below a gap do not move up.
  const uint32_t rows[5] = {0, 1, 2, 3, 5}, entries[5] = {0, 1, 2, 3, 5};
  for (uint32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(row.calls()[k][5], rows[k]);
    EXPECT_EQ(row.calls()[k][4], entries[k]);
  }
}

// One row of the entry list on recorders of the text services.
class EntryRowTest : public PreraceMenusTest {
 protected:
  void SetUp() override {
    PreraceMenusTest::SetUp();
    // Each byte tells its own group and phase, so a colour seen later can be traced back to the
    // cell it was read from.
    for (uint32_t k = 0; k < 16; ++k) sb(0x80091b6c + k, 0x20 + k);  // group g, phase p: 0x20 + 4 g + p
    put_str(0x80130000, "SEDAN");
    sw(0x80092da0 + 4 * 2, 0x80130000);
  }
  // The arguments follow the call the list makes: position, brightness, then the entry e and the
  // row i it is drawn on.
  void row(uint32_t e, uint32_t i) { guest_call(tamain_800446a4, {0x80124000, 40, 60, 100, e, i}); }
  // One text as drawn. The string is copied at the call, since the row may format its next text
  // into the same buffer, and the colour is the one last set, because the draw call does not carry
  // it.
  struct Pitched {
    int x, y;
    std::string s;
    uint32_t pitch, size, colour;
  };
  std::vector<Pitched> pitched_;
  std::vector<uint32_t> formatted_;
  uint32_t colour_ = 0;
  StandIn rule_{TA_SLOT(tamain_8006f604)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn colour_in_{TA_SLOT(tamain_8006c854), [this](CPU* cpu) { colour_ = cpu->a0(); }};
  // Packs the palette index and the brightness into one word, so a colour check covers both: entry
  // 0x22 at 100 reads 0x220064.
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, 0x10000 * cpu->a0() + cpu->a1()); }};
  StandIn name_{TA_SLOT(tamain_8006c1ac), 0x80130100};
  StandIn big_{TA_SLOT(tamain_8003a874)};
  StandIn pitch_{TA_SLOT(tamain_8003a924), [this](CPU* cpu) {
                   pitched_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), arg<4>(cpu),
                                       arg<5>(cpu), colour_});
                 }};
  StandIn perf_{TA_SLOT(tamain_80058b78), 4321};
  // Checks the format's address and writes the plain number, so the texts compared later hold
  // digits without the format's own layout.
  StandIn sprintf_{TA_SLOT(tamain_8007bf4c), [](CPU* cpu) {
                     EXPECT_EQ(cpu->a1(), 0x800bcf54u);
                     put_str(cpu->a0(), std::to_string(cpu->a2()));
                   }};
  StandIn scaled_{TA_SLOT(tamain_8003a9d8), [this](CPU* cpu) {
                    formatted_.push_back(cpu->a1());
                    put_str(cpu->a0(), std::to_string(cpu->a1()));
                  }};
};

TEST_F(EntryRowTest, RowsThreeToFiveShareTheFourthColourGroup) {
  sb(kPreraceOutcome, 1);
  sb(0x80091b84, 0x06);  // phase 2
  // The cell is 4 x min(row, 3) + phase. Row 1 gives 4 + 2, so 0x26, and row 3 gives 12 + 2, so
  // 0x2e. Without the limit, row 4 would read cell 18, past the 16 planted.
  const uint32_t want[6] = {0x22, 0x26, 0x2a, 0x2e, 0x2e, 0x2e};
  for (uint32_t i = 0; i < 6; ++i) {
    pitched_.clear();
    row(1, i);
    ASSERT_FALSE(pitched_.empty());
    EXPECT_EQ(pitched_[0].s, std::string(1, char('1' + i)) + ".");
    EXPECT_EQ(pitched_[0].colour, 0x10000 * want[i] + 100) << i;
    EXPECT_EQ(pitched_[0].x, 40);
    EXPECT_EQ(pitched_[0].y, 64);
    EXPECT_EQ(pitched_[0].pitch, 8u);
    EXPECT_EQ(pitched_[0].size, 1u);
  }
  sb(kPreraceOutcome, 0);
  pitched_.clear();
  row(1, 4);
  EXPECT_EQ(pitched_[0].colour, 0x60000u + 100);  // palette entry 6 before the race is set
}

TEST_F(EntryRowTest, AWeightOfAThousandKilogramsIsPassedAs2204PoundsWithTheFlagClear) {
  // Car records are 386 bytes apart, and this is entry 3's. Its weight is the halfword at 90 and
  // its type the byte at 138, which picks the planted SEDAN.
  const uint32_t p = 0x800bb880 + 386 * 3;
  sh(p + 90, 1000);
  sb(p + 138, 2);
  // The car numbers are halfwords, one per entry, so entry 3's is at offset 6.
  sh(0x800b6870 + 6, 77);
  sb(0x800c4c6d, 0);
  row(3, 2);
  ASSERT_EQ(formatted_.size(), 2u);
  EXPECT_EQ(formatted_[0], 4321u);
  // The product is 2,204.6 and the fraction is dropped.
  EXPECT_EQ(formatted_[1], 2204u);  // 1,000 x 22,046 / 10,000
  EXPECT_EQ(scaled_.calls()[1][2], 0x800bcf51u);
  EXPECT_EQ(perf_.calls()[0][0], p);
  sb(0x800c4c6d, 1);
  formatted_.clear();
  row(3, 2);
  EXPECT_EQ(formatted_[1], 1000u);
  // The texts: the number right-aligned on 266, the type, the figures.
  ASSERT_EQ(pitched_.size(), 10u);
  // A row draws five texts and the list was not cleared between the two rows, so indexes 5 to 9
  // belong to the second: place, number, type, performance figure, weight.
  EXPECT_EQ(pitched_[6].s, "77");
  // The two digits take 16, so the text starts at 290 and ends at 306, which is 266 right of the
  // row's x.
  EXPECT_EQ(pitched_[6].x, 40 + 266 - 16);
  EXPECT_EQ(pitched_[6].size, 2u);
  EXPECT_EQ(pitched_[6].colour, 100u * 0x010101);  // not the player's car: grey
  EXPECT_EQ(pitched_[7].s, "SEDAN");
  EXPECT_EQ(pitched_[7].x, 72);
  EXPECT_EQ(pitched_[7].y, 76);
  EXPECT_EQ(pitched_[8].x, 128);
  EXPECT_EQ(pitched_[9].x, 192);
  EXPECT_EQ(pitched_[9].s, "1000");
  EXPECT_EQ(big_.calls().back().ra, 0x8004487cu);
  EXPECT_EQ(big_.calls().back()[1], 64u);
  EXPECT_EQ(big_.calls().back()[2], 59u);
  // Palette entry 5 at 200, twice the row's brightness of 100, with 0x02 set in the top byte.
  EXPECT_EQ(rule_.calls().back()[2], 0x02000000u | (0x50000u + 200));
}

}  // namespace
