// The custom race at the race entry set-up, through the landed stubs and the
// race executable's real car routines on a synthetic car data block: the
// first set-up builds the car table (figures assembled by the game's own
// parameter assembly) and writes car_table.txt; a planted
// custom race of a race car takes its opponents' records from section 1
// and gets its own pick list; in both preservation modes both are the
// game's. The cars, names and block are synthetic.
#include "custom_race_entry_test.routines.h"
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "settings/config.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/tamain/cars/entry_kit.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using entry_kit::kBlock;
using entry_kit::setup_record;

constexpr uint32_t kPicks = 0x800b6680, kParams = 0x800bb880;

// Car n has code kCodes[n]: 1 BRAVO, 2 CHARL, 3 DELTA, 4 ECHOS.
const std::vector<std::string> kCodes = {"ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS"};

class CustomRaceEntryTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    entry_kit::plant_cars(kCodes, std::vector<std::string>(kCodes.size(), "RB"));
    // The catalogue's car 1 ALPHA ... 5 ECHOS; section 1: DELTA, BRAVO,
    // ECHOS; section 2 (the opponents'): BRAVO. Markers tell them apart.
    entry_kit::put_car_data({"ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS"},
                            {{}, {{{0x0004, 10}, {0x0002, 11}, {0x0005, 12}}}, {{{0x0002, 20}}}});
    dir_ = std::filesystem::current_path() / "custom_race_saves";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    saved_dir_ = g_cfg.save_dir;
    g_cfg.save_dir = dir_.string();
    car_table_reset();
    saved_mode_ = g_original_game;
    g_original_game = 0;
  }
  void TearDown() override {
    g_original_game = saved_mode_;
    g_cfg.save_dir = saved_dir_;
    car_table_reset();
    g_phase = Phase::Idle;
    g_set = CustomRaceSet{};
    TamainTest::TearDown();
  }
  std::filesystem::path dir_;
  std::string saved_dir_;
  int saved_mode_ = 0;
};

// The block: sections 1 and 2 as above, the catalogue, and section 11 of
// 400-byte parameter records whose record n the assembly copies whole for a
// set-up record of catalogue car n (one assembly entry, kind 5). Each
// figure record holds the redline byte, the weight and the torque curve.
struct Figures {
  int32_t redline_byte, weight;
  std::array<uint16_t, 16> torque;
};
car_data_test::Layout put_block_with_figures(const std::vector<std::pair<uint32_t, Figures>>& figures) {
  using car_data_test::Section;
  std::array<Section, car_data_test::kSections> s;
  const std::vector<std::string> catalogue = {"ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS"};
  s[13].records_of(uint32_t(catalogue.size()), 424);
  for (uint32_t i = 0; i < catalogue.size(); ++i) s[13].put_text(i, 0, catalogue[i]);
  const std::vector<std::vector<std::pair<uint16_t, uint8_t>>> setups = {
      {}, {{0x0004, 10}, {0x0002, 11}, {0x0005, 12}}, {{0x0002, 20}}};
  for (uint32_t k = 0; k < setups.size(); ++k) {
    s[k].records_of(uint32_t(setups[k].size()), 108);
    for (uint32_t i = 0; i < setups[k].size(); ++i) {
      s[k].put16(i, 0, setups[k][i].first);
      s[k].put8(i, entry_kit::kMarker, setups[k][i].second);
    }
  }
  s[11].records_of(5, 400);
  for (const auto& [n, f] : figures) {
    s[11].put8(n - 1, 0x31, uint32_t(f.redline_byte));
    s[11].put16(n - 1, 0x5a, uint32_t(f.weight));
    for (uint32_t k = 0; k < 16; ++k) s[11].put16(n - 1, 0x13e + 2 * k, f.torque[k]);
  }
  car_data_test::Layout l;
  car_data_test::put_block(kBlock, car_data_test::build(s, &l));
  constexpr uint32_t kNoList = 0x80160000;
  car_data_test::plant_list(kNoList, {});
  car_data_test::plant_entries(car_data_test::kTamainAssembly, {{5, 11, kNoList}});
  car_data_test::plant_action_cases(car_data_test::kTamainAssembly, {{5, car_data_test::kWholeRecordAt}});
  car_data_test::plant_copy_cases(car_data_test::kTamainAssembly);
  return l;
}

std::array<uint16_t, 16> flat(uint16_t t) {
  std::array<uint16_t, 16> a;
  a.fill(t);
  return a;
}

