// The tuning shop's parts, offer and actions and the notice page, on the
// shop kit's synthetic car data block and executable tables (shop_kit.h).
// The owned-array look-up, the part data's application, the parameter
// assembly and figures, the text lists, the formatted print (a %s and %d
// formatter), the sound, the page interpreter and the drawing stand in;
// string copy, compare and the 64-bit division are tamenu's own.
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/shop_item.h"
#include "shop_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/screens/shop_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

using namespace shop_test;
using U = std::vector<uint32_t>;
using S = std::vector<std::string>;

constexpr uint32_t kItem = 0x80108000;  // a ShopItem of the tests' own
// Scratch texts by offset: the two car texts at 0 and 16, single texts at 64, the link name at
// 128, a page name at 192 and the long texts from 0x100.
constexpr uint32_t kTexts = 0x80109000;
constexpr uint32_t kEntry = 0x8010a000, kInput = 0x8010a100;
constexpr uint32_t kListItem = 0x80080788, kListItemBytes = 24;

class ShopTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuCareerTest::SetUp();
    plant_shop_world();
    sh(kCurrentCar, 0);
    sh(kCarCount, 1);
    // A part slot is a halfword at 2 * kind - 26 in the 96-byte record and holds the record number
    // plus 1, so 0 means empty. Kind 15 is at +4, kind 25 at +24 and kind 35 at +44.
    for (uint32_t b = 0; b < 96; b += 2) sh(garage(0) + b, 0);
    // The names come out as "Car0" and "GT", so the first character of each list text must be
    // skipped by the code under test.
    put_str(kTexts, "xCar0");
    put_str(kTexts + 16, "xGT");
    sw(kDrawSlot, kEntry);
    calls_.add(TA_SLOT(tamenu_80031ec4), "owned", 0,
               [](CPU* cpu) { cpu->v0() = owned_array(cpu->a1()); });
    calls_.add(TA_SLOT(tamenu_80031b98), "apply");
    // Answers alternate between the two car texts by call count. An odd number of requests during
    // one name call would swap them in the next.
    calls_.add(TA_SLOT(tamenu_80031fd4), "text", 0,
               [this](CPU* cpu) { cpu->v0() = kTexts + 16 * (texts_++ % 2); });
    // The assembly keeps the copy's slot sum, the figures give 1,000 + it.
    calls_.add(TA_SLOT(tamenu_8003186c), "assemble", 0, [](CPU* cpu) {
      uint32_t sum = 0;
      for (uint32_t k = 15; k <= 35; ++k) sum += lhu(cpu->a1() + 2 * k - 26);
      sw(cpu->a0(), sum);
    });
    calls_.add(TA_SLOT(tamenu_8002d9cc), "figures", 0,
               [](CPU* cpu) { sh(cpu->a2(), 1000 + lw(cpu->a0())); });
    calls_.add(TA_SLOT(tamenu_80045738), "print", 0, format_s);
    calls_.add(TA_SLOT(tamenu_800123bc), "sound", 0,
               [this](CPU* cpu) { sounds_.push_back(cpu->a0()); });
    calls_.add(TA_SLOT(tamenu_8001bd48), "page", 0,
               [this](CPU* cpu) { pages_.push_back(get_str(cpu->a0())); });
  }
  // Fills the item's kind at +9, record number at +10 and record address at +12, leaving the rest
  // zero. Kinds outside 15 to 35 must pass their own data address, because part() has no record
  // size for them.
  void item(uint32_t kind, uint32_t i, uint32_t data = 0) {
    for (uint32_t b = 0; b < 24; b += 4) sw(kItem + b, 0);
    sb(kItem + 9, kind);
    sh(kItem + 10, i);
    sw(kItem + 12, data != 0 ? data : part(kind, i));
  }
  // The result is signed: 1 means stored in a slot, 0 means owned without a slot, and a negative
  // value is a refusal.
  int32_t fit() { return int32_t(guest_call(tamenu_80014b64, {kItem}).v0); }
  bool owned(uint32_t kind, uint32_t i) const {
    // One bit per record, lowest bit first: record 9 is bit 1 of byte 1.
    return (lbu(owned_array(kind) + (i >> 3)) >> (i & 7) & 1) != 0;
  }
  uint32_t count(const std::string& name) const {
    uint32_t n = 0;
    for (const std::string& l : SlotLog::log) n += l == name;
    return n;
  }
  void clear() {
    SlotLog::log.clear();
    SlotLog::args.clear();
    SlotLog::stack.clear();
    sounds_.clear();
    pages_.clear();
  }
  SlotLog calls_;
  uint32_t texts_ = 0;
  U sounds_;
  S pages_;
};

// --- Fitting, level and price

TEST_F(ShopTest, TheSameSlotPartTwiceIsRefusedAndLeavesTheRecord) {
  item(15, 2);
  EXPECT_EQ(fit(), 1);
  // Record 2 is stored as 2 + 1.
  EXPECT_EQ(lhu(garage(0) + 4), 3u);
  EXPECT_TRUE(owned(15, 2));
  const auto apply = calls_.first("apply");
  EXPECT_EQ(apply[0], garage(0));
  EXPECT_EQ(apply[1], 15u);
  EXPECT_EQ(apply[2], part(15, 2));
  const auto before = get_bytes(garage(0), 96);
  // Another record of the same kind meets the occupied slot. The refusal has to come before any
  // write, so the record, the ownership bit and the apply count are all compared.
  item(15, 1);
  EXPECT_EQ(fit(), -1);
  EXPECT_EQ(get_bytes(garage(0), 96), before);
  EXPECT_FALSE(owned(15, 1));
  EXPECT_EQ(count("apply"), 1u);
}

TEST_F(ShopTest, ARacingModificationOverAKind25PartClearsItAndSetsTheColour) {
  sh(garage(0), 0x2001);  // car 1, colour 2
  sh(garage(0) + 24, 2);
  // The shop's colour replaces the top four bits of the car halfword and the car number below
  // stays, so 0x2001 becomes 0x1001.
  sb(kShopColour, 1);
  item(30, 0);
  EXPECT_EQ(fit(), 1);
  EXPECT_EQ(lhu(garage(0) + 34), 1u);
  // The two kinds exclude each other: fitting kind 30 empties the kind 25 slot.
  EXPECT_EQ(lhu(garage(0) + 24), 0u);
  EXPECT_EQ(lhu(garage(0)), 0x1001u);
  guest_call(tamenu_8001c1d4);
  sb(kShopColour, 0xFF);
  EXPECT_EQ(guest_call(tamenu_8001c1d4).v0, 0xFFFFFFFFu);  // sign-extended
}

