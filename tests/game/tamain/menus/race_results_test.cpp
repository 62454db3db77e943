// The race-event result screens: the lap-time result's start, its step
// cases and its wait, and the two-car and ranking results' starts,
// timelines and drawing, on synthetic memory with taos's menu cells
// poisoned. The step tables are plausible, not the disc's: each names the
// case a test exercises. Texts, records, car and course names are
// synthetic; drawing callees are stand-ins.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "race_results_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "runtime/services.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

constexpr uint32_t kW = 0x801d300c, kMenu = kW + 0xb10;
// The screens stand 28 bytes apart. The tests read the first three for the title that a start
// stores in them, while kNameScreen is compared with the address handed to push_.
constexpr uint32_t kLapScreen = 0x800919c0, kTwoCarScreen = 0x800919dc, kRankScreen = 0x800919f8;
constexpr uint32_t kNameScreen = 0x80091a14, kFollowOn = 0x800921b4;
// Both tables hold one code address a step, beginning with step 54, so step 60 is read at the base
// + 4 * 6. The lap table's 74 words cover steps 54 to 127 and the ranking table's 50 cover 54 to
// 103.
constexpr uint32_t kLapSteps = 0x8008c8a0, kRankSteps = 0x8008c9e0;
// These are addresses inside the step routines, not routine entries. A table word has to equal one
// of them for the matching case to run.
constexpr uint32_t kLapA = 0x800325fc, kLapB = 0x80032638, kLapE = 0x800326d8, kLapF = 0x8003280c;
constexpr uint32_t kRankC = 0x80033274, kRankE = 0x800332c4;
constexpr uint32_t kGameData = 0x800c0c20, kCarNames = 0x80126000, kCourseNames = 0x80126100;
constexpr uint32_t kRecordA = 0x80120000, kRecordB = 0x80120100, kLaps = 0x80121000;
constexpr uint32_t kPressed = ts::kMW + kMenuPad1 + kPadPressed, kRepeat = ts::kMW + kMenuPad1 + kPadRepeat;
constexpr uint32_t kOt = 0x80124000;

class RaceResultTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    sw(ts::kCell, ts::kMW);
    // The game data lists four cars and three courses.
    sh(kGameData + 14, 4);
    // The counts bound the indices: cars 0 to 3 and courses 0 to 2 have names, so the car 2 and
    // course 1 set below are valid.
    sh(kGameData + 12, 3);
    sh(0x800b63f4, 2);  // the player's car
    sb(0x800b63ec, 1);  // the course
    // The work record as the loader leaves it.
    sh(kW + 0x00, 0xFFFF);
    sh(kW + 0x02, 0xFFFF);
    sh(kW + 0x04, 0xFFFF);
    sh(kW + 0x06, 0);
    sh(kW + 0x08, 0);
    sh(kW + 0x0c, 0x0e00);
    sb(kW + 0x0e, 0);
    sb(kW + 0x0f, 0);
    sw(kW + 0x14, kRecordA);
    sw(kW + 0x18, kRecordB);
    sw(kW + 0x1c, kLaps);
    // The items lie right behind the per-lap arrays. A hundred lap texts of 16 bytes from 0x14c
    // end at 0x78c, and a hundred highlight bytes from there end at 0x7f0.
    sw(kMenu + kGenItems, kW + 0x7f0);
  }
  // Sets the outcome of the race and nothing else. The step, the rows shown and the race time keep
  // their values, so a test that calls this twice must reset those it depends on. A rank of -1 is
  // stored as 0xFFFF and means unranked; ranks count from 0.
  void event(int kind, uint32_t flags, int16_t rank, int16_t laps = 0) {
    sb(kW + 0x10, uint32_t(kind));
    sb(kW + 0x11, flags);
    sh(kW + 0x12, uint32_t(rank));
    sh(kW + 0x24, uint32_t(laps));
  }
  // A step table whose every word names `target`.
  static void table(uint32_t at, uint32_t words, uint32_t target) {
    // With every word the same, the case that runs doesn't depend on the step, so a test can pick
    // the step for the arithmetic it wants to see.
    for (uint32_t i = 0; i < words; ++i) sw(at + 4 * i, target);
  }
  static int32_t step() { return int16_t(lhu(kW + 0x08)); }

  StandIn print_{TA_SLOT(tamain_8008b840)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn music_{TA_SLOT(tamain_800320b0)};  // the music choice
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  // Writes the raw value behind a T, so an expected text such as T61000 shows which number reached
  // the formatter.
  StandIn time_{TA_SLOT(tamain_8006ca30), [](CPU* cpu) { put_str(cpu->a0(), "T" + std::to_string(cpu->a1())); }};
  // Returns an address 16 bytes further on for each car and puts no text there, so the tests
  // recognise a car by its pointer: car 2 is kCarNames + 32.
  StandIn car_{TA_SLOT(tamain_8006c1ac), [](CPU* cpu) { ret(cpu, kCarNames + 16 * cpu->a0()); }};
  StandIn course_{TA_SLOT(tamain_8006ea9c), [](CPU* cpu) { ret(cpu, kCourseNames + 16 * cpu->a0()); }};
  StandIn prefix_{TA_SLOT(tamain_80035264), [](CPU* cpu) { ret(cpu, cpu->a0() + 1); }};
  // The number is the third argument. The second is the format's address, which the ranked-count
  // test checks through the call log.
  StandIn format_{TA_SLOT(tamain_8007bf4c), [](CPU* cpu) { put_str(cpu->a0(), std::to_string(cpu->a2())); }};
};

