// A leg of the whole game's synthetic disc ended at a vertical blank, and
// the same executable entered again from its entry, as a run that goes no
// further than a stage and then on does: the second entry starts its CD-ROM
// and takes its vertical blanks as the first did, and goes on to its switch.
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"

#include <string>

namespace {

class WholeGameLegRestart : public game_run::GameDiscTest {};

// Taos stopped as its title takes presses, then entered again: its start
// path (the CD-ROM's start, the disc's files) runs again, its title comes
// and item 2 switches into the career executable; nothing in the second
// leg waits on a device the stop left behind.
TEST_F(WholeGameLegRestart, AnExecutableStoppedAtAVerticalBlankRunsAgainFromItsEntry) {
  own_card();
  ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_leg_restart"));
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_TRUE(leg_to_switch()) << "boot came back from its entry";
  ASSERT_EQ(game_run::resident(), "taos");
  game_run::on_frame([](uint64_t) {
    if (game_run::title_ready()) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped) << "taos's title never came";
  const uint64_t stopped_at = game_run::log().frames;

  static uint64_t frames_seen;
  frames_seen = 0;
  game_run::on_frame([](uint64_t) { ++frames_seen; });
  ASSERT_TRUE(leg_to_switch(game_run::title_item_two_when_ready(), 3000)) << "taos came back from its entry";
  EXPECT_EQ(game_run::resident(), "tamenu");
  EXPECT_GT(frames_seen, 10u) << "the second entry's vertical blanks";
  EXPECT_EQ(game_run::log().frames, stopped_at + frames_seen);
  const std::string log = ::read_file("tarecomp.log");
  EXPECT_EQ(log.find("break at"), std::string::npos) << "the run time met a break";
}

}  // namespace
