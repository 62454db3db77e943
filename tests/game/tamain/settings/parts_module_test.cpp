// tamain's parts data: the availability masks, the stored-part check with
// its debug lines, the texts of the fitted parts, and the countdown
// handlers, on a synthetic CarDataBlock at the load area and synthetic
// per-section tables planted at tamain's addresses (plausible, not the
// disc's): a part record of section s is 8 bytes, its car number at +2,
// its name index at +4; section s's part number lies at +2 (s - 13) of a
// GarageCarRecord and its owned bits 4 s bytes into the owned-parts bits.
#include "game/common/cars/garage_car.h"
#include "parts_module_test.routines.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

namespace cd = car_data_test;

constexpr uint32_t kBlock = 0x800d700c;
constexpr uint32_t kCurrentCarCell = 0x800bea94, kOwnedCell = 0x800bea98, kMasks = 0x800bea9c;
constexpr uint32_t kCarNumberAt = 0x800941b9, kNameIndexAt = 0x800941d1;
constexpr uint32_t kPartAt = 0x80094201, kOwnedAt = 0x80094236;
constexpr uint32_t kFormats[4] = {0x8008dd88, 0x8008ddb0, 0x8008ddd4, 0x8008ddbc};
constexpr uint32_t kRowCounts = 0x80093638, kRowArrays = 0x80093608, kNameLists = 0x80093618;
constexpr uint32_t kSectionLists = 0x80093628, kNoPart = 0x8008de1c;
constexpr uint32_t kFlag = 0x800beaa0, kCountdown = 0x800b53fc;
// The test's own places.
constexpr uint32_t kCar = 0x80108000, kStored = 0x80108100, kOwned = 0x80109000, kList = 0x8010a000;
constexpr uint32_t kRows = 0x8010b000, kRowData = 0x8010b100, kNames = 0x8010c000, kTexts = 0x8010d000;
constexpr uint32_t kNamePtrs = 0x8010e000, kRowSections = 0x8010e100;

constexpr uint32_t kCarNumber = 7;
constexpr uint32_t kPartSize = 8, kPartCar = 2, kPartName = 4;
constexpr uint32_t part_field(uint32_t s) { return 2 * (s - 13); }
constexpr uint32_t owned_run(uint32_t s) { return 4 * s; }

class TamainPartsTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // The name-index table first: the car-number table's entries from
    // section 24 on are its bytes (the two tables overlap).
    for (uint32_t s = 0; s < 39; ++s) sb(kNameIndexAt + s, kPartName);
    for (uint32_t s = 0; s < 24; ++s) sb(kCarNumberAt + s, kPartCar);
    for (uint32_t s = 0; s < 39; ++s) {
      sb(kPartAt + s, s >= 15 && s <= 35 ? part_field(s) : 0);
      sh(kOwnedAt + 2 * s, owned_run(s));
    }
    // Section 34's records carry their car number where its table's byte
    // (the name-index table's tenth) says: +4.
    std::array<cd::Section, cd::kSections> sections;
    part_records(sections[15], {5, 7, 7});
    part_records(sections[16], {5, 6});
    sections[17].records_of(0, kPartSize);
    part_records(sections[20], std::vector<uint32_t>(10, kCarNumber));
    sections[34].records_of(2, kPartSize);
    sections[34].put16(0, kPartName, kCarNumber);
    sections[34].put16(1, kPartName, 9);
    cd::put_block(kBlock, cd::build(sections));

    sh(kCar, kCarNumber | 0x3000);  // colour 3 in the top bits
    sw(kCurrentCarCell, kCar);
    sw(kOwnedCell, kOwned);
    const char* formats[4] = {"part %d %d %d", "not owned", "fits", "other car"};
    for (int i = 0; i < 4; ++i) put_str(kFormats[i], formats[i]);
    log_from_ = log_size();
  }
  // Section s's records made for the cars given, name index i for record i.
  static void part_records(cd::Section& s, const std::vector<uint32_t>& cars) {
    s.records_of(uint32_t(cars.size()), kPartSize);
    for (uint32_t i = 0; i < cars.size(); ++i) {
      s.put16(i, kPartCar, cars[i]);
      s.put8(i, kPartName, i);
    }
  }
  static void own(uint32_t s, uint32_t p) {
    const uint32_t at = kOwned + owned_run(s) + (p - 1) / 8;
    sb(at, lbu(at) | 1u << ((p - 1) % 8));
  }
  static int32_t check(uint32_t s, uint32_t p) {
    sh(kStored + part_field(s), p);
    return int32_t(guest_call(tamain_8004ab60, {kStored, s}).v0);
  }
  int lines(const std::string& what) const { return log_lines_since(log_from_, what); }
  uint32_t mask(const std::vector<uint8_t>& sections) {
    put_bytes(kList, sections.data(), sections.size());
    return guest_call(tamain_8004a980, {kList, uint32_t(sections.size())}).v0;
  }
  size_t log_from_ = 0;
};