// The first set-up runs the game's car routines for every number: the
// figures from the block the game's assembly makes of each car's section-1
// record, the rival column from section 2, the names from the name list.
TEST_F(CustomRaceEntryTest, TheFirstSetUpBuildsTheTableFromTheCarData) {
  std::array<uint16_t, 16> peaked{};
  peaked[4] = 3000;  // 3,000 rpm x 30.00 / 716.2 = 125.66
  peaked[5] = 2600;  // 3,500 x 26 / 716.2 = 127.06, the peak
  peaked[6] = 2200;  // 4,000 x 22 / 716.2 = 122.87
  put_block_with_figures({{2, {70, 1250, flat(2000)}},    // BRAVO
                          {4, {0, 980, flat(1500)}},      // DELTA
                          {5, {40, 1100, peaked}}});      // ECHOS
  guest_call(tamain_8001e8dc, {kBlock, 2});
  ASSERT_EQ(g_cars.size(), 344u);
  struct Case {
    int car;
    int32_t power, weight, redline;
    bool rival;
  };
  const Case cases[] = {
      {1, 195, 1250, 7000, true},   // 7,000 x 20 / 716.2 = 195.48; 7,500 lies past 7,300
      {2, 0, 0, 0, false},          // CHARL: no section-1 record
      {3, 178, 980, 0, false},      // no redline: to 8,500, 8,500 x 15 / 716.2 = 178.02
      {4, 127, 1100, 4000, false},  // the walk ends before 4,500
  };
  car_table_wait_written();
  const std::string file = read_file(car_table_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.car);
    EXPECT_EQ(g_cars[c.car].power, c.power);
    EXPECT_EQ(g_cars[c.car].weight, c.weight);
    EXPECT_EQ(g_cars[c.car].redline, c.redline);
    EXPECT_EQ(g_cars[c.car].name, entry_kit::car_name(kCodes[c.car]));
    EXPECT_EQ(g_cars[c.car].rival, c.rival);
    const std::string line = "\n" + std::to_string(c.car) + " " + std::to_string(c.power) + " " +
                             std::to_string(c.weight) + " " + std::to_string(c.redline) + " 0 " +
                             std::to_string(int(c.rival)) + " " + entry_kit::car_name(kCodes[c.car]) + "\n";
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(g_cars[1].offered);
  EXPECT_FALSE(g_cars[2].offered);
  EXPECT_EQ(file.rfind("; Torvi Ancala cars", 0), 0u);
  EXPECT_NE(last_log_line().find("custom race: car table built (3 cars offered)"), std::string::npos)
      << last_log_line();
}

// Only the car numbers the game data lists are cars: past its count the
// code table and the names run on into whatever follows them, here a code
// of the catalogue and one more name, which would make a car of a number
// the game does not have. Its row stays empty and the file still has all
// of its lines.
TEST_F(CustomRaceEntryTest, NumbersPastTheGameDatasCarCountAreNoCars) {
  put_block_with_figures({{4, {0, 980, flat(1500)}}});  // DELTA's figures
  constexpr uint32_t kGameData = 0x800c0c20, kCount = uint32_t(5);  // the kit's five codes, 0 to 4
  ASSERT_EQ(lhu(kGameData + 14), kCount);
  put_str(lw(kGameData + 36) + 32 + 6 * kCount, "DELTA");  // code 5, past the table
  uint32_t name = lw(kGameData + 44);
  for (uint32_t k = 0; k < kCount; ++k) name += 1 + lbu(name);
  sb(name, 9);
  put_str(name + 1, "Car GHOST");
  guest_call(tamain_8001e8dc, {kBlock, 2});
  ASSERT_EQ(g_cars.size(), 344u);
  EXPECT_EQ(g_cars[3].power, 178);  // DELTA itself: 8,500 x 15 / 716.2
  EXPECT_TRUE(g_cars[3].offered);
  for (int n = int(kCount); n < kCarRows; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(g_cars[n].name.empty());
    EXPECT_EQ(g_cars[n].power, 0);
    EXPECT_EQ(g_cars[n].weight, 0);
    EXPECT_FALSE(g_cars[n].offered);
    EXPECT_FALSE(g_cars[n].rival);
  }
  car_table_wait_written();
  const std::string file = read_file(car_table_path());
  EXPECT_NE(file.find("\n5 0 0 0 0 0 \n"), std::string::npos);
  EXPECT_NE(file.find("\n343 0 0 0 0 0 \n"), std::string::npos);
  EXPECT_EQ(file.find("GHOST"), std::string::npos);
}

// A custom race of a race car: the opponents' blocks from section 1 and the
// hook's pick; the preservation modes keep the game's section and list.
TEST_F(CustomRaceEntryTest, ARaceCarsCustomRaceTakesSectionOneAndItsOwnPick) {
  StandIn params(TA_SLOT(tamain_8006bab4)), clear(TA_SLOT(tamain_8001efac)), seed(TA_SLOT(tamain_8006c294));
  StandIn fill(TA_SLOT(tamain_8001f0dc)), colours(TA_SLOT(tamain_8001f3d0)), out(TA_SLOT(tamain_8001f564));
  std::vector<CarInfo> table(kCarRows);
  table[4] = {"Racer", 400, 1000, 9000, true, false, true};     // the player's: ECHOS
  table[1] = {"Other racer", 390, 1000, 9000, true, false, true};
  table[3] = {"Road car", 200, 1000, 7000, false, true, true};
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    g_cars = table;
    g_phase = Phase::Racing;
    g_set.car = 4;
    for (uint32_t k = 0; k < 6; ++k) sh(kPicks + 2 * k, k == 0 ? 3 : 1);  // DELTA, then BRAVO
    guest_call(tamain_8001f5c8, {0x80130000, 5, 0, 0});
    const uint32_t first = lhu(kPicks);
    EXPECT_EQ(first, mode == 0 ? 1u : 3u);  // the only other race car, or the game's
    const size_t before = params.calls().size();
    guest_call(tamain_8001e8dc, {kBlock, 2});
    ASSERT_EQ(params.calls().size(), before + 5);
    // Opponent 1's record: BRAVO's of section 1 (record 1), or of section 2 (record 0).
    EXPECT_EQ(params.calls()[before][1], mode == 0 ? setup_record(1, 1) : setup_record(2, 0));
    EXPECT_EQ(params.calls()[before][0], kParams + 386);
  }
}

}  // namespace
