// The career's cars: the garage car table (add, remove, owned parts), the
// dealer, used-car, garage and trade-save lists, the queries on the car data
// block, the list windows and the list pick, on the kit's synthetic car data
// block, game data file, used-car table and executable tables
// (career_cars_kit.h), with tamenu's real heap, string and look-up copies.
// The screens around them (sound, page openers, 3D view, list renderer,
// assembly and performance) stand in; their end-to-end run is
// career_cars_e2e_test.cpp's.
#include "career_cars_test.routines.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race_pages.h"
#include "host/host_headless.h"
#include "host/runtime_links.h"
#include "game/tamenu/pages/page_script.h"
#include "runtime/hooks.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "runtime/sio.h"
#include "tests/kit/ta_page_kit.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

using namespace career_cars_test;
using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// The career state's cells at their guest addresses.
constexpr uint32_t kDay = 0x8009b8f8, kCar = 0x8009b908, kCount = 0x8009b90a;
constexpr uint32_t kPurchases = 0x8009b90c, kGarage = 0x8009ba9c, kOwned = 0x8009e01c;
constexpr uint32_t kOwnedBytes = 1061;
uint32_t slot(uint32_t i) { return kGarage + 96 * i; }
uint32_t paid(uint32_t i) { return lw(kPurchases + 4 * i); }

// The lists and the pick's cells.
constexpr uint32_t kList = 0x8007dae0, kList2 = 0x8007daf0, kFetched = 0x8007db00;
constexpr uint32_t kUsedTableCell = 0x800805fc, kBlockCell = 0x800805f8, kTradeCell = 0x80080670;
constexpr uint32_t kPageId = 0x800a7854, kPagePrev = 0x800a7850, kHandler = 0x800a7844;
constexpr uint32_t kNode = 0x8010f000;  // a list node of the tests' own

// A node as the dealer list makes it.
void put_node(uint32_t at, uint32_t car, uint32_t price, uint32_t colour = 0) {
  for (uint32_t i = 0; i < 24; i += 4) sw(at + i, 0);
  sh(at + 10, car);
  sw(at + 12, catalogue_record(car));
  sw(at + 16, price);
  sb(at + 20, colour);
}

struct Node {
  uint32_t kind, car, record, price, colour, no_price;
  bool operator==(const Node&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Node& n) {
  return o << "{kind " << n.kind << " car " << n.car << " rec " << std::hex << n.record << std::dec << " price "
           << n.price << " colour " << n.colour << " no-price " << n.no_price << "}";
}
// The car list's nodes, checking the links both ways and the count.
std::vector<Node> nodes(uint32_t list = kList) {
  std::vector<Node> out;
  uint32_t prev = 0, n = lw(list);
  for (; n != 0 && out.size() < 1000; prev = n, n = lw(n + 4)) {
    EXPECT_EQ(lw(n), prev);
    EXPECT_EQ(lbu(n + 8), 0u);
    out.push_back({lbu(n + 9), lhu(n + 10), lw(n + 12), lw(n + 16), lbu(n + 20), lbu(n + 21)});
  }
  EXPECT_EQ(lw(list + 4), prev);
  EXPECT_EQ(lw(list + 8), out.size());
  return out;
}
Node new_car(uint32_t kind, uint32_t car) {
  return {kind, car, catalogue_record(car), 0, 0, uint32_t(kPriceOf[car] == 0)};
}

class CareerCarsTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    guest_call(tamenu_8004522c, {kHeap, kHeapBytes});
    plant_car_world();
    sw(kTradeCell, kTrade);
    sw(kDay, 1);
    sh(kCount, 0);
    sh(kCar, 0xFFFF);
    for (uint32_t i = 0; i < kOwnedBytes; ++i) sb(kOwned + i, 0);
    for (uint32_t i = 0; i < 16; i += 4) sw(kList + i, 0), sw(kList2 + i, 0);
    g_original_game = 0;
  }
  void TearDown() override {
    g_original_game = 0;
    TamenuCareerTest::TearDown();
  }
  // Garage car i with a pattern of its own, a car number and a price paid.
  void put_garage_car(uint32_t i, uint16_t word, uint32_t price) {
    for (uint32_t b = 0; b < 96; ++b) sb(slot(i) + b, uint8_t(i * 7 + b));
    sh(slot(i), word);
    sw(kPurchases + 4 * i, price);
  }
  Bytes career() const { return get_bytes(0x8009b8f0, 27560); }
};

// --- The garage car table

TEST_F(CareerCarsTest, AddDeliversTheDefaultSetUpInTheColourAndKeepsThePrice) {
  for (uint32_t i = 0; i < 3; ++i) put_garage_car(i, uint16_t(i), 100 + i);
  put_garage_car(4, 0x4444, 7);  // the slot after the new one
  sh(kCount, 3);
  sh(slot(3), 0xAAAA);
  const Bytes after = get_bytes(slot(4), 96);
  put_node(kNode, 0, 0);  // car 0, new: default entry 1
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 2}).v0, 0u);
  EXPECT_EQ(lhu(kCount), 4u);
  EXPECT_EQ(lhu(kCar), 0xFFFFu);  // the car in use stays
  Bytes want = get_bytes(section_at(0) + 24 + 108 * 1, 96);
  want[0] = 0x00, want[1] = 0x20;  // car 0 (1 delivered, one lower), colour 2
  EXPECT_EQ(get_bytes(slot(3), 96), want);
  EXPECT_EQ(get_bytes(slot(4), 96), after);  // exactly 96 bytes written
  EXPECT_EQ(paid(3), kPriceOf[0]);           // a new car: the catalogue's price
  EXPECT_EQ(owned_parts(), (std::vector<std::pair<uint32_t, uint32_t>>{{17, 3}, {30, 2}}));
  put_node(kNode, 2, 4567000);  // a used race car keeps its price
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 0}).v0, 0u);
  EXPECT_EQ(lhu(slot(4)), 2u);  // entry 2: car word 3
  EXPECT_EQ(paid(4), 4567000u);
}

TEST_F(CareerCarsTest, ACarWithoutADefaultEntryGetsEntryZero) {
  put_node(kNode, 3, 0);  // "snrbr": no entry, nor as "snnbn"
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 5}).v0, 0u);
  EXPECT_EQ(lhu(slot(0)), 0x5011u);  // 0x0012 delivered: 0x11 in colour 5
  EXPECT_EQ(lbu(slot(0) + 50), 0xC0u);
  // part 8 of section 15: bit 7 of its first byte; part 9 of section 16: bit 0 of its second
  EXPECT_EQ(lbu(kOwned + owned_offset(15)), 0x80u);
  EXPECT_EQ(lbu(kOwned + owned_offset(16) + 1), 0x01u);
  EXPECT_EQ(owned_parts(), (std::vector<std::pair<uint32_t, uint32_t>>{{15, 8}, {16, 9}}));
  const Bytes before = career();
  guest_call(tamenu_8001550c, {slot(0)});  // marking again changes nothing
  EXPECT_EQ(career(), before);
}

