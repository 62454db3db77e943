// The part chooser's offer and the fitting. The car data stands in: the
// section's record count, each record's grade and whether it belongs to the
// car (car 0x123, the car record's word 0x5123 with its colour), and the
// owned-parts bits at 0x40 bytes into the owned record. Items start with
// kind byte 0xC5 (locked, the bit above set, kind 5); slots with 0x5A.
#include "part_offer_test.routines.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace settings_kit;

// Twelve slots of 8 bytes: 0x800b5354 + 12 * 8 = 0x800b53b4, so kAfterSlots is the first byte past
// the array.
constexpr uint32_t kItems = 0x80100000, kSlots = 0x800b5354, kAfterSlots = 0x800b53b4;
constexpr uint32_t kBits = kOwned + 0x40, kPlaceholder = 0x80092218, kRemap = 0x80093230;
constexpr uint32_t kCarNumber = 0x123;

// A record of grade g competes for slot g + 1, and is offered there if it is both ours and owned.
struct Record {
  int32_t grade;
  bool ours, owned;
};

class PartOfferTest : public SettingsTest {
 protected:
  // Looked up with count before operator[], since indexing a missing key would insert a record and
  // change later answers.
  std::map<uint32_t, Record> records_;  // by 1-based index
  uint32_t count_ = 0;
  std::unique_ptr<StandIn> count_in_, fits_in_, grade_in_, bits_in_, prints_;
  std::vector<uint32_t> fit_args_;

  void SetUp() override {
    SettingsTest::SetUp();
    sh(kCar, 0x5000 | kCarNumber);
    sb(kCar + 95, 0);
    // Byte 1 gets a value of its own, 0x77, to show that opening an item leaves the rest of it
    // alone.
    for (uint32_t k = 0; k < 16; ++k) sb(kItems + 8 * k, 0xC5), sb(kItems + 8 * k + 1, 0x77);
    // The fill runs 16 bytes past the slots, so a write beyond the twelfth shows up as a byte that
    // is no longer 0x5A.
    for (uint32_t a = kSlots; a < kAfterSlots + 16; ++a) sb(a, 0x5A);
    count_in_ = std::make_unique<StandIn>(TA_SLOT(tamain_8001ebc4), [this](CPU* cpu) { cpu->v0() = count_; });
    // The car number must arrive without its colour bits: the car's word is 0x5123, the argument
    // 0x123. a2 is the 1-based record index.
    fits_in_ = std::make_unique<StandIn>(TA_SLOT(tamain_8006c038), [this](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), kCarNumber);
      EXPECT_EQ(cpu->a3(), 0x800d700cu);
      cpu->v0() = records_.count(cpu->a2()) && records_[cpu->a2()].ours ? 1 : 0;
    });
    // The grade is cast to unsigned for the register, so grade -1 travels as 0xFFFFFFFF and the
    // code under test has to read it back as signed.
    grade_in_ = std::make_unique<StandIn>(TA_SLOT(tamain_8006c098), [this](CPU* cpu) {
      cpu->v0() = records_.count(cpu->a1()) ? uint32_t(records_[cpu->a1()].grade) : 0;
    });
    bits_in_ = std::make_unique<StandIn>(TA_SLOT(tamain_8006c10c), [](CPU* cpu) { cpu->v0() = cpu->a0() + 0x40; });
    prints_ = std::make_unique<StandIn>(TA_SLOT(tamain_8008b840));
  }
  void TearDown() override {
    prints_.reset(), bits_in_.reset(), grade_in_.reset(), fits_in_.reset(), count_in_.reset();
    SettingsTest::TearDown();
  }
  // Replaces the section's records and the owned bits. Record i owns bit (i - 1) % 8 of byte (i -
  // 1) / 8, so record 5 is bit 4 of the first byte. Four bytes are cleared, enough for 32 records.
  // Items and slots keep what an earlier offer wrote.
  void put(const std::vector<Record>& rs) {
    records_.clear();
    count_ = uint32_t(rs.size());
    for (uint32_t b = 0; b < 4; ++b) sb(kBits + b, 0);
    for (uint32_t i = 1; i <= count_; ++i) {
      records_[i] = rs[i - 1];
      if (rs[i - 1].owned) sb(kBits + (i - 1) / 8, lbu(kBits + (i - 1) / 8) | 1u << ((i - 1) % 8));
    }
  }
  void offer(uint32_t n, uint32_t section = 27) { guest_call(tamain_8004af94, {kItems, kSlots, n, section}); }
  // Bit 0x40 is the lock: 0xC5 has it, 0x05 does not.
  static bool open(uint32_t k) { return (lbu(kItems + 8 * k) & 0x40) == 0; }
  // The slot's first halfword holds the 1-based record it would fit, or 0 for none.
  static uint32_t fits(uint32_t k) { return lhu(kSlots + 8 * k); }
};

