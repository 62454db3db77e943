// The career HD screens' capture model on synthetic guest memory: the
// stamps' windows, the predicates, the page step hook's visits, cursors, day
// repair and car wash, the after-race screens' captures and the shared
// records' helpers. The page cells, career record, work records and texts
// are synthetic (plausible values, not the disc's).
#include "frontend/ta_dealer_frame.h"
#include "game/hooks/career.h"
#include "game/hooks/licence.h"
#include "game/hooks/race_entry.h"
#include "game/hooks/results.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/garage_car.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "game/tamain/race/licence.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kItems = 0x80120000;  // the page's selectable items
constexpr uint32_t kDay = kTamenuCareer + kCareerDay;
constexpr uint32_t kCar = kTamenuCareer + kCareerCar, kCarCount = kTamenuCareer + kCareerCarCount;
constexpr uint32_t kGarage = kTamenuCareer + kCareerGarage;

int bodies = 0;
void body(CPU*) { ++bodies; }
// The prize car body: adds the car (v0 1).
void add_car(CPU* cpu) { cpu->v0() = 1; }
void no_car(CPU* cpu) { cpu->v0() = 0; }

class TaScreensTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ta_screens_reset();
    ta_dealer::reset();
    ta_race::reset();
    ta_dealer::nav_reset();
    ta_garage::reset();
    bodies = 0;
    at(1000);
  }
  static void at(uint64_t frame) { g_cpu.cycles = frame * kFrameCycles + kFrameCycles / 2; }
  // A page of n items, item i at (10 i, 20 i) sized 40 x 16.
  static void page(uint32_t id, uint32_t n, uint32_t cursor) {
    sh(kPageId, id);
    sw(kPointerItemCount, n);
    sw(kPointerCurrent, cursor);
    sw(kPointerItems, kItems);
    for (uint32_t i = 0; i < 16; ++i) {
      sh(kItems + kItemBytes * i + kItemX, 10 * i);
      sh(kItems + kItemBytes * i + kItemY, 20 * i);
      sh(kItems + kItemBytes * i + kItemW, 40);
      sh(kItems + kItemBytes * i + kItemH, 16);
    }
  }
  static void step() { hook_ta_page(&g_cpu, body); }
  // A page step in frame `frame`.
  static void steps_at(uint64_t frame) {
    at(frame);
    step();
  }
};

// ---------------------------------------------------------------------------
// Stamps and predicates.

TEST_F(TaScreensTest, EveryPredicateIsFalseAtStart) {
  at(0);
  for (bool up : {ta_prize_active(), ta_new_car_active(), ta_champion_active(), ta_race_prize_active(),
                  ta_result_active(), ta_brief_active(), ta_keyboard_active(), ta_files_active(), ta_card_active(),
                  ta_records_active(), ta_post_active(), ta_brief_holding(), ta_wash_screen()})
    EXPECT_FALSE(up);
  at(1000000);
  EXPECT_FALSE(ta_records_active());
  EXPECT_FALSE(ta_card_active());
}

TEST_F(TaScreensTest, AStampIsRecentForFiveFrames) {
  g_records_seen = 1000;
  const struct {
    uint64_t frame;
    bool up;
  } cases[] = {{999, false}, {1000, true}, {1004, true}, {1005, false}, {5000, false}};
  for (const auto& c : cases) {
    at(c.frame);
    EXPECT_EQ(ta_records_active(), c.up) << c.frame;
  }
}

TEST_F(TaScreensTest, AHeldBriefCountsTwelveHundredFramesThenNeedsAFreshTitle) {
  g_brief_back = 1000;
  g_brief_shown.heading = "Braking";
  at(1000 + 1199);
  EXPECT_TRUE(ta_brief_active());
  at(1000 + 1200);
  EXPECT_FALSE(ta_brief_active());
  g_brief_seen = 1000 + 1198;
  g_brief_shown.title = "B-1";
  EXPECT_TRUE(ta_brief_active());
  g_brief_shown.heading.clear();  // a brief without its name line is never up
  at(1001);
  EXPECT_FALSE(ta_brief_active());
}

