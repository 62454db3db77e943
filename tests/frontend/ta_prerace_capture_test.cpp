// The pre-race screens' capture on synthetic guest memory: the sinks by
// call site, the once-a-frame roll-over and what it carries over, the car
// name's display form, the parts tables and sliders with the choice of the
// page in front, and bad records. Menus, tables, sliders and texts are
// synthetic (plausible values, not the disc's).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/career_text.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "game/common/menus/gen_menu.h"
#include "game/hooks/prerace.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace ta_prerace;

// Call sites of the race executable.
constexpr uint32_t kBeforeRace = 0x800443a8, kSettings = 0x80044ca4, kResultMenu = 0x800329f4;
constexpr uint32_t kRecordMenu = 0x80036658, kChooser = 0x80045d74;
constexpr uint32_t kTitle = 0x8003b0fc, kHelp = 0x80043f8c, kCar = 0x8004403c, kCourse = 0x800440a0;
constexpr uint32_t kEntryLine = 0x8004487c, kColumnA = 0x8003240c, kPartsCar = 0x80045180;
constexpr uint32_t kEvent = 0x8003b1a0, kQuestion = 0x80046cf4, kLetters = 0x8003a9a8, kTimes = 0x8003accc;
constexpr uint32_t kCarLine = 0x80032548, kCourseLine = 0x80032574;
constexpr uint32_t kSettingsTable = 0x80045210, kChangeTable = 0x80045800;

constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kTexts = 0x80121000;
constexpr uint32_t kTable = 0x80122000, kRows = 0x80122100, kRowData = 0x80122200;
constexpr uint32_t kSlider = 0x80123000, kSp = 0x801ffe00;
constexpr uint32_t kFocus = 0x800b5344;
constexpr uint32_t kSettingsBar = 0x800927c4, kChangeBar = 0x80093080;
constexpr uint32_t kSettingsNames = 0x80092d14, kChangeNames = 0x80092d58;

int bodies = 0;
void body(CPU*) { ++bodies; }

class PreraceCaptureTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    fe_kit::forget_screens();
    fe_kit::make_resident("tamain", tamain_sig);
    at(100);
    bodies = 0;
    next_text = kTexts;
  }
  void TearDown() override { fe_kit::forget_screens(); }

  static void at(uint64_t frame) { g_cpu.cycles = frame * kFrameCycles + 7; }

  uint32_t next_text = kTexts;
  uint32_t text(const std::string& s) {
    const uint32_t at = next_text;
    put_str(at, s);
    next_text += uint32_t(s.size() + 16) & ~7u;
    return at;
  }

  // A GenMenu at kMenu of items {type byte, second byte, label}.
  struct MenuItem {
    uint8_t type;
    uint8_t value;
    std::string label;
  };
  void menu(const std::vector<MenuItem>& items, int8_t cursor) {
    sb(kMenu + kGenCount, uint32_t(items.size()));
    sb(kMenu + kGenCursor, uint32_t(uint8_t(cursor)));
    sw(kMenu + kGenItems, kItems);
    for (size_t i = 0; i < items.size(); ++i) {
      const uint32_t at = kItems + 8 * uint32_t(i);
      sb(at, items[i].type);
      sb(at + 1, items[i].value);
      sw(at + 4, text(items[i].label));
    }
  }
  void two_items(int8_t cursor = 1) { menu({{1, 0, "START"}, {2, 3, "SETTINGS"}}, cursor); }

  // A parts table at kTable with its heading and n text rows labelled by
  // letter, its title drawn at y first.
  void table(const std::string& heading, int rows) {
    sb(kTable + 0, uint32_t(rows));
    sb(kTable + 1, 0);
    sw(kTable + 4, kRows);
    sw(kTable + 8, text(heading));
    sw(kTable + 12, text("NOW"));
    sw(kTable + 16, text("NEW"));
    for (int i = 0; i < rows; ++i) {
      const uint32_t data = kRowData + 64 * uint32_t(i);
      sb(kRows + 8 * uint32_t(i), 3);
      sw(kRows + 8 * uint32_t(i) + 4, data);
      sw(data, text(std::string(1, char('A' + i))));
      sw(data + 4, text("FITTED"));
    }
  }
  void draw_table(uint32_t ra, int32_t title_y) {
    ta_prerace_big(kTitle, 0, title_y, "PARTS SETTINGS");
    g_cpu.ra() = ra;
    g_cpu.a1() = kTable;
    hook_parts_table(&g_cpu, body);
  }
  // A slider drawn from its record, the n-th of 16-byte records from kSlider.
  void slider(const std::string& label, int16_t low, int16_t high, int16_t value, bool selected, uint32_t n = 0) {
    const uint32_t r = kSlider + 16 * n;
    sw(r, text(label));
    sh(r + 4, uint32_t(uint16_t(low)));
    sh(r + 6, uint32_t(uint16_t(high)));
    sh(r + 8, uint32_t(uint16_t(value)));
    sb(r + 10, 1);
    sh(r + 12, uint32_t(uint16_t(-1)));
    g_cpu.sp() = kSp;
    sw(kSp + 20, selected ? 1 : 0);
    g_cpu.a1() = r;
    hook_parts_slider(&g_cpu, body);
  }
};