// Section 25's record n has level byte n: the new part's level is its
// byte + 1, the fitted part's level its byte.
TEST_F(ShopTest, Kind25LevelsFollowTheLevelRule) {
  for (uint32_t n = 0; n < 4; ++n) sb(part(25, n) + 1, n);
  struct Case {
    uint32_t fitted;  // slot +24
    uint32_t racing;  // slot +34
    uint32_t record;  // the new part: level = record's byte + 1... (record n: L = n)
    int32_t result;
  };
  // L is the new part's byte +1 as the rule reads it: record n gives L = n.
  const Case cases[] = {
      {0, 0, 1, -2}, {0, 0, 2, -3}, {0, 0, 3, 1},  // a bare car: 1 -2, 2 -3, 3 fits
      {2, 0, 2, 1},  {2, 0, 1, -1},                // over level 1 (record 1): 2 fits, 1 refused
      {1, 0, 2, -3},                               // over level 0 (record 0): 2 -3
      {0, 1, 3, -5}, {2, 1, 2, -5},                // the racing slot taken: -5 first
  };
  // Both slots are set again for each row, because a row that fits changes the record.
  for (const Case& c : cases) {
    sh(garage(0) + 24, c.fitted);
    sh(garage(0) + 34, c.racing);
    // Ownership is cleared too, or a record that fitted in an earlier row would already count as
    // owned. Records 0 to 3 all lie in the first byte.
    for (uint32_t b = 0; b < 4; ++b) sb(owned_array(25) + b, 0);
    item(25, c.record);
    EXPECT_EQ(fit(), c.result) << c.fitted << " " << c.racing << " " << c.record;
    EXPECT_EQ(lhu(garage(0) + 24), c.result == 1 ? c.record + 1 : c.fitted);
    EXPECT_EQ(owned(25, c.record), c.result == 1);
  }
  // This routine turns a record number into a slot value in 16 bits: 2 gives 3, and 0xFFFF wraps
  // round to 0, the empty slot.
  EXPECT_EQ(guest_call(tamenu_80014b0c, {0xFFFF}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_80014b0c, {2}).v0, 3u);
}

TEST_F(ShopTest, ASlotlessKindIsOwnedOnceThenRefused) {
  // Record 9 makes the ownership test reach the second byte of the bit array.
  item(31, 9);
  EXPECT_EQ(fit(), 0);
  EXPECT_TRUE(owned(31, 9));
  // With no slot to find occupied, the ownership bit alone causes the second refusal.
  EXPECT_EQ(fit(), -1);
  EXPECT_EQ(count("apply"), 0u);
  item(40, 1, kBlock);  // past the table: owned only
  EXPECT_EQ(fit(), 0);
}

// With no current car a slot part has no record to go into: refused, and
// nothing written at the bottom of memory where the record would be.
TEST_F(ShopTest, WithNoCurrentCarASlotPartIsRefused) {
  // 0xFFFF is -1 as a signed halfword and stands for no current car.
  sh(kCurrentCar, 0xFFFF);
  // 48 bytes reach past the last part slot, at +44, so a write to any slot of a record at the
  // bottom of memory would show.
  const auto low = get_bytes(0x80000000, 48);
  // These are the five kinds whose fitting case is not the own-only one.
  for (uint32_t k : {15u, 21u, 25u, 28u, 30u}) {
    item(k, 0);
    EXPECT_EQ(fit(), -1) << k;
    EXPECT_FALSE(owned(k, 0)) << k;
  }
  EXPECT_EQ(get_bytes(0x80000000, 48), low);
  item(31, 0);  // owned only: no record needed
  EXPECT_EQ(fit(), 0);
}

TEST_F(ShopTest, ThePriceIsTheKindsPriceWordAndNoneOutside) {
  item(23, 1);
  // Kind 23 has its price at +56, and the word comes back unscaled.
  sw(part(23, 1) + 56, 123456);
  EXPECT_EQ(guest_call(tamenu_80015424, {kItem}).v0, 123456u);
  item(19, 1);
  EXPECT_EQ(guest_call(tamenu_80015424, {kItem}).v0, 0u);
  // The data still points at the record priced above, so the 0 comes from the kind being past the
  // table and not from an empty field.
  item(36, 0, part(23, 1));
  EXPECT_EQ(guest_call(tamenu_80015424, {kItem}).v0, 0u);
}

// --- Part names

TEST_F(ShopTest, AKindOutsideThePartsGetsTheFallbackName) {
  // Kind 14 is just below the first part kind, so the block's address serves as its data.
  item(14, 0, kBlock);
  EXPECT_EQ(guest_call(tamenu_80014dc0, {kItem, 1}).v0, kPartResultText);
  EXPECT_EQ(get_str(kPartResultText), "Part");
  // The second argument picks the form: 1 gives the part name alone, 0 adds the two car texts.
  EXPECT_EQ(guest_call(tamenu_80014dc0, {kItem, 0}).v0, kPartResultText);
  EXPECT_EQ(get_str(kPartResultText), "Part/Car0/GT");
  // The result's print: the name, A, then B at sp + 16.
  const auto& a = SlotLog::args.back();
  EXPECT_EQ(a[0], kPartResultText);
  EXPECT_EQ(a[2], kPartNameText);
  EXPECT_EQ(get_str(a[3]), "Car0");
  EXPECT_EQ(get_str(SlotLog::stack.back()[0]), "GT");
}

TEST_F(ShopTest, NamesComeFromTheKindsRowAndTheRecordsIndexField) {
  // Index 2 reads the word at 0x800585cc + 8 = 0x800585d4, whose planted text is "W5d4".
  sb(part(15, 1) + 28, 2);  // the 0x800585cc table's third word
  item(15, 1);
  guest_call(tamenu_80014dc0, {kItem, 1});
  EXPECT_EQ(get_str(kPartNameText), "W5d4");
  EXPECT_EQ(get_str(kPartResultText), "W5d4");
  // Kind 18's row: 72-byte records, byte +57 into 0x800585dc's, after "Fd".
  sb(car_section_of(18) + 24 + 72 * 1 + 57, 1);
  // The index byte above is addressed by hand because the name row steps 72 bytes per record,
  // while part() steps kind 18 by 24. Index 1 reads 0x800585e0, hence "W5e0".
  item(18, 1);
  guest_call(tamenu_80014dc0, {kItem, 0});
  EXPECT_EQ(get_str(kPartResultText), "Fd W5e0/Car0/GT");
}

TEST_F(ShopTest, TheHalfwordRowReadsA16BitIndex) {
  // Kind 21's row: 68-byte records, uint16 +52 into 0x80058590's words;
  // index 256 reads 0x80058990, whose low byte alone would read 0x80058590.
  const uint32_t ri = car_section_of(21) + 24 + 68 * 1;
  sh(ri + 52, 256);
  put_str(kTexts + 64, "HALF");
  // This word lies beyond the name words the kit plants, which end at 0x80058618, so the test
  // supplies it.
  sw(0x80058990, kTexts + 64);
  item(21, 1);
  guest_call(tamenu_80014dc0, {kItem, 1});
  EXPECT_EQ(get_str(kPartNameText), "Fg HALF");
}

