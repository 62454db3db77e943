// The pause menu's Restart on the kit's synthetic pause data: the rebuilt
// list in extension RAM by the game's list and the option, the name lent
// to item 8 around the layout (the race presets' first word given back),
// the choice through the game's own input and action table, the skipped
// settings screen, the re-setup's race kind and the teardown's, and bad
// list pointers.
#include "restart_test.routines.h"
#include "enhance/exec_state.h"
#include "enhance/hook_frame.h"
#include "enhance/ta_restart.h"
#include "game/hooks/hud.h"
#include "game/hooks/pause.h"
#include "game/common/cars/race_entry.h"
#include "game/common/sdk/pad/pad_module.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "tests/game/enhance/enhance_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kList = 0x80131000, kAnswering = 0x80130000;

Bytes list_at(uint32_t at) {
  Bytes b;
  for (uint32_t i = 0; i < 40 && lbu(at + i) != 0; ++i) b.push_back(uint8_t(lbu(at + i)));
  return b;
}

class RestartTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    tamain_kit::plant_pause_menu();
    g_pause_restart = true;
    ta_restart_exec();
    sb(kRaceKind, 0);
    sw(kPresets, 0x11223344);  // preset 0's first word, item 8's name word
    sb(kAnswering, 0);
    sound_ = std::make_unique<StandIn>(TA_SLOT(tamain_8003136c));
    pad_ = std::make_unique<StandIn>(TA_SLOT(tamain_8007a7b4), kAnswering);
  }
  void TearDown() override {
    sound_.reset();
    pad_.reset();
    ta_restart_exec();
    EnhanceTest::TearDown();
  }
  static void game_list(const Bytes& codes, uint32_t at = kList) {
    for (uint32_t i = 0; i < codes.size(); ++i) sb(at + i, codes[i]);
    sb(at + uint32_t(codes.size()), 0);
    sw(kPauseList, at);
  }
  // One frame of the pause input with these buttons newly pressed.
  static void press(uint32_t buttons) {
    sh(kControlA + kCrPressed, buttons);
    sh(kControlA + kCrRepeat, 0);
    guest_call(tamain_8002cf4c);
  }
  std::unique_ptr<StandIn> sound_, pad_;
};

TEST_F(RestartTest, RestartGoesBeforeEveryItemThree) {
  const struct {
    const char* why;
    Bytes game;
    bool option;
    Bytes shown;  // the list the menu then shows
    bool rebuilt;
  } rows[] = {
      {"1, 2, 3", {1, 2, 3}, true, {1, 2, 8, 3}, true},
      {"two threes", {3, 1, 3}, true, {8, 3, 1, 8, 3}, true},
      {"no 3", {1, 2, 4}, true, {1, 2, 4}, false},
      {"the game's own 8", {1, 8, 3}, true, {1, 8, 3}, false},
      {"option off", {1, 2, 3}, false, {1, 2, 3}, false},
      {"empty", {}, true, {}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    g_pause_restart = r.option;
    game_list(r.game);
    add_restart();
    EXPECT_EQ(lw(kPauseList), r.rebuilt ? kPauseRestartList : kList);
    EXPECT_EQ(list_at(lw(kPauseList)), r.shown);
    EXPECT_EQ(list_at(kList), r.game);  // the game's list is never written
  }
}

TEST_F(RestartTest, TheRebuiltListIsRebuiltAlikeAndWithoutRestartOnceTheOptionIsOff) {
  game_list({1, 2, 3, 7});
  add_restart();
  add_restart();  // from the rebuilt list: its 8s skipped, put in again
  EXPECT_EQ(list_at(kPauseRestartList), (Bytes{1, 2, 8, 3, 7}));
  g_pause_restart = false;
  add_restart();
  EXPECT_EQ(lw(kPauseList), kPauseRestartList);
  EXPECT_EQ(list_at(kPauseRestartList), (Bytes{1, 2, 3, 7}));
  // Switched on again, back in; an emptied list stays empty.
  g_pause_restart = true;
  add_restart();
  EXPECT_EQ(list_at(kPauseRestartList), (Bytes{1, 2, 8, 3, 7}));
  sb(kPauseRestartList, 0);
  add_restart();
  EXPECT_EQ(list_at(kPauseRestartList), Bytes{});
}

// Fifteen 3s are read (the sixteenth not): 30 bytes and the 0 end below the
// text, which stays whole.
TEST_F(RestartTest, FifteenThreesLeaveTheTextWhole) {
  game_list(Bytes(20, 3));
  add_restart();
  Bytes want;
  for (int i = 0; i < 15; ++i) want.insert(want.end(), {8, 3});
  EXPECT_EQ(list_at(kPauseRestartList), want);
  EXPECT_EQ(get_str(kPauseRestartText), "Restart");
}

// The game's default list sits right before the list pointer, whose bytes
// (0x30, 0xfc, 0x08, 0x80 while it points at the list) hold an 8: only the
// list up to its end counts.
TEST_F(RestartTest, TheDefaultListGetsRestartThoughThePointerAfterItHoldsAnEight) {
  sb(kPauseDefaultList, 1);
  sb(kPauseDefaultList + 1, 3);
  sb(kPauseDefaultList + 2, 0);
  guest_call(tamain_8002ce14, {0});
  EXPECT_EQ(list_at(kPauseRestartList), (Bytes{1, 8, 3}));
  EXPECT_EQ(lw(kPauseList), kPauseRestartList);
}

TEST_F(RestartTest, AListPointerOutsideTheGamesRamLeavesTheMenu) {
  for (uint32_t bad : {0u, 0x80000100u, 0x80200000u, 0x809f8001u, 0x1f800000u}) {
    SCOPED_TRACE(bad);
    sw(kPauseList, bad);
    sw(kPauseRestartText, 0);
    add_restart();
    EXPECT_EQ(lw(kPauseList), bad);
    EXPECT_EQ(lw(kPauseRestartText), 0u);
  }
  // The list set-up with a0 0 and the defaults gone: nothing is written.
  sw(kPauseList, 0);
}

// The stubs: the list set-up and the layout run the patch only at level 0;
// the layout measures "Restart" and gives the presets' word back.
TEST_F(RestartTest, TheLayoutCountsRestartAndGivesThePresetsWordBack) {
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    g_original_game = level;
    game_list({2, 3});
    ta_restart::restart_pending = true;
    guest_call(tamain_8002ce14, {kList});
    guest_call(tamain_8002ce30);
    const bool on = level == 0;
    EXPECT_EQ(ta_restart::restart_pending, !on);
    EXPECT_EQ(lw(kPauseList), on ? kPauseRestartList : kList);
    EXPECT_EQ(lb(kPauseItems), on ? 3u : 2u);
    // "Pit", "Restart", "Retire": 9 (7 - 1) + 4; "Pit", "Retire": 9 (6 - 1) + 4
    EXPECT_EQ(lh(kPauseBoxWidth), on ? 58u : 49u);
    EXPECT_EQ(lw(kPresets), 0x11223344u);
  }
  g_original_game = 0;
  pause_draw_names(true);
  EXPECT_EQ(lw(kPresets), kPauseRestartText);
  pause_draw_names(true);  // lent once: the word kept is still the preset's
  pause_draw_names(false);
  EXPECT_EQ(lw(kPresets), 0x11223344u);
}

