// The car data block's load and preparation, the set-up record searches,
// the car look-ups of the game data file and the part record look-ups, on
// synthetic blocks from the kit's builder; the disc read is a stand-in that
// copies the built file.
#include "car_data_test.routines.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "tests/game/common/cars/car_data_kit.h"

#include <string>
#include <vector>

using namespace car_data_test;

namespace {

constexpr uint32_t kBlock = 0x800d700c;
constexpr uint32_t kGd = 0x800c0c20;  // tamain's GameDataFile
constexpr uint32_t kCode = 0x80160000;

// The preparation's block: every section different; section 1 with no
// groups, section 2 with a group count of -3, section 0 with a group that
// ends even and one that ends odd and a text of length 0, the last section
// with one group of one text.
std::array<Section, kSections> prepared_sections() {
  std::array<Section, kSections> s;
  s[0].records_of(2, 108).texts({{"AB", ""}, {"X"}, {"LAST"}});
  s[1].records_of(1, 8);
  s[2].records_of(2, 4).group_word = -3;
  s[3].records_of(3, 96).texts({{"ONE", "TWO", "THREE"}});
  for (uint32_t k = 4; k < kSections; ++k) {
    s[k].records_of(k % 3, 4 * (k % 5));
    if (k % 2) s[k].texts({{std::string(k % 4, 'q')}});
  }
  s[13].records_of(2, 424);
  s[38].records_of(1, 12).texts({{"END"}});
  return s;
}

class CarDataTest : public LibTest {
 protected:
  // The disc read: the built file copied to the destination.
  void serve(const Bytes& file, uint32_t result_if_read = 1) {
    file_ = file;
    read_.emplace(TA_SLOT(tamain_8006a1e4), [this, result_if_read](CPU* cpu) {
      put_block(cpu->a1(), file_);
      cpu->r[R_V0] = result_if_read ? cpu->a1() : 0;
    });
  }
  Bytes file_;
  std::optional<StandIn> read_;
};

TEST_F(CarDataTest, TheLoadReadsTheNamedFileUnpackedAndPreparesEverySection) {
  Layout l;
  std::array<Section, kSections> sections = prepared_sections();
  Bytes file = build(sections, &l);
  plant_car_setting("CARS", "\\DATA\\CARS.DAT;1," + std::to_string(l.size));
  serve(file);
  EXPECT_EQ(guest_call(tamain_8006c124, {kBlock}).v0, kBlock);
  ASSERT_EQ(read_->calls().size(), 1u);
  const StandIn::Call& c = read_->calls()[0];
  EXPECT_EQ(c[0], kTamainNameBuffer);
  EXPECT_EQ(get_str(kTamainNameBuffer), "\\DATA\\CARS.DAT;1");
  EXPECT_EQ(c[1], kBlock);
  EXPECT_EQ(c[2], 0u);
  EXPECT_EQ(c[3], l.size);  // the unpacked size, item 1

  for (uint32_t k = 0; k < kSections; ++k) {
    uint32_t s = kBlock + l.section[k];
    uint32_t end = s + 24 + sections[k].count * sections[k].record_size;
    ASSERT_EQ(end, kBlock + l.trailer[k]) << "the fixture's layout";
    EXPECT_EQ(lw(s + 16), end) << k;
    for (size_t g = 0; g < l.groups[k].size(); ++g)
      EXPECT_EQ(lw(end + 4 + 4 * uint32_t(g)), kBlock + l.groups[k][g]) << k << " " << g;
  }
  // Section 0 by hand: three groups after the count and three address words;
  // "AB" takes 4 bytes and "" 2, so group 1 follows at +8 with no filler;
  // "X" takes 3 and ends odd, so group 2 starts one filler byte later, at +6.
  uint32_t t0 = kBlock + l.trailer[0];
  EXPECT_EQ(t0, kBlock + l.section[0] + 24 + 2 * 108);
  EXPECT_EQ(lw(t0 + 4), t0 + 16);
  EXPECT_EQ(lw(t0 + 8), t0 + 16 + 2 + 4 + 2);
  EXPECT_EQ(lw(t0 + 12), t0 + 16 + 8 + 2 + 3 + 1);
  // Sections 1 (no groups) and 2 (-3): the words after the count are the guards.
  for (uint32_t k : {1u, 2u}) {
    EXPECT_EQ(lw(kBlock + l.trailer[k] + 4), kGuard) << k;
    EXPECT_EQ(lw(kBlock + l.trailer[k] + 8), kGuard) << k;
  }
  EXPECT_EQ(lw(kBlock + l.trailer[2]), uint32_t(-3));
}

TEST_F(CarDataTest, AFailedReadPreparesNothing) {
  Layout l;
  Bytes file = build(prepared_sections(), &l);
  plant_car_setting("CARS", "CARS.DAT," + std::to_string(l.size));
  serve(file, 0);
  EXPECT_EQ(guest_call(tamain_8006c124, {kBlock}).v0, 0u);
  for (uint32_t k = 0; k < kSections; ++k) EXPECT_EQ(lw(kBlock + l.section[k] + 16), 0u) << k;
  EXPECT_EQ(lw(kBlock + l.trailer[0] + 4), kAddressFiller);
}

TEST_F(CarDataTest, WithoutAnUnpackedSizeTheFileIsCheckedAgainstItsStoredSize) {
  Layout l;
  Bytes file = build(prepared_sections(), &l);
  plant_car_setting("CARS", "CARS.DAT,0");
  serve(file);
  StandIn lookup(TA_SLOT(tamain_8007194c), [&](CPU* cpu) {
    sw(cpu->a1() + 4, l.size);
    cpu->r[R_V0] = 0;
  });
  EXPECT_EQ(guest_call(tamain_8006c124, {kBlock}).v0, kBlock);
  EXPECT_EQ(read_->calls()[0][3], 0u);
  ASSERT_EQ(lookup.calls().size(), 1u);
  EXPECT_EQ(get_str(lookup.calls()[0][0]), "CARS.DAT");
  EXPECT_EQ(lw(kBlock + l.section[38] + 16), kBlock + l.trailer[38]);
}

// The career's set-up loads with no destination: the reader's new heap
// block is the one prepared, and low memory is left alone.
TEST_F(CarDataTest, TheMenuLoadWithNoDestinationPreparesTheBlockTheReaderMade) {
  make_resident(tamenu_sig);
  constexpr uint32_t kHeapBlock = 0x80150000;
  Layout l;
  std::array<Section, kSections> sections = prepared_sections();
  Bytes file = build(sections, &l);
  for (uint32_t a = 0x80000000; a < 0x80000000 + l.size; a += 4) sw(a, 0x5A5A5A5A);
  StandIn name(TA_SLOT(tamenu_800368c8), [](CPU* cpu) { cpu->r[R_V0] = kCode; });
  StandIn size(TA_SLOT(tamenu_800368f8), [&](CPU* cpu) { cpu->r[R_V0] = l.size; });
  StandIn read(TA_SLOT(tamenu_80030aec), [&](CPU* cpu) {
    uint32_t to = cpu->a1() ? cpu->a1() : kHeapBlock;
    put_block(to, file);
    cpu->r[R_V0] = to;
  });
  EXPECT_EQ(guest_call(tamenu_800315a8, {0}).v0, kHeapBlock);
  ASSERT_EQ(read.calls().size(), 1u);
  EXPECT_EQ(read.calls()[0][1], 0u);
  for (uint32_t k = 0; k < kSections; ++k)
    EXPECT_EQ(lw(kHeapBlock + l.section[k] + 16), kHeapBlock + l.trailer[k]) << k;
  EXPECT_EQ(lw(kHeapBlock + l.trailer[0] + 4), kHeapBlock + l.trailer[0] + 16);
  for (uint32_t a = 0x80000000; a < 0x80000000 + l.size; a += 4) ASSERT_EQ(lw(a), 0x5A5A5A5Au) << std::hex << a;
}

// A section the file does not hold whole ends the program naming it. The
// last section's one group ends with "END" 7 bytes after its start: a file
// that stops there is whole; one byte less is not.
TEST_F(CarDataTest, ASectionPastTheFileEndsTheProgram) {
  Layout l;
  Bytes file = build(prepared_sections(), &l);
  uint32_t whole = l.groups[38][0] + 2 + 5;
  plant_car_setting("CARS", "CARS.DAT," + std::to_string(whole));
  serve(file);
  EXPECT_EQ(guest_call(tamain_8006c124, {kBlock}).v0, kBlock);
  EXPECT_EQ(lw(kBlock + l.trailer[38] + 4), kBlock + l.groups[38][0]);

  struct Case {
    const char* what;
    uint32_t at, value, width;  // a field of the file changed, or none
    int section;
  } cases[] = {
      {"a text past the end", 0, 0, 0, 38},
      {"a section's offset", 16 + 12 * 20, l.size, 4, 20},
      {"a record area", l.section[7] + 14, 0xFFFF, 2, 7},
      {"a trailer's group words", l.trailer[38], 0x01000000, 4, 38},
      {"a group's texts", l.groups[38][0], 0xFFFF, 2, 38},
  };
  for (const Case& c : cases) {
    Bytes bad = file;
    for (uint32_t b = 0; b < c.width; ++b) bad[c.at + b] = uint8_t(c.value >> (8 * b));
    plant_car_setting("CARS", "CARS.DAT," + std::to_string(c.width ? whole : whole - 1));
    serve(bad);
    EXPECT_EXIT(guest_call(tamain_8006c124, {kBlock}), ::testing::ExitedWithCode(1),
                "car data file CARS.DAT: section " + std::to_string(c.section) + " lies past its " +
                    std::to_string(c.width ? whole : whole - 1) + " bytes")
        << c.what;
  }
}

TEST_F(CarDataTest, TheTextsEndAfterEachLengthByteItsTextAndAZero) {
  constexpr uint32_t kGroup = 0x80150000;
  put_bytes(kGroup, "\x03\x00\x02" "ab\x00\x00\x00\x05" "hello\x00", 16);
  EXPECT_EQ(guest_call(tamain_8006c1d8, {kGroup, 0}).v0, kGroup + 2);
  EXPECT_EQ(guest_call(tamain_8006c1d8, {kGroup, 0xFFFFFFFF}).v0, kGroup + 2);  // none for a count below 1
  EXPECT_EQ(guest_call(tamain_8006c1d8, {kGroup, 1}).v0, kGroup + 2 + 4);
  EXPECT_EQ(guest_call(tamain_8006c1d8, {kGroup, 3}).v0, kGroup + 2 + 4 + 2 + 7);
}

// The searches' block: the catalogue (section 13) names cars 1-4 ALPHA,
// BRAVr, BRAVn and DELTA; section 5 holds set-ups of 108 bytes: an empty
// record, DELTA, ALPHA unmarked, ALPHA marked, BRAVn unmarked; section 6 a
// count of 0.
class CarSearchTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    std::array<Section, kSections> s;
    s[13].records_of(4, 424);
    const char* codes[] = {"ALPHA", "BRAVr", "BRAVn", "DELTA"};
    for (uint32_t i = 0; i < 4; ++i) s[13].put_text(i, 0, codes[i]);
    s[5].records_of(5, 108);
    const uint32_t cars[] = {0, 4, 1, 1, 3}, marks[] = {9, 0, 0, 7, 0};
    for (uint32_t i = 0; i < 5; ++i) {
      s[5].put16(i, kGarageParts, cars[i]);
      s[5].put16(i, kGarageRetryMark, marks[i]);
    }
    s[6].records_of(0, 108);
    put_block(kBlock, build(s, &l_));
  }
  uint32_t search(const std::string& code, uint32_t section, uint32_t marked) {
    put_str(kCode, code);
    return guest_call(tamain_8006b668, {kCode, kBlock, section, marked}).v0;
  }
  uint32_t retry(const std::string& code, uint32_t section) {
    put_str(kCode, code);
    return guest_call(tamain_8006b778, {kCode, kBlock, section}).v0;
  }
  Layout l_;
};

