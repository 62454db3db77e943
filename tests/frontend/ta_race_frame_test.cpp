// The race pages' state on pages and item lists of the tests' own making
// (tests/kit/ta_page_kit.h, synthetic) with tamenu resident: the page kinds
// and their item counts, one reading a frame, the licences the notices ask
// for, MY HOME's d-pad moves, the load/save button and the TA LEAGUE list's
// cursor memory.
#include "frontend/fe_screen.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "settings/config.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ta_page_test;
using ta_race::g_kind;
using ta_race::g_page;
using Names = std::vector<std::string>;

// n links named A0 ... and the page's name.
Names links(int n) {
  Names out;
  for (int i = 0; i < n; ++i) out.push_back("A" + std::to_string(i) + ".HTM");
  return out;
}

class RaceFrameTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    ta_race::reset();
    fe_kit::make_resident("tamenu", tamenu_sig);
    at(1000);
  }
  void TearDown() override {
    ta_race::reset();
    config_reset_for_tests();
    fe_kit::make_resident("", nullptr);
  }
  uint64_t frame = 0;
  void at(uint64_t f) { g_cpu.cycles = (frame = f) * kFrameCycles + 7; }
  void next() { at(frame + 1); }
  // The kind of page `file` with n items, read afresh.
  int kind_of(const std::string& file, int n) {
    next();
    plant_page(file, links(n));
    ta_race::refresh();
    return g_kind;
  }
  static uint32_t cursor() { return lw(kPointerCurrent); }
};

