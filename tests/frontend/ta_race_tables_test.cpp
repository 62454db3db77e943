// The race pages' constant tables: the career's events by page name with
// their entry keys, and the course files by display name.
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace ta_race;

// The lookup is an exact match. A shorter name such as TAF-SPECIAL-1 finds nothing although longer
// names begin with it, and one blank at the end or lower case is enough to miss.
TEST(RaceEvents, EventOfTakesTheWholeNameCaseSensitive) {
  const struct {
    const char* name;
    int row;  // 1-based, 0 none
  } cases[] = {{"TAF-TA", 0},           {"TAF-TA-S", 1},         {"taf-ta-s", 0},       {"TAF-TA-W", 4},
               {"TAF-SPECIAL-11", 14},  {"TAF-SPECIAL-112", 17}, {"TAF-SPECIAL-1", 0},  {"TAF-SPOT-DEEP", 22},
               {"TAF-TA-S ", 0},        {"", 0}};
  for (const auto& c : cases) {
    const Event* e = event_of(c.name);
    if (c.row == 0) {
      EXPECT_EQ(e, nullptr) << c.name;
    } else {
      // Compares addresses, so event_of must return the table's own entry and not an equal copy.
      // Rows count from 1 to leave 0 for no match: TAF-TA-W has row 4 and must be &kEvents[3].
      EXPECT_EQ(e, &kEvents[c.row - 1]) << c.name;
    }
  }
  const Event* sunday = event_of("TAF-TA-S");
  ASSERT_NE(sunday, nullptr);
  EXPECT_STREQ(sunday->title, "SUNDAY CUP");
  EXPECT_STREQ(sunday->category, "TA LEAGUE");
  EXPECT_EQ(sunday->races, 3);
  EXPECT_EQ(sunday->licence, 0);
  EXPECT_EQ(sunday->icon, 'S');
  EXPECT_STREQ(event_of("TAF-SPECIAL-300K")->course, "circuit");
  EXPECT_EQ(event_of("TAF-SPOT-TRIAL")->licence, -1);
}

TEST(RaceEvents, EntryKeysAndTheSpotRacesWithout) {
  EXPECT_STREQ(entry_of(*event_of("TAF-TA-S")), "CHAMP_CS");
  EXPECT_STREQ(entry_of(*event_of("TAF-SPECIAL-112")), "SPECIAL_112");
  EXPECT_STREQ(entry_of(*event_of("TAF-SPECIAL-T")), "CHAMP_ST");
  int keyed = 0;
  for (const Event& e : kEvents) {
    // A spot race has an empty key rather than a null one, so callers can read the first character
    // without a null check.
    const char* key = entry_of(e);
    ASSERT_NE(key, nullptr) << e.name;
    const bool spot = std::strcmp(e.category, "SPOT RACE") == 0;
    EXPECT_EQ(*key == 0, spot) << e.name;
    keyed += *key != 0;
  }
  EXPECT_EQ(keyed, 17);
}

TEST(RaceEvents, SingleRacesHaveACourseAndSeriesAnIcon) {
  for (const Event& e : kEvents) {
    SCOPED_TRACE(e.name);
    // The number of races decides which field is filled: one race has a course and icon 0, any
    // other number has an icon and a null course.
    if (e.races == 1) {
      EXPECT_NE(e.course, nullptr);
      EXPECT_EQ(e.icon, 0);
    } else {
      EXPECT_EQ(e.course, nullptr);
      EXPECT_NE(e.icon, 0);
    }
  }
}

TEST(CourseFiles, DisplayNamesToFileStems) {
  const struct {
    const char *name, *want;
  } cases[] = {
      {"Trial Mountain", "mountain"},     {"Trial Mountain II", "rev_mountain"},
      {"trial-mountain", "mountain"},     {"Autumn Ring Mini", "mini"},
      {"Autumn Ring", "autumn"},          {"Autumn Ring II", "rev_autumn"},
      {"Grand Valley East", "short"},     {"Grand Valley Speedway", "circuit"},
      {"Special Stage Route 11", "outbahn"}, {"SSR5", "highway"},
      {"Special Stage Route 5 II", "rev_highway"}, {"SSR11", "outbahn"},
      {"Clubman Stage Route", "shortway"}, {"Test Course", "speed"},
      {"Deep Forest", "test_in2"},        {"High Speed Ring", "testline"},
      {"Nowhere Ring", nullptr},          {"", nullptr},
      {"II", nullptr},                    {"Trial", nullptr},
  };
  for (const auto& c : cases) {
    const char* got = fe_ta_course_file(c.name);
    // Unknown names, the empty name, a bare II and the incomplete Trial must all give null, which
    // is tested before the text is compared.
    if (!c.want) {
      EXPECT_EQ(got, nullptr) << c.name;
    } else {
      ASSERT_NE(got, nullptr) << c.name;
      EXPECT_STREQ(got, c.want) << c.name;
    }
  }
  // The two lookups differ on a reversed course: fe_ta_course_file gives rev_mountain for this
  // name, course_file gives the stem without the prefix.
  EXPECT_STREQ(course_file("Trial Mountain II"), "mountain");  // the reverse mark ignored
}

TEST(CourseFiles, ASecondReverseLookupReplacesTheFirstText) {
  const char* first = fe_ta_course_file("Autumn Ring II");
  ASSERT_NE(first, nullptr);
  // The copy has to be taken before the next reversed lookup, which overwrites the characters that
  // first points at.
  const std::string kept = first;
  EXPECT_EQ(kept, "rev_autumn");
  const char* second = fe_ta_course_file("Trial Mountain II");
  EXPECT_STREQ(second, "rev_mountain");
  EXPECT_STREQ(first, "rev_mountain");  // the same text, replaced
  EXPECT_STREQ(fe_ta_course_file("Deep Forest"), "test_in2");  // not reversed: the table's own text
  // The Deep Forest lookup in between left the shared text alone, since only reversed names are
  // written there.
  EXPECT_STREQ(second, "rev_mountain");
}

}  // namespace