// ---------------------------------------------------------------------------
// The lap-time result.

TEST_F(RaceResultTest, TheLapTimeStartFormatsEachLapAndHighlightsBothLapsEqualToTheBeatenBest) {
  event(0, 1, -1, 3);
  sw(kRecordA + 4, 61000);  // the best lap of record A
  const uint32_t laps[3] = {61000, 62500, 61000};
  put_bytes(kLaps, laps, sizeof laps);
  sw(kW + 0x20, 184500);
  guest_call(tamain_80032ce4);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(get_str(kW + 0x14c + 16 * i), "T" + std::to_string(laps[i]));
  // The marks compare lap times with the beaten record's best by value, so both laps of 61000 are
  // marked and 62500 is not.
  EXPECT_EQ(lbu(kW + 0x78c + 0), 1u);
  EXPECT_EQ(lbu(kW + 0x78c + 1), 0u);
  EXPECT_EQ(lbu(kW + 0x78c + 2), 1u);
  EXPECT_EQ(get_str(kW + 0x13c), "T184500");
  EXPECT_EQ(lw(kLapScreen + kScreenTitle), 0x800bc9fdu);
  EXPECT_EQ(lw(kW + 0x28), kCarNames + 32);            // car 2
  EXPECT_EQ(lw(kW + 0x2c), kCourseNames + 16 + 1);     // course 1, past its prefix
  EXPECT_EQ(lbu(kMenu + kGenCount), 3u);
  EXPECT_EQ(lbu(kMenu + kGenRows), 3u);
  ASSERT_EQ(music_.calls().size(), 1u);
}

// For kind 5 the best lap comes from record A + 12 instead of + 4. The 50000 at + 4 is a decoy
// equal to the first lap: reading the wrong offset would mark lap 1 and leave lap 2 plain.
TEST_F(RaceResultTest, PairRecordsReadTheirBestLapTwelveBytesInAndNoFlagsHighlightNothing) {
  event(5, 1, -1, 2);
  sw(kRecordA + 4, 50000);
  sw(kRecordA + 12, 52000);
  const uint32_t laps[2] = {50000, 52000};
  put_bytes(kLaps, laps, sizeof laps);
  guest_call(tamain_80032ce4);
  EXPECT_EQ(lbu(kW + 0x78c), 0u);
  EXPECT_EQ(lbu(kW + 0x78c + 1), 1u);
  event(0, 2, -1, 2);  // record B beaten: no lap marks, the record title
  // The first lap equals this best time, so its mark has to stay 0 because flag 1 is clear, not
  // because the times differ.
  sw(kRecordA + 4, 50000);
  guest_call(tamain_80032ce4);
  EXPECT_EQ(lbu(kW + 0x78c), 0u);
  EXPECT_EQ(lw(kLapScreen + kScreenTitle), 0x800bc9fdu);
  event(0, 0, -1, 2);
  guest_call(tamain_80032ce4);
  EXPECT_EQ(lw(kLapScreen + kScreenTitle), 0x800bc9f3u);
  EXPECT_EQ(lbu(kMenu + kGenRows), 2u);
}

