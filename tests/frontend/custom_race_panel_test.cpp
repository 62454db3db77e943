// The custom race panel's input and drawing: its pages, the car list by
// maker, the set-up and course rules, the start and the back-out, on a
// synthetic car table and a synthetic CAR.DAT giving the colour counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/custom_race_showroom.h"
#include "frontend/fe_canvas.h"
#include "runtime/disc.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/guest_kit.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Cars of the synthetic table: MAZDA 1 and 2, HONDA 70, TVR 340 (a race car).
constexpr int32_t kAlpha = 1, kBeta = 2, kCivic = 70, kGriff = 340;
constexpr int32_t kMazda = 0, kHonda = 3, kTvr = 9;

// A CAR.DAT whose cars' first entries are stored texture headers giving the colour counts.
void open_colours(const std::vector<std::pair<int, uint16_t>>& colours) {
  constexpr uint32_t kHead = 16 + 1376 * 12;
  Bytes b(kHead, 0);
  std::memcpy(b.data(), "@(#)TA-ARC", 10);
  b[14] = uint8_t(1376 & 0xff), b[15] = uint8_t(1376 >> 8);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> 8 * i);
  };
  for (const auto& [car, n] : colours) {
    Bytes tex(40, 0x33);
    std::memcpy(tex.data(), "@(#)TA-CTEX", 11);
    tex[11] = tex[12] = tex[13] = 0;
    tex[14] = uint8_t(n), tex[15] = uint8_t(n >> 8);
    const size_t e = 16 + 12 * size_t(2 * car);
    put32(e, uint32_t(b.size()));
    put32(e + 4, uint32_t(tex.size()));
    put32(e + 8, uint32_t(tex.size()));
    b.insert(b.end(), tex.begin(), tex.end());
  }
  g_disc.close();
  fixture::write_file("panel_cardat.bin", fixture::iso_image({{"CAR.DAT;1", b}}));
  const std::string cue = "FILE \"panel_cardat.bin\" BINARY\n TRACK 01 MODE2/2352\n INDEX 01 00:00:00\n";
  fixture::write_file("panel_cardat.cue", Bytes(cue.begin(), cue.end()));
  ASSERT_TRUE(g_disc.open("panel_cardat.cue"));
  cardat_reset();
}

MenuInput none() { return MenuInput{}; }
MenuInput key(uint8_t MenuInput::*k) {
  MenuInput in{};
  in.*k = 1;
  return in;
}
const auto kUp = &MenuInput::up, kDown = &MenuInput::down, kLeft = &MenuInput::left, kRight = &MenuInput::right;
const auto kAccept = &MenuInput::accept, kBack = &MenuInput::back, kToggle = &MenuInput::toggle;

class PanelTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_ = g_cfg;
    fe_kit::forget_screens();
    g_cfg.save_dir = "custom_panel_saves";
    std::filesystem::remove_all(g_cfg.save_dir);
    std::filesystem::create_directories(g_cfg.save_dir);
    custom_race_kit(Phase::PanelOpen, 0, 3, nullptr);
    custom_race_panel_reset();
    std::vector<CarInfo> t(kCarRows);
    t[kAlpha] = {"Alpha", 200, 1100, 7000, false, true, true};
    t[kBeta] = {"Beta", 250, 1200, 7500, false, true, true};
    t[kCivic] = {"Civic", 160, 1000, 8000, false, true, true};
    t[kGriff] = {"Griff", 340, 1060, 6500, true, true, true};
    t[3] = {"Hidden", 100, 900, 6000, false, false, false};  // not offered
    g_cars = t;
    g_set.car = kBeta;
    g_nav = Nav::NavToShowroom;
    g_panel_fresh = true;
    open_colours({{kAlpha, 1}, {kBeta, 4}, {kCivic, 3}});
    fe_play_se(-1);
  }
  void TearDown() override {
    show_restore(false);
    g_disc.close();
    cardat_reset();
    custom_race_kit(Phase::Idle, 0, 3, nullptr);
    custom_race_panel_reset();
    fe_play_se(-1);
    g_cfg = saved_;
  }
  // The frame's input, the effect it queued (-1 none).
  static void step(const MenuInput& in) { custom_race_panel_update(in); }
  static void go_to(int32_t page) {
    step(none());
    if (page >= 1) step(key(kAccept));
    if (page >= 2) step(key(kAccept));
    if (page >= 3) {
      step(key(kDown)), step(key(kDown));
      step(key(kAccept));
    }
    ASSERT_EQ(g_panel_page, page);
  }
  // The texts the panel's frame draws at 1920 x 1080.
  static std::vector<std::string> texts() {
    std::vector<FeOp> ops;
    FeCanvas c(ops, 1920, 1080);
    EXPECT_TRUE(custom_race_fe_build(c));
    std::vector<std::string> out;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText) out.push_back(it.text.str());
    return out;
  }
  static bool shows(const std::string& t) {
    const auto all = texts();
    return std::find(all.begin(), all.end(), t) != all.end();
  }
  Config saved_;
};

