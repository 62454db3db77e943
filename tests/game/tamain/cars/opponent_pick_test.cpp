// The opponent pick on the real seed step, car code and colour look-ups
// over a synthetic field, the root counter's seed faked: the picks and the
// per-car times against the independent model of gen_entry_vectors.py, and
// the cases the model's numbers show by their shape (list order, the
// repeated sixth car, six at most, the replay, the classes told apart).
#include "game/tamain/car_record.h"
#include "opponent_pick_test.routines.h"
#include "tests/game/tamain/cars/entry_kit.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {
#include "tests/game/tamain/cars/entry_vectors.inc"

constexpr uint32_t kPicks = 0x800b6680, kPickSeed = 0x800b6670, kReplay = 0x800b633c;
constexpr uint32_t kCodeTexts = 0x80130000;  // the candidate lists' code texts
constexpr uint32_t kLists = 0x80131000;

class TamainOpponentPickTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    entry_kit::plant_cars({std::begin(kPickCodes), std::end(kPickCodes)},
                          {std::begin(kPickColours), std::end(kPickColours)});
    std::vector<std::pair<char, int8_t>> classes;
    for (const ClassOf& c : kPickClasses) classes.push_back({c.ch, c.cls});
    entry_kit::plant_classes(classes);
  }
  // A candidate list of the codes (each its own text) at `at`.
  static uint32_t put_list(uint32_t at, const char* const* codes) {
    uint32_t text = kCodeTexts + (at - kLists) * 4;
    uint32_t n = 0;
    for (; n < 8 && codes[n] != nullptr; ++n) {
      put_str(text + 8 * n, codes[n]);
      sw(at + 4 * n, text + 8 * n);
    }
    sw(at + 4 * n, 0);
    return at;
  }
  std::vector<uint16_t> picks(uint32_t n) const {
    std::vector<uint16_t> out;
    for (uint32_t k = 0; k < n; ++k) out.push_back(uint16_t(lhu(kPicks + 2 * k)));
    return out;
  }
  // The pick of case c on its seed, the other entries 0xEEEE beforehand.
  void pick(const PickCase& c, uint32_t n) {
    for (uint32_t k = 0; k < 8; ++k) sh(kPicks + 2 * k, 0xEEEE);
    StandIn seed(TA_SLOT(tamain_8006c294), c.seed);
    guest_call(tamain_8001f5c8_orig, {put_list(kLists, c.codes), n, kPickPlayer, kPickPlayerColour});
  }
};

TEST_F(TamainOpponentPickTest, ThePicksAreTheModelsDraws) {
  for (const PickCase& c : kPickCases) {
    pick(c, c.n);
    EXPECT_EQ(picks(c.n), std::vector<uint16_t>(c.picks, c.picks + c.n)) << c.name;
    EXPECT_EQ(lw(kPickSeed), c.seed) << c.name;
  }
}

// The shapes the model's numbers have for the pick's cases.
TEST_F(TamainOpponentPickTest, TheCasesHaveTheirShapes) {
  auto car = [](uint16_t e) { return e & 0x1ff; };
  // Five initials, none the player's: all five, in list order (cars 1-5).
  const PickCase& distinct = kPickCases[0];
  for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(car(distinct.picks[k]), k + 1);
  // No two opponents share a colour class, none has the player's.
  std::set<int> seen(distinct.classes, distinct.classes + 5);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.count(int(kPickPlayerColour)), 0u);
  // Every initial the player's: the 256th draws, cars repeated.
  const PickCase& player = kPickCases[1];
  std::set<int> cars;
  for (uint32_t k = 0; k < 5; ++k) cars.insert(car(player.picks[k]));
  EXPECT_LT(cars.size(), 5u);
  // The sixth repeats one of the first five.
  const PickCase& sixth = kPickCases[2];
  EXPECT_NE(std::find_if(sixth.picks, sixth.picks + 5,
                         [&](uint16_t e) { return car(e) == car(sixth.picks[5]); }),
            sixth.picks + 5);
  // A car of one colour keeps its first draw, here of the player's class.
  EXPECT_EQ(kPickCases[4].classes[0], int8_t(kPickPlayerColour));
}

// More than six asked for: six picked (what the pick's tables hold) with a
// log line, the list's entries beyond the sixth untouched; the same as six.
TEST_F(TamainOpponentPickTest, NineOpponentsArePickedAsSix) {
  const PickCase& c = kPickCases[2];
  pick(c, 9);
  EXPECT_EQ(picks(6), std::vector<uint16_t>(c.picks, c.picks + 6));
  EXPECT_EQ(lhu(kPicks + 12), 0xEEEEu);
  EXPECT_EQ(last_log_line(), "opponent pick: 9 opponents asked for, 6 picked");
}