TEST_F(RaceResultTest, AListLongerThanTheRecordsHundredLapsIsCutThereAndLogged) {
  event(0, 0, -1, 150);
  // Each time is distinct, so the text in slot 99 proves that the cut keeps the first hundred
  // laps: 60000 + 99 gives T60099.
  for (uint32_t i = 0; i < 150; ++i) sw(kLaps + 4 * i, 60000 + i);
  // The 800 marker bytes fill the space from 0x7f0 to the menu record at 0xb10. Uncut, 150
  // highlight bytes from 0x78c would run 50 bytes into it, and 150 texts would reach further
  // still.
  for (uint32_t i = 0; i < 800; ++i) sb(kW + 0x7f0 + i, 0x5A);
  const size_t log = log_size();
  guest_call(tamain_80032ce4);
  // The lap count in the work record itself is lowered, so later code that reads it sees 100 as
  // well, not just the menu.
  EXPECT_EQ(lhu(kW + 0x24), 100u);
  EXPECT_EQ(lbu(kMenu + kGenCount), 100u);
  EXPECT_EQ(time_.calls().size(), 101u);  // 100 laps and the race time
  EXPECT_EQ(get_str(kW + 0x14c + 16 * 99), "T60099");
  for (uint32_t i = 0; i < 800; ++i) ASSERT_EQ(lbu(kW + 0x7f0 + i), 0x5Au) << i;  // the items behind
  EXPECT_EQ(log_lines_since(log, "150 laps"), 1);
}

TEST_F(RaceResultTest, RevealingRowsOneToSixAdvancesOneOneOneTwoTwoThreeAndNeverPast126) {
  event(0, 0, -1, 12);
  table(kLapSteps, 74, kLapB);
  // Step 54 is the table's first. The six advances add up to 10, which ends at step 64, so each
  // call still finds its case in the table.
  sh(kW + 0x08, 54);
  std::vector<int32_t> advances;
  for (int i = 0; i < 6; ++i) {
    const int32_t before = step();
    guest_call(tamain_8003258c);
    advances.push_back(step() - before);
    EXPECT_EQ(int16_t(lhu(kW + 0x02)), 5);  // set to 6, counted down once
  }
  EXPECT_EQ(advances, (std::vector<int32_t>{1, 1, 1, 2, 2, 3}));
  EXPECT_EQ(lhu(kW + 0x06), 6u);
  EXPECT_EQ(effect_.calls().size(), 6u);
  // Six rows are already out, so this call reveals the seventh. 124 + 3 would be 127, the step at
  // which the waiting tests look for a button; the limit of 126 keeps a reveal from jumping
  // straight there.
  sh(kW + 0x08, 124);  // row 7 would advance 3
  guest_call(tamain_8003258c);
  EXPECT_EQ(step(), 126);
}

// At step 126 the case compares the rows shown with the lap count. With no laps there is nothing
// left to show and the step moves on to 127; with 2 of 4 shown it falls back to 114 so that more
// rows can follow.
TEST_F(RaceResultTest, CaseASendsTheStepBackWhileRowsRemainAndTo127WhenAllAreShown) {
  table(kLapSteps, 74, kLapA);
  StandIn cursor_set(TA_SLOT(tamain_8003b8b4));
  event(0, 0, -1, 0);  // no laps
  sh(kW + 0x08, 126);
  guest_call(tamain_8003258c);
  EXPECT_EQ(step(), 127);
  event(0, 0, -1, 4);
  sh(kW + 0x06, 2);
  sh(kW + 0x08, 126);
  guest_call(tamain_8003258c);
  EXPECT_EQ(step(), 114);
  ASSERT_EQ(cursor_set.calls().size(), 1u);
  EXPECT_EQ(cursor_set.calls()[0][0], kMenu);
  // Two rows are out, and 1 is the index of the second when rows count from 0.
  EXPECT_EQ(cursor_set.calls()[0][1], 1u);
}

TEST_F(RaceResultTest, CaseFJumpsTheShortLayoutsTo78AndOtherwiseTicks) {
  table(kLapSteps, 74, kLapF);
  StandIn cursor_keep(TA_SLOT(tamain_8003b8e4));
  for (int kind : {7, 8, 0}) {
    event(kind, 0, -1, 1);
    // event() leaves the step alone, so it is put back to 60 for each kind.
    sh(kW + 0x08, 60);
    guest_call(tamain_8003258c);
    // The jump sets 78 and the usual advance still follows it, hence 79. Kind 0 has the advance
    // alone, from 60 to 61.
    EXPECT_EQ(step(), kind == 0 ? 61 : 79) << kind;
  }
  EXPECT_EQ(effect_.calls().size(), 3u);
  // The return address tells which call site was used, which the arguments alone could not.
  EXPECT_EQ(cursor_keep.calls().back().ra, 0x8003283cu);
  // Steps outside the table only advance (case H), without a tick.
  sh(kW + 0x08, 10);
  guest_call(tamain_8003258c);
  EXPECT_EQ(step(), 11);
  EXPECT_EQ(effect_.calls().size(), 3u);
}

