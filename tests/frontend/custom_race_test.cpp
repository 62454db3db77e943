// The custom race's flow: the "Custom Race" item in the arcade menu, the pad
// driver's steering and timing frame by frame, the settings file, the
// executable switches and the hand-over to the race executable. The arcade
// menu, its items, the menu work record and the car table are synthetic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/custom_race_showroom.h"
#include "frontend/exec_state.h"
#include "frontend/pad_filters.h"
#include "game/hooks/front_menus.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMenu = 0x8004e1a4, kCursor = 0x8004e1a5, kItemsAt = 0x8004e1a8;
constexpr uint32_t kGameItems = 0x80120000, kGameTexts = 0x80120100;
constexpr uint32_t kArcadeScreen = 0x8004e3f4, kDifficultyScreen = 0x8004e410, kMakerScreen = 0x8004e42c;
constexpr uint32_t kCarScreen = 0x8004e448, kCourseScreen = 0x8004e464;
constexpr uint32_t kColour = 0x80079320, kSubState = 0x80079360;
constexpr uint16_t kTriangle = 0x1000, kCross = 0x4000;

const char* const kItemTexts[6] = {"Start Race", "Time Trial", "Options", "Records", "Bonus Items", "Exit"};

uint32_t g_body_v0 = 0;
int g_body_runs = 0;
void answering_body(CPU* cpu) {
  g_body_runs += 1;
  cpu->v0() = g_body_v0;
}

class CustomRaceTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_ = g_cfg;
    fe_kit::forget_screens();
    custom_race_kit(Phase::Idle, 0, 3, nullptr);
    g_cfg.unlock_all = 0;
    g_cfg.save_dir = "custom_race_saves";
    fs::remove_all(g_cfg.save_dir);
    fs::create_directories(g_cfg.save_dir);
    fe_kit::make_resident("taos", taos_sig);
    plant_menu();
    at(1000);
  }
  void TearDown() override {
    custom_race_kit(Phase::Idle, 0, 3, nullptr);
    show_restore(false);
    g_cfg = saved_;
    fe_kit::forget_screens();
  }

  // The game's arcade menu: six items, each word 0x100 + i, with their texts.
  static void plant_menu(const char* const (&texts)[6] = kItemTexts) {
    sb(kMenu, 6);
    sb(kCursor, 0);
    sw(kItemsAt, kGameItems);
    for (uint32_t i = 0; i < 6; ++i) {
      sw(kGameItems + 8 * i, 0x100 + i);
      sw(kGameItems + 8 * i + 4, kGameTexts + 32 * i);
      put_str(kGameTexts + 32 * i, texts[i]);
    }
  }
  static void put_str(uint32_t at, const std::string& s) {
    for (size_t i = 0; i <= s.size(); ++i) sb(at + uint32_t(i), i < s.size() ? uint8_t(s[i]) : 0);
  }
  static std::string get_str(uint32_t at) {
    std::string s;
    for (uint8_t c; (c = uint8_t(lbu(at + uint32_t(s.size())))) != 0 && s.size() < 64;) s.push_back(char(c));
    return s;
  }
  static void at(int64_t frame) { g_cpu.cycles = uint64_t(frame) * kFrameCycles; }
  static uint32_t menu_input(uint32_t game_answer, uint32_t record = kMenu) {
    g_body_v0 = game_answer;
    g_cpu.a0() = record;
    hook_menu_input(&g_cpu, answering_body);
    return g_cpu.v0();
  }
  static uint16_t pad(bool* taken = nullptr) {
    uint16_t w = 0xffff;
    const bool t = custom_race_pad(w);
    if (taken) *taken = t;
    return w;
  }
  // A table of three offered cars: 1 and 2 of MAZDA, 50 of CHEVROLET.
  static void plant_table() {
    std::vector<CarInfo> t(kCarRows);
    t[1] = {"Alpha", 200, 1100, 7000, false, true, true};
    t[2] = {"Beta", 250, 1200, 7500, false, true, true};
    t[50] = {"Gamma", 400, 1500, 6500, true, true, true};
    g_cars = t;
    g_table_old = false;
  }
  // The panel opened through the menu item, at frame `f`.
  static void open_at(int64_t f) {
    at(f);
    ASSERT_EQ(menu_input(2), 0xffffffffu);
    ASSERT_EQ(g_phase, Phase::PanelOpen);
  }
  static void write_ini(const std::string& text) {
    std::ofstream(custom_race_ini_path(), std::ios::binary) << text;
  }
  static std::string read_ini() {
    std::ifstream f(custom_race_ini_path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  Config saved_;
};

TEST_F(CustomRaceTest, TheMenuShowsCustomRaceThirdAndLeavesBonusItemsOutWithEverythingUnlocked) {
  const struct {
    bool unlock_all;
    const char* fifth;
    std::vector<int32_t> order;  // game items by shown position, -1 the custom one
  } cases[] = {
      {false, "Bonus Items", {0, 1, -1, 2, 3, 4, 5}},
      {true, "Bonus Items", {0, 1, -1, 2, 3, 5}},
      {true, "Bonus Items!", {0, 1, -1, 2, 3, 4, 5}},  // exactly that text only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fifth + std::string(c.unlock_all ? " unlocked" : ""));
    custom_race_reset();
    const char* texts[6] = {kItemTexts[0], kItemTexts[1], kItemTexts[2], kItemTexts[3], c.fifth, kItemTexts[5]};
    plant_menu(texts);
    sb(kCursor, 5);
    g_cfg.unlock_all = c.unlock_all;
    g_cpu.a0() = kMenu;
    g_body_runs = 0;
    hook_menu_draw(&g_cpu, answering_body);
    EXPECT_EQ(g_body_runs, 1);
    ASSERT_EQ(lbu(kMenu), c.order.size());
    EXPECT_EQ(lw(kItemsAt), 0x809e0200u);
    EXPECT_EQ(lbu(kCursor), 5u);
    for (size_t k = 0; k < c.order.size(); ++k) {
      const uint32_t item = 0x809e0200 + 8 * uint32_t(k);
      if (c.order[k] < 0) {
        EXPECT_EQ(lw(item), 0x100u);  // item 0's word
        EXPECT_EQ(lw(item + 4), 0x809e0280u);
        EXPECT_EQ(get_str(0x809e0280), "Custom Race");
      } else {
        EXPECT_EQ(lw(item), 0x100u + uint32_t(c.order[k])) << k;
        EXPECT_EQ(lw(item + 4), kGameTexts + 32 * uint32_t(c.order[k])) << k;
      }
    }
  }
  // A cursor on the last of seven items is past the six shown: back to the first.
  custom_race_reset();
  plant_menu();
  sb(kCursor, 6);
  g_cfg.unlock_all = 1;
  menu_input(0xffffffff);
  EXPECT_EQ(lbu(kCursor), 0u);
}

TEST_F(CustomRaceTest, ARecordThatIsNotTheGamesSixItemMenuIsLeftAlone) {
  for (uint32_t count : {5u, 7u}) {
    custom_race_reset();
    plant_menu();
    sb(kMenu, count);
    menu_input(1);
    EXPECT_EQ(lw(kItemsAt), kGameItems);
    EXPECT_EQ(lbu(kMenu), count);
  }
  custom_race_reset();
  plant_menu();
  sw(kItemsAt, 0x80000100);  // below the game's code and data
  menu_input(1);
  EXPECT_EQ(lw(kItemsAt), 0x80000100u);
  // Another list menu's input is the game's alone.
  custom_race_reset();
  plant_menu();
  EXPECT_EQ(menu_input(3, 0x8004e2c4), 3u);
  EXPECT_EQ(lw(kItemsAt), kGameItems);
}

TEST_F(CustomRaceTest, TheGamesAnswersMapToItsOwnItemsAndTheCustomItemOpensThePanel) {
  const struct {
    uint32_t game, want;
    bool opens;
  } cases[] = {
      {0, 0, false}, {1, 1, false}, {3, 2, false}, {6, 5, false},
      {0xffffffff, 0xffffffff, false}, {0xfffffffe, 0xfffffffe, false},
      {2, 0xffffffff, true}, {9, 0xffffffff, true},  // the custom item; one out of range
  };
  for (const auto& c : cases) {
    custom_race_kit(Phase::Idle, 0, 3, nullptr);
    plant_menu();
    g_body_runs = 0;
    EXPECT_EQ(menu_input(c.game), c.want) << c.game;
    EXPECT_EQ(g_body_runs, 1);
    EXPECT_EQ(g_phase, c.opens ? Phase::PanelOpen : Phase::Idle) << c.game;
    if (c.opens) {
      EXPECT_EQ(g_nav, Nav::NavToShowroom);
      EXPECT_EQ(g_nav_vblank, 1000);
      EXPECT_TRUE(g_panel_fresh);
    }
  }
}

TEST_F(CustomRaceTest, TheSettingsFileIsReadAtTheFirstOpeningAndLimited) {
  const struct {
    const char* text;
    CustomRaceSet want;
  } cases[] = {
      {"laps=0\ncourse=-3\ntransmission=7\n", {0, 0, 1, 1, 1, 0}},
      {"laps=99\ncourse=25\ndifficulty=-1\ncolour=80\n", {0, 21, 50, 0, 0, 63}},
      {"car=2\ncourse=5\nlaps=12\ndifficulty=2\ntransmission=1\ncolour=4\n", {2, 5, 12, 2, 1, 4}},
      {"Laps=5\nlaps =6\n laps=7\nlaps=x\n=4\nnoise\n", {0, 0, 3, 1, 0, 0}},     // exact keys only
      {"laps=99999999999999999999\ncourse=-99999999999999999999\n", {0, 0, 50, 1, 0, 0}},  // 20 digits
      {"laps=  8 laps\r\ncourse=4", {0, 4, 8, 1, 0, 0}},                           // blanks, no last newline
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=9\nlaps=4\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=9\n", {0, 0, 4, 1, 0, 0}},
      {"\xff\xfe\x01laps=\x80\nlaps=9", {0, 0, 9, 1, 0, 0}},
      {"\xEF\xBB\xBFlaps=6\ncourse=2\n", {0, 2, 6, 1, 0, 0}},  // an editor's byte-order mark
  };
  plant_table();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    custom_race_reset();
    plant_menu();
    write_ini(c.text);
    open_at(1000);
    const CustomRaceSet want = c.want;
    // Car 0 is no offered car: the first of the table by name takes its place.
    EXPECT_EQ(g_set.car, want.car == 0 ? 1 : want.car);
    EXPECT_EQ(g_set.course, want.course);
    EXPECT_EQ(g_set.laps, want.laps);
    EXPECT_EQ(g_set.difficulty, want.difficulty);
    EXPECT_EQ(g_set.transmission, want.transmission);
    EXPECT_EQ(g_set.colour, want.colour);
  }
  // Read once a run: a second opening keeps the panel's choices.
  g_set.laps = 20;
  write_ini("laps=2\n");
  custom_race_exec("taos");
  plant_menu();
  open_at(3000);
  EXPECT_EQ(g_set.laps, 20);
}

