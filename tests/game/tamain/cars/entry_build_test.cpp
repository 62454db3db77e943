// The race entry build: every cell of its source table, the player car
// copies from the car choices (colour OR-ed, section by the set-up option,
// record 0 for a missing code), the model cells with and without the
// variant, the opponents' parameter blocks, the three patch stubs, and the
// car data block's accessors. The cars, block and choices are synthetic.
#include "entry_build_test.routines.h"
#include "frontend/custom_race_cars.h"
#include "frontend/ta_screens_state.h"
#include "game/tamain/cars/car_choice.h"
#include "game/tamain/race_cells.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/cars/entry_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using entry_kit::kBlock;
using entry_kit::setup_record;
using Names = std::vector<std::string>;

// The records' addresses written out, independent of the headers' sums.
constexpr uint32_t kCopy0 = 0x800bb7c0, kCopy1 = 0x800bb820, kParams = 0x800bb880;
constexpr uint32_t kChoice0 = 0x800cb82a, kChoice1 = 0x800cb830, kModel0 = 0x800b63f4, kModel1 = 0x800b63f6;
constexpr uint32_t kStoredCar = 0x800cde08, kGarageSlot = 0x800c4c88, kPicks = 0x800b6680;
static_assert(kCarChoices == kChoice0 && kStoredSecondCar == kStoredCar && kOpponentSection == 0x800cbc45);

// The car code table: CHARr is CHARL's variant; DELTA has none.
const std::vector<std::string> kCodes = {"ALPHA", "BRAVO", "CHARL", "CHARr", "DELTA", "ECHOS"};
// The catalogue: car numbers 1 ALPHA, 3 CHARL, 4 ZULUX (no model), 5 DELTA,
// 18 (0x12) BRAVO; the others fillers.
std::vector<std::string> catalogue() {
  std::vector<std::string> c;
  for (int i = 1; i <= 18; ++i) {
    char filler[16];
    std::snprintf(filler, sizeof filler, "FIL%02d", i);
    c.push_back(filler);
  }
  c[0] = "ALPHA", c[2] = "CHARL", c[3] = "ZULUX", c[4] = "DELTA", c[17] = "BRAVO";
  return c;
}

// A call of the build as the table below writes it.
std::string describe(const std::string& name, const std::array<uint32_t, 4>& a) {
  char line[64];
  if (name == "load")
    std::snprintf(line, sizeof line, "load %08x", a[0]);
  else if (name == "opponents")
    std::snprintf(line, sizeof line, "opponents %08x %u", a[0], a[1]);
  else if (name == "choice")
    std::snprintf(line, sizeof line, "choice %u", a[0]);
  else if (name == "garage")
    std::snprintf(line, sizeof line, "garage %u %u", a[0], a[1]);
  else if (name == "stored")
    std::snprintf(line, sizeof line, "stored %u %08x", a[0], a[1]);
  else
    std::snprintf(line, sizeof line, "%s %08x %08x", name.c_str(), a[0], a[1]);
  return line;
}

class TamainEntryBuildTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    entry_kit::plant_cars(kCodes, std::vector<std::string>(kCodes.size(), "RB"));
    // Section 1: record 0 has colour bits set already (the search reads the
    // word whole, so no code finds it), 1 is BRAVO, 2 ALPHA; section 2:
    // ALPHA's option record. The markers tell them apart.
    entry_kit::put_car_data(catalogue(), {{{{0x0001, 1}}}, {{{0x3012, 10}, {0x0012, 11}, {0x0001, 12}}},
                                          {{{0x0001, 20}}}});
  }
  static void choice(uint32_t at, uint16_t car, uint8_t colour, uint8_t kind, uint8_t gearbox, uint8_t option) {
    sh(at + 0, car);
    sb(at + 2, colour);
    sb(at + 3, kind);
    sb(at + 4, gearbox);
    sb(at + 5, option);
  }
};