TEST_F(CareerCarsTest, AFullGarageTakesNoCar) {
  for (uint32_t i = 0; i < 99; ++i) put_garage_car(i, uint16_t(i % 6), i);
  sh(kCount, 99);
  put_node(kNode, 0, 0);
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 1}).v0, 0u);
  EXPECT_EQ(lhu(kCount), 100u);
  EXPECT_EQ(lhu(slot(99)), 0x1000u);
  const Bytes before = career();
  put_node(kNode, 5, 0);
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 1}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(career(), before);
  sh(kCount, 32767);  // a damaged count: no slot past the garage
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 1}).v0, 0xFFFFFFFFu);
}

TEST_F(CareerCarsTest, ANegativeCarCountIsAnEmptyGarageForTheAdd) {
  const Bytes purchases_before = get_bytes(kPurchases, 400);
  sh(kCount, 0xFFFF);
  put_node(kNode, 0, 0);
  const Bytes before = career();
  EXPECT_EQ(guest_call(tamenu_80011928, {kNode, 1}).v0, 0u);
  EXPECT_EQ(lhu(kCount), 1u);
  EXPECT_EQ(lhu(slot(0)), 0x1000u);
  EXPECT_EQ(paid(0), kPriceOf[0]);
  // Only the count, slot 0, its price and its owned parts changed.
  const Bytes after = career();
  for (uint32_t i = 0; i < after.size(); ++i) {
    const uint32_t a = 0x8009b8f0 + i;
    const bool allowed = (a >= kCount && a < kCount + 2) || (a >= kPurchases && a < kPurchases + 4) ||
                         (a >= slot(0) && a < slot(1)) || (a >= kOwned && a < kOwned + kOwnedBytes);
    if (!allowed) { ASSERT_EQ(after[i], before[i]) << std::hex << a; }
  }
  EXPECT_EQ(get_bytes(kPurchases + 4, 396), Bytes(purchases_before.begin() + 4, purchases_before.end()));
}

TEST_F(CareerCarsTest, RemoveMovesTheLaterCarsDown) {
  for (uint32_t i = 0; i < 3; ++i) put_garage_car(i, uint16_t(i + 1), 1000 * (i + 1));
  sh(kCount, 3);
  const Bytes car1 = get_bytes(slot(1), 96), car2 = get_bytes(slot(2), 96);
  EXPECT_EQ(guest_call(tamenu_80011aac, {0}).v0, 0u);
  EXPECT_EQ(lhu(kCount), 2u);
  EXPECT_EQ(get_bytes(slot(0), 96), car1);
  EXPECT_EQ(get_bytes(slot(1), 96), car2);
  EXPECT_EQ(get_bytes(slot(2), 96), car2);  // out of use, its bytes kept
  EXPECT_EQ(paid(0), 2000u);
  EXPECT_EQ(paid(1), 3000u);
  EXPECT_EQ(guest_call(tamenu_80011aac, {1}).v0, 0u);  // the last car only
  EXPECT_EQ(lhu(kCount), 1u);
  EXPECT_EQ(get_bytes(slot(0), 96), car1);
}

TEST_F(CareerCarsTest, RemoveRefusesAnIndexThatNamesNoCar) {
  EXPECT_EQ(guest_call(tamenu_80011aac, {0}).v0, 0xFFFFFFFFu);  // empty
  EXPECT_EQ(lhu(kCount), 0u);
  for (uint32_t i = 0; i < 3; ++i) put_garage_car(i, uint16_t(i), i);
  sh(kCount, 3);
  const Bytes before = career();
  for (uint32_t i : {0xFFFFFFFFu, 3u, 0x80000000u}) {
    EXPECT_EQ(guest_call(tamenu_80011aac, {i}).v0, 0xFFFFFFFFu) << i;
    EXPECT_EQ(career(), before) << i;
  }
  // A damaged count: the walk stays inside the 100 slots.
  for (uint32_t i = 0; i < 100; ++i) put_garage_car(i, uint16_t(i), i);
  sh(kCount, 32767);
  const Bytes owned = get_bytes(kOwned, kOwnedBytes);
  EXPECT_EQ(guest_call(tamenu_80011aac, {98}).v0, 0u);
  EXPECT_EQ(lhu(kCount), 99u);
  EXPECT_EQ(get_bytes(kOwned, kOwnedBytes), owned);
  EXPECT_EQ(guest_call(tamenu_80011aac, {150}).v0, 0xFFFFFFFFu);
}

TEST_F(CareerCarsTest, APartNumberWithoutABitInTheAreaIsLeftOut) {
  for (uint32_t b = 0; b < 96; ++b) sb(slot(0) + b, 0);
  sh(slot(0) + 42, 60000);  // section 34: far past the area
  sh(slot(0) + 4, 1);
  const int logged = log_lines_with("no owned-parts bit");
  guest_call(tamenu_8001550c, {slot(0)});
  EXPECT_EQ(owned_parts(), (std::vector<std::pair<uint32_t, uint32_t>>{{15, 1}}));
  EXPECT_EQ(log_lines_with("no owned-parts bit"), logged + 1);
}

// --- The car lists

TEST_F(CareerCarsTest, AppendLinksBothWaysAndFreeEmptiesTheList) {
  sw(kList + 12, 0x12345678);
  guest_call(tamenu_80010ca8, {kList});  // an empty list: only cleared
  EXPECT_EQ(get_bytes(kList, 16), Bytes(16, 0));
  uint32_t a = guest_call(tamenu_80010d48).v0, b = guest_call(tamenu_80010d48).v0;
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(get_bytes(a, 24), Bytes(24, 0));
  guest_call(tamenu_80010cfc, {kList, a});
  EXPECT_EQ(lw(kList), a);
  EXPECT_EQ(lw(kList + 4), a);
  EXPECT_EQ(lw(a), 0u);
  guest_call(tamenu_80010cfc, {kList, b});
  EXPECT_EQ(lw(kList), a);
  EXPECT_EQ(lw(kList + 4), b);
  EXPECT_EQ(lw(kList + 8), 2u);
  EXPECT_EQ(lw(a + 4), b);
  EXPECT_EQ(lw(b), a);
  guest_call(tamenu_80010ca8, {kList});
  EXPECT_EQ(get_bytes(kList, 16), Bytes(16, 0));
  EXPECT_EQ(guest_call(tamenu_80010d48).v0, a);  // both blocks free again: the first fits first
}