// The game draws its slider list twice in some frames: a record drawn again
// in the frame replaces its first drawing in place; another frame's drawing
// of it is a new capture.
TEST_F(PreraceCaptureTest, ASliderRecordDrawnTwiceInAFrameIsShownOnce) {
  ta_prerace_big(kTitle, 0, 1, "SETTINGS");
  slider("BIAS", 0, 100, 40, true, 0);
  slider("GRIP", 0, 100, 60, false, 1);
  slider("BIAS", 0, 100, 41, false, 0);
  slider("GRIP", 0, 100, 60, true, 1);
  at(101);
  slider("BIAS", 0, 100, 41, false, 0);
  ASSERT_EQ(g_sliders.sliders.size(), 2u);
  EXPECT_EQ(g_sliders.sliders[0].label, "BIAS");
  EXPECT_EQ(g_sliders.sliders[0].value, 41);  // the later drawing
  EXPECT_FALSE(g_sliders.sliders[0].selected);
  EXPECT_EQ(g_sliders.sliders[1].label, "GRIP");
  EXPECT_TRUE(g_sliders.sliders[1].selected);
  EXPECT_EQ(g_sliders_pending.sliders.size(), 1u);
}

// The menu stays while the game skips its redraw for under 5 frames.
TEST_F(PreraceCaptureTest, AMenuLastDrawnUnderFiveFramesAgoStaysShown) {
  struct Case {
    uint64_t later;
    bool shown;
  } const cases[] = {{2, true}, {4, true}, {5, false}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    fe_kit::forget_screens();
    fe_kit::make_resident("tamain", tamain_sig);
    at(100);
    two_items(1);
    ta_prerace_menu(kBeforeRace, kMenu);
    at(101);
    ta_prerace_big(kTitle, 0, 1, "BEFORE THE RACE");  // shows frame 100
    ASSERT_EQ(g_shown.items.size(), 2u);
    at(100 + c.later);
    ta_prerace_big(kTitle, 0, 1, "BEFORE THE RACE");  // shows frame 101, without a menu
    EXPECT_EQ(g_shown.items.size(), c.shown ? 2u : 0u);
    EXPECT_EQ(g_shown.cursor, c.shown ? 1 : -1);
    EXPECT_EQ(g_shown.menu_caller, c.shown ? kBeforeRace : 0u);
    EXPECT_EQ(ta_prerace_active(), c.shown);
  }
}

TEST_F(PreraceCaptureTest, TheMenuItemsAsTheGameKeepsThem) {
  menu({{0x41, 7, "LOCKED"}, {0x3f, 255, "KIND 63"}, {0x80 | 2, 0, "TOP BIT"}}, -1);
  ta_prerace_menu(kSettings, kMenu);
  EXPECT_EQ(g_menu_seen, 100u);
  ASSERT_EQ(g_pending.items.size(), 3u);
  EXPECT_EQ(g_pending.items[0].kind, 1);
  EXPECT_EQ(g_pending.items[0].value, 7);
  EXPECT_EQ(g_pending.items[0].locked, 1);
  EXPECT_EQ(g_pending.items[0].text, "LOCKED");
  EXPECT_EQ(g_pending.items[1].kind, 63);
  EXPECT_EQ(g_pending.items[1].value, 255);  // zero-extended
  EXPECT_EQ(g_pending.items[1].locked, 0);
  EXPECT_EQ(g_pending.items[2].kind, 2);
  EXPECT_EQ(g_pending.items[2].locked, 0);
  EXPECT_EQ(g_pending.cursor, -1);
  EXPECT_EQ(g_pending.menu_caller, kSettings);
}

TEST_F(PreraceCaptureTest, ASecondMenuCallInAFrameReplacesTheFirst) {
  menu({{1, 0, "A"}, {1, 0, "B"}, {1, 0, "C"}}, 2);
  ta_prerace_menu(kBeforeRace, kMenu);
  menu({{1, 0, "ONLY"}}, 0);
  ta_prerace_menu(kRecordMenu, kMenu);
  at(101);
  ta_prerace_big(kTitle, 0, 1, "BEAT THE RECORD");
  ASSERT_EQ(g_shown.items.size(), 1u);
  EXPECT_EQ(g_shown.items[0].text, "ONLY");
  EXPECT_EQ(g_shown.cursor, 0);
  EXPECT_EQ(g_shown.menu_caller, kRecordMenu);
}

