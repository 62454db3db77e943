// The car table view on a synthetic car data block (the builder of
// car_data_kit.h, a section-13 catalogue with its text pool prepared as the
// career executable's load leaves it): entries by index, the texts behind
// their references, the current car of the career state, car codes and
// maker logos, and blocks, pools and garages that point where no car is.
#include "frontend/fe_cars.h"
#include "game/common/cars/car_data.h"
#include "tests/game/common/cars/car_data_kit.h"

#include <string>
#include <vector>

namespace {

using namespace car_data_test;

constexpr uint32_t kBlock = 0x80100000;
constexpr uint32_t kCareer = 0x8009b8f0;  // the career state while tamenu runs
constexpr uint32_t kCarCount = kCareer + 26, kCarSlot = kCareer + 24, kGarage = kCareer + 428;
constexpr uint32_t kNames = 0, kSeconds = 1, kLong = 2;  // the pool's text groups

std::string long_text(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char('A' + i % 26);
  return s;
}

class FeCarsTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Section& cat = sections[kCarSectionCatalogue].records_of(178, kCatalogueSize);
    // Car 3: every field the view reads.
    cat.put_text(3, kCatalogueCode, "nskyn");
    cat.put16(3, kCatalogueWeight, 1530);
    cat.put8(3, kCatalogueDrive, 2);
    cat.put32(3, kCataloguePrice, 123456789);
    cat.put32(3, kCatalogueName, ref(kNames, 1));
    cat.put32(3, kCatalogueSubtitle, ref(kSeconds, 0));
    cat.put16(3, kCataloguePower, 280);
    cat.put8(3, kCatalogueFlag, 1);
    // Car 4: a name of length 0 and a maker letter without a logo.
    cat.put_text(4, kCatalogueCode, "bzzzn");
    cat.put16(4, kCatalogueWeight, 900);
    cat.put16(4, kCataloguePower, 60);
    cat.put32(4, kCataloguePrice, 99);
    cat.put8(4, kCatalogueDrive, 1);
    cat.put32(4, kCatalogueName, ref(kNames, 2));
    // Car 5: a 60-character name; car 6: string 5,000 of a long group.
    cat.put_text(5, kCatalogueCode, "tlong");
    cat.put32(5, kCatalogueName, ref(kNames, 3));
    cat.put_text(6, kCatalogueCode, "hfarr");
    cat.put32(6, kCatalogueName, ref(kLong, 5000));
    cat.put32(6, kCatalogueSubtitle, ref(kLong, 4095));
    // Car 7: a code of four letters and its zero byte.
    cat.put_text(7, kCatalogueCode, "abcd");
    cat.put32(7, kCatalogueName, ref(kNames, 4));
    std::vector<std::string> many(4096, "x");
    many.push_back("LIMIT");
    many.insert(many.end(), 10, "y");
    cat.texts({{"unused", "SKYLINE GT-R V-spec", "", long_text(60), "RX-7"}, {"(R34)"}, many});
  }

  static uint32_t ref(uint32_t group, uint32_t text) { return group << 16 | text; }

  // The block at `at`, its pool's addresses written as the load writes them.
  void load(uint32_t at = kBlock) {
    const Bytes b = build(sections, &layout);
    put_block(at, b);
    const uint32_t t = at + layout.section[kCarSectionCatalogue];
    const uint32_t pool = at + layout.trailer[kCarSectionCatalogue];
    sw(t + kCarSectionEnd, pool);
    for (size_t g = 0; g < layout.groups[kCarSectionCatalogue].size(); ++g)
      sw(pool + kCarTrailerGroupAt + 4 * uint32_t(g), at + layout.groups[kCarSectionCatalogue][g]);
    sw(kTamenuCarDataBlock, at);
  }
  uint32_t catalogue() const { return lw(kTamenuCarDataBlock) + layout.section[kCarSectionCatalogue]; }

  static void expect_empty(const FeTaCar& c, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_FALSE(c.found);
    EXPECT_EQ(c.index, -1);
    EXPECT_EQ(c.drive, -1);
    EXPECT_TRUE(c.name.empty());
    EXPECT_TRUE(c.name2.empty());
    EXPECT_TRUE(c.code.empty());
    EXPECT_EQ(c.logo, nullptr);
    EXPECT_EQ(c.weight, 0);
    EXPECT_EQ(c.power, 0);
    EXPECT_EQ(c.price, 0);
    EXPECT_FALSE(c.flag);
  }

  std::array<Section, kSections> sections{};
  Layout layout;
};