TEST_F(CareerCarsTest, TheSetUpClearsAndThePageStartFreesBothLists) {
  for (uint32_t i = 0; i < 16; i += 4) sw(kList + i, 0x11111111), sw(kList2 + i, 0x22222222);
  guest_call(tamenu_80011808);
  EXPECT_EQ(get_bytes(kList, 32), Bytes(32, 0));
  guest_call(tamenu_80011be8, {'s', 0});
  guest_call(tamenu_80010cfc, {kList2, guest_call(tamenu_80010d48).v0});
  EXPECT_EQ(lw(kList + 8), 2u);
  guest_call(tamenu_800118d0);
  EXPECT_EQ(get_bytes(kList, 32), Bytes(32, 0));
}

TEST_F(CareerCarsTest, TheOfferChangesEveryTenDaysInASixHundredDayCycle) {
  const struct {
    int32_t day;
    uint32_t period;
  } cases[] = {{1, 0}, {9, 0}, {10, 1}, {599, 59}, {600, 0}, {615, 1}, {1234, 3}};
  for (const auto& c : cases) {
    sw(kDay, uint32_t(c.day));
    EXPECT_EQ(guest_call(tamenu_8001179c).v0, c.period) << c.day;
  }
}

TEST_F(CareerCarsTest, CatalogueListsByKind) {
  const struct {
    uint32_t maker, kind;
    std::vector<Node> want;
  } cases[] = {
      {'s', 0, {new_car(0, 0), new_car(0, 1)}},  // 'n' with the flag 0 only
      {'s', 1, {new_car(1, 2)}},                 // 'r' with the flag 1 only
      {'s', 5, {new_car(5, 0), new_car(5, 1)}},  // any other kind: new cars marked with it
      {'t', 4, {new_car(4, 5)}},
      {'t', 1, {}},
      {uint32_t(int32_t(int8_t(0xF3))), 0, {}},  // a signed letter
  };
  for (const auto& c : cases) {
    guest_call(tamenu_80011be8, {c.maker, c.kind});
    EXPECT_EQ(nodes(), c.want) << char(c.maker) << " kind " << c.kind;
  }
  EXPECT_EQ(new_car(0, 1).no_price, 1u);
  // A car the dealers do not list ('1'), or that the game data file does not know.
  sb(catalogue_record(0) + 416, '1');
  put_str(kCodes + 32 + 6 * code_index(1), "xxxxx");
  guest_call(tamenu_80011be8, {'s', 0});
  EXPECT_EQ(nodes(), std::vector<Node>{});
}

TEST_F(CareerCarsTest, UsedCarsOfTheMakersSubListInThePeriod) {
  sw(kDay, 615);  // period 1
  // 's' reads sub-list 2, 'z' and 't' sub-list 0
  plant_offers(1, {{{{7, 5, 'c'}}, {{9, 3, 'a'}}, {{0, 0, 'b'}, {45, 2, 'a'}, {30, 1, 'Z'}, {12, 3, 0}}}});
  plant_offers(0, {{{}, {}, {{99, 0, 'a'}}}});  // another period's offers
  guest_call(tamenu_80011be8, {'s', 3});
  const Node want[] = {{3, 0, catalogue_record(0), 0, 'b', 1},  // price 0: marked
                       {3, 1, catalogue_record(1), 30000, 'Z', 0},
                       {3, 3, catalogue_record(3), 12000, 0, 0}};  // the race car 2 left out
  EXPECT_EQ(nodes(), std::vector<Node>(std::begin(want), std::end(want)));
  EXPECT_EQ(lw(kUsedTableCell), kArchive + 0x100);
  for (uint32_t letter : {uint32_t('z'), uint32_t('t'), 0xFFFFFFE1u}) {
    guest_call(tamenu_80011be8, {letter, 3});
    EXPECT_EQ(nodes(), (std::vector<Node>{{3, 5, catalogue_record(5), 7000, 'c', 0}})) << letter;
  }
}

TEST_F(CareerCarsTest, TheLetterTableRanksItsCases) {
  // Three sub-lists of 1, 2 and 0 entries, then a fourth of 1.
  const uint32_t block = 0x8010e000;
  const uint32_t words[] = {1, 0xAAAA, 2, 0xBBBB, 0xCCCC, 0, 1, 0xDDDD};
  for (uint32_t i = 0; i < 8; ++i) sw(block + 4 * i, words[i]);
  const struct {
    uint32_t letter, at;
  } cases[] = {{'b', block}, {'e', block + 8}, {'g', block + 20}, {'c', block + 24}, {'z', block}, {'`', block}};
  for (const auto& c : cases) EXPECT_EQ(guest_call(tamenu_8001291c, {c.letter, block}).v0, c.at) << char(c.letter);
  // A table of seven cases: logged, and the seventh reads sub-list 0.
  sw(kLetterTable + 4 * ('e' - 'a'), 0x80010fe8);
  const int logged = log_lines_with("holds 7 cases");
  EXPECT_EQ(guest_call(tamenu_8001291c, {'e', block}).v0, block);
  EXPECT_EQ(guest_call(tamenu_8001291c, {'c', block}).v0, block + 24);
  EXPECT_EQ(log_lines_with("holds 7 cases"), logged + 1);
}

TEST_F(CareerCarsTest, GarageListsFollowTheGarage) {
  guest_call(tamenu_80011be8, {'q', 2});
  EXPECT_EQ(nodes(), std::vector<Node>{});
  put_garage_car(0, 0x3004, 1);
  put_garage_car(1, 0x0002, 1);
  sh(kCount, 2);
  guest_call(tamenu_80011be8, {'q', 2});
  EXPECT_EQ(nodes(), (std::vector<Node>{{2, 0, catalogue_record(4), 0, 0, 0}, {2, 1, catalogue_record(2), 0, 0, 0}}));
}

TEST_F(CareerCarsTest, TheTradeSavesCountIsTakenAtMostAsAHundred) {
  for (uint32_t i = 0; i < 100; ++i) sh(kTrade + 940 + 96 * i, i % 6);
  const struct {
    uint16_t count;
    size_t nodes;
  } cases[] = {{3, 3}, {32767, 100}, {0xFFFF, 0}, {100, 100}};
  for (const auto& c : cases) {
    sh(kTrade + 538, c.count);
    guest_call(tamenu_80011c54);
    std::vector<Node> got = nodes();
    ASSERT_EQ(got.size(), c.nodes) << c.count;
    for (uint32_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], (Node{2, i, catalogue_record(i % 6), 0, 0, 0}));
  }
  sh(kTrade + 538, 0xFFFF);
  EXPECT_EQ(guest_call(tamenu_80014034).v0, 0xFFFFFFFFu);
  EXPECT_EQ(guest_call(tamenu_8001404c, {3}).v0, kTrade + 940 + 288);
}