// The four page menus are captured whatever is resident; the chooser, the
// texts and the choice only under the race executable.
TEST_F(PreraceCaptureTest, ThePageMenusAreCapturedWithoutTheExecutableTest) {
  fe_kit::make_resident("tamenu", tamenu_sig);
  two_items();
  for (uint32_t key : {kResultMenu, kRecordMenu, kBeforeRace, kSettings}) {
    g_pending.items.clear();
    ta_prerace_menu(key, kMenu);
    EXPECT_EQ(g_pending.items.size(), 2u) << std::hex << key;
    EXPECT_EQ(g_pending.menu_caller, key);
  }
  ta_prerace_menu(kChooser, kMenu);
  ta_prerace_big(kTitle, 0, 1, "CAR SETTINGS");
  ta_prerace_text(kEvent, 0, 0, "CUP");
  ta_prerace_choice("YES", "NO", 0);
  EXPECT_EQ(g_chooser_seen, kNever);
  EXPECT_TRUE(g_title.empty());
  EXPECT_TRUE(g_pending.event.empty());
  EXPECT_EQ(g_shown.choice, -1);
  EXPECT_FALSE(ta_prerace_active());  // items were captured, but not under tamain
}

TEST_F(PreraceCaptureTest, OtherCallSitesAreIgnored) {
  two_items();
  ta_prerace_menu(0x80044ca8, kMenu);
  ta_prerace_text(0x80032549, 0, 0, "CAR");
  EXPECT_EQ(g_frame, kNever);  // no sink ran: nothing rolled over
  ta_prerace_big(0x8003b0f8, 0, 5, "NOT A TITLE");
  EXPECT_EQ(g_frame, 100u);  // the big text still rolls over
  EXPECT_TRUE(g_title.empty());
  EXPECT_TRUE(g_pending.items.empty());
  EXPECT_TRUE(g_pending.car.empty());
}

TEST_F(PreraceCaptureTest, NamesAndHelpSurviveFramesWithoutRedraw) {
  ta_prerace_big(kTitle, 3, 12, "BEFORE THE RACE");
  ta_prerace_big(kHelp, 0, 30, "Choose an item");
  ta_prerace_big(kCar, 0, 0, "RAPIDE GT");
  ta_prerace_big(kCourse, 0, 0, "SEASIDE");
  ta_prerace_text(kEvent, 0, 0, "SPRING CUP");
  EXPECT_EQ(g_title_y, 12);
  EXPECT_EQ(g_help["BEFORE THE RACE"], "Choose an item");
  two_items();
  for (uint64_t f = 101; f <= 140; ++f) {
    at(f);
    ta_prerace_menu(kBeforeRace, kMenu);
  }
  EXPECT_EQ(g_shown.title, "BEFORE THE RACE");
  EXPECT_EQ(g_shown.help, "Choose an item");
  EXPECT_EQ(g_shown.car, "RAPIDE GT");
  EXPECT_EQ(g_shown.course, "SEASIDE");
  EXPECT_EQ(g_shown.event, "SPRING CUP");
  EXPECT_EQ(g_menu_title_y, 12);
  // A new value replaces the old one from its frame on.
  ta_prerace_text(kCarLine, 0, 0, "OTHER CAR");
  ta_prerace_text(kCourseLine, 0, 0, "HILLS");
  at(141);
  ta_prerace_menu(kBeforeRace, kMenu);
  EXPECT_EQ(g_shown.car, "OTHER CAR");
  EXPECT_EQ(g_shown.course, "HILLS");
  EXPECT_EQ(g_shown.title, "BEFORE THE RACE");
}

TEST_F(PreraceCaptureTest, AResultsLineAtOneYIsStoredOnceAtAnotherTwice) {
  ta_prerace_big(kColumnA, 0, 40, "1'02\"345");
  ta_prerace_big(kColumnA, 0, 40, "1'02\"345");
  ta_prerace_big(kColumnA, 0, 56, "1'02\"345");
  ASSERT_EQ(g_pending.rows_a.size(), 2u);
  EXPECT_EQ(g_pending.rows_a[1].y, 56);
  for (int32_t y = 0; y < 40; ++y) ta_prerace_big(kColumnA, 0, 100 + y, "LAP");
  EXPECT_EQ(g_pending.rows_a.size(), 32u);
  EXPECT_TRUE(g_pending.rows_b.empty());
}

// The result screen's columns stay while its menu is up.
TEST_F(PreraceCaptureTest, TheResultsStayWhileTheResultMenuIsUp) {
  two_items();
  ta_prerace_menu(kResultMenu, kMenu);
  ta_prerace_big(kColumnA, 0, 40, "1ST");
  ta_prerace_text(kTimes, 8, 40, "1");
  at(101);
  ta_prerace_menu(kResultMenu, kMenu);  // shows frame 100
  at(102);
  ta_prerace_menu(kResultMenu, kMenu);  // frame 101: the menu, no columns
  ASSERT_EQ(g_shown.rows_a.size(), 1u);
  EXPECT_EQ(g_shown.times.size(), 1u);
  at(103);
  ta_prerace_menu(kBeforeRace, kMenu);  // frame 102 held the result menu too
  at(104);
  ta_prerace_big(kTitle, 0, 1, "X");    // frame 103: another menu, no columns
  EXPECT_TRUE(g_shown.rows_a.empty());
  EXPECT_TRUE(g_shown.times.empty());
}

