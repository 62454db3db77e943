// The arcade screens: the list-menu reader, the trail text, the showroom
// tables. Every menu record here is synthetic, planted where taos keeps its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/custom_race_cars.h"
#include "frontend/fe_arcade.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kRecord = 0x8004e1a4;   // the arcade menu's record
constexpr uint32_t kEntries = 0x80120000;  // a synthetic entry array
constexpr uint32_t kTexts = 0x80121000;
constexpr uint32_t kDifficultyCursor = 0x8004e22d;

class ArcadeTest : public GuestTest {};

// An 8-byte-entry menu of the given texts (an empty text: pointer 0), flags
// 0x40 where `dim`.
void plant_menu(const std::vector<std::string>& texts, const std::vector<bool>& dim = {}) {
  sb(kRecord, uint32_t(texts.size()));
  sb(kRecord + 1, 0);
  sw(kRecord + 4, kEntries);
  uint32_t t = kTexts;
  for (size_t i = 0; i < texts.size(); ++i) {
    const uint32_t e = kEntries + 8 * uint32_t(i);
    sw(e, i < dim.size() && dim[i] ? 0x41u : 0x01u);
    if (texts[i].empty()) {
      sw(e + 4, 0);
    } else {
      put_str(t, texts[i]);
      sw(e + 4, t);
      t += 64;
    }
  }
}

TEST_F(ArcadeTest, MenuItemsReadsTextsAndTheUnavailableFlag) {
  plant_menu({"Single Race", "", "Bonus Items"}, {false, false, true});
  const std::vector<MenuItem> items = menu_items(kRecord, 8, 4);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Single Race");
  EXPECT_FALSE(items[0].dim);
  EXPECT_EQ(items[1].text, "");  // pointer 0
  EXPECT_EQ(items[2].text, "Bonus Items");
  EXPECT_TRUE(items[2].dim);
}

TEST_F(ArcadeTest, MenuItemsOfTwelveByteEntriesTakeTheArrayAtEight) {
  // A course list: count, cursor, the badge word, then the array at +8;
  // each entry's text at +8.
  constexpr uint32_t kCourses = 0x8004e2c4;
  sb(kCourses, 2);
  sw(kCourses + 4, 0x80130000);  // not the array: a 12-byte menu ignores it
  sw(kCourses + 8, kEntries);
  put_str(kTexts, "Grand Valley");
  put_str(kTexts + 64, "Clubman Stage");
  sw(kEntries + 0, 0x40), sw(kEntries + 8, kTexts);
  sw(kEntries + 12, 0), sw(kEntries + 20, kTexts + 64);
  const std::vector<MenuItem> items = menu_items(kCourses, 12, 8);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "Grand Valley");
  EXPECT_TRUE(items[0].dim);
  EXPECT_EQ(items[1].text, "Clubman Stage");
  EXPECT_FALSE(items[1].dim);
}

TEST_F(ArcadeTest, MenuItemsOfABadRecordAreEmpty) {
  plant_menu({"Single Race"});
  struct Case {
    uint32_t count, array;
    const char* what;
  } cases[] = {{0, kEntries, "count 0"},          {17, kEntries, "count 17"},
               {16, 0x1f800000, "scratchpad array"}, {3, 0x8000fff8, "below the program area"},
               {3, 0x80200000, "past main RAM"},  {3, 0, "no array"}};
  for (const Case& c : cases) {
    sb(kRecord, c.count);
    sw(kRecord + 4, c.array);
    EXPECT_TRUE(menu_items(kRecord, 8, 4).empty()) << c.what;
  }
  // The record itself out of reach.
  EXPECT_TRUE(menu_items(0x1f800000, 8, 4).empty());
}

TEST_F(ArcadeTest, EntryTextsAreBoundedAt48Characters) {
  plant_menu({"x"});
  // 10,000 bytes without a zero; a pointer into the scratchpad; one at the
  // very end of main RAM.
  std::vector<uint8_t> run(10000, 'A');
  put_bytes(kTexts, run.data(), run.size());
  sb(kRecord, 3);
  sw(kEntries + 4, kTexts);
  sw(kEntries + 12, 0x1f800010);
  sb(0x801ffffe, 'Z'), sb(0x801fffff, 'Y');
  sw(kEntries + 20, 0x801ffffe);
  const std::vector<MenuItem> items = menu_items(kRecord, 8, 4);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, std::string(48, 'A'));
  EXPECT_EQ(items[1].text, "");
  EXPECT_EQ(items[2].text, "ZY");
}

