// The career's way into the ending on the whole game's synthetic disc
// (tests/game/game_disc_race.h), run as the program runs it from power-on:
// a career on the card that has won the championship's first three events
// and holds the third licence, read back by taos's start-up check and
// handed on to tamenu; its career page's link to the championship's last
// event, entered by the game's own entry rules; the event in tamain; then
// what the game does when that event is won. Nothing stands in for any
// routine; the pad is scripted by the screen shown, as a player presses it.
#include "game/common/cars/garage_car.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu_kit.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using game_run::kCross;
using game_run::kDown;
using game_run::kIdle;
using game_run::Pad;
using game_run::parked_byte;
using game_run::parked_half;
using game_run::parked_word;

// The career the card holds: well on, with money, one car (the disc
// maker's car 0, in use), every licence held, and the championship's first
// three events won (each best place stored as place + 1).
constexpr uint32_t kPlayTime = 36000, kMoney = 250000, kDay = 120;
constexpr uint32_t kCarPrice = whole_game::kDealerCarPrice;
constexpr uint8_t kVolume = 0x80;

void put_word(Bytes& b, uint32_t at, uint32_t v) {
  for (uint32_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The career's save as the card screens write it: a title frame of 512
// bytes, then the career state in its saved form (car numbers one higher)
// with its check value last. `won` of the first three events won.
Bytes career_save(uint32_t won) {
  Bytes save(512 + kCareerSize, 0);
  save[0] = 'S', save[1] = 'C';
  uint8_t* c = save.data() + 512;
  Bytes career(kCareerSize, 0);
  put_word(career, kCareerPlayTime, kPlayTime);
  put_word(career, kCareerMoney, kMoney);
  put_word(career, kCareerDay, kDay);
  career[kCareerCar] = 0, career[kCareerCar + 1] = 0;
  career[kCareerCarCount] = 1;
  put_word(career, kCareerPurchases, kCarPrice);
  career[kCareerGarage + kGarageParts] = 1;  // catalogue car 0, saved form
  for (uint32_t cls = 0; cls < kCareerLicenceClasses; ++cls)
    career[kCareerLicences + kCareerLicenceBytes * cls + kCareerLicenceFinal] = 3;
  for (uint32_t e = 0; e < won; ++e) career[kCareerFlags + e] = 1;
  career[kCareerMusicVolume] = kVolume;
  career[kCareerEffectsVolume] = kVolume;
  put_word(career, kCareerCheck, save_check_value(career.data(), kCareerCheck));
  std::copy(career.begin(), career.end(), c);
  return save;
}

// The screen tamenu shows: its page id and screen handler.
struct Screen {
  uint32_t page = 0, handler = 0;
  bool operator==(const Screen&) const = default;
};

// What the run saw: tamenu's screens in turn and the frame the one shown
// came at; tamain's race kind, sub-kind and state in turn.
struct Seen {
  Screen now;
  uint64_t since = 0;
  std::vector<Screen> screens;
  std::vector<std::string> race;
  void note() {
    if (resident_is("tamenu")) {
      const Screen s = {lhu(kPageId), lw(kScreenRecord + kScreenHandler)};
      if (s.page != 0 && (screens.empty() || !(screens.back() == s))) {
        screens.push_back(s);
        since = game_run::log().frames;
      }
      now = s;
    } else if (resident_is("tamain")) {
      char line[96];
      std::snprintf(line, sizeof line, "kind %u sub %u state %d cars %u laps %d", lbu(kRaceKind), lbu(kRaceVariant),
                    int16_t(lhu(kRaceState)), lbu(kModeCarCount), int16_t(lhu(kRaceLaps)));
      if (race.empty() || race.back() != line) race.push_back(line);
    }
  }
  uint64_t on_screen() const { return game_run::log().frames - since; }
};
Seen g_seen;

// The career's presses: every 60 frames on a page, from its 30th, the
// confirm; on the career page, down at its 30th frame and again at its 60th
// (past the card's and the dealer's links to the championship's), the
// confirm at its 90th.
Pad enter_the_last_event(uint64_t) {
  g_seen.note();
  if (!resident_is("tamenu")) return kIdle;
  const uint64_t on = g_seen.on_screen();
  const Screen& s = g_seen.now;
  if (s.handler == kFirstHandler && s.page == kPageTitle && on == 30) game_run::capture("career_title");
  if (s.handler == kFirstHandler && s.page == whole_game::kCareerPageId) {
    if (on == 85) game_run::capture("career_page_championship");
    if (on == 30 || on == 31 || on == 60 || on == 61) return kDown;
    return on >= 90 && on < 94 ? kCross : kIdle;
  }
  const uint64_t t = on % 60;
  return t >= 45 && t < 49 ? kCross : kIdle;
}

class WholeGameCareerEnding : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    g_seen = Seen{};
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
  const Bytes save = career_save(3);
  ASSERT_NO_FATAL_FAILURE(card_with(save));
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  // The record taos hands on holds the save's career byte for byte.
  const Bytes p = game_run::parked();
  EXPECT_TRUE(std::equal(save.begin() + 512, save.end(), p.begin() + kHandoverCareer));

  const bool switched = leg_to_switch(enter_the_last_event);
  ASSERT_TRUE(switched) << "tamenu came back from its entry";
  ASSERT_EQ(game_run::resident(), "tamain");
  EXPECT_EQ(g_seen.screens, (std::vector<Screen>{{kPageTitle, kFirstHandler},
                                                 {whole_game::kCareerPageId, kFirstHandler}}));
  // The request: the career's (kind 2), an event (mode 3), event 3; the
  // result code the event's race kind; a day on.
  EXPECT_EQ(parked_byte(kHandoverRaceMode), 2u);
  EXPECT_EQ(parked_byte(kHandoverRaceKind), 3u);
  EXPECT_EQ(parked_byte(kHandoverLicence), whole_game::kChampionshipEvent);
  EXPECT_EQ(parked_half(kHandoverResumeCode), 7u);
  EXPECT_EQ(parked_word(kHandoverMoney), kMoney);
  EXPECT_EQ(parked_byte(kHandoverByteTable + 3), 0u);

  write_log();
  expect_pictures();
}

// With the third event not yet won the same link is refused by the
// game's rule: the refusal's notice (code 16, the results), over the
// career page it returns to; no race requested, the career still in
// tamenu. (The notice draws nothing of its own in this mode: the page's
// picture stays as it was.)
TEST_F(WholeGameCareerEnding, TheLastEventIsRefusedUntilTheFirstThreeAreWon) {
  ASSERT_NO_FATAL_FAILURE(card_with(career_save(2)));
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  game_run::on_frame([](uint64_t) {
    g_seen.note();
    if (g_seen.now.page == kNoticePageId && g_seen.on_screen() == 30) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(enter_the_last_event, 3000), game_run::Leg::kStopped) << "no notice came";
  EXPECT_EQ(lbu(kNoticeKind), 16u);
  EXPECT_EQ(lhu(kNoticeReturn), whole_game::kCareerPageId);
  EXPECT_EQ(lbu(kTamenuHandover + kHandoverRaceMode), 0u);
  EXPECT_EQ(game_run::log().switches.size(), 2u);
  write_log();
  expect_pictures();
}

}  // namespace