TEST_F(RaceResultTest, TheWaitsButtonLeadsOnByKindFlagsAndRank) {
  table(kLapSteps, 74, kLapE);
  StandIn list(TA_SLOT(tamain_8003b91c));
  StandIn band(TA_SLOT(tamain_8003b854));
  // Each row gives the screen a button leads to. Kind 0 needs a flag for the name entry, while
  // kind 1 gets there on rank 2 with no flag. Kind 5 goes to the follow-on screen even with both
  // flags and rank 0, as kind 8 does with rank 4. Kinds 6 and 7 enter a name on flag 2.
  struct Case {
    int kind;
    uint32_t flags;
    int16_t rank;
    uint32_t next;
  } cases[] = {
      {0, 0, -1, kFollowOn}, {0, 1, -1, kNameScreen}, {5, 3, 0, kFollowOn},  {1, 0, 2, kNameScreen},
      {6, 0, -1, kFollowOn}, {6, 2, -1, kNameScreen}, {7, 2, -1, kNameScreen}, {8, 0, 4, kFollowOn},
  };
  for (const Case& c : cases) {
    event(c.kind, c.flags, c.rank, 2);
    sh(kW + 0x08, 127);
    sh(kPressed, 0);
    EXPECT_EQ(guest_call(tamain_8003258c).v0, 0u);  // no button: still waiting
    sh(kPressed, 0x0010);                             // a direction alone
    EXPECT_EQ(guest_call(tamain_8003258c).v0, 0u);
    const size_t before = push_.calls().size();
    sh(kPressed, 0x4000);
    EXPECT_EQ(guest_call(tamain_8003258c).v0, 3u);
    ASSERT_EQ(push_.calls().size(), before + 1);
    EXPECT_EQ(push_.calls().back()[0], c.next) << c.kind << " " << c.flags << " " << c.rank;
    // The wait doesn't advance its step, not even on the call that leaves, so the step stays
    // inside the table, whose last entry is 127.
    EXPECT_EQ(step(), 127);
  }
  EXPECT_TRUE(list.calls().empty());  // three laps or fewer: no list input
}

TEST_F(RaceResultTest, PagingTenFromFiveOfTwelveLandsOnTheLastRow) {
  table(kLapSteps, 74, kLapE);
  StandIn list(TA_SLOT(tamain_8003b91c));
  std::vector<int> seen;
  // The band is drawn after the input is handled, so the cursor captured here is the one paging
  // has just produced.
  StandIn band(TA_SLOT(tamain_8003b854), [&](CPU*) { seen.push_back(int8_t(lbu(kMenu + kGenCursor))); });
  event(0, 0, -1, 12);
  // The lap start is not run in this test, so the menu's count, which bounds the paging, is set by
  // hand.
  sb(kMenu + kGenCount, 12);
  sb(kMenu + kGenCursor, 5);
  sh(kW + 0x08, 127);
  sh(kRepeat, 0x800);  // a held page-down's pulse: pages without leaving
  EXPECT_EQ(guest_call(tamain_8003258c).v0, 0u);
  // 5 + 10 would be row 15; of twelve rows the last is 11, and the cursor stops there. Paging back
  // then gives 11 - 10 = 1.
  EXPECT_EQ(seen, (std::vector<int>{11}));
  sh(kRepeat, 0x400);
  EXPECT_EQ(guest_call(tamain_8003258c).v0, 0u);
  EXPECT_EQ(seen.back(), 1);
  sh(kRepeat, 0);
  EXPECT_EQ(guest_call(tamain_8003258c).v0, 0u);
  EXPECT_EQ(list.calls().size(), 1u);  // neither page bit: the list input
  EXPECT_EQ(list.calls()[0][1], ts::kMW + kMenuPad1);
  sh(kPressed, 0x800);  // a fresh page-down pages and leaves
  EXPECT_EQ(guest_call(tamain_8003258c).v0, 3u);
}

// The table word is used as a jump target even when it is none of the known cases. The second jump
// also shows that the first left the step at 60, since the ranking routine reads the same halfword
// and finds its own slot for that step.
TEST_F(RaceResultTest, AStepTableWordNamingNoCaseGoesOnToTheRoutineThere) {
  int jumped = 0;
  StandIn there(0x80005000, [&](CPU*) { ++jumped; });
  sw(kLapSteps + 4 * (60 - 54), 0x80005000);
  sh(kW + 0x08, 60);
  guest_call(tamain_8003258c);
  EXPECT_EQ(jumped, 1);
  sw(kRankSteps + 4 * (60 - 54), 0x80005000);
  guest_call(tamain_800331c4);
  EXPECT_EQ(jumped, 2);
}