TEST_F(TaScreensTest, ThePostRaceCardDialogLingersThreeHundredFrames) {
  g_post_menu_seen = 900;
  g_post_seen = 900;
  g_card_seen = 1000;
  for (auto [frame, up] : {std::pair{1004, true}, {1300, true}, {1301, false}}) {
    at(frame);
    EXPECT_EQ(ta_card_active(), up) << frame;
  }
  // A records screen newer than the dialog ends it once its own window is past.
  g_records_seen = 1010;
  at(1100);
  EXPECT_FALSE(ta_card_active());
  // Another generic menu after the post-test menu: not an after-race card.
  g_records_seen = kNever;
  g_other_menu_seen = 950;
  EXPECT_FALSE(ta_card_active());
}

TEST_F(TaScreensTest, TheSettingsFlowKeepsTheDialogUntilAnotherMenu) {
  g_settings_menu_seen = g_other_menu_seen = 800;
  g_card_seen = 1000;
  at(1200);
  EXPECT_TRUE(ta_card_active());
  EXPECT_TRUE(ta_settings_flow());
  g_other_menu_seen = 1100;  // another generic menu drawn after the settings menu
  EXPECT_FALSE(ta_settings_flow());
  EXPECT_FALSE(ta_card_active());
}

TEST_F(TaScreensTest, FilesAndKeyboardBelongToTheNewerAfterRaceScreen) {
  g_files_seen = g_kb_seen = 1000;
  at(1002);
  EXPECT_FALSE(ta_files_active());  // no screen of either flow
  g_prize_seen = 900;
  EXPECT_TRUE(ta_files_active());
  EXPECT_TRUE(ta_keyboard_active());
  g_other_menu_seen = 950;  // a later other menu: the car settings' flow or none
  EXPECT_FALSE(ta_files_active());
  g_settings_menu_seen = 950;
  EXPECT_TRUE(ta_files_active());
  at(1005);
  EXPECT_FALSE(ta_files_active());
}

TEST_F(TaScreensTest, ThePostMenuNeedsTheRoutineTheMenuAndAnItem) {
  g_post_seen = g_post_menu_seen = 1000;
  EXPECT_FALSE(ta_post_active());
  g_post.items.push_back({0, 1, false, "Exit"});
  EXPECT_TRUE(ta_post_active());
  g_post_seen = 990;
  EXPECT_FALSE(ta_post_active());
}

TEST_F(TaScreensTest, TheRedrawnPagesAndTheNotices) {
  for (uint32_t p : {8u, 11u, 40u, 43u, 49u}) EXPECT_TRUE(ta_screen_redrawn(p)) << p;
  for (uint32_t p : {1u, 7u, 12u, 39u, 44u, 48u, 50u, 657u}) EXPECT_FALSE(ta_screen_redrawn(p)) << p;
  for (auto [notice, up] : {std::pair{10u, true}, {11u, true}, {12u, false}, {9u, false}}) {
    sh(kPagePrevious, notice);
    EXPECT_EQ(ta_screen_redrawn(658), up) << notice;
  }
  // A notice the race pages know to ask for a licence (the first cup's, B).
  sh(kPagePrevious, 14);
  EXPECT_TRUE(ta_screen_redrawn(658));
  // A maker's dealer page, whatever the page id; read afresh the next frame.
  ta_page_test::plant_page("NISSAN.HTM", {"NISSAN-NEW.HTM", "EXIT", "MAP", "RACE", "HOME", "SPARE"});
  EXPECT_FALSE(ta_screen_redrawn(300));
  at(1001);
  EXPECT_TRUE(ta_screen_redrawn(300));
  // A race page, MY HOME, while tamenu is resident, whatever the page id.
  fe_kit::make_resident("tamenu", tamenu_sig);
  ta_page_test::plant_home();
  at(1002);
  EXPECT_TRUE(ta_screen_redrawn(1));
  EXPECT_FALSE(ta_dealer_page());
  fe_kit::make_resident("", nullptr);
  at(1003);
  EXPECT_FALSE(ta_screen_redrawn(1));  // no page of tamenu's without tamenu
}