TEST_F(TamainPartsTest, NoSectionsGiveAnEmptyMask) {
  StandIn fits(TA_SLOT(tamain_8006c038));
  EXPECT_EQ(guest_call(tamain_8004a980, {kList, 0}).v0, 0u);
  EXPECT_TRUE(fits.calls().empty());
}

TEST_F(TamainPartsTest, AMaskBitIsSetForEachSectionWithAPartForTheCar) {
  // 15 has two of car 7's, 16 only other cars', 17 no records, 20 ten of car 7's.
  EXPECT_EQ(mask({15, 16, 17, 20}), 0b1001u);
  EXPECT_EQ(mask({16, 17}), 0u);
  EXPECT_EQ(mask({34}), 1u);  // its car number through the overlapping table
}

TEST_F(TamainPartsTest, TheFirstFittingRecordEndsASectionsSearch) {
  std::vector<uint32_t> asked;
  StandIn fits(TA_SLOT(tamain_8006c038), [&](CPU* cpu) {
    asked.push_back(cpu->a1() << 8 | cpu->a2());
    EXPECT_EQ(cpu->a0(), kCarNumber);  // the colour bits left out
    EXPECT_EQ(cpu->a3(), kBlock);
    tamain_8006c038(cpu);
  });
  EXPECT_EQ(mask({16, 15}), 0b10u);
  // Both of 16's records, then 15's first two: record 2 is car 7's.
  EXPECT_EQ(asked, (std::vector<uint32_t>{16 << 8 | 1, 16 << 8 | 2, 15 << 8 | 1, 15 << 8 | 2}));
}

TEST_F(TamainPartsTest, ASectionPastTheCarDataHasNoPartsAndIsLogged) {
  EXPECT_EQ(mask({15, 200, 20}), 0b101u);
  EXPECT_EQ(lines("parts: section 200 is not one of the car data's 39"), 1);
}

TEST_F(TamainPartsTest, PartZeroIsValidWhateverTheCar) {
  sh(kCar, 9);
  EXPECT_EQ(check(15, 0), 0);
  EXPECT_EQ(lines("[printf]"), 0);
}

TEST_F(TamainPartsTest, StoredPartsGiveTheirResultsWithTheirDebugLines) {
  // Part 1 of 15 is car 5's, part 2 car 7's; 16's part 2 is car 6's.
  own(15, 1);
  own(15, 2);
  EXPECT_EQ(check(15, 2), 0);
  EXPECT_EQ(lines("[printf] part 15 2 1"), 1);
  EXPECT_EQ(lines("[printf] fits"), 1);
  EXPECT_EQ(check(15, 1), -3);
  EXPECT_EQ(lines("[printf] part 15 1 0"), 1);
  EXPECT_EQ(lines("[printf] other car"), 1);
  EXPECT_EQ(check(15, 3), -2);  // owned bit 2 clear
  EXPECT_EQ(lines("[printf] part 15 3 2"), 1);
  EXPECT_EQ(lines("[printf] not owned"), 1);
  EXPECT_EQ(lines("[printf] fits"), 1);
}

TEST_F(TamainPartsTest, PartEightIsTheFirstBytesTopBitAndPartNineTheNextBytesFirst) {
  sb(kOwned + owned_run(20), 0x80);
  EXPECT_EQ(check(20, 8), 0);
  EXPECT_EQ(check(20, 9), -2);
  sb(kOwned + owned_run(20), 0x7F);
  sb(kOwned + owned_run(20) + 1, 0x01);
  EXPECT_EQ(check(20, 8), -2);
  EXPECT_EQ(check(20, 9), 0);
  EXPECT_EQ(lines("[printf] part 20 9 0"), 2);
}

TEST_F(TamainPartsTest, AnExemptCarIsCheckedInSection34Only) {
  sb(kCar + kGaragePartsExempt, 1);
  EXPECT_EQ(check(15, 3), 0);  // not owned, yet passes
  EXPECT_EQ(lines("[printf]"), 0);
  EXPECT_EQ(check(34, 1), -2);
  own(34, 1);
  own(34, 2);
  EXPECT_EQ(check(34, 1), 0);
  EXPECT_EQ(check(34, 2), -3);  // car 9's
  // The stored record's own flag byte does not count: the car's does.
  sb(kCar + kGaragePartsExempt, 0);
  sb(kStored + kGaragePartsExempt, 1);
  EXPECT_EQ(check(15, 3), -2);
}

TEST_F(TamainPartsTest, APartPastItsSectionsRecordsIsNotMadeForTheCar) {
  StandIn fits(TA_SLOT(tamain_8006c038));
  own(15, 4);
  own(15, 200);
  EXPECT_EQ(check(15, 4), -3);  // section 15 has 3 records
  EXPECT_EQ(check(15, 200), -3);
  EXPECT_EQ(check(15, 201), -2);  // not owned comes first
  EXPECT_TRUE(fits.calls().empty());
  EXPECT_EQ(lines("[printf] other car"), 2);
}