TEST_F(CustomRaceTest, AMissingOrHugeFileAndNoCarTableGiveTheDefaults) {
  g_set.car = 7;
  open_at(1000);  // no file, no table: the car stays
  EXPECT_EQ(g_set.car, 7);
  EXPECT_EQ(g_set.laps, 3);
  EXPECT_EQ(g_set.difficulty, 1);
  custom_race_reset();
  plant_menu();
  std::string big(10 << 20, 'x');
  for (size_t i = 200; i < big.size(); i += 200) big[i] = '\n';
  write_ini("laps=" + big + "\nlaps=7\n" + big);
  open_at(1000);
  EXPECT_EQ(g_set.laps, 7);
}

TEST_F(CustomRaceTest, TheSettingsAreWrittenWholeAtAStartAndABackOut) {
  g_set = {50, 7, 12, 2, 1, 3};
  g_phase = Phase::PanelOpen, g_nav = Nav::NavInShowroom;
  custom_race_start();
  EXPECT_EQ(read_ini(), "car=50\ncourse=7\nlaps=12\ndifficulty=2\ntransmission=1\ncolour=3\n");
  g_set.laps = 4;
  g_phase = Phase::PanelOpen;
  custom_race_leave();
  EXPECT_EQ(read_ini(), "car=50\ncourse=7\nlaps=4\ndifficulty=2\ntransmission=1\ncolour=3\n");
  // A folder that cannot be written: nothing, and no crash.
  g_cfg.save_dir = "custom_race_saves/none/deeper";
  custom_race_leave();
  EXPECT_FALSE(fs::exists(custom_race_ini_path()));
}

