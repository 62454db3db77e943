// The whole game's runs on its one synthetic disc (tests/game/
// game_disc_race.h) as the driver starts them (tests/game/game_disc_run.h):
// as the program starts.
#include "enhance/race_view_hooks.h"
#include "enhance/telemetry.h"
#include "game/common/engine/handover.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamenu/screens/card_title_frame.h"
#include "runtime/cpu.h"
#include "runtime/memcard.h"
#include "runtime/sched.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/kit/guest_kit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class WholeGameRun : public game_run::GameDiscTest {
 protected:
  void TearDown() override {
    if (!card_path_.empty()) {
      std::error_code ec;
      std::filesystem::remove(card_path_, ec);
      mc_init(kCardPath);
    }
    GameDiscTest::TearDown();
  }

  // A blank card of the test's own in place of the run time's.
  void own_card() {
    card_path_ = std::string("saves/") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".mcd";
    std::error_code ec;
    std::filesystem::create_directories("saves", ec);
    std::filesystem::remove(card_path_, ec);
    mc_init(card_path_);
  }

  // The race controls of the player's car as a race left them, at frame
  // `frame` of that race's clock.
  static void race_controls_at(uint64_t frame) {
    g_cpu.cycles = frame * kFrameCycles;
    g_cpu.a1() = kControlA, g_cpu.a2() = 1;  // player 1's record, the player's mode
    hook_car_controls(&g_cpu, [](CPU*) {});
  }

  std::string card_path_;
};

// A run begins, and powers on again, with the program's own start: a race
// run earlier in the same program (another test's, on its own clock) leaves
// the player's controls marked at its last frame; with the guest's clock
// back at 0 that frame lies ahead, which would read as a race still going
// on, and the autosave does not save during a race. The mark is gone at the
// start.
TEST_F(WholeGameRun, ARunStartsWithNoRaceControlsLeftByAnEarlierRun) {
  race_controls_at(5000);
  ASSERT_TRUE(ta_car_telemetry().valid) << "the race's controls answer in its frame";
  ASSERT_TRUE(game_run::begin(arcade_disc::disc_image(), "whole_game_run_start"));
  EXPECT_EQ(g_cpu.cycles, 0u);
  EXPECT_FALSE(ta_car_telemetry().valid) << "a race's controls still answer at the run's start";

  race_controls_at(3000);
  ASSERT_TRUE(ta_car_telemetry().valid);
  game_run::power_cycle();
  EXPECT_FALSE(ta_car_telemetry().valid) << "a race's controls still answer after a power cycle";
}

}  // namespace