TEST_F(PreraceCaptureTest, TheEntryListTitleStampsTheListWithoutALine) {
  ta_prerace_big(kTitle, 0, 1, "ENTRY LIS");
  EXPECT_EQ(g_entry_seen, kNever);
  at(101);
  ta_prerace_big(kTitle, 0, 1, "ENTRY LIST");
  EXPECT_EQ(g_entry_seen, 101u);
  EXPECT_TRUE(g_pending.entries.empty());
  EXPECT_FALSE(ta_prerace_active());  // no line to show
  for (int i = 0; i < 20; ++i) ta_prerace_big(kEntryLine, 0, 20 + 10 * i, "1 RAPIDE");
  EXPECT_EQ(g_pending.entries.size(), 16u);  // no test for twins
  at(102);
  ta_prerace_big(kTitle, 0, 1, "ENTRY LIST");
  EXPECT_TRUE(ta_prerace_active());
  at(106);
  EXPECT_TRUE(ta_prerace_active());
  at(107);
  EXPECT_FALSE(ta_prerace_active());
}

// The game draws its entry list twice in a frame: each line and each
// letter at its place is kept once; another place or letter is new.
TEST_F(PreraceCaptureTest, AnEntryListDrawnTwiceInAFrameIsCapturedOnce) {
  for (int draw = 0; draw < 2; ++draw) {
    ta_prerace_text(kLetters, 32, 52, "1");
    ta_prerace_big(kEntryLine, 56, 47, "RAPIDE");
    ta_prerace_text(kLetters, 32, 78, "2");
    ta_prerace_big(kEntryLine, 56, 73, "ORBIT");
  }
  ta_prerace_big(kEntryLine, 56, 99, "RAPIDE");  // the same car lower down
  ta_prerace_text(kLetters, 32, 104, "1");
  ta_prerace_text(kLetters, 32, 52, "7");        // another letter at a place taken
  ASSERT_EQ(g_pending.entries.size(), 3u);
  EXPECT_EQ(g_pending.entries[0].text, "RAPIDE");
  EXPECT_EQ(g_pending.entries[1].y, 73);
  EXPECT_EQ(g_pending.entries[2].y, 99);
  ASSERT_EQ(g_pending.letters.size(), 4u);
  EXPECT_EQ(g_pending.letters[1].y, 78);
  EXPECT_EQ(g_pending.letters[2].y, 104);
  EXPECT_EQ(g_pending.letters[3].c, '7');
}

TEST_F(PreraceCaptureTest, CarNamesInDisplayForm) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"Skyline'97", "Skyline '97"},
      {"R34'99", "R34 '99"},     // a digit before the apostrophe too
      {"'97", "'97"},            // nothing before it
      {"GT '97", "GT '97"},      // a space before it already
      {"Rock'n", "Rock'n"},      // no digit after it
      {"Z'", "Z'"},              // nothing after it
      {"X", "X"},
      {"", ""},
      {"MR2GT", "MR2 GT"},       // a letter three places before the capital
      {"3000GT", "3000GT"},      // a digit three places before it
      {"MR2gt", "MR2gt"},        // not a capital
      {"A1B", "A1B"},            // the capital at index 2: too early
      {"RX7'92GT", "RX7 '92GT"},  // three places before the capital: the apostrophe
  };
  for (const Case& c : cases) EXPECT_EQ(car_name(c.in), c.out) << c.in;
}

TEST_F(PreraceCaptureTest, TheCarOfTheMemoryCardPage) {
  ta_prerace_big(kCar, 0, 0, "Skyline'97");
  EXPECT_EQ(ta_prerace_car(), "");  // not shown yet
  at(101);
  ta_prerace_big(kTitle, 0, 1, "CAR SETTINGS");
  EXPECT_EQ(ta_prerace_car(), "Skyline '97");
  ta_prerace_big(kPartsCar, 0, 0, "MR2GT");
  EXPECT_EQ(ta_prerace_car(), "MR2 GT");  // the parts screens' name first
}

TEST_F(PreraceCaptureTest, AChoiceShowsAtOnceAndItsQuestionWhileItIsUp) {
  at(101);
  ta_prerace_text(kQuestion, 0, 0, "Start the race?");
  ta_prerace_choice("YES", "NO", 1);
  EXPECT_EQ(g_shown.choice_a, "YES");
  EXPECT_EQ(g_shown.choice_b, "NO");
  EXPECT_EQ(g_shown.choice, 1);
  EXPECT_EQ(g_pending.choice, 1);
  EXPECT_EQ(g_choice_seen, 101u);
  at(102);
  ta_prerace_big(kTitle, 0, 1, "BEFORE THE RACE");
  EXPECT_EQ(g_shown.question, "Start the race?");
  at(103);
  ta_prerace_big(kTitle, 0, 1, "BEFORE THE RACE");
  EXPECT_EQ(g_shown.question, "Start the race?");  // kept: the choice is 2 frames old
  EXPECT_EQ(g_shown.choice, -1);                   // this frame's only
  at(107);
  ta_prerace_big(kTitle, 0, 1, "BEFORE THE RACE");
  EXPECT_TRUE(g_shown.question.empty());
}