TEST_F(ArcadeTest, CrumbNamesTheModeAndTheLastStep) {
  struct Case {
    uint32_t mode;
    const char* last;
    const char* want;
  } cases[] = {{0, nullptr, "ARCADE  /  SINGLE RACE"},
               {1, "NISSAN", "ARCADE  /  TIME TRIAL  /  NISSAN"},
               {2, nullptr, "ARCADE  /  2 PLAYER BATTLE"},
               {5, nullptr, "ARCADE  /  ARCADE"},
               {6, "Skyline GT-R V-spec", "ARCADE  /  ARCADE  /  Skyline GT-R V-spec"}};
  for (const Case& c : cases) {
    sb(kArcadeMode, c.mode);
    EXPECT_EQ(crumb(c.last), c.want) << c.mode;
  }
}

TEST_F(ArcadeTest, DifficultyNames) {
  const char* want[] = {"EASY", "NORMAL", "DIFFICULT", "", ""};
  for (uint32_t b : {0u, 1u, 2u, 3u, 255u}) {
    sb(kDifficulty, b);
    EXPECT_STREQ(chosen_difficulty_name(), want[b < 4 ? b : 4]) << b;
  }
}

TEST_F(ArcadeTest, ShowroomTablesFillEveryMakersFourRows) {
  // A maker with fewer than four cars repeats its rows from the first.
  for (int m = 0; m < kMakerCount; ++m) {
    ASSERT_GE(kCarCount[m], 1);
    ASSERT_LE(kCarCount[m], 4);
    for (int k = kCarCount[m]; k < 4; ++k)
      EXPECT_STREQ(kCars[4 * m + k].name, kCars[4 * m + k - kCarCount[m]].name) << m << " " << k;
  }
  EXPECT_STREQ(kMakers[9].name, "TVR");
  EXPECT_EQ(kCars[4 * 1 + 0].id, 105);
  EXPECT_STREQ(kCars[4 * 1 + 0].maker, "ACURA");
  EXPECT_EQ(kCars[4 * 0 + 0].maker, nullptr);
}

}  // namespace

namespace {

using Ops = std::vector<FeOp>;

// The text items of a list, in drawing order.
std::vector<const UiItem*> texts(const Ops& ops) {
  std::vector<const UiItem*> out;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kText) out.push_back(&it);
  return out;
}
const UiItem* find_text(const Ops& ops, const std::string& s) {
  for (const UiItem* it : texts(ops))
    if (it->text == s) return it;
  return nullptr;
}
// The quads of one colour (and feather, when given).
std::vector<const UiItem*> quads(const Ops& ops, uint32_t colour, float feather = -1) {
  std::vector<const UiItem*> out;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kQuad && it.colour == colour && (feather < 0 || it.outline == feather))
        out.push_back(&it);
  return out;
}
// The dark panels (feather 1.5, where the cards have 1.2).
std::vector<const UiItem*> panels(const Ops& ops) { return quads(ops, 0xd616100eu, 1.5f); }
size_t count_colour(const Ops& ops, uint32_t colour) {
  size_t n = 0;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items) n += it.kind != UiItem::kText && it.colour == colour;
  return n;
}
size_t count_text_colour(const Ops& ops, uint32_t colour) {
  size_t n = 0;
  for (const UiItem* it : texts(ops)) n += it->colour == colour;
  return n;
}

constexpr uint32_t kSelectedFace = 0xFAFFFBFAu;  // a selected card's face
constexpr uint32_t kInk = 0xff181210u;

class ArcadeScreenTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    g_cpu.cycles = 0;
  }
  void TearDown() override { config_reset_for_tests(); }
  // A screen built at w x h.
  Ops build(void (*screen)(FeCanvas&), int w = 1920, int h = 1080) {
    Ops ops;
    FeCanvas c(ops, w, h);
    screen(c);
    return ops;
  }
  // The list of a canvas given only the background, header and footer.
  Ops frame_only(const char* image, float veil, const std::string& label, const std::string& title) {
    Ops ops;
    FeCanvas c(ops, 1920, 1080);
    arcade_background(c, image, veil, 1100, 820);
    c.header(label, title, "");
    c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
    return ops;
  }
};

void expect_same_lists(const Ops& got, const Ops& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].kind, want[i].kind) << i;
    ASSERT_EQ(got[i].name, want[i].name) << i;
    ASSERT_EQ(got[i].items.size(), want[i].items.size()) << i;
    for (size_t k = 0; k < got[i].items.size(); ++k) {
      EXPECT_EQ(got[i].items[k].text, want[i].items[k].text) << i << "." << k;
      EXPECT_EQ(got[i].items[k].colour, want[i].items[k].colour) << i << "." << k;
    }
  }
}

const std::vector<std::string> kGameMenu = {"Single Race", "Time Trial", "2 Player Battle",
                                            "Bonus Items", "Load Game",  "Save Game"};

TEST_F(ArcadeScreenTest, ArcadeMenuLaysOutTheGamesEntriesAndTheChosenOnesPanel) {
  // On a 21:9 output the band starts at 320: x from its left, the panel from its right (2240).
  plant_menu(kGameMenu);
  sb(kRecord + 1, 2);
  const Ops ops = build(arcade_menu, 2560, 1080);
  for (int i = 0; i < 6; ++i) {
    const float x0 = i == 2 ? 122 : 96, yc = 236 + 100 * i + 42;
    char num[4];
    std::snprintf(num, sizeof num, "%02d", i + 1);
    const UiItem* n = find_text(ops, num);
    ASSERT_NE(n, nullptr) << i;
    EXPECT_FLOAT_EQ(n->x0, 320 + x0 + 58) << i;
    EXPECT_FLOAT_EQ(n->y0, yc) << i;
    EXPECT_FLOAT_EQ(n->size, 22) << i;
    EXPECT_EQ(n->colour, i == 2 ? 0xff28201eu : 0xffae9e96u) << i;
    const std::string upper = i == 2 ? "2 PLAYER BATTLE" : kGameMenu[size_t(i)] == "Single Race" ? "SINGLE RACE" : "";
    if (upper.empty()) continue;
    const UiItem* t = find_text(ops, upper);
    ASSERT_NE(t, nullptr) << i;
    EXPECT_FLOAT_EQ(t->x0, 320 + x0 + 112) << i;
    EXPECT_FLOAT_EQ(t->y0, yc) << i;
    EXPECT_FLOAT_EQ(t->size, 34) << i;
    EXPECT_EQ(t->colour, i == 2 ? kInk : 0xffffffffu) << i;
  }
  // The description of "2 Player Battle" (60 characters at 0.6 x 22 a
  // character: 792 > 520, two lines): h = max(2 + 80 + 108, 250) = 250,
  // top 1080 - 170 - 250 = 660; the panel from 2240 - 96 - 600 to 2240 - 96.
  std::vector<const UiItem*> found = panels(ops);
  ASSERT_EQ(found.size(), 1u);
  const std::vector<float> want = {1544, 660, 2144, 660, 2144, 910, 1544, 910};
  ASSERT_EQ(found[0]->points.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(found[0]->points[i], want[i]) << i;
  EXPECT_EQ(count_colour(ops, 0xff009cffu), 2u);  // the card's accent stripe and the panel's bar
  // Two "2 PLAYER BATTLE" texts: the card's and the panel's title at (1584, 712), size 30.
  const std::vector<const UiItem*> all = texts(ops);
  const UiItem* title = nullptr;
  for (const UiItem* it : all)
    if (it->text == "2 PLAYER BATTLE" && it->size == 30) title = it;
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->x0, 1584);
  EXPECT_FLOAT_EQ(title->y0, 712);
  // 39 characters (514.8) fit the 520 of a line, 41 do not.
  const UiItem* line1 = find_text(ops, "Head to head on a split screen. Plug in");
  const UiItem* line2 = find_text(ops, "a second controller.");
  ASSERT_NE(line1, nullptr);
  ASSERT_NE(line2, nullptr);
  EXPECT_FLOAT_EQ(line1->x0, 1584);
  EXPECT_FLOAT_EQ(line1->y0, 660 + 108);
  EXPECT_FLOAT_EQ(line2->y0, 660 + 148);
  EXPECT_NE(find_text(ops, "ARCADE MODE"), nullptr);
}

