// The career on the whole game's synthetic disc (tests/game/game_disc_race.h)
// after a new career starts, run as the program runs it: boot, taos's title
// and its item 2, then tamenu from its entry on the real run time and
// devices, its pages read from the disc's name-list archive and shown by the
// real page engine, the pad scripted by the screen it shows, as a player
// presses it. Nothing stands in for any routine.
//
// The walk: the title page; the career page, where down moves the pointer
// from the card's link to the dealer's; the dealer page, whose car link
// shows the catalogue car in the car view; its "BUY", the notice, its "ADD",
// which buys the car with the career's money; back to the dealer page, down
// to its card link, the card screens' save, and the page whose link enters
// the first licence test: the switch into tamain with the hand-over record
// parked. The card image file holds the career with the car, and the next
// start reads it back. Each page leaves a picture (stage_<n>_<name>.png) and
// a line in stages_<test>.txt.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/whole_game_hd_checks.h"
#include "frontend/ta_page.h"
#include "whole_game_career_test.routines.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using game_run::parked_half;
using game_run::parked_word;

using Screen = game_run::TamenuScreen;
// What the walk saw, noted each frame while tamenu is resident: the screens
// in turn, the frame the one shown came at.
using Seen = game_run::TamenuScreens;
Seen g_seen;

int32_t car_count() { return int16_t(lhu(kTamenuCareer + kCareerCarCount)); }

// The career pages the HD front end drew its page over (screen 12, the
// career's HD pages), by the name of the page the game shows (its page
// script's, as the HD pages read it): noted each frame the front end built one.
constexpr int kHdCareerPages = 12;
struct HdPages {
  uint64_t built_before = 0;
  std::set<std::string> drawn;
  void note() {
    const game_run::Drawn& d = game_run::drawn();
    FeTaPage page;  // named also where its items do not all lie on links (a card dialog's)
    if (d.front_end != built_before && d.front_end_screen == kHdCareerPages && resident_is("tamenu")) {
      fe_ta_page(page);
      if (!page.name.empty()) drawn.insert(page.name);
    }
    built_before = d.front_end;
  }
};
HdPages g_hd_pages;

class WholeGameCareer : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    g_seen = Seen{};
    career_walk::start();
    ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_disc"));
    own_card();
  }

  // From power-on to the career executable: boot, then taos's title, whose
  // item 2 launches it.
  void power_on_to_the_career() {
    const char* why = game_run::power_on();
    ASSERT_EQ(why, nullptr) << why;
    ASSERT_TRUE(leg_to_switch()) << "boot came back from its entry";
    ASSERT_EQ(game_run::resident(), "taos");
    ASSERT_TRUE(leg_to_switch(game_run::title_item_two_when_ready())) << "taos came back from its entry";
    ASSERT_EQ(game_run::resident(), "tamenu");
  }
};

// The pictures taken 30 frames into each screen of the dealer walk
// (career_walk::dealer_walk_screens()).
const char* const kWalkPictures[] = {"career_title", "career_page",       "dealer",      "dealer_car",
                                     "dealer_notice", "dealer_car_bought", "dealer_after", nullptr,
                                     "card_save",     "saved",             nullptr,        nullptr};

// The card save's pages by index, as the disc names them (SAVE, SAVE-CONFIRM
// ...), and the stages named after them ("card_SAVE-CONFIRM"), with the
// game's yes/no cursor at each.
std::string card_stage(uint32_t n) { return "card_" + whole_game::card_page_name(kCardModeSave, n); }
std::map<std::string, uint32_t> g_card_cursors;

// The card dialogs the save may show on a card that takes it, their
// messages and pictures as the HD dialogs lay them out.
const whole_game_hd::CardDialog kCardDialogs[] = {
    whole_game_hd::kSaveSlotDialog,
    {"SAVE-CONFIRM", "Do you want to save?", 'c', true},
    {"SAVE-OVERWRITE", "This will overwrite the existing data.", 'c', false},
    {"SAVE-SAVING", "Saving...", 'b', false},
    {"SAVE-COMPLETE", "Save completed successfully.", 'k', false},
    {"SAVEDONE", "Save completed successfully.", 'k', false},
};

// The parked record's garage car 0 word (car number in the saved form, and
// colour) and price paid.
uint32_t parked_garage_word() { return parked_half(kHandoverGarage + kGarageParts); }