TEST_F(PreraceCaptureTest, TheChooserTakesThePageTitleAndDoesNotRollOver) {
  ta_prerace_big(kTitle, 0, 9, "CHOOSE A PART");
  at(101);
  menu({{1, 0, "STOCK"}, {1, 0, "SPORTS"}}, 1);
  ta_prerace_menu(kChooser, kMenu);
  EXPECT_EQ(g_frame, 100u);
  EXPECT_EQ(g_chooser.title, "CHOOSE A PART");
  EXPECT_EQ(g_chooser.title_y, 9);
  EXPECT_EQ(g_chooser.cursor, 1);
  ASSERT_EQ(g_chooser.items.size(), 2u);
  EXPECT_EQ(g_chooser.items[1].text, "SPORTS");
  EXPECT_EQ(g_chooser_seen, 101u);
  EXPECT_EQ(parts_screen(), 3);
}

TEST_F(PreraceCaptureTest, LettersAllKeptTimesOneAPlace) {
  for (int i = 0; i < 700; ++i) ta_prerace_text(kLetters, i, 4, "A");
  ta_prerace_text(kLetters, 0, 0, "AB");
  EXPECT_EQ(g_pending.letters.size(), 600u);
  EXPECT_EQ(g_pending.letters[599].x, 599);
  ta_prerace_text(kLetters, 0, 4, "B");  // full: dropped
  ta_prerace_text(kTimes, 10, 20, "1");
  ta_prerace_text(kTimes, 10, 20, "2");  // the first at a place wins
  ta_prerace_text(kTimes, 18, 20, "");
  ta_prerace_text(kTimes, 18, 20, "34");
  ASSERT_EQ(g_pending.times.size(), 1u);
  EXPECT_EQ(g_pending.times[0].c, '1');
  for (int i = 0; i < 500; ++i) ta_prerace_text(kTimes, 100 + i, 20, "5");
  EXPECT_EQ(g_pending.times.size(), 400u);
}

// Letters are kept once a place within a frame only: the next frame (after
// the roll-over) and a reset capture the same letters again.
TEST_F(PreraceCaptureTest, LettersOfTheNextFrameAtTheSamePlacesAreCapturedAgain) {
  for (int i = 0; i < 3; ++i) ta_prerace_text(kLetters, 8 * i, 52, "1");
  ta_prerace_text(kTimes, 8, 40, "1");
  at(101);
  ta_prerace_text(kLetters, 8, 52, "1");
  ta_prerace_text(kLetters, 8, 52, "1");  // again in this frame: once
  ta_prerace_text(kTimes, 8, 40, "2");
  EXPECT_EQ(g_shown.letters.size(), 3u);
  ASSERT_EQ(g_pending.letters.size(), 1u);
  EXPECT_EQ(g_pending.letters[0].x, 8);
  ASSERT_EQ(g_pending.times.size(), 1u);
  EXPECT_EQ(g_pending.times[0].c, '2');
  ta_prerace::reset();
  at(102);
  ta_prerace_text(kLetters, 8, 52, "1");
  ta_prerace_text(kTimes, 8, 40, "3");
  EXPECT_EQ(g_pending.letters.size(), 1u);
  ASSERT_EQ(g_pending.times.size(), 1u);
  EXPECT_EQ(g_pending.times[0].c, '3');
}

// ---------------------------------------------------------------------------
// Parts tables and sliders.

