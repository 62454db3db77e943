// The HD pre-race pages' shared values and chrome, the menu page and the
// page choice, on synthetic captures (plausible menus and texts, not the
// disc's) drawn on a 1920 x 1080 canvas: scale 1, band 0 to 1920, and a
// text of size z measures 0.6 z a character.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/ta_prerace_pages.h"
#include "frontend/ta_screens.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/prerace_test.h"
#include "tests/frontend/resident_kit.h"

namespace {

using namespace ta_prerace;
using fe_kit::find_text;
using fe_kit::items_of;
using fe_kit::Card;
using fe_kit::cards_of;

constexpr uint32_t kBeforeRace = 0x800443a8;

class PreracePagesTest : public PreraceTest {
 protected:
  // Clears the operations first, so the items returned come from this one draw. The raw operations
  // stay in ops for tests that need picture coordinates, and the next call invalidates pointers
  // into them.
  std::vector<UiItem> menu(const Pre& pre) {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    menu_screen(c, pre);
    return items_of(ops);
  }
  std::vector<FeOp> ops;
};

// A cursor of -1 selects no row. The car's name has no blank before its apostrophe, so a page that
// shows Skyline '97 has added the blank itself.
Pre before_race(std::vector<Item> items, int32_t cursor) {
  Pre p;
  p.menu_caller = kBeforeRace;
  p.items = std::move(items);
  p.cursor = cursor;
  p.title = "Sunday Cup/Round 2";
  p.course = "Trial Mountain";
  p.car = "Skyline'97";
  return p;
}

// Words are found in either case and need not begin the label. An empty unit is not the same as
// the fallback: gears and downforce print a bare number, while an empty label gets level.
TEST(PreraceValues, UnitsBySetting) {
  const struct {
    const char* label;
    const char* unit;
  } kCases[] = {{"Spring Rate", "kg/mm"}, {"Ride Height", "mm"},   {"Camber Angle", "deg"}, {"Downforce", ""},
                {"Gear 3", ""},           {"Final Gear", ""},      {"Stabilizer", "level"}, {"", "level"},
                {"spring height", "kg/mm"}};  // the first word in the table's order decides
  for (const auto& c : kCases) EXPECT_STREQ(unit_of(c.label), c.unit) << c.label;
}

// The value counts units of the last decimal place, and negative decimals multiply by a power of
// ten instead: 7 with -2 gives 700. The sign cannot come from the whole part: -5 with one place
// has a whole part of 0 and must still read -0.5. INT32_MIN has no positive counterpart in 32
// bits, so its magnitude needs an unsigned or wider type.
TEST(PreraceValues, FixedPointFigures) {
  // A multiplied result keeps its low 32 bits, read as signed: 3000000000 - 4294967296 =
  // -1294967296. Each power of ten adds a factor of 2, which is why the low 32 bits of 10^32 and
  // beyond are all 0.
  const struct {
    int32_t value, decimals;
    const char* text;
  } kCases[] = {
      {-1234, 2, "-12.34"},  {5, 3, "0.005"},           {-5, 1, "-0.5"},       {7, 0, "7"},
      {-7, 0, "-7"},         {7, -2, "700"},            {1, 12, "0.000000001"},  // more than 9 places count as 9
      {123, 1, "12.3"},      {INT32_MIN, 2, "-21474836.48"},
      {INT32_MIN, -9, "0"},  // -2^31 x 10^9 is a multiple of 2^32
      {3, -9, "-1294967296"},  // 3 x 10^9 in 32 bits
      {1, INT32_MIN, "0"},     // the power wraps to 0 from 10^32 on
      {INT32_MAX, 9, "2.147483647"},
  };
  for (const auto& c : kCases) EXPECT_EQ(fixed_num(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// split_title() cuts at the first colon, so a later one stays in the second half. The blank after
// the colon is kept, and the tyre key in PartPictureByKey begins with the same blank.
TEST(PreraceValues, TitlesAndChoicesAtTheirColon) {
  EXPECT_EQ(split_title("Spring Rate: Front"), std::make_pair(std::string("SPRING RATE"), std::string(" FRONT")));
  EXPECT_EQ(split_title("Tyres"), std::make_pair(std::string("TYRES"), std::string()));
  EXPECT_EQ(split_title("a:b:c"), std::make_pair(std::string("A"), std::string("B:C")));
  // The label loses the blanks that pad it before the colon, and the short Semi-r becomes
  // SEMI-RACING. Two capital tyre letters spell out front and rear, with one blank or two between
  // them. One letter, three letters or lower case leave the tail merely upper-cased.
  const struct {
    const char* text;
    const char* label;
    const char* value;
  } kCases[] = {
      {"Normal tyres", "NORMAL TYRES", ""},
      {"Semi-r   :x", "SEMI-RACING", "X"},
      {"Semi-r   : S  H", "SEMI-RACING", "FRONT SOFT  /  REAR HARD"},
      {"Racing : H M", "RACING", "FRONT HARD  /  REAR MEDIUM"},
      {"Racing : S", "RACING", " S"},               // one letter: the tail upper-cased, not trimmed
      {"Racing :S H M", "RACING", "S H M"},         // three letters
      {"Racing :s h", "RACING", "S H"},             // lower case letters are not tyres
      {"Semi-racing:S H", "SEMI-RACING", "FRONT SOFT  /  REAR HARD"},
      {"   :S", "", "S"},
  };
  for (const auto& c : kCases) {
    const auto got = choice_label(c.text);
    EXPECT_EQ(got.first, c.label) << c.text;
    EXPECT_EQ(got.second, c.value) << c.text;
  }
}

// time_at() takes the characters at most 2 lines away, orders them by x, drops blanks, and writes
// the first colon as ' and the second as a point.
TEST(PreraceValues, TimesFromSingleCharactersNearALine) {
  Pre p;
  p.times = {{60, 101, '4'}, {10, 100, '1'}, {20, 102, ':'}, {30, 100, '2'}, {15, 103, '9'},
             {40, 98, '3'},  {45, 100, ' '}, {50, 99, ':'},  {70, 97, '7'},  {55, 100, '5'}};
  EXPECT_EQ(time_at(p, 100), "1'23.54");  // 103 and 97 are three lines away
  EXPECT_EQ(time_at(p, 103), "9'4");        // 101 to 105
  EXPECT_EQ(time_at(p, 500), "");
  // Equal x keep their capture order.
  p.times = {{10, 0, '1'}, {10, 0, '2'}, {5, 0, ':'}, {10, 0, ':'}};
  // The colon at x 5 comes first and becomes the '. The three characters at x 10 then follow as
  // captured, which needs a stable sort.
  EXPECT_EQ(time_at(p, 0), "'12.");
}

// value_unit() returns the width of the number alone, 4 characters of 24 for 12.5, without the
// unit or the gap. The unit is half the number's size and stands 0.18 of that size lower: 40 gives
// 20 and 7.2.
TEST_F(PreracePagesTest, ANumberAndItsUnitEndAtX) {
  FeCanvas c(ops, 1920, 1080);
  EXPECT_FLOAT_EQ(value_unit(c, "12.5", "", 800, 300, 40, kWhite), 4 * 0.6f * 40);
  EXPECT_FLOAT_EQ(value_unit(c, "7", "kg/mm", 800, 400, 40, kOrange), 0.6f * 40);
  const auto items = items_of(ops);
  const UiItem* bare = find_text(items, "12.5");
  ASSERT_NE(bare, nullptr);
  fe_kit::expect_item(*bare, fe_kit::text("12.5", 800, 300, 40, kWhite, kWhite, kFeRight), "no unit");
  fe_kit::expect_item(*find_text(items, "kg/mm"), fe_kit::text("kg/mm", 800, 407.2f, 20, kGrey, kGrey, kFeRight),
                      "unit");
  // The value ends 8 before the unit's 5 x 0.6 x 20 = 60.
  fe_kit::expect_item(*find_text(items, "7"), fe_kit::text("7", 732, 400, 40, kOrange, kOrange, kFeRight), "value");
}

// Each slash in a captured title gets a blank on both sides, and an empty title falls back to
// RACE. The time trial menu does not use the captured title: Trial still shows TIME TRIAL.
TEST_F(PreracePagesTest, HeaderTitleByMenu) {
  const struct {
    uint32_t caller;
    const char* title;
    const char* shown;
    const char* heading;
  } kCases[] = {
      {kBeforeRace, "Sunday Cup/Round 2", "SUNDAY CUP / ROUND 2", "BEFORE THE RACE"},
      {kBeforeRace, "a/b/c", "A / B / C", "BEFORE THE RACE"},
      {kBeforeRace, "", "RACE", "BEFORE THE RACE"},
      {kSettingsMenu, "Car Settings", "CAR SETTINGS", "CAR SETTINGS"},
      {kTimeTrialMenu, "Trial", "TIME TRIAL", "BEAT THE RECORD"},
      {0, "", "RACE", "BEFORE THE RACE"},
  };
  for (const auto& k : kCases) {
    Pre p = before_race({}, -1);
    p.menu_caller = k.caller;
    p.title = k.title;
    const auto items = menu(p);
    SCOPED_TRACE(k.shown);
    const UiItem* t = find_text(items, k.shown);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->size, 52);  // the header's big title
    const UiItem* h = nullptr;  // the title may read the same
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && it.text == k.heading && it.size == 17) h = &it;
    ASSERT_NE(h, nullptr);
    fe_kit::expect_item(*h, fe_kit::text(k.heading, 96, 214, 17, kOrange, kOrangeLight, kFeLeft), "heading");
    EXPECT_NE(find_text(items, "SIMULATION MODE  /  GO RACE"), nullptr);
  }
}

// A row is 66 high and the next one starts 78 below its top. Kind 13 adds a gap of 22 above its
// row, and the row under the cursor moves 22 to the right, from 96 to 118.
TEST_F(PreracePagesTest, RowsGapsIndentAndTexts) {
  std::vector<Item> items(5);
  items[0].text = "Start.. .";
  items[1].text = "Settings";
  items[1].kind = 13;
  items[2].text = "Replay";
  items[2].kind = 13;
  items[2].locked = 1;
  items[3].text = "Colour";
  items[3].kind = 12, items[3].value = 24;  // beyond the table: the default accent
  items[4].text = "Blue";
  items[4].kind = 12, items[4].value = 10;
  Pre p = before_race(items, 2);
  p.help = "Pick one";
  const auto got = menu(p);
  const auto cards = cards_of(got);
  ASSERT_EQ(cards.size(), 5u);
  // 250; +22, 328 +22 = 350; 428 + 22 = 450; 528; 606.
  const float top[5] = {250, 350, 450, 528, 606};
  // For kind 12 the value picks the accent. 10 has a colour of its own, while 24 lies past the
  // table and must not be used as an index, so that row keeps the default.
  const uint32_t accent[5] = {kOrange, kOrange, kOrange, kOrange, 0xffff6e32u};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(cards[i].y0, top[i]);
    EXPECT_FLOAT_EQ(cards[i].y1, top[i] + 66);
    EXPECT_FLOAT_EQ(cards[i].x0, i == 2 ? 118 : 96);
    EXPECT_EQ(cards[i].lit, i == 2);
    EXPECT_EQ(cards[i].dim, false);  // a lit card has no dim face
    EXPECT_EQ(cards[i].accent, accent[i]);
  }
  fe_kit::expect_item(*find_text(got, "START"), fe_kit::text("START", 156, 283, 28, kWhite, kWhite, kFeLeft), "row");
  // Locked, even lit: the locked ink, 60 from the indented card.
  fe_kit::expect_item(*find_text(got, "REPLAY"), fe_kit::text("REPLAY", 178, 483, 28, kLocked, kLocked, kFeLeft),
                      "locked");
  // The help bar 30 below the last row's end (684).
  fe_kit::expect_item(*find_text(got, "Pick one"), fe_kit::text("Pick one", 122, 736, 24, kLight, kLight, kFeLeft),
                      "help");
  EXPECT_NE(find_text(got, "TRIAL MOUNTAIN"), nullptr);
  EXPECT_NE(find_text(got, "Skyline '97"), nullptr);  // as the game writes it, spaced
  // A locked row off the cursor is dim, in the locked ink.
  p.cursor = 0;
  const auto again = cards_of(menu(p));
  EXPECT_TRUE(again[2].dim);
  EXPECT_FALSE(again[1].dim);
}

// The rows begin at 250, so with none of them the usual 30 below their end gives 280. The text
// stands 26 right of the bar's corner and 22 below it, at (122, 302).
TEST_F(PreracePagesTest, NoItemsPutTheHelpAt280) {
  Pre p = before_race({}, -1);
  p.help = "Pick a row";
  const auto got = menu(p);
  EXPECT_TRUE(cards_of(got).empty());
  fe_kit::expect_item(*find_text(got, "Pick a row"), fe_kit::text("Pick a row", 122, 302, 24, kLight, kLight, kFeLeft),
                      "help");
  const UiItem* bar = nullptr;
  for (const UiItem& it : got)
    if (it.kind == UiItem::kGradientRect && it.colour == kOrange && it.colour2 == kOrangeDark) bar = &it;
  ASSERT_NE(bar, nullptr);
  fe_kit::expect_item(*bar, fe_kit::rect(96, 280, 102, 324, kOrange, kOrangeDark), "bar");
}

// On the time trial menu the help follows from how the selected item begins, in either case, and
// replaces the captured one. EXI is too short to match exit, so it gets no help at all, not even
// the captured text.
TEST_F(PreracePagesTest, TimeTrialHelpByTheItemsBeginning) {
  const struct {
    const char* item;
    const char* help;
  } kCases[] = {{"Start.", "Set out on the course and set the best time you can."},
                {"LOADxx", "Race against a ghost saved on your memory card."},
                {"exit", "Back to the course choice."},
                {"EXI", nullptr}};
  for (const auto& k : kCases) {
    std::vector<Item> items(1);
    items[0].text = k.item;
    Pre p = before_race(items, 0);
    p.menu_caller = kTimeTrialMenu;
    p.help = "captured help";
    const auto got = menu(p);
    SCOPED_TRACE(k.item);
    EXPECT_EQ(find_text(got, "captured help"), nullptr);
    if (k.help) {
      EXPECT_NE(find_text(got, k.help), nullptr);
    }
    // The help strings are compared as pointers, which works because k is an element of this same
    // table. For EXI the pointer is null, so all three texts must be absent.
    for (const auto& other : kCases)
      if (other.help && other.help != k.help) {
        EXPECT_EQ(find_text(got, other.help), nullptr);
      }
  }
  // No cursor keeps the captured help.
  std::vector<Item> items(1);
  items[0].text = "Start";
  Pre p = before_race(items, -1);
  p.menu_caller = kTimeTrialMenu;
  p.help = "captured help";
  EXPECT_NE(find_text(menu(p), "captured help"), nullptr);
}

// The dialog needs a first choice with text and a stamp at most 4 frames old: kNow - 4 shows it,
// kNow - 5 does not. The question alone suppresses the help bar, so with a stale stamp the page
// shows neither.
TEST_F(PreracePagesTest, TheDialogOnlyOnAFreshChoice) {
  std::vector<Item> items(2);
  items[0].text = "Race";
  items[1].text = "Save";
  Pre p = before_race(items, 0);
  p.help = "Pick an item";
  p.question = "Save the settings?";
  p.choice_a = "Yes";
  p.choice_b = "No";
  const struct {
    Stamp seen;
    const char* choice_a;
    int32_t choice;
    bool dialog;
    bool lit_a, lit_b;
  } kCases[] = {
      {kNow - 4, "Yes", 1, true, false, true}, {kNow, "Yes", 0, true, true, false},
      {kNow, "Yes", -1, true, false, false},   {kNow - 5, "Yes", 0, false, false, false},
      {kNever, "Yes", 0, false, false, false}, {kNow, "", 0, false, false, false},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.seen << " " << k.choice_a << " " << k.choice);
    g_choice_seen = k.seen;
    p.choice_a = k.choice_a;
    p.choice = k.choice;
    const auto got = menu(p);
    EXPECT_EQ(find_text(got, "Pick an item"), nullptr);  // never the help bar under a question
    EXPECT_EQ(find_text(got, "SAVE THE SETTINGS?") != nullptr, k.dialog);
    const auto cards = cards_of(got);
    ASSERT_EQ(cards.size(), k.dialog ? 4u : 2u);
    if (!k.dialog) continue;
    EXPECT_FLOAT_EQ(cards[2].x0, 640);
    EXPECT_FLOAT_EQ(cards[2].y0, 560);
    EXPECT_FLOAT_EQ(cards[3].x0, 980);
    EXPECT_EQ(cards[2].lit, k.lit_a);
    EXPECT_EQ(cards[3].lit, k.lit_b);
    const UiItem* yes = find_text(got, "YES");
    ASSERT_NE(yes, nullptr);
    const uint32_t ink = k.lit_a ? kInk : kWhite;
    fe_kit::expect_item(*yes, fe_kit::text("YES", 798, 600, 30, ink, ink, kFeCentre), "YES");
    EXPECT_NE(find_text(got, "NO"), nullptr);
  }
}

