// The whole game as one chain of legs on the disc the build makes, each leg
// a test of its own (and a ctest entry of its own, run in order: the
// registration in tests/CMakeLists.txt), each starting from the state the
// leg before it left at a switch (game_run::save_state / resume: RAM as the
// switch leaves it, the memory card's image file, the settings file):
//  1. power-on, boot, the title, the arcade (menu, difficulty, maker, car,
//     course), the six-car race driven to the player's finish, its results
//     and after-race menu, and the switch back into the arcade executable;
//  2. the arcade menu left for the title, the career: a new game saved on
//     the card through the card screens, from the page they leave to the
//     licence centre and the first licence's list, its first test entered,
//     driven and passed, its result screens, back into the career on that
//     list;
//  3. through the licence centre to MY HOME, the dealer's pages: a car
//     bought with the career's money, the card saved again, the first
//     licence's second test entered from its list;
//  4. to 9. the licence tests four a leg, each entered from its list (the
//     centre between one licence's list and the next), driven and passed,
//     back on its list: the three licences held;
//  10. the career saved on the card from the licence centre, MY HOME, its
//     link to the championship's last event refused by the game's rule (the
//     first three events not won), the refusal's notice confirmed, MY HOME
//     again; it ends on a page, not at a switch, so the next leg starts from
//     the switch that began it (leg 9's state: the card as it was there);
//  11. to 14. the championship's four events in turn, each entered through
//     the race pages (MY HOME's GO RACE, the race menu, the TA LEAGUE's
//     list, the event's page) by the game's entry rule, its practice's pit
//     visit, qualifying lap and race won, its results and prize, its bonus;
//     back into the career, or, the last one won after the first three, the
//     game's own switch into the ending;
//  15. the credits over the movie, the career again, and the career saved
//     on the card through the card screens.
// The same chain runs in Preservation, its first leg in Preservation+.
// Every press is decided from what the game shows. Each stage leaves a
// picture (test_pictures/whole_game_<test>_<n>_<stage>.png); with every
// setting at its default the HD screens are checked where their layout
// puts them, in the preservation modes the HD front end must draw nothing.
// Nothing tolerated: a fault line of the log fails the leg
// (game_run::GameDiscTest).
#include "frontend/ta_page.h"
#include "game/common/cars/garage_car.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/menus/race_event_work.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "game/taend/taend_data.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/taos/taos_data.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/game_disc_walks.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/whole_game_hd_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using game_run::kCross;
using game_run::kDown;
using game_run::kIdle;
using game_run::kUp;
using game_run::Pad;
using game_run::parked_byte;
using game_run::parked_half;
using game_run::parked_word;

constexpr Pad kStart = {{0x00, 0x41, 0xF7, 0xFF}};
constexpr Pad kLeft = {{0x00, 0x41, 0x7F, 0xFF}};
constexpr Pad kRight = {{0x00, 0x41, 0xDF, 0xFF}};
constexpr Pad kTriangle = {{0x00, 0x41, 0xFF, 0xEF}};
constexpr uint32_t kMenuWork = 0x800bdd40;  // tamain's menu work

// The chain's files, by the program's mode: the state each leg leaves, the
// card image.
constexpr int kLegs = 15;
std::string mode_name(int mode) { return mode == 0 ? "enhanced" : mode == 1 ? "preservation" : "preservation_plus"; }
std::string state_file(int mode, int leg) { return "chain_" + mode_name(mode) + "_" + std::to_string(leg) + ".state"; }
std::string card_file(int mode) { return "saves/chain_" + mode_name(mode) + ".mcd"; }

uint32_t top() { return lw(kMenuWork + kMenuStack + 4 * lbu(kMenuWork + kMenuTop)); }
int32_t race_state() { return int16_t(lhu(kRaceState)); }
uint32_t car_record(uint32_t n) { return kCars + kCarSize * n; }
bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }
bool live_race() { return resident_is("tamain") && lw(kReplay) == 0; }
bool menu_stands() { return lbu(kMenuWork + kMenuSlide) == kSlideNone && lbu(kMenuWork + kMenuInputLive) != 0; }

// ---- Leg 1: the arcade's race ----

// The race end's finish order with its choice; the lap-time result once
// everything is shown; the frame of a standing screen its picture is
// taken at.
constexpr int32_t kOrderChoice = 9, kEverythingShown = 127;
constexpr uint32_t kPictureAt = 4;
constexpr uint32_t kRaceCars = 6;

struct ArcadeSeen {
  bool go = false, mid_lap = false, finished = false;
  uint32_t length = 0;
  int32_t place = -1;  // the player's place among the finish times
  uint32_t order_shown = 0, results_shown = 0, menu_shown = 0;
  std::vector<uint32_t> screens;  // tamain's screens on top, in turn
};
ArcadeSeen g_arcade;

void watch_arcade(uint64_t) {
  ArcadeSeen& s = g_arcade;
  if (!resident_is("tamain")) return;
  const uint32_t player = car_record(0) + kCarObject;
  if (!s.go && racing()) {
    s.go = true;
    s.length = uint32_t(course_maths::course_length());
    game_run::capture("arcade_race_start");
  }
  if (s.go && !s.mid_lap && live_race() && int16_t(lhu(player + kObjLapCounter)) == 1 &&
      lw(player + kObjCourseProgress) > s.length / 2) {
    s.mid_lap = true;
    game_run::capture("arcade_race_mid_lap");
  }
  if (s.go && !s.finished && live_race() && lw(car_record(0) + kCarFinishTime) != 0xFFFFFFFFu) {
    s.finished = true;
    const uint32_t mine = lw(car_record(0) + kCarFinishTime);
    s.place = 0;
    for (uint32_t n = 1; n < kRaceCars; ++n)
      if (lw(car_record(n) + kCarFinishTime) < mine) ++s.place;
    game_run::capture("arcade_finish");
  }
  if (s.finished && live_race() && race_state() == kOrderChoice && ++s.order_shown == kPictureAt)
    game_run::capture("arcade_finish_order");
  const uint32_t t = top();
  if (t != 0 && (s.screens.empty() || s.screens.back() != t)) s.screens.push_back(t);
  if (t == kLapTimeScreen && int16_t(lhu(kRaceEventWork + kEvStep)) == kEverythingShown &&
      ++s.results_shown == kPictureAt)
    game_run::capture("arcade_results");
  if (t == kEmScreenA && menu_stands() && ++s.menu_shown == kPictureAt) game_run::capture("arcade_after_race");
}

// The race driven to the player's finish; then, a few frames in every 20:
// the pause button while the replay runs (which ends it), start on the
// record name entry, down on the after-race menu to its "EXIT", cross on
// every other screen; none on a screen before its picture.
Pad arcade_pad(uint64_t f) {
  const ArcadeSeen& s = g_arcade;
  if (!s.finished) return resident_is("tamain") && race_state() == 0 ? arcade_run::race_course_drive(f) : kIdle;
  if (live_race() && race_state() == 0) return kCross;
  if (f % 20 >= 3) return kIdle;
  const uint32_t t = top();
  if ((live_race() && race_state() == kOrderChoice && s.order_shown < kPictureAt) ||
      (t == kLapTimeScreen && s.results_shown < kPictureAt) || (t == kEmScreenA && s.menu_shown < kPictureAt))
    return kIdle;
  if (resident_is("tamain") && lw(kReplay) != 0 && t == 0) return kStart;
  if (t == kNameEntryScreen) return kStart;
  if (t == kEmScreenA && int8_t(lbu(kEmMenuA + kGenCursor)) != int8_t(arcade_disc::kAfterRaceExit)) return kDown;
  return kCross;
}

// ---- Leg 2: the career's start and its first licence ----

// The career pages the HD front end drew its page over, by the name of the
// page the game shows.
constexpr int kHdCareerPages = 12;
struct HdPages {
  uint64_t built_before = 0;
  std::set<std::string> drawn;
  void note() {
    const game_run::Drawn& d = game_run::drawn();
    if (d.front_end != built_before && d.front_end_screen == kHdCareerPages && resident_is("tamenu")) {
      FeTaPage page;
      fe_ta_page(page);
      if (!page.name.empty()) drawn.insert(page.name);
    }
    built_before = d.front_end;
  }
};
HdPages g_hd;