TEST_F(ShopTest, LongDiscTextsAreBoundedByTheBuffersAndLeaveTheShownCarsRow) {
  // Each byte of the row gets a different value, so even a one-byte overrun by a long name changes
  // the comparison at the end.
  for (uint32_t b = 0; b < kListItemBytes; ++b) sb(kListItem + b, 0xA0 + b);
  const auto row = get_bytes(kListItem, kListItemBytes);
  const std::string long_name(200, 'n');
  put_str(kTexts + 0x100, long_name);
  // Repoints the table word that index 2 of kind 15 selects, so the next name is 200 characters
  // long.
  sw(0x800585d4, kTexts + 0x100);
  sb(part(15, 0) + 28, 2);
  item(15, 0);
  guest_call(tamenu_80014dc0, {kItem, 1});
  // 127 characters and the terminator fill 128 bytes.
  EXPECT_EQ(get_str(kPartNameText), long_name.substr(0, 127));
  EXPECT_EQ(get_str(kPartResultText), long_name.substr(0, 127));
  guest_call(tamenu_80014dc0, {kItem, 0});
  // The format's own characters count against the room: within 127.
  EXPECT_LE(get_str(kPartResultText).size(), 127u);
  EXPECT_GE(get_str(kPartResultText).size(), 100u);
  EXPECT_EQ(get_str(kPartResultText).substr(0, 20), long_name.substr(0, 20));
  // A long fixed text in a format: cut for the call, then put back.
  put_str(0x800a6e07, long_name);
  // Index 0 of record 0, so the long text just planted is the fixed part in front of an ordinary
  // table text.
  sb(car_section_of(18) + 24 + 57, 0);
  item(18, 0);
  guest_call(tamenu_80014dc0, {kItem, 1});
  EXPECT_LE(get_str(kPartNameText).size(), 127u);
  EXPECT_GE(get_str(kPartNameText).size(), 100u);
  EXPECT_EQ(get_str(kPartNameText).substr(0, 20), long_name.substr(0, 20));
  // The fixed text belongs to the program's data and must be whole again once the name is made.
  EXPECT_EQ(get_str(0x800a6e07), long_name);
  EXPECT_EQ(get_bytes(kListItem, kListItemBytes), row);
}

TEST_F(ShopTest, BranchWordsNamingNoCaseStopAtTheJumpDispatch) {
  item(15, 0);
  // Word 0 of each table belongs to kind 15, the item's kind. The planted address matches no case,
  // and the dispatch must stop and report it.
  sw(kNameTable, 0x80011110);
  // An exit check runs its statement in a child process, so this test carries on with the same
  // item and tables.
  EXPECT_EXIT(guest_call(tamenu_80014dc0, {kItem, 1}), ::testing::ExitedWithCode(1), "80011110");
  sw(kFitTable, 0x80011120);
  EXPECT_EXIT(fit(), ::testing::ExitedWithCode(1), "80011120");
  sw(kPriceTable, 0x80011130);
  EXPECT_EXIT(guest_call(tamenu_80015424, {kItem}), ::testing::ExitedWithCode(1), "80011130");
}

// --- The offer

class ShopOfferTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // Car 0 is of this maker, so by default the shop is the right one for the current car.
    sh(kPageSecondAttribute, kMakerS);
    // Neither this value nor the 0x77 below is a valid result, which lets a test tell a cell that
    // was written from one left alone.
    sw(kCurrentShopItem, 0x12345678);
    sb(kShopWrongMaker, 0x77);
  }
  // Sets the page code, from which the offer derives the part kind and, for some kinds, a grade.
  // Returns 1 when a part is on offer and 0 otherwise.
  uint32_t offer(uint32_t code) {
    sh(kPageFirstAttribute, code);
    return guest_call(tamenu_8001cb74).v0;
  }
};

TEST_F(ShopOfferTest, NoCurrentCarMakesNoOffer) {
  sh(kCurrentCar, 0xFFFF);
  EXPECT_EQ(offer(4), 0u);
  EXPECT_EQ(lbu(kShopUnavailable), 1u);
  // Without a car the maker is never compared, so this flag keeps its starting value while the
  // current item is cleared.
  EXPECT_EQ(lbu(kShopWrongMaker), 0x77u);
  EXPECT_EQ(lw(kCurrentShopItem), 0u);
}

TEST_F(ShopOfferTest, AnotherMakersShopSetsBothFlags) {
  sh(kPageSecondAttribute, kMakerT);
  EXPECT_EQ(offer(4), 0u);
  EXPECT_EQ(lbu(kShopUnavailable), 1u);
  EXPECT_EQ(lbu(kShopWrongMaker), 1u);
  // The maker check comes before any power figure is worked out.
  EXPECT_EQ(count("figures"), 0u);
}

// Page code 4 offers kind 16 (24-byte records, car at +4, price at +8).
TEST_F(ShopOfferTest, TheLowerOfTwoFittingRecordsIsOfferedWithBothFigures) {
  // A record matches when its car field is the car number plus 1 and its price is not zero. Record
  // 0 fails on the car and record 1 on the price; records 2 and 3 both match, and the lower one
  // wins.
  sh(part(16, 0) + 4, 5);                            // another car
  sh(part(16, 1) + 4, 1);                            // car 0 in the one-higher form, no price
  sh(part(16, 2) + 4, 1), sw(part(16, 2) + 8, 500);  // the match
  sh(part(16, 3) + 4, 1), sw(part(16, 3) + 8, 600);
  sh(garage(0) + 10, 4);  // a kind-18 part fitted
  EXPECT_EQ(offer(4), 1u);
  EXPECT_EQ(lw(kCurrentShopItem), kShopPartOffer);
  // The offer is an item laid out like the tests' own: kind at +9, record number at +10, record
  // address at +12.
  EXPECT_EQ(lbu(kShopPartOffer + 8), 1u);
  EXPECT_EQ(lbu(kShopPartOffer + 9), 16u);
  EXPECT_EQ(lhu(kShopPartOffer + 10), 2u);
  EXPECT_EQ(lw(kShopPartOffer + 12), part(16, 2));
  EXPECT_EQ(lhu(kShopPowerBefore), 1004u);     // 1,000 + the kind-18 slot 4
  EXPECT_EQ(lhu(kShopPowerAfter), 1004u + 3);  // + kind 16's slot, record 2 + 1
  EXPECT_EQ(lbu(kShopUnavailable), 0u);
  EXPECT_EQ(lbu(kShopWrongMaker), 0u);
  EXPECT_EQ(lbu(kShopOwned), 0u);
  // The "after" figure comes from a copy of the garage record, so looking at an offer fits
  // nothing.
  EXPECT_EQ(lhu(garage(0) + 6), 0u);  // the car itself untouched
  EXPECT_EQ(guest_call(tamenu_8001d674).v0, 1004u);
  EXPECT_EQ(guest_call(tamenu_8001d684).v0, 1007u);
}

TEST_F(ShopOfferTest, NoFittingRecordStillGivesTheFiguresWithoutThePart) {
  sh(part(16, 2) + 4, 1), sw(part(16, 2) + 8, 500);
  // The halfword at +14 of the section header is the record count. At 0 the search must ignore
  // record 2, although it would match.
  sh(car_section_of(16) + 14, 0);  // no records
  sh(garage(0) + 10, 4);
  EXPECT_EQ(offer(4), 0u);
  EXPECT_EQ(lhu(kShopPowerBefore), 1004u);
  EXPECT_EQ(lbu(kShopUnavailable), 1u);
  EXPECT_EQ(lw(kCurrentShopItem), 0u);
  // Only the "before" figure is worked out; without a part there is nothing to add for a second
  // one.
  EXPECT_EQ(count("figures"), 1u);
}