// Without the focus, the table's which makes no difference to the prompts. With it, the middle
// prompt is Change for 1 and Adjust for 0.
TEST_F(PreracePagesTest, FooterPromptsByPageAndState) {
  using P = std::vector<FeFooterEntry>;
  EXPECT_EQ(prompts(Prompts::kMenu), (P{{3, "Choose"}, {0, "OK"}, {1, "Cancel"}}));
  EXPECT_EQ(prompts(Prompts::kMenuDialog), (P{{2, "Choose"}, {0, "OK"}, {1, "Cancel"}}));
  PTable t;
  EXPECT_EQ(prompts(table_prompts(t)), (P{{3, "Category"}, {2, "Into the table"}, {1, "Back"}}));
  t.which = 1;
  EXPECT_EQ(prompts(table_prompts(t)), (P{{3, "Category"}, {2, "Into the table"}, {1, "Back"}}));
  t.focus = true;
  EXPECT_EQ(prompts(table_prompts(t)), (P{{3, "Choose"}, {0, "Change"}, {1, "Back"}}));
  t.which = 0;
  EXPECT_EQ(prompts(table_prompts(t)), (P{{3, "Choose"}, {0, "Adjust"}, {1, "Back"}}));
  EXPECT_EQ(prompts(Prompts::kSliders), (P{{2, "Adjust"}, {3, "Front / Rear"}, {0, "OK"}, {1, "Cancel"}}));
  EXPECT_EQ(prompts(Prompts::kChooser), (P{{3, "Choose"}, {0, "Fit"}, {1, "Back"}}));
  EXPECT_EQ(prompts(Prompts::kEntries), (P{{1, "Back"}}));
  EXPECT_EQ(prompts(Prompts::kResult), (P{{0, "Continue"}}));
}