TEST_F(TaScreensTest, TheBlankRemembersOnlyFullLicenceListsAndTheirFirstEightItems) {
  sw(kDay, 37);
  const struct {
    uint32_t page, items, cursor;
    int32_t want;
  } cases[] = {{9, 9, 3, 3}, {11, 9, 7, 7}, {10, 9, 8, -1}, {10, 8, 2, -1}, {12, 9, 2, -1}, {8, 9, 2, -1}};
  for (const auto& c : cases) {
    ta_screens_reset();
    page(c.page, c.items, c.cursor);
    ta_screens_vblank();
    int32_t got = c.page >= 9 && c.page <= 11 ? g_lic_test[c.page - 9] : -1;
    EXPECT_EQ(got, c.want) << c.page << " " << c.items << " " << c.cursor;
    EXPECT_EQ(g_days, c.want >= 0 ? 37u : 0u);
  }
}

TEST_F(TaScreensTest, ThePointerStandsOnTheItemsCentre) {
  page(20, 4, 0);
  sh(kItems + 8 * 2 + kItemX, 100), sh(kItems + 8 * 2 + kItemY, 40);
  sh(kItems + 8 * 2 + kItemW, 81), sh(kItems + 8 * 2 + kItemH, 20);
  sw(kPointerGlide, 1);
  ta_put_pointer(2);
  EXPECT_EQ(lw(kPointerCurrent), 2u);
  EXPECT_EQ(lw(kPointerX), 140u);  // 100 + 81 / 2
  EXPECT_EQ(lw(kPointerTargetX), 140u);
  EXPECT_EQ(lw(kPointerY), 50u);  // 40 + 20 / 2
  EXPECT_EQ(lw(kPointerTargetY), 50u);
  EXPECT_EQ(lw(kPointerGlide), 0u);
}

TEST_F(TaScreensTest, APointerPastTheItemsOrOffRamMovesNothing) {
  for (auto [list, index] : {std::pair{kItems, 4}, {kItems, -1}, {0u, 0}, {0xffffffffu, 0}, {0x1f800000u, 0}}) {
    page(20, 4, 1);
    sw(kPointerItems, list);
    sw(kPointerX, 7);
    ta_put_pointer(index);
    EXPECT_EQ(lw(kPointerCurrent), 1u) << std::hex << list << " " << index;
    EXPECT_EQ(lw(kPointerX), 7u);
  }
}

// ---------------------------------------------------------------------------
// The page step.

TEST_F(TaScreensTest, TheStepRunsTheBodyThenTheThreePagesShares) {
  page(12, 0, 0);
  // The TA LEAGUE list entered: the race pages' share puts the cursor on
  // the Sunday cup's entry, item 3.
  fe_kit::make_resident("tamenu", tamenu_sig);
  ta_page_test::plant_page("TAF-TA.HTM", {"TAF.HTM", "TAF-TA-C.HTM", "TAF-TA-G.HTM", "TAF-TA-S.HTM",
                                         "TAF-TA-W.HTM", "EXIT", "MAP", "RACE", "HOME"});
  ta_dealer::g_nav_page = "NISMO";  // the shop page the player came from
  step();
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(ta_dealer::g_nav_page, "");  // the dealer pages' share saw the page
  EXPECT_EQ(lw(kPointerCurrent), 3u);
  // The garage's share ran last: its page path saw the cursor where the race
  // pages had put it.
  EXPECT_EQ(ta_garage::g_path_page, "TAF-TA");
  EXPECT_EQ(ta_garage::g_path_to, "TAF-TA-S.HTM");
  fe_kit::make_resident("", nullptr);
  EXPECT_EQ(g_page_id, 12u);
  EXPECT_EQ(g_page_frame, 1000u);
}

TEST_F(TaScreensTest, StepsTwoFramesApartContinueAVisitThreeApartEnterAfresh) {
  // The licence centre restores its pointer on a fresh entry only.
  page(8, 8, 5);
  steps_at(1000);
  EXPECT_EQ(lw(kPointerCurrent), 0u);
  sw(kPointerCurrent, 5);
  steps_at(1002);
  EXPECT_EQ(lw(kPointerCurrent), 5u);
  steps_at(1005);
  EXPECT_EQ(lw(kPointerCurrent), 0u);
}

