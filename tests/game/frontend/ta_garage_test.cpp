// The garage's share of the career HD pages on a synthetic catalogue
// (car_data_kit.h) and a garage of the tests' making: the entry rules, the
// page path and its replay, the test drive's start through the career's
// real routines (its request mode table synthetic) and its return, and the
// recent-car list with its file in a folder of the test's own.
#include "enhance/autosave.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/hooks/career.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "host/runtime_links.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/tamenu/menu_effects_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace car_data_test;
using namespace ta_garage;
namespace fs = std::filesystem;

constexpr uint32_t kBlock = 0x80100000;
constexpr uint32_t kCareer = 0x8009b8f0, kCurrent = 0x8009b908, kCount = 0x8009b90a, kGarage = 0x8009ba9c;
constexpr uint32_t kListPointer = 0x800584e0, kLightList = 0x80058314;
constexpr uint32_t kFlags = 0x80056cf8, kRequest = 0x800a24a4, kResume = 0x800a249c, kPageIdCell = 0x800a7854;
constexpr uint32_t kModeTable = 0x80054f84;

// The catalogue: code, powertrain (0 FR, 1 FF, 2 4WD, 3 MR), race car.
struct Cat {
  const char* code;
  int drive;
  bool race;
};
const Cat kCars[] = {
    {"tsupr", 0, false},  // 0 Japan FR
    {"hcivc", 1, false},  // 1 Japan FF
    {"mevo6", 2, false},  // 2 Japan 4WD
    {"ccorv", 0, false},  // 3 USA (Chevrolet)
    {"dvipr", 0, false},  // 4 USA (Dodge)
    {"vgrif", 0, false},  // 5 UK (TVR)
    {"ldb7x", 3, false},  // 6 UK, MR
    {"nrace", 0, true},   // 7 a race car
    {"slite", 1, false},  // 8 the lightweight one
    {"xnone", 0, false},  // 9 no name: not found
};
constexpr int kNotFound = 9;

class GarageTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_fe_host = host_frontend_services();  // the save's form from the autosave, as in the program
    reset();
    autosave_reset_for_tests();
    config_reset_for_tests();
    dir = fs::current_path() / "garage_test_saves";  // each test program's run has its own folder
    fs::remove_all(dir);
    fs::create_directories(dir);
    g_cfg.save_dir = dir.string();
    Section& cat = sections[kCarSectionCatalogue].records_of(178, kCatalogueSize);
    std::vector<std::string> names = {""};
    for (uint32_t i = 0; i < std::size(kCars); ++i) {
      cat.put_text(i, kCatalogueCode, kCars[i].code);
      cat.put8(i, kCatalogueDrive, uint32_t(kCars[i].drive));
      cat.put8(i, kCatalogueFlag, kCars[i].race ? 1 : 0);
      cat.put32(i, kCatalogueName, int(i) == kNotFound ? 0 : i + 1);
      names.push_back("CAR" + std::to_string(i));
    }
    cat.texts({names});
    load_catalogue_block(kBlock, sections, layout);
    make_resident(tamenu_sig);
    sw(kLightList, 0);
    at(1000);
  }
  void TearDown() override {
    reset();
    autosave_reset_for_tests();
    config_reset_for_tests();
    std::memset(g_ram + 0x11000, 0, 16);  // none resident
    dispatch_select();
    fs::remove_all(dir);
    g_fe_host = fe_default_host_services();
  }
  void at(uint64_t f) { g_cpu.cycles = (frame = f) * kFrameCycles + 7; }
  void next() { at(frame + 1); }
  // Garage slot `slot` holds catalogue car `car` with the parts at the
  // given offsets set to 1.
  static void put_car(uint32_t slot, uint32_t car, std::vector<uint32_t> parts = {}) {
    const uint32_t r = kGarage + 96 * slot;
    for (uint32_t i = 0; i < 96; i += 4) sw(r + i, 0);
    sh(r, car);
    for (uint32_t off : parts) sh(r + off, 1);
  }
  static void none_resident() {
    std::memset(g_ram + 0x11000, 0, 16);
    dispatch_select();
  }
  std::string file_text() const {
    recent_wait_written();
    std::ifstream in(dir / "garage_recent.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write_file(const std::string& text) const {
    std::ofstream(dir / "garage_recent.txt", std::ios::binary) << text;
  }

  std::array<Section, kSections> sections{};
  Layout layout;
  fs::path dir;
  uint64_t frame = 0;
};

// --- Entry rules.

