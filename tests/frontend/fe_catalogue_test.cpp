// One reading of the career executable's car catalogue for many cars, on a
// synthetic catalogue planted by hand: cars read in any order and through
// many text groups come out as each read alone; texts are found by their
// length bytes alone, up to the last byte of either memory and never past
// it; a reading never serves what another found.
#include "frontend/fe_cars.h"
#include "game/common/cars/car_data.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Two blocks, each with its catalogue at +0x100 and the text pool after the
// 178 records; the tests' groups from 0x100 past the pool.
constexpr uint32_t kBlock = 0x80100000, kOtherBlock = 0x80140000;
constexpr uint32_t kTableAt = 0x100, kPoolAt = kTableAt + kCarSectionRecords + 178 * kCatalogueSize;
constexpr uint32_t kGroups = kBlock + kPoolAt + 0x100;

constexpr uint32_t ref(uint32_t group, uint32_t text) { return group << kCarTextRefGroupShift | text; }
uint32_t record(uint32_t block, int n) {
  return block + kTableAt + kCarSectionRecords + kCatalogueSize * uint32_t(n);
}

std::string numbered(const char* stem, int i) {
  char s[24];
  std::snprintf(s, sizeof s, "%s %02d", stem, i);
  return s;
}

// The catalogue of `block`, named by the career executable's block cell.
void plant_catalogue(uint32_t block) {
  sw(kTamenuCarDataBlock, block);
  sw(block + kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue, kTableAt);
  sw(block + kTableAt + kCarSectionEnd, block + kPoolAt);
}

// Group g of block's pool at `at` (even): its address word, its count, its
// texts (a length byte, the characters, a zero byte). Returns the end.
uint32_t plant_group(uint32_t block, uint32_t g, uint32_t at, const std::vector<std::string>& texts) {
  sw(block + kPoolAt + kCarTrailerGroupAt + 4 * g, at);
  sh(at, uint32_t(texts.size()));
  at += kCarGroupFirstText;
  for (const std::string& t : texts) {
    sb(at, uint32_t(t.size()));
    put_bytes(at + 1, t.data(), t.size());
    sb(at + 1 + uint32_t(t.size()), 0);
    at += uint32_t(t.size()) + kCarTextOverhead;
  }
  return at;
}

void plant_car(uint32_t block, int n, const char* code, uint32_t name, uint32_t line) {
  put_bytes(record(block, n) + kCatalogueCode, code, 5);
  sw(record(block, n) + kCatalogueName, name);
  sw(record(block, n) + kCatalogueSubtitle, line);
}

class FeCatalogueTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    plant_catalogue(kBlock);
  }

  // Forty cars: car i named "NAME i" by text 39 - i of group 0 (whose texts
  // run from "NAME 39" down), its line "LINE i" text i of group 1.
  static void plant_forty(const char* stem = "NAME") {
    std::vector<std::string> names, lines;
    for (int i = 0; i < 40; ++i) {
      names.push_back(numbered(stem, 39 - i));
      lines.push_back(numbered("LINE", i));
    }
    const uint32_t end = plant_group(kBlock, 0, kGroups, names);
    plant_group(kBlock, 1, (end + 1) & ~1u, lines);
    for (int i = 0; i < 40; ++i) plant_car(kBlock, i, "ncarn", ref(0, uint32_t(39 - i)), ref(1, uint32_t(i)));
  }
};

TEST_F(FeCatalogueTest, CarsReadInAnyOrderComeOutAsEachReadAlone) {
  plant_forty();
  const int order[] = {17, 3, 39, 0, 38, 17, 21, 1, 39, 2};
  std::vector<FeTaCar> read;
  FeTaCatalogue catalogue;
  for (int n : order) catalogue.car(read.emplace_back(), n);
  for (size_t i = 0; i < read.size(); ++i) {
    const int n = order[i];
    SCOPED_TRACE(n);
    EXPECT_TRUE(read[i].found);
    EXPECT_EQ(read[i].index, n);
    EXPECT_EQ(read[i].name, numbered("NAME", n));
    EXPECT_EQ(read[i].name2, numbered("LINE", n));
    EXPECT_EQ(read[i].code, "ncarn");
    EXPECT_EQ(read[i], fe_ta_car(n));
  }
}

TEST_F(FeCatalogueTest, AnotherReadingInBetweenLeavesAReadingItsOwnTexts) {
  plant_forty();
  // The other block's group 0 holds other texts at other places.
  plant_catalogue(kOtherBlock);
  plant_group(kOtherBlock, 0, kOtherBlock + kPoolAt + 0x100, {"X", "OTHER ONE", "OTHER TWO"});
  plant_car(kOtherBlock, 5, "tothr", ref(0, 2), ref(0, 0));
  plant_catalogue(kBlock);

  FeTaCatalogue catalogue;
  FeTaCar car;
  catalogue.car(car, 30);
  EXPECT_EQ(car.name, "NAME 30");
  plant_catalogue(kOtherBlock);
  EXPECT_EQ(fe_ta_car(5).name, "OTHER TWO");
  EXPECT_EQ(fe_ta_car(5).name2, "X");
  plant_catalogue(kBlock);  // the first reading's bytes never changed
  catalogue.car(car, 31);
  EXPECT_EQ(car.name, "NAME 31");
  EXPECT_EQ(car.name2, "LINE 31");
}

TEST_F(FeCatalogueTest, EachReadingFindsTheTextsAgain) {
  plant_forty();
  EXPECT_EQ(fe_ta_car(5).name, "NAME 05");
  // Longer texts: every start after the first moves.
  plant_forty("RENAMED NAME");
  EXPECT_EQ(fe_ta_car(5).name, "RENAMED NAME 05");
  FeTaCatalogue catalogue;
  FeTaCar car;
  catalogue.car(car, 39);
  EXPECT_EQ(car.name, "RENAMED NAME 39");
}