TEST_F(PreraceCaptureTest, ATableOfEachRowModeWithItsCategories) {
  sb(kTable + 0, 5);
  sb(kTable + 1, 2);
  sw(kTable + 4, kRows);
  sw(kTable + 8, text("SUSPENSION"));
  sw(kTable + 12, text("FRONT"));
  sw(kTable + 16, text("REAR"));
  const uint8_t types[5] = {0x20 | 0, 1, 2, 3, 0x40 | 9};
  for (uint32_t i = 0; i < 5; ++i) {
    sb(kRows + 8 * i, types[i]);
    sw(kRows + 8 * i + 4, kRowData + 64 * i);
    sw(kRowData + 64 * i, text("ROW " + std::to_string(i)));
  }
  sh(kRowData + 4, uint32_t(uint16_t(-125)));
  sh(kRowData + 6, 250);
  sb(kRowData + 8, 2);
  sh(kRowData + 64 + 4, 1200);
  sb(kRowData + 64 + 6, uint32_t(uint8_t(-1)));
  sb(kRowData + 128 + 4, 2);
  sw(kRowData + 128 + 8, text("SOFT"));
  sw(kRowData + 128 + 12, text("HARD"));
  sh(kRowData + 128 + 40, 300);
  sh(kRowData + 128 + 42, uint32_t(uint16_t(-40)));
  sw(kRowData + 192 + 4, text("RACING"));
  sb(kFocus, 3);
  // The change-parts bar: three categories, the second current, the third
  // named through a bad pointer.
  sb(kChangeBar + 0, 3);
  sb(kChangeBar + 13, 1);
  sw(kChangeNames + 0, 0x80124000);
  sw(0x80124000 + 8, text("ENGINE"));
  sw(kChangeNames + 4, 0x80124020);
  sw(0x80124020 + 8, text("BRAKES"));
  sw(kChangeNames + 8, 0x1f800000);
  ta_prerace_big(kTitle, 0, 1, "CHANGE PARTS");
  g_cpu.ra() = kChangeTable;
  g_cpu.a1() = kTable;
  hook_parts_table(&g_cpu, body);
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(g_table_seen, 100u);
  const PTable& t = g_table_pending;
  EXPECT_EQ(t.which, 1);
  EXPECT_EQ(t.title, "CHANGE PARTS");
  EXPECT_EQ(t.title_y, 1);
  EXPECT_EQ(t.heading, "SUSPENSION");
  EXPECT_EQ(t.column_a, "FRONT");
  EXPECT_EQ(t.column_b, "REAR");
  EXPECT_EQ(t.cursor, 2);
  EXPECT_TRUE(t.focus);
  EXPECT_EQ(t.category, 1);
  EXPECT_EQ(t.categories, (std::vector<std::string>{"ENGINE", "BRAKES", ""}));
  ASSERT_EQ(t.rows.size(), 5u);
  EXPECT_EQ(t.rows[0].mode, 0);
  EXPECT_EQ(t.rows[0].dim, 1);
  EXPECT_EQ(t.rows[0].label, "ROW 0");
  EXPECT_EQ(t.rows[0].value_a, -125);
  EXPECT_EQ(t.rows[0].value_b, 250);
  EXPECT_EQ(t.rows[0].decimals, 2);
  EXPECT_EQ(t.rows[1].value_a, 1200);
  EXPECT_EQ(t.rows[1].value_b, 0);
  EXPECT_EQ(t.rows[1].decimals, -1);
  EXPECT_EQ(t.rows[2].decimals, 3);
  EXPECT_EQ(t.rows[2].options,
            (std::vector<std::pair<std::string, int32_t>>{{"SOFT", 300}, {"HARD", -40}}));
  EXPECT_EQ(t.rows[3].text, "RACING");
  EXPECT_EQ(t.rows[3].value_a, 0);
  EXPECT_EQ(t.rows[4].mode, 9);
  EXPECT_EQ(t.rows[4].dim, 0);  // bit 6 is not the dim flag
  EXPECT_TRUE(t.rows[4].text.empty());
  // The table shows from the next frame.
  EXPECT_TRUE(g_table.heading.empty());
  at(101);
  draw_table(kSettingsTable, 1);
  EXPECT_EQ(g_table.heading, "SUSPENSION");
}

TEST_F(PreraceCaptureTest, ATableOnlyFromItsTwoCallSitesUnderTheRaceExecutable) {
  table("TYRES", 2);
  const uint64_t cycles = g_cpu.cycles;
  draw_table(0x80045214, 1);
  EXPECT_EQ(g_table_seen, kNever);
  fe_kit::make_resident("tamenu", tamenu_sig);
  draw_table(kSettingsTable, 1);
  EXPECT_EQ(g_table_seen, kNever);
  slider("CAMBER", 0, 10, 5, false);
  EXPECT_EQ(g_slider_seen, kNever);
  EXPECT_EQ(bodies, 3);
  EXPECT_EQ(g_cpu.a1(), kSlider);
  EXPECT_EQ(g_cpu.cycles, cycles);  // nothing charged
  EXPECT_FALSE(ta_prerace_active());
  fe_kit::make_resident("tamain", tamain_sig);
  draw_table(kSettingsTable, 1);
  EXPECT_EQ(g_table_seen, 100u);
  EXPECT_EQ(g_table_pending.which, 0);
  EXPECT_EQ(g_cpu.ra(), kSettingsTable);
  EXPECT_EQ(g_cpu.a1(), kTable);
  EXPECT_EQ(g_cpu.cycles, cycles);
  EXPECT_TRUE(ta_prerace_active());
}