TEST_F(GarageTest, EntryRulesByLinkAndCar) {
  const std::string sn = "Normal cars only: no tuning parts, no race cars";
  const std::string st = "No racing-modified road cars", st_short = "No racing-modified cars";
  const struct Case {
    const char* link;
    uint32_t car;
    std::vector<uint32_t> parts;
    bool ok;
    std::string text, short_text;
  } cases[] = {
      {"SPOT_TA-S.HTM", 0, {34, 4}, true, "", ""},
      {"CHAMP_XX", 7, {34}, true, "", ""},       // a code not in the table
      {"CHAMP_SNX", 7, {}, true, "", ""},        // codes are whole strings
      {"CHAMP_", 7, {}, true, "", ""},           // the empty code
      {"CHAMPSN", 7, {}, true, "", ""},          // no prefix
      {"SPECIAL", 7, {}, true, "", ""},          // shorter than the prefix
      {"SPECIAL_SN", 0, {}, true, sn, "Stock cars only"},
      {"SPECIAL_SN", 0, {34}, false, sn, "Stock cars only"},  // the racing modification alone
      {"SPECIAL_SN", 0, {44}, false, sn, "Stock cars only"},  // the last part read
      {"SPECIAL_SN", 0, {12}, true, sn, "Stock cars only"},   // +12 holds no part
      {"SPECIAL_SN", 7, {}, false, sn, "Stock cars only"},    // a race car without parts
      {"SPECIAL_SN", kNotFound, {34, 4}, true, sn, "Stock cars only"},  // nothing to judge
      {"CHAMP_ST", 7, {34, 4}, true, st, st_short},  // a race car, parts and all
      {"CHAMP_ST", 0, {34}, false, st, st_short},
      {"CHAMP_ST", 0, {4, 44}, true, st, st_short},  // other parts are no modification
      {"CHAMP_112", 0, {34}, false, st, st_short},
      {"CHAMP_112", 7, {34}, true, st, st_short},
      {"CHAMP_SFF", 1, {}, true, "Front-engine, front-wheel drive (FF) cars only", "FF cars only"},
      {"CHAMP_SFF", 0, {}, false, "Front-engine, front-wheel drive (FF) cars only", "FF cars only"},
      {"CHAMP_SFR", 0, {}, true, "Front-engine, rear-wheel drive (FR) cars only", "FR cars only"},
      {"CHAMP_SFR", 6, {}, false, "Front-engine, rear-wheel drive (FR) cars only", "FR cars only"},  // MR
      {"CHAMP_S4", 2, {}, true, "Four-wheel drive (4WD) cars only", "4WD cars only"},
      {"CHAMP_S4", 1, {}, false, "Four-wheel drive (4WD) cars only", "4WD cars only"},
      {"CHAMP_JB", 3, {}, false, "Japanese and British cars only", "Japanese / British cars only"},
      {"CHAMP_JB", 4, {}, false, "Japanese and British cars only", "Japanese / British cars only"},
      {"CHAMP_JB", 5, {}, true, "Japanese and British cars only", "Japanese / British cars only"},
      {"CHAMP_JB", 0, {}, true, "Japanese and British cars only", "Japanese / British cars only"},
      {"CHAMP_JA", 6, {}, false, "Japanese and American cars only", "Japanese / American cars only"},
      {"CHAMP_JA", 3, {}, true, "Japanese and American cars only", "Japanese / American cars only"},
      {"SPECIAL_BA", 1, {}, false, "British and American cars only", "British / American cars only"},
      {"SPECIAL_BA", 5, {}, true, "British and American cars only", "British / American cars only"},
      {"SPECIAL_BA", 4, {}, true, "British and American cars only", "British / American cars only"},
  };
  sh(kCount, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " car " + std::to_string(c.car));
    put_car(1, c.car, c.parts);
    std::string why = "untouched";
    EXPECT_EQ(ta_entry_ok(c.link, 1, &why), c.ok);
    EXPECT_EQ(why, c.ok ? "untouched" : c.text);
    EXPECT_EQ(ta_entry_ok(c.link, 1), c.ok);  // without the text
    EXPECT_EQ(ta_entry_rule(c.link), c.text);
    EXPECT_EQ(entry_rule_short(c.link), c.short_text);
  }
}

TEST_F(GarageTest, ASlotOutsideTheGarageIsNoCarInUse) {
  sh(kCount, 3);
  for (uint32_t s = 0; s < 4; ++s) put_car(s, 0);
  for (int slot : {3, -1, 100}) {
    std::string why;
    EXPECT_FALSE(ta_entry_ok("SPOT_X", slot, &why)) << slot;
    EXPECT_EQ(why, "No car in use");
  }
  EXPECT_TRUE(ta_entry_ok("SPOT_X", 2));
  sh(kCount, 101);  // taken as none
  EXPECT_FALSE(ta_entry_ok("SPOT_X", 0));
}