TEST_F(FeCatalogueTest, MoreGroupsThanAReadingKeepsAreReadRight) {
  // Car g named by text 1 of group g, for twelve groups.
  uint32_t at = kGroups;
  for (uint32_t g = 0; g < 12; ++g) {
    at = (plant_group(kBlock, g, at, {"", numbered("GROUP", int(g))}) + 1) & ~1u;
    plant_car(kBlock, int(g), "hgrpn", ref(g, 1), ref(g, 0));
  }
  FeTaCatalogue catalogue;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 12; ++i) {
      const int n = pass == 0 ? i : 11 - i;
      FeTaCar car;
      catalogue.car(car, n);
      EXPECT_EQ(car.name, numbered("GROUP", n)) << "pass " << pass;
      EXPECT_EQ(car.name2, "");
    }
}

TEST_F(FeCatalogueTest, TextsAreFoundByTheirLengthsNotByTheirZeroBytes) {
  const uint32_t end = plant_group(kBlock, 0, kGroups, {"ABC", "DEF", "GHI"});
  sb(kGroups + 2 + 4, 'X');      // text 0's zero byte
  sb(kGroups + 2 + 5 + 4, 0xff);  // text 1's
  sb(end - 1, 'Z');               // text 2's: its name is unterminated
  const char* const want[] = {"ABC", "DEF", "GHI"};
  for (int n = 0; n < 3; ++n) plant_car(kBlock, n, "nzerr", ref(0, uint32_t(n)), 0);
  FeTaCatalogue catalogue;
  for (int n : {2, 0, 1}) {
    FeTaCar car;
    catalogue.car(car, n);
    EXPECT_EQ(car.name, want[n]);
  }
}

// A group of one text whose characters end on the last byte of a memory:
// read when its length byte says so, empty when it says one more.
TEST_F(FeCatalogueTest, ATextMayEndOnTheLastByteOfEitherMemoryButNotPassIt) {
  const struct {
    uint32_t last;  // the memory's last byte
    uint32_t length;
    const char* name;
  } cases[] = {
      {0x801fffff, 5, "ABCDE"},
      {0x801fffff, 6, ""},
      {0x80ffffff, 5, "ABCDE"},
      {0x80ffffff, 6, ""},
  };
  plant_car(kBlock, 0, "nlast", ref(0, 0), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.last << " " << c.length);
    const uint32_t group = c.last - 5 - kCarGroupFirstText;  // its text's characters end on `last`
    sw(kBlock + kPoolAt + kCarTrailerGroupAt, group);
    sh(group, 1);
    sb(group + kCarGroupFirstText, c.length);
    put_bytes(group + kCarGroupFirstText + 1, "ABCDE", 5);
    const FeTaCar car = fe_ta_car(0);
    EXPECT_EQ(car.name, c.name);
    EXPECT_EQ(car.found, *c.name != 0);
    EXPECT_EQ(car.index, 0);  // the record itself was read
  }
}

TEST_F(FeCatalogueTest, AWalkThatLeavesMemoryEndsItsGroup) {
  // Text 0's twelve characters and zero byte end on RAM's last byte, so
  // text 1 would start past it.
  const uint32_t group = 0x801ffff0;
  sw(kBlock + kPoolAt + kCarTrailerGroupAt, group);
  sh(group, 2);
  sb(group + 2, 12);
  put_bytes(group + 3, "ABCDEFGHIJKL", 12);
  sb(group + 15, 0);
  plant_car(kBlock, 0, "nwalk", ref(0, 1), ref(0, 4096));
  plant_car(kBlock, 1, "nwalk", ref(0, 0), ref(0, 1));
  FeTaCatalogue catalogue;
  FeTaCar car;
  catalogue.car(car, 0);
  EXPECT_FALSE(car.found);
  EXPECT_EQ(car.name2, "");
  catalogue.car(car, 1);
  EXPECT_TRUE(car.found);
  EXPECT_EQ(car.name, "ABCDEFGHIJKL");
  EXPECT_EQ(car.name2, "");
}

TEST_F(FeCatalogueTest, ACarReadIntoAFilledRecordHasEveryFieldItsOwn) {
  plant_group(kBlock, 0, kGroups, {"", "RX-7 Type RS", "FD3S"});
  plant_car(kBlock, 3, "arx7n", ref(0, 1), ref(0, 2));
  const uint32_t r = record(kBlock, 3);
  sh(r + kCatalogueWeight, 1280);
  sh(r + kCataloguePower, 255);
  sw(r + kCataloguePrice, 395000000);
  sb(r + kCatalogueDrive, 0);
  sb(r + kCatalogueFlag, 0);
  const FeTaCar fresh = fe_ta_car(3);
  EXPECT_EQ(fresh.name, "RX-7 Type RS");
  EXPECT_EQ(fresh.name2, "FD3S");
  EXPECT_STREQ(fresh.logo, "mazda");
  EXPECT_EQ(fresh.price, 3950000);
  FeTaCar filled{true, "old", "old", "old", "x", 9, 9, 9, 9, 9, 9, true};
  FeTaCatalogue().car(filled, 3);
  EXPECT_EQ(filled, fresh);
  filled = FeTaCar{true, "old", "old", "old", "x", 9, 9, 9, 9, 9, 9, true};
  ta_car(filled, 3);
  EXPECT_EQ(filled, fresh);
}

}  // namespace