TEST_F(CarSearchTest, TheSearchGivesTheFirstRecordOfTheCarSkippingEmptyOnes) {
  std::vector<uint32_t> compared;
  StandIn strcmp(TA_SLOT(tamain_8007be3c), [&](CPU* cpu) {
    compared.push_back(cpu->a0());
    tamain_8007be3c(cpu);
  });
  const uint32_t catalogue = kBlock + l_.section[13] + 24;
  EXPECT_EQ(search("DELTA", 5, 0), 1u);
  EXPECT_EQ(compared, (std::vector<uint32_t>{catalogue + 3 * 424}));  // the empty record compares nothing
  EXPECT_EQ(strcmp.calls()[0][1], kCode);
  EXPECT_EQ(search("ALPHA", 5, 0), 2u);  // the lower of two
  EXPECT_EQ(search("ALPHA", 5, 1), 3u);  // the marked one
  EXPECT_EQ(search("BRAVn", 5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(search("ZULU0", 5, 0), 0xFFFFFFFFu);
  compared.clear();
  EXPECT_EQ(search("ALPHA", 6, 0), 0xFFFFFFFFu);  // no records
  EXPECT_TRUE(compared.empty());
}

TEST_F(CarSearchTest, TheSearchStepsBy108BytesWhateverTheRecordSize) {
  // Section 5's record size says 96: record 1 at 96 would be ALPHA, the
  // search still finds it at 108 x 2.
  sw(kBlock + l_.section[5] + 20, 96);
  sh(kBlock + l_.section[5] + 24 + 96, 1);
  EXPECT_EQ(search("ALPHA", 5, 0), 2u);
}

TEST_F(CarSearchTest, TheRetryReadsAFifthLetterRAsNAndTakesOnlyAMarkedRecord) {
  std::vector<std::string> codes;
  std::vector<uint32_t> marked;
  StandIn inner(TA_SLOT(tamain_8006b668), [&](CPU* cpu) {
    codes.push_back(get_str(cpu->a0()));
    marked.push_back(cpu->a3());
    tamain_8006b668(cpu);
  });
  EXPECT_EQ(retry("BRAVr", 5), 0xFFFFFFFFu);  // BRAVn's record is not marked
  EXPECT_EQ(codes, (std::vector<std::string>{"BRAVr", "BRAVn"}));
  EXPECT_EQ(marked, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(get_str(kCode), "BRAVr");  // the caller's code is kept
  EXPECT_EQ(inner.calls()[0][1], kBlock);
  EXPECT_EQ(inner.calls()[1][2], 5u);

  sh(kBlock + l_.section[5] + 24 + 4 * 108 + kGarageRetryMark, 1);
  EXPECT_EQ(retry("BRAVr", 5), 4u);

  codes.clear();
  EXPECT_EQ(retry("DELTn", 5), 0xFFFFFFFFu);  // not an 'r': searched once
  EXPECT_EQ(retry("ALPHA", 5), 2u);
  EXPECT_EQ(codes, (std::vector<std::string>{"DELTn", "ALPHA"}));
}

TEST_F(CarSearchTest, TheMenuCopiesSearchAndPrepareAsTheRaceDoes) {
  make_resident(tamenu_sig);
  put_str(kCode, "BRAVr");
  sh(kBlock + l_.section[5] + 24 + 4 * 108 + kGarageRetryMark, 1);
  EXPECT_EQ(guest_call(tamenu_80031408, {kCode, kBlock, 5, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(guest_call(tamenu_80031518, {kCode, kBlock, 5}).v0, 4u);
  put_str(kCode, "ALPHA");
  EXPECT_EQ(guest_call(tamenu_80031408, {kCode, kBlock, 5, 1}).v0, 3u);

  uint32_t s = kBlock + l_.section[5];
  guest_call(tamenu_8003692c, {s});
  EXPECT_EQ(lw(s + 16), s + 24 + 5 * 108);
}

// The game data file's car tables: codes of 6 bytes from the table + 32,
// names as length-prefixed texts, colour lists of a count and its pairs.
TEST_F(CarDataTest, TheCarTablesOfTheGameDataFile) {
  constexpr uint32_t kColours = 0x80140000, kNames = 0x80141000, kCodes = 0x80142000;
  sw(kGd + 40, kColours);
  sw(kGd + 44, kNames);
  sw(kGd + 36, kCodes);
  put_bytes(kColours, "\x02" "abcd" "\x00" "\x05" "0123456789" "\x01" "xy", 20);
  EXPECT_EQ(guest_call(tamain_8006c318, {0}).v0, kColours);
  EXPECT_EQ(guest_call(tamain_8006c318, {3}).v0, kColours + 5 + 1 + 11);
  const uint32_t counts[] = {2, 0, 5, 1};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(guest_call(tamain_8006c2cc, {i}).v0, counts[i]) << i;
  put_bytes(kNames, "\x03" "ONE\x03" "TWO", 8);
  EXPECT_EQ(guest_call(tamain_8006c1ac, {0}).v0, kNames + 1);
  EXPECT_EQ(guest_call(tamain_8006c1ac, {1}).v0, kNames + 5);
  EXPECT_EQ(guest_call(tamain_8006b648, {3}).v0, kCodes + 32 + 18);
  sh(kGd + 14, 0xFFFE);
  EXPECT_EQ(guest_call(tamain_800721f0).v0, 0xFFFFFFFEu);
  sh(kGd + 14, 178);
  EXPECT_EQ(guest_call(tamain_800721f0).v0, 178u);
}

TEST_F(CarDataTest, TheMenuFindsACarByCodeInItsOwnGameDataFile) {
  make_resident(tamenu_sig);
  constexpr uint32_t kCodes = 0x80142000;
  put_str(kCodes + 32, "ALPHA");
  put_str(kCodes + 38, "BRAVO");
  sh(0x800a88ee, 2);
  sw(0x800a8904, kCodes);
  sh(kGd + 14, 0);  // tamain's file says none
  put_str(kCode, "BRAVO");
  EXPECT_EQ(guest_call(tamenu_80031398, {kCode}).v0, 1u);
  sh(0x800a88ee, 1);
  EXPECT_EQ(guest_call(tamenu_80031398, {kCode}).v0, 0xFFFFFFFFu);
}

// Part records: section 9 of 20-byte records; its car number field at +6
// and its attribute byte at +11 (the executables' offset tables say so).
class PartLookupTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    std::array<Section, kSections> s;
    s[9].records_of(3, 20);
    s[9].put16(1, 6, 0xFFFF);
    s[9].put16(2, 6, 12);
    s[9].put8(1, 11, 0xF0);
    s[9].put8(2, 11, 0x70);
    put_block(kBlock, build(s, &l_));
    sb(0x800941b9 + 9, 6);
    sb(0x800526b5 + 9, 6);
    sb(0x800941d1 + 9, 11);
  }
  Layout l_;
};

TEST_F(PartLookupTest, RecordsAreCountedFromOne) {
  const uint32_t s = kBlock + l_.section[9];
  EXPECT_EQ(guest_call(tamain_8006c000, {9, 1, kBlock}).v0, s + 24);
  EXPECT_EQ(guest_call(tamain_8006c000, {9, 3, kBlock}).v0, s + 24 + 2 * 20);
  EXPECT_EQ(guest_call(tamain_8006c000, {9, 0, kBlock}).v0, s + 24 - 20);  // as the game computes it
}

TEST_F(PartLookupTest, TheFitCheckAndTheAttributeAreSigned) {
  struct Case {
    uint32_t car, record, fits;
  } cases[] = {{0xFFFFFFFF, 2, 1}, {65535, 2, 0}, {12, 3, 1}, {12, 2, 0}, {0, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(guest_call(tamain_8006c038, {c.car, 9, c.record, kBlock}).v0, c.fits) << c.car << " " << c.record;
  EXPECT_EQ(guest_call(tamain_8006c098, {9, 2, kBlock}).v0, 0xFFFFFFF0u);
  EXPECT_EQ(guest_call(tamain_8006c098, {9, 3, kBlock}).v0, 0x70u);
}

TEST_F(PartLookupTest, PartBitsLieAnUnsignedOffsetOn) {
  sh(0x80094236 + 2 * 4, 0x9000);
  EXPECT_EQ(guest_call(tamain_8006c10c, {0x800c739c, 4}).v0, 0x800c739cu + 0x9000);
}

TEST_F(PartLookupTest, TheFrontEndsCopiesReadItsOwnTables) {
  make_resident(taos_sig);
  sb(0x800941b9 + 9, 0);  // tamain's table, not read by taos
  sh(0x80052732 + 2 * 4, 0x0123);
  EXPECT_EQ(guest_call(taos_8002f030, {0xFFFFFFFF, 9, 2, kBlock}).v0, 1u);
  EXPECT_EQ(guest_call(taos_8002f030, {12, 9, 2, kBlock}).v0, 0u);
  EXPECT_EQ(guest_call(taos_8002eff8, {9, 3, kBlock}).v0, kBlock + l_.section[9] + 24 + 40);
  EXPECT_EQ(guest_call(taos_8002f104, {0x80100000, 4}).v0, 0x80100123u);
}

}  // namespace