TEST_F(GarageTest, TheLightweightListEndsAtANullOrAStrayPointer) {
  sh(kCount, 1);
  put_car(0, 8);  // "slite"
  constexpr uint32_t kTexts = 0x80120000, kExt = 0x80800100;
  put_str(kTexts, "tnaan");
  put_str(kTexts + 8, "slitex");  // six letters: never "slite"
  put_str(kTexts + 16, "slite");
  for (uint32_t k = 0; k < 6; ++k) sb(kExt + k, k < 5 ? uint32_t("slite"[k]) : 0);
  auto list = [](std::vector<uint32_t> words) {
    for (uint32_t i = 0; i < words.size(); ++i) sw(kLightList + 4 * i, words[i]);
  };
  const std::string rule = "SPECIAL_SL";
  list({kTexts, kTexts + 16, 0});
  EXPECT_TRUE(ta_entry_ok(rule, 0));
  list({kTexts + 8, 0});
  EXPECT_FALSE(ta_entry_ok(rule, 0));
  list({kTexts, kExt, 0});  // extension RAM is followed
  EXPECT_TRUE(ta_entry_ok(rule, 0));
  list({kTexts, 0x80000100, kTexts + 16, 0});  // below the executables: the end
  EXPECT_FALSE(ta_entry_ok(rule, 0));
  list({kTexts, 0x81000000, kTexts + 16, 0});  // past extension RAM: the end
  EXPECT_FALSE(ta_entry_ok(rule, 0));
  // At most 400 entries are looked at.
  for (uint32_t i = 0; i < 400; ++i) sw(kLightList + 4 * i, kTexts);
  sw(kLightList + 4 * 400, kTexts + 16);
  EXPECT_FALSE(ta_entry_ok(rule, 0));
  sw(kLightList + 4 * 399, kTexts + 16);
  EXPECT_TRUE(ta_entry_ok(rule, 0));
  std::string why;
  put_car(0, 0);
  EXPECT_FALSE(ta_entry_ok(rule, 0, &why));
  EXPECT_EQ(why, "Lightweight cars only");
}

// --- Page path.

// A page of the named links, the cursor on link `current` (-1 none).
FeTaPage page(const std::string& name, std::vector<std::string> links, int current) {
  FeTaPage p;
  p.name = name;
  for (size_t i = 0; i < links.size(); ++i) {
    p.links.push_back({false, 10.0f * float(i), 10, 10.0f * float(i) + 8, 18, links[i]});
    p.order.push_back(int(i));
  }
  p.current = current;
  return p;
}

TEST_F(GarageTest, ThePathFromTheMapToACarPageAndBack) {
  track_path(page("HOME", {"MAP.HTM"}, 0));
  track_path(page("MAP", {"TOKYO.HTM", "DEALERS.HTM"}, 0));
  track_path(page("MAP", {"TOKYO.HTM", "DEALERS.HTM"}, 1));  // the cursor moves before the page is left
  track_path(page("DEALERS", {"NISSAN.HTM"}, 0));
  track_path(page("NISSAN", {"NISSAN-NEW.HTM", "NISSAN-USED.HTM"}, 0));
  track_path(page("NISSAN-NEW-INFO", {"CARINFO_BUY"}, 0));
  EXPECT_EQ(g_path, (std::vector<Step>{{"MAP", "DEALERS.HTM", -1}, {"DEALERS", "NISSAN.HTM", -1},
                                       {"NISSAN", "NISSAN-NEW.HTM", -1}}));
  // Back to the maker page: its Step goes.
  track_path(page("NISSAN", {"NISSAN-NEW.HTM", "NISSAN-USED.HTM"}, 1));
  EXPECT_EQ(g_path, (std::vector<Step>{{"MAP", "DEALERS.HTM", -1}, {"DEALERS", "NISSAN.HTM", -1}}));
  EXPECT_EQ(g_path_page, "NISSAN");
  EXPECT_EQ(g_path_to, "NISSAN-USED.HTM");
  // The map again: the root of every path.
  track_path(page("MAP", {"TOKYO.HTM"}, 0));
  EXPECT_TRUE(g_path.empty());
}