TEST_F(ArcadeScreenTest, ArcadeMenuOfABadCountDrawsTheHeaderAndFooterOnly) {
  plant_menu(kGameMenu);
  for (uint32_t count : {0u, 17u}) {
    sb(kRecord, count);
    expect_same_lists(build(arcade_menu), frame_only("fe_menu", 0, "TORVI ANCALA", "ARCADE MODE"));
  }
}

TEST_F(ArcadeScreenTest, ArcadeMenuCursorBeyondTheListSelectsNothing) {
  plant_menu(kGameMenu);
  sb(kRecord + 1, 6);
  const Ops ops = build(arcade_menu);
  EXPECT_EQ(count_colour(ops, kSelectedFace), 0u);
  EXPECT_EQ(count_text_colour(ops, kInk), 0u);
  EXPECT_TRUE(panels(ops).size() == 0u);
}

TEST_F(ArcadeScreenTest, ArcadeMenuEntryWithoutTextHasAnEmptyLabelAndTitle) {
  plant_menu({"Single Race", "", "Time Trial"});
  sb(kRecord + 1, 1);
  const Ops ops = build(arcade_menu);
  EXPECT_EQ(count_colour(ops, kSelectedFace), 1u);
  EXPECT_EQ(panels(ops).size(), 1u);
  // The selected card's number, and no label, title or description.
  EXPECT_EQ(count_text_colour(ops, kInk), 0u);
  for (const UiItem* it : texts(ops)) EXPECT_NE(it->size, 30.0f) << it->text;
  EXPECT_EQ(count_colour(ops, 0xffc8c8c8u), 2u);  // the other accent: card stripe, panel bar
}

TEST_F(ArcadeScreenTest, UnlockAllShortensTheSingleRaceText) {
  plant_menu(kGameMenu);
  for (int on : {0, 1}) {
    g_cfg.unlock_all = uint8_t(on);
    std::string said;
    const Ops ops = build(arcade_menu);
    for (const UiItem* it : texts(ops))
      if (it->size == 22 && it->x0 == 1920 - 96 - 600 + 40 && it->y0 < 900) said += (said.empty() ? "" : " ") + it->text;
    EXPECT_EQ(said, on ? "Two laps against five rivals on the course of your choice."
                       : "Two laps against five rivals on the course of your choice. Win at every difficulty "
                         "to open the bonus courses.")
        << on;
  }
}

TEST_F(ArcadeScreenTest, ADimmedSelectedEntryTakesTheSelectedColours) {
  plant_menu(kGameMenu, {false, false, false, true});
  sb(kRecord + 1, 3);
  Ops ops = build(arcade_menu);
  ASSERT_NE(find_text(ops, "BONUS ITEMS"), nullptr);
  EXPECT_EQ(find_text(ops, "BONUS ITEMS")->colour, kInk);
  EXPECT_EQ(count_colour(ops, kSelectedFace), 1u);
  EXPECT_EQ(count_colour(ops, 0xAA100C0Au), 0u);  // no dimmed card face
  // Not selected, it is dimmed.
  sb(kRecord + 1, 0);
  ops = build(arcade_menu);
  EXPECT_EQ(find_text(ops, "BONUS ITEMS")->colour, 0xff766660u);
  EXPECT_EQ(count_colour(ops, 0xAA100C0Au), 1u);
}

