// An arcade race's entries on the real run time: a synthetic car data file
// on a synthetic disc, read by the game's loader through the CD-ROM device
// from a cold start; the opponent pick with the root counter's seed faked,
// the race entry build (the player's car from its car choice, the
// opponents' records from section 3, every parameter block assembled from
// its car's catalogue record), the entry table, and every car placed on the
// oval course of the course tests (its start section by the nearest-section
// query, its section by the section walk). Expected values come from the
// planted data and the rules: six distinct cars and colour classes, slots
// 0-5 once each, each car its front length back from its slot along the
// start heading, slots ahead of the start plane in section 0, the others
// in section 7.
#include "entries_e2e_test.routines.h"
#include "game/tamain/car_record.h"
#include "tests/game/tamain/cars/entry_kit.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/kit/disc_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using car_data_test::kSections;
using car_data_test::Section;
using files_test::Bytes;

constexpr uint32_t kArena = 0x80180000, kArenaSize = 0x20000;
constexpr uint32_t kBlock = 0x800d700c, kParams = 0x800bb880, kEntries = 0x800b66a0;
constexpr uint32_t kCandidates = 0x80130000, kCodeTexts = 0x80130100, kAssemblyList = 0x80130400;
constexpr uint32_t kModels = 0x80140000;  // car n's model record at + 0x200 n, its size header at + 0x100
constexpr uint32_t kSeed = 0x5EED1234;

// The car code table, the catalogue's order apart from it: code table index
// i is catalogue car kCatalogueOf[i]. Each car's colours, their classes.
const std::vector<std::string> kCodes = {"HOTEL", "ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS", "FOXTR", "GOLFS"};
const std::vector<std::string> kColours = {"RGBYWK", "RBGYWK", "BGYWKR", "GYWKRB", "YWKRBG", "WKRBGY", "KRBGYW", "RBGYKW"};
constexpr uint32_t kCatalogueOf[8] = {8, 1, 2, 3, 4, 5, 6, 7};
const std::vector<std::pair<char, int8_t>> kClasses = {{'R', 1}, {'G', 2}, {'B', 3}, {'Y', 4}, {'W', 5}, {'K', 6}};
// The player drives ALPHA in colour 2, "G", of class 2: the arcade pick
// hands the colour index on as the class the opponents must avoid.
constexpr uint32_t kPlayerCar = 1, kPlayerColour = 2;

uint16_t weight_of(uint32_t number) { return uint16_t(1000 + 10 * number); }

// The car data file: the catalogue (weights 1,010 ... 1,080 at +90), the
// players' set-ups in section 1 and the opponents' in section 3, every car
// once, markers 10 + n and 30 + n.
Bytes car_data_file() {
  std::array<Section, kSections> s;
  s[13].records_of(8, 424);
  for (uint32_t n = 1; n <= 8; ++n) {
    s[13].put_text(n - 1, 0, kCodes[n == 8 ? 0 : n]);
    s[13].put16(n - 1, 90, weight_of(n));
  }
  s[13].texts({{"cars"}});
  for (uint32_t k : {1u, 3u}) {
    s[k].records_of(8, 108);
    for (uint32_t n = 1; n <= 8; ++n) {
      s[k].put16(n - 1, 0, n);
      s[k].put8(n - 1, entry_kit::kMarker, 10 * k + n);
    }
  }
  return car_data_test::build(s);
}

class TamainEntriesEndToEnd : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    course_test::plant_course_tables();
    entry_kit::plant_cars(kCodes, kColours);
    entry_kit::plant_classes(kClasses);
  }
};