// tamenu's screens in turn, each pictured 30 frames after it came under the
// name of what it is (a screen whose picture would be the one before it
// unnamed).
game_run::TamenuScreens g_screens;
uint64_t g_bought_at = 0;
int32_t car_count() { return int16_t(lhu(kTamenuCareer + kCareerCarCount)); }
// ---- The licence centre ----

// Test t of class c as one count, 8 c + t: the order the walk takes them.
constexpr uint32_t kLicenceTests = whole_game::kLicenceClasses * whole_game::kLicenceTestsAClass;
uint32_t class_of(uint32_t n) { return n / whole_game::kLicenceTestsAClass; }
uint32_t test_of(uint32_t n) { return n % whole_game::kLicenceTestsAClass; }
bool licence_page(uint32_t page) {
  return page >= whole_game::kLicenceCentreId && page < whole_game::kLicenceListId + whole_game::kLicenceClasses;
}

// The press that takes the page's pointer to item `want`, from where the
// game shows it: the d-pad the larger way the item's centre lies from the
// current item's, the confirm once on it. None while the pointer glides
// or the page has no such item.
Pad toward(uint32_t want) {
  const uint32_t count = lw(kPointerItemCount), now = lw(kPointerCurrent);
  if (lw(kPointerGlide) != 0 || want >= count || now >= count) return kIdle;
  if (now == want) return kCross;
  auto centre = [](uint32_t i, int32_t& x, int32_t& y) {
    const uint32_t it = lw(kPointerItems) + kItemBytes * i;
    x = int16_t(lhu(it + kItemX)) + int16_t(lhu(it + kItemW)) / 2;
    y = int16_t(lhu(it + kItemY)) + int16_t(lhu(it + kItemH)) / 2;
  };
  int32_t x0, y0, x1, y1;
  centre(now, x0, y0);
  centre(want, x1, y1);
  if (std::abs(x1 - x0) > std::abs(y1 - y0)) return x1 > x0 ? kRight : kLeft;
  return y1 > y0 ? kDown : kUp;
}

// Where the licence walk goes: test n's entry, the card's save on the
// centre, or MY HOME.
constexpr uint32_t kToTheSave = 100, kToHome = 101;
// On the licence pages, the page the card screens leave to and the card
// screens, a press in every 16 frames from a screen's 30th: on the centre
// toward the list of the test's class (the save, the rail's EXIT), on a
// list toward the test (on another list, or going elsewhere, toward its
// EXIT); the page the card screens leave to confirmed (its link the
// centre); on the card screens the confirm, yes to the overwrite question.
// Elsewhere none.
Pad licence_walk(uint32_t goal) {
  if (!resident_is("tamenu")) return kIdle;
  const game_run::TamenuScreen& s = g_screens.now;
  const uint64_t on = g_screens.on_screen();
  if (on < 30 || on % 16 >= 2) return kIdle;
  if (s.handler == kCardHandler) {
    constexpr uint32_t kOverwrite = 2;
    return lhu(kCardPage) == kOverwrite && lhu(kCardCursor) == 1 ? kLeft : kCross;
  }
  if (s.handler != kFirstHandler) return kIdle;
  if (s.page == kPageIdCardLeft) return kCross;
  if (s.page == whole_game::kLicenceCentreId) {
    constexpr uint32_t kCentreSave = 7;
    return toward(goal == kToHome ? whole_game::kLicenceCentreExit : goal == kToTheSave ? kCentreSave : class_of(goal));
  }
  if (licence_page(s.page)) {
    const bool here = goal < kLicenceTests && s.page == whole_game::kLicenceListId + class_of(goal);
    return toward(here ? test_of(goal) : whole_game::kLicenceListExit);
  }
  return kIdle;
}

// The licence pages' pictures: the centre and a list, each once a leg, 40
// frames after it came.
// The list's class and the game's cursor on it when pictured.
struct LicencePictures {
  bool centre = false, list = false;
  int list_class = -1, list_cursor = -1;
  void note() {
    if (!resident_is("tamenu") || g_screens.on_screen() != 40 || g_screens.now.handler != kFirstHandler) return;
    const uint32_t page = g_screens.now.page;
    if (page == whole_game::kLicenceCentreId && !centre) centre = true, game_run::capture("licence_centre");
    if (licence_page(page) && page != whole_game::kLicenceCentreId && !list) {
      list = true;
      list_class = int(page - whole_game::kLicenceListId);
      list_cursor = int(lw(kPointerCurrent));
      game_run::capture("licence_list");
    }
  }
};
LicencePictures g_licence_pictures;

const char* screen_picture(const game_run::TamenuScreen& s, bool bought) {
  if (s.handler == kFirstHandler && s.page == kPageTitle) return "career_title";
  if (s.handler == kFirstHandler && s.page == whole_game::kCareerPageId) return "career_page";
  if (s.handler == kFirstHandler && s.page == whole_game::kDealerPageId) return bought ? "dealer_after" : "dealer";
  if (s.handler == kSpecHandler) return bought ? "dealer_car_bought" : "dealer_car";
  // The refusal's notice draws nothing of its own over the page it came
  // from (the same picture): not pictured.
  constexpr uint32_t kNoticeResultsMissing = 16;
  if (s.handler == kNoticeHandler) return lbu(kNoticeKind) == kNoticeResultsMissing ? nullptr : "dealer_notice";
  if (s.handler == kCardHandler) return "card_save";
  if (s.handler == kFirstHandler && s.page == kPageIdCardLeft) return "saved";
  return nullptr;
}
void watch_tamenu() {
  if (!resident_is("tamenu")) return;
  g_screens.note();
  g_hd.note();
  g_licence_pictures.note();
  if (g_bought_at == 0 && car_count() > 0) g_bought_at = game_run::log().frames;
  if (g_bought_at != 0 && game_run::log().frames == g_bought_at + 30) game_run::capture("dealer_bought");
  if (g_screens.on_screen() != 30) return;
  if (const char* name = screen_picture(g_screens.now, g_bought_at != 0 && car_count() > 0)) game_run::capture(name);
}

// taos after the race: the arcade menu standing, then the title.
bool arcade_menu_stands() {
  const uint32_t w = kTaosMenuWork;
  return resident_is("taos") &&
         lw(w + kMenuStack + 4 * uint32_t(int8_t(lbu(w + kMenuTop)))) == arcade_disc::kArcadeMenu &&
         lbu(w + kMenuInputLive) != 0 && lbu(w + kMenuSlide) == kSlideNone;
}
struct Back {
  uint64_t menu_stood = 0;
  bool title = false;
  game_run::PadScript to_career = game_run::title_item_two_when_ready("title_after_the_race");
};
Back g_back;
// The back button while the arcade menu stands; once the title runs, its
// career item.
Pad back_to_the_title_then_the_career(uint64_t f) {
  if (!resident_is("taos")) return kIdle;
  if (g_back.menu_stood == 0 && arcade_menu_stands()) {
    g_back.menu_stood = game_run::log().frames;
    game_run::capture("arcade_menu_after_the_race");
  }
  if (g_back.menu_stood != 0 && game_run::title_ready()) g_back.title = true;
  if (g_back.title) return g_back.to_career(f);
  return arcade_menu_stands() && game_run::log().frames > g_back.menu_stood + 20 && f % 20 < 3 ? kTriangle : kIdle;
}