TEST_F(RaceResultTest, ACarOrCourseTheGameDataDoesNotListGivesNoLineAndALogLine) {
  event(0, 0, -1, 0);
  sh(0x800b63f4, 4);  // four cars: 0 to 3
  // This global outlives the test, so it is put back straight after the call, before anything is
  // checked.
  g_original_game = 1;
  sb(0x800b63ec, 3);
  const size_t log = log_size();
  guest_call(tamain_80032ce4);
  g_original_game = 0;
  // A zero pointer means that there is no line, and the drawing below skips it.
  EXPECT_EQ(lw(kW + 0x28), 0u);
  EXPECT_EQ(lw(kW + 0x2c), 0u);
  EXPECT_TRUE(car_.calls().empty());
  EXPECT_EQ(log_lines_since(log, "no car 4"), 1);
  EXPECT_EQ(log_lines_since(log, "no course 3"), 1);
  // The information lines draw only the lines there are.
  std::vector<std::string> drawn;
  StandIn width(TA_SLOT(tamain_8006c8e0), 20u);
  StandIn colour(TA_SLOT(tamain_8006c854));
  StandIn palette(TA_SLOT(tamain_80035360));
  StandIn text(TA_SLOT(tamain_8006c9f0), [&](CPU* cpu) { drawn.push_back(get_str(cpu->a3())); });
  put_str(0x80127000, "COURSE");
  // The car pointer is still 0 from the start above, so the course is the only line. It keeps its
  // place 8 lower instead of moving up into the gap.
  sw(kW + 0x2c, 0x80127000);
  guest_call(tamain_800324e8, {kOt, 160, 48, 255});
  EXPECT_EQ(drawn, (std::vector<std::string>{"COURSE"}));
  ASSERT_EQ(text.calls().size(), 1u);
  EXPECT_EQ(text.calls()[0][1], 150u);  // centred: 160 - 20 / 2
  EXPECT_EQ(text.calls()[0][2], 56u);   // the second line, 8 lower
  EXPECT_EQ(palette.calls()[0][0], 7u);
  // The palette gets half the brightness passed in: 255 becomes 127.
  EXPECT_EQ(palette.calls()[0][1], 127u);
}

// Both information lines, each from its own call site of the text wrapper
// (which the HD result page keys the car and the course by), the course 8
// pixels under the car, each centred by its own width.
TEST_F(RaceResultTest, TheInformationLinesEachComeFromTheirOwnCallSite) {
  // Ten pixels a letter gives the two texts different widths, 30 and 60, so a line centred by the
  // other's width would show.
  StandIn width(TA_SLOT(tamain_8006c8e0), [](CPU* cpu) { cpu->v0() = uint32_t(get_str(cpu->a1()).size() * 10); });
  StandIn colour(TA_SLOT(tamain_8006c854));
  StandIn palette(TA_SLOT(tamain_80035360));
  StandIn text(TA_SLOT(tamain_8006c9f0));
  put_str(0x80127000, "COURSE");
  put_str(0x80127010, "CAR");
  sw(kW + 0x28, 0x80127010);
  sw(kW + 0x2c, 0x80127000);
  guest_call(tamain_800324e8, {kOt, 160, 48, 255});
  ASSERT_EQ(text.calls().size(), 2u);
  EXPECT_EQ(text.calls()[0].ra, 0x80032548u);
  EXPECT_EQ(text.calls()[0][1], 145u);  // 160 - 30 / 2
  EXPECT_EQ(text.calls()[0][2], 48u);
  EXPECT_EQ(text.calls()[0][3], 0x80127010u);
  EXPECT_EQ(text.calls()[1].ra, 0x80032574u);
  EXPECT_EQ(text.calls()[1][1], 130u);  // 160 - 60 / 2
  EXPECT_EQ(text.calls()[1][2], 56u);
  EXPECT_EQ(text.calls()[1][3], 0x80127000u);
}