TEST_F(CareerCarsTest, TheFetchCopiesOneNode) {
  guest_call(tamenu_80011be8, {'s', 0});
  for (uint32_t i = 0; i < 24; ++i) sb(kFetched + i, 0xEE);
  EXPECT_EQ(guest_call(tamenu_800116c8, {kList, 0}).v0, kFetched);
  EXPECT_EQ(get_bytes(kFetched, 24), get_bytes(lw(kList), 24));
  EXPECT_EQ(guest_call(tamenu_800116c8, {kList, 1}).v0, kFetched);
  EXPECT_EQ(lhu(kFetched + 10), 1u);
  const Bytes kept = get_bytes(kFetched, 24);
  EXPECT_EQ(guest_call(tamenu_800116c8, {kList, 2}).v0, 0u);
  EXPECT_EQ(get_bytes(kFetched, 24), kept);
  EXPECT_EQ(guest_call(tamenu_800116c8, {kList2, 0}).v0, 0u);  // empty
}

TEST_F(CareerCarsTest, ABuildThatRunsOutOfHeapKeepsWhatItMade) {
  for (uint32_t i = 0; i < 100; ++i) put_garage_car(i, uint16_t(i % 6), 0);
  sh(kCount, 100);
  guest_call(tamenu_8004522c, {kHeap, 40 * 5});  // room for a few nodes
  const int logged = log_lines_with("no heap room for a node");
  guest_call(tamenu_80011be8, {'s', 2});
  std::vector<Node> got = nodes();
  EXPECT_GT(got.size(), 0u);
  EXPECT_LT(got.size(), 100u);
  EXPECT_EQ(log_lines_with("no heap room for a node"), logged + 1);
}

TEST_F(CareerCarsTest, TheCellAccessors) {
  EXPECT_EQ(guest_call(tamenu_8001173c).v0, kList);
  EXPECT_EQ(guest_call(tamenu_80012a28).v0, kBlock);
  EXPECT_EQ(guest_call(tamenu_80012a04, {13}).v0, catalogue_record(0) - 24);
  sw(kUsedTableCell, 0);
  EXPECT_EQ(guest_call(tamenu_800128b0).v0, kArchive + 0x100);
  EXPECT_EQ(lw(kUsedTableCell), kArchive + 0x100);
  EXPECT_EQ(guest_call(tamenu_80012900, {3}).v0, kArchive + 0x100 + 0x200 + 0x300);
  guest_call(tamenu_80012898);
  EXPECT_EQ(lw(kBlockCell), 0u);
  EXPECT_EQ(lw(kUsedTableCell), 0u);
}

// --- The car data queries

TEST_F(CareerCarsTest, TheCodeSearchGivesTheFirstMatchOrZero) {
  EXPECT_EQ(guest_call(tamenu_80012a58, {kNode}).v0, 0u) << "empty string";
  put_str(kNode, "tnaan");
  EXPECT_EQ(guest_call(tamenu_80012a58, {kNode}).v0, 5u);
  put_str(kNode, "qqqqq");
  EXPECT_EQ(guest_call(tamenu_80012a58, {kNode}).v0, 0u);
  put_str(catalogue_record(2), "dupes");
  put_str(catalogue_record(4), "dupes");
  put_str(kNode, "dupes");
  EXPECT_EQ(guest_call(tamenu_80012a58, {kNode}).v0, 2u);
  EXPECT_EQ(guest_call(tamenu_80012b18, {0xF003}).v0, catalogue_record(3));  // bits 0-11
}

TEST_F(CareerCarsTest, TheTuningTestSeesOnlyThePartFields) {
  for (uint32_t b = 0; b < 96; ++b) sb(slot(0) + b, 0);
  sh(slot(0), 0xFFFF);
  EXPECT_EQ(guest_call(tamenu_80012b68, {slot(0)}).v0, 0u);
  sh(slot(0) + 12, 5);
  for (uint32_t b = 46; b < 96; ++b) sb(slot(0) + b, 0x55);
  EXPECT_EQ(guest_call(tamenu_80012b68, {slot(0)}).v0, 0u);
  sh(slot(0) + 42, 1);
  EXPECT_EQ(guest_call(tamenu_80012b68, {slot(0)}).v0, 1u);
}

TEST_F(CareerCarsTest, EntryRules) {
  const uint32_t g = slot(0);
  auto test = [&](uint32_t car, uint32_t kind, uint32_t value, uint32_t modified = 0) {
    for (uint32_t b = 0; b < 96; ++b) sb(g + b, 0);
    sh(g, 0x7000 | car);
    sh(g + 34, modified);
    return guest_call(tamenu_80012cac, {g, kind, value}).v0;
  };
  put_str(catalogue_record(0), "cabcn");
  put_str(catalogue_record(1), "dabcn");
  put_str(catalogue_record(3), "labcn");
  put_str(catalogue_record(4), "vabcn");
  const struct {
    uint32_t car, kind, value, modified, passes;
  } cases[] = {
      {0, 0, 1, 0, 1}, {1, 0, 1, 0, 1}, {5, 0, 1, 0, 0},  // group 1: c, d pass, t fails
      {5, 0, 0, 0, 1}, {2, 0, 0, 0, 1}, {0, 0, 0, 0, 0},  // group 0: t, s
      {3, 0, 2, 0, 1}, {4, 0, 2, 0, 1}, {5, 0, 2, 0, 0},  // group 2: l, v
      {0, 0, 3, 0, 0}, {5, 0, 3, 0, 0},                   // group 3: none
      {4, 1, 1, 0, 1}, {4, 1, 2, 0, 0}, {2, 1, 2, 0, 1},  // drivetrain: car i's is i % 3
      {5, 2, 0, 0, 0}, {5, 2, 0, 7, 1},                   // the garage record's modification
      {2, 3, 0, 0, 1}, {3, 3, 0, 0, 0},                   // race car
      {5, 4, 0, 0, 1}, {2, 4, 0, 0, 0},                   // lightweight: "snrbr" (now "labcn"), "tnaan"
      {5, 5, 0, 7, 0}, {2, 0xFFFFFFFF, 0, 7, 0},          // no kind 5 nor -1
  };
  for (const auto& c : cases)
    EXPECT_EQ(test(c.car, c.kind, c.value, c.modified), c.passes)
        << "car " << c.car << " kind " << c.kind << " value " << c.value;
  put_str(catalogue_record(3), "snrbr");
  EXPECT_EQ(test(3, 4, 0), 1u);
  // A table word naming no test's code is jumped to.
  StandIn other(0x80012e40, 9);
  sw(kRuleTable + 8, 0x80012e40);
  EXPECT_EQ(test(1, 2, 0), 9u);
  EXPECT_EQ(other.calls().size(), 1u);
}

TEST_F(CareerCarsTest, TheMakerTestTakesTheNumbersOneToTen) {
  const char letters[] = "tnasmhlcvd";
  for (uint32_t m = 0; m <= 11; ++m)
    for (uint32_t i = 0; i < 10; ++i) {
      std::string code = std::string(1, letters[i]) + "xxxn";
      put_str(catalogue_record(1), code);
      sh(slot(0), 1);
      EXPECT_EQ(guest_call(tamenu_80013954, {slot(0), m}).v0, uint32_t(m == i + 1)) << m << " " << code;
    }
}