TEST_F(GarageTest, WithoutTheMapThePathStartsAtTheFirstPageSeen) {
  track_path(page("HOME", {"GARAGE.HTM"}, 0));
  track_path(page("GARAGE", {"X.HTM", "Y.HTM"}, -1));  // the cursor on no link: left without a Step
  track_path(page("DEALERS", {"NISSAN.HTM"}, 0));
  track_path(page("NISSAN", {"A"}, 5));
  EXPECT_EQ(g_path, (std::vector<Step>{{"HOME", "GARAGE.HTM", -1}, {"DEALERS", "NISSAN.HTM", -1}}));
}

TEST_F(GarageTest, AListLinkRecordsTheListsRow) {
  constexpr uint32_t kList = 0x80130000;
  sh(kList + 20, 7);
  sw(kListPointer, kList);
  track_path(page("USED", {"LIST_CARS", "BACK"}, 0));
  EXPECT_EQ(g_path_row, 7);
  track_path(page("USED", {"LIST_CARS", "BACK"}, 1));  // not a list link
  EXPECT_EQ(g_path_row, -1);
  track_path(page("USED", {"LIST_CARS", "BACK"}, 0));
  sw(kListPointer, 0x80000010);  // a list pointer outside RAM leaves the row unrecorded
  track_path(page("USED", {"LIST_CARS", "BACK"}, 0));
  EXPECT_EQ(g_path_row, -1);
  sw(kListPointer, 0x80800000);  // extension RAM counts
  track_path(page("USED", {"LIST_CARS", "BACK"}, 0));
  EXPECT_EQ(g_path_row, 0);
  sw(kListPointer, kList);
  track_path(page("USED", {"LIST_CARS", "BACK"}, 0));
  track_path(page("INFO", {"OK"}, 0));
  EXPECT_EQ(g_path, (std::vector<Step>{{"USED", "LIST_CARS", 7}}));
}

// The replay over pages whose items the game's list holds at (10 + 60 i, 40).
class ReplayTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    constexpr uint32_t kItems = 0x80140000;
    for (uint32_t i = 0; i < 4; ++i) {
      sh(kItems + 8 * i, 10 + 60 * i);
      sh(kItems + 2 + 8 * i, 40);
      sh(kItems + 4 + 8 * i, 40);
      sh(kItems + 6 + 8 * i, 20);
    }
    sw(kPointerItems, kItems);
    sw(kPointerItemCount, 4);
    sw(kPointerCurrent, 0);
    sh(kList + 20, 0);
    sw(kListPointer, kList);
  }
  void begin(std::vector<Step> path) {
    g_td.state = 4;
    g_td.path = std::move(path);
    g_td.start = frame;
  }
  // The page shown for `frames` frames, the replay called on each; the frame
  // of the first press made, 0 none.
  uint64_t show(const FeTaPage& p, int frames) {
    uint64_t pressed = 0;
    for (int i = 0; i < frames && g_td.state == 4; ++i, next()) {
      const bool was = g_td.waiting;
      replay(p);
      if (!was && g_td.waiting && pressed == 0) pressed = frame;
    }
    return pressed;
  }
  static constexpr uint32_t kList = 0x80130000;
};

TEST_F(ReplayTest, EachPageSettlesThenItsLinkIsPressedAndTheListRowSet) {
  const uint64_t f0 = frame;
  const FeTaPage dealers = page("DEALERS", {"TOYOTA.HTM", "NISSAN.HTM", "EXIT"}, 0);
  const FeTaPage used = page("USED", {"BACK", "MORE", "LIST_CARS", "EXIT"}, 0);
  begin({{"DEALERS", "NISSAN.HTM", -1}, {"USED", "LIST_CARS", 7}});
  EXPECT_EQ(show(dealers, 30), f0 + 16);  // 16 frames to settle
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  EXPECT_EQ(lw(kPointerX), 90u);  // item 1's centre: 70 + 40 / 2
  EXPECT_EQ(g_td.press_until, f0 + 20);  // cross on f0 + 16 ... f0 + 19
  EXPECT_EQ(g_td.pos, 0u);
  // A page between, then the list page: its row before its press.
  EXPECT_EQ(show(page("LOADING", {"X"}, 0), 50), 0u);
  EXPECT_EQ(g_td.pos, 1u);
  const uint64_t f1 = frame;
  EXPECT_EQ(show(used, 16), 0u);
  EXPECT_EQ(lhu(kList + 20), 0u);
  EXPECT_EQ(show(used, 1), f1 + 16);
  EXPECT_EQ(lhu(kList + 20), 7u);
  EXPECT_EQ(lw(kPointerCurrent), 2u);
  EXPECT_EQ(g_td.press_until, f1 + 20);
  // The next page ends the walk.
  show(page("INFO", {"OK"}, 0), 1);
  EXPECT_EQ(g_td.state, 0);
  EXPECT_TRUE(g_td.path.empty());
}