// The lap-time drawing at the wait: the menu on screen, the rows where the
// row layout put them, the record columns.
TEST_F(RaceResultTest, TheLapTimeDrawingPlacesTheMenuRowsAndTitleByFlagsAndSteps) {
  event(0, 1, 0, 2);
  sh(kW + 0x08, 127);
  sh(kW + 0x06, 2);
  sh(kW + 0x00, 0);
  sh(kW + 0x02, 0);
  sb(kW + 0x78c, 1);
  sb(kW + 0x78d, 0);
  const uint32_t title0 = 0x80127100;
  // The title's address comes from a table in guest memory, and the bytes at 0x80091b6c give its
  // palette. Rank 0 takes the first of each, which is why the title is expected in palette 9.
  sw(0x80091998, title0);
  const int8_t pal[4] = {9, 8, 7, 6};
  put_bytes(0x80091b6c, pal, 4);
  StandIn size(TA_SLOT(tamain_8006c770));
  StandIn command(TA_SLOT(tamain_8006c840));
  StandIn colour(TA_SLOT(tamain_8006c854));
  StandIn lines(TA_SLOT(tamain_800324e8));
  StandIn width(TA_SLOT(tamain_8006c8e0), 30u);
  StandIn label(TA_SLOT(tamain_80032368));
  StandIn row(TA_SLOT(tamain_80032168));
  StandIn view(TA_SLOT(tamain_8003c254));
  StandIn menu(TA_SLOT(tamain_8003b9f8), [](CPU* cpu) {
    const uint32_t layout = arg<7>(cpu);
    const uint8_t items[3] = {0, 1, 0xFF};
    put_bytes(layout + 2, items, 3);
    sb(layout + 0x1a, 100);
    sb(layout + 0x1b, 90);
    sh(layout + 0x62, 170);
    sh(layout + 0x64, 185);
  });
  const uint32_t x = 10, y = 5;
  guest_call(tamain_80032874, {kOt, x, y, 240, 255});
  ASSERT_EQ(menu.calls().size(), 1u);
  const StandIn::Call& m = menu.calls()[0];
  EXPECT_EQ(m.ra, 0x800329f4u);
  EXPECT_EQ(m[1], kMenu);
  EXPECT_EQ(m[2], x + 164);  // record A beaten
  EXPECT_EQ(m[3], y + 168);
  EXPECT_EQ(m[4], 240u);
  EXPECT_EQ(m[5], 255u);
  EXPECT_EQ(m[6], 1u);
  // The race-time row at x + 148 (record B not beaten), then laps 1 and 2
  // at x + 100 at twice their halved brightness, lap 1 highlighted.
  ASSERT_EQ(row.calls().size(), 3u);
  EXPECT_EQ(row.calls()[0][1], x + 148);
  EXPECT_EQ(row.calls()[0][2], y + 130);
  EXPECT_EQ(row.calls()[0][3], kW + 0x13c);
  // The seventh argument carries the lap number, counted from 1. The race time is no lap and
  // passes -1.
  EXPECT_EQ(int32_t(row.calls()[0][7]), -1);
  for (uint32_t i = 0; i < 2; ++i) {
    const StandIn::Call& r = row.calls()[1 + i];
    EXPECT_EQ(r[1], x + 100);
    // The y values come straight from the layout and are not moved by the screen's own y of 5. The
    // brightness is doubled: 100 and 90 become 200 and 180.
    EXPECT_EQ(r[2], 170u + 15 * i);
    EXPECT_EQ(r[3], kW + 0x14c + 16 * i);
    EXPECT_EQ(r[4], 200u - 20 * i);
    EXPECT_EQ(r[6], i == 0 ? 1u : 0u);
    EXPECT_EQ(r[7], i + 1);
  }
  // The labels at 54, 78, 102 and the rank title centred at 66.
  ASSERT_EQ(label.calls().size(), 4u);
  EXPECT_EQ(label.calls()[0][3], 0x800bce17u);
  // A label is given the steps since its own start, so the one that begins at 54 gets 73 at step
  // 127.
  EXPECT_EQ(label.calls()[0][5], 127u - 54);
  EXPECT_EQ(label.calls()[1][3], 0x800bca2bu);
  EXPECT_EQ(label.calls()[2][3], 0x800bca38u);
  EXPECT_EQ(label.calls()[2][2], y + 152);
  EXPECT_EQ(label.calls()[3][3], title0);
  EXPECT_EQ(label.calls()[3][1], x + 160 - 15);
  EXPECT_EQ(label.calls()[3][6], 9u);
  ASSERT_EQ(view.calls().size(), 1u);
  EXPECT_EQ(view.calls()[0][0], kOt + 8);
  EXPECT_EQ(view.calls()[0][3], 0x0e00u);
  EXPECT_EQ(view.calls()[0][4], 630u);
  EXPECT_EQ(view.calls()[0][5], 0u);

  // Short layout, earlier step: menu off screen, rows and labels raised, no
  // heading or title.
  event(7, 0, -1, 2);
  sh(kW + 0x08, 110);
  guest_call(tamain_80032874, {kOt, x, y, 0, 255});
  // The logs still hold the first drawing, so the second one's entries begin at menu call 1, label
  // 4 and row 3.
  const StandIn::Call& m2 = menu.calls()[1];
  EXPECT_EQ(int32_t(m2[2]), int32_t(x) - 256);
  EXPECT_EQ(m2[3], y - 16 + 168);
  ASSERT_EQ(label.calls().size(), 6u);
  EXPECT_EQ(label.calls()[4][2], y - 24 + 114);
  EXPECT_EQ(label.calls()[5][2], y - 16 + 152);
  EXPECT_EQ(row.calls()[3][2], y - 24 + 130);
}

