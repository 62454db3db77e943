// The custom race at the race entry set-up, through the landed stubs and the
// race executable's real car routines on a synthetic car data block: the
// first set-up builds the car table and writes car_table.txt; a planted
// custom race of a race car takes its opponents' records from section 1
// and gets its own pick list; in both preservation modes both are the
// game's. The cars, names and block are synthetic.
#include "custom_race_entry_test.routines.h"
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "settings/config.h"
#include "tests/game/tamain/cars/entry_kit.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using entry_kit::kBlock;
using entry_kit::setup_record;

constexpr uint32_t kPicks = 0x800b6680, kParams = 0x800bb880, kScratch = 0x80170000;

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

// What the Part computes from a parameter block: redline, weight, and the
// torque walk's peak.
struct Figures {
  int32_t power, weight, redline;
};
Figures from_block(uint32_t b) {
  const int32_t redline = int32_t(lbu(b + 0x31)) * 100;
  double best = 0;
  for (int k = 0; k < 16; ++k) {
    const int s = 1000 + 500 * k;
    if (redline != 0 && s - 300 > redline) break;
    best = std::max(best, s * (lhu(b + 0x13e + 2 * k) / 100.0) / 716.2);
  }
  return {int32_t(std::floor(best + 0.5)), int32_t(lhu(b + 0x5a)), redline};
}

// The figures come from the game's own assembly of each car's section-1
// record (this block's records assemble to empty figures: the torque walk's
// arithmetic is checked over planted routines in tests/frontend); the
// rival column from section 2, the names from the name list.
TEST_F(CustomRaceEntryTest, TheFirstSetUpBuildsTheTableFromTheCarData) {
  guest_call(tamain_8001e8dc, {kBlock, 2});
  ASSERT_EQ(g_cars.size(), 344u);
  const std::string file = read_file(car_table_path());
  for (const auto& [car, record, rival] : {std::tuple{1, 1u, 1}, std::tuple{3, 0u, 0}}) {
    for (uint32_t i = 0; i < 386; ++i) sb(kScratch + i, 0);
    guest_call(tamain_8006bab4, {kScratch, setup_record(1, record), kBlock});
    const Figures f = from_block(kScratch);
    EXPECT_EQ(g_cars[car].power, f.power) << car;
    EXPECT_EQ(g_cars[car].weight, f.weight) << car;
    EXPECT_EQ(g_cars[car].redline, f.redline) << car;
    EXPECT_EQ(g_cars[car].name, entry_kit::car_name(kCodes[car])) << car;
    const std::string line = "\n" + std::to_string(car) + " " + std::to_string(f.power) + " " +
                             std::to_string(f.weight) + " " + std::to_string(f.redline) + " 0 " +
                             std::to_string(rival) + " " + entry_kit::car_name(kCodes[car]) + "\n";
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(g_cars[2].power, 0);  // CHARL: no section-1 record
  EXPECT_EQ(g_cars[2].weight, 0);
  EXPECT_FALSE(g_cars[3].rival);
  EXPECT_EQ(file.rfind("; Torvi Ancala cars", 0), 0u);
  EXPECT_NE(file.find("\n2 0 0 "), std::string::npos);
  EXPECT_NE(last_log_line().find("custom race: car table built ("), std::string::npos);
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
