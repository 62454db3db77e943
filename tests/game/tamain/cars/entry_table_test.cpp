// The race entry table by race kind: the opponents from the pick list on
// slots 0-4, the player cars and the stored second car, the player's start
// slot taken alone, and the model set-up's parameters. Pick lists, copies
// and cells are synthetic.
#include "entry_table_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <vector>

namespace {

constexpr uint32_t kEntries = 0x800b66a0, kPicks = 0x800b6680, kModels = 0x800b63f4;
constexpr uint32_t kSlot0 = 0x800b6400, kSlot1 = 0x800b6403, kKind = 0x800cb825;
constexpr uint32_t kCopy0 = 0x800bb7c0, kCopy1 = 0x800bb820;
constexpr uint32_t kStoredModel = 0x800cde04, kStoredCar = 0x800cde08;

uint32_t entry(uint32_t i) { return kEntries + 76 * i; }

struct Row {
  uint32_t model, colour, slot;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Row& r) {
  return o << "{" << r.model << ", " << r.colour << ", " << r.slot << "}";
}

class TamainEntryTableTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // Opponents: cars 0x101 ... 0x105, colours 1 ... 5.
    for (uint32_t k = 0; k < 6; ++k) sh(kPicks + 2 * k, (k + 1) << 9 | (0x101 + k));
    sh(kModels, 0x40);
    sh(kModels + 2, 0x41);
    // The colour is the word's top four bits: 0xA012 >> 12 = 10.
    sh(kCopy0, 0xA012);  // colour 10
    sh(kCopy1, 0xB013);  // colour 11
    sb(kSlot0, 2);
    sb(kSlot1, 4);
    sh(kStoredModel, 0x42);
    for (uint32_t i = 0; i < 96; ++i) sb(kStoredCar + i, 0x60 + i);
    // Written after the byte pattern, which would otherwise overwrite the colour.
    sh(kStoredCar, 0xC014);  // colour 12
    // The non-zero fill lets build() see whether bytes 4 to 75 of each entry were really cleared.
    for (uint32_t i = 0; i < 6 * 76; ++i) sb(kEntries + i, 0xEE);
  }
  std::vector<Row> rows() const {
    std::vector<Row> out;
    for (uint32_t i = 0; i < 6; ++i) out.push_back({lhu(entry(i)), lbu(entry(i) + 2), lbu(entry(i) + 3)});
    return out;
  }
  void build(uint8_t kind) {
    sb(kKind, kind);
    StandIn archive(TA_SLOT(tamain_8006c398), 0x8012abcd);
    StandIn params(TA_SLOT(tamain_8006c3bc));
    guest_call(tamain_8001fbac);
    // A failed ASSERT leaves build() only, so the calling test still goes on to compare its rows.
    ASSERT_EQ(params.calls().size(), 1u);
    const auto& c = params.calls()[0];
    EXPECT_EQ(c[0], 0x8012abcdu);
    EXPECT_EQ(c[1], 0x8008b968u);
    EXPECT_EQ(c[2], 0x8008b974u);
    EXPECT_EQ(c[3], 6u);
    EXPECT_EQ(c[4], 14u);
    // Nothing past +3 is left of what the entries held.
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(get_bytes(entry(i) + 4, 72), std::vector<uint8_t>(72, 0)) << i;
  }
};

TEST_F(TamainEntryTableTest, ASingleRaceGivesThePlayerItsSlotAlone) {
  build(0);
  // Pick k becomes entry k + 1. The opponents fill the slots in order but step over the player's
  // slot 2, giving 0, 1, 3, 4, 5.
  const std::vector<Row> want = {{0x40, 10, 2},  {0x101, 1, 0}, {0x102, 2, 1},
                                 {0x103, 3, 3},  {0x104, 4, 4}, {0x105, 5, 5}};
  EXPECT_EQ(rows(), want);
}

TEST_F(TamainEntryTableTest, ATwoPlayerRaceTakesTheSecondPlayerAsEntryOne) {
  build(2);
  // Entry 1 is the second player, so the first pick, 0x101, drops out. The other opponents keep
  // slot n - 1 for entry n; the players' slots 2 and 4 are not stepped over here.
  const std::vector<Row> want = {{0x40, 10, 2},  {0x41, 11, 4},  {0x102, 2, 1},
                                 {0x103, 3, 2},  {0x104, 4, 3}, {0x105, 5, 4}};
  EXPECT_EQ(rows(), want);
}

TEST_F(TamainEntryTableTest, ATimeTrialRacesTheStoredCarOnSlotZero) {
  build(1);
  // Colour 12 comes from the stored car's word 0xC014, not from the 0xB013 that SetUp put in the
  // second copy: the stored car replaces that copy.
  const std::vector<Row> want = {{0x40, 10, 2},  {0x42, 12, 0},  {0x102, 2, 1},
                                 {0x103, 3, 2},  {0x104, 4, 3}, {0x105, 5, 4}};
  EXPECT_EQ(rows(), want);
  EXPECT_EQ(get_bytes(kCopy1, 96), get_bytes(kStoredCar, 96));
}

// Entries 1 to 5 begin on slots 0 to 4, and those at or past k move up by one. With k = 3, slots 3
// and 4 become 4 and 5; 5 and 6 move none, and -1 moves all five, as 0 does.
TEST_F(TamainEntryTableTest, TheStartSlotsMoveFromThePlayersOn) {
  struct Case {
    int8_t k;
    uint32_t slots[5];
  };
  const Case cases[] = {{5, {0, 1, 2, 3, 4}}, {6, {0, 1, 2, 3, 4}}, {-1, {1, 2, 3, 4, 5}},
                        {0, {1, 2, 3, 4, 5}}, {3, {0, 1, 2, 4, 5}}};
  for (const Case& c : cases) {
    // Lays the entries afresh for each case, since the slots moved by the case before would
    // otherwise be the starting point.
    guest_call(tamain_8001fb40);
    guest_call(tamain_8001fa18, {uint32_t(int32_t(c.k))});
    for (uint32_t i = 1; i < 6; ++i) EXPECT_EQ(lbu(entry(i) + 3), c.slots[i - 1]) << int(c.k) << " entry " << i;
  }
}

TEST_F(TamainEntryTableTest, APickEntrySplitsIntoModelAndColour) {
  // The low nine bits are the model and the seven above them the colour: 0x0723 = 3 x 512 + 0x123.
  // The all-ones pick shows both fields at their full width.
  sh(kPicks, 0x0723);
  sh(kPicks + 8, 0xFFFF);
  guest_call(tamain_8001fb40);
  EXPECT_EQ(lhu(entry(1)), 0x123u);
  EXPECT_EQ(lbu(entry(1) + 2), 3u);
  EXPECT_EQ(lhu(entry(5)), 0x1FFu);
  EXPECT_EQ(lbu(entry(5) + 2), 0x7Fu);
}

}  // namespace