// ---------------------------------------------------------------------------
// The two-car and ranking results.

TEST_F(RaceResultTest, TheTwoCarTitleFollowsTheWinnerAndItsCarIsDrawn) {
  StandIn view(TA_SLOT(tamain_8003c254));
  StandIn label(TA_SLOT(tamain_80032368));
  StandIn row(TA_SLOT(tamain_80032168));
  StandIn lines(TA_SLOT(tamain_800324e8));
  StandIn colour(TA_SLOT(tamain_8006c854));
  StandIn size(TA_SLOT(tamain_8006c770));
  StandIn command(TA_SLOT(tamain_8006c840));
  // The flags value names the outcome and picks one of three titles. The same value is passed on
  // to the car view as its sixth argument.
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 0x800bca6a}, {1, 0x800bca82}, {2, 0x800bca9a}};
  // Car 3 gives the name address kCarNames + 48. It is stored in record B, so the start must read
  // the car from there and not from the player's car, which is 2.
  sh(kRecordB + 8, 3);
  for (const auto& c : cases) {
    event(2, c.first, 0);
    guest_call(tamain_8003311c);
    EXPECT_EQ(lw(kTwoCarScreen + kScreenTitle), c.second) << c.first;
    EXPECT_EQ(lw(kW + 0x28), kCarNames + 48);  // the winner's record's car
    guest_call(tamain_80032fc0, {kOt, 0, 0, 0, 255});
    EXPECT_EQ(view.calls().back()[5], c.first);
  }
  EXPECT_EQ(music_.calls().size(), 3u);
}

TEST_F(RaceResultTest, TheTwoCarTimelineTicksAt100And112AndWaitsAt118) {
  event(2, 0, 0);
  sh(kPressed, 0);
  StandIn band(TA_SLOT(tamain_8003b854));
  std::vector<int> ticks;
  int row_at = -1;
  // The 130 frames go beyond the 118 steps of the timeline, so the remaining ones show that the
  // wait holds its step without a button.
  for (int frame = 0; frame < 130; ++frame) {
    // The step is taken before the call, so a tick is listed under the step that caused it and not
    // the one that follows.
    const int32_t s = step();
    const size_t before = effect_.calls().size();
    guest_call(tamain_80032eac);
    if (effect_.calls().size() != before) ticks.push_back(s);
    if (row_at < 0 && int16_t(lhu(kW + 0x00)) >= 0) row_at = s;
  }
  EXPECT_EQ(ticks, (std::vector<int>{100, 112}));
  EXPECT_EQ(row_at, 112);
  EXPECT_EQ(step(), 118);
  EXPECT_EQ(int16_t(lhu(kW + 0x00)), 0);  // slid in and stopped
  // The angle grows by 10 on each of the 130 frames, the waiting ones included, and wraps at 4096:
  // 3584 + 1300 = 4884, which leaves 788.
  EXPECT_EQ(lhu(kW + 0x0c), (0x0e00u + 1300) % 4096);
  sh(kPressed, 0x0020);
  EXPECT_EQ(guest_call(tamain_80032eac).v0, 0u);
  sh(kPressed, 0x0100);
  EXPECT_EQ(guest_call(tamain_80032eac).v0, 3u);
  EXPECT_EQ(push_.calls().back()[0], kFollowOn);
  EXPECT_EQ(step(), 118);
}

TEST_F(RaceResultTest, ARankedCountKeepsTenThousandAndShowsAndStoresNineThousandNineHundredAndNinetyNinePast) {
  // 10000 itself passes, while 10001 drops to 9999. 0x80000000 would be negative in a signed
  // comparison and slip under the limit, so its 9999 shows that the comparison is unsigned.
  const std::pair<uint32_t, uint32_t> cases[] = {{10000, 10000}, {10001, 9999}, {0x80000000, 9999}, {7, 7}};
  for (const auto& c : cases) {
    event(3, 0, 0);
    sw(kW + 0x20, c.first);
    guest_call(tamain_800335b4);
    EXPECT_EQ(lw(kW + 0x20), c.second);
    EXPECT_EQ(get_str(kW + 0x13c), std::to_string(c.second));
    EXPECT_EQ(format_.calls().back()[1], 0x800bce56u);
  }
  EXPECT_EQ(lw(kRankScreen + kScreenTitle), 0x800bc9fdu);
  EXPECT_EQ(lw(kW + 0x2c), 0x80092218u);
  event(4, 0, -1);
  // Kind 4 is a time, which the limit for counts must not touch, so 123456 goes through whole.
  sw(kW + 0x20, 123456);
  guest_call(tamain_800335b4);
  EXPECT_EQ(get_str(kW + 0x13c), "T123456");
  EXPECT_EQ(lw(kRankScreen + kScreenTitle), 0x800bc9f3u);
  EXPECT_EQ(music_.calls().back()[0], 4u);  // the music by the kind
}