// Restart chosen through the game's input: item 2's action (the pit) runs
// with the item put back after it; the race kind is 1 for the re-setup
// after the skipped settings and the race's own again at the teardown.
TEST_F(RestartTest, ChoosingRestartSkipsTheSettingsOnceAndRunsTheRaceAsATimeTrialUntilTheTeardown) {
  game_list({1, 2, 3});
  guest_call(tamain_8002ce14, {kList});
  guest_call(tamain_8002ce30);
  sb(kPauseState, 1);
  sb(kSessionResult, 0);
  press(kBtnDown);
  press(kBtnDown);
  EXPECT_EQ(lbu(kPauseCursor), 2u);
  press(kBtnConfirm);
  EXPECT_EQ(lbu(kSessionResult), kResultPit);
  EXPECT_TRUE(ta_restart::restart_pending);
  EXPECT_EQ(list_at(kPauseRestartList), (Bytes{1, 2, 8, 3}));

  sb(kRaceKind, 3);
  int screens = 0;
  static int* shown;
  shown = &screens;
  auto screen = [](CPU* cpu) { ++*shown, cpu->v0() = 5; };
  g_cpu.v0() = 77;
  hook_pit_settings(&g_cpu, screen);
  EXPECT_EQ(screens, 0);
  EXPECT_EQ(g_cpu.v0(), 0u);
  EXPECT_EQ(ta_restart::restart_full, ta_restart::kSkipped);
  hook_pit_settings(&g_cpu, screen);  // the next visit shows it
  EXPECT_EQ(screens, 1);

  auto body = [](CPU*) {};
  g_cpu.ra() = 0x8002be18;  // any other call: nothing
  hook_pit_resetup(&g_cpu, body);
  EXPECT_EQ(lbu(kRaceKind), 3u);
  g_cpu.ra() = 0x8002be14;
  hook_pit_resetup(&g_cpu, body);
  EXPECT_EQ(lbu(kRaceKind), 1u);
  EXPECT_EQ(ta_restart::restart_full, 3);
  static uint32_t kind_seen;
  hook_race_teardown(&g_cpu, [](CPU*) { kind_seen = lbu(kRaceKind); });
  EXPECT_EQ(kind_seen, 3u);
  EXPECT_EQ(ta_restart::restart_full, ta_restart::kIdle);
  hook_race_teardown(&g_cpu, body);
  EXPECT_EQ(lbu(kRaceKind), 3u);
}

TEST_F(RestartTest, OnlyAChoiceThatBringsThePitRestarts) {
  game_list({1, 2, 3});
  guest_call(tamain_8002ce14, {kList});
  guest_call(tamain_8002ce30);
  sb(kPauseState, 1);
  // The pit already asked for: the choice sets nothing.
  sb(kPauseCursor, 2);
  sb(kSessionResult, kResultPit);
  press(kBtnConfirm);
  EXPECT_FALSE(ta_restart::restart_pending);
  // Item 3 beside it is the game's own.
  sb(kSessionResult, 0);
  sb(kPauseCursor, 3);
  press(kBtnConfirm);
  EXPECT_EQ(lbu(kSessionResult), kResultLeft);
  EXPECT_FALSE(ta_restart::restart_pending);
  // The executable switch forgets a pending restart.
  ta_restart::restart_pending = true;
  ta_restart::restart_full = 7;
  ta_restart_exec();
  EXPECT_FALSE(ta_restart::restart_pending);
  EXPECT_EQ(ta_restart::restart_full, ta_restart::kIdle);
}

}  // namespace