// The licence drive's watch: the picture mid-drive, the result panel's
// once both buffers have shown it, the prize and the post-test menu.
constexpr uint32_t kDrawBuffer = 0x800bff98;
constexpr uint32_t kPrizeScreen = 0x800920fc, kLicenceNameEntry = 0x80092134, kPostTestCursor = 0x800920c1;
struct LicenceSeen {
  bool pictures = true;  // the drive's stages pictured
  bool mid = false, panel_taken = false;
  uint32_t panel_frames = 0, panel_buffer = 0;
  // At the panel: the outcome, the target's state and measured time, the award.
  int32_t outcome = 0;
  uint32_t state = 0, time = 0, award = 0;
  uint32_t cls = 0xFF, test = 0xFF;  // the class and test the race executable ran
  std::vector<uint32_t> tops;
  uint64_t top_since = 0;
};
LicenceSeen g_licence;
void watch_licence(uint64_t) {
  LicenceSeen& s = g_licence;
  if (!resident_is("tamain")) return;
  if (!s.mid && lw(kRaceClock) >= 10 * 3000 && lbu(kLicenceOutcome) == 0) {
    s.mid = true;
    if (s.pictures) game_run::capture("licence_mid_lap");
  }
  if (!s.panel_taken && race_state() == int16_t(kStateResultPanel)) {
    const uint32_t buffer = lw(kDrawBuffer);
    if (s.panel_frames == 0 || buffer != s.panel_buffer) ++s.panel_frames;
    s.panel_buffer = buffer;
    if (s.panel_frames == 5) {
      s.panel_taken = true;
      s.outcome = int8_t(lbu(kLicenceOutcome));
      s.state = lhu(kLicenceTarget + kLtgState);
      s.time = lw(kLicenceTarget + kLtgTime);
      s.award = lbu(kLicenceAward);
      s.cls = lbu(kLicenceClass), s.test = lbu(kLicenceTest);
      if (s.pictures) game_run::capture("licence_result_panel");
    }
  }
  if (lbu(kLicenceOutcome) == 0) return;
  const uint32_t t = top();
  if (t != 0 && (s.tops.empty() || s.tops.back() != t)) s.tops.push_back(t), s.top_since = game_run::log().frames;
  if (s.pictures && game_run::log().frames == s.top_since + 40) {
    if (t == kPrizeScreen) game_run::capture("licence_prize");
    if (t == kLicencePostTestScreen) game_run::capture("licence_post_test");
  }
}
// The drive on the pad until it is decided; no press on the result panel
// until its picture; then start on the record name entry, down on the
// post-test menu to "Exit", cross on every other screen.
Pad licence_pad(uint64_t f) {
  if (lbu(kLicenceOutcome) == 0) return game_run::licence_drive(f);
  if (!g_licence.panel_taken || f % 20 >= 3) return kIdle;
  const uint32_t t = top();
  if (t == kLicenceNameEntry) return kStart;
  if (t == kLicencePostTestScreen && int8_t(lbu(kPostTestCursor)) != int8_t(arcade_disc::kPostTestExit)) return kDown;
  return kCross;
}

// ---- Leg 3: the dealer ----

// Every 60 frames on a screen, from its 30th, a move where the screen needs
// one, then the confirm; the car view, once the car is bought, left by
// triangle; on the career page and, once bought, the dealer's, down first
// (their second link). The card's overwrite question answered yes. The
// title page is confirmed as it comes.
Pad buy_a_car_and_save(uint64_t) {
  if (!resident_is("tamenu")) return kIdle;
  const uint64_t t = g_screens.on_screen() % 60;
  const game_run::TamenuScreen& s = g_screens.now;
  const bool bought = car_count() > 0;
  if (s.handler == kCardHandler) {
    if (t < 30 || t >= 34) return kIdle;
    constexpr uint32_t kOverwrite = 2;
    return lhu(kCardPage) == kOverwrite && lhu(kCardCursor) == 1 ? kLeft : kCross;
  }
  const bool second_link = s.handler == kFirstHandler &&
                           (s.page == whole_game::kCareerPageId || (s.page == whole_game::kDealerPageId && bought));
  if (second_link && t >= 30 && t < 32) return kDown;
  if (t >= 45 && t < 49) return s.handler == kSpecHandler && bought ? kTriangle : kCross;
  return kIdle;
}

// From the first licence list: to MY HOME through the centre's EXIT until
// the car is bought, then the dealer's walk, the card's save, and from the
// page the card screens leave to the centre, the first list and its second
// test.
Pad dealer_then_the_next_test(uint64_t f) {
  if (!resident_is("tamenu")) return kIdle;
  const game_run::TamenuScreen& s = g_screens.now;
  const bool bought = car_count() > 0;
  if (s.handler == kFirstHandler && (licence_page(s.page) || (bought && s.page == kPageIdCardLeft)))
    return licence_walk(bought ? 1 : kToHome);
  return buy_a_car_and_save(f);
}

// ---- The last leg: the licences held, saved, and the championship's gate ----

// From a list: to the centre's save, the card's, back through the centre
// to MY HOME; there toward its link to the championship's last event
// (its third item), and the refusal's notice confirmed, back on MY HOME.
struct Gate {
  bool saved = false, noticed = false;
};
Gate g_gate;
Pad save_then_the_last_event(uint64_t) {
  if (!resident_is("tamenu")) return kIdle;
  const game_run::TamenuScreen& s = g_screens.now;
  if (s.handler == kCardHandler) g_gate.saved = true;
  if (s.handler == kNoticeHandler) g_gate.noticed = true;
  const uint64_t on = g_screens.on_screen();
  if (s.handler == kFirstHandler && s.page == whole_game::kCareerPageId) {
    if (g_gate.noticed) return kIdle;
    constexpr uint32_t kLastEventLink = 2;
    return on >= 30 && on % 16 < 2 ? toward(kLastEventLink) : kIdle;
  }
  if (s.handler == kNoticeHandler) return on >= 30 && on % 16 < 2 ? kCross : kIdle;
  return licence_walk(g_gate.saved ? kToHome : kToTheSave);
}

// ---- The championship: its four events won, the ending ----

constexpr uint32_t kRacePrizeScreen = 0x80091a50;

// The career page shown, as the HD pages read it: its name and links and
// the link under the game's cursor. False while its items are not all read.
bool career_page(FeTaPage& page) { return resident_is("tamenu") && fe_ta_page(page) && page.current >= 0; }
int link_named(const FeTaPage& page, const std::string& name) {
  for (size_t i = 0; i < page.links.size(); ++i)
    if (page.links[i].name == name) return int(i);
  return -1;
}

// The presses that take the game's cursor to the link named `want` on the
// career page shown and confirm it: once the page has stood 30 frames and
// the pointer rests, every 30 frames for two frames the d-pad from the link
// under the cursor towards the wanted one (along the larger of the two
// distances between their areas' centres), and on it the confirm.
Pad towards(const std::string& want) {
  if (g_screens.on_screen() < 30 || lw(kPointerGlide) != 0 || g_screens.on_screen() % 30 >= 2) return kIdle;
  FeTaPage page;
  if (!career_page(page)) return kIdle;
  const int target = link_named(page, want);
  if (target < 0) return kIdle;
  if (target == page.current) return kCross;
  const FeTaLink &a = page.links[size_t(page.current)], &b = page.links[size_t(target)];
  const float dx = (b.x0 + b.x1 - a.x0 - a.x1) / 2, dy = (b.y0 + b.y1 - a.y0 - a.y1) / 2;
  if (std::abs(dy) >= std::abs(dx)) return dy > 0 ? kDown : kUp;
  return dx > 0 ? kRight : kLeft;
}

// The way to event e's entry, by the page shown: MY HOME's GO RACE, the race
// menu's TA LEAGUE, the league's event page, the event page's entry link;
// from a licence test's list (where the licences' last leg left the
// career), its EXIT to the licence centre and the centre's MY HOME.
std::string stem_of(const std::string& name) { return name.substr(0, name.find('.')); }
std::string way_to_the_event(const std::string& page, uint32_t e) {
  for (const char* list : whole_game::kLicenceListPages)
    if (page == list) return whole_game::kLicenceCentrePage;
  if (page == whole_game::kLicenceCentrePage) return whole_game::kHomePage;
  if (page == whole_game::kHomePage) return whole_game::kRaceMenuPage;
  if (page == stem_of(whole_game::kRaceMenuPage)) return whole_game::kLeaguePage;
  if (page == stem_of(whole_game::kLeaguePage)) return whole_game::kEventPages[e];
  if (page == stem_of(whole_game::kEventPages[e])) return whole_game::kEventLinks[e];
  return {};
}