TEST_F(ReplayTest, APageBetweenMayShow120Frames) {
  const FeTaPage a = page("A", {"GO"}, 0), b = page("B", {"GO"}, 0), mid = page("MID", {"X"}, 0);
  for (bool longer : {false, true}) {
    SCOPED_TRACE(longer);
    begin({{"A", "GO", -1}, {"B", "GO", -1}});
    show(a, 17);
    ASSERT_TRUE(g_td.waiting);
    const uint64_t t = frame;
    show(mid, 121);  // t ... t + 120: up to 120 frames after the change
    EXPECT_EQ(g_td.state, 4);
    EXPECT_EQ(g_td.pos, 1u);
    show(longer ? mid : b, 1);  // t + 121
    EXPECT_EQ(g_td.state, longer ? 0 : 4);
    EXPECT_EQ(frame, t + 122);
    reset();
  }
}

TEST_F(ReplayTest, AWalkOver900FramesOrALinkNotOnThePageGivesUp) {
  const FeTaPage a = page("A", {"GO"}, 0);
  begin({{"A", "GO", -1}, {"B", "GO", -1}});
  const uint64_t f0 = frame;
  show(a, 901);  // the press changes nothing
  EXPECT_EQ(g_td.state, 4);
  EXPECT_EQ(frame, f0 + 901);
  show(a, 1);
  EXPECT_EQ(g_td.state, 0);

  begin({{"A", "ELSEWHERE", -1}});
  show(a, 16);
  EXPECT_EQ(g_td.state, 4);
  show(a, 1);
  EXPECT_EQ(g_td.state, 0);
  EXPECT_EQ(lw(kPointerCurrent), 0u);
}

// --- The test drive's start.

class TestDriveStart : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // The request's mode table: eight different actions, mode 1's (slot 2)
    // the second in rank.
    const uint32_t ranks[8] = {3, 5, 1, 0, 7, 2, 6, 4};
    for (uint32_t i = 0; i < 8; ++i) sw(kModeTable + 4 * i, 0x80024900 + 0x10 * ranks[i]);
    for (uint32_t i = 0; i < kCareerSize; i += 4) sw(kCareer + i, 0x01010101 * (i / 4 % 251));
    sh(kCurrent, 1);
    sh(kCount, 3);
    for (uint32_t s = 0; s < 100; ++s) {
      const uint32_t r = kGarage + 96 * s;
      for (uint32_t i = 0; i < 96; i += 4) sw(r + i, 0xaaaaaaaa);
    }
    sw(kFlags, 0x00000100);
    hook_garage_in(&g_cpu, [](CPU*) {});  // the career in its working form
    g_path = {{"DEALERS", "NISSAN.HTM", -1}};
    g_td.state = 2;
    g_td.car = 0x1005;
    g_td.course = 1;
    g_td.mode = 9;
    g_cpu.sp() = 0x801ffe03;
  }
  std::vector<uint8_t> career() const { return get_bytes(kCareer, kCareerSize); }
};

TEST_F(TestDriveStart, TheCarGoesIntoTheGarageAndTamenuIsSentToItsRace) {
  MenuEffectsHeard heard;
  uint32_t regs[32];
  for (uint32_t i = 1; i < 32; ++i) g_cpu.r[i] = regs[i] = 0x1000 * i + 0x801f0000 + i;
  g_cpu.sp() = regs[29] = 0x801ffe03;
  g_cpu.hi = 0x12345678, g_cpu.lo = 0x9abcdef0;
  const std::vector<uint8_t> before = career();
  const uint64_t cycles = g_cpu.cycles;
  ta_garage_cpu(&g_cpu);
  // The caller's registers as they were, the time spent kept.
  for (uint32_t i = 1; i < 32; ++i) EXPECT_EQ(g_cpu.r[i], regs[i]) << i;
  EXPECT_EQ(g_cpu.r[0], 0u);
  EXPECT_EQ(g_cpu.hi, 0x12345678u);
  EXPECT_EQ(g_cpu.lo, 0x9abcdef0u);
  EXPECT_GT(g_cpu.cycles, cycles);
  // The snapshot, then the car as slot 3, current, four cars.
  EXPECT_EQ(g_td.saved, before);
  EXPECT_EQ(g_td.mode, 4);
  EXPECT_EQ(g_td.path, g_path);
  EXPECT_EQ(lhu(kGarage + 96 * 3), 0x1005u);
  for (uint32_t i = 2; i < 96; i += 2) EXPECT_EQ(lhu(kGarage + 96 * 3 + i), 0u) << i;
  EXPECT_EQ(lhu(kGarage + 96 * 4), 0xaaaau);
  EXPECT_EQ(lhu(kCount), 4u);
  EXPECT_EQ(lhu(kCurrent), 3u);
  // The confirm sound, the request of mode 1 on course 20, resume code 4,
  // the page loop left for the race executable.
  EXPECT_EQ(heard.effects(), (std::vector<int>{5}));
  EXPECT_EQ(lbu(kRequest + 0), 2u);
  EXPECT_EQ(lbu(kRequest + 1), 1u);
  EXPECT_EQ(lbu(kRequest + 4), 0u);
  EXPECT_EQ(lbu(kRequest + 5), 20u);
  EXPECT_EQ(lhu(kResume), 4u);
  EXPECT_EQ(lw(kFlags), 0x80000102u);
  EXPECT_EQ(g_td.state, 3);
  EXPECT_FALSE(g_td.left);
  EXPECT_TRUE(ta_testdrive_active());
}

