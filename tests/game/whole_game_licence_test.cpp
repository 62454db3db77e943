// The career's first licence test on the whole game's synthetic disc
// (tests/game/game_disc_race.h), from the career executable's switch into
// the race executable to the results back in the career: the drive on the
// controller port, steered round the oval as a player steers it, judged
// from its lap; the licence's result screens; the switch back into the
// career with the licence recorded, and the card. Nothing stands in for any
// routine; the pad is scripted from the run time's per-frame service.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/menus/licence_work.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/race_event_work.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamenu/tamenu_data.h"
#include "game/tamain/tamain_data.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/page_table.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "tests/game/whole_game_hd_checks.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/whole_game_pictures.h"
#include "whole_game_licence_test.routines.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game_run::kCross;
using game_run::kIdle;
using game_run::Pad;

// The display state's drawing-buffer word: nonzero while the frame is
// listed for the lower buffer.
constexpr uint32_t kDrawBuffer = 0x800bff98;

// The licence after-race screens' presses, a few frames in every 20 while
// they take input: start on the record name entry (the name as it comes,
// the last driver's), down on the post-test menu until its cursor is on
// "Exit", then cross; cross on every other screen.
Pad after_the_drive(uint64_t f) {
  constexpr uint32_t kMenuWork = 0x800bdd40, kNameEntry = 0x80092134, kPostTestCursor = 0x800920c1;
  constexpr Pad kStart = {{0x00, 0x41, 0xF7, 0xFF}}, kDown = game_run::kDown;
  if (f % 20 >= 3) return kIdle;
  const uint32_t top = lw(kMenuWork + kMenuStack + 4 * lbu(kMenuWork + kMenuTop));
  if (top == kNameEntry) return kStart;
  if (top == kLicencePostTestScreen && int8_t(lbu(kPostTestCursor)) != int8_t(arcade_disc::kPostTestExit))
    return kDown;
  return kCross;
}

class WholeGameLicence : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_disc"));
    own_card();
  }

  // From power-on on the test's own blank card: boot, taos's title item 2
  // (the career), a new career saved on the card and its first licence
  // test requested: tamain resident.
  void enter_the_first_licence_test() {
    ASSERT_EQ(game_run::power_on(), nullptr);
    ASSERT_TRUE(leg_to_switch()) << "boot came back from its entry";
    ASSERT_TRUE(leg_to_switch(game_run::title_item_two_when_ready())) << "taos came back from its entry";
    ASSERT_EQ(resident(), "tamenu");
    ASSERT_TRUE(leg_to_switch(game_run::career_to_the_licence_test)) << "tamenu came back from its entry";
    ASSERT_EQ(resident(), "tamain");
  }
  static std::string resident() { return game_run::resident(); }
};