// What the event's run saw in tamenu and tamain.
struct EventSeen {
  std::vector<std::string> pages;  // the career pages shown, by name, in turn
  bool racing = false, mid = false, finished = false;
  uint32_t length = 0;
  int32_t qualifying_place = -1, start_slot = -1, place = -1;
  uint64_t prize_since = 0, after_race_since = 0;
  // The frame the game's cursor came to the event page's entry link, and
  // whether that page was pictured.
  uint64_t on_entry_since = 0;
  bool entry_pictured = false;
  // Each computer car's heading at the go and how far it turned from it
  // (the shorter way round) until the player's finish.
  uint32_t grid_heading[kRaceCars] = {};
  int32_t turned[kRaceCars] = {};
};
EventSeen g_event;

// tamenu's pages pictured by what they are: the race menu and the league's
// list 30 frames after each came, the event's page once it has stood 30
// frames and the game's cursor has been on its entry link for 10 (the
// cursor comes to a new page where it was on the page before).
void watch_the_way(uint32_t e) {
  watch_tamenu();
  FeTaPage page;
  if (!career_page(page)) return;
  if (g_event.pages.empty() || g_event.pages.back() != page.name) g_event.pages.push_back(page.name);
  const uint64_t now = game_run::log().frames;
  if (page.name == stem_of(whole_game::kEventPages[e])) {
    const bool on_entry = page.links[size_t(page.current)].name == whole_game::kEventLinks[e];
    if (!on_entry) g_event.on_entry_since = 0;
    if (on_entry && g_event.on_entry_since == 0) g_event.on_entry_since = now;
    if (on_entry && !g_event.entry_pictured && g_screens.on_screen() >= 30 && now >= g_event.on_entry_since + 10) {
      g_event.entry_pictured = true;
      game_run::capture("event_page");
    }
  }
  if (g_screens.on_screen() != 30) return;
  if (page.name == stem_of(whole_game::kRaceMenuPage)) game_run::capture("race_menu");
  if (page.name == stem_of(whole_game::kLeaguePage)) game_run::capture("league");
}
// The title page confirmed as it comes; on the race pages the way to the
// event's entry.
Pad to_the_event(uint32_t e) {
  if (!resident_is("tamenu")) return kIdle;
  const game_run::TamenuScreen& s = g_screens.now;
  if (s.handler == kFirstHandler && s.page == kPageTitle) {
    const uint64_t t = g_screens.on_screen() % 60;
    return t >= 45 && t < 49 ? kCross : kIdle;
  }
  FeTaPage page;
  if (!career_page(page)) return kIdle;
  const std::string want = way_to_the_event(page.name, e);
  return want.empty() ? kIdle : towards(want);
}

// The event in tamain: the qualifying's place as the prize money reads it,
// in the race (six cars, race type 1) the player's start slot, the go, the
// middle of the lap, the player's finishing place; the prize screen and the
// after-race menu pictured once they have stood.
void watch_the_event(uint64_t) {
  EventSeen& s = g_event;
  if (!resident_is("tamain")) return;
  constexpr uint32_t kRaceTypeQualifying = 0, kRaceTypeRace = 1, kPlayerPlace = 0x800b6402;
  if (tamain_screen::standing(kRacePrizeScreen)) {
    if (s.prize_since == 0) s.prize_since = game_run::log().frames;
    if (game_run::log().frames == s.prize_since + 40 && s.finished) game_run::capture("event_prize");
  }
  if (tamain_screen::standing(arcade_disc::kAfterRaceScreen)) {
    if (s.after_race_since == 0) s.after_race_since = game_run::log().frames;
    if (game_run::log().frames == s.after_race_since + 20) game_run::capture("event_after_race");
  }
  if (lbu(kModeCarCount) == 1 && lbu(kRaceVariant) == kRaceTypeQualifying) s.qualifying_place = lb(kPlayerPlace);
  if (lbu(kModeCarCount) != 6 || lbu(kRaceVariant) != kRaceTypeRace) return;
  if (s.start_slot < 0) s.start_slot = lb(kPlayerStartSlots);
  const uint32_t player = car_record(0) + kCarObject;
  if (!s.racing && racing()) {
    s.racing = true;
    s.prize_since = 0;
    s.length = uint32_t(course_maths::course_length());
    game_run::capture("event_race_go");
    for (uint32_t n = 1; n < kRaceCars; ++n) s.grid_heading[n] = lhu(car_record(n) + kCarHeading);
  }
  if (s.racing && !s.finished)
    for (uint32_t n = 1; n < kRaceCars; ++n) {
      const int32_t d = int32_t((lhu(car_record(n) + kCarHeading) - s.grid_heading[n]) & 0xFFF);
      s.turned[n] = std::max(s.turned[n], std::min(d, 4096 - d));
    }
  if (s.racing && !s.mid && live_race() && int16_t(lhu(player + kObjLapCounter)) == 1 &&
      lw(player + kObjCourseProgress) > s.length / 2) {
    s.mid = true;
    game_run::capture("event_race_mid_lap");
  }
  if (s.racing && !s.finished && live_race() && lw(car_record(0) + kCarFinishTime) != 0xFFFFFFFFu) {
    s.finished = true;
    s.place = lb(kPlayerPlace);
    game_run::capture("event_race_finish");
  }
}