TEST_F(TestDriveStart, NinetyNineCarsGiveSlot99AndAFullGarage) {
  sh(kCount, 99);
  ta_garage_cpu(&g_cpu);
  EXPECT_EQ(g_td.state, 3);
  EXPECT_EQ(lhu(kGarage + 96 * 99), 0x1005u);
  EXPECT_EQ(lhu(kCount), 100u);
  EXPECT_EQ(lhu(kCurrent), 99u);
}

TEST_F(TestDriveStart, AFullGarageOrAPackedCareerDropsTheStartBeforeAnyWrite) {
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    if (which == 0) {
      sh(kCount, 100);
    } else {
      sh(kCount, 3);
      autosave_reset_for_tests();  // form 0: not known
    }
    MenuEffectsHeard heard;
    const std::vector<uint8_t> ram = get_bytes(0x80010000, 0x1f0000);
    ta_garage_cpu(&g_cpu);
    EXPECT_EQ(g_td.state, 0);
    EXPECT_EQ(g_td.mode, 4);
    EXPECT_EQ(g_td.car, 0u);
    EXPECT_TRUE(g_td.saved.empty());
    EXPECT_TRUE(heard.effects().empty());
    EXPECT_EQ(get_bytes(0x80010000, 0x1f0000), ram);
    EXPECT_NE(last_log_line().find("test drive: not started"), std::string::npos);
    g_td.state = 2;
  }
}

TEST_F(TestDriveStart, ARequestWaitsWhileAnotherExecutableRuns) {
  none_resident();
  const std::vector<uint8_t> before = career();
  ta_garage_cpu(&g_cpu);
  EXPECT_EQ(g_td.state, 2);
  EXPECT_EQ(career(), before);
  EXPECT_EQ(lw(kFlags), 0x100u);
}

TEST_F(GarageTest, OnlyTheLastQueuedSoundPlaysAndNoneOutsideTamenu) {
  MenuEffectsHeard heard;
  ta_menu_se(3);
  ta_menu_se(4);
  ta_garage_cpu(&g_cpu);
  ta_garage_cpu(&g_cpu);
  EXPECT_EQ(heard.effects(), (std::vector<int>{4}));
  none_resident();
  ta_menu_se(2);
  ta_garage_cpu(&g_cpu);
  EXPECT_EQ(g_menu_se, -1);
  make_resident(tamenu_sig);
  ta_garage_cpu(&g_cpu);
  EXPECT_EQ(heard.effects(), (std::vector<int>{4}));
}

// --- The return.

class TestDriveReturn : public TestDriveStart {
 protected:
  void SetUp() override {
    TestDriveStart::SetUp();
    ta_garage_cpu(&g_cpu);
    ASSERT_EQ(g_td.state, 3);
    // The trip: money, day and play time change, another car is bought.
    sw(kCareer + 0, lw(kCareer) + 300);
    sw(kCareer + 4, 5);
    sw(kCareer + 8, 77);
    put_car(4, 2);
    sh(kCount, 5);
    sh(kPageIdCell, 60);
  }
  // The executable leaves and comes back; the career's working form again.
  void away_and_back() {
    none_resident();
    ta_garage_vblank();
    EXPECT_TRUE(g_td.left);
    make_resident(tamenu_sig);
    autosave_reset_for_tests();
    hook_garage_in(&g_cpu, [](CPU*) {});
  }
  // Frames with the vertical blank's watch; the state after each.
  std::vector<int> blanks(int n) {
    std::vector<int> states;
    for (int i = 0; i < n; ++i, next()) {
      ta_garage_vblank();
      states.push_back(g_td.state);
    }
    return states;
  }
};

