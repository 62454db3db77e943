// The car collection browser over a synthetic catalogue (car_data_kit.h) of
// fifteen listed cars in three country groups and one without a name, a
// garage of the tests' choosing and MY HOME of the page kit: the list's
// order and counts, the cursor's moves across rows and groups with their
// sound, and the pad filter that opens, drives and closes the browser.
#include "frontend/pad_filters.h"
#include "frontend/ta_race_pages.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "frontend/ta_garage.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace car_data_test;
using ta_race::g_coll;

constexpr uint32_t kBlock = 0x80100000;
// Catalogue index: code. Sorted by group, then maker (t n h m a s l v c d,
// others last), then index:
//   Japan  1 3 0 2 7 10 12 14   (list 0-7: two full rows)
//   UK     5 11 4 8 13          (list 8-12: four, then one)
//   US     6 9                  (list 13-14)
const char* const kCodes[] = {"nskyn", "tsupr", "hnsxn", "tae86", "vgrif", "ldb7x", "ccorv", "mevo6",
                              "vcerb", "dvipr", "avrx7", "lvant", "svwrx", "vtusc", "bxxxx", "tnone"};
constexpr int kSorted[] = {1, 3, 0, 2, 7, 10, 12, 14, 5, 11, 4, 8, 13, 6, 9};
constexpr int kUnnamed = 15;

class CollectionTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ta_race::reset();
    quiet();
    // The whole table, its other records naming text 0, the empty name.
    Section& cat = sections[kCarSectionCatalogue].records_of(178, kCatalogueSize);
    std::vector<std::string> names = {""};
    for (uint32_t i = 0; i < 16; ++i) {
      cat.put_text(i, kCatalogueCode, kCodes[i]);
      cat.put32(i, kCatalogueName, i + 1);
      names.push_back(int(i) == kUnnamed ? "" : "CAR" + std::to_string(i));
    }
    cat.texts({names});
    load_catalogue_block(kBlock, sections, layout);
    make_resident(tamenu_sig);
    at(1000);
  }
  void TearDown() override {
    ta_race::reset();
    quiet();
    config_reset_for_tests();
    std::memset(g_ram + 0x11000, 0, 16);  // none resident
    dispatch_select();
  }
  uint64_t frame = 0;
  void at(uint64_t f) { g_cpu.cycles = (frame = f) * kFrameCycles + 3; }
  static void garage(const std::vector<uint32_t>& cars, uint32_t count) {
    sh(kTamenuCareer + kCareerCarCount, count);
    for (size_t k = 0; k < cars.size(); ++k) sh(kTamenuCareer + kCareerGarage + kGarageCarSize * uint32_t(k), cars[k]);
  }
  // Whether the cursor sound is queued for the career's next map input.
  static size_t sounds() { return ta_garage::g_menu_se == 0 ? 1 : 0; }
  static void quiet() {
    ta_garage::g_menu_se = -1;
  }
  // The pad filter with the buttons of the active-high word `b` held.
  static bool pad(uint16_t b, uint8_t* out = nullptr) {
    uint8_t first = uint8_t(~b), second = uint8_t(~b >> 8);
    const bool took = ta_collection_pad(first, second);
    if (out) out[0] = first, out[1] = second;
    return took;
  }

  std::array<Section, kSections> sections{};
  Layout layout;
};

constexpr uint16_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kL1 = 0x400, kR1 = 0x800, kTriangle = 0x1000,
                   kCircle = 0x2000, kCross = 0x4000;

TEST_F(CollectionTest, TheListByGroupMakerAndIndexWithTheGaragesCounts) {
  garage({1, 1, 9, 0x1009 /* upper bits kept off the index */, 500}, 5);
  const std::vector<ta_race::CollCar>& list = ta_race::coll_list();
  ASSERT_EQ(list.size(), std::size(kSorted));
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].car, kSorted[i]);
    EXPECT_EQ(list[i].group, i < 8 ? 0 : i < 13 ? 1 : 2);
    EXPECT_EQ(list[i].info.code, kCodes[kSorted[i]]);
    EXPECT_EQ(list[i].owned, kSorted[i] == 1 ? 2 : kSorted[i] == 9 ? 2 : 0);
  }
  // A count above 100 is cut to the garage's hundred records.
  std::vector<uint32_t> many(100, 3);
  many.push_back(3);
  garage(many, 300);
  at(1001);
  EXPECT_EQ(ta_race::coll_list()[1].owned, 100);  // car 3 is listed second
  garage({}, 0);
  at(1002);
  for (const auto& c : ta_race::coll_list()) EXPECT_EQ(c.owned, 0);
}

TEST_F(CollectionTest, TheListIsBuiltOnceAFrameAndEmptyWithoutACarTable) {
  EXPECT_EQ(ta_race::coll_list().size(), 15u);
  sw(kTamenuCarDataBlock, 0);
  EXPECT_EQ(ta_race::coll_list().size(), 15u);  // the same frame's list
  at(1001);
  EXPECT_TRUE(ta_race::coll_list().empty());
  g_coll.cursor = 3;
  ta_race::coll_move(1);
  EXPECT_EQ(g_coll.cursor, 3);
  EXPECT_EQ(sounds(), 0u);
}