TEST_F(CareerCarsTest, PartsValueAndOwnedParts) {
  // Every field fitted: part (index % 12) + 1.
  const uint32_t fields[20] = {34, 4, 6, 8, 10, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 44, 36, 38, 40, 42};
  for (uint32_t b = 0; b < 96; ++b) sb(slot(0) + b, 0);
  sh(slot(0), 3);
  sh(slot(0) + 12, 4);  // not a part field
  uint32_t want = 0;
  for (uint32_t i = 0; i < 20; ++i) {
    sh(slot(0) + fields[i], i % 12 + 1);
    want += part_value(13 + fields[i] / 2, i % 12 + 1);
  }
  EXPECT_EQ(guest_call(tamenu_80012f78, {slot(0)}).v0, want);
  // Only section 17 (+8): valued, not marked.
  for (uint32_t b = 4; b < 46; ++b) sb(slot(0) + b, 0);
  sh(slot(0) + 8, 9);
  EXPECT_EQ(guest_call(tamenu_80012f78, {slot(0)}).v0, part_value(17, 9));
  guest_call(tamenu_8001341c, {slot(0)});
  EXPECT_EQ(owned_parts(), (std::vector<std::pair<uint32_t, uint32_t>>{}));
  sh(slot(0) + 4, 1);
  sh(slot(0) + 44, 9);
  guest_call(tamenu_8001341c, {slot(0)});
  EXPECT_EQ(lbu(kOwned + owned_offset(15)), 1u);
  EXPECT_EQ(lbu(kOwned + owned_offset(35) + 1), 1u);
  EXPECT_EQ(owned_parts(), (std::vector<std::pair<uint32_t, uint32_t>>{{15, 1}, {35, 9}}));
  // A zero garage: no value; a value that wraps.
  sw(section_at(15) + 32 * 1 + 12, 0xFFFFFFFF);
  EXPECT_EQ(guest_call(tamenu_80012f78, {slot(0)}).v0, part_value(17, 9) + part_value(35, 9) - 1);
}

TEST_F(CareerCarsTest, DisplayNames) {
  const uint32_t out = 0x8010e100;
  const char* const want[] = {"Car0 GT", "Car1", "Car2", "Car3 Type S", "Car4 Type S", "Car5 Type S"};
  for (uint32_t car = 0; car < 6; ++car) {
    sh(slot(0), 0x2000 | car);
    EXPECT_EQ(guest_call(tamenu_80018aa0, {slot(0), out}).v0, out);
    EXPECT_EQ(get_str(out), want[car]);
  }
  // Over-long parts stop at 63 characters.
  const uint32_t list = 0x8010e200;
  const std::string a(40, 'a'), b(40, 'b');
  sh(list, 2);
  sb(list + 2, 40);
  put_str(list + 3, a);
  sb(list + 44, 40);
  put_str(list + 45, b);
  const uint32_t trailer = lw(section_at(13) + 16);
  sw(trailer + 4, list);
  sw(catalogue_record(3) + 392, 0);  // list 0, item 0
  sw(catalogue_record(3) + 396, 1);  // list 0, item 1
  for (uint32_t i = 0; i < 80; ++i) sb(out + i, 0xEE);
  sh(slot(0), 3);
  guest_call(tamenu_80018aa0, {slot(0), out});
  EXPECT_EQ(get_str(out), a + " " + b.substr(0, 22));
  EXPECT_EQ(lbu(out + 64), 0xEEu);
  sw(catalogue_record(3) + 392, 1);
  guest_call(tamenu_80018aa0, {slot(0), out});
  EXPECT_EQ(get_str(out), b + " " + b.substr(0, 22));
}

// --- The list windows

class ListWindowTest : public CareerCarsTest {
 protected:
  void SetUp() override {
    CareerCarsTest::SetUp();
    alloc_ = std::make_unique<StandIn>(TA_SLOT(tamenu_80019cd8), 0, [this](CPU* cpu) {
      cpu->v0() = room_ ? CALL_RA(tamenu_80045398, kCallRa, 24u) : 0;
      if (cpu->v0()) for (uint32_t i = 0; i < 24; i += 4) sw(cpu->v0() + i, 0);
    });
  }
  std::unique_ptr<StandIn> alloc_;
  bool room_ = true;
};

constexpr uint32_t kRect = 0x8010e000;
constexpr uint32_t kSlot0 = 0x800584e0, kSlot1 = 0x800584e4, kKind = 0x800584e8;

TEST_F(ListWindowTest, ANewWindowHasRowZeroAndTheRectanglesTop) {
  const uint16_t rect[4] = {40, 96, 600, 400};
  put_bytes(kRect, rect, 8);
  uint32_t w = guest_call(tamenu_8001a808, {kRect, kList2, 0x105}).v0;
  ASSERT_NE(w, 0u);
  EXPECT_EQ(lw(w), 3u);
  EXPECT_EQ(get_bytes(w + 4, 8), get_bytes(kRect, 8));
  EXPECT_EQ(lw(w + 12), 0u);
  EXPECT_EQ(lw(w + 16), kList2);
  EXPECT_EQ(lhu(w + 20), 0u);
  EXPECT_EQ(lhu(w + 22), 96u);
  EXPECT_EQ(lbu(kKind), 5u);
  room_ = false;
  EXPECT_EQ(guest_call(tamenu_8001a808, {kRect, kList, 2}).v0, 0u);
  EXPECT_EQ(lbu(kKind), 5u);
}

TEST_F(ListWindowTest, SlotsOtherThanZeroAreSlotOne) {
  guest_call(tamenu_8001a8fc, {0x1111, 0});
  guest_call(tamenu_8001a8fc, {0x2222, 7});
  EXPECT_EQ(lw(kSlot0), 0x1111u);
  EXPECT_EQ(lw(kSlot1), 0x2222u);
  EXPECT_EQ(guest_call(tamenu_8001a920, {0}).v0, 0x1111u);
  EXPECT_EQ(guest_call(tamenu_8001a920, {7}).v0, 0x2222u);
  EXPECT_EQ(guest_call(tamenu_8001a920, {0xFFFFFFFF}).v0, 0x2222u);
}

TEST_F(ListWindowTest, DrawingByTheWindowsOwnRoutineOrTheRenderer) {
  StandIn renderer(TA_SLOT(tamenu_8001a0bc));
  StandIn own(0x80019f00);
  const uint16_t rect[4] = {0, 0, 100, 100};
  put_bytes(kRect, rect, 8);
  uint32_t w = guest_call(tamenu_8001a808, {kRect, kList, 0}).v0;
  const uint32_t link = 0x8010e040;
  for (uint32_t i = 0; i < 20; i += 4) sw(link + i, 0);
  guest_call(tamenu_80013c88, {0x8008f000, link});  // value 0: nothing
  EXPECT_TRUE(renderer.calls().empty());
  sw(link + 8, w);
  guest_call(tamenu_80013c88, {0x8008f000, link});
  guest_call(tamenu_80014014, {0x8008f004, link});
  ASSERT_EQ(renderer.calls().size(), 2u);
  EXPECT_EQ(renderer.calls()[0][0], 0x8008f000u);
  EXPECT_EQ(renderer.calls()[0][1], w);
  EXPECT_EQ(renderer.calls()[1][0], 0x8008f004u);
  sw(w + 12, 0x80019f00);
  guest_call(tamenu_8001a7c8, {0x8008f008, w});
  ASSERT_EQ(own.calls().size(), 1u);
  EXPECT_EQ(own.calls()[0][0], 0x8008f008u);
  EXPECT_EQ(own.calls()[0][1], w);
  EXPECT_EQ(renderer.calls().size(), 2u);
}