// A key with an empty entry and a key that was never entered both draw nothing. The third call
// proves that this canvas does record a bar when there is text.
TEST_F(PreracePagesTest, AnEmptyHelpEntryDrawsNoBar) {
  g_help["PARTS SETTINGS"] = "";
  g_help["ADJUST"] = "Move the slider.";
  FeCanvas c(ops, 1920, 1080);
  help_bar(c, help_of("PARTS SETTINGS"), 510, 860);
  help_bar(c, help_of("NOT CAPTURED"), 510, 860);
  EXPECT_TRUE(items_of(ops).empty());
  help_bar(c, help_of("ADJUST"), 96, 850);
  EXPECT_NE(find_text(items_of(ops), "Move the slider."), nullptr);
}

TEST_F(PreracePagesTest, TheInfoPanelsMapAndPicture) {
  auto pictures = [&] {
    std::vector<const FeOp*> out;
    for (const FeOp& o : ops)
      if (o.kind == FeOp::kPicture) out.push_back(&o);
    return out;
  };
  Pre p = before_race({}, -1);
  const size_t with_map = menu(p).size();
  EXPECT_TRUE(pictures().empty());  // the course picture is the time trial's alone
  p.course = "Nowhere";
  EXPECT_LT(menu(p).size(), with_map);  // Trial Mountain has an outline, Nowhere none
  p.menu_caller = kTimeTrialMenu;
  menu(p);
  ASSERT_EQ(pictures().size(), 1u);  // an unknown course still shows its picture
  const FeOp& game = *pictures()[0];
  // Panel (1064, 236)-(1824, 900): mb = 546; k = min((750 - 546) / 138, 720 / 190) = 204 / 138.
  const float k = 204.f / 138.f;
  // The source area is 190 x 138, from (80, 100) to (270, 238). Height limits the scale, as 204 /
  // 138 is about 1.48 and 720 / 190 about 3.79, so the picture is about 280.9 wide around the
  // panel's middle, 1444.
  EXPECT_NEAR(game.x0, 1444 - 95 * k, 1e-3f);
  EXPECT_NEAR(game.y0, 556, 1e-3f);
  EXPECT_NEAR(game.x1, 1444 + 95 * k, 1e-3f);
  EXPECT_NEAR(game.y1, 556 + 138 * k, 1e-3f);
  EXPECT_NEAR(game.su0, 80, 1e-3f);
  EXPECT_NEAR(game.sv1, 238, 1e-3f);
}