TEST_F(TaScreensTest, TheDayALeftBriefAdvancedGoesBack) {
  const struct {
    uint32_t days, day, want;
  } cases[] = {{20, 21, 20}, {20, 22, 22}, {20, 20, 20}, {0, 1, 1}};
  for (const auto& c : cases) {
    g_days = c.days;
    g_brief_back = 990;
    sw(kDay, c.day);
    page(12, 0, 0);
    step();
    EXPECT_EQ(lw(kDay), c.want) << c.days << " " << c.day;
    EXPECT_FALSE(ta_brief_holding());
  }
  // With the cache isolated the day stays.
  g_days = 20, g_brief_back = 990, sw(kDay, 21);
  g_isolate_cache = 1;
  step();
  g_isolate_cache = 0;
  EXPECT_EQ(lw(kDay), 21u);
}

TEST_F(TaScreensTest, TheCarWashEnteredCleanLeftDirtyRaisesTheSkip) {
  sh(kCar, 0), sh(kCarCount, 1), sh(kGarage + kGarageDirtLevel, 0);
  page(49, 2, 0);
  step();
  EXPECT_TRUE(ta_wash_screen());
  EXPECT_TRUE(g_wash_clean_in);
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  page(12, 0, 0);
  steps_at(1001);
  EXPECT_FALSE(ta_wash_screen());
  EXPECT_TRUE(ta_wash_take_skip());
  EXPECT_FALSE(ta_wash_take_skip());  // once
}

TEST_F(TaScreensTest, TheCarWashEnteredDirtyAndWashedMovesThePointerOnce) {
  sh(kCar, 3), sh(kCarCount, 4), sh(kGarage + 3 * kGarageCarSize + kGarageDirtLevel, 900);
  page(49, 2, 1);
  step();
  EXPECT_FALSE(g_wash_clean_in);
  EXPECT_EQ(lw(kPointerCurrent), 0u);
  steps_at(1001);
  EXPECT_EQ(lw(kPointerCurrent), 0u);  // still dirty
  sh(kGarage + 3 * kGarageCarSize + kGarageDirtLevel, 0);
  steps_at(1002);
  EXPECT_TRUE(g_wash_washed);
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  sw(kPointerCurrent, 0);
  steps_at(1003);
  EXPECT_EQ(lw(kPointerCurrent), 0u);  // once only
  page(1, 2, 0);
  steps_at(1004);
  EXPECT_FALSE(ta_wash_take_skip());
}

TEST_F(TaScreensTest, NoValidCurrentCarCountsAsClean) {
  for (auto [car, count] : {std::pair{100u, 101u}, {0xffffu, 5u}, {0u, 0u}}) {
    ta_screens_reset();
    sh(kCar, car), sh(kCarCount, count), sh(kGarage + kGarageDirtLevel, 500);
    page(49, 2, 0);
    step();
    EXPECT_TRUE(g_wash_clean_in) << car << " " << count;
    EXPECT_EQ(lw(kPointerCurrent), 1u);
  }
}

TEST_F(TaScreensTest, TheMapRestoresItsCursorButNeverTheFirstTwoOrTheSaveButton) {
  const struct {
    int32_t remembered;
    int save;
    uint32_t items, want;
  } cases[] = {{5, -1, 8, 5}, {1, -1, 8, 0}, {0, -1, 8, 0}, {5, 5, 8, 0}, {9, -1, 8, 0}};
  for (const auto& c : cases) {
    ta_screens_reset();
    ta_race::reset();
    // The map's script, its links on the items; the load/save button's link
    // where the case has one, read while tamenu is resident.
    fe_kit::make_resident("tamenu", tamenu_sig);
    ta_page_test::Bytes links;
    for (int i = 0; i < 16; ++i)
      ta_page_test::operator+=(links, ta_page_test::rect(uint16_t(10 * i), uint16_t(20 * i), uint16_t(10 * i + 40), uint16_t(20 * i + 16),
                                  i == c.save ? "LOADSAVE.HTM" : "L" + std::to_string(i)));
    ta_page_test::plant_script(ta_page_test::script("MAP.HTM", links));
    page(1, c.items, c.remembered);
    steps_at(1000);
    steps_at(1001);  // continuing: remembers the cursor (when below the count)
    page(12, 0, 0);
    steps_at(1002);
    page(1, c.items, 0);
    steps_at(1010);  // back on the map
    EXPECT_EQ(lw(kPointerCurrent), c.want) << c.remembered;
    EXPECT_EQ(g_lic_last, 1);
  }
  fe_kit::make_resident("", nullptr);
  // More than 16 items: nothing remembered, nothing restored.
  ta_screens_reset();
  page(1, 17, 5);
  steps_at(1000);
  steps_at(1001);
  EXPECT_EQ(map_last, -1);
}