// Each cell of the table by a2 (second car) and a1 (source): the calls in
// order, a block built for slot 1 exactly where two player cars race.
TEST_F(TamainEntryBuildTest, EachSourceAndSecondCarFillsItsCopiesInOrder) {
  struct Case {
    uint32_t second, source;
    Names calls;
  };
  const std::string load = "load 800d700c", opponents = "opponents 800d700c 3";
  const std::string p0 = "params 800bb880 800bb7c0", p1 = "params 800bba02 800bb820";
  const Case cases[] = {
      {1, 1, {load, opponents, "stored 1 800cde08", "choice 0", p0, p1}},
      {1, 2, {load, opponents, "stored 1 800cde08", "garage 0 7", p0, p1}},
      {1, 3, {load, opponents, "stored 1 800cde08", p0, p1}},
      {2, 1, {load, opponents, "choice 0", "choice 1", p0, p1}},
      {2, 2, {load, opponents, "stored 0 800cb82a", "stored 1 800cb88a", p0, p1}},
      {2, 3, {load, opponents, p0, p1}},
      {4, 1, {load, opponents, "choice 0", p0}},
      {5, 2, {load, opponents, "garage 0 7", p0}},
      {0, 3, {load, opponents, p0}},
  };
  sh(kGarageSlot, 7);
  for (const Case& c : cases) {
    SlotLog s;
    s.add(TA_SLOT(tamain_8006c124), "load", kBlock);
    s.add(TA_SLOT(tamain_8001e8dc), "opponents");
    s.add(TA_SLOT(tamain_8001e600), "choice");
    s.add(TA_SLOT(tamain_8001e7a0), "garage");
    s.add(TA_SLOT(tamain_8001e810), "stored");
    s.add(TA_SLOT(tamain_8006bab4), "params");
    sb(kOpponentSection, 0);
    guest_call(tamain_8001e988, {kBlock, c.source, c.second, 3});
    Names got;
    for (size_t i = 0; i < s.log.size(); ++i) got.push_back(describe(s.log[i], s.args[i]));
    EXPECT_EQ(got, c.calls) << "a2 " << c.second << ", a1 " << c.source;
    // The loader takes the registers as they came; the section is kept.
    const auto load_args = s.first("load");
    EXPECT_EQ(load_args[1], c.source);
    EXPECT_EQ(load_args[2], c.second);
    EXPECT_EQ(load_args[3], 3u);
    EXPECT_EQ(lbu(0x800cbc45), 3u);
    for (size_t i = 0; i < s.log.size(); ++i)
      if (s.log[i] == "params") { EXPECT_EQ(s.args[i][2], kBlock); }
  }
}

// A choice's copy: the record of its car in section 1 (section 2 with the
// set-up option), the colour OR-ed into the car word, the three driver
// bytes; a car the section lacks takes record 0, whose own top bits stay.
TEST_F(TamainEntryBuildTest, AChoiceCopiesItsCarsRecordWithItsColour) {
  struct Case {
    uint32_t player;
    uint16_t car;
    uint8_t colour, option;
    uint32_t marker, car_word;
  };
  const Case cases[] = {
      {0, 1, 5, 0, 11, 0x5012},  // BRAVO: 0x0012 | 5 << 12
      {1, 0, 2, 1, 20, 0x2001},  // ALPHA from section 2
      {0, 5, 4, 0, 10, 0x7012},  // ECHOS: none in section 1, record 0's 0x3012 | 4 << 12
  };
  for (const Case& c : cases) {
    const uint32_t at = c.player == 0 ? kChoice0 : kChoice1, copy = c.player == 0 ? kCopy0 : kCopy1;
    choice(at, c.car, c.colour, 6, 1, c.option);
    guest_call(tamain_8001e600, {c.player, kBlock});
    EXPECT_EQ(lhu(copy), c.car_word) << c.car;
    EXPECT_EQ(lbu(copy + 95), c.marker) << c.car;
    EXPECT_EQ(lbu(copy + 92), 6u);
    EXPECT_EQ(lbu(copy + 93), 1u);
    EXPECT_EQ(lbu(copy + 94), c.option);
    EXPECT_EQ(lhu(c.player == 0 ? kModel0 : kModel1), c.car);
  }
}

TEST_F(TamainEntryBuildTest, AMissingCodeGivesRecordZeroOfTheSection) {
  EXPECT_EQ(guest_call(tamain_8001e580, {1, kBlock, 1}).v0, setup_record(1, 1));  // BRAVO
  EXPECT_EQ(guest_call(tamain_8001e580, {4, kBlock, 1}).v0, setup_record(1, 0));  // DELTA: none
  EXPECT_EQ(guest_call(tamain_8001e580, {0, kBlock, 2}).v0, setup_record(2, 0));
}

// The model cell of a stored car: the catalogue code's model, its "r"
// variant with a variant part when the car code table has it, the plain
// model when it has not, -1 for a code not in the table.
TEST_F(TamainEntryBuildTest, AStoredCarRacesItsModelOrItsVariant) {
  constexpr uint32_t kRecord = 0x80130000;
  struct Case {
    uint16_t car, variant;
    uint32_t model;
  };
  const Case cases[] = {{3, 0, 2}, {3, 1, 3}, {5, 1, 4}, {0x4005, 0, 4}, {4, 0, 0xFFFF}, {1, 9, 0}};
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 96; ++i) sb(kRecord + i, 0x40 + i);
    sh(kRecord, c.car);
    sh(kRecord + 34, c.variant);
    sh(kModel1, 0x7777);
    guest_call(tamain_8001e810, {1, kRecord, kBlock});
    EXPECT_EQ(get_bytes(kCopy1, 96), get_bytes(kRecord, 96));
    EXPECT_EQ(lhu(kModel1), c.model) << c.car << " variant " << c.variant;
  }
}

