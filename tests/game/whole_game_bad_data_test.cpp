// The whole game's synthetic disc (tests/game/game_disc_race.h) with bad
// data, each in a short run from power-on through the real run time and
// devices (tests/game/game_disc_run.h): the run takes the game's own path
// or ends with a message naming what is wrong, never a host crash.
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The disc with the data file `name` left out.
Bytes disc_without(const std::string& name) {
  std::vector<fixture::IsoFile> files = arcade_disc::data_files();
  files.erase(std::remove_if(files.begin(), files.end(), [&](const fixture::IsoFile& f) { return f.name == name; }),
              files.end());
  return game_disc::iso(arcade_disc::executables(), files);
}

using WholeGameBadData = game_run::GameDiscTest;
using WholeGameBadDataDeathTest = WholeGameBadData;

// Without the movie file taos's start-up looks for it for half a minute of
// vertical blanks, then ends naming it: boot has switched into taos, and
// taos stops before its title.
TEST_F(WholeGameBadDataDeathTest, AMissingMovieEndsTaosStartUpNamingTheFile) {
  ASSERT_TRUE(game_run::begin(disc_without("MOVIE.STR;1"), "whole_game_no_movie"));
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kSwitched);
  ASSERT_EQ(game_run::log().switches.back().resident, "taos");
  EXPECT_EXIT(game_run::leg(nullptr, 3000), ::testing::ExitedWithCode(1), "MOVIE\\.STR\" not found on the disc");
}

// The whole disc as it is: the same run goes through, so the runs above
// fail by their bad data alone. Each title is pressed once it runs.
TEST_F(WholeGameBadData, TheWholeDiscRunsTheTitleLoop) {
  ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_disc_run"));
  std::string why;
  EXPECT_TRUE(game_run::title_loop(why)) << why;
  const game_run::Log& log = game_run::log();
  ASSERT_EQ(log.switches.size(), 4u);
  const char* residents[4] = {"taos", "tamenu", "taos", "tamenu"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(log.switches[i].resident, residents[i]) << i;
}

}  // namespace