class Chain : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    // The legs of each mode have the same names: the pictures are named
    // by the suite too.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    game_run::pictures_as(raster_picture_dir() + "/whole_game_" + test->test_suite_name() + "_" + test->name() + "_");
    g_arcade = ArcadeSeen{};
    g_hd = HdPages{};
    g_screens = game_run::TamenuScreens{};
    g_bought_at = 0;
    g_back = Back{};
    g_licence = LicenceSeen{};
    g_licence_pictures = LicencePictures{};
    g_gate = Gate{};
    g_event = EventSeen{};
    career_walk::start();
    std::error_code ec;
    std::filesystem::create_directories("saves", ec);
  }
  void TearDown() override {
    GameDiscTest::TearDown();
    mc_init(kCardPath);  // the run time's own card again for the tests after
  }
  // The stages' lines to stages_<suite>_<test>.txt: the modes' legs share
  // their folder and their names.
  static void write_log() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    game_run::write_stages(std::string("stages_") + test->test_suite_name() + "_" + test->name() + ".txt");
  }

  // The chain's first leg from power-on on a blank card.
  void power_on(int mode) {
    std::error_code ec;
    std::filesystem::remove(card_file(mode), ec);
    for (int leg = 1; leg <= kLegs; ++leg) std::filesystem::remove(state_file(mode, leg), ec);
    ASSERT_TRUE(game_run::begin(TA_GAME_DISC "/disc.cue", mode)) << "the built disc did not open";
    mc_init(card_file(mode));
    const char* why = game_run::power_on();
    ASSERT_EQ(why, nullptr) << why;
  }
  // A later leg from the state the one before it left (or, after a leg that
  // ended on a page, the state of the leg `from`).
  void resume(int mode, int leg, int from = 0) {
    std::string why;
    const std::string state = state_file(mode, from ? from : leg - 1);
    ASSERT_TRUE(game_run::resume(TA_GAME_DISC "/disc.cue", state, card_file(mode), why)) << why;
    ASSERT_EQ(game_run::mode(), mode);
  }
  void save(int mode, int leg) {
    std::string why;
    ASSERT_TRUE(game_run::save_state(state_file(mode, leg), why)) << why;
  }
  void expect_resident_sequence(const std::vector<std::string>& want) {
    std::vector<std::string> got;
    for (const game_run::Switch& s : game_run::log().switches) got.push_back(s.resident);
    EXPECT_EQ(got, want);
  }
  // The HD screens: in enhanced mode each named stage carries the HD
  // chrome (or the HUD's dial); in the preservation modes the HD front end
  // and the HD HUD drew nothing.
  void expect_hd(int mode, std::initializer_list<const char*> chrome, std::initializer_list<const char*> dial) {
    EXPECT_GT(game_run::drawn().composed, 0u);
    if (mode == 0) {
      EXPECT_GT(game_run::drawn().front_end, 0u) << "the HD front end never drew";
      for (const std::string& f : whole_game_hd::stage_faults(chrome, dial)) ADD_FAILURE() << f;
    } else {
      EXPECT_EQ(game_run::drawn().front_end, 0u) << "the HD front end drew in " << mode_name(mode);
      EXPECT_EQ(game_run::drawn().hud, 0u) << "the HD HUD drew in " << mode_name(mode);
    }
  }
  // The HD licence pages where their layouts place them: the centre's
  // three columns, the list's eight cards with the game's cursor lit.
  static void expect_licence_pages() {
    const LicencePictures& p = g_licence_pictures;
    const int lit = p.list_cursor >= 0 && p.list_cursor < int(whole_game::kLicenceTestsAClass) ? p.list_cursor : -1;
    for (const game_run::Stage& st : game_run::stages()) {
      std::string f;
      if (st.name == "licence_centre") f = whole_game_hd::licence_centre_fault(st.frame);
      if (st.name == "licence_list") f = whole_game_hd::licence_list_fault(st.frame, p.list_class, lit);
      if (!f.empty()) ADD_FAILURE() << st.name << ": " << f;
    }
  }
  // The career's save on the card, as the card screens wrote it.
  static std::vector<uint8_t> career_on_the_card() {
    mc_flush();
    std::vector<uint8_t> save;
    EXPECT_TRUE(mc_host_read(kTaSaveName, save));
    if (save.size() < 512u + kCareerSize) {
      ADD_FAILURE() << "no whole career on the card";
      save.assign(512 + kCareerSize, 0);
    }
    return save;
  }

  // Leg 1: power-on to the arcade's race, its results and the switch back
  // into the arcade executable.
  void arcade(int mode) {
    ASSERT_NO_FATAL_FAILURE(power_on(mode));
    ASSERT_TRUE(leg_to_switch()) << "boot came back from its entry";
    ASSERT_EQ(game_run::resident(), "taos");
    arcade_run::Choice choice;
    choice.course = arcade_disc::kRaceCourseCursor;
    choice.manual = false;
    choice.original_game = mode;
    arcade_run::PressScript script(arcade_run::arcade_choice(choice));
    ASSERT_TRUE(leg_to_switch([&script](uint64_t) { return script.step(); })) << "taos at " << script.next_what();
    ASSERT_EQ(script.made(), script.count()) << "taos switched before " << script.next_what();
    ASSERT_EQ(game_run::resident(), "tamain");
    game_run::on_frame(watch_arcade);
    ASSERT_TRUE(leg_to_switch(arcade_pad, 50000)) << "tamain came back from its entry";
    game_run::on_frame(nullptr);
    write_log();
    expect_resident_sequence({"taos", "tamain", "taos"});
    ASSERT_TRUE(g_arcade.finished) << "the player never finished the race";
    EXPECT_GE(g_arcade.place, 0);
    EXPECT_LT(g_arcade.place, int32_t(kRaceCars));
    // The results, the record name entry (the course's records empty), the
    // after-race menu, each once and in turn.
    for (uint32_t s : {kLapTimeScreen, kNameEntryScreen, kEmScreenA})
      EXPECT_NE(std::find(g_arcade.screens.begin(), g_arcade.screens.end(), s), g_arcade.screens.end())
          << "screen " << std::hex << s;
    expect_pictures();
    expect_hd(mode, {"arcade_menu", "maker_screen", "car_screen", "course_screen", "arcade_results"},
              {"arcade_race_start", "arcade_race_mid_lap"});
    if (mode == 0)
      for (const std::string& f : whole_game_hd::arcade_stage_faults(true)) ADD_FAILURE() << f;
    save(mode, 1);
  }

  // Leg 2: the title again, a new career saved on the card, the first
  // licence test passed, back into the career.
  void career_and_licence(int mode) {
    ASSERT_NO_FATAL_FAILURE(resume(mode, 2));
    ASSERT_EQ(game_run::resident(), "taos");
    ASSERT_TRUE(leg_to_switch(back_to_the_title_then_the_career, 4000)) << "taos came back from its entry";
    ASSERT_EQ(game_run::resident(), "tamenu");
    EXPECT_NE(g_back.menu_stood, 0u) << "the arcade executable did not come back on its arcade menu";
    // The career's presses (game_run::career_to_the_licence_test) made 34
    // frames into each screen and every 40 frames after, so that each
    // screen stands for its picture first.
    // On the licence pages, the walk to the first list's first test.
    ASSERT_TRUE(leg_to_switch([](uint64_t) {
      watch_tamenu();
      if (resident_is("tamenu") && g_screens.now.handler == kFirstHandler && licence_page(g_screens.now.page))
        return licence_walk(0);
      if (!resident_is("tamenu") || g_screens.on_screen() % 40 < 34 || g_screens.on_screen() % 40 >= 38) return kIdle;
      return game_run::career_to_the_licence_test(0);
    })) << "tamenu came back from its entry";
    ASSERT_EQ(game_run::resident(), "tamain");
    // A new career (10,000 credits, day 1) saved on the card.
    {
      const std::vector<uint8_t> save = career_on_the_card();
      auto saved_word = [&save](uint32_t at) {
        return save[512 + at] | save[512 + at + 1] << 8 | save[512 + at + 2] << 16 | uint32_t(save[512 + at + 3]) << 24;
      };
      EXPECT_EQ(saved_word(kCareerMoney), 10000u);
      EXPECT_EQ(save[512 + kCareerCarCount], 0u) << "a new career has no car";
    }
    game_run::on_frame(watch_licence);
    ASSERT_TRUE(leg_to_switch(licence_pad, 8000)) << "tamain came back from its entry";
    game_run::on_frame(nullptr);
    ASSERT_EQ(game_run::resident(), "tamenu");
    ASSERT_TRUE(g_licence.panel_taken) << "the drive never reached its result panel";
    // The test the career asked for (class 1's first, "L1A"), whatever
    // the arcade's race left in the record; passed inside its 120 s: the
    // first award.
    EXPECT_EQ(g_licence.cls, 0u) << "the licence class the race executable ran";
    EXPECT_EQ(g_licence.test, 0u) << "the licence test the race executable ran";
    EXPECT_EQ(g_licence.outcome, 1) << "not passed";
    EXPECT_EQ(g_licence.state, kLicPassed);
    EXPECT_GT(g_licence.time, 10000u);
    EXPECT_LT(g_licence.time, 120000u);
    EXPECT_EQ(g_licence.award, 1u);
    // Passed: the first award in the career's licence bytes, handed on and
    // on the card through the autosave; a day gone, no money paid.
    EXPECT_EQ(parked_byte(kHandoverGroups), 1u) << "the first licence test not passed";
    EXPECT_EQ(parked_word(kHandoverMoney), 10000u);
    EXPECT_EQ(parked_word(kHandoverDay), 2u);
    // On the card: enhanced, the autosave's write of the career after the
    // test; in the preservation modes, with no autosave, the career as the
    // card screens saved it before the test (the next leg saves it again).
    const std::vector<uint8_t> card = career_on_the_card();
    EXPECT_EQ(card[512 - kHandoverCareer + kHandoverGroups], mode == 0 ? 1u : 0u) << "the card after the test";
    write_log();
    expect_resident_sequence({"taos", "tamain", "taos", "tamenu", "tamain", "tamenu"});
    expect_pictures();
    expect_hd(mode, {"career_page", "licence_result_panel", "licence_post_test"}, {"licence_mid_lap"});
    if (mode == 0) {
      for (const char* name : {whole_game::kHomePage, "SAVE", whole_game::kLoadSavePage})
        EXPECT_TRUE(g_hd.drawn.count(name)) << "no HD page drawn over " << name;
      for (const std::string& f : whole_game_hd::named_stage_faults(
               "saved", [](const game_run::Stage& st) { return whole_game_hd::load_save_fault(st, 0); }))
        ADD_FAILURE() << f;
      for (const std::string& f : whole_game_hd::named_stage_faults("card_save", [](const game_run::Stage& st) {
             return whole_game_hd::card_dialog_fault(st, whole_game_hd::kSaveSlotDialog, 0);
           }))
        ADD_FAILURE() << f;
    }
    save(mode, 2);
  }

  // Leg 3: back in the career with the licence: the dealer's car bought,
  // the card saved, the next test entered.
  void dealer(int mode) {
    ASSERT_NO_FATAL_FAILURE(resume(mode, 3));
    ASSERT_EQ(game_run::resident(), "tamenu");
    ASSERT_TRUE(leg_to_switch([](uint64_t f) {
      watch_tamenu();
      return dealer_then_the_next_test(f);
    }, 6000)) << "tamenu came back from its entry";
    ASSERT_EQ(game_run::resident(), "tamain");
    ASSERT_NE(g_bought_at, 0u) << "no car bought";
    // From the first list, where the first test left the career, through
    // the centre to MY HOME; the dealer's walk from there; from the page the
    // card screens leave to, the centre and the first list again.
    {
      using game_run::TamenuScreen;
      const TamenuScreen list = {whole_game::kLicenceListId, kFirstHandler},
                         centre = {whole_game::kLicenceCentreId, kFirstHandler};
      const std::vector<TamenuScreen> want_head = {list, centre};
      std::vector<TamenuScreen> want = want_head;
      const std::vector<TamenuScreen>& walk = career_walk::dealer_walk_screens();
      want.insert(want.end(), walk.begin() + 1, walk.end());
      EXPECT_EQ(g_screens.screens, want);
    }
    // The car bought with the career's money, 10,000 credits less the
    // catalogue's 6,500; the licence kept; all of it on the card.
    EXPECT_EQ(parked_word(kHandoverMoney), 10000u - whole_game::kDealerCarPrice / 100);
    EXPECT_EQ(parked_half(kHandoverCarCount), 1u);
    EXPECT_EQ(parked_word(kHandoverCarWords), whole_game::kDealerCarPrice) << "the price paid";
    EXPECT_EQ(parked_byte(kHandoverGroups), 1u) << "the licence test's pass kept";
    const std::vector<uint8_t> card = career_on_the_card();
    EXPECT_EQ(card[512 + kCareerMoney] | card[512 + kCareerMoney + 1] << 8, 3500);
    EXPECT_EQ(card[512 + kCareerCarCount], 1u);
    EXPECT_EQ(card[512 + kCareerGarage + kGarageParts] & kGarageCarNumberMask, 1u) << "catalogue car 0, saved form";
    EXPECT_EQ(card[512 - kHandoverCareer + kHandoverGroups], 1u);
    write_log();
    expect_resident_sequence({"taos", "tamain", "taos", "tamenu", "tamain", "tamenu", "tamain"});
    expect_pictures();
    expect_hd(mode, {"career_page", "dealer", "dealer_car", "dealer_after", "card_save"}, {});
    if (mode == 0) {
      for (const char* name : {whole_game::kHomePage, whole_game::kDealerPage, whole_game::kDealerCarPage, "SAVE",
                               whole_game::kLoadSavePage})
        EXPECT_TRUE(g_hd.drawn.count(name)) << "no HD page drawn over " << name;
      for (const std::string& f :
           whole_game_hd::dealer_walk_faults("Synthetic Coupe", whole_game::kDealerCarPrice / 100, 10000))
        ADD_FAILURE() << f;
      for (const std::string& f : whole_game_hd::named_stage_faults("card_save", [](const game_run::Stage& st) {
             return whole_game_hd::card_dialog_fault(st, whole_game_hd::kSaveSlotDialog, 0);
           }))
        ADD_FAILURE() << f;
    }
    save(mode, 3);
  }

  // A licence leg: tests `first` to `end` - 1 in turn (test t of class c
  // counted 8 c + t), each entered from its list (the leg's first already
  // entered when the leg before ended in the race executable), driven and
  // passed: the class and test the career asked for, an award, the award in
  // the career's licence bytes, a day an attempt (no test failed on the
  // way). Back on the list each time.
  void licences(int mode, int leg, uint32_t first, uint32_t end) {
    ASSERT_NO_FATAL_FAILURE(resume(mode, leg));
    g_bought_at = 1;  // the car bought legs before: no picture of it
    const size_t before = game_run::log().switches.size();
    const std::string started = game_run::resident();
    for (uint32_t n = first; n < end; ++n) {
      if (game_run::resident() == "tamenu") {
        ASSERT_TRUE(leg_to_switch([n](uint64_t) {
          watch_tamenu();
          return licence_walk(n);
        }, 3000)) << "tamenu came back from its entry, walking to test " << n;
        ASSERT_EQ(game_run::resident(), "tamain") << "test " << n;
      }
      g_licence = LicenceSeen{};
      g_licence.pictures = false;
      game_run::on_frame(watch_licence);
      ASSERT_TRUE(leg_to_switch(licence_pad, 8000)) << "tamain came back from its entry, test " << n;
      game_run::on_frame(nullptr);
      ASSERT_EQ(game_run::resident(), "tamenu");
      ASSERT_TRUE(g_licence.panel_taken) << "test " << n << ": the drive never reached its result panel";
      EXPECT_EQ(g_licence.cls, class_of(n)) << "the licence class the race executable ran, test " << n;
      EXPECT_EQ(g_licence.test, test_of(n)) << "the licence test the race executable ran, test " << n;
      EXPECT_EQ(g_licence.outcome, 1) << "test " << n << " not passed";
      EXPECT_EQ(g_licence.state, kLicPassed) << "test " << n;
      EXPECT_GE(g_licence.award, 1u) << "test " << n;
      EXPECT_EQ(parked_byte(kHandoverGroups + n), g_licence.award) << "test " << n << "'s award kept";
      // Day 1 the career's first; the n + 1st attempt leaves day n + 2.
      EXPECT_EQ(parked_word(kHandoverDay), n + 2) << "a day an attempt, test " << n;
      // A new screen list for the career's next start.
      g_screens = game_run::TamenuScreens{};
    }
    // Every test up to the leg's last passed; a class whose eighth test is
    // passed is a licence held.
    for (uint32_t n = 0; n < end; ++n) EXPECT_NE(parked_byte(kHandoverGroups + n), 0u) << "test " << n;
    if (test_of(end - 1) == whole_game::kLicenceTestsAClass - 1) {
      EXPECT_NE(parked_byte(kHandoverGroups + end - 1), 0u) << "licence " << class_of(end - 1) + 1 << " not held";
    }
    EXPECT_EQ(parked_word(kHandoverMoney), 10000u - whole_game::kDealerCarPrice / 100) << "no money paid";
    // The leg's switches between the two executables, in turn.
    const std::vector<game_run::Switch>& sw = game_run::log().switches;
    std::string want = started == "tamenu" ? "tamain" : "tamenu";
    for (size_t k = before; k < sw.size(); ++k) {
      EXPECT_EQ(sw[k].resident, want) << "switch " << k;
      want = want == "tamenu" ? "tamain" : "tamenu";
    }
    EXPECT_EQ(sw.back().resident, "tamenu");
    write_log();
    expect_pictures();
    // The centre comes between two classes' lists only.
    expect_hd(mode, {"licence_list"}, {});
    EXPECT_EQ(g_licence_pictures.centre, first > 0 && test_of(first) == 0) << "the licence centre shown";
    if (mode == 0) {
      expect_licence_pages();
      if (g_licence_pictures.centre) {
        for (const std::string& f : whole_game_hd::stage_faults({"licence_centre"}, {})) ADD_FAILURE() << f;
        EXPECT_TRUE(g_hd.drawn.count(whole_game::kLicenceCentrePage)) << "no HD page drawn over the licence centre";
      }
      EXPECT_TRUE(g_hd.drawn.count(whole_game::kLicenceListPages[class_of(end - 1)])) << "no HD page drawn over the list";
    }
    save(mode, leg);
  }

  // The last licence leg's end: the three licences held, the career saved
  // on the card from the licence centre, back through the centre to MY
  // HOME, whose link to the championship's last event the game's rule
  // refuses while the first three events are not won: the refusal's notice
  // (code 16) over MY HOME, no race asked for; the notice confirmed, MY
  // HOME again, where the championship's legs go on.
  void licences_held(int mode, int leg) {
    ASSERT_NO_FATAL_FAILURE(resume(mode, leg));
    ASSERT_EQ(game_run::resident(), "tamenu");
    g_bought_at = 1;  // the car bought legs before: no picture of it
    g_gate = Gate{};
    game_run::on_frame([](uint64_t) {
      if (g_gate.noticed && g_screens.now.page == whole_game::kCareerPageId && g_screens.now.handler == kFirstHandler &&
          g_screens.on_screen() == 30)
        game_run::stop_leg();
      if (g_screens.now.page == kNoticePageId && g_screens.on_screen() == 20) {
        EXPECT_EQ(lbu(kNoticeKind), 16u) << "the first three events not won";
        EXPECT_EQ(lhu(kNoticeReturn), whole_game::kCareerPageId);
        game_run::capture("championship_gate");
      }
    });
    ASSERT_EQ(game_run::leg([](uint64_t f) {
      watch_tamenu();
      return save_then_the_last_event(f);
    }, 4000), game_run::Leg::kStopped) << "the walk did not come back to MY HOME after the notice";
    game_run::on_frame(nullptr);
    EXPECT_TRUE(g_gate.saved) << "the card screens never came";
    EXPECT_TRUE(g_gate.noticed) << "no notice came";
    // No event asked for: the request still the last licence test's (mode
    // 4), not an event's (mode 3).
    EXPECT_EQ(lbu(kTamenuHandover + kHandoverRaceMode + 1), 4u) << "the race request's mode";
    // The three licences held in the career and on the card, every test's
    // award with them; the car kept; 24 attempts, a day each.
    const std::vector<uint8_t> card = career_on_the_card();
    for (uint32_t n = 0; n < kLicenceTests; ++n) {
      EXPECT_NE(lbu(kTamenuCareer + kCareerLicences + n), 0u) << "test " << n;
      EXPECT_EQ(card[512 + kCareerLicences + n], lbu(kTamenuCareer + kCareerLicences + n)) << "test " << n << " on the card";
    }
    for (uint32_t c = 0; c < whole_game::kLicenceClasses; ++c)
      EXPECT_NE(card[512 + kCareerLicences + kCareerLicenceBytes * c + kCareerLicenceFinal], 0u)
          << "licence " << c + 1 << " not held on the card";
    EXPECT_EQ(card[512 + kCareerCarCount], 1u);
    EXPECT_EQ(card[512 + kCareerDay], 1u + kLicenceTests) << "a day an attempt";
    EXPECT_EQ(lw(kTamenuCareer + kCareerMoney), 10000u - whole_game::kDealerCarPrice / 100);
    write_log();
    expect_pictures();
    expect_hd(mode, {"licence_centre"}, {});
    if (mode == 0) expect_licence_pages();
  }

  // The championship's event e: from the career entered at the switch
  // before it (its three licences held, the events before it won, a car in
  // use), its title page, MY HOME, the race pages (GO RACE, TA LEAGUE, the
  // event's page) and the event's entry, by the game's entry rule; in the
  // race executable the practice's pit visit, the qualifying lap, the race
  // of six cars won, its results and prize, the event's bonus; then the
  // career again, or, the last event won after the first three, the ending.
  void championship_event(int mode, int leg, uint32_t e, int from = 0) {
    ASSERT_NO_FATAL_FAILURE(resume(mode, leg, from));
    ASSERT_EQ(game_run::resident(), "tamenu");
    const size_t switches = game_run::log().switches.size();
    for (uint32_t c = 0; c < kCareerLicenceClasses; ++c)
      ASSERT_NE(parked_byte(kHandoverGroups + kCareerLicenceBytes * c + kCareerLicenceFinal), 0u)
          << "licence " << c + 1 << " not held";
    for (uint32_t k = 0; k < whole_game::kChampionshipEvents; ++k)
      ASSERT_EQ(parked_byte(kHandoverByteTable + k), k < e ? 1u : 0u) << "the best place of event " << k;
    ASSERT_NE(parked_half(kHandoverCar), 0xFFFFu) << "no car in use";
    const uint32_t money = parked_word(kHandoverMoney), day = parked_word(kHandoverDay);
    g_bought_at = 1;  // the car was bought legs before: no picture of its purchase

    ASSERT_TRUE(leg_to_switch([e](uint64_t) {
      watch_the_way(e);
      return to_the_event(e);
    }, 3000)) << "tamenu came back from its entry";
    ASSERT_EQ(game_run::resident(), "tamain");
    // The first event from the last licence test's list; the others from
    // the title page the career opens on after an event.
    std::vector<std::string> way = {whole_game::kHomePage, stem_of(whole_game::kRaceMenuPage),
                                    stem_of(whole_game::kLeaguePage), stem_of(whole_game::kEventPages[e])};
    if (e == 0)
      way.insert(way.begin(), {whole_game::kLicenceListPages[whole_game::kLicenceClasses - 1],
                               whole_game::kLicenceCentrePage});
    else
      way.insert(way.begin(), "TITLE");
    EXPECT_EQ(g_event.pages, way);
    // The request: the career's (kind 2), an event (race kind 3), event e;
    // the result code an event's.
    EXPECT_EQ(parked_byte(kHandoverRaceMode), 2u);
    EXPECT_EQ(parked_byte(kHandoverRaceKind), 3u);
    EXPECT_EQ(parked_byte(kHandoverLicence), e);
    EXPECT_EQ(parked_half(kHandoverResumeCode), 7u);
    // The request of an event (its cars filed) counts a day.
    EXPECT_EQ(parked_word(kHandoverDay), day + 1);

    game_run::on_frame(watch_the_event);
    ASSERT_TRUE(leg_to_switch(career_walk::through_the_event, 20000)) << "tamain came back from its entry";
    game_run::on_frame(nullptr);
    ASSERT_TRUE(g_event.finished) << "the player never finished the race";
    ASSERT_EQ(g_event.place, 0) << "the race was not won";
    // The lone qualifying lap beats the times the event draws for the field:
    // pole, the race from slot 0.
    EXPECT_EQ(g_event.qualifying_place, 0);
    EXPECT_EQ(g_event.start_slot, 0);
    // The computer cars drive the oval: each turns through its corners (its
    // sections meet at 45 degrees) by more than a quarter of a turn before
    // the player's finish.
    for (uint32_t n = 1; n < kRaceCars; ++n) EXPECT_GT(g_event.turned[n], 1024) << "computer car " << n;
    const bool last = e == whole_game::kChampionshipEvent;
    ASSERT_EQ(game_run::resident(), last ? "taend" : "tamenu");
    // The event's money: the pole's prize, the winner's, the event's bonus;
    // beside the request's day, a day for each pass of the event's race loop
    // (its one race, and the pass that finds none left); the best place 1 (place + 1) beside the
    // events won before; the last one's request kind (non-zero) asks taend
    // for the credits.
    const uint32_t* prizes = arcade_disc::kEventPrizes[e];
    EXPECT_EQ(parked_word(kHandoverMoney), money + prizes[0] + prizes[1] + prizes[7]);
    EXPECT_EQ(parked_word(kHandoverDay), day + 3);
    for (uint32_t k = 0; k < whole_game::kChampionshipEvents; ++k)
      EXPECT_EQ(parked_byte(kHandoverByteTable + k), k <= e ? 1u : 0u) << "the best place of event " << k;
    if (last) {
      EXPECT_EQ(parked_byte(kTaendHandoverCredits), 2u);
    }
    EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(game_run::parked().data(), kHandoverCheck));
    std::vector<std::string> got;
    for (size_t k = switches; k < game_run::log().switches.size(); ++k)
      got.push_back(game_run::log().switches[k].resident);
    EXPECT_EQ(got, (std::vector<std::string>{"tamain", last ? "taend" : "tamenu"}));
    write_log();
    expect_pictures();
    expect_hd(mode, {"race_menu", "league", "event_page"}, {"event_race_mid_lap"});
    if (mode == 0) {
      for (const std::string& name : {std::string(whole_game::kHomePage), stem_of(whole_game::kRaceMenuPage),
                                      stem_of(whole_game::kLeaguePage), stem_of(whole_game::kEventPages[e])})
        EXPECT_TRUE(g_hd.drawn.count(name)) << "no HD page drawn over " << name;
      // The race menu and the league's list with the rail, the game's cursor
      // on none of its buttons; the event's page with its ENTRY block lit.
      for (const game_run::Stage& st : game_run::stages()) {
        std::string f;
        if (st.name == "race_menu" || st.name == "league") f = whole_game_hd::rail_fault(st.frame, -1);
        if (st.name == "event_page") f = whole_game_hd::event_page_fault(st.frame);
        if (!f.empty()) ADD_FAILURE() << st.name << ": " << f;
      }
    }
    save(mode, leg);
  }

  // The ending: taend's credits over the movie, then the career executable
  // with the record as it came; the game on from there: its title page, MY
  // HOME, the career saved on the card through the card screens.
  void ending(int mode, int leg) {
    ASSERT_NO_FATAL_FAILURE(resume(mode, leg));
    ASSERT_EQ(game_run::resident(), "taend");
    const uint32_t money = parked_word(kHandoverMoney), day = parked_word(kHandoverDay);
    const uint64_t ending = game_run::log().frames;
    game_run::on_frame([](uint64_t f) {
      if (f == 400) game_run::capture("credits");
    });
    ASSERT_TRUE(leg_to_switch(nullptr, 3000)) << "taend came back from its entry";
    game_run::on_frame(nullptr);
    ASSERT_EQ(game_run::resident(), "tamenu");
    EXPECT_GT(game_run::log().frames - ending, 600u) << "the credits' roll of 300 frames and more, two blanks each";
    EXPECT_EQ(parked_word(kHandoverMoney), money);
    EXPECT_EQ(parked_word(kHandoverDay), day);
    EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(game_run::parked().data(), kHandoverCheck));

    g_bought_at = 1;  // the car was bought legs before: no picture of its purchase
    game_run::on_frame([](uint64_t) {
      if (g_screens.now.page == kPageIdCardLeft && g_screens.on_screen() == 40) game_run::stop_leg();
    });
    ASSERT_EQ(game_run::leg([](uint64_t) {
      watch_tamenu();
      return save_from_home();
    }, 3000), game_run::Leg::kStopped) << "the card screens never left to their page";
    game_run::on_frame(nullptr);
    // The championship won on the card: the four best places, the money.
    const std::vector<uint8_t> card = career_on_the_card();
    for (uint32_t k = 0; k < whole_game::kChampionshipEvents; ++k)
      EXPECT_EQ(card[512 + kCareerFlags + k], 1u) << "the best place of event " << k << " on the card";
    EXPECT_EQ(card[512 + kCareerMoney] | card[512 + kCareerMoney + 1] << 8 | card[512 + kCareerMoney + 2] << 16,
              int(money));
    write_log();
    expect_pictures();
    expect_hd(mode, {"card_save"}, {});
  }
  // The title page confirmed as it comes; MY HOME's link to the card
  // screens; the save page's slot confirmed, the overwrite question
  // answered yes.
  static Pad save_from_home() {
    if (!resident_is("tamenu")) return kIdle;
    const game_run::TamenuScreen& s = g_screens.now;
    const uint64_t t = g_screens.on_screen() % 60;
    if (s.handler == kCardHandler) {
      if (t < 30 || t >= 34) return kIdle;
      constexpr uint32_t kOverwrite = 2;
      return lhu(kCardPage) == kOverwrite && lhu(kCardCursor) == 1 ? kLeft : kCross;
    }
    if (s.handler == kFirstHandler && s.page == whole_game::kCareerPageId) return towards("SAVE");
    return t >= 45 && t < 49 ? kCross : kIdle;
  }
};