TEST_F(ArcadeScreenTest, DifficultyCardsFollowTheCursorWithTheirLevelMarks) {
  struct Case {
    uint32_t cursor;
    size_t white_marks, accent_marks;
  } cases[] = {{3, 6, 0}, {0, 5, 1}, {2, 3, 3}};
  const uint32_t accents[3] = {0xffff6e28u, 0xff00baffu, 0xff1c1ce2u};
  for (const Case& c : cases) {
    sb(kDifficultyCursor, c.cursor);
    const Ops ops = build(difficulty);
    EXPECT_EQ(quads(ops, 0xaaffffffu).size(), c.white_marks) << c.cursor;
    EXPECT_EQ(quads(ops, 0x5a8c8080u).size(), 3u) << c.cursor;
    EXPECT_EQ(count_colour(ops, kSelectedFace), c.cursor < 3 ? 1u : 0u) << c.cursor;
    if (c.cursor < 3) {
      // The card's stripe and the lit marks in the row's accent.
      EXPECT_EQ(quads(ops, accents[c.cursor]).size(), 1 + c.accent_marks) << c.cursor;
      EXPECT_EQ(find_text(ops, c.cursor == 0 ? "EASY" : "DIFFICULT")->colour, kInk);
    }
  }
  // Row 1 unselected (cursor 3): x0 = 96, top 474; mark 0 at e = 96 + 800 - 70 - 68 = 758.
  sb(kDifficultyCursor, 3);
  const Ops ops = build(difficulty);
  const std::vector<const UiItem*> lit = quads(ops, 0xaaffffffu);
  const std::vector<float> want = {764, 510, 784, 510, 778, 538, 758, 538};
  bool found = false;
  for (const UiItem* q : lit) found |= q->points == want;
  EXPECT_TRUE(found);
  const UiItem* normal = find_text(ops, "The standard field: quick, but beatable.");
  ASSERT_NE(normal, nullptr);
  EXPECT_FLOAT_EQ(normal->x0, 96 + 66);
  EXPECT_FLOAT_EQ(normal->y0, 474 + 108);
  EXPECT_FLOAT_EQ(normal->size, 21);
  EXPECT_EQ(normal->colour, 0xffae9e96u);
  sb(kArcadeMode, 1);
  EXPECT_NE(find_text(build(difficulty), "ARCADE  /  TIME TRIAL"), nullptr);
}

}  // namespace