TEST_F(TaScreensTest, TheLicencePagesReturnToTheListAndTestLastUsed) {
  // List of class 1 entered, test 4 driven (the post-test routine noted it).
  page(10, 9, 0);
  steps_at(1000);
  EXPECT_EQ(g_lic_class, 1);
  sb(kLicenceClass, 1), sb(kLicenceTest, 4);
  hook_post_test(&g_cpu, body);
  steps_at(1010);  // back from the race executable on the same list
  EXPECT_EQ(lw(kPointerCurrent), 4u);
  page(8, 8, 0);
  steps_at(1020);  // the centre, from a list: on its class
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  page(9, 9, 6);
  steps_at(1030);  // another list than the last: its first test
  EXPECT_EQ(lw(kPointerCurrent), 0u);
  page(12, 0, 0);
  steps_at(1040);
  page(8, 8, 5);
  steps_at(1050);  // the centre from elsewhere: item 0
  EXPECT_EQ(lw(kPointerCurrent), 0u);
}

TEST_F(TaScreensTest, ThePostTestHookNotesOnlyARealTest) {
  for (auto [cls, test, want] : {std::tuple{0u, 7u, 7}, {3u, 2u, -1}, {2u, 8u, -1}, {0xffu, 0u, -1}}) {
    ta_screens_reset();
    sb(kLicenceClass, cls), sb(kLicenceTest, test);
    hook_post_test(&g_cpu, body);
    EXPECT_EQ(g_post_seen, 1000u);
    int32_t got = cls < 3 ? g_lic_test[cls] : -1;
    EXPECT_EQ(got, want) << cls << " " << test;
  }
  EXPECT_EQ(bodies, 4);
}

// ---------------------------------------------------------------------------
// The after-race captures.

TEST_F(TaScreensTest, ThePrizeTextNamesTheAward) {
  const uint32_t text = 0x80130000;
  const struct {
    const char* text;
    uint32_t byte;
    int32_t award;
  } cases[] = {{"SILVER PRIZE", 3, 2}, {"GOLDEN PRIZE", 1, 3}, {"BRONZE", 0, 1}, {"", 6, 2}, {"NOTHING", 0xff, 3}};
  for (const auto& c : cases) {
    put_str(text, c.text);
    sw(kLicenceWork + kLwAwardText, text);
    sb(kLicenceWork + kLwAward, c.byte);
    sh(kLicenceWork + kLwPrizeFrame, 45);
    hook_prize(&g_cpu, body);
    EXPECT_EQ(g_prize_award, c.award) << c.text;
    EXPECT_EQ(g_prize_text, c.text);
    EXPECT_EQ(g_prize_timer, 45);
    EXPECT_EQ(g_prize_seen, 1000u);
  }
  // A text longer than 40 characters is cut; a pointer off RAM gives none.
  put_str(text, std::string(50, 'A'));
  hook_prize(&g_cpu, body);
  EXPECT_EQ(g_prize_text, std::string(40, 'A'));
  for (uint32_t bad : {0u, 0xffffffffu, 0x1f800000u}) {
    sw(kLicenceWork + kLwAwardText, bad);
    hook_prize(&g_cpu, body);
    EXPECT_EQ(g_prize_text, "") << bad;
  }
}

TEST_F(TaScreensTest, ARacePrizeLatchesOnlyAtANewShowing) {
  sw(kResultWork + kRsPrize, 5000);
  hook_race_prize(&g_cpu, body);
  EXPECT_EQ(g_rprize.prize, 5000);
  sw(kResultWork + kRsPrize, 4000);
  at(1004);
  hook_race_prize(&g_cpu, body);
  EXPECT_EQ(g_rprize.prize, 5000);  // the same showing
  EXPECT_EQ(g_rprize.to_pay, 4000);
  at(1009);
  hook_race_prize(&g_cpu, body);
  EXPECT_EQ(g_rprize.prize, 4000);  // 5 frames later: a new showing
}