// The licence drive on the controller port, and its results back in the
// career, in one run (a stopped leg would restart the race executable from
// its entry, so the panel's checks are made as the leg goes by).
//
// The drive: cross tapped through the briefing and the countdown, then the
// car driven round the oval on the pad. The lap test of one lap is passed
// on the first crossing of the line after the start: its measured time is
// that lap's, the crossing's time less the lap's start as the lap timing
// keeps them in the car; inside the test's 120 s, but slower than the
// ranking's places, it earns the first award; the race goes on to the
// licence's result panel, left alone until its picture is taken.
//
// Then the licence after-race screens, the race executable's own with the
// disc's background picture: the prize screen (an award), the record name
// entry (the time took the ranking's third place; the name as it comes),
// the post-test menu, left by its "Exit"; the licence runner leaves and the
// race executable switches into the career executable. The record it hands
// on: the test's award kept in the career's licence bytes, the time in the
// ranking's third place below the two default records, the day one on (an
// attempt takes a day), the money as it was (a licence test pays nothing);
// the autosave has put the same on the card; the career executable takes
// the record and shows its page. No break on the way.
TEST_F(WholeGameLicence, TheFirstLicenceDriveIsPassedWithTheTimeOfItsLapAndHandedBackToTheCareer) {
  ASSERT_NO_FATAL_FAILURE(enter_the_first_licence_test());
  constexpr uint32_t kMenuWork = 0x800bdd40;
  constexpr uint32_t kPrize = 0x800920fc, kNameEntry = 0x80092134;
  // What the race executable held at the panel's picture, read before the
  // switch replaces it.
  struct AtPanel {
    uint32_t state = 0, time = 0, best = 0, second = 0, award = 0;
    int32_t outcome = 0;
  };
  struct Seen {
    uint32_t lap_start = 0, lap_ended = 0, decided_clock = 0, clock_before = 0, last_clock = 0;
    int32_t lap_counter_at_decision = 0;
    bool mid_lap = false;
    uint32_t panel_frames = 0, panel_buffer = 0;
    bool panel_taken = false;
    RasterFrame panel;
    AtPanel at_panel;
    std::vector<uint32_t> tops;
    uint64_t top_since = 0;
  };
  constexpr uint32_t kMidLapClock = 10 * 3000;  // 10 s into the drive, about half its lap
  static Seen seen;
  seen = {};
  game_run::on_frame([](uint64_t) {
    if (!resident_is("tamain")) return;
    const uint32_t car = car_object(0);
    const bool going = lh(kStartCount) == 0 && lw(kRaceClock) != 0;
    if (going && seen.lap_ended == 0) {
      // The car's lap start while the lap runs, and as it ends: the
      // crossing's time.
      const uint32_t start = lw(car + kObjLapStart);
      if (int16_t(lhu(car + kObjLapCounter)) == 2) seen.lap_ended = start;
      else seen.lap_start = start;
    }
    if (!seen.mid_lap && lw(kRaceClock) >= kMidLapClock) {
      seen.mid_lap = true;
      game_run::capture("licence_mid_lap");
    }
    if (seen.decided_clock == 0 && lbu(kLicenceOutcome) != 0) {
      seen.decided_clock = lw(kRaceClock);
      seen.clock_before = seen.last_clock;
      seen.lap_counter_at_decision = int16_t(lhu(car + kObjLapCounter));
    }
    seen.last_clock = lw(kRaceClock);
    // The panel's picture once both buffers have shown it: from the
    // fifth swap of the drawing buffer in the panel's state (the frame that
    // enters the state is drawn before it; the game lists a frame while
    // the one before it is drawn).
    if (!seen.panel_taken && int16_t(lhu(kRaceState)) == int16_t(kStateResultPanel)) {
      const uint32_t buffer = lw(kDrawBuffer);
      if (seen.panel_frames == 0 || buffer != seen.panel_buffer) ++seen.panel_frames;
      seen.panel_buffer = buffer;
      if (seen.panel_frames == 5) {
        seen.panel_taken = true;
        seen.panel = whole_game_pictures::shown();
        game_run::capture("licence_result_panel");
        seen.at_panel = {lhu(kLicenceTarget + kLtgState), lw(kLicenceTarget + kLtgTime),
                         lw(kLicenceRankings + kReTime), lw(kLicenceRankings + kRankingEntryBytes + kReTime),
                         lbu(kLicenceAward), int8_t(lbu(kLicenceOutcome))};
      }
    }
    // The after-race screens in turn, each pictured 40 frames after it came.
    if (lbu(kLicenceOutcome) == 0) return;
    const uint32_t top = lw(kMenuWork + kMenuStack + 4 * lbu(kMenuWork + kMenuTop));
    if (top != 0 && (seen.tops.empty() || seen.tops.back() != top)) {
      seen.tops.push_back(top);
      seen.top_since = game_run::log().frames;
    }
    if (game_run::log().frames == seen.top_since + 40) {
      if (top == kPrize) game_run::capture("licence_prize");
      if (top == kLicencePostTestScreen) game_run::capture("licence_post_test");
    }
  });
  // No press on the panel (any button would end it) until its picture.
  auto drive_then_screens = [](uint64_t f) {
    if (lbu(kLicenceOutcome) == 0) return game_run::licence_drive(f);
    if (!seen.panel_taken) return kIdle;
    return after_the_drive(f);
  };
  ASSERT_TRUE(leg_to_switch(drive_then_screens, 8000)) << "tamain came back from its entry";
  ASSERT_EQ(resident(), "tamenu");

  // The drive, as the race executable held it at the panel.
  ASSERT_TRUE(seen.panel_taken) << "the drive never reached its result panel";
  ASSERT_NE(seen.lap_ended, 0u) << "the lap never ended";
  const uint32_t lap = seen.lap_ended - seen.lap_start;
  const AtPanel& panel = seen.at_panel;
  EXPECT_EQ(panel.state, kLicPassed);
  EXPECT_EQ(panel.time, lap) << "the measured time is the lap's";
  EXPECT_GT(lap, 10000u);
  EXPECT_LT(lap, 120000u) << "inside the test's limit";
  EXPECT_EQ(panel.outcome, 1) << "passed";
  // The test's ranking holds the boot program's default records, 500 and
  // 501 ms in its first two places: a time inside the limit but past the
  // second place's earns the first award.
  ASSERT_EQ(panel.best, 500u);
  ASSERT_EQ(panel.second, 501u);
  EXPECT_EQ(panel.award, 1u);
  // Decided in the frame the lap ended: the crossing lies within that
  // frame's own clock step (its steps per frame follow the frame's blanks,
  // so the step is read, not assumed), with the lap counted by the lap
  // timing itself.
  EXPECT_EQ(seen.lap_counter_at_decision, 2);
  ASSERT_GT(seen.decided_clock, seen.clock_before);
  EXPECT_GE(seen.lap_ended, seen.clock_before / 3);
  EXPECT_LE(seen.lap_ended, seen.decided_clock / 3 + 1);
  whole_game_pictures::expect_licence_result_panel(seen.panel);

  // The screens after the panel.
  const std::vector<uint32_t> want = {kLauncherScreen, kPrize, kNameEntry, kLicencePostTestScreen,
                                      kFollowOnScreen};
  EXPECT_EQ(seen.tops, want) << "launcher, prize, name entry, post-test menu, leaving";
  EXPECT_EQ(::read_file("tarecomp.log").find("for the licence picture"), std::string::npos) << "the picture not loaded";

  // The record parked at the switch.
  using game_run::parked_byte, game_run::parked_word;
  EXPECT_EQ(parked_word(kHandoverTag), kHandoverTagWord);
  const std::vector<uint8_t> p = game_run::parked();
  EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(p.data(), kHandoverCheck));
  EXPECT_EQ(parked_byte(kHandoverGroups + 0), 1u) << "class 1's first test: the first award";
  for (uint32_t t = 1; t < 8; ++t) EXPECT_EQ(parked_byte(kHandoverGroups + t), 0u) << "test " << t;
  const uint32_t ranking = kLicenceRankings - kTamainHandover;
  EXPECT_EQ(parked_word(ranking + kReTime), 500u);
  EXPECT_EQ(parked_word(ranking + kRankingEntryBytes + kReTime), 501u);
  const uint32_t time = parked_word(ranking + 2 * kRankingEntryBytes + kReTime);
  EXPECT_GT(time, 10000u);
  EXPECT_LT(time, 120000u);
  EXPECT_EQ(time, lap) << "the ranking's new place holds the lap's time";
  EXPECT_EQ(parked_word(ranking + 3 * kRankingEntryBytes + kReTime), 0u);
  EXPECT_EQ(parked_word(kHandoverMoney), 10000u) << "a licence test pays nothing";
  EXPECT_EQ(parked_word(kHandoverDay), 2u) << "the attempt took a day";

  // The card: the autosave's write of the career after the test, through a
  // temporary file renamed over the card image.
  mc_flush();
  std::vector<uint8_t> save;
  ASSERT_TRUE(mc_host_read(kTaSaveName, save));
  ASSERT_GE(save.size(), 512u + kCareerSize);
  const uint32_t at = 512 - kHandoverCareer;  // the record's offset in the save
  EXPECT_EQ(save[at + kHandoverGroups], 1u);
  auto word = [&save](uint32_t a) {
    return save[a] | save[a + 1] << 8 | save[a + 2] << 16 | uint32_t(save[a + 3]) << 24;
  };
  EXPECT_EQ(word(at + ranking + 2 * kRankingEntryBytes + kReTime), time);
  expect_card_file_is_the_card();

  // The career executable takes the record: its money and licence byte; it
  // opens the list of the test's class, by the first page the game's table
  // gives a licence test of that class.
  game_run::on_frame([](uint64_t) {
    static uint32_t page = 0;
    static uint64_t since = 0;
    if (!resident_is("tamenu")) return;
    const uint32_t now = lhu(kPageId);
    if (now != page) page = now, since = game_run::log().frames;
    if (page == whole_game::kLicenceListId && game_run::log().frames == since + 30) {
      game_run::capture("career_after_licence");
      game_run::stop_leg();
    }
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped) << "tamenu never opened the first licence list";
  EXPECT_EQ(lw(kTamenuHandover + kHandoverMoney), 10000u);
  EXPECT_EQ(lbu(kTamenuHandover + kHandoverGroups), 1u);
  EXPECT_EQ(::read_file("tarecomp.log").find("break at"), std::string::npos) << "the run time met a break";
  write_log();
  expect_pictures();
  // With every setting at its default: the drive under the HD HUD's dial,
  // the result, the prize and the pages after it the HD screens.
  for (const std::string& f : whole_game_hd::stage_faults(
           {"licence_result_panel", "licence_post_test", "career_after_licence"}, {"licence_mid_lap"}))
    ADD_FAILURE() << f;
}

}  // namespace
