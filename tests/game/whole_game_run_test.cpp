// The whole game's longest run on its one synthetic disc (tests/game/
// game_disc_race.h), the run its benchmark measures (bench/
// bench_whole_game.cpp), through the real run time and devices with every
// press made on what the game shows; and the driver's start of a run as the
// program starts (tests/game/game_disc_run.h).
#include "enhance/telemetry.h"
#include "game/common/engine/handover.h"
#include "game/hooks/car_physics.h"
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

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class WholeGameRun : public game_run::GameDiscTest {
 protected:
  // The race controls of the player's car as a race left them, at frame
  // `frame` of that race's clock.
  static void race_controls_at(uint64_t frame) {
    g_cpu.cycles = frame * kFrameCycles;
    g_cpu.a1() = kControlA, g_cpu.a2() = 1;  // player 1's record, the player's mode
    hook_car_controls(&g_cpu, [](CPU*) {});
  }
};

// From power-on: boot, taos's title into the career, tamenu's idle page
// back to taos, taos's title again into the career, whose pages save a new
// career on the card and enter the first licence test; tamain's licence
// drive on the controller to the licence's result panel. The executables in
// the order of the switches, the lap counted and the drive decided, the
// career's save on the card (a new career: day 1, 10,000 credits), no break.
TEST_F(WholeGameRun, TheLicenceRunGoesFromPowerOnThroughTheTitleLoopToTheLicencesResultPanel) {
  own_card();
  ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_licence_run"));
  std::string why;
  ASSERT_TRUE(game_run::licence_run(why)) << why;
  game_run::capture("licence_result");

  const std::vector<game_run::Switch>& switches = game_run::log().switches;
  const std::vector<std::string> want = {"taos", "tamenu", "taos", "tamenu", "tamain"};
  ASSERT_EQ(switches.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(switches[i].resident, want[i]) << "switch " << i;
    if (i > 0) {
      EXPECT_GT(switches[i].frame, switches[i - 1].frame) << "switch " << i;
    }
  }
  EXPECT_TRUE(game_run::licence_result_panel());
  EXPECT_EQ(int16_t(lhu(car_object(0) + kObjLapCount)), 2) << "one lap counted";
  EXPECT_NE(lbu(kLicenceOutcome), 0u) << "the drive decided";

  Bytes save;
  ASSERT_TRUE(mc_host_read(kTaSaveName, save));
  ASSERT_GE(save.size(), size_t(kSaveCareer + kCareerSize));
  EXPECT_EQ(save[kSaveCareer + kCareerDay], 1);
  EXPECT_EQ(save[kSaveCareer + kCareerMoney] | save[kSaveCareer + kCareerMoney + 1] << 8, 10000);

  EXPECT_EQ(::read_file("tarecomp.log").find("break at"), std::string::npos) << "the run time met a break";
  write_log();
  expect_pictures();
}

// The same run started as --preservation starts the program: the game's
// own screens, none of the HD front end's drawn, and the same switches to
// the licence's result panel, with nothing of the disc missing and no
// break (the run's check of its log); and its title loop started as
// --preservation-plus starts it.
TEST_F(WholeGameRun, TheLicenceRunGoesThroughInPreservationAndItsTitleLoopInPreservationPlus) {
  own_card();
  ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_licence_run_preservation", 1));
  std::string why;
  ASSERT_TRUE(game_run::licence_run(why)) << why;
  EXPECT_TRUE(game_run::licence_result_panel());
  const std::vector<std::string> want = {"taos", "tamenu", "taos", "tamenu", "tamain"};
  const std::vector<game_run::Switch>& switches = game_run::log().switches;
  ASSERT_EQ(switches.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(switches[i].resident, want[i]) << "switch " << i;
  EXPECT_GT(game_run::drawn().composed, 0u);
  EXPECT_EQ(game_run::drawn().front_end, 0u) << "the HD front end drew in Preservation";
  for (const std::string& l : game_run::log_faults()) ADD_FAILURE() << "Preservation: " << l;

  ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_title_loop_preservation_plus", 2));
  ASSERT_TRUE(game_run::title_loop(why)) << why;
  ASSERT_EQ(game_run::log().switches.size(), 4u);
  EXPECT_EQ(game_run::resident(), "tamenu");
}

// A run begins, and powers on again, with the program's own start: a race
// run earlier in the same program (another test's, on its own clock) leaves
// the player's controls marked at its last frame; with the guest's clock
// back at 0 that frame lies ahead, which would read as a race still going
// on, and the autosave does not save during a race. The mark is gone at the
// start.
TEST_F(WholeGameRun, ARunStartsWithNoRaceControlsLeftByAnEarlierRun) {
  const Bytes& disc = arcade_disc::shared_disc_image();  // made, if it is made here, on a clean console
  race_controls_at(5000);
  ASSERT_TRUE(ta_car_telemetry().valid) << "the race's controls answer in its frame";
  ASSERT_TRUE(game_run::begin(disc, "whole_game_run_start"));
  EXPECT_EQ(g_cpu.cycles, 0u);
  EXPECT_FALSE(ta_car_telemetry().valid) << "a race's controls still answer at the run's start";

  race_controls_at(3000);
  ASSERT_TRUE(ta_car_telemetry().valid);
  game_run::power_cycle();
  EXPECT_FALSE(ta_car_telemetry().valid) << "a race's controls still answer after a power cycle";
}

}  // namespace