TEST_F(FeCarsTest, AnEntryCarriesItsTextsFiguresAndMaker) {
  load();
  const FeTaCar c = fe_ta_car(3);
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.index, 3);
  EXPECT_EQ(c.name, "SKYLINE GT-R V-spec");
  EXPECT_EQ(c.name2, "(R34)");
  EXPECT_EQ(c.code, "nskyn");
  EXPECT_STREQ(c.logo, "nissan");
  EXPECT_EQ(c.weight, 1530);
  EXPECT_EQ(c.power, 280);
  EXPECT_EQ(c.price, 1234567);  // 123,456,789 / 100, the remainder dropped
  EXPECT_EQ(c.drive, 2);
  EXPECT_TRUE(c.flag);
  EXPECT_EQ(c.garage_count, 0);  // only the current car has it
}

TEST_F(FeCarsTest, AnIndexOutsideTheCatalogueOrNoBlockGivesTheEmptyCar) {
  load();
  expect_empty(fe_ta_car(178), "index 178");
  expect_empty(fe_ta_car(-1), "index -1");
  sw(kTamenuCarDataBlock, 0);
  expect_empty(fe_ta_car(3), "block cell 0");
  // ta_car resets what it is given first.
  FeTaCar c = FeTaCar{true, "old", "old", "old", "x", 9, 9, 9, 9, 9, 9, true};
  ta_car(c, 3);
  expect_empty(c, "ta_car over a filled record");
}

TEST_F(FeCarsTest, ANameOfLengthZeroLeavesTheCarNotFoundWithItsFigures) {
  load();
  const FeTaCar c = fe_ta_car(4);
  EXPECT_FALSE(c.found);
  EXPECT_TRUE(c.name.empty());
  EXPECT_EQ(c.index, 4);
  EXPECT_EQ(c.code, "bzzzn");
  EXPECT_EQ(c.weight, 900);
  EXPECT_EQ(c.power, 60);
  EXPECT_EQ(c.price, 0);  // 99 / 100
  EXPECT_EQ(c.drive, 1);
  EXPECT_EQ(c.logo, nullptr);  // no maker has the letter b
}

TEST_F(FeCarsTest, TextsAreCutAt48AndSkipAtMost4096Strings) {
  load();
  EXPECT_EQ(fe_ta_car(5).name, long_text(48));
  EXPECT_STREQ(fe_ta_car(5).logo, "toyota");
  const FeTaCar far = fe_ta_car(6);
  EXPECT_EQ(far.name, "LIMIT");  // string 5,000: the skipping stops after 4,096
  EXPECT_EQ(far.name2, "x");     // string 4,095
}

TEST_F(FeCarsTest, ACodeIsExactlyFiveBytes) {
  load();
  EXPECT_EQ(fe_ta_car_id("nskyn"), 3);
  EXPECT_EQ(fe_ta_car_id("NSKYN"), -1);  // case matters
  EXPECT_EQ(fe_ta_car(7).code, std::string("abcd\0", 5));
  EXPECT_EQ(fe_ta_car_id(std::string("abcd\0", 5)), 7);
  EXPECT_EQ(fe_ta_car_id("abcd"), -1);  // four characters match car 7's first four: not read
  EXPECT_EQ(fe_ta_car_id(std::string("abcd\0z", 6)), -1);
  EXPECT_EQ(fe_ta_car_id("zzzzz"), -1);
  sw(kTamenuCarDataBlock, 0);
  EXPECT_EQ(fe_ta_car_id("nskyn"), -1);
}

TEST_F(FeCarsTest, TheCodeSearchNeedsTheWholeTableInRam) {
  load();
  // The catalogue's header and records moved so that the table ends at the
  // top of main RAM (T + 24 + 178 x 424 = T + 75,496), then one word further.
  const std::vector<uint8_t> table = get_bytes(catalogue(), 75496);
  for (uint32_t over : {0u, 4u}) {
    SCOPED_TRACE(over);
    const uint32_t t = 0x80200000 - 75496 + over;
    put_bytes(t, table.data(), table.size() - over);
    sw(kBlock + kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue, t - kBlock);
    EXPECT_EQ(fe_ta_car_id("nskyn"), over == 0 ? 3 : -1);
    EXPECT_TRUE(fe_ta_car(3).found);  // one record needs only itself in RAM
  }
}