TEST_F(TestDriveReturn, OnTheTenthReadableFrameTheCareerIsAsBeforeAndTheWalkBegins) {
  const std::vector<uint8_t> saved = g_td.saved;
  const uint32_t play = lw(kCareer);
  ta_garage_vblank();  // still tamenu: not left yet
  EXPECT_EQ(g_td.back_since, 0u);
  away_and_back();
  ta_page_test::plant_page("DEALERS.HTM", {"TOYOTA.HTM", "NISSAN.HTM"});
  std::vector<int> states = blanks(3);
  sh(kPageIdCell, 0);  // no page id: not readable, the count starts again
  blanks(1);
  EXPECT_EQ(g_td.back_since, 0u);
  sh(kPageIdCell, 60);
  const uint64_t first = frame;
  states = blanks(11);
  // The first readable frame, nine more, then the tenth after it.
  EXPECT_EQ(states, (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4}));
  EXPECT_EQ(g_td.start, first + 10);
  const std::vector<uint8_t> now = career();
  EXPECT_EQ(lw(kCareer), play);  // the trip's time counts as played
  EXPECT_TRUE(std::equal(now.begin() + 4, now.end(), saved.begin() + 4));
  EXPECT_EQ(lhu(kCount), 3u);
  EXPECT_EQ(g_td.path, (std::vector<Step>{{"DEALERS", "NISSAN.HTM", -1}}));
  EXPECT_TRUE(g_td.saved.empty());
  EXPECT_FALSE(ta_testdrive_active());
}

TEST_F(TestDriveReturn, AnotherPageOrAnEmptyPathEndsWithoutAWalk) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    if (empty) {
      TearDown();
      SetUp();
      g_td.path.clear();
    }
    away_and_back();
    ta_page_test::plant_page(empty ? "DEALERS.HTM" : "HOME.HTM", {"GARAGE.HTM"});
    blanks(12);
    EXPECT_EQ(g_td.state, 0);
    EXPECT_EQ(lhu(kCount), 3u);  // restored all the same
    EXPECT_TRUE(g_td.path.empty());
  }
}

TEST_F(TestDriveReturn, NothingIsRestoredWhileTheCareerIsPacked) {
  away_and_back();
  autosave_reset_for_tests();
  ta_page_test::plant_page("DEALERS.HTM", {"NISSAN.HTM"});
  blanks(20);
  EXPECT_EQ(g_td.state, 3);
  EXPECT_EQ(lhu(kCount), 5u);
}

// --- The recent list.

TEST_F(GarageTest, BumpingWritesTheListMostRecentFirstWithoutDuplicates) {
  recent_bump(0x1005);
  EXPECT_EQ(file_text(), "1005\n");
  fs::remove(dir / "garage_recent.txt");
  recent_bump(0x1005);  // already first: nothing written
  EXPECT_FALSE(fs::exists(dir / "garage_recent.txt"));
  recent_bump(0x0003);
  EXPECT_EQ(file_text(), "0003\n1005\n");
}

TEST_F(GarageTest, ACarReadTwiceEndsOnceAtTheFront) {
  write_file("0003\n0007\n  0007\n0x2a\n+12345\n");
  recent_load();
  EXPECT_EQ(g_recent, (std::vector<uint16_t>{3, 7, 7, 0x2a, 0x2345}));  // as read, cut to 16 bits
  recent_bump(7);
  EXPECT_EQ(file_text(), "0007\n0003\n002a\n2345\n");
}

TEST_F(GarageTest, FourHundredAreReadAndTwoHundredWritten) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += std::to_string(1000 + i) + "\n";
  write_file(text);
  recent_bump(0xffff);
  EXPECT_EQ(g_recent.size(), 200u);
  const std::string out = file_text();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 200);
  EXPECT_EQ(out.substr(0, 10), "ffff\n1000\n");  // "1000" read as hex 0x1000
}

