// The test drive end to end through the real run time: tamenu as main hands
// it over with its interrupt manager and the vertical blank, the catalogue
// and garage of career_cars_kit.h, the career put into its working form by
// the real garage-in stub, and a walk MAP, DEALERS, NISSAN, NISSAN-NEW-INFO
// over pages of the test's making (synthetic, in the page format) opened by
// the real page engine, each frame through the real page-step stub (its
// element drawing and drawing area standing in) and the real map-input stub.
// On the car's information page the test puts the drive in state 2 (the
// offer's input is the garage list's pad filter); the real page loop runs
// (its frame work standing in: the two stubs above, nothing else), the real
// map input files the race request through the real request routine (its
// mode table synthetic), the resume code and the exit flags, and the real
// exit switches through the run time's trampoline (its file loader and
// hand-over standing in, the loader routine's first words synthetic). Back
// in tamenu after another executable was resident, the career comes back
// byte for byte but for the play time and the walk puts the game's cursor
// on the first page's link. In both preservation modes the same frames
// leave main RAM, the cycle count and garage_recent.txt as the game's
// bodies alone do.
#include "test_drive_e2e_test.routines.h"
#include "enhance/autosave.h"
#include "enhance/race_frame.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/race_request.h"
#include "game/tamenu/tamenu_data.h"
#include "host/runtime_links.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "settings/config.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ta_garage;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint32_t kNewCarCell = kShownCar + kCarNodeCar;
constexpr uint32_t kPadRecord = 0x801d8000, kHandler = 0x80003000, kDrawAt = 0x801d8100;
constexpr uint32_t kModeTable = 0x80054f84;
constexpr uint32_t kExeBuffer = 0x801a0000, kEntry = 0x80030100;
constexpr uint32_t kTamenuLoader = 0x80030c4c, kTamenuEntryStackWord = 0x8005674c;
constexpr uint32_t kPageIdShown = 50;  // a page id no other HD share claims

// Every link a plain link with an area of the map.
void link_code(CPU* cpu) { cpu->v0() = 3; }

// The walk: each page and the item the player's cursor rests on.
struct Visit {
  const char* page;
  int cursor;
};
constexpr Visit kWalk[] = {{"MAP", 1}, {"DEALERS", 0}, {"NISSAN", 0}, {"NISSAN-NEW-INFO", 0}};

// The frame work of the page loop: the page step and the map input, by
// their stubs or, with `alone`, the game's bodies.
void frame_work(CPU* cpu, bool alone) {
  const GuestSaved s = guest_save(cpu);
  cpu->a0() = kDrawAt;
  cpu->ra() = kKitRa;
  (alone ? tamenu_8001b93c_orig : tamenu_8001b93c)(cpu);
  cpu->a0() = kPadRecord;
  cpu->a1() = 0;
  cpu->ra() = kKitRa;
  (alone ? tamenu_80028b18_orig : tamenu_80028b18)(cpu);
  guest_restore_registers(cpu, s);
}

// The page loop's frame work (a0 0; 1 at the loop's start draws nothing).
bool g_loop_alone = false;
void loop_frame_work(CPU* cpu) {
  if (cpu->a0() == 0) frame_work(cpu, g_loop_alone);
}