TEST_F(CustomRaceTest, TheDriverAnswersTheFirstItemThenPressesCrossThroughToTheCarScreen) {
  plant_table();
  open_at(1000);
  // The next arcade menu input answers its first item, once.
  sb(kCursor, 2);
  g_body_runs = 0;
  EXPECT_EQ(menu_input(4), 0u);
  EXPECT_EQ(lbu(kCursor), 0u);
  EXPECT_EQ(menu_input(4), 0xffffffffu);
  EXPECT_EQ(g_body_runs, 0);
  EXPECT_TRUE(g_enter_sent);
  // On the difficulty and maker screens Cross in t mod 30 = 12..19, frame by frame.
  for (uint32_t screen : {kDifficultyScreen, kMakerScreen}) {
    fe_kit::plant_top(screen);
    for (int64_t t = 0; t < 70; ++t) {
      at(1000 + t);
      bool taken = false;
      const uint16_t w = pad(&taken);
      EXPECT_TRUE(taken);
      const bool window = t % 30 >= 12 && t % 30 <= 19;
      EXPECT_EQ(w, window ? kCross : 0) << t;
      EXPECT_TRUE(g_hush) << t;
    }
  }
  // Another screen: nothing pressed.
  fe_kit::plant_top(kCourseScreen);
  at(1012);
  EXPECT_EQ(pad(), 0);
  // The car screen: its colour byte kept and cleared for the chosen car.
  sb(kColour, 5);
  fe_kit::plant_top(kCarScreen);
  at(1100);
  EXPECT_EQ(pad(), 0);
  EXPECT_EQ(g_nav, Nav::NavInShowroom);
  EXPECT_EQ(g_nav_vblank, 1100);
  EXPECT_EQ(g_saved_colour, 5);
  EXPECT_EQ(lbu(kColour), 0u);
  // In the showroom Triangle backs out of a sub-screen; the car choice itself is left alone.
  sb(kSubState, 2);
  at(1100 + 12);
  EXPECT_EQ(pad(), kTriangle);
  EXPECT_TRUE(g_hush);  // the press is recent
  at(1100 + 20);
  EXPECT_EQ(pad(), 0);
  at(1100 + 24);
  EXPECT_EQ(pad(), 0);
  EXPECT_FALSE(g_hush);  // 12 frames after the last press
  sb(kSubState, 1);
  at(1100 + 42);
  EXPECT_EQ(pad(), 0);
}

TEST_F(CustomRaceTest, TheCarScreenNotReachedIn1201FramesBacksOutAndClosesOnTheArcadeMenu) {
  open_at(1000);
  fe_kit::plant_top(kArcadeScreen);
  at(1000 + 1200);
  pad();
  EXPECT_EQ(g_nav, Nav::NavToShowroom);
  at(1000 + 1201);
  pad();
  EXPECT_EQ(g_nav, Nav::NavLeaving);
  EXPECT_EQ(g_nav_vblank, 2201);
  // Back on the arcade menu: closed once t >= 21 and t mod 30 < 12 (t = 30).
  for (int64_t t = 1; t < 30; ++t) {
    at(2201 + t);
    bool taken = false;
    EXPECT_EQ(pad(&taken), 0) << t;
    EXPECT_TRUE(taken) << t;
    ASSERT_EQ(g_phase, Phase::PanelOpen) << t;
  }
  sb(kCursor, 0);
  at(2201 + 30);
  bool taken = true;
  EXPECT_EQ(pad(&taken), 0);
  EXPECT_FALSE(taken);
  EXPECT_EQ(g_phase, Phase::Idle);
  EXPECT_EQ(g_nav, Nav::NavNone);
  EXPECT_EQ(lbu(kCursor), 2u);  // on "Custom Race"
  EXPECT_FALSE(g_hush);
}

