// The car data file from the disc to a car's parameter block on the real run
// time: a synthetic ISO 9660 image holds the game data file, whose setting
// names the car data file, packed. From a cold start the drive, the
// interrupt manager, the CD library and the file layer load the game data
// file, then the car data load reads the packed file through the retry
// loader, unpacks it while it reads and prepares its sections; the retry
// search finds the car that the game data file's code names, and the
// assembly builds its parameter block from its set-up record on planted
// tables of the executable (synthetic). The expected block is worked out
// from the file's bytes, not from the code.
#include "car_data_e2e_test.routines.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using car_data_test::kSections;
using car_data_test::Layout;
using car_data_test::Section;
using files_test::Bytes;

constexpr uint32_t kArena = 0x80180000, kArenaSize = 0x40000;
constexpr uint32_t kGd = 0x800c0c20, kGdName = 0x80160000;
constexpr uint32_t kBlock = 0x800d700c, kParams = 0x800bb880;
constexpr uint32_t kCarKey = 0x800ad9ec;
constexpr uint32_t kEntryLists = 0x80150000;

// The game data file: two cars, ALPHA and BRAVr, with their colour lists
// and names, and the settings. With no courses or music every array follows
// the car codes, each at a word boundary: codes from +72 (32 bytes, then 6 a
// car), colours at +116, names at +124, settings at +136.
Bytes game_data_file(const std::string& cars_setting) {
  Bytes f(136, 0);
  files_test::put16(f, 14, 2);
  for (uint32_t i = 0; i < 5; ++i) f[72 + 32 + i] = uint8_t("ALPHA"[i]), f[72 + 38 + i] = uint8_t("BRAVr"[i]);
  const uint8_t colours[] = {1, 10, 11, 2, 20, 21, 22, 23};
  std::copy(std::begin(colours), std::end(colours), f.begin() + 116);
  const char names[] = "\x05" "Alpha\x05" "Bravo";
  std::copy(names, names + 12, f.begin() + 124);
  for (const std::string& s : {std::string("SOUND=/SE.ARC"), "CARDATA=" + cars_setting}) {
    f.insert(f.end(), s.begin(), s.end());
    f.push_back(0);
  }
  f.push_back(0);
  return f;
}

// The car data file. The catalogue names cars 1-3 ALPHA, BRAVr, BRAVn
// (BRAVn weighs 1,250 kg, drive layout 2); section 1's set-ups are ALPHA's
// and BRAVn's, marked for the retry, with parts 3 (the car number, which
// the search reads whole: set-ups carry no colour), 2, 1, 1, 1, 1, ratios 3,500 2,100 1,400 1,000 800 0 0 and final drive 4,100,
// boost 7. Part sections: 20 (engines: record 2 has speeds 60..70, a
// shift-up 72, a rev limit 75 and a rev shift of 5), 21 (record 1: 50
// percent), 22 (record 1: boost bytes 31..36, sub-record 2), 36 (record 2:
// torque 2,345), 23 (one record).
std::array<Section, kSections> car_sections() {
  std::array<Section, kSections> s;
  s[13].records_of(3, 424);
  const char* codes[] = {"ALPHA", "BRAVr", "BRAVn"};
  for (uint32_t i = 0; i < 3; ++i) s[13].put_text(i, 0, codes[i]);
  s[13].put16(2, 90, 1250);
  s[13].put8(2, 138, 2);
  s[13].texts({{"Alpha", "Bravo", "Bravo N"}, {"Coupe"}});
  s[1].records_of(2, 108);
  s[1].put16(0, 0, 1);
  const uint16_t parts[] = {3, 2, 1, 1, 1, 1};
  const uint16_t ratios[] = {3500, 2100, 1400, 1000, 800, 0, 0, 4100};
  for (uint32_t k = 0; k < 6; ++k) s[1].put16(1, 2 * k, parts[k]);
  s[1].put16(1, 34, 1);
  for (uint32_t k = 0; k < 8; ++k) s[1].put16(1, 46 + 2 * k, ratios[k]);
  s[1].put8(1, 63, 7);
  s[20].records_of(2, 32);
  for (uint32_t k = 0; k < 6; ++k) s[20].put8(1, k, 60 + 2 * k);
  s[20].put8(1, 6, 72);
  s[20].put8(1, 7, 75);
  s[20].put8(1, 18, 5);
  s[20].texts({{"Engine A", "Engine B"}});
  s[21].records_of(1, 8);
  s[21].put8(0, 0, 50);
  s[22].records_of(1, 12);
  for (uint32_t k = 0; k < 6; ++k) s[22].put8(0, k, 31 + k);
  s[22].put16(0, 8, 2);
  s[23].records_of(1, 4);
  s[36].records_of(2, 4);
  s[36].put16(1, 0, 2345);
  return s;
}