TEST_F(PanelTest, ItOpensOnTheDifficultyPageAndTheListOnTheChosenCarsMaker) {
  g_panel_page = 3;
  step(none());
  EXPECT_EQ(g_panel_page, 0);
  EXPECT_FALSE(g_panel_fresh);
  step(key(kAccept));
  EXPECT_EQ(g_panel_page, 1);
  EXPECT_EQ(g_list_maker, kMazda);
  EXPECT_EQ(g_list_cur, 1);  // Alpha, Beta by name
  EXPECT_EQ(g_show_want, kBeta);
}

TEST_F(PanelTest, DifficultyStepsAroundItsThreeLevels) {
  step(none());
  const struct {
    uint8_t MenuInput::*k;
    int32_t want;
  } steps[] = {{kDown, 2}, {kDown, 0}, {kUp, 2}, {kUp, 1}, {kUp, 0}};
  for (const auto& s : steps) {
    step(key(s.k));
    EXPECT_EQ(g_set.difficulty, s.want);
  }
}

TEST_F(PanelTest, MakersWithoutOfferedCarsAreSkippedBothWays) {
  go_to(1);
  step(key(kLeft));  // from MAZDA round to TVR
  EXPECT_EQ(g_list_maker, kTvr);
  EXPECT_EQ(g_list_cur, 0);
  step(key(kRight));
  EXPECT_EQ(g_list_maker, kMazda);
  step(key(kRight));  // CHEVROLET and DODGE have none
  EXPECT_EQ(g_list_maker, kHonda);
  EXPECT_EQ(g_show_want, kCivic);  // the highlighted car is the one shown
  // The list wraps: one car.
  step(key(kDown));
  EXPECT_EQ(g_list_cur, 0);
  EXPECT_TRUE(shows("1 / 1"));
  EXPECT_TRUE(shows("Civic"));
}

TEST_F(PanelTest, ChoosingADifferentCarResetsTheColourAndTheSameCarKeepsIt) {
  g_set.colour = 3;
  go_to(1);
  step(key(kAccept));  // Beta again
  EXPECT_EQ(g_set.colour, 3);
  EXPECT_EQ(g_panel_page, 2);
  step(key(kBack));
  EXPECT_EQ(g_panel_page, 1);
  step(key(kUp));  // Alpha
  step(key(kAccept));
  EXPECT_EQ(g_set.car, kAlpha);
  EXPECT_EQ(g_set.colour, 0);
  EXPECT_EQ(g_opt_row, 0);
}

TEST_F(PanelTest, ColourWrapsWithinTheCarsCountAndOneColourIsOnlyOne) {
  go_to(2);  // Beta, four colours
  step(key(kDown));
  ASSERT_EQ(g_opt_row, 1);
  const struct {
    uint8_t MenuInput::*k;
    int32_t want;
  } steps[] = {{kLeft, 3}, {kRight, 0}, {kRight, 1}, {kAccept, 2}, {kRight, 3}, {kRight, 0}};
  for (const auto& s : steps) {
    step(key(s.k));
    EXPECT_EQ(g_set.colour, s.want);
  }
  EXPECT_TRUE(shows("1 of 4"));
  // Transmission on row 0: left, right and accept each toggle.
  step(key(kUp));
  step(key(kLeft));
  EXPECT_EQ(g_set.transmission, 1);
  EXPECT_TRUE(shows("Manual"));
  step(key(kAccept));
  EXPECT_EQ(g_set.transmission, 0);
  // Alpha has one colour.
  g_set.car = kAlpha;
  step(key(kDown));
  step(key(kRight));
  EXPECT_EQ(g_set.colour, 0);
  EXPECT_TRUE(shows("Only one"));
}