TEST_F(ShopOfferTest, Kinds27And35ClearEachOthersSlotInTheCopyWithThePart) {
  // Code 9: kind 27 grade 0 (36-byte records, car +16, grade +19, price +20).
  sh(part(27, 1) + 16, 1), sw(part(27, 1) + 20, 100);
  // Kind 35's slot is taken, and the preview of a kind 27 part has to empty it in the copy.
  sh(garage(0) + 44, 7);
  EXPECT_EQ(offer(9), 1u);
  EXPECT_EQ(lhu(kShopPowerBefore), 1007u);
  EXPECT_EQ(lhu(kShopPowerAfter), 1002u);  // +28 = 2, +44 cleared
  // Code 25: kind 35 grade 0 (56-byte records, car +26, grade +43, price +44).
  sh(garage(0) + 44, 0);
  sh(garage(0) + 28, 5);
  sh(part(35, 0) + 26, 1), sw(part(35, 0) + 44, 100);
  EXPECT_EQ(offer(25), 1u);
  EXPECT_EQ(lhu(kShopPowerBefore), 1005u);
  // Kind 35's record 0 puts 1 in +44 and the 5 in +28 is dropped, so the figure is 1,000 + 1.
  EXPECT_EQ(lhu(kShopPowerAfter), 1001u);
  // The clearing happens in the copy alone; the car in the garage keeps its kind 27 part.
  EXPECT_EQ(lhu(garage(0) + 28), 5u);
}

TEST_F(ShopOfferTest, AGradeKindMatchesItsGradeOnly) {
  // Codes 29 to 31: kind 33 grades 0 to 2 (72-byte, car +54, grade +56, price +60).
  for (uint32_t i = 0; i < 3; ++i)
    sh(part(33, i) + 54, 1), sb(part(33, i) + 56, 2 - i), sw(part(33, i) + 60, 9);
  // The grades were planted in reverse, so a search that took the record number for the grade
  // would fail for code 31.
  EXPECT_EQ(offer(30), 1u);  // grade 1: record 1
  EXPECT_EQ(lhu(kShopPartOffer + 10), 1u);
  EXPECT_EQ(offer(31), 1u);  // grade 2: record 0
  EXPECT_EQ(lhu(kShopPartOffer + 10), 0u);
}

TEST_F(ShopOfferTest, ALevelKindIsOwnedOnlyWithItsSlotTaken) {
  // Code 8: kind 15 (32-byte, car +16, price +20).
  sh(part(15, 0) + 16, 1), sw(part(15, 0) + 20, 100);
  // The ownership bit is set while the slot is still empty, which for this kind does not count as
  // owned.
  sb(owned_array(15), 1);
  EXPECT_EQ(offer(8), 1u);
  EXPECT_EQ(lbu(kShopOwned), 0u);
  // Any part in the slot is enough; with the bit already set, the offer now counts as owned.
  sh(garage(0) + 4, 1);
  EXPECT_EQ(offer(8), 1u);
  EXPECT_EQ(lbu(kShopOwned), 1u);
  // Code 4, kind 16: the bit alone.
  sh(part(16, 0) + 4, 1), sw(part(16, 0) + 8, 100);
  EXPECT_EQ(offer(4), 1u);
  EXPECT_EQ(lbu(kShopOwned), 0u);
  sb(owned_array(16), 1);
  EXPECT_EQ(offer(4), 1u);
  EXPECT_EQ(lbu(kShopOwned), 1u);
}

TEST_F(ShopOfferTest, Kind25IsOwnedByTheFittedLevelOrARacingModification) {
  // Codes 47 to 49: kind 25 grades 0 to 2 (20-byte, car +2, grade +1, price +4).
  for (uint32_t i = 0; i < 3; ++i)
    sh(part(25, i) + 2, 1), sb(part(25, i) + 1, i), sw(part(25, i) + 4, 9);
  // Bits 0 to 2 mark all three grades as owned, so the differences below come from the slots
  // alone.
  sb(owned_array(25), 0x7);
  EXPECT_EQ(offer(48), 1u);  // grade 1, slot 0, no racing part
  EXPECT_EQ(lbu(kShopOwned), 0u);
  // A racing modification makes a kind 25 part count as owned even with its own slot empty.
  sh(garage(0) + 34, 1);
  EXPECT_EQ(offer(48), 1u);
  EXPECT_EQ(lbu(kShopOwned), 1u);
  sh(garage(0) + 34, 0);
  sh(garage(0) + 24, 1);  // record 0: grade 0 < 1
  EXPECT_EQ(offer(48), 1u);
  EXPECT_EQ(lbu(kShopOwned), 0u);
  sh(garage(0) + 24, 3);  // record 2: grade 2 >= 1
  EXPECT_EQ(offer(48), 1u);
  EXPECT_EQ(lbu(kShopOwned), 1u);
}

TEST_F(ShopOfferTest, PageCode50MakesNoOfferAndLeavesBothFlagsClear) {
  // Set beforehand so that the test can see it cleared; the wrong-maker flag starts at 0x77 for
  // the same purpose.
  sb(kShopUnavailable, 1);
  EXPECT_EQ(offer(50), 0u);
  EXPECT_EQ(offer(0), 0u);
  EXPECT_EQ(lbu(kShopUnavailable), 0u);
  EXPECT_EQ(lbu(kShopWrongMaker), 0u);
  EXPECT_EQ(lw(kCurrentShopItem), 0u);
  EXPECT_EQ(count("figures"), 0u);
}

TEST_F(ShopOfferTest, ThePreviewOfAnyCarRaisesItsNumber) {
  sh(garage(0) + 6, 2);
  guest_call(tamenu_8001d694, {garage(0)});
  EXPECT_EQ(calls_.first("assemble")[0], kShopParamsBefore);
  EXPECT_EQ(lhu(kShopPowerBefore), 1002u);
  // The garage record still holds car number 0, so the raised number exists only in the preview's
  // copy.
  EXPECT_EQ(lhu(garage(0)), 0u);
}

// --- Shop actions

class ShopActionTest : public ShopTest {
 protected:
  // Puts a kind 16 part on sale on page 165. Prices are in hundredths of a credit while the
  // player's money is in whole credits, so the two must be brought to one unit before they are
  // compared.
  void SetUp() override {
    ShopTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
    item(16, 2);
    sw(part(16, 2) + 8, 50000);  // 500 credits
    sw(kCurrentShopItem, kItem);
    sh(kPageId, 165);
  }
};

TEST_F(ShopActionTest, ABuyRequestWithAFlagSetOrNoItemIsRefused) {
  // Any one of three byte flags, or an empty item pointer, blocks the purchase. The pointer is a
  // word, so the loop writes and restores it separately.
  const uint32_t cells[] = {kShopOwned, kShopUnavailable, kShopBlocked, kCurrentShopItem};
  for (uint32_t c : cells) {
    clear();
    if (c == kCurrentShopItem)
      sw(c, 0);
    else
      sb(c, 1);
    EXPECT_EQ(guest_call(tamenu_8001ca90).v0, 0u) << std::hex << c;
    EXPECT_EQ(sounds_, U{6});
    EXPECT_EQ(count("notice"), 0u);
    // Each cell is put back before the next is tried, so every refusal has a single cause.
    if (c == kCurrentShopItem)
      sw(c, kItem);
    else
      sb(c, 0);
  }
}