TEST_F(RaceResultTest, AnUnrankedValueStandsAtX124WithoutHighlightUnderTheNoRankTitleAndLeadsOn) {
  StandIn view(TA_SLOT(tamain_8003c254));
  StandIn label(TA_SLOT(tamain_80032368));
  StandIn row(TA_SLOT(tamain_80032168));
  StandIn lines(TA_SLOT(tamain_800324e8));
  StandIn colour(TA_SLOT(tamain_8006c854));
  StandIn size(TA_SLOT(tamain_8006c770));
  StandIn command(TA_SLOT(tamain_8006c840));
  StandIn width(TA_SLOT(tamain_8006c8e0), 40u);
  event(4, 0, -1);
  sh(kW + 0x08, 95);
  // The drawing hands this halfword on to the row as its sixth argument, checked below as 2.
  sh(kW + 0x00, 2);
  guest_call(tamain_800332f8, {kOt, 0, 0, 0, 255});
  ASSERT_EQ(row.calls().size(), 1u);
  EXPECT_EQ(row.calls()[0][1], 124u);
  EXPECT_EQ(row.calls()[0][2], 96u);
  EXPECT_EQ(row.calls()[0][5], 2u);
  EXPECT_EQ(row.calls()[0][6], 0u);
  EXPECT_EQ(row.calls()[0][8], 0u);
  ASSERT_EQ(label.calls().size(), 3u);
  EXPECT_EQ(label.calls()[0][3], 0x800bce10u);  // the time caption
  EXPECT_EQ(label.calls()[1][3], 0x800bce17u);
  EXPECT_EQ(label.calls()[2][3], 0x800bce38u);
  EXPECT_EQ(label.calls()[2][1], 160u - 20);
  EXPECT_EQ(label.calls()[2][2], 144u);
  EXPECT_EQ(label.calls()[2][6], 5u);
  // Ranked fourth of a count: x + 100, highlighted, big text, "4" in palette 3.
  event(3, 0, 3);
  guest_call(tamain_800332f8, {kOt, 0, 0, 0, 255});
  EXPECT_EQ(row.calls()[1][1], 100u);
  EXPECT_EQ(row.calls()[1][6], 1u);
  EXPECT_EQ(row.calls()[1][8], 1u);
  EXPECT_EQ(label.calls()[3][3], 0x800bce22u);
  // Rank 3 is shown as 4, since ranks count from 0. The text is read after the drawing has
  // returned, so its buffer must still hold the digit then.
  EXPECT_EQ(get_str(label.calls()[5][3]), "4");
  EXPECT_EQ(label.calls()[5][6], 3u);
  // The wait (case C): the button leads on by the rank.
  table(kRankSteps, 50, kRankC);
  // Unranked goes to the follow-on screen. Rank 0 is a real rank, the first, and must lead to the
  // name entry, so a test for nonzero would be wrong here.
  for (int16_t rank : {int16_t(-1), int16_t(0)}) {
    event(4, 0, rank);
    sh(kW + 0x08, 80);
    sh(kPressed, 0x4000);
    EXPECT_EQ(guest_call(tamain_800331c4).v0, 3u);
    EXPECT_EQ(push_.calls().back()[0], rank < 0 ? kFollowOn : kNameScreen);
    EXPECT_EQ(step(), 80);
  }
}

TEST_F(RaceResultTest, RankingStepsOutsideTheTableOnlyAdvance) {
  table(kRankSteps, 50, kRankC);
  sh(kPressed, 0x4000);
  // 53 and 104 are the steps just outside the table's 54 to 103. All its words name the waiting
  // case and a button is down, so a lookup at any of these steps would return 3.
  for (int16_t s : {int16_t(0), int16_t(53), int16_t(104), int16_t(200)}) {
    event(3, 0, 0);
    sh(kW + 0x08, uint32_t(s));
    EXPECT_EQ(guest_call(tamain_800331c4).v0, 0u);
    EXPECT_EQ(step(), s + 1);
  }
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_TRUE(effect_.calls().empty());
  table(kRankSteps, 50, kRankE);
  sh(kW + 0x08, 60);
  guest_call(tamain_800331c4);
  EXPECT_EQ(step(), 61);
}

}  // namespace