TEST_F(ListWindowTest, TheTradeWindowIsSlotZero) {
  const uint16_t rect[4] = {10, 20, 300, 200};
  put_bytes(kRect, rect, 8);
  const uint32_t word = 0x8010e080;
  sw(0x80080678, 0xABCDEF01);
  EXPECT_EQ(guest_call(tamenu_80013f9c, {word, kRect}).v0, word);
  const uint32_t w = lw(word);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(lw(kSlot0), w);
  EXPECT_EQ(lw(w + 16), kList);
  EXPECT_EQ(lbu(kKind), 2u);
  EXPECT_EQ(lhu(w + 22), 20u);
  EXPECT_EQ(lw(0x80080678), 0xABCDEF01u);  // no link words copied
  room_ = false;
  EXPECT_EQ(guest_call(tamenu_80013f9c, {word, kRect}).v0, word);
  EXPECT_EQ(lw(word), 0u);
  EXPECT_EQ(lw(kSlot0), 0u);
}

// --- The list pick

// The spec page's cells.
constexpr uint32_t kFromPage = 0x80058200, kSpecNode = 0x80058204, kPageKind = 0x800581fc;
constexpr uint32_t kOpen = 0x800581fd, kSource = 0x800581fe, kColour = 0x800586d8, kDirt = 0x800586e4;
constexpr uint32_t kGarageNode = 0x800807a0, kDealerArea = 0x800807b8, kNames = 0x80080838;
constexpr uint32_t kSpecRecord = 0x80080c38, kViewA = 0x80080c98, kViewB = 0x80080c9c;

class ListPickTest : public CareerCarsTest {
 protected:
  void SetUp() override {
    CareerCarsTest::SetUp();
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_800169ac), "page kind", 0x107);
    calls_.add(TA_SLOT(tamenu_8003186c), "assemble", 0, [](CPU* cpu) { record_ = get_bytes(cpu->a1(), 96); });
    calls_.add(TA_SLOT(tamenu_8002d9cc), "performance", 0, [](CPU* cpu) {
      gearing_at_ = cpu->a1();
      sp_ = cpu->sp();
    });
    auto opened = [](CPU*) {
      ids_ = {lhu(kPagePrev), lhu(kPageId)};
      handler_ = lw(kHandler);
    };
    calls_.add(TA_SLOT(tamenu_80015e48), "open by code", 0, opened);
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret", 0, opened);
    calls_.add(TA_SLOT(tamenu_8001dcc8), "car view");
    calls_.add(TA_SLOT(tamenu_8001fa40), "car files");
    sw(kViewA, 0x11112222);
    sw(kViewB, 0x33334444);
    sw(kHandler, 0x80019000);
    for (uint32_t i = 0; i < 128; ++i) sb(kDealerArea + i, 0xEE);
    for (uint32_t i = 0; i < 96; ++i) sb(kSpecRecord + i, 0xEE);
  }
  void pick(uint32_t page, uint32_t position) {
    sh(kPageId, page);
    sh(kPagePrev, 3);
    guest_call_at(0x80011cf8, {position});
  }
  std::string name(uint32_t c) const { return get_str(kNames + 64 * c, 64); }
  SlotLog calls_;
  static inline Bytes record_;
  static inline std::vector<uint32_t> ids_;
  static inline uint32_t gearing_at_ = 0, sp_ = 0, handler_ = 0;
};

TEST_F(ListPickTest, PagesOutsideTheListsOrWithoutACaseDoNothing) {
  guest_call(tamenu_80011be8, {'s', 0});
  for (uint32_t page : {52u, 111u, 70u, 0u, 0xFFFFu}) {
    pick(page, 0);
    EXPECT_EQ(calls_.log, Names{}) << page;
    EXPECT_EQ(lhu(kPageId), page);
  }
}

TEST_F(ListPickTest, ADealerCarOpensItsSpecPage) {
  sw(kDay, 615);
  plant_offers(1, {{{}, {}, {{5, 3, 'a'}, {20, 0, 'B'}}}});
  guest_call(tamenu_80011be8, {'s', 3});
  pick(60, 1);
  EXPECT_EQ(calls_.log, (Names{"sound", "page kind", "assemble", "performance", "open by code", "car view",
                               "car files"}));
  EXPECT_EQ(calls_.a0s[0], 5u);
  EXPECT_EQ(lhu(kFromPage), 60u);
  EXPECT_EQ(lw(kSpecNode), kFetched);
  EXPECT_EQ(lhu(kFetched + 10), 0u);
  EXPECT_EQ(lbu(kPageKind), 7u);
  EXPECT_EQ(lbu(kOpen), 1u);
  EXPECT_EQ(lbu(kSource), 1u);
  EXPECT_EQ(get_bytes(kDealerArea, 128), Bytes(128, 0));
  EXPECT_EQ(lhu(kColour), 1u);  // 'B' is car 0's colour 1
  Bytes want(96, 0);
  want[0] = 0x01, want[1] = 0x10;  // car 0 saved as 1, colour 1
  EXPECT_EQ(record_, want);
  EXPECT_EQ(get_bytes(kSpecRecord, 96), want);
  EXPECT_EQ(name(0), colour_name(0, 0));
  EXPECT_EQ(name(1), colour_name(0, 1));
  EXPECT_EQ(calls_.args[2], (std::array<uint32_t, 4>{0x800a78d0, kSpecRecord, kBlock, calls_.args[2][3]}));
  EXPECT_EQ(calls_.args[3][0], 0x800a78d0u);
  EXPECT_EQ(calls_.args[3][2], 0x800a7860u);
  EXPECT_GE(gearing_at_, sp_ + 16);  // the gearing figures in the opener's frame
  EXPECT_EQ(ids_, (std::vector<uint32_t>{60, 661}));
  EXPECT_EQ(handler_, 0x800167dcu);
  EXPECT_EQ(calls_.a0s[4], 60u);
  EXPECT_EQ(calls_.args[5], (std::array<uint32_t, 4>{kFetched, 0x11112222, 0x33334444, 0}));
  EXPECT_EQ(calls_.stack[5][0], 0u);
  EXPECT_EQ(lw(kDirt), 0u);
  EXPECT_EQ(calls_.a0s[6], catalogue_record(0));
  EXPECT_EQ(lhu(kPagePrev), 60u);
  EXPECT_EQ(lhu(kPageId), 661u);
  EXPECT_EQ(lw(kHandler), 0x800167dcu);
}