// A replay starts from the kept seed: the same list again, no fresh seed.
TEST_F(TamainOpponentPickTest, AReplayRepeatsThePick) {
  const PickCase& c = kPickCases[3];
  pick(c, c.n);
  const std::vector<uint16_t> first = picks(c.n);
  sw(kReplay, 1);
  StandIn seed(TA_SLOT(tamain_8006c294), 0x99999999);
  for (uint32_t k = 0; k < 6; ++k) sh(kPicks + 2 * k, 0);
  guest_call(tamain_8001f5c8_orig, {put_list(kLists, c.codes), c.n, kPickPlayer, kPickPlayerColour});
  EXPECT_EQ(picks(c.n), first);
  EXPECT_TRUE(seed.calls().empty());
  EXPECT_EQ(lw(kPickSeed), c.seed);
}

TEST_F(TamainOpponentPickTest, AnEntryIsTheColourAboveTheCar) {
  constexpr uint32_t kCars = 0x80132000, kColours = 0x80132100;
  sw(kCars, 0x123);
  sw(kColours, 3);
  sw(kCars + 4, 0x3ff);  // car bits above 8 are dropped
  sw(kColours + 4, 0x7f);
  guest_call(tamain_8001f564, {kCars, kColours, 2, 0xABCD0123});
  EXPECT_EQ(lhu(kPicks), 0x0723u);  // 3 x 512 + 0x123
  EXPECT_EQ(lhu(kPicks + 2), 0xFFFFu);
  EXPECT_EQ(lw(kPickSeed), 0xABCD0123u);
}

TEST_F(TamainOpponentPickTest, TheSmallHelpers) {
  // List length; colour classes, lower case as capitals.
  const char* const codes[] = {"ALPHA", "BRAVO", "CHARL", nullptr};
  const uint32_t list = put_list(kLists, codes);
  EXPECT_EQ(guest_call(tamain_8001f080, {list}).v0, 3u);
  EXPECT_EQ(guest_call(tamain_8001f0b8, {'G'}).v0, 3u);
  EXPECT_EQ(guest_call(tamain_8001f0b8, {'g'}).v0, 3u);
  EXPECT_EQ(guest_call(tamain_8001f0b8, {'-'}).v0, 7u);
  // The group of a code: the first list holding it.
  const char* const other[] = {"DELTA", "CHARL", nullptr};
  const uint32_t second = put_list(kLists + 0x40, other);
  constexpr uint32_t kGroups = 0x80131800;
  sw(kGroups, list);
  sw(kGroups + 4, second);
  sw(kGroups + 8, 0);
  put_str(0x80131900, "CHARL");
  EXPECT_EQ(guest_call(tamain_8001efd8, {kGroups, 0x80131900}).v0, 0u);
  put_str(0x80131900, "DELTA");
  EXPECT_EQ(guest_call(tamain_8001efd8, {kGroups, 0x80131900}).v0, 1u);
  put_str(0x80131900, "ECHOS");
  EXPECT_EQ(guest_call(tamain_8001efd8, {kGroups, 0x80131900}).v0, 0xFFFFFFFFu);
  // The clear.
  for (uint32_t k = 0; k < 8; ++k) sh(kPicks + 2 * k, 0xEEEE);
  guest_call(tamain_8001efac);
  EXPECT_EQ(get_bytes(kPicks, 12), std::vector<uint8_t>(12, 0));
  EXPECT_EQ(lhu(kPicks + 12), 0xEEEEu);
}

// The cars outside the race get their times in the model's bands; the
// driven ones (flags bit 0) keep their word.
TEST_F(TamainOpponentPickTest, TheCarsOutsideTheRaceGetTheModelsTimes) {
  sh(0x800b6696, 6);
  for (const TimesCase& c : kTimesCases) {
    sw(kPickSeed, c.seed);
    for (uint32_t n = 0; n < 6; ++n) {
      sw(kCars + kCarSize * n + kCarFlags, c.flags[n]);
      sw(kCars + kCarSize * n + kCarFinishTime, kUntimed);
    }
    guest_call(tamain_8001f698, {c.base});
    for (uint32_t n = 0; n < 6; ++n) EXPECT_EQ(lw(kCars + kCarSize * n + kCarFinishTime), c.times[n]) << n;
    EXPECT_EQ(lw(kPickSeed), c.seed) << "the pick seed is only read";
  }
  // Only the loaded slots count.
  sh(0x800b6696, 2);
  sw(kCars + 2 * kCarSize + kCarFinishTime, kUntimed);
  sw(kCars + 2 * kCarSize + kCarFlags, 0);
  guest_call(tamain_8001f698, {1000});
  EXPECT_EQ(lw(kCars + 2 * kCarSize + kCarFinishTime), kUntimed);
}

}  // namespace