TEST_F(PanelTest, LapsStopAtOneAndFiftyAndCoursesWrap) {
  go_to(3);
  g_set.laps = 2;
  step(key(kLeft));
  step(key(kLeft));
  EXPECT_EQ(g_set.laps, 1);
  EXPECT_TRUE(shows("1 lap"));
  g_set.laps = 49;
  step(key(kRight));
  step(key(kRight));
  EXPECT_EQ(g_set.laps, 50);
  EXPECT_TRUE(shows("50 laps"));
  step(key(kUp));
  EXPECT_EQ(g_set.course, 21);
  EXPECT_TRUE(shows("Test Course"));
  step(key(kDown));
  EXPECT_EQ(g_set.course, 0);
  // Back goes to the set-up page on its last row.
  step(key(kBack));
  EXPECT_EQ(g_panel_page, 2);
  EXPECT_EQ(g_opt_row, 2);
}

TEST_F(PanelTest, TheStartSavesLogsAndPressesOn) {
  go_to(3);
  g_set.course = 7, g_set.laps = 5, g_set.difficulty = 2, g_set.transmission = 1;
  ::testing::internal::CaptureStderr();
  step(key(kAccept));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "custom race: car 2 (Beta), rev_autumn, 5 laps, difficulty 2, MT\n");
  EXPECT_EQ(g_phase, Phase::StartWaiting);  // the game still on its arcade menu
  EXPECT_EQ(g_nav, Nav::NavNone);
  EXPECT_TRUE(std::filesystem::exists(custom_race_ini_path()));
  // Starting: the loading card, and no more panel input.
  std::vector<FeOp> ops;
  FeCanvas c(ops, 1920, 1080);
  EXPECT_TRUE(custom_race_fe_build(c));
  step(key(kBack));
  EXPECT_EQ(g_phase, Phase::StartWaiting);
}

TEST_F(PanelTest, WithoutACarTableTheListIsEmptyAndAcceptDoesNothing) {
  car_table_reset();
  g_set.car = 0;
  go_to(1);
  EXPECT_TRUE(shows("0 / 0"));
  EXPECT_TRUE(shows("The car list is read from the game"));
  EXPECT_TRUE(shows("the first time any race loads."));
  EXPECT_TRUE(shows("Race once (or let the title demo run)."));
  step(key(kAccept));
  EXPECT_EQ(g_panel_page, 1);
  step(key(kDown));
  EXPECT_EQ(g_list_cur, 0);
  // No valid car: the course page's accept starts nothing.
  g_panel_page = 3;
  step(key(kAccept));
  EXPECT_EQ(g_phase, Phase::PanelOpen);
}

TEST_F(PanelTest, BackOnTheFirstPageOrTheToggleSteersTheGameBack) {
  for (auto k : {kBack, kToggle}) {
    custom_race_kit(Phase::PanelOpen, 0, 3, "Kit Car");
    g_nav = Nav::NavToShowroom;
    g_panel_fresh = true;
    step(key(k));
    EXPECT_EQ(g_nav, Nav::NavLeaving);
    EXPECT_TRUE(std::filesystem::exists(custom_race_ini_path()));
    // While leaving the panel takes no input.
    step(key(kAccept));
    EXPECT_EQ(g_panel_page, 0);
  }
}

TEST_F(PanelTest, TheCarViewIsDrawnOnlyOnceTheShowroomHasTheCar) {
  go_to(2);
  auto game_ops = [] {
    std::vector<FeOp> ops;
    FeCanvas c(ops, 1920, 1080);
    custom_race_fe_build(c);
    int n = 0;
    for (const FeOp& o : ops) n += o.kind == FeOp::kPicture;
    return n;
  };
  EXPECT_EQ(game_ops(), 0);  // nothing loaded
  fe_kit::make_resident("taos", taos_sig);
  fe_kit::plant_top(0x8004e448);  // the car screen
  custom_race_kit_showroom(kAlpha);
  EXPECT_EQ(game_ops(), 0);  // another car
  custom_race_kit_showroom(kBeta);
  EXPECT_EQ(game_ops(), 1);
  // The showroom shows car 0 at its first colour on the car pages, the chosen colour on the set-up page.
  g_set.colour = 2;
  step(none());
  EXPECT_EQ(lbu(0x80079320), 2u);
  step(key(kBack));
  EXPECT_EQ(lbu(0x80079320), 0u);
}

}  // namespace