// Category 1: four rows over sections 15, 16, 17 and 15, each with a name
// list of its own ("rN eG" for entry G of row N).
class TamainPartTextsTest : public TamainPartsTest {
 protected:
  void SetUp() override {
    TamainPartsTest::SetUp();
    const uint8_t sections[4] = {15, 16, 17, 15};
    put_bytes(kRowSections, sections, 4);
    sb(kRowCounts + 1, 4);
    sb(kRowCounts + 2, 0xEE);  // the neighbours' counts, not read
    sw(kRowArrays + 4, kRows);
    sw(kNameLists + 4, kNamePtrs);
    sw(kSectionLists + 4, kRowSections);
    for (uint32_t i = 0; i < 4; ++i) {
      sb(kRows + 8 * i, 3);
      sw(kRows + 8 * i + 4, kRowData + 16 * i);
      for (uint32_t b = 0; b < 16; ++b) sb(kRowData + 16 * i + b, 0xC0 + b);
      sw(kNamePtrs + 4 * i, kNames + 64 * i);
      for (uint32_t g = 0; g < 4; ++g) {
        const uint32_t text = kTexts + 64 * i + 16 * g;
        put_str(text, "r" + std::to_string(i) + " e" + std::to_string(g));
        sw(kNames + 64 * i + 8 * g, 0xDDDD0000 + g);  // the entry's first word, not read
        sw(kNames + 64 * i + 8 * g + 4, text);
      }
    }
  }
  std::string text_of(uint32_t row) const {
    const uint32_t t = lw(kRowData + 16 * row + 4);
    return t == kNoPart ? "fixed" : get_str(t);
  }
};

TEST_F(TamainPartTextsTest, EachRowShowsItsFittedPartOrWhetherTheSectionOffersAny) {
  sh(kCar + part_field(15), 3);  // record 3, name index 2
  sb(kMasks + 1, 0b0110);        // rows 1 and 2 offer parts (row 2's bit set, not the data's)
  sb(kMasks + 0, 0xFF);
  guest_call(tamain_8004ae0c, {1});
  EXPECT_EQ(text_of(0), "r0 e3");
  EXPECT_EQ(text_of(1), "r1 e0");  // no part fitted, the mask bit set
  EXPECT_EQ(text_of(2), "r2 e0");
  EXPECT_EQ(text_of(3), "r3 e3");  // section 15 again

  sb(kMasks + 1, 0b0001);
  guest_call(tamain_8004ae0c, {1});
  EXPECT_EQ(text_of(1), "fixed");
  EXPECT_EQ(text_of(2), "fixed");
  // Only the value text's word of each row's data changed.
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t b = 0; b < 16; ++b)
      if (b < 4 || b >= 8) {
        EXPECT_EQ(lbu(kRowData + 16 * i + b), 0xC0 + b) << i << " " << b;
      }
}

TEST_F(TamainPartTextsTest, APartNumberPastItsSectionShowsTheFixedText) {
  sh(kCar + part_field(15), 4);
  sb(kMasks + 1, 0xFF);
  StandIn name(TA_SLOT(tamain_8006c098));
  guest_call(tamain_8004ae0c, {1});
  EXPECT_EQ(text_of(0), "fixed");
  EXPECT_EQ(text_of(3), "fixed");
  EXPECT_TRUE(name.calls().empty());
}

TEST_F(TamainPartTextsTest, ACategoryOfNoRowsChangesNothing) {
  sb(kRowCounts + 1, 0);
  guest_call(tamain_8004ae0c, {1});
  for (uint32_t b = 0; b < 16; ++b) EXPECT_EQ(lbu(kRowData + b), 0xC0 + b);
}

TEST_F(TamainPartsTest, TheCountdownGivesSevenFromItsTwentyFourthStepOn) {
  sb(kFlag, 0);
  sh(kCountdown, 0x1234);
  EXPECT_EQ(guest_call(tamain_8004a960).v0, 0u);
  EXPECT_EQ(lbu(kFlag), 1u);
  EXPECT_EQ(lhu(kCountdown), 24u);
  for (int i = 1; i <= 23; ++i) ASSERT_EQ(guest_call(tamain_8004a92c).v0, 0u) << i;
  for (int i = 24; i <= 30; ++i) EXPECT_EQ(guest_call(tamain_8004a92c).v0, 7u) << i;
  EXPECT_EQ(int16_t(lhu(kCountdown)), -6);  // it runs on below 0
  EXPECT_EQ(guest_call(tamain_8004a958).v0, 0u);
}

TEST_F(TamainPartsTest, TheHandlersAnswerAtTheirAddresses) {
  // Reached only through the game's data: by address, as rt_call does.
  EXPECT_EQ(guest_call_at(0x8004a960).v0, 0u);
  EXPECT_EQ(lhu(kCountdown), 24u);
  EXPECT_EQ(guest_call_at(0x8004a92c).v0, 0u);
  EXPECT_EQ(lhu(kCountdown), 23u);
  EXPECT_EQ(guest_call_at(0x8004a958).v0, 0u);
}

}  // namespace
