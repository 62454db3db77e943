// The arcade screens: the list-menu reader, the trail text, the showroom
// tables. Every menu record here is synthetic, planted where taos keeps its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/fe_arcade.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kRecord = 0x8004e1a4;   // the arcade menu's record
constexpr uint32_t kEntries = 0x80120000;  // a synthetic entry array
constexpr uint32_t kTexts = 0x80121000;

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