class TestDriveE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    g_fe_host = host_frontend_services();  // the garage reads the save's form from the autosave, as in the program
    config_reset_for_tests();
    fe_screen_reset();
    ta_screens_reset();
    ta_dealer::reset();
    ta_race::reset();
    reset();
    autosave_reset_for_tests();
    g_exec_armed = false;
    saves = fs::current_path() / "test_drive_saves";
    fs::remove_all(saves);
    fs::create_directories(saves);
    g_cfg.save_dir = saves.string();
    g_cfg.autosave = 0;  // the card stays out of it; the tick's garage watch runs all the same
    start_frames();
    stand_in(TA_SLOT(tamenu_80017d18), link_code);
    stand_in(TA_SLOT(tamenu_80024ae8), [](CPU*) {});  // the page's elements
    stand_in(TA_SLOT(tamenu_8001b9bc), [](CPU*) {});  // its drawing area
    career_cars_test::plant_car_world();
    plant_pages({
        {"MAP", image_map_page("MAP.HTM", {"TOKYO.HTM", "DEALERS.HTM", "HOME.HTM"})},
        {"DEALERS", image_map_page("DEALERS.HTM", {"NISSAN.HTM", "TOYOTA.HTM"})},
        {"NISSAN", image_map_page("NISSAN.HTM", {"NISSAN-NEW.HTM", "NISSAN-USED.HTM"})},
        // A car's information page ends its list in the rail's five items.
        {"NISSAN-NEW-INFO", image_map_page("NISSAN-NEW-INFO.HTM", {"CARINFO_BUY", "EXIT.HTM", "MAP.HTM",
                                                                    "TAF.HTM", "HOME.HTM", "HELP"})},
    });
    sh(kNewCarCell, 0x1001);  // catalogue car 1 on the new-car pages, colour 1
    // The career as the hand-over leaves it, in the saved form: two cars.
    sw(kTamenuCareer + kCareerPlayTime, 5000);
    sw(kTamenuCareer + kCareerMoney, 1234567);
    sw(kTamenuCareer + kCareerDay, 30);
    sh(kTamenuCareer + kCareerCar, 1);
    sh(kTamenuCareer + kCareerCarCount, 2);
    sh(kTamenuGarage, 0x0003);
    sh(kTamenuGarage + kGarageCarSize, 0x2006);
    for (uint32_t s = 2; s < kCareerMaxCars; ++s) sh(kTamenuGarage + kGarageCarSize * s + 40, 0x7777);
    // The request's mode table: eight actions, mode 1's (slot 2) the second.
    const uint32_t ranks[8] = {3, 5, 1, 0, 7, 2, 6, 4};
    for (uint32_t i = 0; i < 8; ++i) sw(kModeTable + 4 * i, 0x80024900 + 0x10 * ranks[i]);
    // The map input's tables (of the tests' own): up 1, right 2, down 3, left 4.
    const int16_t vectors[][2] = {{0, 0}, {0, -4096}, {4096, 0}, {0, 4096}, {-4096, 0}, {0, 0}, {0, 0}, {0, -4096}};
    for (uint32_t i = 0; i < 8; ++i) {
      sh(kDirectionVectors + 4 * i, uint16_t(vectors[i][0]));
      sh(kDirectionVectors + 4 * i + 2, uint16_t(vectors[i][1]));
    }
    sb(kMapLockOut, 0), sb(kListActive, 0), sw(kPointerGlide, 0);
    sw(kScreenRecord + kScreenHandler, kHandler);
    plant(kHandler, [](CPU*) {});
    for (uint32_t i = 0; i < 16; i += 4) sw(kPadRecord + i, 0);
    // The exit's names and tamenu's loader routine (its first words as the
    // run time knows it).
    put_str(kTamenuExeNameA, "TAOS.EXE;1");
    put_str(kTamenuExeNameB, "TAMAIN.EXE;1");
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kTamenuLoader + 4 * i, i < 4 ? prologue[i] : 0x02000000 * i + 3);
    sw(kTamenuEntryStackWord, 0x801FFEF0);
  }
  void TearDown() override {
    g_exec_armed = false;
    reset();
    autosave_reset_for_tests();
    ta_race::reset();
    config_reset_for_tests();
    fs::remove_all(saves);
    g_fe_host = fe_default_host_services();
    PageTest::TearDown();
  }
  Bytes career() const { return get_bytes(kTamenuCareer, kCareerSize); }

  // The page shown as a screen opens it, its items built, the cursor put on
  // an item, the page id set.
  void open(const Visit& v) {
    show(v.page);
    guest_call(tamenu_80017990);
    ta_put_pointer(v.cursor);
    sh(kPageId, kPageIdShown);
  }
  // One emulated frame outside the loop: the frame work, the vertical blank
  // and the autosave's tick, as the host runs it; the cycle count after.
  uint64_t frame(bool alone = false) {
    frame_work(&g_cpu, alone);
    run_vblanks(1);
    autosave_tick();
    return g_cpu.cycles;
  }
  // The walk to the car's information page, `frames` frames a page.
  std::vector<uint64_t> walk(int frames, bool alone = false) {
    std::vector<uint64_t> cycles;
    for (const Visit& v : kWalk) {
      open(v);
      for (int i = 0; i < frames; ++i) cycles.push_back(frame(alone));
    }
    return cycles;
  }

  // The page loop as tamenu runs it until its exit flag, the frame work as
  // above and the loop's other calls standing in.
  void page_loop(bool alone = false) {
    g_loop_alone = alone;
    StandIn work(TA_SLOT(tamenu_8002394c), loop_frame_work);
    StandIn a(TA_SLOT(tamenu_80032368)), b(TA_SLOT(tamenu_8004ae3c)), c(TA_SLOT(tamenu_8004ec50)),
        d(TA_SLOT(tamenu_800177f4)), e(TA_SLOT(tamenu_80041074)), f(TA_SLOT(tamenu_800323a8)),
        g(TA_SLOT(tamenu_80032430)), h(TA_SLOT(tamenu_8001bcfc));
    EXPECT_EQ(guest_call(tamenu_8001781c).v0, 0u);
  }

  fs::path saves;
};

