// The career's way to the championship's last event on the whole game's
// synthetic disc (tests/game/game_disc_race.h) from a career on the memory
// card, run as the program runs it from power-on: taos's start-up check
// reads the card's save into the record it hands on to tamenu, whose career
// page's link to the last event is taken by the game's entry rule. The
// chain of the whole game (whole_game_chain_test.cpp) plays the
// championship itself, every event won to the ending, from the career it
// made; kept here is what the chain never does: a career read back from the
// card at power-on and handed on byte for byte, and the last event's rule
// with two of the first three won (the chain meets it with none won).
// Nothing stands in for any routine; the pad is scripted by the screen
// shown, as a player presses it.
#include "game/common/cars/garage_car.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/menus/result_screen_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/lap_timing.h"
#include "game/taend/taend_data.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "tests/game/whole_game_hd_checks.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using game_run::parked_byte;
using game_run::parked_half;
using game_run::parked_word;

using Screen = game_run::TamenuScreen;

// What the run saw: tamenu's screens in turn and the frame the one shown
// came at.
using Seen = game_run::TamenuScreens;
Seen g_seen;

class WholeGameCareerEnding : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    g_seen = Seen{};
    career_walk::start();
    ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_career_ending"));
    game_run::on_frame([](uint64_t) { g_seen.note(); });
  }

  // The test's own card holding `save`, read from its file as at power-on.
  void card_with(const Bytes& save) {
    own_card();
    ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));
    mc_flush();
    mc_init(card_path_);
  }

  // From power-on to the career executable: boot, then taos (its start-up
  // check reads the card's save into the record it hands on) and its
  // title's item 2.
  void power_on_to_the_career() {
    const char* why = game_run::power_on();
    ASSERT_EQ(why, nullptr) << why;
    ASSERT_TRUE(leg_to_switch()) << "boot came back from its entry";
    ASSERT_EQ(game_run::resident(), "taos");
    ASSERT_TRUE(leg_to_switch(game_run::title_item_two_when_ready())) << "taos came back from its entry";
    ASSERT_EQ(game_run::resident(), "tamenu");
  }
};

// The career on the card is handed to tamenu as saved; on its career page
// the championship's last event is entered (the first three won, the third
// licence held, a car in use): the race request of an event, the event's
// number, the switch into tamain.
TEST_F(WholeGameCareerEnding, TheLastChampionshipEventIsEnteredFromTheCareerOnTheCard) {
  const Bytes save = career_walk::career_save(3);
  ASSERT_NO_FATAL_FAILURE(card_with(save));
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  // The record taos hands on holds the save's career byte for byte.
  const Bytes p = game_run::parked();
  EXPECT_TRUE(std::equal(save.begin() + 512, save.end(), p.begin() + kHandoverCareer));

  const bool switched = leg_to_switch(career_walk::enter_the_last_event);
  ASSERT_TRUE(switched) << "tamenu came back from its entry";
  ASSERT_EQ(game_run::resident(), "tamain");
  EXPECT_EQ(g_seen.screens, (std::vector<Screen>{{kPageTitle, kFirstHandler},
                                                 {whole_game::kCareerPageId, kFirstHandler}}));
  // The request: the career's (kind 2), an event (race kind 3), event 3;
  // the result code the event's; the money as it was, event 3 not won.
  EXPECT_EQ(parked_byte(kHandoverRaceMode), 2u);
  EXPECT_EQ(parked_byte(kHandoverRaceKind), 3u);
  EXPECT_EQ(parked_byte(kHandoverLicence), whole_game::kChampionshipEvent);
  EXPECT_EQ(parked_half(kHandoverResumeCode), 7u);
  EXPECT_EQ(parked_word(kHandoverMoney), career_walk::kMoney);
  EXPECT_EQ(parked_byte(kHandoverByteTable + 3), 0u);

  write_log();
  expect_pictures();
  // MY HOME, whose link enters the event, drawn as the HD home page.
  for (const std::string& f : whole_game_hd::stage_faults({"career_page_championship"}, {})) ADD_FAILURE() << f;
}

// With the third event not yet won the same link is refused by the
// game's rule: the refusal's notice (code 16, the results), over the
// career page it returns to; no race requested, the career still in
// tamenu. (The notice draws nothing of its own in this mode: the page's
// picture stays as it was.)
TEST_F(WholeGameCareerEnding, TheLastEventIsRefusedUntilTheFirstThreeAreWon) {
  ASSERT_NO_FATAL_FAILURE(card_with(career_walk::career_save(2)));
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  game_run::on_frame([](uint64_t) {
    g_seen.note();
    if (g_seen.now.page == kNoticePageId && g_seen.on_screen() == 30) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(career_walk::enter_the_last_event, 3000), game_run::Leg::kStopped) << "no notice came";
  EXPECT_EQ(lbu(kNoticeKind), 16u);
  EXPECT_EQ(lhu(kNoticeReturn), whole_game::kCareerPageId);
  EXPECT_EQ(lbu(kTamenuHandover + kHandoverRaceMode), 0u);
  EXPECT_EQ(game_run::log().switches.size(), 2u);
  write_log();
  expect_pictures();
}

}  // namespace