TEST_F(TaScreensTest, TheResultScreensReadTheirWorkRecordSigned) {
  sb(kResultWork + kRsFlags, 0x83), sb(kResultWork + kRsKind, 0xff), sb(kResultWork + kRsPlace, 0xfe);
  sw(kResultWork + kRsPrize, 1200), sw(kResultWork + kRsCredits, 0xfffffff0);
  sh(kResultWork + kRsPrizeTimer, 0xfffe), sh(kResultWork + kRsChampTimer, 0x8000);
  g_rprize.prize = 77;
  hook_champion(&g_cpu, body);
  EXPECT_EQ(g_rprize.flags, 0x83);
  EXPECT_EQ(g_rprize.kind, -1);
  EXPECT_EQ(g_rprize.place, -2);
  EXPECT_EQ(g_rprize.to_pay, 1200);
  EXPECT_EQ(g_rprize.total, -16);
  EXPECT_EQ(g_rprize.timer, -2);
  EXPECT_EQ(g_rprize.prize, 77);  // the championship latches no prize
  EXPECT_EQ(g_champ_timer, -32768);
  EXPECT_EQ(g_rcar_seen, 1000u);
  EXPECT_TRUE(ta_champion_active());
  EXPECT_EQ(bodies, 1);
}

TEST_F(TaScreensTest, TheRecordsTableGivesNamesInRamAndTimesAlways) {
  const uint32_t table = 0x80140000;
  for (uint32_t i = 0; i < 8; ++i) {
    put_str(table + 28 * i, i == 3 ? "ABCDEFGHIJKLMNOP" : std::string(1, char('A' + i)));
    sw(table + 28 * i + 12, 60000 + i);
  }
  g_cpu.sp() = 0x801ffe00;
  sw(g_cpu.sp() + 16, 5);
  sw(g_cpu.sp() + 24, table);
  hook_records(&g_cpu, body);
  EXPECT_EQ(g_records_session, 5);
  EXPECT_EQ(g_records[0].name, "A");
  EXPECT_EQ(g_records[3].name, "ABCDEFGHIJKL");  // 12 at most
  EXPECT_EQ(g_records[7].time, 60007u);
  // The same table through its user-segment mirror: no names, the times.
  sw(g_cpu.sp() + 24, table & 0x1fffffff);
  hook_records(&g_cpu, body);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(g_records[i].name, "");
    EXPECT_EQ(g_records[i].time, 60000 + i);
  }
  EXPECT_EQ(g_records_seen, 1000u);
}

TEST_F(TaScreensTest, TheNewCarScreenKeepsItsFieldsWhenTheCellIsBad) {
  const uint32_t rec = 0x80150000;
  sb(rec + kNewCarTimer, 60), sb(rec + kNewCarKind, 1);
  sw(kNewCarCell, rec);
  hook_new_car(&g_cpu, body);
  EXPECT_EQ(g_newcar_timer, 60);
  EXPECT_EQ(g_newcar_kind, 1);
  for (uint32_t bad : {0u, 0xffffffffu, 0x1f800000u, 0x80000100u}) {
    at(1000 + bad % 7);
    sw(kNewCarCell, bad);
    hook_new_car(&g_cpu, body);
    EXPECT_EQ(g_newcar_timer, 60) << bad;
    EXPECT_EQ(g_newcar_kind, 1);
    EXPECT_EQ(g_newcar_seen, 1000 + bad % 7);
  }
}

TEST_F(TaScreensTest, OnlyTheAwardsAdditionKeepsThePrizeCar) {
  const uint32_t code = 0x80160000;
  put_str(code, "TA1234567890");
  g_cpu.a0() = code;
  g_cpu.ra() = kPrizeAwardReturn;
  hook_prize_car_add(&g_cpu, add_car);
  EXPECT_EQ(g_prize_car, "TA123456");  // 8 characters at most
  put_str(code, "OTHER");
  g_cpu.a0() = code;
  hook_prize_car_add(&g_cpu, no_car);  // a full garage
  g_cpu.a0() = code, g_cpu.ra() = 0x80030000;
  hook_prize_car_add(&g_cpu, add_car);  // another caller
  EXPECT_EQ(g_prize_car, "TA123456");
  g_cpu.a0() = 0xffffffff, g_cpu.ra() = kPrizeAwardReturn;
  hook_prize_car_add(&g_cpu, add_car);
  EXPECT_EQ(g_prize_car, "");
}

