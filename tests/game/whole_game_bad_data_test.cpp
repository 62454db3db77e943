// The whole game's synthetic disc (tests/game/game_disc_race.h) with bad
// data, each in a short run from power-on through the real run time and
// devices (tests/game/game_disc_run.h): the run takes the game's own path
// or ends with a message naming what is wrong, never a host crash.
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/common/archive_kit.h"

#include <algorithm>
#include <cstdio>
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

// The disc with the data file `name` holding `bytes` instead.
Bytes disc_with(const std::string& name, const Bytes& bytes) {
  std::vector<fixture::IsoFile> files = arcade_disc::data_files();
  for (fixture::IsoFile& f : files)
    if (f.name == name) f.data = bytes;
  return game_disc::iso(arcade_disc::executables(), files);
}

using WholeGameBadData = game_run::GameDiscTest;
using WholeGameBadDataDeathTest = WholeGameBadData;

// Without the movie file taos's start-up looks for it for half a minute of
// vertical blanks, then ends naming it: boot has switched into taos, and
// taos stops before its title. The whole run is the statement that is to
// die (the death test's child runs the test again from the top); a run that
// does not get into taos says so and returns, and the test fails. Boot
// does not look for the movie, so the message comes from taos.
void taos_without_the_movie() {
  if (!game_run::begin(disc_without("MOVIE.STR;1"), "whole_game_no_movie") || game_run::power_on() ||
      game_run::leg(nullptr, 3000) != game_run::Leg::kSwitched || game_run::resident() != "taos") {
    std::fprintf(stderr, "boot did not switch into taos\n");
    return;
  }
  game_run::leg(nullptr, 3000);
}

TEST_F(WholeGameBadDataDeathTest, AMissingMovieEndsTaosStartUpNamingTheFile) {
  // Forked, not started afresh: the run time has no thread of its own.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(taos_without_the_movie(), ::testing::ExitedWithCode(1), "MOVIE\\.STR\" not found on the disc");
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

namespace {

// The check every run makes of its log: a sound archive without the race's
// engine banks (only the three instrument banks before them) is a disc the
// game goes on with, each engine bank left out with a log line, and the
// licence run gets to its result panel all the same; the lines are the
// run's faults, and a run that did not name them would fail.
TEST_F(WholeGameBadData, EngineBanksLeftOffTheSoundArchiveAreFaultsOfTheRun) {
  const Bytes bank = archive_kit::empty_instrument_bank();
  ASSERT_TRUE(game_run::begin(disc_with("SOUND.ARC;1", archive_kit::archive_of({bank, bank, bank})),
                              "whole_game_no_engine_banks"));
  std::string why;
  ASSERT_TRUE(game_run::licence_run(why)) << why;
  const std::vector<std::string> faults = game_run::log_faults();
  ASSERT_FALSE(faults.empty()) << "the run's log said nothing of the banks left out";
  for (const std::string& l : faults) EXPECT_NE(l.find("left out: wrong magic"), std::string::npos) << l;
  expect_log_line("left out: wrong magic");
}

// The lines the check takes for faults, and lines it leaves.
TEST(WholeGameLogCheck, TellsTheLinesOfWhatWasNotFoundOrLeftOutFromTheRest) {
  const struct {
    const char* line;
    bool fault;
  } cases[] = {
      {"break at 8007144c (ignored)", true},
      {"FATAL: file load: \"\" not found on the disc after 1800 vertical blanks", true},
      {"sound bank at 801bb73c (72 bytes) left out: wrong magic", true},
      {"menu sound bank \"MENUSE\" not loaded: no menu effects", true},
      {"data file \"CAR20\" is not in its archive", true},
      {"page configuration: name slot 0 has no setting, left empty", true},
      {"menu music 16: no clip of that name on the disc", true},
      {"model file 39: tables end past its 252 bytes", true},
      {"pit settings: the menu graphics file \\PIT.ARC did not load", true},
      {"news: general: Could not reach GitHub. Check the internet connection.", true},
      {"autosave: saved (tamenu) frame 715", false},
      {"exec: 80010000+71800 stub 80030c4c -> tamenu entry 80010000 (0 bytes) gp=0 sp=801fff00", false},
      {"car view: no car model loaded (index -1): no colours", false},
  };
  for (const auto& c : cases) EXPECT_EQ(game_run::log_line_is_fault(c.line), c.fault) << c.line;
}

}  // namespace