TEST_F(RaceFrameTest, KindsByNameAndItemCount) {
  const struct {
    const char* page;
    int items, kind;
  } cases[] = {
      {"HOME.HTM", 8, 1},        {"HOME.HTM", 7, 0},         {"HOME.HTM", 9, 0},
      {"GARAGE.HTM", 6, 2},      {"GARAGE.HTM", 5, 0},       {"GARAGE-CAR.HTM", 3, 0},
      {"GARAGE-CAR.HTM", 4, 3},  {"GARAGE-CAR.HTM", 5, 3},   {"GARAGE-CAR.HTM", 32, 3},
      {"TAF.HTM", 10, 4},        {"TAF-TA.HTM", 9, 5},       {"TAF-SPECIAL.HTM", 13, 6},
      {"TAF-SPECIAL2.HTM", 12, 7}, {"TAF-SPOT.HTM", 10, 8},  {"TAF-TT.HTM", 17, 9},
      {"TAF-TT2.HTM", 16, 10},   {"TAF-TT2.HTM", 17, 0},     {"TAF-TA-S.HTM", 2, 11},
      {"TAF-SPOT-DEEP.HTM", 3, 11}, {"TAF-TA-S.HTM", 4, 0},  {"TAF-TA-S.HTM", 1, 0},
      {"RACE-INFO.HTM", 5, 12},  {"LOADSAVE.HTM", 7, 13},    {"LOADSAVE.HTM", 8, 0},
      {"SAVE.HTM", 1, 14},       {"TRADE-FULL.HTM", 20, 14}, {"home.HTM", 8, 0},
      {"TAF-TA-X.HTM", 2, 0},    {"NISSAN.HTM", 6, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(kind_of(c.page, c.items), c.kind) << c.page << " " << c.items;
}

TEST_F(RaceFrameTest, AnIncompleteReadIsNoRacePageButACardPageWithoutItems) {
  next();
  plant_page("HOME.HTM", links(8), 2);
  sh(kItemList + kItemBytes * 5 + kItemX, 3);  // item 5 on no link
  EXPECT_FALSE(ta_race_page());
  next();
  plant_page("SAVE-CONFIRM.HTM", links(3), 1);
  sh(kItemList + kItemBytes * 1 + kItemX, 3);
  EXPECT_TRUE(ta_race_page());
  EXPECT_EQ(g_kind, 14);
  EXPECT_TRUE(g_page.order.empty());
  EXPECT_EQ(g_page.current, -1);
  EXPECT_EQ(g_page.name, "SAVE-CONFIRM");
}

TEST_F(RaceFrameTest, OnlyTamenusPagesAndOneReadingAFrame) {
  next();
  plant_page("GARAGE-CAR.HTM", links(4));
  EXPECT_TRUE(ta_race_page());
  EXPECT_TRUE(ta_race_showroom());
  plant_page("TAF.HTM", links(10));  // the same frame: the page read before answers
  EXPECT_TRUE(ta_race_showroom());
  EXPECT_EQ(g_kind, 3);
  next();
  EXPECT_FALSE(ta_race_showroom());
  EXPECT_EQ(g_kind, 4);
  fe_kit::make_resident("tamain", tamain_sig);
  next();
  EXPECT_FALSE(ta_race_page());
  EXPECT_EQ(g_page.name, "TAF");  // kept from the last reading
}

TEST_F(RaceFrameTest, TheLastEventPageAnswersTheLicenceNotices) {
  const struct {
    uint32_t code;
    int want;
  } fresh[] = {{13, -1}, {14, 0}, {15, 1}, {16, 1}, {17, 2}, {18, -1}, {19, -1}, {20, 1}, {21, 2},
               {22, -1}, {23, 0}, {26, 0}, {27, 1}, {29, 1}, {30, 2}, {32, 2}, {33, -1}, {658, -1}};
  for (const auto& c : fresh) EXPECT_EQ(ta_race_licence_needed(c.code), c.want) << c.code;
  EXPECT_EQ(kind_of("TAF-TA-W.HTM", 3), 11);  // international A
  EXPECT_EQ(ta_race_licence_needed(15), 2);
  EXPECT_EQ(ta_race_licence_needed(22), -1);
  EXPECT_EQ(kind_of("TAF-TA-S.HTM", 4), 0);  // no event page: the last one stands
  EXPECT_EQ(kind_of("HOME.HTM", 8), 1);
  EXPECT_EQ(ta_race_licence_needed(14), 2);
  EXPECT_EQ(kind_of("TAF-SPOT-TRIAL.HTM", 2), 11);  // a spot race asks for none: the table's
  EXPECT_EQ(ta_race_licence_needed(15), 1);
  EXPECT_EQ(ta_race_licence_needed(21), 2);
}

TEST_F(RaceFrameTest, MyHomesMoves) {
  // Items: 0 GARAGE, 1 TRADE, 2 LOADSAVE, 3 to 6 the rail, 7 NEWS.
  const struct {
    uint32_t cursor;
    int dir, want;
  } walk[] = {
      {5, 0, 4}, {4, 2, 5}, {6, 2, 6}, {3, 0, 3},  // the rail: up, down and its ends
      {5, 1, 0},                                   // right: the tile last used, GARAGE the first time
      {5, 3, 5},                                   // left on the rail stays
      {0, 1, 1}, {1, 3, 0}, {1, 1, 1}, {1, 0, 1},  // GARAGE right to TRADE; TRADE left, right, up
      {4, 1, 1},                                   // back to the rail, right: TRADE last
      {0, 3, 4}, {0, 0, 0}, {0, 2, 0},             // GARAGE left: the rail button last used
      {2, 0, 0}, {7, 1, 0},                        // anywhere else: GARAGE
  };
  for (const auto& w : walk) {
    next();
    plant_home(w.cursor);
    EXPECT_EQ(ta_race_nav(w.dir), w.want) << w.cursor << " " << w.dir;
  }
}

TEST_F(RaceFrameTest, MyHomeWithoutItsTilesOrRailOrOtherPagesLeavesThePress) {
  next();
  plant_page("HOME.HTM", links(8), 3);  // no GARAGE, TRADE or rail
  EXPECT_EQ(ta_race_nav(0), -1);
  next();
  plant_page("TAF.HTM", links(10), 3);
  EXPECT_EQ(ta_race_nav(2), -1);
  next();
  plant_home(5);
  config_set_mem("video.menu_art", "0");  // no HD page shows
  EXPECT_EQ(ta_race_nav(0), -1);
}

TEST_F(RaceFrameTest, TheCursorIsKeptOffTheLoadSaveButton) {
  next();
  plant_home(kHomeLoadSave);
  ta_race_frame();
  EXPECT_EQ(cursor(), kHomeGarage);
  // "VS" on another page: item 0.
  next();
  plant_page("TAF.HTM", {"A.HTM", "B.HTM", "VS", "D.HTM", "E.HTM", "F.HTM", "G.HTM", "H.HTM", "I.HTM", "J.HTM"}, 2);
  ta_race_frame();
  EXPECT_EQ(cursor(), 0u);
  next();
  plant_page("TAF.HTM", {"A.HTM", "B.HTM", "VSX", "LOADSAVE2.HTM"}, 2);
  ta_race_frame();
  EXPECT_EQ(cursor(), 2u);  // VSX is no load/save button
  EXPECT_TRUE(ta_save_button(3));
  EXPECT_FALSE(ta_save_button(4));
  EXPECT_FALSE(ta_save_button(-1));
  // With the redrawn menus off the cursor stays.
  config_set_mem("video.front_end", "0");
  next();
  plant_home(kHomeLoadSave);
  ta_race_frame();
  EXPECT_EQ(cursor(), kHomeLoadSave);
}

TEST_F(RaceFrameTest, WithoutAReadablePageItemSevenOfTheMapPagesIsTheButton) {
  const struct {
    uint32_t page;
    int item;
    bool want;
  } cases[] = {{8, 7, true}, {40, 7, true}, {0x10008, 7, true}, {0x10028, 7, true},
               {8, 6, false}, {9, 7, false}, {1, 7, false},     {0x48, 7, false}};
  fe_kit::make_resident("tamain", tamain_sig);
  for (const auto& c : cases) {
    next();
    sw(kPageId, c.page);
    EXPECT_EQ(ta_save_button(c.item), c.want) << std::hex << c.page << " " << c.item;
  }
  // A page whose items do not line up falls back too.
  fe_kit::make_resident("tamenu", tamenu_sig);
  next();
  plant_page("MAP.HTM", links(8), 0);
  sh(kItemList + kItemBytes * 2 + kItemX, 3);
  sw(kPageId, 8);
  EXPECT_TRUE(ta_save_button(7));
}

TEST_F(RaceFrameTest, TheLeagueListReturnsToTheEntryLastLookedAt) {
  const Names league = {"TAF.HTM", "TAF-TA-C.HTM", "TAF-TA-S.HTM", "TAF-TA-G.HTM", "TAF-TA-W.HTM",
                        "EXIT.HTM", "MAP.HTM", "RACE.HTM", "HOME.HTM"};
  // The list's step in frame f with the game's cursor on `cursor`.
  auto step_at = [&](uint64_t f, uint32_t cursor) {
    at(f);
    plant_page("TAF-TA.HTM", league, cursor);
    ta_race_frame();
  };
  step_at(2000, 0);
  EXPECT_EQ(cursor(), 2u);  // entered: the Sunday cup
  step_at(2001, 3);         // the player moves to the TA cup
  EXPECT_EQ(cursor(), 3u);
  step_at(2002, 0);         // the TAF link is no entry: nothing remembered
  step_at(2005, 1);         // 3 frames on: entered again
  EXPECT_EQ(cursor(), 3u);  // back on the TA cup
  step_at(2006, 4);
  step_at(2007, 1);  // 1 frame on: the same visit
  EXPECT_EQ(cursor(), 1u);
  step_at(2009, 1);  // 2 frames on: still the same
  EXPECT_EQ(cursor(), 1u);
  step_at(2012, 0);  // 3 frames on: the entry looked at last
  EXPECT_EQ(cursor(), 1u);
}

// A page file name of 255 bytes, the most its length byte holds: the name
// is what comes before its first dot within the 40 bytes kept, and the
// records follow the whole name.
TEST_F(RaceFrameTest, AFileNameOf255BytesIsCutAndItsRecordsStillRead) {
  const std::string home = "HOME." + std::string(250, 'X');
  ASSERT_EQ(home.size(), 255u);
  EXPECT_EQ(kind_of(home, 8), 1);
  EXPECT_EQ(g_page.name, "HOME");
  EXPECT_EQ(g_page.links.size(), 8u);
  EXPECT_EQ(g_page.links[7].name, "A7.HTM");
  // An event's name with no dot in the first 40 bytes is no event's name.
  const std::string event = "TAF-TA-S" + std::string(247, 'Y');
  EXPECT_EQ(kind_of(event, 2), 0);
  EXPECT_EQ(g_page.name, event.substr(0, 40));
  // A card dialog's whole name, then 251 more bytes.
  EXPECT_EQ(kind_of("SAVE." + std::string(250, 'Z'), 1), 14);
}

// Pages of each kind, some with bytes of the script or the item list
// changed at random: an untouched page has its kind; a touched one has its
// own kind or none, never a kind its name and items do not give, and the
// reading stays inside its buffers.
TEST_F(RaceFrameTest, RandomlyDamagedPagesGiveTheirKindOrNone) {
  const struct {
    const char* page;
    int items, kind;
  } pages[] = {{"HOME.HTM", 8, 1},      {"GARAGE.HTM", 6, 2},      {"GARAGE-CAR.HTM", 5, 3},
               {"TAF.HTM", 10, 4},      {"TAF-TA.HTM", 9, 5},      {"TAF-SPECIAL.HTM", 13, 6},
               {"TAF-SPECIAL2.HTM", 12, 7}, {"TAF-SPOT.HTM", 10, 8}, {"TAF-TT.HTM", 17, 9},
               {"TAF-TT2.HTM", 16, 10}, {"TAF-TA-S.HTM", 3, 11},   {"RACE-INFO.HTM", 5, 12},
               {"LOADSAVE.HTM", 7, 13}, {"SAVE.HTM", 2, 14},       {"NISSAN.HTM", 6, 0}};
  std::mt19937 rng(187);
  int touched_kept = 0, touched_lost = 0;
  for (int round = 0; round < 1500; ++round) {
    const auto& c = pages[rng() % std::size(pages)];
    SCOPED_TRACE(std::string(c.page) + " round " + std::to_string(round));
    next();
    plant_page(c.page, links(c.items), rng() % uint32_t(c.items));
    const int flips = int(rng() % 4);
    for (int i = 0; i < flips; ++i) {
      // The script's first 400 bytes (header, name and every record here),
      // or a word of the item list or the pointer cells.
      switch (rng() % 3) {
        case 0: sb(kPageBuffer + rng() % 400, rng()); break;
        case 1: sh(kItemList + kItemBytes * (rng() % uint32_t(c.items)) + 2 * (rng() % 4), rng()); break;
        default: sw(kPointerItemCount, rng() % 40); break;
      }
    }
    ta_race::refresh();
    ASSERT_GE(g_kind, 0);
    ASSERT_LE(g_kind, 14);
    if (flips == 0) {
      EXPECT_EQ(g_kind, c.kind);
      continue;
    }
    if (g_kind != 0) {
      EXPECT_EQ(g_kind, c.kind);
      EXPECT_EQ(g_page.name + ".HTM", c.page);
      // A cut count still fits a garage car (four or more) and an event (two or three).
      if (g_kind != 14 && g_kind != 3 && g_kind != 11) {
        EXPECT_EQ(g_page.order.size(), size_t(c.items));
      }
    }
    EXPECT_GE(g_page.current, -1);
    EXPECT_LT(g_page.current, int(g_page.links.size()));
    (g_kind == c.kind ? touched_kept : touched_lost)++;
  }
  // Both outcomes were met.
  EXPECT_GT(touched_kept, 50);
  EXPECT_GT(touched_lost, 50);
}

}  // namespace