TEST_F(CollectionTest, MovesAcrossRowsAndGroups) {
  const struct {
    int from, how, to;
  } cases[] = {
      {7, 1, 8},   {0, 3, 0},   {14, 1, 14},  // right runs on into the next group; the ends stay
      {2, 0, 2},   {5, 0, 1},   {2, 2, 6},    // up in the first row stays; up and down a row
      {7, 2, 11},                              // down from Japan's last row: the UK's first, same column
      {11, 2, 12}, {9, 2, 12},                 // a group of five: down from its first row, its fifth car
      {12, 2, 13}, {14, 2, 14},                // down from the UK's last row; from the last group stays
      {10, 0, 6},  {14, 0, 12},                // up into the group before's last row, clamped to its last car
      {3, 4, 0},   {10, 4, 0},   {13, 4, 8},   // L1: the group before's first, in the first group its own
      {3, 5, 8},   {9, 5, 13},   {14, 5, 14},  // R1: the next group's first; in the last it stays
  };
  for (const auto& c : cases) {
    quiet();
    g_coll.cursor = c.from;
    ta_race::coll_move(c.how);
    EXPECT_EQ(g_coll.cursor, c.to) << c.from << " " << c.how;
    EXPECT_EQ(sounds(), c.to != c.from ? 1u : 0u) << c.from << " " << c.how;
  }
  // A cursor past a shrunken list is clamped first, and the sound plays.
  quiet();
  g_coll.cursor = 40;
  ta_race::coll_move(2);
  EXPECT_EQ(g_coll.cursor, 14);
  EXPECT_EQ(sounds(), 1u);
}

TEST_F(CollectionTest, CrossOnMyHomesTradeLinkOpensTheBrowserAndTheGameSeesNothing) {
  ta_page_test::plant_home(ta_page_test::kHomeGarage);
  uint8_t bytes[2];
  EXPECT_FALSE(pad(kCross, bytes));  // on GARAGE: the game's
  EXPECT_EQ(bytes[1], uint8_t(~(kCross >> 8)));
  EXPECT_FALSE(pad(0));
  at(1001);
  ta_page_test::plant_home(ta_page_test::kHomeTrade);
  EXPECT_TRUE(pad(kCross, bytes));
  EXPECT_EQ(bytes[0], 0xff);
  EXPECT_EQ(bytes[1], 0xff);
  EXPECT_TRUE(g_coll.open);
  EXPECT_EQ(g_coll.cursor, 0);
  at(1002);
  EXPECT_TRUE(pad(kCross | kDown));  // held: swallowed until all is released
  EXPECT_EQ(g_coll.cursor, 0);
  EXPECT_TRUE(pad(0));
  EXPECT_FALSE(g_coll.wait_release);
  // Circle closes; its press never reaches the game.
  at(1003);
  EXPECT_TRUE(pad(kCircle, bytes));
  EXPECT_FALSE(g_coll.open);
  EXPECT_EQ(bytes[1], 0xff);
  EXPECT_TRUE(pad(kCircle));
  EXPECT_FALSE(pad(0));
  // With the redrawn menus off the browser, unseen, never opens.
  at(1004);
  ta_page_test::plant_home(ta_page_test::kHomeTrade);
  config_set_mem("video.front_end", "0");
  EXPECT_FALSE(pad(kCross));
  EXPECT_FALSE(g_coll.open);
  config_reset_for_tests();
  EXPECT_FALSE(pad(0));
  // TRADE.HTM on another page is just a link.
  at(1005);
  ta_page_test::plant_page("TAF.HTM", {"TRADE.HTM", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, 0);
  EXPECT_FALSE(pad(kCross));
}

TEST_F(CollectionTest, AHeldDirectionMovesAtOnceThenAfter20FramesThenEvery4) {
  g_coll.open = true;
  std::vector<int> moved;
  int before = g_coll.cursor;
  for (int f = 0; f <= 34; ++f) {
    at(2000 + uint64_t(f));
    EXPECT_TRUE(pad(kDown));
    if (g_coll.cursor != before) moved.push_back(f), before = g_coll.cursor;
  }
  // 0 to 4, 8 (the UK's first row), 12, 13 (the US); then nowhere to go.
  EXPECT_EQ(moved, (std::vector<int>{0, 20, 24, 28}));
  EXPECT_EQ(g_coll.cursor, 13);
  // Right added to the held Down: a change, at once, and right before down.
  at(2040);
  pad(kDown | kRight);
  EXPECT_EQ(g_coll.cursor, 14);
  at(2041);
  pad(kDown | kRight);
  EXPECT_EQ(g_coll.cursor, 14);
  // Up wins over the rest; L1 and R1 on their presses, L1 first.
  at(2050);
  pad(kUp | kDown);
  EXPECT_EQ(g_coll.cursor, 12);
  at(2051);
  pad(kL1 | kR1);
  EXPECT_EQ(g_coll.cursor, 8);  // the UK's group: to Japan's first (0), then the UK's first
  at(2052);
  pad(kL1 | kR1);  // held: no new press
  EXPECT_EQ(g_coll.cursor, 8);
}

TEST_F(CollectionTest, TriangleClosesAndAnotherExecutableClosesAndDeclines) {
  g_coll.open = true;
  EXPECT_TRUE(pad(kTriangle));
  EXPECT_FALSE(g_coll.open);
  EXPECT_TRUE(g_coll.wait_release);
  g_coll.open = true;
  make_resident(tamain_sig);
  uint8_t bytes[2];
  EXPECT_FALSE(pad(kDown, bytes));
  EXPECT_EQ(bytes[0], uint8_t(~kDown));
  EXPECT_FALSE(g_coll.open);
  EXPECT_FALSE(g_coll.wait_release);
}

}  // namespace