// One capture state and the page it must lead to. A parts screen comes first, then a fresh entry
// list; failing both, the caller settles it: kResultMenu gives the result page and the other
// callers used here the menu.
struct Choice {
  const char* name;
  int parts;          // which parts capture is fresh and on top
  Stamp entry, menu;  // stamps
  bool entries;       // the entry lines were captured
  uint32_t caller;
  const char* page;   // as page_of names it
};

// The page a build drew, by the heading or prompt only that page draws.
std::string page_of(const std::vector<UiItem>& items) {
  // The names of all marks found are joined with +, so a build that drew two pages gives
  // menu+table, for example, and fails the comparison instead of passing on its first match.
  const struct {
    const char* text;
    const char* page;
  } kMarks[] = {{"BEFORE THE RACE", "menu"}, {"CATEGORY", "table"},     {"ADJUST", "slider"},
                {"FIT A PART YOU OWN", "chooser"}, {"DRIVETRAIN", "entries"}, {"Continue", "result"}};
  std::string found;
  for (const auto& m : kMarks)
    if (find_text(items, m.text)) found += found.empty() ? m.page : std::string("+") + m.page;
  return found;
}

class PageChoiceTest : public PreracePagesTest, public testing::WithParamInterface<Choice> {};

TEST_P(PageChoiceTest, ThePageTheCaptureShows) {
  const Choice& k = GetParam();
  g_entry_seen = k.entry;
  g_menu_seen = k.menu;
  g_shown.menu_caller = k.caller;
  // The comma keeps both assignments under the one if. The assertion on parts_screen() then
  // confirms the setup before the build reads it.
  if (k.parts == 1) g_table_seen = kNow, g_table.title_y = 1;
  if (k.parts == 3) g_chooser_seen = kNow, g_chooser.title_y = 1;
  ASSERT_EQ(parts_screen(), k.parts);
  FeCanvas c(ops, 1920, 1080);
  ta_prerace_build(c);
  EXPECT_EQ(page_of(items_of(ops)), k.page);
  if (std::string(k.page) == "menu") {
    EXPECT_NE(find_text(items_of(ops), "RACE"), nullptr);
  }
}