TEST_F(PartOfferTest, EachGradeOffersItsHighestOwnedRecordOfThisCar) {
  put({{0, true, true},      // 1: grade 0, slot 1
       {1, false, true},     // 2: another car's
       {0, true, true},      // 3: grade 0 again: the later wins
       {2, true, false},     // 4: not owned
       {1, true, true}});    // 5: grade 1, slot 2
  // Five choices give slots 0 to 4. Grade 3 has no record at all, so slot 4 is written empty and
  // its item stays locked, just as slot 3's is.
  offer(5);
  EXPECT_TRUE(open(0));
  EXPECT_TRUE(open(1));
  EXPECT_EQ(fits(1), 3u);
  EXPECT_TRUE(open(2));
  EXPECT_EQ(fits(2), 5u);
  EXPECT_FALSE(open(3)) << "grade 2 is not owned";
  EXPECT_EQ(fits(3), 0u);
  EXPECT_FALSE(open(4));
  for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(lw(kSlots + 8 * k + 4), kPlaceholder);
  EXPECT_EQ(lbu(kItems + 8 * 1), 0x05u) << "an offered item keeps only its kind";
  EXPECT_EQ(lbu(kItems + 8 * 3), 0xC5u);
  EXPECT_EQ(lbu(kItems + 1), 0x77u);
  EXPECT_EQ(lbu(kItems + 8 * 5), 0xC5u) << "items from n on untouched";
  EXPECT_EQ(lbu(kSlots + 8 * 5), 0x5Au);
}

TEST_F(PartOfferTest, AnOwnedPartOfAnotherCarStaysUnselectable) {
  put({{0, false, true}, {1, true, true}});
  // Record 1 is owned but made for another car, so grade 0's slot 1 stays empty while record 2
  // still reaches slot 2.
  offer(4);
  EXPECT_FALSE(open(1));
  EXPECT_EQ(fits(1), 0u);
  EXPECT_TRUE(open(2));
  EXPECT_EQ(fits(2), 2u);
  bool not_ours = false;
  for (const StandIn::Call& c : prints_->calls())
    if (c[0] == 0x8008de8c && c[1] == 1) not_ours = true;
  EXPECT_TRUE(not_ours);
}

// Grades -1 and n - 1 fall on slot 0 and slot n: never offered, the bound
// tested before section 34's remap (slot 4 would remap to 2).
TEST_F(PartOfferTest, SlotZeroAndSlotsFromNOnAreNeverOffered) {
  for (uint32_t section : {27u, 34u}) {
    put({{-1, true, true}, {3, true, true}, {2, true, true}});
    // Items must be locked again by hand, or those opened in section 27's pass would still look
    // open in section 34's.
    for (uint32_t k = 0; k < 8; ++k) sb(kItems + 8 * k, 0xC5);
    sb(kRemap + 3, 1);
    sb(kRemap + 4, 2);
    offer(4, section);
    // Record 1 of grade -1 maps to slot 0; had it been accepted, this would read 1.
    EXPECT_EQ(fits(0), 0u) << section;
    EXPECT_EQ(fits(2), 0u) << section;
    if (section == 34) {
      EXPECT_EQ(fits(1), 3u) << "grade 2's slot 3 remapped to 1";
      EXPECT_FALSE(open(3));
    } else {
      EXPECT_EQ(fits(3), 3u);
      EXPECT_FALSE(open(1));
    }
    // Slot 4 equals n, so it keeps its filler in both passes.
    EXPECT_EQ(lbu(kSlots + 8 * 4), 0x5Au);
  }
}