TEST_F(ShopActionTest, ABuyRequestOpensTheNoticeOnTheItemsName) {
  // The flag is 1 at both ends of the code ranges 22 to 25 and 33 to 35, and 0 just outside them.
  const std::pair<uint32_t, uint32_t> codes[] = {{22, 1}, {25, 1}, {33, 1}, {35, 1},
                                                 {21, 0}, {26, 0}, {32, 0}, {36, 0}};
  for (auto [code, flag] : codes) {
    clear();
    sh(kPageFirstAttribute, code);
    EXPECT_EQ(guest_call(tamenu_8001ca90).v0, 1u);
    EXPECT_EQ(sounds_, U{5});
    // The notice receives the flag, the item's full name, the page to return to, and 1 as its
    // mode.
    EXPECT_EQ(calls_.first("notice"), (std::array<uint32_t, 4>{flag, kPartResultText, 165, 1}))
        << code;
  }
}

TEST_F(ShopActionTest, ThePaymentTakesTheMoneyOnlyForAFittedOrOwnedPart) {
  // The fitting always succeeds here, so the result depends on the money alone.
  StandIn fitting(TA_SLOT(tamenu_80014b64), 1);
  sw(kMoney, 500);  // exactly the price
  EXPECT_EQ(guest_call(tamenu_8001c320).v0, 1u);
  EXPECT_EQ(lw(kMoney), 0u);
  EXPECT_EQ(lbu(kShopOwned), 1u);
  sb(kShopOwned, 0);
  // One credit short: the call returns code 2 and neither the money nor the owned flag changes.
  sw(kMoney, 499);
  EXPECT_EQ(guest_call(tamenu_8001c320).v0, 2u);
  EXPECT_EQ(lw(kMoney), 499u);
  EXPECT_EQ(lbu(kShopOwned), 0u);
  // 50,050 hundredths: 100 x 501 - 50,050 = 50, stored as 0 credits.
  sw(part(16, 2) + 8, 50050);
  sw(kMoney, 501);
  EXPECT_EQ(guest_call(tamenu_8001c320).v0, 1u);
  EXPECT_EQ(lw(kMoney), 0u);
}

TEST_F(ShopActionTest, TheFittingsRefusalsGiveTheirCodesAndChangeNothing) {
  // Refusals -2 to -5 become codes 4 to 7; -1 and the unexpected result 2 both become 8. Result 0,
  // owned without a slot, is still a sale and returns 0.
  const std::pair<int32_t, uint32_t> cases[] = {{-1, 8}, {-2, 4}, {-3, 5}, {-4, 6},
                                                {-5, 7}, {2, 8},  {0, 0}};
  for (auto [r, code] : cases) {
    StandIn fitting(TA_SLOT(tamenu_80014b64), uint32_t(r));
    // Reset for each case, since a sale takes 500 credits and sets the owned flag.
    sw(kMoney, 1000);
    sb(kShopOwned, 0);
    EXPECT_EQ(guest_call(tamenu_8001c320).v0, code) << r;
    EXPECT_EQ(lw(kMoney), code == 0 ? 500u : 1000u);
    EXPECT_EQ(lbu(kShopOwned), code == 0 ? 1u : 0u);
  }
}

TEST_F(ShopActionTest, FittingToARecordStoresTheSlotKindsOnly) {
  // Kinds 27 (+28) and 35 (+44) exclude each other in a real record too: fitting either one
  // empties the other's slot.
  sh(garage(0) + 28, 4);
  item(35, 2);
  guest_call(tamenu_8001c49c, {garage(0)});
  EXPECT_EQ(lhu(garage(0) + 44), 3u);
  EXPECT_EQ(lhu(garage(0) + 28), 0u);
  item(27, 1);
  guest_call(tamenu_8001c49c, {garage(0)});
  EXPECT_EQ(lhu(garage(0) + 28), 2u);
  EXPECT_EQ(lhu(garage(0) + 44), 0u);
  const auto before = get_bytes(garage(0), 96);
  // These four kinds take the table's no-slot case, so the record must stay the same byte for
  // byte.
  for (uint32_t k : {21u, 25u, 28u, 30u}) {
    item(k, 1);
    guest_call(tamenu_8001c49c, {garage(0)});
  }
  EXPECT_EQ(get_bytes(garage(0), 96), before);
  // The apply call follows even when no slot is stored: twice for kinds 35 and 27, then four times
  // in the loop.
  EXPECT_EQ(count("apply"), 6u);
  EXPECT_EQ(SlotLog::args.back()[1], 30u);
  EXPECT_EQ(SlotLog::args.back()[2], part(30, 1));
  item(16, 0);
  guest_call(tamenu_8001c49c, {garage(0)});
  EXPECT_EQ(lhu(garage(0) + 6), 1u);
}

TEST_F(ShopActionTest, TheFillerDrawsTwoLinesOnPageCodes26To41) {
  StandIn colour(TA_SLOT(tamenu_8001ad54));
  StandIn width(TA_SLOT(tamenu_8001b074), 50);
  StandIn draw(TA_SLOT(tamenu_8001b280));
  // The position is passed by address, and the routine updates both halfwords as it draws.
  const uint32_t x = 0x8010b000, y = 0x8010b002;
  // Codes 25 and 42 lie just outside the range and draw nothing, so both logged draws come from
  // code 26.
  for (uint32_t code : {25u, 42u, 26u}) {
    sh(x, 400);
    sh(y, 100);
    guest_call(tamenu_8001c5a8, {kEntry, code, x, y});
  }
  ASSERT_EQ(draw.calls().size(), 2u);
  // The text is moved left by its width, 400 - 50 = 350, and each line is 30 lower than the last:
  // 130, then 160.
  EXPECT_EQ(draw.calls()[0].args[1], 350u);
  EXPECT_EQ(draw.calls()[0].args[2], 130u);
  EXPECT_EQ(draw.calls()[1].args[2], 160u);
  EXPECT_EQ(draw.calls()[1].args[3], 0x800584f8u);
  EXPECT_EQ(colour.calls().at(0).args[0], 0x808080u);
  EXPECT_EQ(lhu(y), 160u);
  EXPECT_EQ(lhu(x), 350u);
}

TEST_F(ShopActionTest, TheColourToggleTwiceRestoresTheColour) {
  sb(kShopColour, 0);
  guest_call(tamenu_8001c198);
  EXPECT_EQ(lbu(kShopColour), 1u);
  // The halfword at 0x800586d8 has to follow the colour byte on each toggle.
  EXPECT_EQ(lhu(0x800586d8), 1u);
  guest_call(tamenu_8001c198);
  EXPECT_EQ(lbu(kShopColour), 0u);
  EXPECT_EQ(lhu(0x800586d8), 0u);
}