// An entry list shows while its stamp is at most 4 frames old, not in the future and not older
// than the menu's: with both at kNow - 1 it wins, with the menu one frame newer it loses. The case
// names become part of the test names, so they have to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageChoiceTest,
    testing::Values(Choice{"EntryAndMenuInOneFrame", 0, kNow - 1, kNow - 1, true, kBeforeRace, "entries"},
                    Choice{"EntryAFrameOlder", 0, kNow - 2, kNow - 1, true, kBeforeRace, "menu"},
                    Choice{"EntryWithoutMenu", 0, kNow - 4, kNever, true, kBeforeRace, "entries"},
                    Choice{"EntryFiveFramesOld", 0, kNow - 5, kNever, true, kBeforeRace, "menu"},
                    Choice{"StaleEntryOnTheResultMenu", 0, kNow - 5, kNever, true, kResultMenu, "result"},
                    Choice{"ResultMenuWithAFreshEntry", 0, kNow, kNow, true, kResultMenu, "entries"},
                    Choice{"ResultMenu", 0, kNever, kNow, false, kResultMenu, "result"},
                    Choice{"NothingCaptured", 0, kNever, kNever, false, 0, "menu"},
                    Choice{"PartsTableOverAnEntryList", 1, kNow, kNever, true, kBeforeRace, "table"},
                    Choice{"ChooserOverAnEntryList", 3, kNow, kNever, true, kBeforeRace, "chooser"},
                    Choice{"AFutureEntry", 0, kNow + 1, kNever, true, kBeforeRace, "menu"}),
    [](const testing::TestParamInfo<Choice>& i) { return std::string(i.param.name); });