TEST_F(PartOfferTest, NoPartIsRefusedByTheCarOrWhenTheSectionHasNoneOfItsParts) {
  put({{0, true, true}});
  // A nonzero byte 95 of the car locks the first item even though the section has a part for it;
  // the part itself stays on offer.
  sb(kCar + 95, 1);
  offer(3);
  EXPECT_FALSE(open(0));
  EXPECT_TRUE(open(1));

  sb(kCar + 95, 0);
  put({{0, false, true}, {1, false, false}});
  offer(3);
  EXPECT_FALSE(open(0)) << "no record of the section is this car's";
  std::vector<uint32_t> texts = texts_of(*prints_);
  EXPECT_NE(std::find(texts.begin(), texts.end(), 0x8008de40u), texts.end());
}

TEST_F(PartOfferTest, NoChoicesStillOpenTheFirstItem) {
  put({{0, true, true}});
  offer(0);
  EXPECT_TRUE(open(0));
  EXPECT_EQ(lbu(kItems), 0x05u);
  EXPECT_EQ(lbu(kSlots), 0x5Au) << "no slot written";
  // One record, two calls: one to learn whether the section has a part for this car, one while
  // filling the offer.
  EXPECT_EQ(fits_in_->calls().size(), 2u) << "the fit test and the offer still run";
}

// Thirteen choices (bad data) fill the twelve slots: the word after them
// (the chooser's section cell) is not written.
TEST_F(PartOfferTest, ThirteenChoicesFillTwelveSlots) {
  std::vector<Record> rs;
  // Grades 0 to 11 map to slots 1 to 12. Slot 12 would lie at kAfterSlots, so grade 11 is dropped
  // and item 12 stays locked.
  for (int32_t g = 0; g < 12; ++g) rs.push_back({g, true, true});
  put(rs);
  offer(13);
  for (uint32_t k = 1; k < 12; ++k) {
    EXPECT_TRUE(open(k)) << k;
    EXPECT_EQ(fits(k), k) << k;
  }
  EXPECT_EQ(get_bytes(kAfterSlots, 16), std::vector<uint8_t>(16, 0x5A));
  EXPECT_EQ(lbu(kItems + 8 * 12), 0xC5u);
  EXPECT_EQ(last_log_line(), "part offer: 13 choices of section 27; the chooser holds 12");
}

// ---------------------------------------------------------------------------
// Fitting.

TEST_F(PartOfferTest, Sections27And35ExcludeEachOther) {
  // Section 35 starts out fitted, so fitting 27 has something to clear; the second call then
  // checks the opposite direction.
  sh(kCar + field_of(35), 2);
  guest_call(tamain_8004aaf8, {27, 4});
  EXPECT_EQ(lhu(kCar + field_of(27)), 4u);
  EXPECT_EQ(lhu(kCar + field_of(35)), 0u);
  guest_call(tamain_8004aaf8, {35, 3});
  EXPECT_EQ(lhu(kCar + field_of(35)), 3u);
  EXPECT_EQ(lhu(kCar + field_of(27)), 0u);
}

TEST_F(PartOfferTest, RecordZeroClearsItsSectionOnly) {
  // Each section's field holds its own number, so clearing the wrong one would show in the
  // comparison of the whole car record below.
  for (uint32_t s = 17; s <= 35; ++s) sh(kCar + field_of(s), s);
  std::vector<uint8_t> want = car_bytes();
  want[field_of(23)] = 0, want[field_of(23) + 1] = 0;
  guest_call(tamain_8004aaf8, {23, 0});
  EXPECT_EQ(car_bytes(), want);
}

}  // namespace