TEST_F(PreraceCaptureTest, OfTwoTablesInAFrameTheOneNearestTheTopStays) {
  struct Case {
    int32_t first_y, second_y;
    const char* second_heading;
    const char* pending;  // heading pending after both
    const char* shown;    // g_table at the next frame
  } const cases[] = {
      {20, 20, "SECOND", "FIRST", "FIRST"},  // a tie keeps the first
      {20, -18, "SECOND", "FIRST", "FIRST"},  // 19 above the top line: a tie too
      {20, 4, "SECOND", "SECOND", "SECOND"},
      {20, 1, "", "", "OLD"},  // nearer but empty: no table this frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second_y);
    ta_prerace::reset();
    at(99);
    table("OLD", 1);
    draw_table(kSettingsTable, 1);
    at(100);
    table("FIRST", 1);
    draw_table(kSettingsTable, c.first_y);  // shows OLD
    table(c.second_heading, 1);
    draw_table(kChangeTable, c.second_y);
    EXPECT_EQ(g_table_pending.heading, c.pending);
    EXPECT_EQ(g_table.heading, "OLD");
    at(101);
    slider("CAMBER", 0, 10, 5, false);
    EXPECT_EQ(g_table.heading, c.shown);
  }
}

TEST_F(PreraceCaptureTest, NineSlidersShowEightAndAnotherTitlesSliderIsDropped) {
  ta_prerace_big(kTitle, 0, 1, "SETTINGS");
  for (uint32_t i = 0; i < 9; ++i) slider("S" + std::to_string(i), -5, 20, int16_t(i), i == 3, i);
  ta_prerace_big(kTitle, 0, 1, "OTHER");
  at(100);
  slider("ELSEWHERE", 0, 1, 0, false);
  EXPECT_EQ(bodies, 10);
  EXPECT_EQ(g_slider_seen, 100u);
  at(101);
  slider("NEXT", 0, 1, 0, false);
  EXPECT_EQ(g_sliders.title, "SETTINGS");
  EXPECT_EQ(g_sliders.title_y, 1);
  ASSERT_EQ(g_sliders.sliders.size(), 8u);
  const PSlider& s = g_sliders.sliders[3];
  EXPECT_EQ(s.label, "S3");
  EXPECT_EQ(s.min, -5);
  EXPECT_EQ(s.max, 20);
  EXPECT_EQ(s.value, 3);
  EXPECT_EQ(s.bias, -1);
  EXPECT_EQ(s.decimals, 1);
  EXPECT_TRUE(s.selected);
  EXPECT_FALSE(g_sliders.sliders[4].selected);
  // Kept as read: an empty range stays as the game has it.
  at(102);
  slider("EMPTY", 30, 10, 20, false);
  at(103);
  slider("EMPTY", 30, 10, 20, false);
  ASSERT_EQ(g_sliders.sliders.size(), 1u);
  EXPECT_EQ(g_sliders.sliders[0].min, 30);
  EXPECT_EQ(g_sliders.sliders[0].max, 10);
}