uint32_t w(uint32_t op, uint32_t kind, uint32_t src, uint32_t dst) { return car_data_test::copy_word(op, kind, src, dst); }

class CarDataEndToEnd : public CdLibTest {
 protected:
  // The disc with the car data file packed; `unpacked` is the setting's size.
  void start(const Bytes& cars, uint32_t unpacked) {
    Bytes packed = files_test::lz_pack(cars);
    gd_ = game_data_file("/DATA/CARS.DAT," + std::to_string(unpacked));
    use_image(fixture::iso_image({{"DATA/GAME.DAT;1", gd_}, {"DATA/CARS.DAT;1", packed}}));
    files_test::start_file_layer(kArena, kArenaSize);
    cold_start();
    identify();
    put_str(kCarKey, "CARDATA");
    put_str(kGdName, "/DATA/GAME.DAT");
    ASSERT_EQ(guest_call(tamain_80069fb8, {kGdName, kGd, uint32_t(gd_.size())}).v0, 1u);
    ASSERT_EQ(lw(kGd + 36), kGd + 72);
    ASSERT_EQ(lw(kGd + 68), kGd + 136);
  }
  Bytes gd_;
};

TEST_F(CarDataEndToEnd, ACarIsLoadedFoundAndAssembledFromTheDisc) {
  std::array<Section, kSections> sections = car_sections();
  Layout l;
  Bytes cars = car_data_test::build(sections, &l);
  start(cars, l.size);

  ASSERT_EQ(guest_call(tamain_8006c124, {kBlock}).v0, kBlock);
  EXPECT_EQ(get_str(0x800b55f4), "/DATA/CARS.DAT");
  for (uint32_t k = 0; k < kSections; ++k) {
    uint32_t s = kBlock + l.section[k];
    ASSERT_EQ(lw(s + 16), s + 24 + sections[k].count * sections[k].record_size) << k;
    for (size_t g = 0; g < l.groups[k].size(); ++g)
      EXPECT_EQ(lw(kBlock + l.trailer[k] + 4 + 4 * uint32_t(g)), kBlock + l.groups[k][g]) << k;
  }
  // Everything but the written address words is the file's bytes.
  Bytes got = get_bytes(kBlock, cars.size());
  for (uint32_t k = 0; k < kSections; ++k) {
    for (uint32_t b = 0; b < 4; ++b) got[l.section[k] + 16 + b] = cars[l.section[k] + 16 + b];
    for (size_t g = 0; g < 4 * l.groups[k].size(); ++g) got[l.trailer[k] + 4 + g] = cars[l.trailer[k] + 4 + g];
  }
  EXPECT_TRUE(got == cars);
  // The text of the catalogue's group 0 text 2.
  uint32_t group = lw(kBlock + l.trailer[13] + 4);
  EXPECT_EQ(get_str(group + 2 + 7 + 7 + 1), "Bravo N");

  // Car index 1's code from the game data file, its set-up by the retry.
  uint32_t code = guest_call(tamain_8006b648, {1}).v0;
  EXPECT_EQ(get_str(code), "BRAVr");
  EXPECT_EQ(guest_call(tamain_8006b808, {code}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_8006c2cc, {1}).v0, 2u);
  EXPECT_EQ(get_str(guest_call(tamain_8006c1ac, {1}).v0).substr(0, 5), "Bravo");
  uint32_t i = guest_call(tamain_8006b778, {code, kBlock, 1}).v0;
  ASSERT_EQ(i, 1u);
  uint32_t setup = kBlock + l.section[1] + 24 + 108 * i;

  // The executable's assembly data: entry 0 (kind 2, the catalogue) runs
  // its list alone, 1 the rev shift (engines), 2 the gearing, 3 the boost, 4
  // the end; entry 5 would write +0 but is never reached.
  const uint32_t list0 = kEntryLists, list1 = list0 + 16, list2 = list1 + 16, list3 = list2 + 16, list5 = list3 + 16;
  car_data_test::plant_list(list0, {w(1, 1, 90, 90), w(1, 0, 138, 138)});
  car_data_test::plant_list(list1, {w(1, 3, 0, 52), w(1, 0, 6, 49), w(1, 0, 7, 50)});
  car_data_test::plant_list(list2, {w(0, 1, 0, 26)});
  car_data_test::plant_list(list3, {w(1, 8, 8, 0)});
  car_data_test::plant_list(list5, {w(1, 0, 0, 0)});
  car_data_test::plant_list(0x800940a8, {w(1, 3, 0, 376)});
  car_data_test::plant_list(0x80094038, {w(1, 1, 0, 318)});
  car_data_test::plant_copy_cases(car_data_test::kTamainAssembly);
  car_data_test::plant_entries(car_data_test::kTamainAssembly,
                               {{2, 13, list0}, {1, 20, list1}, {3, 21, list2}, {4, 22, list3}, {5, 23, 0},
                                {6, 23, list5}});
  car_data_test::plant_action_cases(car_data_test::kTamainAssembly,
                                    {{1, car_data_test::kRevShiftAt}, {3, car_data_test::kGearingAt},
                                     {4, car_data_test::kBoostAt}, {5, car_data_test::kEndAt}});
  std::vector<uint8_t> zero(386, 0);
  put_bytes(kParams, zero.data(), zero.size());
  guest_call(tamain_8006bab4, {kParams, setup, kBlock});

  Bytes want(386, 0);
  files_test::put16(want, 90, 1250);  // the catalogue's weight and drive layout
  want[138] = 2;
  for (uint32_t k = 52; k < 68; ++k) want[k] = 5;  // the rev shift, then the list over it
  want[49] = 72, want[50] = 75;
  for (uint32_t k = 0; k < 6; ++k) want[52 + k] = uint8_t(60 + 2 * k);
  const uint16_t ratios[] = {3500 * 50 / 100, 2100, 1400, 1000, 800, 0, 0, 4100};
  for (uint32_t k = 0; k < 8; ++k) files_test::put16(want, 26 + 2 * k, ratios[k]);
  want[45] = 7;  // the boost, its list, then the entry's sub-record
  for (uint32_t k = 0; k < 6; ++k) want[376 + k] = uint8_t(31 + k);
  files_test::put16(want, 318, 2345);
  EXPECT_EQ(get_bytes(kParams, 386), want);
}

TEST_F(CarDataEndToEnd, ATrailerPastTheFileEndsTheProgramNamingIt) {
  std::array<Section, kSections> sections = car_sections();
  sections[38].group_word = 0x00100000;
  Layout l;
  Bytes cars = car_data_test::build(sections, &l);
  start(cars, l.size);
  EXPECT_EXIT(guest_call(tamain_8006c124, {kBlock}), ::testing::ExitedWithCode(1),
              "car data file /DATA/CARS.DAT: section 38 lies past its " + std::to_string(l.size) + " bytes");
}

}  // namespace