TEST_F(TamainEntriesEndToEnd, AnArcadeFieldIsPickedBuiltAndPlacedOnItsSlots) {
  const Bytes cars = car_data_file();
  use_image(fixture::iso_image({{"DATA/CARS.DAT;1", files_test::lz_pack(cars)}}));
  files_test::start_file_layer(kArena, kArenaSize);
  cold_start();
  identify();
  car_data_test::plant_car_setting("CARDATA", "/DATA/CARS.DAT," + std::to_string(cars.size()));
  // The assembly: one entry, the car's catalogue record, copying its weight.
  car_data_test::plant_copy_cases(car_data_test::kTamainAssembly);
  car_data_test::plant_action_cases(car_data_test::kTamainAssembly, {});
  car_data_test::plant_list(kAssemblyList, {car_data_test::copy_word(1, 1, 90, 90)});
  car_data_test::plant_entries(car_data_test::kTamainAssembly, {{2, 13, kAssemblyList}});

  sh(0x800cb82a, kPlayerCar);  // CarChoice 0: car, colour, driver kind, gearbox, set-up option
  sb(0x800cb82c, kPlayerColour), sb(0x800cb82d, 0), sb(0x800cb82e, 1), sb(0x800cb82f, 0);
  sb(0x800cb825, 0);  // a single race
  sb(0x800b6400, 2);  // the player's start slot
  // The candidates: every car but the player's, each code its own text.
  uint32_t n = 0;
  for (uint32_t i = 0; i < 8; ++i) {
    if (i == kPlayerCar) continue;
    put_str(kCodeTexts + 8 * n, kCodes[i]);
    sw(kCandidates + 4 * n, kCodeTexts + 8 * n);
    ++n;
  }
  sw(kCandidates + 4 * n, 0);

  StandIn seed(TA_SLOT(tamain_8006c294), kSeed);
  guest_call(tamain_8001efac);
  guest_call(tamain_8001f5c8, {kCandidates, 5, kPlayerCar, kPlayerColour});
  guest_call(tamain_8001e988, {kBlock, 1, 0, 3});
  guest_call(tamain_8001fbac);
  ASSERT_EQ(seed.calls().size(), 1u);

  // Six distinct cars and colour classes; slots 0-5 once each; each block
  // holds its car's weight; the opponents' copies are section 3's records.
  std::set<uint32_t> models, classes, slots;
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t e = kEntries + 76 * i;
    const uint32_t model = lhu(e), colour = lbu(e + 2);
    ASSERT_LT(model, 8u) << i;
    ASSERT_LT(colour, 6u) << i;
    models.insert(model);
    const char ch = kColours[model][colour];
    for (const auto& [c, cls] : kClasses)
      if (c == ch) classes.insert(uint32_t(cls));
    slots.insert(lbu(e + 3));
    EXPECT_EQ(lhu(kParams + 386 * i + 90), weight_of(kCatalogueOf[model])) << i;
  }
  EXPECT_EQ(models.size(), 6u);
  EXPECT_EQ(classes.size(), 6u);
  EXPECT_EQ(slots, (std::set<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(lhu(kEntries), kPlayerCar);
  EXPECT_EQ(lbu(kEntries + 2), kPlayerColour);
  EXPECT_EQ(lbu(kEntries + 3), 2u);
  EXPECT_EQ(lhu(0x800bb7c0), 0x2000u | kCatalogueOf[kPlayerCar]);  // section 1's record, colour 2 on top
  EXPECT_EQ(lbu(0x800bb7c0 + entry_kit::kMarker), 10 + kCatalogueOf[kPlayerCar]);

  // The model loading's part: each entry's model record, its front length
  // 1,000 + 500 i at exponent 14 (x 4 in course units).
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t m = kModels + 0x200 * i;
    sw(m + 68, m + 0x100);
    sh(m + 0x100 + 64, uint32_t(-800));
    sh(m + 0x100 + 72, 1000 + 500 * i);
    sh(m + 0x100 + 76, 14);
    sw(kEntries + 76 * i + 8, m);
  }
  // The course takes the load area the car data had.
  course_test::parse_course(course_test::kOvalCourse);
  const uint32_t course = lw(0x800bc1e0);
  const uint32_t start = guest_call(tamain_80023c14).v0;
  EXPECT_EQ(start, course_test::kOvalStartSection);
  const int16_t heading = int16_t(lhu(course + 76));
  const int32_t s = int16_t(lhu(0x80094280 + 2 * (heading & 0xfff)));
  const int32_t c = int16_t(lhu(0x80094280 + 2 * ((heading + 1024) & 0xfff)));
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = kCars + kCarSize * i, e = kEntries + 76 * i;
    sw(car + kCarModel, lw(e + 8));
    guest_call(tamain_8001fca0, {lw(car + kCarModel), kParams + 386 * i});
    guest_call(tamain_8001fd1c, {car, lbu(e + 3), start});
    const uint32_t k = lbu(e + 3);
    const int32_t d = 4 * (1000 + 500 * int32_t(i));
    const int32_t sx = int32_t(lw(course + 80 + 12 * k)), sy = int32_t(lw(course + 84 + 12 * k));
    const int32_t sz = int32_t(lw(course + 88 + 12 * k));
    EXPECT_EQ(int32_t(lw(car + kCarPlacement)), sx - int32_t((int64_t(s) * d) >> 12)) << i;
    EXPECT_EQ(int32_t(lw(car + kCarPlacement + 4)), sy) << i;
    EXPECT_EQ(int32_t(lw(car + kCarPlacement + 8)), sz - int32_t((int64_t(c) * d) >> 12)) << i;
    EXPECT_EQ(lhu(car + kCarHeading), uint32_t(uint16_t(heading))) << i;
    // Every slot lies on section 0's straight, past its start plane (the
    // last 5.25 m past it), and no car is moved back by more than 0.3 m.
    EXPECT_EQ(lw(car + kCarSection), 0u) << i;
    // 4.12 lengths in thousandths: 1,000 + 500 i at 14 is a quarter of it in
    // 4.12, x 1,000 / 4,096; the rear 800 / 4 likewise.
    EXPECT_EQ(lhu(kParams + 386 * i + 8), uint32_t(((1000 + 500 * i) / 4) * 125 >> 9)) << i;
    EXPECT_EQ(lhu(kParams + 386 * i + 10), uint32_t(200 * 125 >> 9)) << i;
  }
}

}  // namespace