TEST_F(CustomRaceTest, LeavingPressesTriangleUntilTheMenuAndGivesUpAfter1201Frames) {
  open_at(1000);
  fe_kit::plant_top(kCarScreen);
  sb(kColour, 3);
  at(1001);
  pad();
  ASSERT_EQ(g_nav, Nav::NavInShowroom);
  // The showroom's patch of a load record, ended by the back-out before any press.
  g_patch[0] = {true, 0x80130000, {1, 2, 3, 4}, 1};
  sw(0x80130000, 0x99);
  at(1010);
  custom_race_leave();
  EXPECT_EQ(lw(0x80130000), 1u);
  EXPECT_EQ(lw(0x8013000c), 4u);
  EXPECT_FALSE(g_patch[0].active);
  EXPECT_EQ(lbu(kColour), 3u);
  EXPECT_EQ(g_saved_colour, -1);
  EXPECT_EQ(g_nav, Nav::NavLeaving);
  for (int64_t t = 0; t < 60; ++t) {
    at(1010 + t);
    EXPECT_EQ(pad(), (t % 30 >= 12 && t % 30 <= 19) ? kTriangle : 0) << t;
  }
  // Never reaching the menu: idle at t = 1201 (the last press, t = 1189, 12 frames old: no hush).
  at(1010 + 1189);
  EXPECT_EQ(pad(), kTriangle);
  at(1010 + 1200);
  pad();
  EXPECT_EQ(g_phase, Phase::PanelOpen);
  at(1010 + 1201);
  bool taken = false;
  EXPECT_EQ(pad(&taken), 0);
  EXPECT_TRUE(taken);
  EXPECT_EQ(g_phase, Phase::Idle);
  EXPECT_EQ(g_nav, Nav::NavNone);
  EXPECT_FALSE(g_hush);
  // A time-out within 12 frames of a press keeps the hush on for that call.
  open_at(5000);
  set_nav(Nav::NavLeaving);
  at(5000 + 1201);
  g_last_press = 5000 + 1201 - 11;
  pad();
  EXPECT_EQ(g_phase, Phase::Idle);
  EXPECT_TRUE(g_hush);
  at(5000 + 1202);
  pad();
  EXPECT_FALSE(g_hush);
}

TEST_F(CustomRaceTest, AStartOnTheArcadeMenuWaitsForItsInputAndPressesCrossEvery40Frames) {
  plant_table();
  open_at(1000);
  at(1005);
  custom_race_start();  // before the first item was sent
  EXPECT_EQ(g_phase, Phase::StartWaiting);
  EXPECT_EQ(g_nav, Nav::NavNone);
  EXPECT_TRUE(custom_race_starting());
  EXPECT_FALSE(custom_race_panel_open());
  at(1006);
  EXPECT_EQ(pad(), 0);
  EXPECT_TRUE(g_hush);
  sb(kCursor, 4);
  at(1010);
  g_body_runs = 0;
  EXPECT_EQ(menu_input(3), 0u);
  EXPECT_EQ(g_body_runs, 0);
  EXPECT_EQ(lbu(kCursor), 0u);
  EXPECT_EQ(g_phase, Phase::StartPressing);
  EXPECT_EQ(g_phase_vblank, 1010);
  for (int64_t n = 0; n < 90; ++n) {
    at(1010 + n);
    bool taken = false;
    EXPECT_EQ(pad(&taken), (n % 40 >= 20 && n % 40 <= 27) ? kCross : 0) << n;
    EXPECT_TRUE(taken);
    EXPECT_TRUE(g_hush);
  }
  // Not loaded in 3,601 frames: idle.
  at(1010 + 3600);
  pad();
  EXPECT_EQ(g_phase, Phase::StartPressing);
  at(1010 + 3601);
  bool taken = false;
  pad(&taken);
  EXPECT_TRUE(taken);
  EXPECT_EQ(g_phase, Phase::Idle);
  EXPECT_FALSE(g_hush);  // the last press, n = 3587, is 14 frames old
}

TEST_F(CustomRaceTest, AStartOnTheCarScreenPressesAtOnce) {
  plant_table();
  open_at(1000);
  menu_input(0);  // the first item sent
  fe_kit::plant_top(kCarScreen);
  at(1050);
  pad();
  ASSERT_EQ(g_nav, Nav::NavInShowroom);
  at(1060);
  custom_race_start();
  EXPECT_EQ(g_phase, Phase::StartPressing);
  EXPECT_EQ(g_phase_vblank, 1060);
  // The first item sent but the car screen not yet reached: pressing as well.
  custom_race_reset();
  plant_menu();
  open_at(2000);
  menu_input(0);
  custom_race_start();
  EXPECT_EQ(g_phase, Phase::StartPressing);
}