// The slider screen is code 2, for which the parametrised test has no branch. The entry stamp is
// fresh as well, so the sliders must win over an entry list.
TEST_F(PreracePagesTest, SliderPageChosen) {
  g_slider_seen = kNow;
  g_sliders.title_y = 1;
  g_entry_seen = kNow;
  ASSERT_EQ(parts_screen(), 2);
  FeCanvas c(ops, 1920, 1080);
  ta_prerace_build(c);
  EXPECT_EQ(page_of(items_of(ops)), "slider");
}

// Each build has its own vector and canvas, so the second cannot inherit operations. A build that
// used up or reordered the shared capture would draw something else the second time.
TEST_F(PreracePagesTest, TwoBuildsOnOneCaptureDrawTheSame) {
  std::vector<Item> items(3);
  for (auto& it : items) it.text = "Row";
  g_shown = before_race(items, 1);
  g_shown.question = "Go?";
  g_shown.choice_a = "Yes", g_shown.choice_b = "No";
  g_choice_seen = kNow;
  std::vector<FeOp> a, b;
  FeCanvas ca(a, 1920, 1080), cb(b, 1920, 1080);
  ta_prerace_build(ca);
  ta_prerace_build(cb);
  const auto ia = items_of(a), ib = items_of(b);
  fe_kit::expect_items(ia, ib, "second build");
  EXPECT_EQ(g_shown.cursor, 1);  // the capture untouched
}