TEST_F(GarageTest, BadRecentFilesEndTheReadingWithoutHarm) {
  const struct {
    std::string text;
    std::vector<uint16_t> read;
  } cases[] = {
      {"", {}},
      {"12\nzz\n34\n", {0x12}},                          // a malformed token ends it
      {"1\n12345678\n2\n", {1, 0x5678, 2}},              // eight digits are a value
      {"1\n123456789\n2\n", {1}},                        // nine are not
      {"5 12345678901234567890 6\n", {5}},               // twenty neither
      {"\x01\xff\xfe garbage", {}},
      {"-1\n", {0xffff}},                                // "%x" takes a sign
      {"\xEF\xBB\xBF" "12\n34\n", {0x12, 0x34}},          // an editor's byte-order mark
      {"7\n0xg\n8\n", {7}},                             // "0x" and no digit: no number
      {"7\n0x\n", {7}},
      {"7 0", {7, 0}},                                   // a 0 at the end of the file
      {"0X1f", {0x1f}},
  };
  for (const auto& c : cases) {
    reset();
    write_file(c.text);
    recent_load();
    EXPECT_EQ(g_recent, c.read) << c.text;
  }
  reset();
  std::string lines;
  for (int i = 0; i < 10000; ++i) lines += "00ff\n";
  write_file(lines);
  recent_load();
  EXPECT_EQ(g_recent.size(), 400u);
  recent_load();  // once a run
  EXPECT_EQ(g_recent.size(), 400u);
}

TEST_F(GarageTest, AFailedWriteKeepsTheListAndSaysSo) {
  g_cfg.save_dir = (dir / "not_a_folder").string();
  std::ofstream(dir / "not_a_folder") << "a file";
  recent_bump(0x0042);
  EXPECT_EQ(g_recent, (std::vector<uint16_t>{0x42}));
  recent_wait_written();
  EXPECT_NE(last_log_line().find("recent garage cars"), std::string::npos);
}

// A disk held until the test lets it go (two seconds at most, so that a
// write made on the game's own thread ends as well).
struct HeldDisk {
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  int landed = 0;
  std::thread::id on;
};
HeldDisk g_disk;
ReplaceResult held_replace(const std::string& path, const void* data, size_t size) {
  std::unique_lock<std::mutex> lock(g_disk.m);
  g_disk.on = std::this_thread::get_id();
  g_disk.cv.wait_for(lock, std::chrono::seconds(2), [] { return g_disk.released; });
  ReplaceResult r = file_replace(path, data, size);
  ++g_disk.landed;
  return r;
}

// A bump comes as the player picks a car: it does not wait for the disk,
// the list goes to it on a thread of its own, and a newer list replaces
// one still waiting, so the file ends as the last one.
TEST_F(GarageTest, TheListIsWrittenWithoutTheFrameWaitingForTheDisk) {
  {
    std::lock_guard<std::mutex> lock(g_disk.m);
    g_disk.released = false, g_disk.landed = 0, g_disk.on = {};
  }
  recent_replace_for_tests(held_replace);
  recent_bump(0x0042);
  recent_bump(0x0043);
  int landed;
  {
    std::lock_guard<std::mutex> lock(g_disk.m);
    landed = g_disk.landed;
    g_disk.released = true;
  }
  g_disk.cv.notify_all();
  EXPECT_EQ(landed, 0) << "a bump waited for the disk";
  EXPECT_EQ(g_recent, (std::vector<uint16_t>{0x43, 0x42}));
  recent_wait_written();
  recent_replace_for_tests(nullptr);
  EXPECT_NE(g_disk.on, std::this_thread::get_id()) << "the list was written on the game's thread";
  EXPECT_EQ(file_text(), "0043\n0042\n");
}

TEST_F(GarageTest, TheFrameMovesTheCarInUseToTheFront) {
  hook_garage_in(&g_cpu, [](CPU*) {});
  sh(kCount, 3);
  put_car(0, 0x2001), put_car(1, 0x3002), put_car(2, 5);
  sh(kCurrent, 1);
  ta_garage_frame();
  EXPECT_EQ(g_recent, (std::vector<uint16_t>{0x3002}));
  sh(kCurrent, 0);
  ta_garage_frame();
  ta_garage_frame();
  EXPECT_EQ(g_recent, (std::vector<uint16_t>{0x2001, 0x3002}));
  EXPECT_EQ(file_text(), "2001\n3002\n");
  // No bump while a test drive runs, for no car and for a count past 100.
  for (auto [state, current, count] :
       {std::tuple{3, 2, 3}, std::tuple{0, -1, 3}, std::tuple{0, 2, 2}, std::tuple{0, 2, 101}}) {
    g_td.state = state;
    sh(kCurrent, uint32_t(current));
    sh(kCount, uint32_t(count));
    ta_garage_frame();
    EXPECT_EQ(g_recent.front(), 0x2001u) << state << " " << current << " " << count;
  }
  g_td.state = 0;
  sh(kCount, 3);
  autosave_reset_for_tests();  // the career's form not known
  ta_garage_frame();
  EXPECT_EQ(g_recent.front(), 0x2001u);
}

}  // namespace