TEST_F(ListPickTest, AColourCodeNotInTheCarsTableAndANewCarAreColourZero) {
  sw(kDay, 615);
  plant_offers(1, {{{}, {}, {{5, 1, 'q'}}}});
  guest_call(tamenu_80011be8, {'s', 3});
  pick(60, 0);
  EXPECT_EQ(lhu(kColour), 0u);
  EXPECT_EQ(lhu(kSpecRecord), 2u);  // car 1, colour 0
  EXPECT_EQ(name(0), colour_name(1, 0));  // car 1 has three colours
  EXPECT_EQ(name(2), colour_name(1, 2));
  guest_call(tamenu_80011be8, {'t', 1});
  guest_call(tamenu_80011be8, {'t', 0});
  sh(kColour, 9);
  pick(61, 0);
  EXPECT_EQ(lhu(kColour), 0u);
  EXPECT_EQ(lhu(kSpecRecord), 6u);
}

TEST_F(ListPickTest, AGarageCarKeepsItsColourAndDirt) {
  put_garage_car(0, 0x0001, 0);
  put_garage_car(1, 0x3002, 0);  // car 2 in colour 3
  sh(slot(1) + 34, 1);
  sh(slot(1) + 90, 0xF000);  // dirt, signed
  sh(kCount, 2);
  pick(110, 1);
  EXPECT_EQ(calls_.log, (Names{"sound", "page kind", "assemble", "performance", "interpret", "car view",
                               "car files"}));
  EXPECT_EQ(lw(kSpecNode), kGarageNode);
  EXPECT_EQ(lbu(kGarageNode + 8), 0u);
  EXPECT_EQ(lhu(kGarageNode + 10), 1u);
  EXPECT_EQ(lw(kGarageNode + 12), catalogue_record(2));
  EXPECT_EQ(lbu(kSource), 2u);
  EXPECT_EQ(lhu(kFromPage), 110u);
  EXPECT_EQ(lhu(kColour), 3u);
  Bytes want = get_bytes(slot(1), 96);
  want[0] = 0x03;  // one number higher, the colour kept
  EXPECT_EQ(get_bytes(kSpecRecord, 96), want);
  EXPECT_EQ(get_bytes(kDealerArea, 128), Bytes(128, 0xEE));  // only a dealer car clears it
  EXPECT_EQ(name(0), colour_name(2, 0));
  EXPECT_EQ(name(3), colour_name(2, 3));
  EXPECT_EQ(calls_.a0s[4], 0x800538c8u);
  EXPECT_EQ(handler_, 0x800167dcu);
  EXPECT_EQ(calls_.args[5], (std::array<uint32_t, 4>{kGarageNode, 0x11112222, 0x33334444, 1}));
  EXPECT_EQ(lw(kDirt), 0xFFFFF000u);
  EXPECT_EQ(calls_.a0s[6], catalogue_record(2));
  EXPECT_EQ(lhu(kPagePrev), 110u);
  EXPECT_EQ(lhu(kPageId), 661u);
  sh(slot(0) + 34, 0);
  pick(110, 0);
  EXPECT_EQ(calls_.args.back()[0], catalogue_record(1));
  EXPECT_EQ(calls_.args[calls_.args.size() - 2][3], 0u);  // no racing modification
}

TEST_F(ListPickTest, APositionWithoutANodeStopsAfterTheSound) {
  guest_call(tamenu_80011be8, {'t', 1});  // empty
  const int logged = log_lines_with("has no car");
  pick(61, 0);
  EXPECT_EQ(calls_.log, Names{"sound"});
  EXPECT_EQ(lhu(kPageId), 61u);
  EXPECT_EQ(log_lines_with("has no car"), logged + 1);
}

TEST_F(ListPickTest, ColourNamesStayInsideTheirSixteenFields) {
  sb(kColourLists + 0, 40);  // car 5's count byte (code index 0): 40 colours
  const uint32_t names38 = section_at(38) + 24 + 84 * 5;
  const uint32_t long_text = 0x8010e300;
  sb(long_text, 70);
  put_str(long_text + 1, std::string(70, 'n'));
  const uint32_t trailer = lw(section_at(38) + 16);
  const uint32_t list = 0x8010e280;
  sh(list, 1);
  for (uint32_t i = 0; i < 72; ++i) sb(list + 2 + i, lbu(long_text + i));
  sw(trailer + 4, list);
  sw(names38 + 20, 0);  // car 5's colour 'a': the long name
  guest_call(tamenu_80011be8, {'t', 0});
  const int logged = log_lines_with("colours, 16 named");
  pick(61, 0);
  EXPECT_EQ(name(0), std::string(63, 'n'));
  EXPECT_EQ(lbu(kNames + 63), 0u);
  EXPECT_EQ(lhu(kSpecRecord), 6u);  // the record after the names is the car's
  EXPECT_EQ(log_lines_with("colours, 16 named"), logged + 1);
}

TEST_F(ListPickTest, APickTableThatDoesNotFitOpensOnlyTheGaragePage) {
  put_garage_car(0, 0x0001, 0);
  sh(kCount, 1);
  guest_call(tamenu_80011be8, {'t', 0});
  for (uint32_t p = 53; p <= 110; ++p) sw(kPickTable + 4 * (p - 53), kPickGarage);
  const int logged = log_lines_with("does not tell the dealer lists");
  pick(61, 0);
  EXPECT_EQ(calls_.log, Names{});
  pick(110, 0);
  EXPECT_EQ(calls_.log.size(), 7u);
  EXPECT_EQ(log_lines_with("does not tell the dealer lists"), logged + 1);  // once for the table
}

TEST_F(ListPickTest, TheStubRunsTheBodyInBothModes) {
  guest_call(tamenu_80011be8, {'t', 0});
  for (uint32_t mode : {0u, 1u}) {
    g_original_game = mode;
    calls_.log.clear();
    pick(61, 0);
    EXPECT_EQ(calls_.log.size(), 7u) << mode;
    EXPECT_EQ(lhu(kPageId), 661u);
  }
}