// The opponents' blocks 1-5 from the pick list's cars, colour bits aside.
TEST_F(TamainEntryBuildTest, TheOpponentsBlocksComeFromThePickListsCars) {
  const uint16_t picks[5] = {0x0401, 0xFE00, 0x0005, 0x0201, 0x1e00};  // BRAVO, ALPHA, ECHOS, BRAVO, ALPHA
  for (uint32_t k = 0; k < 5; ++k) sh(kPicks + 2 * k, picks[k]);
  const uint32_t want[5] = {setup_record(1, 1), setup_record(1, 2), setup_record(1, 0), setup_record(1, 1),
                            setup_record(1, 2)};
  StandIn params(TA_SLOT(tamain_8006bab4));
  guest_call(tamain_8001e8dc_orig, {kBlock, 1});
  ASSERT_EQ(params.calls().size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(params.calls()[i][0], kParams + 386 * (i + 1));
    EXPECT_EQ(params.calls()[i][1], want[i]) << i;
    EXPECT_EQ(params.calls()[i][2], kBlock);
  }
}

// The three stubs run their hooks only with both preservation modes off.
TEST_F(TamainEntryBuildTest, TheStubsReachTheirHooksOnlyOutsideThePreservationModes) {
  StandIn params(TA_SLOT(tamain_8006bab4)), clear(TA_SLOT(tamain_8001efac)), seed(TA_SLOT(tamain_8006c294));
  StandIn fill(TA_SLOT(tamain_8001f0dc)), colours(TA_SLOT(tamain_8001f3d0)), out(TA_SLOT(tamain_8001f564));
  StandIn index(TA_SLOT(tamain_8006b808)), count(TA_SLOT(tamain_8006c2cc), 1), step(TA_SLOT(tamain_8006c2fc));
  sh(0x800c4c8a, 100);  // the prize body returns at once on a full garage
  const int saved = g_original_game;
  std::vector<uint8_t> picks[3];
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    car_table_reset();
    std::remove(car_table_path().c_str());
    const size_t bodies = params.calls().size() + clear.calls().size();
    guest_call(tamain_8001e8dc, {kBlock, 1});
    for (uint32_t k = 0; k < 6; ++k) sh(kPicks + 2 * k, 0x0100 + k);
    guest_call(tamain_8001f5c8, {0x80130000, 5, 0, 0});
    picks[mode] = get_bytes(kPicks, 12);
    EXPECT_EQ(guest_call(tamain_8001ee20, {0x80130000}).v0, 0u);
    EXPECT_EQ(params.calls().size() + clear.calls().size(), bodies + 6) << "every body runs, mode " << mode;
    // The opponents' hook builds the car table in the enhanced game only;
    // outside a custom race the pick list is the game's.
    EXPECT_EQ(g_cars.size(), mode == 0 ? 344u : 0u) << "mode " << mode;
    EXPECT_EQ(picks[mode], picks[0]) << "mode " << mode;
    // The prize car's hook keeps no code from a call that added none.
    EXPECT_EQ(g_prize_car, "") << "mode " << mode;
  }
  g_original_game = saved;
}

// The accessors: a section's first record and count, catalogue car 1's
// name; the course mark.
TEST_F(TamainEntryBuildTest, TheAccessorsReachTheBlockInTheLoadArea) {
  const car_data_test::Layout l = entry_kit::put_car_data(catalogue(), {{}, {{{1, 0}, {2, 0}, {3, 0}}}});
  EXPECT_EQ(guest_call(tamain_8001eb94, {1}).v0, kBlock + l.section[1] + 24);
  EXPECT_EQ(guest_call(tamain_8001ebc4, {1}).v0, 3u);
  EXPECT_EQ(guest_call(tamain_8001ebc4, {13}).v0, 18u);
  // A name list text: its length byte, then its letters.
  auto name = [](uint32_t at) {
    const std::vector<uint8_t> b = get_bytes(at, lbu(at - 1));
    return std::string(b.begin(), b.end());
  };
  EXPECT_EQ(name(guest_call(tamain_8001eb3c, {1}).v0), entry_kit::car_name("ALPHA"));
  EXPECT_EQ(name(guest_call(tamain_8001eb3c, {18}).v0), entry_kit::car_name("BRAVO"));
  sw(0x8008f76c, 5);
  guest_call(tamain_80024d08);
  EXPECT_EQ(lw(0x8008f76c), 0xFFFFFFFFu);
}

}  // namespace