// The new career buys the dealer's car with its money, through the pages
// read from the disc: 10,000 credits less the catalogue's price of 650,000
// hundredths, 3,500 left; the garage's one car, the car in use (the first
// bought), with the price paid; in the saved form its car number is the
// catalogue record's, 0, plus 1. Then the save, and the first licence test
// entered: the switch into tamain with the record parked as it came, the
// race request of the licence test in it. The card image file holds the
// career with the car; the next start reads it back, byte for byte, and
// tamenu takes the car on.
TEST_F(WholeGameCareer, ANewCareerBuysACarAtTheDealerSavesItAndEntersTheFirstLicenceTest) {
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  static uint64_t bought_at;
  bought_at = 0;
  g_hd_pages = HdPages{};
  static uint32_t card_page_now, card_page_since;
  card_page_now = ~0u, card_page_since = 0;
  g_card_cursors.clear();
  game_run::on_frame([](uint64_t) {
    g_seen.note();
    g_hd_pages.note();
    if (!resident_is("tamenu")) return;
    // Each card page the save shows after the slot's choice (pictured as
    // card_save), 6 frames into it (the write's page stands for few
    // more), with the game's yes/no cursor then.
    if (g_seen.now.handler == kCardHandler) {
      const uint32_t n = lhu(kCardPage), f = uint32_t(game_run::log().frames);
      if (n != card_page_now) card_page_now = n, card_page_since = f;
      if (f == card_page_since + 6 && n > kCardPageSlot && n < kCardPages) {
        game_run::capture(card_stage(n));
        g_card_cursors[card_stage(n)] = lhu(kCardCursor);
      }
    }
    if (bought_at == 0 && car_count() > 0) bought_at = game_run::log().frames;
    // The notice's page once bought: the same screen, another page.
    if (bought_at != 0 && game_run::log().frames == bought_at + 30) game_run::capture("dealer_bought");
    const std::vector<Screen>& walk = career_walk::dealer_walk_screens();
    const size_t k = g_seen.screens.size();
    if (k == 0 || k > walk.size() || g_seen.on_screen() != 30 || !(g_seen.screens[k - 1] == walk[k - 1])) return;
    if (kWalkPictures[k - 1] != nullptr) game_run::capture(kWalkPictures[k - 1]);
  });
  ASSERT_TRUE(leg_to_switch(career_walk::buy_a_car_and_enter_the_licence_test, 4000)) << "tamenu came back from its entry";
  EXPECT_EQ(game_run::resident(), "tamain");
  const std::vector<Screen>& walk = career_walk::dealer_walk_screens();
  ASSERT_EQ(g_seen.screens.size(), walk.size());
  for (size_t i = 0; i < walk.size(); ++i) {
    EXPECT_EQ(g_seen.screens[i].page, walk[i].page) << "screen " << i;
    EXPECT_EQ(g_seen.screens[i].handler, walk[i].handler) << "screen " << i;
  }
  EXPECT_NE(bought_at, 0u);

  // The record parked at the switch.
  EXPECT_EQ(parked_word(kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(game_run::parked().data(), kHandoverCheck));
  EXPECT_EQ(parked_word(kHandoverMoney), 10000u - whole_game::kDealerCarPrice / 100);
  EXPECT_EQ(parked_word(kHandoverDay), 1u);
  EXPECT_EQ(parked_half(kHandoverCarCount), 1u);
  EXPECT_EQ(parked_half(kHandoverCar), 0u) << "the first car bought is the car in use";
  EXPECT_EQ(parked_word(kHandoverCarWords), whole_game::kDealerCarPrice) << "the price paid";
  EXPECT_EQ(parked_garage_word() & kGarageCarNumberMask, 1u) << "catalogue car 0, saved form";
  EXPECT_EQ(parked_half(kHandoverGarage + kGarageCarSize + kGarageParts), 0u) << "no second car";
  // The licence test of class 1: a request of the career (kind 2), mode 4,
  // race kind 8 as the result code, the resume marker set.
  constexpr uint32_t kRequest = 0x6BF4;
  EXPECT_EQ(game_run::parked_byte(kRequest), 2u);
  EXPECT_EQ(game_run::parked_byte(kRequest + 1), 4u);
  EXPECT_EQ(parked_half(kHandoverResumeCode), 8u);
  EXPECT_EQ(parked_word(kHandoverResumeMarker) & kResumeMarkerBits, kResumeMarkerBits);

  // The card: its image file as the run time holds it, no temporary beside
  // it, the save holding the career with the car at +512.
  expect_card_file_is_the_card();
  if (HasFatalFailure()) return;
  Bytes save;
  ASSERT_TRUE(mc_host_read(kTaSaveName, save));
  ASSERT_GE(save.size(), 512u + kCareerSize);
  auto saved_half = [&save](uint32_t at) { return uint32_t(save[512 + at] | save[512 + at + 1] << 8); };
  EXPECT_EQ(saved_half(kCareerMoney), 3500u);
  EXPECT_EQ(saved_half(kCareerCarCount), 1u);
  EXPECT_EQ(saved_half(kCareerGarage + kGarageParts) & kGarageCarNumberMask, 1u);
  write_log();
  expect_pictures();

  // With every setting at its default, the HD pages stand in for MY HOME,
  // the dealer's page, its new car's page (under the car view) and the card
  // screens' save dialog, each with the header and footer of the HD pages
  // where they belong.
  for (const char* name : {whole_game::kHomePage, whole_game::kDealerPage, whole_game::kDealerCarPage,
                           whole_game::kBuyPage, whole_game::kBoughtPage, "SAVE", whole_game::kLoadSavePage})
    EXPECT_TRUE(g_hd_pages.drawn.count(name)) << "no HD page drawn over the career page " << name;
  for (const std::string& f :
       whole_game_hd::stage_faults({"career_page", "dealer", "dealer_car", "dealer_notice", "dealer_bought",
                                    "dealer_after", "card_save", "saved"},
                                   {}))
    ADD_FAILURE() << f;
  // The dealer's car, its buy dialogs, the card's dialogs and the LOAD &
  // SAVE page the card screens leave to, each checked where its layout
  // places its panels and texts: the catalogue's car 0 at 6,500 credits
  // bought with the career's 10,000.
  const std::string car = "Synthetic Coupe";
  constexpr uint32_t kPrice = whole_game::kDealerCarPrice / 100;
  std::set<std::string> card_pages;
  for (const game_run::Stage& st : game_run::stages()) {
    std::string fault;
    if (st.name.rfind("card_", 0) == 0) {
      const uint32_t cursor = g_card_cursors.count(st.name) ? g_card_cursors[st.name] : 0;
      const std::string page = st.name == "card_save" ? "SAVE" : st.name.substr(5);
      const whole_game_hd::CardDialog* d = nullptr;
      for (const whole_game_hd::CardDialog& c : kCardDialogs)
        if (page == c.name) d = &c;
      card_pages.insert(page);
      fault = d ? whole_game_hd::card_dialog_fault(st, *d, int(cursor)) : "a card page the save should not show";
    }
    EXPECT_EQ(fault, "") << st.name;
  }
  for (const std::string& f : whole_game_hd::dealer_walk_faults(car, kPrice, 10000)) ADD_FAILURE() << f;
  // The slot's choice, the check, the question over the save the card
  // holds, the write and its end.
  EXPECT_EQ(card_pages,
            (std::set<std::string>{"SAVE", "SAVE-CONFIRM", "SAVE-OVERWRITE", "SAVE-SAVING", "SAVE-COMPLETE"}));
  // The dealer's page, both times: its two choices' tiles, the first hot
  // (the pointer starts on the link nearest the screen's centre), and no
  // rail button lit while the cursor is on a choice.
  for (const game_run::Stage& st : game_run::stages())
    if (st.name == "dealer" || st.name == "dealer_after") {
      EXPECT_EQ(whole_game_hd::dealer_maker_fault(st.frame, 2, 0, -1), "") << st.name;
    }

  // The next start: the console reset, the card read from its file; the
  // career the start-up read is the save's, and tamenu's working record
  // holds the car as catalogue car 0.
  game_run::power_cycle();
  mc_init(card_path_);
  g_seen = Seen{};
  game_run::on_frame(nullptr);
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  const Bytes p = game_run::parked();
  EXPECT_TRUE(std::equal(save.begin() + 512, save.begin() + 512 + kCareerSize, p.begin() + kHandoverCareer));
  game_run::on_frame([](uint64_t) {
    g_seen.note();
    if (g_seen.now.page == kPageTitle) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped) << "tamenu did not open its title page";
  EXPECT_EQ(lw(kTamenuCareer + kCareerMoney), 3500u);
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCarCount), 1u);
  EXPECT_EQ(lhu(kTamenuGarage + kGarageParts) & kGarageCarNumberMask, 0u);
  EXPECT_EQ(::read_file("tarecomp.log").find("break at 8005"), std::string::npos)
      << "the car figures' divisions trapped";
}

}  // namespace