// The HD garage list end to end on the run time's controller port and the
// real list pick under its stub: the pad report goes through the port's
// filter chain (the product's links) to the bytes the game reads; down moves
// the HD cursor and is released for the game, cross reaches the game, and
// the pick opens the car under the HD cursor. In both preservation modes the
// bytes and the pick are the game's own.
class HdGarageListTest : public ListPickTest {
 protected:
  void SetUp() override {
    ListPickTest::SetUp();
    put_garage_car(0, 0x0001, 0);
    put_garage_car(1, 0x3002, 0);
    put_garage_car(2, 0x0004, 0);
    sh(kCount, 3);
    sh(kCar, 0);
    g_rt_services = host_runtime_services();
  }
  void TearDown() override {
    headless_set_pad(0, nullptr, 0);
    g_rt_services = runtime_default_services();
    ta_garage::reset();
    ta_race::reset();
    fe_screen_reset();
    ListPickTest::TearDown();
  }
  // One poll of the first port with `held` (active high) on the host's pad:
  // the two button bytes the game reads.
  std::pair<uint8_t, uint8_t> poll(uint16_t held) {
    const uint8_t report[4] = {0x00, 0x41, uint8_t(~held), uint8_t(~held >> 8)};
    headless_set_pad(0, report, 4);
    std::vector<uint8_t> got;
    sh(kSioCtrl, 0x1003);
    for (uint8_t b : {0x01, 0x42, 0x00, 0x00, 0x00}) {
      sb(kSioData, b);
      run_sio();
      got.push_back(uint8_t(lbu(kSioData)));
      if (g_events[EV_SIO] != kIdle) run_sio();
    }
    sh(kSioCtrl, 0);
    return {got[3], got[4]};
  }
  static void run_sio() {
    g_cpu.cycles = g_events[EV_SIO];
    rt_event(&g_cpu);
  }
  static void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles; }
  // The garage page, the game's cursor on its list. The kit's zeros after
  // the script reach past the page buffer's end into the bytes below the
  // hand-over record, which the fixture watches: those are put back.
  static void plant_garage_page() {
    std::vector<uint8_t> below;
    for (uint32_t a = kBelowRecord; a < kPageBuffer + 4400; ++a) below.push_back(uint8_t(lbu(a)));
    ta_page_test::plant_page("GARAGE.HTM", {"EXIT.HTM", "LIST_GARAGE", "MAP.HTM", "RACE.HTM", "HOME.HTM", "B.HTM"},
                             1);
    for (uint32_t a = kBelowRecord; a < kPageBuffer + 4400; ++a) sb(a, below[a - kBelowRecord]);
  }
  static constexpr uint32_t kBelowRecord = 0x8009b870;
  // Any page, kept off the watched bytes as plant_garage_page does.
  static void plant_kept(const std::string& file, const std::vector<std::string>& links, uint32_t cursor) {
    std::vector<uint8_t> below;
    for (uint32_t a = kBelowRecord; a < kPageBuffer + 4400; ++a) below.push_back(uint8_t(lbu(a)));
    ta_page_test::plant_page(file, links, cursor);
    for (uint32_t a = kBelowRecord; a < kPageBuffer + 4400; ++a) sb(a, below[a - kBelowRecord]);
  }
  void start_mode(int mode) {
    g_original_game = mode;
    ta_garage::reset();
    ta_race::reset();
    ta_dealer::reset();
    fe_screen_reset();
    sh(kCar, 0);
  }
  static constexpr uint32_t kSioData = 0x1F801040, kSioCtrl = 0x1F80104A;
  static constexpr uint32_t kNewCarShown = 0x80080792;  // the car a dealer's new-car page shows
};

TEST_F(HdGarageListTest, DownMovesTheHdCursorAndCrossPicksItsCar) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    ta_garage::reset();
    ta_race::reset();
    fe_screen_reset();
    plant_garage_page();
    sh(kPageId, 110);
    at_frame(1000);
    if (mode == 0) {
      ASSERT_EQ(fe_screen(), 12);
    }
    // The HD list by recent use: the car in use (slot 0), then the later slot first: 0, 2, 1.
    const auto down = poll(0x0040);
    EXPECT_EQ(down.first, mode == 0 ? 0xffu : 0xbfu);  // the game's own list sees down only in preservation
    EXPECT_EQ(down.second, 0xffu);
    at_frame(1001);
    poll(0);
    at_frame(1002);
    const auto cross = poll(0x4000);
    EXPECT_EQ(cross.first, 0xffu);
    EXPECT_EQ(cross.second, 0xbfu);  // cross reaches the game
    // The game's list still on its row 0: the pick, from the game's own cursor.
    pick(110, 0);
    EXPECT_EQ(lhu(kPageId), 661u);
    EXPECT_EQ(lhu(kGarageNode + 10), mode == 0 ? 2u : 0u);
    EXPECT_EQ(lw(kGarageNode + 12), catalogue_record(mode == 0 ? 4 : 1));
  }
}


TEST_F(HdGarageListTest, OnAnEventPageSquareOpensThePickAndCrossMakesItsCarCurrent) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    start_mode(mode);
    plant_kept("TAF-TA-S.HTM", {"CHAMP_CS", "RACE_INFO", "EXIT.HTM"}, 0);
    sh(kPageId, 49);  // a page the HD screens redraw
    const uint16_t script[] = {0x8000, 0, 0x0040, 0, 0x4000, 0};  // square, down, cross
    std::vector<std::pair<uint8_t, uint8_t>> read;
    for (size_t i = 0; i < std::size(script); ++i) {
      at_frame(2000 + i);
      read.push_back(poll(script[i]));
    }
    for (size_t i = 0; i < std::size(script); ++i) {
      // The pick swallows every poll; in preservation the game reads the pad as it is.
      const uint16_t game = mode == 0 ? 0 : script[i];
      EXPECT_EQ(read[i].first, uint8_t(~game)) << i;
      EXPECT_EQ(read[i].second, uint8_t(~game >> 8)) << i;
    }
    // The pick by recent use: slot 0 in use, then 2, 1; down chose slot 2.
    EXPECT_EQ(lhu(kCar), mode == 0 ? 2u : 0u);
    EXPECT_FALSE(ta_event_pick_open());
  }
}

TEST_F(HdGarageListTest, OnADealersCarPageSquareThenCrossRequestTheTestDrive) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    start_mode(mode);
    sh(kNewCarShown, 0x0005);  // the new-car page's car: catalogue car 5
    plant_kept("NISSAN-NEW-INFO.HTM", {"A.HTM", "B.HTM", "C.HTM", "D.HTM", "E.HTM", "EXIT", "MAP", "RACE", "HOME",
                                       "SPARE"},
               0);
    sh(kPageId, 49);
    const uint16_t script[] = {0x8000, 0, 0x0020, 0, 0x4000};  // square, right, cross
    for (size_t i = 0; i < std::size(script); ++i) {
      at_frame(3000 + i);
      const auto b = poll(script[i]);
      const uint16_t game = mode == 0 ? 0 : script[i];
      EXPECT_EQ(b.second, uint8_t(~game >> 8)) << i;
    }
    EXPECT_EQ(ta_garage::g_td.state, mode == 0 ? 2 : 0);
    EXPECT_EQ(ta_garage::g_td.course, mode == 0 ? 1 : 0);
    EXPECT_EQ(ta_garage::g_td.car, mode == 0 ? 5u : 0u);
  }
}

}  // namespace