using WholeGameChain = Chain;
using WholeGameChainPreservation = Chain;
using WholeGameChainPreservationPlus = Chain;

// The legs in order: each needs the state file the one before it wrote.
// The licence tests four a leg, each leg well inside the time a test entry
// may take.
TEST_F(WholeGameChain, Leg1PowerOnTheArcadeRaceItsResultsAndBack) { arcade(0); }
TEST_F(WholeGameChain, Leg2ANewCareerSavedAndItsFirstLicencePassed) { career_and_licence(0); }
TEST_F(WholeGameChain, Leg3ACarBoughtAtTheDealerAndTheCardSaved) { dealer(0); }
TEST_F(WholeGameChain, Leg4TheFirstLicencesSecondToFourthTests) { licences(0, 4, 1, 4); }
TEST_F(WholeGameChain, Leg5TheFirstLicencesLastFourTests) { licences(0, 5, 4, 8); }
TEST_F(WholeGameChain, Leg6TheSecondLicencesFirstFourTests) { licences(0, 6, 8, 12); }
TEST_F(WholeGameChain, Leg7TheSecondLicencesLastFourTests) { licences(0, 7, 12, 16); }
TEST_F(WholeGameChain, Leg8TheThirdLicencesFirstFourTests) { licences(0, 8, 16, 20); }
TEST_F(WholeGameChain, Leg9TheThirdLicencesLastFourTests) { licences(0, 9, 20, 24); }
TEST_F(WholeGameChain, Leg10TheLicencesSavedAndTheChampionshipsGate) { licences_held(0, 10); }
TEST_F(WholeGameChain, Leg11TheSundayCupWon) { championship_event(0, 11, 0, 9); }
TEST_F(WholeGameChain, Leg12TheClubmanCupWon) { championship_event(0, 12, 1); }
TEST_F(WholeGameChain, Leg13TheTorviAncalaCupWon) { championship_event(0, 13, 2); }
TEST_F(WholeGameChain, Leg14TheWorldCupWonAndTheSwitchIntoTheEnding) { championship_event(0, 14, 3); }
TEST_F(WholeGameChain, Leg15TheCreditsThenTheCareerSavedOnTheCard) { ending(0, 15); }