// ---------------------------------------------------------------------------
// The shared records' helpers.

TEST_F(TaScreensTest, TheCardTitleFromTheSettingsItemOrThePostMenu) {
  const struct {
    Stamp settings, other, post_menu;
    const char* item;
    std::vector<std::string> post;
    int32_t cursor;
    const char* want;
  } cases[] = {
      {900, 900, kNever, "Save... ", {}, 0, "SAVE"},
      {900, 900, 800, ". . .", {}, 0, "MEMORY CARD"},
      {900, 950, 800, "Save", {"Replay", "Save Ghost ..."}, 1, "SAVE GHOST"},  // another menu after
      {900, 900, 900, "Load", {"Save"}, 0, "SAVE"},                            // the same frame: post rule
      {kNever, kNever, 800, "", {"Save..."}, 0, "SAVE..."},
      {kNever, kNever, 800, "", {"Replay"}, 0, "MEMORY CARD"},
      {kNever, kNever, 800, "", {"Save"}, -1, "MEMORY CARD"},
      {kNever, kNever, 800, "", {"Save"}, 1, "MEMORY CARD"},
  };
  for (const auto& c : cases) {
    g_settings_menu_seen = c.settings, g_other_menu_seen = c.other, g_post_menu_seen = c.post_menu;
    g_settings_item = c.item;
    g_post.items.clear();
    for (const auto& t : c.post) g_post.items.push_back({0, 0, false, t});
    g_post.cursor = c.cursor;
    EXPECT_EQ(card_title(), c.want) << c.item << " " << c.cursor;
  }
}

TEST_F(TaScreensTest, PostColoursByTheLabelsStart) {
  const struct {
    const char* text;
    uint32_t colour;
  } cases[] = {{"Replay", 0xff1e8cff}, {"Save ...", 0xffff6e28}, {"Records", 0xff68b218}, {"Exit", 0xff84746e},
               {"Try Again", 0xff1c1ce2}, {"Sav", 0xff28201e},    {"exit", 0xff28201e},    {"", 0xff28201e}};
  for (const auto& c : cases) EXPECT_EQ(post_colour(c.text), c.colour) << c.text;
}

TEST_F(TaScreensTest, TheSentenceValueLosesOneFullStop) {
  const char* p = "The time limit is ";
  EXPECT_EQ(sentence_value("The time limit is 1'20.", p), "1'20");
  EXPECT_EQ(sentence_value("The time limit is 1'20..", p), "1'20.");
  EXPECT_EQ(sentence_value("The time limit is 1'20", p), "1'20");
  EXPECT_EQ(sentence_value("The time limit is ", p), "");
}

TEST_F(TaScreensTest, TheOrdersAreStable) {
  std::vector<CardText> lines = {{40, "b"}, {20, "a"}, {40, "c"}, {-5, "top"}};
  card_line_order(lines);
  EXPECT_EQ(lines[0].text + lines[1].text + lines[2].text + lines[3].text, "topabc");
  std::vector<BriefWord> words = {{30, 10, "world"}, {5, 10, "hello"}, {0, 30, "next"}, {5, 10, "again"}};
  brief_reading_order(words);
  EXPECT_EQ(words[0].text + " " + words[1].text + " " + words[2].text + " " + words[3].text,
            "hello again world next");
  std::vector<FileRow> row = {{90, "size"}, {10, "name"}, {90, "blocks"}};
  file_row_order(row);
  EXPECT_EQ(row[0].text + row[1].text + row[2].text, "namesizeblocks");
}

TEST_F(TaScreensTest, AnUnterminatedTextStopsAtItsLimitAndTheWindow) {
  // A text running to the end of the window's last byte.
  for (uint32_t a = 0x80fffff8; a != 0x81000000; ++a) sb(a, 'Z');
  EXPECT_EQ(ta_guest_text(0x80fffff8, 64), "ZZZZZZZZ");
  EXPECT_EQ(ta_guest_text(0x81000000, 64), "");
  for (uint32_t a = 0x801ffff0; a != 0x80200000; ++a) sb(a, 'Y');
  EXPECT_EQ(ta_guest_text(0x801ffff0, 12), "YYYYYYYYYYYY");
}

}  // namespace