TEST_F(ShopActionTest, TheShopCarViewShowsTheCurrentCarOnPageCode25) {
  StandIn view(TA_SLOT(tamenu_8001dcc8));
  sb(kShopUnavailable, 0);
  sh(kPageFirstAttribute, 24);
  guest_call(tamenu_8001c1e4);
  EXPECT_TRUE(view.calls().empty());
  // Car number 1 with colour 3 in the top bits; only the number selects the catalogue record.
  sh(garage(0), 0x3001);
  sb(kShopColour, 1);
  sh(kPageFirstAttribute, 25);
  guest_call(tamenu_8001c1e4);
  ASSERT_EQ(view.calls().size(), 1u);
  EXPECT_EQ(view.calls()[0].args[0], kShopCarItem);
  // Two halfwords are packed into each argument, the first in the low half: 186 and 55, then 421
  // and 242.
  EXPECT_EQ(view.calls()[0].args[1], 186u | 55u << 16);
  EXPECT_EQ(view.calls()[0].args[2], 421u | 242u << 16);
  EXPECT_EQ(view.calls()[0].args[3], 1u);
  EXPECT_EQ(lbu(kShopCarItem + 9), 2u);
  EXPECT_EQ(lhu(kShopCarItem + 10), 1u);
  // Record 1 of the catalogue: past the 24-byte header and one 424-byte record.
  EXPECT_EQ(lw(kShopCarItem + 12), car_section_of(13) + 24 + 424);
  EXPECT_EQ(lbu(kShopCarView), 1u);
  EXPECT_EQ(lbu(kShopColour), 0u);
}

// --- The notice page

class NoticeTest : public ShopTest {
 protected:
  // Sets the state of an open notice: its handler is installed, the previous handler is saved, and
  // the page and page code to go back to are kept in the notice's own cells.
  void SetUp() override {
    ShopTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80015e48), "reopen");
    calls_.add(TA_SLOT(tamenu_80012224), "fade");
    calls_.add(TA_SLOT(tamenu_80012260), "ramp");
    sw(kNoticeActive, 1);
    sh(kNoticeReturn, 165);
    sh(kNoticeCode, 25);
    sw(kNoticeSaved, 0x8001e000);
    sw(kScreenRecord + kScreenHandler, kNoticeHandler);
    sh(kPageId, kNoticePageId);
    sh(kPagePrevious, 165);
    sh(kPageFirstAttribute, 0);
  }
};

TEST_F(NoticeTest, TheHandlerIgnoresBackAndConfirmsOnConfirm) {
  StandIn confirm(TA_SLOT(tamenu_80020688));
  StandIn extras(TA_SLOT(tamenu_800203e8));
  StandIn frame(TA_SLOT(tamenu_8001b93c));
  // A press event has its button bits at +12. The bits 0x9000 must do nothing here, while 0x4000
  // confirms.
  sw(kInput, kInputPressed), sw(kInput + 12, 0x9000);
  guest_call(tamenu_80020cc4, {kInput});
  EXPECT_TRUE(confirm.calls().empty());
  sw(kInput + 12, 0x4000);
  guest_call(tamenu_80020cc4, {kInput});
  EXPECT_EQ(confirm.calls().size(), 1u);
  // A frame event draws the notice's extras and hands the word at +4 on to the frame routine.
  sw(kInput, kInputFrame), sw(kInput + 4, 0x8010c000);
  guest_call(tamenu_80020cc4, {kInput});
  EXPECT_EQ(extras.calls().size(), 1u);
  EXPECT_EQ(frame.calls().at(0).args[0], 0x8010c000u);
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(NoticeTest, TheMessageAndTheFigures) {
  StandIn font(TA_SLOT(tamenu_8001ac3c));
  StandIn colour(TA_SLOT(tamenu_8001ad54));
  StandIn width(TA_SLOT(tamenu_8001b074), 101);
  StandIn draw(TA_SLOT(tamenu_8001b280));
  StandIn box(TA_SLOT(tamenu_8001b810), 0, [](CPU* cpu) {
    EXPECT_EQ(get_bytes(cpu->a1(), 8), (std::vector<uint8_t>{0, 0, 18, 1, 127, 2, 66, 1}));
  });
  sb(kNoticeByte, 1);
  // A null message pointer must draw nothing.
  sw(kNoticeRecord, 0);
  guest_call(tamenu_800203e8);
  EXPECT_TRUE(draw.calls().empty());
  put_str(kTexts + 64, "Buy?");
  sw(kNoticeRecord, kTexts + 64);
  guest_call(tamenu_800203e8);
  ASSERT_EQ(draw.calls().size(), 1u);
  EXPECT_EQ(draw.calls()[0].args[1], 269u);  // (640 - 101) / 2
  EXPECT_EQ(draw.calls()[0].args[2], 180u);
  // Equal figures shade the band; others print x 1,000 / 1,014.
  sb(kNoticeByte, 2);
  sb(kNoticeStep, 1);
  // With no change in power there are no numbers to show, so the box is drawn in place of two
  // texts.
  sh(kShopPowerBefore, 300), sh(kShopPowerAfter, 300);
  guest_call(tamenu_800203e8);
  EXPECT_EQ(box.calls().size(), 1u);
  EXPECT_EQ(box.calls()[0].args[2], 255u);
  put_str(0x8005466c, "%d%s");
  put_str(0x800a75e6, "ps");
  sh(kShopPowerBefore, 1014), sh(kShopPowerAfter, 2100);
  guest_call(tamenu_800203e8);
  ASSERT_EQ(draw.calls().size(), 3u);
  EXPECT_EQ(draw.calls()[1].args[1], 229u);
  EXPECT_EQ(draw.calls()[2].args[1], 352u);
  EXPECT_EQ(draw.calls()[2].args[2], 288u);
  EXPECT_EQ(colour.calls().back().args[0], 0x008080u);
  // The prints: 1,014 x 1,000 / 1,014 = 1,000; 2,100 x 1,000 / 1,014 = 2,071.
  std::vector<std::string> printed;
  // Picks the print calls out of the shared log; argument 2 is the first value after the format,
  // here the converted figure.
  for (size_t i = 0; i < SlotLog::log.size(); ++i)
    if (SlotLog::log[i] == "print") printed.push_back(std::to_string(SlotLog::args[i][2]));
  EXPECT_EQ(printed, (S{"1000", "2071"}));
}

TEST_F(NoticeTest, ClosingRestoresTheHandlerPageIdAndPageCode) {
  // Closing stores the page it came from as the previous page, whichever of the two notice pages
  // that was.
  for (uint32_t own : {kNoticePageId, kNoticeAltPageId}) {
    clear();
    sh(kPageId, own);
    guest_call(tamenu_80020638);
    EXPECT_EQ(sounds_, U{5});
    EXPECT_EQ(lw(kNoticeActive), 0u);
    EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x8001e000u);
    // The page, its code and the handler come back from the cells saved on opening, and the page
    // is then reopened by its number.
    EXPECT_EQ(lhu(kPageId), 165u);
    EXPECT_EQ(lhu(kPagePrevious), own);
    EXPECT_EQ(lhu(kPageFirstAttribute), 25u);
    EXPECT_EQ(calls_.first("reopen")[0], 165u);
  }
  clear();
  // A second closing routine, heard by its different sound.
  guest_call(tamenu_80020660);
  EXPECT_EQ(sounds_, U{3});
}