TEST_F(WholeGameChainPreservation, Leg1PowerOnTheArcadeRaceItsResultsAndBack) { arcade(1); }
TEST_F(WholeGameChainPreservation, Leg2ANewCareerSavedAndItsFirstLicencePassed) { career_and_licence(1); }
TEST_F(WholeGameChainPreservation, Leg3ACarBoughtAtTheDealerAndTheCardSaved) { dealer(1); }
TEST_F(WholeGameChainPreservation, Leg4TheFirstLicencesSecondToFourthTests) { licences(1, 4, 1, 4); }
TEST_F(WholeGameChainPreservation, Leg5TheFirstLicencesLastFourTests) { licences(1, 5, 4, 8); }
TEST_F(WholeGameChainPreservation, Leg6TheSecondLicencesFirstFourTests) { licences(1, 6, 8, 12); }
TEST_F(WholeGameChainPreservation, Leg7TheSecondLicencesLastFourTests) { licences(1, 7, 12, 16); }
TEST_F(WholeGameChainPreservation, Leg8TheThirdLicencesFirstFourTests) { licences(1, 8, 16, 20); }
TEST_F(WholeGameChainPreservation, Leg9TheThirdLicencesLastFourTests) { licences(1, 9, 20, 24); }
TEST_F(WholeGameChainPreservation, Leg10TheLicencesSavedAndTheChampionshipsGate) { licences_held(1, 10); }
TEST_F(WholeGameChainPreservation, Leg11TheSundayCupWon) { championship_event(1, 11, 0, 9); }
TEST_F(WholeGameChainPreservation, Leg12TheClubmanCupWon) { championship_event(1, 12, 1); }
TEST_F(WholeGameChainPreservation, Leg13TheTorviAncalaCupWon) { championship_event(1, 13, 2); }
TEST_F(WholeGameChainPreservation, Leg14TheWorldCupWonAndTheSwitchIntoTheEnding) { championship_event(1, 14, 3); }
TEST_F(WholeGameChainPreservation, Leg15TheCreditsThenTheCareerSavedOnTheCard) { ending(1, 15); }

TEST_F(WholeGameChainPreservationPlus, Leg1PowerOnTheArcadeRaceItsResultsAndBack) { arcade(2); }

}  // namespace
