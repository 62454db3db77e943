// The career's way into the ending on the whole game's synthetic disc
// (tests/game/game_disc_race.h), run as the program runs it from power-on:
// a career on the card that has won the championship's first three events
// and holds the third licence, read back by taos's start-up check and
// handed on to tamenu; its career page's link to the championship's last
// event, entered by the game's own entry rules; the event in tamain; then
// what the game does when that event is won. Nothing stands in for any
// routine; the pad is scripted by the screen shown, as a player presses it.
// Kept as a focused run from a save of its own: the chain of the whole game
// (whole_game_chain_test.cpp) plays the disc's career only as far as the
// championship's gate, since the synthetic career names one licence test
// and, of the championship, only this last event.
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
// came at; of the event in tamain, the player's qualifying and finishing
// places.
struct Seen : game_run::TamenuScreens {
  void note() {
    if (resident_is("tamenu")) {
      TamenuScreens::note();
    } else if (resident_is("tamain")) {
      // The qualifying's place as the prize money reads it, the last the
      // qualifying leaves; in the race (six cars, race type 1) the
      // player's start slot, the go and the player's finishing place once
      // it has finished.
      if (lbu(kModeCarCount) == 1 && lbu(kRaceVariant) == kRaceTypeQualifying) qualifying_place = lb(kPlayerPlace);
      if (lbu(kModeCarCount) != 6 || lbu(kRaceVariant) != kRaceTypeRace) return;
      if (start_slot < 0) start_slot = lb(kPlayerStartSlots);
      if (!racing && int16_t(lhu(kStartCount)) == 0 && lw(kRaceClock) != 0) {
        racing = true;
        game_run::capture("event_race_go");
        for (uint32_t i = 1; i < 6; ++i) grid_heading[i] = lhu(car_at(i) + kCarHeading);
      }
      // How far each computer car has turned from its grid heading (the
      // shorter way round) until the player's finish.
      if (racing && !finished)
        for (uint32_t i = 1; i < 6; ++i) {
          const int32_t d = int32_t((lhu(car_at(i) + kCarHeading) - grid_heading[i]) & 0xFFF);
          turned[i] = std::max(turned[i], std::min(d, 4096 - d));
        }
      if (!finished && lw(kCars + kCarFinishTime) != 0xFFFFFFFF) {
        finished = true;
        place = lb(kPlayerPlace);
        game_run::capture("event_race_won");
      }
    }
  }
  static constexpr uint32_t kRaceTypeQualifying = 0, kRaceTypeRace = 1;
  static constexpr uint32_t kPlayerPlace = 0x800b6402;
  static uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
  bool racing = false, finished = false;
  uint32_t grid_heading[6] = {};
  int32_t turned[6] = {};
  uint64_t after_race_at = 0;
  int32_t qualifying_place = -1, start_slot = -1, place = -1;
};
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

  // The record parked at a switch: its tag, its check value, the stack
  // handed on.
  static void expect_parked_record() {
    const Bytes p = game_run::parked();
    EXPECT_EQ(parked_word(kHandoverTag), kHandoverTagWord);
    EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(p.data(), kHandoverCheck));
    EXPECT_EQ(g_exec.sp, whole_game::kStackTop);
  }
  // The run time's break lines so far.
  static size_t count_breaks() {
    const std::string log = ::read_file("tarecomp.log");
    size_t n = 0;
    for (size_t at = log.find("break at"); at != std::string::npos; at = log.find("break at", at + 1)) ++n;
    return n;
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

// The championship's last event won in the race executable, from the
// career's hand-over: the practice's and the pre-race pit visits, the
// qualifying lap, the race of six cars driven to its win, the results,
// the prize, the after-race menu's going on; then the event's end (its
// bonus, the best place, and, the first three won, the ending as the next
// executable), and the game's own switch into taend: the record parked
// with the event's money, days and best place, its kind byte (the race
// request's, the credits asked for). The credits roll and taend chains on
// to the career executable with the record as it came.
TEST_F(WholeGameCareerEnding, TheLastEventWonHandsTheCareerToTheEndingWhichChainsOnToTheCareer) {
  ASSERT_NO_FATAL_FAILURE(card_with(career_walk::career_save(3)));
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  ASSERT_TRUE(leg_to_switch(career_walk::enter_the_last_event)) << "tamenu came back from its entry";
  ASSERT_EQ(game_run::resident(), "tamain");
  const uint32_t money = parked_word(kHandoverMoney), day = parked_word(kHandoverDay);

  const uint64_t entered = game_run::log().frames;
  game_run::on_frame([](uint64_t f) {
    g_seen.note();
    if (resident_is("tamain") && tamain_screen::standing(arcade_disc::kAfterRaceScreen) &&
        g_seen.after_race_at == 0)
      g_seen.after_race_at = f;
    if (g_seen.after_race_at != 0 && f == g_seen.after_race_at + 20) game_run::capture("event_after_race");
  });
  ASSERT_TRUE(leg_to_switch(career_walk::through_the_event, 20000)) << "tamain came back from its entry";
  // The race won; the money of the rules: the pole's prize for a
  // qualifying place 0, the race's for its place, the event's bonus.
  ASSERT_TRUE(g_seen.finished) << "the player never finished the race";
  ASSERT_EQ(g_seen.place, 0) << "the race was not won";
  // The lone qualifying lap beats the times the event draws for the rest
  // of the field: pole, so the player starts the race from slot 0.
  EXPECT_EQ(g_seen.qualifying_place, 0) << "the lone qualifier did not take pole";
  EXPECT_EQ(g_seen.start_slot, 0) << "the race's start slot is not the qualifying place";
  // The computer cars drive the oval: each turns through its corners (the
  // oval's sections meet at 45 degrees) before the player's finish, by more
  // than a quarter of a turn. Cars whose time ran at a tenth of the race's
  // never turned at all: their yaw steps rounded to nothing.
  for (uint32_t i = 1; i < 6; ++i) EXPECT_GT(g_seen.turned[i], 1024) << "computer car " << i;
  ASSERT_EQ(game_run::resident(), "taend") << "the event's end did not hand over to the ending";
  EXPECT_GT(game_run::log().frames, entered);
  const uint32_t* prizes = arcade_disc::kChampionshipPrizes;
  const uint32_t won = (g_seen.qualifying_place == 0 ? prizes[0] : 0) + prizes[1 + g_seen.place] + prizes[7];
  EXPECT_EQ(parked_word(kHandoverMoney), money + won);
  // A day for each pass of the event's race loop: its one race, and the
  // pass that finds no race left.
  EXPECT_EQ(parked_word(kHandoverDay), day + 2);
  // The best place of event 3 (place + 1) beside the first three's; the
  // kind byte taend reads the career's request kind, non-zero: the credits.
  for (uint32_t e = 0; e < 4; ++e) EXPECT_EQ(parked_byte(kHandoverByteTable + e), 1u) << "event " << e;
  EXPECT_EQ(parked_byte(kTaendHandoverCredits), 2u);
  expect_parked_record();

  // taend: the credits, then the career executable.
  const size_t breaks = count_breaks();
  const uint64_t ending = game_run::log().frames;
  game_run::on_frame([](uint64_t f) {
    if (f == 400) game_run::capture("credits");
  });
  ASSERT_TRUE(leg_to_switch(nullptr, 3000)) << "taend came back from its entry";
  ASSERT_EQ(game_run::resident(), "tamenu");
  EXPECT_GT(game_run::log().frames - ending, 600u) << "the credits' roll of 300 frames and more, two blanks each";
  expect_parked_record();
  EXPECT_EQ(parked_word(kHandoverMoney), money + won);
  EXPECT_EQ(parked_word(kHandoverDay), day + 2);
  EXPECT_EQ(parked_byte(kHandoverByteTable + 3), 1u);
  EXPECT_EQ(count_breaks(), breaks) << "the run time met a break in taend";
  write_log();
  expect_pictures();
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