// The second choice is left empty here and its card is still drawn, so the count is 16 rows + 2
// choices = 18.
TEST_F(PreracePagesTest, BadCapturesStayOnThePage) {
  Pre p = before_race({}, 127);
  for (int i = 0; i < 16; ++i) {
    Item it;
    it.kind = i % 2 ? 13 : 5;
    it.value = -1;
    it.text = std::string(64, char('A' + i));
    p.items.push_back(it);
  }
  p.title = std::string(64, '/');
  p.course = std::string(64, 'X');
  p.car = std::string(64, 'Y');
  p.question = std::string(64, 'Q');
  p.choice_a = std::string(64, 'a');
  g_choice_seen = kNow;
  const auto got = menu(p);
  EXPECT_TRUE(fe_kit::all_finite(got));
  std::string title;
  for (int i = 0; i < 64; ++i) title += " / ";
  EXPECT_NE(find_text(got, title), nullptr);
  // Rows start at 96 or 118 and the choices at 640 and 980, so x0 < 600 limits the check to rows;
  // a choice may be lit.
  for (const Card& k : cards_of(got)) EXPECT_FALSE(k.lit && k.x0 < 600);  // a cursor past the rows lights none
  // The course and car names fit the panel: 760 - 80 wide.
  const UiItem* course = find_text(got, std::string(64, 'X'));
  ASSERT_NE(course, nullptr);
  EXPECT_LE(0.6f * course->size * 64, 680.01f);
  // Every row and both choices are drawn, nothing clipped; each text starts
  // on the page.
  EXPECT_EQ(cards_of(got).size(), 18u);
  // Only for left-aligned text is x0 the left edge; otherwise it is the right edge or the middle.
  for (const UiItem& it : got)
    if (it.kind == UiItem::kText && it.mode == kFeLeft) {
      EXPECT_GE(it.x0, 0) << it.text;
    }
}

}  // namespace