TEST_F(TestDriveE2e, TheDriveLeavesFromTheDealerPageAndTheWalkBackFindsIt) {
  guest_call(tamenu_80010154);  // garage in: the working form
  ASSERT_EQ(autosave_tamenu_form(), 1);
  walk(3);
  EXPECT_EQ(g_path, (std::vector<Step>{{"MAP", "DEALERS.HTM", -1}, {"DEALERS", "NISSAN.HTM", -1},
                                       {"NISSAN", "NISSAN-NEW.HTM", -1}}));
  EXPECT_EQ(g_recent, (std::vector<uint16_t>{0x2005}));  // the car in use, working form
  ASSERT_EQ(ta_dealer_info_entry(), 0x1001);

  // The offer's cross (the garage list's pad filter) leaves the request.
  g_td.state = 2;
  g_td.car = uint16_t(ta_dealer_info_entry());
  g_td.course = 0;
  const Bytes before = career();
  page_loop();
  EXPECT_EQ(g_td.state, 3);
  EXPECT_EQ(g_td.saved, before);
  EXPECT_EQ(lhu(kTamenuGarage + kGarageCarSize * 2), 0x1001u);  // the test car, slot 2, in use
  EXPECT_EQ(lhu(kTamenuGarage + kGarageCarSize * 2 + 40), 0u);   // its record cleared
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCarCount), 3u);
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCar), 2u);
  EXPECT_EQ(lbu(kRaceRequest + kRequestKind), 2u);
  EXPECT_EQ(lbu(kRaceRequest + kRequestMode), 1u);
  EXPECT_EQ(lbu(kRaceRequest + kRequestValue2), 2u);  // GRAND VALLEY EAST
  EXPECT_EQ(lhu(kTamenuResumeCode), 4u);
  EXPECT_EQ(lw(kExitFlags) & (kExitNow | kExitToB), kExitNow | kExitToB);
  EXPECT_TRUE(ta_testdrive_active());

  // tamenu's exit: the career packed, the race executable's file read, the
  // switch.
  guest_call(tamenu_800101ac);
  const Bytes exe = fixture::plain_exe(Bytes(64, 0x3C), 0x80030000, kEntry, 0x80020000);
  put_bytes(kExeBuffer, exe.data(), exe.size());
  std::string file;
  StandIn load(TA_SLOT(tamenu_80030aec), [&](CPU* cpu) {
    file = get_str(cpu->a0(), 32);
    cpu->v0() = kExeBuffer;
  });
  StandIn idle(TA_SLOT(tamenu_800452ac)), park(TA_SLOT(tamenu_80030b80)), stop(TA_SLOT(tamenu_800102cc));
  g_cpu.sp() = 0x801F7000;
  g_cpu.ra() = kKitRa;
  ASSERT_TRUE(reaches_switch([] { tamenu_80010314(&g_cpu); })) << "the exit came back";
  EXPECT_EQ(file, "TAMAIN.EXE;1");
  EXPECT_EQ(g_exec.entry, kEntry);

  // The race: another executable resident, the time and the purse move on.
  make_resident(tamain_sig);
  run_vblanks(1);
  autosave_tick();
  EXPECT_TRUE(g_td.left);
  sw(kTamenuCareer + kCareerPlayTime, 5300);
  sw(kTamenuCareer + kCareerMoney, 1);
  sw(kTamenuCareer + kCareerDay, 31);

  // Back in tamenu: the working form again, the map page its first page.
  make_resident(tamenu_sig);
  guest_call(tamenu_80010154);
  open(kWalk[0]);
  ta_put_pointer(0);
  int frames = 0;
  uint64_t back_since = 0;
  while (g_td.state == 3 && frames < 30) {
    frame(), ++frames;
    if (back_since == 0) back_since = g_td.back_since;
  }
  ASSERT_NE(back_since, 0u);
  EXPECT_EQ(g_td.state, 4);
  EXPECT_EQ(g_td.start, back_since + 10);  // the first readable frame, then the tenth after it
  const Bytes now = career();
  EXPECT_EQ(lw(kTamenuCareer + kCareerPlayTime), 5300u);  // the trip counts as played
  // Byte for byte from byte 4 on, the working form's car words included.
  EXPECT_TRUE(std::equal(now.begin() + 4, now.end(), before.begin() + 4));
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCarCount), 2u);  // the test car gone
  EXPECT_EQ(lw(kTamenuCareer + kCareerMoney), 1234567u);

  // The walk back: the map's DEALERS link under the cursor after its 16
  // frames, cross held for four.
  while (g_td.state == 4 && !g_td.waiting && frames < 80) frame(), ++frames;
  ASSERT_TRUE(g_td.waiting);
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  FeTaPage p;
  ASSERT_TRUE(fe_ta_page(p));
  EXPECT_EQ(p.links[size_t(p.current)].name, "DEALERS.HTM");
  EXPECT_EQ(g_td.press_until, frame_number(g_cpu.cycles) + 4 - 1);
}

// The same walk in either preservation mode: the stubs run the game's
// bodies alone, so memory and time are the bodies' own, nothing is recorded
// and the recent file is never written.
TEST_F(TestDriveE2e, ThePreservationModesLeaveTheFramesAsTheGamesOwn) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    std::vector<uint64_t> cycles[2];
    Bytes ram[2];
    for (bool alone : {true, false}) {
      TearDown();
      SetUp();
      config_original_game(mode);
      g_cfg.save_dir = saves.string();
      guest_call(tamenu_80010154);
      cycles[alone] = walk(3, alone);
      ram[alone] = main_ram();
    }
    EXPECT_EQ(cycles[0], cycles[1]);
    EXPECT_EQ(ram_differences(ram[1]), 0u);
    EXPECT_EQ(g_td.state, 0);
    EXPECT_TRUE(g_path.empty());
    EXPECT_TRUE(g_recent.empty());
    EXPECT_FALSE(fs::exists(saves / "garage_recent.txt"));
  }
}

}  // namespace