// The page in front by its title's distance from the top line.
TEST_F(PreraceCaptureTest, ThePartsPageInFront) {
  struct Case {
    const char* why;
    int32_t table_y, sliders_y, chooser_y, menu_y;  // -1000: not drawn
    int front;
  } const cases[] = {
      {"table and sliders at one y", 10, 10, -1000, -1000, 2},
      {"the table nearer", 3, 10, -1000, -1000, 1},
      {"the chooser wins a tie", 10, 10, 10, -1000, 3},
      {"menu and table both at y 1", 1, -1000, -1000, 1, 1},
      {"the menu strictly nearer", 30, -1000, -1000, 1, 0},
      {"the menu alone is no parts page", -1000, -1000, -1000, 1, 0},
      {"nothing", -1000, -1000, -1000, -1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ta_prerace::reset();
    at(100);
    if (c.menu_y != -1000) {
      ta_prerace_big(kTitle, 0, c.menu_y, "CAR SETTINGS");
      two_items();
      ta_prerace_menu(kSettings, kMenu);
    }
    if (c.table_y != -1000) {
      table("TYRES", 1);
      draw_table(kSettingsTable, c.table_y);
    }
    if (c.sliders_y != -1000) {
      ta_prerace_big(kTitle, 0, c.sliders_y, "SETTINGS");
      slider("CAMBER", 0, 10, 5, false);
    }
    if (c.chooser_y != -1000) {
      ta_prerace_big(kTitle, 0, c.chooser_y, "CHOOSE");
      two_items();
      ta_prerace_menu(kChooser, kMenu);
    }
    at(101);
    ta_prerace_big(0, 0, 0, "");  // rolls the menu over
    parts_frame();                // and the parts captures
    EXPECT_EQ(parts_screen(), c.front);
    EXPECT_EQ(ta_prerace_active(), c.front != 0 || c.menu_y != -1000);
  }
}

TEST_F(PreraceCaptureTest, APartsPageEndsFiveFramesAfterItsLastDraw) {
  table("TYRES", 1);
  draw_table(kSettingsTable, 1);
  at(101);
  parts_frame();
  EXPECT_EQ(parts_screen(), 1);
  at(104);
  EXPECT_EQ(parts_screen(), 1);
  at(105);
  EXPECT_EQ(parts_screen(), 0);
  EXPECT_FALSE(ta_prerace_active());
  EXPECT_EQ(g_table.heading, "TYRES");  // kept, only no longer in front
}

// ---------------------------------------------------------------------------
// Bad records: bounded captures, nothing read outside memory.

TEST_F(PreraceCaptureTest, BadMenuRecordsGiveBoundedCaptures) {
  struct Case {
    const char* why;
    uint32_t record;
    uint8_t count;
    uint32_t items;
    size_t captured;
  } const cases[] = {
      {"record at 0", 0, 0, 0, 0},
      {"record at all ones", 0xffffffff, 0, 0, 0},
      {"record in the scratchpad", 0x1f800000, 3, 0x1f800010, 3},
      {"count -1", kMenu, 0xff, kItems, 0},
      {"count 0x7f", kMenu, 0x7f, kItems, 16},
      {"items at all ones", kMenu, 2, 0xffffffff, 2},
      {"items in a device register", kMenu, 2, 0x1f801070, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.record != 0 && c.record != 0xffffffff) {
      sb(c.record + kGenCount, c.count);
      sw(c.record + kGenItems, c.items);
    }
    ta_prerace_menu(kBeforeRace, c.record);
    EXPECT_EQ(g_pending.items.size(), c.captured);
    ta_prerace_menu(kChooser, c.record);
    EXPECT_EQ(g_chooser.items.size(), c.captured);
  }
}

TEST_F(PreraceCaptureTest, BadTextsAreEmptyOrCutAt64) {
  // An unterminated text at the very end of main RAM, and labels through
  // pointers the game never holds.
  std::memset(g_ram + 0x1fffd0, 'Z', 0x30);
  menu({{1, 0, ""}, {1, 0, ""}, {1, 0, ""}, {1, 0, ""}, {1, 0, ""}}, 0);
  const uint32_t labels[5] = {0x801fffd0, 0, 0xffffffff, 0x1f800000, 0x00130000};
  for (uint32_t i = 0; i < 5; ++i) sw(kItems + 8 * i + 4, labels[i]);
  std::memset(g_ram + 0x130000, 'Q', 100);  // a long text under a user-segment pointer
  ta_prerace_menu(kBeforeRace, kMenu);
  ASSERT_EQ(g_pending.items.size(), 5u);
  EXPECT_EQ(g_pending.items[0].text, std::string(0x30, 'Z'));
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(g_pending.items[i].text, "") << i;
  // Long texts stop at 64 characters; their bytes stay as they are.
  std::string odd(80, '\xa5');
  sw(kItems + 4, text(odd));
  ta_prerace_menu(kBeforeRace, kMenu);
  EXPECT_EQ(g_pending.items[0].text, std::string(64, '\xa5'));
}

TEST_F(PreraceCaptureTest, BadTablesGiveBoundedCaptures) {
  // 127 rows of 127 options each, through pointers into nowhere.
  sb(kTable + 0, 0x7f);
  sw(kTable + 4, kRows);
  sw(kTable + 8, text("TYRES"));
  sw(kTable + 12, 0xffffffff);
  sw(kTable + 16, 0x1f800000);
  for (uint32_t i = 0; i < 0x7f; ++i) {
    sb(kRows + 8 * i, 2);
    sw(kRows + 8 * i + 4, kRowData);
  }
  sb(kRowData + 4, 127);
  for (uint32_t j = 0; j < 8; ++j) sw(kRowData + 8 + 4 * j, j % 2 ? 0u : 0xffffffffu);
  sb(kSettingsBar + 0, 0x7f);
  sb(kSettingsBar + 13, 0xff);
  for (uint32_t i = 0; i < 8; ++i) sw(kSettingsNames + 4 * i, i % 2 ? 0x1f800000u : 0xffffffffu);
  draw_table(kSettingsTable, 1);
  const PTable& t = g_table_pending;
  EXPECT_EQ(t.heading, "TYRES");
  EXPECT_EQ(t.column_a, "");
  EXPECT_EQ(t.column_b, "");
  ASSERT_EQ(t.rows.size(), 16u);
  EXPECT_EQ(t.rows[15].options.size(), 8u);
  EXPECT_EQ(t.categories.size(), 8u);
  EXPECT_EQ(t.category, -1);
  // A negative row count and a table at all ones.
  sb(kTable + 0, 0xff);
  at(101);
  draw_table(kSettingsTable, 1);
  EXPECT_TRUE(g_table_pending.rows.empty());
  at(102);
  g_cpu.ra() = kSettingsTable;
  g_cpu.a1() = 0xffffffff;
  hook_parts_table(&g_cpu, body);
  EXPECT_TRUE(g_table_pending.heading.empty());
  EXPECT_EQ(bodies, 3);
}

}  // namespace
