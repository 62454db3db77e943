// The parts catalogue's lookups, and the catalogue's shape: every part id a
// category key and digits, the families' ids running without gaps.
#include "frontend/ta_parts_catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace ta_dealer;

// After the key there must come either the end of the text or a digit, and nothing past that digit
// is looked at: "TYRE1X" is category 6 while "TYREX" is -1. The text need not be a listed part for
// its category to be found.
TEST(PartsCatalogue, CategoryOfAKeyAPartIdOrARest) {
  const struct {
    const char* s;
    int want;
  } cases[] = {{"SUSPENSION21", 5}, {"OTHERS", 7}, {"MISSION", 3}, {"TYRE1X", 6}, {"TYREX", -1},
               {"BRAKES", -1},      {"TUNEUP", -1}, {"ENGINE41", 2}, {"TURBO", 4}, {"MUFFLER9", 0},
               {"muffler1", -1},    {"", -1},       {"TYR", -1},     {"BRAKE2", 1}};
  for (const auto& c : cases) EXPECT_EQ(category_of(c.s), c.want) << c.s;
}

TEST(PartsCatalogue, PartOfTakesTheExactId) {
  ASSERT_NE(part_of("TURBO21"), nullptr);
  EXPECT_STREQ(part_of("TURBO21")->name, "Turbo Kit");
  EXPECT_STREQ(part_of("TURBO21")->version, "Stage 1");
  EXPECT_STREQ(part_of("SUSPENSION26")->version, "Rear Hard");
  EXPECT_STREQ(part_of("BRAKE2")->name, "Brake Balance Controller");
  EXPECT_STREQ(part_of("BRAKE2")->version, "");
  for (const char* none : {"turbo21", "TURBO2", "TURBO25", "TURBO21 ", "MUFFLER4", "MUFFLER", ""})
    EXPECT_EQ(part_of(none), nullptr) << none;
}

// The link must begin with the shop's name and a dash, in the same case, and what follows up to
// the first dot must be a whole part id: "TOYOTA-TURBO24.X.Y" gives "TURBO24". "TRD-MUFFLER.HTM"
// has a category key but no part, so it gives the empty string.
TEST(PartsCatalogue, PartTargetIsTheLinkOfTheShopToAPartPage) {
  const struct {
    const char *shop, *link, *want;
  } cases[] = {{"TRD", "TRD-MUFFLER2.HTM", "MUFFLER2"}, {"TRD", "TRD-MUFFLER.HTM", ""},
               {"TRD", "TRD-MUFFLER4", ""},             {"NISMO", "TRD-MUFFLER2.HTM", ""},
               {"TRD", "TRD-MUFFLER2", "MUFFLER2"},     {"TRD", "TRDMUFFLER2.HTM", ""},
               {"TOYOTA", "TOYOTA-TURBO24.X.Y", "TURBO24"}, {"TRD", "TRD-", ""},
               {"TRD", "TRD", ""},                       {"TRD", "trd-MUFFLER2.HTM", ""}};
  for (const auto& c : cases) EXPECT_EQ(part_target(c.shop, c.link), c.want) << c.shop << " " << c.link;
}

TEST(PartsCatalogue, EveryIdIsAKeyAndDigitsAndFamiliesRunWithoutGaps) {
  std::set<std::string> ids;
  int last_cat = 0;
  for (const Part& p : kParts) {
    SCOPED_TRACE(p.id);
    EXPECT_TRUE(ids.insert(p.id).second);
    const int c = category_of(p.id);
    // This has to end the test on -1, since c indexes kCats below.
    ASSERT_GE(c, 0);
    EXPECT_GE(c, last_cat);  // the categories' order
    last_cat = c;
    const size_t n = std::strlen(kCats[c].key);
    const std::string digits = std::string(p.id).substr(n);
    ASSERT_FALSE(digits.empty());
    for (char d : digits) EXPECT_TRUE(std::isdigit(uint8_t(d)));
    // The id before: the last digit one down, where a one-digit id may
    // follow a family of two ("ENGINE5" after "ENGINE41" to "ENGINE43").
    const std::string id = p.id, before = id.substr(0, id.size() - 1) + char(id.back() - 1);
    if (id.back() > '1') {
      // The set holds only the rows already passed, so the id before must also stand earlier in
      // the table. For "ENGINE5" that is "ENGINE4"; if there is none, "ENGINE41" satisfies the
      // check.
      EXPECT_TRUE(ids.count(before) || (digits.size() == 1 && ids.count(before + "1")));
    }
  }
  EXPECT_EQ(ids.size(), 49u);
}

}  // namespace