namespace {

constexpr uint32_t kMakerCountByte = 0x8004e204, kMakerCursorByte = 0x8004e205;
constexpr uint32_t kCarCountByte = 0x8004e4cc, kCarCursorByte = 0x8004e4cd;
constexpr uint32_t kColourIndex = 0x80079320, kColourCount = 0x80079328, kState = 0x80079360;
constexpr uint32_t kStats = 0x8004dfe4;  // ten makers x four cars x 10 bytes

// Car c of maker m: its three rating bytes and its power in PS.
void plant_stats(uint32_t m, uint32_t c, uint8_t speed, uint8_t accel, uint8_t handling, uint16_t ps) {
  const uint32_t at = kStats + 40 * m + 10 * c;
  sb(at + 2, speed), sb(at + 3, accel), sb(at + 4, handling);
  sh(at + 8, ps);
}

class ShowroomScreenTest : public ArcadeScreenTest {
 protected:
  void SetUp() override {
    ArcadeScreenTest::SetUp();
    car_table_reset();
    g_cars.assign(kCarRows, CarInfo{});  // a table that knows no weights: no file is read
  }
  void TearDown() override {
    car_table_reset();
    ArcadeScreenTest::TearDown();
  }
};

TEST_F(ShowroomScreenTest, MakerRowsFollowTheCountByte) {
  struct Case {
    uint32_t count;
    int rows;
    float size;  // the name: 0.42 of the card height
  } cases[] = {{0, 1, 0.42f * 74}, {7, 7, 0.42f * 74}, {8, 8, 0.42f * 60}, {12, 10, 0.42f * 60}};
  for (const Case& c : cases) {
    sb(kMakerCountByte, c.count);
    sb(kMakerCursorByte, 20);
    const Ops ops = build(maker_screen);
    int rows = 0;
    for (int i = 0; i < kMakerCount; ++i) {
      const UiItem* t = find_text(ops, kMakers[i].name);
      if (!t) continue;
      ++rows;
      EXPECT_FLOAT_EQ(t->size, c.size) << c.count;
    }
    EXPECT_EQ(rows, c.rows) << c.count;
    EXPECT_NE(find_text(ops, "NISSAN"), nullptr);
    EXPECT_TRUE(panels(ops).empty()) << c.count;  // cursor 20: no detail panel
  }
}

TEST_F(ShowroomScreenTest, MakerPanelListsTheCarsWithHorsepowerAndRatingBars) {
  sb(kMakerCountByte, 10);
  sb(kMakerCursorByte, 8);  // DODGE: three cars
  sb(kDifficulty, 1);
  plant_stats(8, 0, 255, 255, 255, 280);  // 5 + 5 + 5: the whole bar
  plant_stats(8, 1, 105, 55, 0, 100);     // 2 + 1 + 0 = 3 of 15: two segments
  plant_stats(8, 2, 155, 54, 54, 0);      // 3 of 15
  const Ops ops = build(maker_screen);
  const std::vector<const UiItem*> found = panels(ops);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FLOAT_EQ(found[0]->points[0], 1920 - 96 - 700);
  EXPECT_FLOAT_EQ(found[0]->points[5], 250 + 150 + 104 * 3);
  const UiItem* hp = find_text(ops, "276 hp");  // 280 x 98,632 / 100,000 = 276.2
  ASSERT_NE(hp, nullptr);
  EXPECT_FLOAT_EQ(hp->x0, 1920 - 96 - 40);
  EXPECT_FLOAT_EQ(hp->y0, 390);
  EXPECT_NE(find_text(ops, "98 hp"), nullptr);
  EXPECT_NE(find_text(ops, "0 hp"), nullptr);
  EXPECT_NE(find_text(ops, "Concept Car"), nullptr);
  EXPECT_NE(find_text(ops, "Viper RT/10"), nullptr);
  EXPECT_NE(find_text(ops, "U.S.A."), nullptr);
  EXPECT_NE(find_text(ops, "NORMAL"), nullptr);
  // Filled segments, the bars' tops at 390 + 30 + 104 k: 10 whole; 3 / 15 of
  // ten is two each for rows 1 and 2.
  size_t filled[3] = {0, 0, 0};
  for (const UiItem* q : quads(ops, 0xff1c70ffu))
    for (int k = 0; k < 3; ++k) filled[k] += q->points[1] == 420 + 104 * k;
  EXPECT_EQ(filled[0], 10u);
  EXPECT_EQ(filled[1], 2u);
  EXPECT_EQ(filled[2], 2u);
  EXPECT_EQ(quads(ops, 0x22ffffffu).size(), 30u);
}

TEST_F(ShowroomScreenTest, RatingBytesGiveBarsOfZeroToFive) {
  const int bytes[] = {0, 54, 55, 104, 105, 154, 155, 204, 205, 254, 255};
  const int want[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
  sb(kState, 0);
  for (size_t i = 0; i < std::size(bytes); ++i) {
    plant_stats(0, 0, uint8_t(bytes[i]), 0, 0, 100);
    const Ops ops = build(car_screen);
    EXPECT_EQ(quads(ops, 0xff3246ffu).size(), size_t(want[i])) << bytes[i];  // top speed's colour
  }
}

TEST_F(ShowroomScreenTest, CarScreenShowsTheGamesCarAndItsFigures) {
  sb(kChoiceMaker, 12);  // read as TVR
  sb(kCarCountByte, 3);
  sb(kCarCursorByte, 1);
  sb(kState, 1);
  plant_stats(9, 1, 0, 0, 0, 280);
  const Ops ops = build(car_screen);
  EXPECT_NE(find_text(ops, "ARCADE  /  SINGLE RACE  /  TVR"), nullptr);
  EXPECT_NE(find_text(ops, "Griffith 500"), nullptr);
  // The game picture's car cut out at d = 700.
  const FeOp* picture = nullptr;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kPicture) picture = &o;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(std::vector<float>({picture->su0, picture->sv0, picture->su1, picture->sv1}),
            std::vector<float>({20, 104, 300, 222}));
  EXPECT_FLOAT_EQ(picture->x0, 126);
  EXPECT_FLOAT_EQ(picture->y0, 340);
  EXPECT_FLOAT_EQ(picture->x1, 1274);
  EXPECT_FLOAT_EQ(picture->y1, 823.8f);
  const UiItem* power = find_text(ops, "276 hp  /  280 PS");
  ASSERT_NE(power, nullptr);
  EXPECT_FLOAT_EQ(power->y0, 390);
  // No weight in the car table: the panel ends at 700, no weight rows, ratings from 472.
  ASSERT_EQ(panels(ops).size(), 1u);
  EXPECT_FLOAT_EQ(panels(ops)[0]->points[5], 700);
  EXPECT_EQ(find_text(ops, "WEIGHT"), nullptr);
  EXPECT_FLOAT_EQ(find_text(ops, "TOP SPEED")->y0, 472);
  EXPECT_FLOAT_EQ(find_text(ops, "HANDLING")->y0, 472 + 148);
  EXPECT_NE(find_text(ops, "Class A"), nullptr);
  // Three car marks, the second lit: centres 700 + (i - 1) x 40.
  const std::vector<const UiItem*> lit = quads(ops, 0xff1c70ffu);
  bool mark = false;
  for (const UiItem* q : lit) mark |= q->points == std::vector<float>({691, 843.8f, 715, 843.8f, 712, 851.8f, 688, 851.8f});
  EXPECT_TRUE(mark);
  EXPECT_EQ(quads(ops, 0x50ffffffu).size(), 2u);
  EXPECT_EQ(find_text(ops, "Car")->text, "Car");  // the footer of state 1
}

TEST_F(ShowroomScreenTest, CarScreenWeightRowsWhenTheTableKnowsTheWeight) {
  g_cars[340].weight = 1260, g_cars[340].power = 240;  // Griffith 500's row
  sb(kChoiceMaker, 9);
  sb(kCarCursorByte, 1);
  plant_stats(9, 1, 0, 0, 0, 280);
  const Ops ops = build(car_screen);
  EXPECT_FLOAT_EQ(panels(ops)[0]->points[5], 824);
  ASSERT_NE(find_text(ops, "1260 kg"), nullptr);
  EXPECT_FLOAT_EQ(find_text(ops, "1260 kg")->y0, 452);
  ASSERT_NE(find_text(ops, "4.50 kg / PS"), nullptr);  // 1260 / 280, the game's figure
  EXPECT_FLOAT_EQ(find_text(ops, "WEIGHT / POWER")->y0, 514);
  EXPECT_FLOAT_EQ(find_text(ops, "TOP SPEED")->y0, 596);
  // No power in the game's data: divided by 1.
  plant_stats(9, 1, 0, 0, 0, 0);
  EXPECT_NE(find_text(build(car_screen), "1260.00 kg / PS"), nullptr);
}

TEST_F(ShowroomScreenTest, CarMarksArrowsAndColourLineFollowTheShowroom) {
  sb(kState, 1);
  struct Case {
    uint32_t cars;
    size_t marks;
    uint32_t arrows;
  } cases[] = {{0, 1, 0x5affffffu}, {1, 1, 0x5affffffu}, {2, 2, 0xffffffffu}, {6, 4, 0xffffffffu}};
  g_cpu.cycles = 10 * 565976;  // frame 10: sin(1.2) x 4 = 3.728 outward
  for (const Case& c : cases) {
    sb(kCarCountByte, c.cars);
    sb(kCarCursorByte, 0);
    const Ops ops = build(car_screen);
    EXPECT_EQ(quads(ops, 0x50ffffffu).size() + 1, c.marks) << c.cars;
    const std::vector<const UiItem*> arrows = quads(ops, c.arrows, 1.2f);
    ASSERT_EQ(arrows.size(), 2u) << c.cars;
    const float b = c.cars >= 2 ? 4 * std::sin(1.2f) : 0;
    EXPECT_NEAR(arrows[0]->points[0], 700 - 584 - b - 22, 1e-3) << c.cars;
    EXPECT_NEAR(arrows[1]->points[0], 700 + 584 + b + 22, 1e-3) << c.cars;
    EXPECT_NEAR(arrows[0]->points[1], 340 + 0.45f * 483.8f, 1e-3);
  }
  // A colour count of 0 reads as 1 and has no up/down glyph; 3 has one left of the text.
  sb(kColourCount, 0);
  sb(kColourIndex, 0);
  Ops ops = build(car_screen);
  EXPECT_NE(find_text(ops, "COLOUR  1 / 1"), nullptr);
  const size_t discs = count_colour(ops, 0xF028201Eu);  // the footer's glyphs
  sb(kColourCount, 3);
  sb(kColourIndex, 1);
  ops = build(car_screen);
  EXPECT_EQ(count_colour(ops, 0xF028201Eu), discs + 1);
  const UiItem* line = find_text(ops, "COLOUR  2 / 3");
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->x0, 700 + 554);
  EXPECT_FLOAT_EQ(line->y0, 847.8f);
  bool glyph = false;  // 13 characters at 0.6 x 20: 156 wide, the glyph 26 further left
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      glyph |= it.kind == UiItem::kDisc && it.colour == 0xF028201Eu && std::fabs(it.x0 - (1254 - 156 - 26)) < 1e-3 &&
               std::fabs(it.size - 15) < 1e-3;
  EXPECT_TRUE(glyph);
  // Outside state 1: no marks, arrows or colour line.
  sb(kState, 0);
  ops = build(car_screen);
  EXPECT_EQ(find_text(ops, "COLOUR  2 / 3"), nullptr);
  EXPECT_TRUE(quads(ops, 0xffffffffu, 1.2f).empty());
}