TEST_F(FeCarsTest, TheBlockMayLieInTheExtensionRam) {
  load(0x80900000);
  EXPECT_EQ(fe_ta_car(3).name, "SKYLINE GT-R V-spec");
  EXPECT_EQ(fe_ta_car_id("nskyn"), 3);
}

TEST_F(FeCarsTest, TheCurrentCarComesFromTheGarageSlotInUse) {
  load();
  for (uint32_t i = 0; i < 100; ++i) sh(kGarage + 96 * i, 0);
  sh(kGarage + 96 * 2, 0x3000 | 3);  // colour 3, car 3
  sh(kGarage + 96 * 7, 0x5000 | 5);
  const struct {
    uint16_t count, slot;
    int index, garage_count;
  } cases[] = {
      {5, 2, 3, 5},       // the colour bits are not the car's
      {5, 7, 5, 5},       // slot 7 with 5 cars: tested against the room of 100 only
      {5, 0xffff, -1, 5},  // no car in use
      {5, 100, -1, 5},
      {0, 2, -1, 0},
      {100, 2, 3, 100},
      {101, 2, -1, 0},
      {0xffff, 2, -1, 0},  // a count of -1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " cars, slot " << c.slot);
    sh(kCarCount, c.count);
    sh(kCarSlot, c.slot);
    const FeTaCar car = fe_ta_current_car();
    EXPECT_EQ(car.index, c.index);
    EXPECT_EQ(car.garage_count, c.garage_count);
    EXPECT_EQ(car.found, c.index == 3 || c.index == 5);
  }
}

TEST_F(FeCarsTest, MakerNamesMatchTheirLogosByTheirBeginning) {
  const struct {
    const char* maker;
    const char* logo;
  } cases[] = {
      {"HONDA / ACURA", "honda"}, {"ACURA", "acura"},          {"ASTON MARTIN", "aston"},
      {"NISSAN", "nissan"},       {"MAZDA", "mazda"},          {"MITSUBISHI", "mitsubishi"},
      {"CHEVROLET", "chevrolet"}, {"TOYOTA", "toyota"},        {"SUBARU", "subaru"},
      {"DODGE", "dodge"},         {"TVR", "tvr"},              {"Nissan", nullptr},
      {"NISSA", nullptr},         {"", nullptr},               {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maker ? c.maker : "null");
    if (c.logo)
      EXPECT_STREQ(fe_maker_logo(c.maker), c.logo);
    else
      EXPECT_EQ(fe_maker_logo(c.maker), nullptr);
  }
}

TEST_F(FeCarsTest, BadPointersGiveEmptyCarsWithoutReadingOutsideGuestMemory) {
  load();
  const uint32_t entry = kBlock + kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue;
  // The catalogue in the scratchpad, and a block address of all ones.
  sw(entry, 0x1f800000 - kBlock);
  expect_empty(fe_ta_car(3), "catalogue in the scratchpad");
  EXPECT_EQ(fe_ta_car_id("nskyn"), -1);
  sw(entry, layout.section[kCarSectionCatalogue]);
  sw(kTamenuCarDataBlock, 0xffffffff);
  expect_empty(fe_ta_car(3), "block 0xffffffff");
  sw(kTamenuCarDataBlock, 0x801fff80);  // the directory runs past the end of RAM
  expect_empty(fe_ta_car(3), "block at the end of RAM");
  sw(kTamenuCarDataBlock, kBlock);
  // A pool pointer of all ones; then the highest block number of a pool at
  // the end of RAM, whose address word would lie 256 KB past it.
  const uint32_t t = catalogue();
  const uint32_t pool = lw(t + kCarSectionEnd);
  sw(t + kCarSectionEnd, 0xffffffff);
  expect_empty(fe_ta_car(3), "pool 0xffffffff");
  sw(t + kCarSectionEnd, 0x801ffff0);
  sw(t + 24 + 424 * 3 + kCatalogueName, ref(0xffff, 0));
  FeTaCar c = fe_ta_car(3);
  EXPECT_FALSE(c.found);
  EXPECT_EQ(c.index, 3);
  // A group address word pointing at all ones.
  sw(t + kCarSectionEnd, pool);
  sw(pool + kCarTrailerGroupAt + 4 * kNames, 0xffffffff);
  sw(t + 24 + 424 * 3 + kCatalogueName, ref(kNames, 1));
  EXPECT_TRUE(fe_ta_car(3).name.empty());
  EXPECT_EQ(fe_ta_car(3).name2, "(R34)");
}

}  // namespace
