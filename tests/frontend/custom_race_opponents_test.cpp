// The custom race's opponents over a synthetic car table: candidates by
// power to weight around the difficulty's target, the draw's order (from an
// independent copy of its rule), one of each name, as many as asked for.
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "game/hooks/race_entry.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kPicks = 0x800b6680;
constexpr uint64_t kFrame = 565976;

// The game's own pick: six entries the hook may replace from the first.
void game_pick(CPU*) {
  for (uint32_t k = 0; k < 6; ++k) sh(kPicks + 2 * k, 0x700 + k);
}

std::vector<uint32_t> picks() {
  std::vector<uint32_t> p;
  for (uint32_t k = 0; k < 6; ++k) p.push_back(lhu(kPicks + 2 * k));
  return p;
}

CarInfo car(const std::string& name, int ps, int kg, bool rival = true, bool race = false) {
  return {name, ps, kg, 7000, race, rival, true};
}

// The order rule as written: seed from course, car and frame, then
// f = n ... 2: c = 1664525 c + 1013904223, i = c >> 8 (mod f when >= f).
std::vector<int32_t> drawn(std::vector<int32_t> v, uint32_t course, uint32_t car, uint32_t frame) {
  uint32_t c = course * 40503u ^ car * 2654435761u ^ frame;
  for (size_t f = v.size(); f >= 2; --f) {
    c = c * 1664525u + 1013904223u;
    size_t i = c >> 8;
    if (i >= f) i %= f;
    std::swap(v[f - 1], v[i]);
  }
  return v;
}

class OpponentsTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    table_.assign(kCarRows, CarInfo{});
    g_phase = Phase::Racing;
    g_set = CustomRaceSet{};
    g_set.course = 7;
  }
  void TearDown() override {
    car_table_reset();
    g_phase = Phase::Idle;
    g_set = CustomRaceSet{};
  }
  std::vector<uint32_t> pick(uint32_t wanted, uint64_t frame = 100) {
    g_cars = table_;
    g_cpu.a1() = wanted;
    g_cpu.cycles = frame * kFrame + 17;
    hook_pick_opponents(&g_cpu, game_pick);
    return picks();
  }
  std::vector<CarInfo> table_;
};

// Twelve nearest of fourteen rivals (ratios 0.10 ... 0.23 against a target
// of 0.2 x 1.1 = 0.22), drawn, five taken.
TEST_F(OpponentsTest, TheNearestTwelveInTheDrawnOrder) {
  table_[1] = car("Mine", 200, 1000);
  for (int k = 0; k < 14; ++k) table_[10 + k] = car("Rival " + std::to_string(k), 100 + 10 * k, 1000);
  table_[30] = car("Road", 220, 1000, false);  // not a rival
  table_[31] = car("Mine", 220, 1000);         // the player's name
  g_set.car = 1;
  g_set.difficulty = 2;
  // By |ln(r / 0.22)|: 0.22, 0.23, 0.21, 0.20, 0.19, ... 0.12, then 0.11 and 0.10 left out.
  std::vector<int32_t> near = {22, 23, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12};
  const std::vector<int32_t> order = drawn(near, 7, 1, 100);
  const std::vector<uint32_t> got = pick(5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], uint32_t(order[k])) << k;
  EXPECT_EQ(got[5], 0x705u);  // the sixth stays the game's
  std::string want = "custom race: opponents ";
  for (int k = 0; k < 5; ++k) want += (k ? ", Rival " : "Rival ") + std::to_string(order[k] - 10);
  EXPECT_NE(last_log_line().find(want), std::string::npos) << last_log_line();
  EXPECT_EQ(pick(5), got);  // the same inputs, the same order
  EXPECT_NE(pick(5, 101), got);
}

TEST_F(OpponentsTest, FewCandidatesNamesOnceAndAsManyAsAsked) {
  table_[1] = car("Mine", 200, 1000);
  table_[2] = car("Only", 210, 1000);
  g_set.car = 1;
  // One candidate: no draw, one entry, the rest the game's.
  EXPECT_EQ(pick(5), (std::vector<uint32_t>{2, 0x701, 0x702, 0x703, 0x704, 0x705}));
  // Two of one name: only one taken.
  table_[3] = car("Only", 190, 1000);
  const std::vector<uint32_t> two = pick(5);
  EXPECT_TRUE(two[0] == 2 || two[0] == 3);
  EXPECT_EQ(two[1], 0x701u);
  // Asked for three of more: three written.
  for (int k = 0; k < 6; ++k) table_[40 + k] = car("Other " + std::to_string(k), 200 + k, 1000);
  const std::vector<uint32_t> three = pick(3);
  for (int k = 0; k < 3; ++k) EXPECT_LT(three[k], 0x700u) << k;
  EXPECT_EQ(three[3], 0x703u);
  EXPECT_EQ(pick(0), (std::vector<uint32_t>{0x700, 0x701, 0x702, 0x703, 0x704, 0x705}));
}

// A race car races race cars (offered, rival or not); a road car rivals.
TEST_F(OpponentsTest, ARaceCarRacesRaceCars) {
  table_[1] = car("Racer", 500, 1000, false, true);
  table_[2] = car("Race B", 480, 1000, false, true);
  table_[3] = car("Road A", 500, 1000, true, false);
  g_set.car = 1;
  EXPECT_EQ(pick(5)[0], 2u);
  EXPECT_EQ(pick(5)[1], 0x701u);
  g_set.car = 3;
  EXPECT_EQ(pick(5)[0], 0x700u);  // no rival but itself
}

// Outside a custom race, or without a valid car: the game's list.
TEST_F(OpponentsTest, OtherwiseTheGamesPick) {
  table_[1] = car("Mine", 200, 1000);
  table_[2] = car("Other", 200, 1000);
  const std::vector<uint32_t> game = {0x700, 0x701, 0x702, 0x703, 0x704, 0x705};
  g_set.car = 1;
  g_phase = Phase::PanelOpen;
  EXPECT_EQ(pick(5), game);
  g_phase = Phase::Racing;
  for (int32_t bad : {0, 344, 50}) {
    g_set.car = bad;
    EXPECT_EQ(pick(5), game) << bad;
    EXPECT_NE(last_log_line().find("custom race: opponents "), std::string::npos);
  }
}

}  // namespace