TEST_F(NoticeTest, TheCarPictureNeedsACurrentCar) {
  StandIn picture(TA_SLOT(tamenu_8001fa40));
  sh(kCurrentCar, 0xFFFF);
  guest_call(tamenu_8001fbc8);
  EXPECT_TRUE(picture.calls().empty());
  sh(kCurrentCar, 0);
  sh(garage(0), 0x1001);
  guest_call(tamenu_8001fbc8);
  // The low bits of 0x1001 give car number 1, hence the second 424-byte catalogue record.
  EXPECT_EQ(picture.calls().at(0).args[0], car_section_of(13) + 24 + 424);
}

// One table over the links, both outcome tables and the garage add.
TEST_F(NoticeTest, TheConfirmActionsByLinkName) {
  // Mode and code go into the notice's cells; pay and add are what the payment and the garage add
  // return. The rest is what must follow: the sounds in order, the pages shown, and whether the
  // notice closes.
  struct Case {
    const char* link;
    uint32_t mode, code, pay, add;
    U sounds;
    S pages;
    bool closes;
  };
  // "ADD" goes by mode: 0 uses the garage add's result, 1 the payment's result through the dealer
  // table. "PAY" sends the payment's result through the shop table, so outcome 0 shows "BOUGHT" in
  // neither: it gives "ADDED" there and "FITTED" here. "PREFIXED" matches the planted "PREFIX" by
  // its beginning.
  const Case cases[] = {
      {"SELL", 0, 0, 0, 0, {5, 6}, {}, false},
      {"ADD", 0, 0, 0, 0, {5, 8}, {"FIRST"}, false},
      {"ADD", 0, 0, 0, 1, {5, 8}, {"ADDED"}, false},
      {"ADD", 0, 0, 0, 2, {6}, {"NOFUND"}, false},
      {"ADD", 0, 0, 0, 3, {6}, {"FULL"}, false},
      {"ADD", 0, 0, 0, 4, {}, {}, false},
      {"ADD", 1, 0, 0, 0, {5, 8}, {"ADDED"}, false},  // dealer outcome 0
      {"ADD", 1, 0, 1, 0, {5, 8}, {"BOUGHT"}, false},
      {"ADD", 1, 0, 3, 0, {}, {}, false},  // the do-nothing case
      {"ADD", 2, 0, 0, 0, {}, {}, false},  // mode 2: nothing
      {"PAY", 0, 0, 0, 0, {5, 8}, {"FITTED"}, false},
      {"PAY", 0, 0, 2, 0, {6}, {"NOFUND"}, false},
      {"PAY", 0, 0, 4, 0, {6}, {"R4"}, false},
      {"PAY", 0, 0, 8, 0, {6}, {"R8"}, false},
      {"PAY", 0, 0, 9, 0, {}, {}, false},
      {"LEAVE", 0, 0, 0, 0, {3}, {}, true},
      {"KP", 0, 0, 0, 0, {5}, {}, true},
      {"FIT", 0, 0, 0, 0, {5}, {"FITPG"}, false},
      {"B1", 0, 0, 0, 0, {3}, {}, true},
      {"B2", 0, 0, 0, 0, {3}, {}, true},
      {"C1", 0, 0, 0, 0, {5}, {}, true},
      {"B3", 0, 0, 0, 0, {3}, {}, true},
      {"B8", 0, 0, 0, 0, {3}, {}, true},
      {"C2", 0, 0, 0, 0, {5}, {}, true},
      {"PREFIXED", 0, 0, 0, 0, {5}, {}, true},
      {"C3", 0, 0, 0, 0, {5}, {}, true},
      {"HOME", 0, 0, 0, 0, {5}, {"HOMEPG"}, false},
      {"OTHER", 0, 0, 0, 0, {6}, {}, false},
      {"OTHER", 0, 14, 0, 0, {}, {}, false},
  };
  for (const Case& c : cases) {
    clear();
    uint32_t pay = c.pay, add = c.add;
    // Declared inside the loop so that each row has its own return values and an empty call list.
    StandIn sale(TA_SLOT(tamenu_80026b80), 0);
    StandIn garage_add(TA_SLOT(tamenu_800170f8), add);
    StandIn payment(TA_SLOT(tamenu_8001c320), pay);
    StandIn fit(TA_SLOT(tamenu_8001c49c));
    StandIn preview(TA_SLOT(tamenu_8001d694));
    // Rows that close the notice change its handler, page and active cells, so all of them are set
    // again for every row.
    sw(kScreenRecord + kScreenHandler, kNoticeHandler);
    sh(kPageId, kNoticePageId);
    sw(kNoticeActive, 1);
    sb(kNoticeByte, c.mode);
    sb(kNoticeKind, c.code);
    sb(kNoticeStep, 0);
    sh(kPageFirstAttribute, 0);
    put_str(kTexts + 128, c.link);
    // The confirm routine finds the chosen link's name through the pointer in this word.
    sw(0x800a7aec, kTexts + 128);
    EXPECT_EQ(guest_call(tamenu_80020688).v0, 0u);
    // The music fades after a finishing page; its sound comes last.
    EXPECT_EQ(sounds_, c.sounds) << c.link << " mode " << c.mode << " pay " << c.pay << " add "
                                 << c.add;
    EXPECT_EQ(pages_, c.pages) << c.link << " " << c.pay << " " << c.add;
    EXPECT_EQ(count("reopen"), c.closes ? 1u : 0u) << c.link;
    // "HOME" also ends the notice, but it goes to page 3 without reopening the saved page.
    EXPECT_EQ(lw(kNoticeActive), c.closes || std::string(c.link) == "HOME" ? 0u : 1u) << c.link;
    if (std::string(c.link) == "HOME") {
      EXPECT_EQ(lhu(kPageId), 3u);
      EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x8001e000u);
      EXPECT_EQ(lhu(kPagePrevious), kNoticePageId);
      EXPECT_EQ(lhu(kPageFirstAttribute), 0u);  // not restored
    }
    if (std::string(c.link) == "FIT") {
      // The fitting is applied to the current car's garage record, and the step cell then moves to
      // 1.
      EXPECT_EQ(fit.calls().at(0).args[0], garage(0));
      EXPECT_EQ(lbu(kNoticeStep), 1u);
    }
    if (std::string(c.link) == "PAY" && c.pay == 0) {
      EXPECT_EQ(lbu(kNoticeStep), 1u);
    }
  }
}

TEST_F(NoticeTest, TheLastCarLinkWithAnEmptyGarageLeavesNoCurrentCar) {
  // With no cars left there is no last car to select, so the current car becomes -1.
  sh(kCarCount, 0);
  put_str(kTexts + 128, "LAST");
  sw(0x800a7aec, kTexts + 128);
  // Starting from another page shows that the routine itself switches to the notice page and keeps
  // 700 as the previous one.
  sh(kPageId, 700);
  guest_call(tamenu_80020688);
  EXPECT_EQ(int16_t(lhu(kCurrentCar)), -1);
  EXPECT_EQ(lhu(kPageId), kNoticePageId);
  EXPECT_EQ(lhu(kPagePrevious), 700u);
  EXPECT_EQ(pages_, S{"LASTPG"});
  EXPECT_EQ(calls_.first("ramp")[0], 5000u);
}