TEST_F(CustomRaceTest, ExecutableSwitchesMoveThePhase) {
  const struct {
    Phase from;
    const char* name;
    Phase to;
  } cases[] = {
      {Phase::StartWaiting, "tamain", Phase::Racing}, {Phase::StartPressing, "tamain", Phase::Racing},
      {Phase::PanelOpen, "tamain", Phase::Idle},      {Phase::Racing, "tamain", Phase::Racing},
      {Phase::Idle, "tamain", Phase::Idle},           {Phase::Racing, "taos", Phase::Idle},
      {Phase::PanelOpen, "taos", Phase::Idle},        {Phase::StartPressing, "?", Phase::StartPressing},
      {Phase::Racing, "?", Phase::Idle},
  };
  for (const auto& c : cases) {
    g_phase = c.from;
    g_nav = Nav::NavInShowroom;
    g_patch[1] = {true, 0x80130000, {1, 2, 3, 4}, 1};
    sw(0x80130000, 0x99);
    custom_race_exec(c.name);
    EXPECT_EQ(g_phase, c.to) << int(c.from) << " " << c.name;
    EXPECT_EQ(g_nav, Nav::NavNone);
    EXPECT_FALSE(g_patch[1].active);
    EXPECT_EQ(lw(0x80130000), 0x99u);  // the records' executable is gone: nothing written
  }
}

TEST_F(CustomRaceTest, TheRaceTakesTheLapsEveryFrameAndTheSettingsAfterTheHandOver) {
  custom_race_kit(Phase::Racing, 4, 17, "Kit Car");
  g_set.difficulty = 2, g_set.transmission = 1, g_set.colour = 9;  // one colour only without CAR.DAT
  fe_kit::make_resident("tamain", tamain_sig);
  custom_race_vblank();
  EXPECT_EQ(lhu(0x800b637c), 17u);
  custom_race_save_loaded();
  EXPECT_EQ(lbu(0x800cb829), 2u);
  EXPECT_EQ(lhu(0x800cb82a), 1u);
  EXPECT_EQ(lbu(0x800cb82c), 0u);
  EXPECT_EQ(lbu(0x800cb82e), 1u);
  EXPECT_EQ(lhu(0x800cb830), 1u);
  // Cache isolation, another phase, no offered car: nothing written.
  const auto untouched = [](auto step, bool isolated = false) {
    sh(0x800b637c, 0x55), sb(0x800cb829, 0x55), sh(0x800cb830, 0x55);
    g_isolate_cache = isolated ? 0x10000 : 0;
    step();
    g_isolate_cache = 0;
    EXPECT_EQ(lhu(0x800b637c), 0x55u);
    EXPECT_EQ(lbu(0x800cb829), 0x55u);
    EXPECT_EQ(lhu(0x800cb830), 0x55u);
  };
  untouched([] { custom_race_vblank(), custom_race_save_loaded(); }, true);
  g_phase = Phase::StartPressing;
  untouched([] { custom_race_vblank(), custom_race_save_loaded(); });
  g_phase = Phase::Racing, g_set.car = 2;
  untouched([] { custom_race_save_loaded(); });
  fe_kit::make_resident("taos", taos_sig);
  g_set.car = 1;
  untouched([] { custom_race_vblank(); });
}

TEST_F(CustomRaceTest, TheQueriesNameTheCourseAndTheSubtitleCountsLaps) {
  const struct {
    Phase phase;
    int32_t course, laps;
    const char* car;
    const char* file;
    const char* title;
    const char* subtitle;
  } cases[] = {
      {Phase::Racing, 0, 1, "Kit Car", "testline", "HIGH SPEED RING", "Kit Car   /   1 lap"},
      {Phase::Racing, 19, 2, nullptr, "rev_outbahn", "SPECIAL STAGE ROUTE 11 II", "2 laps"},
      {Phase::StartPressing, 21, 50, "Kit Car", nullptr, nullptr, "Kit Car   /   50 laps"},
      {Phase::StartWaiting, 20, 1, nullptr, nullptr, nullptr, "1 lap"},
      {Phase::PanelOpen, 20, 3, "Kit Car", nullptr, nullptr, ""},
      {Phase::Idle, 20, 3, "Kit Car", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    custom_race_kit(c.phase, c.course, c.laps, c.car);
    const char* file = custom_race_course();
    const char* title = custom_race_title();
    EXPECT_EQ(file ? std::string(file) : "null", c.file ? c.file : "null") << c.course;
    EXPECT_EQ(title ? std::string(title) : "null", c.title ? c.title : "null") << c.course;
    EXPECT_EQ(custom_race_subtitle(), c.subtitle) << c.course;
    EXPECT_EQ(custom_race_active(), c.phase == Phase::Racing);
  }
}

}  // namespace
