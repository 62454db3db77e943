// The HD screens a player sees with the settings as a first run writes them
// (every enhancement at its default), on the whole game's synthetic disc run
// on the program's own set-up (tests/game/game_disc_run.h): the front end's
// HD title over taos's title, and the HD race HUD over the race. A run in
// which the renderer composes the frames but the HD front end or the HD HUD
// is never built and drawn fails here.
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/whole_game_hd_checks.h"

#include <string>

namespace {

class WholeGameHd : public game_run::GameDiscTest {};

// The HD front end's title screen.
constexpr int kHdTitle = 8;

// What the run composed while each executable was resident, and how many of
// those frames drew the HD title (taos) or the HD HUD (tamain).
struct HdSeen {
  uint64_t composed_taos = 0, title = 0, composed_race = 0, hud = 0;
  uint64_t front_end_before = 0, hud_before = 0;
  // The drive's frame 600 of the race executable, composed, and its game
  // picture alone.
  RasterFrame drive, drive_picture;
  void note() {
    const game_run::Drawn& d = game_run::drawn();
    const bool built = d.front_end != front_end_before, hud_built = d.hud != hud_before;
    front_end_before = d.front_end, hud_before = d.hud;
    if (resident_is("taos")) {
      ++composed_taos;
      if (built && d.front_end_screen == kHdTitle) ++title;
    }
    if (resident_is("tamain")) {
      ++composed_race;
      if (hud_built) ++hud;
      if (composed_race == 600) {
        game_run::capture("licence_drive");
        drive = game_run::composed(), drive_picture = game_run::composed(false);
      }
    }
  }
};
HdSeen g_hd;

void licence_run_noting_hd() {
  ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_hd"));
  g_hd = HdSeen{};
  game_run::on_frame([](uint64_t) { g_hd.note(); });
  std::string why;
  ASSERT_TRUE(game_run::licence_run(why)) << why;
  EXPECT_GT(game_run::drawn().composed, 0u) << "the renderer composed no frame";
}

// From power-on through the title loop into the career: the HD title is
// drawn while taos's title runs (the default front end on, its title art
// on), once the title's item image (224 pixels of 24-bit colour, 336 units,
// by 40) is uploaded.
TEST_F(WholeGameHd, TheLicenceRunDrawsTheHdTitleOverTaossTitle) {
  own_card();
  ASSERT_NO_FATAL_FAILURE(licence_run_noting_hd());
  EXPECT_GT(g_hd.composed_taos, 0u);
  EXPECT_GT(g_hd.title, 0u) << "the HD title was never drawn over taos's title";
}

// The licence drive with the default HUD style, the HD one: the HD HUD is
// drawn over the race. The disc's race HUD in a licence drive is its
// tachometer alone (no text, no map), whose dial the capture takes out of
// the game's list: the HD HUD draws its own dial, at the right edge (the
// default HUD position pulls it there in the wide picture), its band black
// where the scale runs.
TEST_F(WholeGameHd, TheLicenceDriveDrawsTheHdRaceHud) {
  own_card();
  ASSERT_NO_FATAL_FAILURE(licence_run_noting_hd());
  EXPECT_GT(g_hd.composed_race, 600u);
  EXPECT_GT(g_hd.hud, 0u) << "the HD race HUD was never drawn in the licence drive";
  EXPECT_EQ(whole_game_hd::dial_fault(g_hd.drive, g_hd.drive_picture), "");
}

}  // namespace