TEST_F(ShowroomScreenTest, OptionPanelsHighlightTheGamesChoice) {
  struct Case {
    uint32_t state, word_at, word;
    const char *title, *chosen, *other, *says;
  } cases[] = {
      {2, 0x8004e528, 0, "DRIVING STYLE", "STANDARD", "DRIFT", "Grip driving: the car holds its line."},
      {2, 0x8004e528, 5, "DRIVING STYLE", "DRIFT", "STANDARD", "A looser rear for sliding through the corners."},
      {24, 0x8004e538, 3, "TRANSMISSION", "MANUAL", "AUTOMATIC", "You shift up and down yourself."},
      {24, 0x8004e538, 0xfffffffe, "TRANSMISSION", "AUTOMATIC", "MANUAL", "The car shifts for you."},
  };
  for (const Case& c : cases) {
    sb(kState, c.state);
    sw(c.word_at, c.word);
    const Ops ops = build(car_screen);
    ASSERT_NE(find_text(ops, c.title), nullptr) << c.title;
    EXPECT_EQ(find_text(ops, c.chosen)->colour, kInk) << c.chosen;
    EXPECT_EQ(find_text(ops, c.other)->colour, 0xffffffffu) << c.other;
    ASSERT_NE(find_text(ops, c.says), nullptr) << c.says;
    EXPECT_FLOAT_EQ(find_text(ops, c.says)->x0, 700 + 470 - 40);
    EXPECT_FLOAT_EQ(find_text(ops, c.says)->y0, 750 + 44);
    EXPECT_EQ(count_colour(ops, kSelectedFace), 1u);
    EXPECT_EQ(find_text(ops, "Car"), nullptr);  // the option footer
    EXPECT_NE(find_text(ops, "Choose"), nullptr);
  }
}

TEST_F(ShowroomScreenTest, BadShowroomBytesStayInTheTables) {
  // Every byte at its worst: a maker, car and state of 255, a colour of 255 of 255.
  for (uint32_t a : {uint32_t(kChoiceMaker), kCarCountByte, kCarCursorByte, kColourIndex, kColourCount, kState,
                     kMakerCountByte, kMakerCursorByte})
    sb(a, 255);
  const Ops car = build(car_screen);
  EXPECT_NE(find_text(car, "Cerbera"), nullptr);  // TVR, car 3
  const Ops maker = build(maker_screen);
  EXPECT_NE(find_text(maker, "TVR"), nullptr);
  sb(kState, 1);
  EXPECT_NE(find_text(build(car_screen), "COLOUR  256 / 255"), nullptr);
}

}  // namespace