TEST_F(NoticeTest, ASoldCarFinishesWithItsPageAndTheFade) {
  // A result of 1 means the sale went through; the table test above covers 0, which only gives the
  // refusal sound.
  StandIn sale(TA_SLOT(tamenu_80026b80), 1);
  put_str(kTexts + 128, "SELL");
  sw(0x800a7aec, kTexts + 128);
  guest_call(tamenu_80020688);
  EXPECT_EQ(sounds_, (U{5, 10}));
  EXPECT_EQ(pages_, S{"SOLD"});
  EXPECT_EQ(count("fade"), 1u);
}

TEST_F(NoticeTest, AnOutcomeWordNamingNoCaseStopsAtTheJumpDispatch) {
  StandIn payment(TA_SLOT(tamenu_8001c320), 5);
  // Outcome 5 reads the word at 5 * 4 = 20 bytes into the shop's table.
  sw(kOutcomesShop + 20, 0x80011140);
  put_str(kTexts + 128, "PAY");
  sw(0x800a7aec, kTexts + 128);
  EXPECT_EXIT(guest_call(tamenu_80020688), ::testing::ExitedWithCode(1), "80011140");
}

}  // namespace

namespace {

// A shop visit through the page switch, the link hub and the notice
// page's handler as the screen step calls them: the offer, the buy link,
// the notice on the item's name, the pay link, the fit link on the outcome
// page, the closing link back to the shop page, and a second buy refused.
// The notice opener stands in as the notice page's opener does its part
// (handler saved and installed, cells filled, page 658); the page id look-up
// answers 165.
class ShopVisitTest : public NoticeTest {
 protected:
  // The base fixture leaves a notice open, so the page, the handler and the active cell are first
  // put back to an ordinary shop page.
  void SetUp() override {
    NoticeTest::SetUp();
    sh(kPageId, 165);
    sh(kPagePrevious, 160);
    sw(kScreenRecord + kScreenHandler, kFirstHandler);
    sw(kNoticeActive, 0);
    calls_.add(TA_SLOT(tamenu_80015ba8), "page id", 165);
    calls_.add(TA_SLOT(tamenu_80021778), "names");
    calls_.add(TA_SLOT(tamenu_80020f24), "car links");
    calls_.add(TA_SLOT(tamenu_80020e58), "entries");
    calls_.add(TA_SLOT(tamenu_8004f860), "log");
    calls_.add(TA_SLOT(tamenu_8001dcc8), "view");
    calls_.add(TA_SLOT(tamenu_80020d4c), "notice", 0, [](CPU* cpu) {
      // The order matters: the old handler, the page code and the page number must each be saved
      // before the line that overwrites them, or closing could not bring them back.
      sw(kNoticeSaved, lw(kScreenRecord + kScreenHandler));
      sw(kScreenRecord + kScreenHandler, kNoticeHandler);
      sw(kNoticeActive, 1);
      sh(kNoticeReturn, cpu->a2());
      sh(kNoticeCode, lhu(kPageFirstAttribute));
      sw(kNoticeRecord, cpu->a1());
      sb(kNoticeByte, cpu->a3());
      sb(kNoticeKind, cpu->a0());
      sb(kNoticeStep, 0);
      sh(kPageFirstAttribute, 0);
      sh(kPagePrevious, lhu(kPageId));
      sh(kPageId, kNoticePageId);
    });
    put_str(0x80054ce0, "BUY");  // the hub's buy link
  }
  void link(const char* name) {
    put_str(kTexts + 128, name);
    sw(0x800a7aec, kTexts + 128);
  }
  void confirm() {
    sw(kInput, kInputPressed), sw(kInput + 12, 0x4000);
    // Calls whichever handler the screen record holds, so the step works only if opening the
    // notice really installed its handler.
    guest_call_at(lw(kScreenRecord + kScreenHandler), {kInput});
  }
};

TEST_F(ShopVisitTest, BuyPayFitAndBackToTheShopPage) {
  // Code 4 (kind 16) in maker 4's shop; record 1 fits car 0 for 500 credits.
  sh(part(16, 1) + 4, 1), sw(part(16, 1) + 8, 50000);
  sh(garage(0) + 10, 4);
  sw(kMoney, 800);
  sh(kPageFirstAttribute, 4);
  sh(kPageSecondAttribute, kMakerS);
  put_str(kTexts + 192, "SHOP165");
  // Switching to the page also makes the offer, so the item and both figures are ready at once.
  EXPECT_EQ(guest_call(tamenu_80021ed8, {kTexts + 192}).v0, 165u);
  EXPECT_EQ(lw(kCurrentShopItem), kShopPartOffer);
  EXPECT_EQ(lhu(kShopPowerBefore), 1004u);
  // Record 1 adds 1 + 1 = 2 to the 1,004.
  EXPECT_EQ(lhu(kShopPowerAfter), 1006u);

  link("BUY");
  guest_call(tamenu_8002219c);
  EXPECT_EQ(calls_.first("notice")[0], 0u);  // code 4 asks no confirmation flag
  EXPECT_EQ(get_str(lw(kNoticeRecord)), "Fa Fb/Car0/GT");
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kNoticeHandler);

  clear();
  link("PAY");
  confirm();
  EXPECT_EQ(lw(kMoney), 300u);  // 80,000 - 50,000 hundredths
  EXPECT_EQ(lbu(kShopOwned), 1u);
  // Kind 16 takes the own-only fitting case, so paying sets the ownership bit and leaves the car's
  // slot to the "FIT" link.
  EXPECT_TRUE(owned(16, 1));
  EXPECT_EQ(pages_, S{"FITTED"});
  EXPECT_EQ(sounds_, (U{5, 8}));
  EXPECT_EQ(lbu(kNoticeStep), 1u);

  clear();
  link("FIT");
  confirm();
  // Now the slot is stored, as record 1 + 1.
  EXPECT_EQ(lhu(garage(0) + 6), 2u);
  EXPECT_EQ(pages_, S{"FITPG"});
  EXPECT_EQ(lhu(kPageId), kNoticePageId);

  clear();
  link("LEAVE");
  confirm();
  EXPECT_EQ(lhu(kPageId), 165u);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kFirstHandler);
  // The page code was 0 while the notice was open; closing brings back the saved 4.
  EXPECT_EQ(lhu(kPageFirstAttribute), 4u);
  EXPECT_EQ(calls_.first("reopen")[0], 165u);
  EXPECT_EQ(lw(kNoticeActive), 0u);

  clear();
  // The owned flag set by the payment is still in place, so the same part is refused before a
  // notice opens.
  link("BUY");
  guest_call(tamenu_8002219c);
  EXPECT_EQ(sounds_, U{6});
  EXPECT_EQ(count("notice"), 0u);
}

}  // namespace
