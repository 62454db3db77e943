#include "tests/game/game_disc_walks.h"

#include "game/common/cars/garage_car.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/menus/result_screen_work.h"
#include "game/tamain/race_cells.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>

namespace career_walk {

namespace {

using game_run::kCross;
using game_run::kDown;
using game_run::kIdle;
using game_run::Pad;
using Screen = game_run::TamenuScreen;

constexpr Pad kLeft = {{0x00, 0x41, 0x7F, 0xFF}};
constexpr Pad kRight = {{0x00, 0x41, 0xDF, 0xFF}};
constexpr Pad kTriangle = {{0x00, 0x41, 0xFF, 0xEF}};
constexpr Pad kSquare = {{0x00, 0x41, 0xFF, 0x7F}};
constexpr Pad kStart = {{0x00, 0x41, 0xF7, 0xFF}};

game_run::TamenuScreens g_seen;

int32_t car_count() { return int16_t(lhu(kTamenuCareer + kCareerCarCount)); }

void put_word(Bytes& b, uint32_t at, uint32_t v) {
  for (uint32_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

void start() { g_seen = game_run::TamenuScreens{}; }

Pad buy_a_car_and_enter_the_licence_test(uint64_t) {
  constexpr uint32_t kCardPageOverwrite = 2;
  g_seen.note();
  if (!resident_is("tamenu")) return kIdle;
  const uint64_t t = g_seen.on_screen() % 60;
  const Screen& s = g_seen.now;
  const bool bought = car_count() > 0;
  if (s.handler == kCardHandler) {
    if (t < 30 || t >= 34) return kIdle;
    return lhu(kCardPage) == kCardPageOverwrite && lhu(kCardCursor) == 1 ? kLeft : kCross;
  }
  const bool second_link =
      s.handler == kFirstHandler && (s.page == whole_game::kCareerPageId || (s.page == whole_game::kDealerPageId && bought));
  if (second_link && t >= 30 && t < 32) return kDown;
  if (Pad press; game_run::first_licence_test_press(press))
    return (t >= 30 && t < 32) || (t >= 45 && t < 49) ? press : kIdle;
  if (t >= 45 && t < 49) return s.handler == kSpecHandler && bought ? kTriangle : kCross;
  return kIdle;
}

Bytes career_save(uint32_t won) {
  Bytes save(512 + kCareerSize, 0);
  save[0] = 'S', save[1] = 'C';
  Bytes career(kCareerSize, 0);
  put_word(career, kCareerPlayTime, kPlayTime);
  put_word(career, kCareerMoney, kMoney);
  put_word(career, kCareerDay, kDay);
  career[kCareerCar] = 0, career[kCareerCar + 1] = 0;
  career[kCareerCarCount] = 1;
  put_word(career, kCareerPurchases, whole_game::kDealerCarPrice);
  career[kCareerGarage + kGarageParts] = 1;  // catalogue car 0, saved form
  for (uint32_t cls = 0; cls < kCareerLicenceClasses; ++cls)
    career[kCareerLicences + kCareerLicenceBytes * cls + kCareerLicenceFinal] = 3;
  for (uint32_t e = 0; e < won; ++e) career[kCareerFlags + e] = 1;
  career[kCareerMusicVolume] = kVolume;
  career[kCareerEffectsVolume] = kVolume;
  put_word(career, kCareerCheck, save_check_value(career.data(), kCareerCheck));
  std::copy(career.begin(), career.end(), save.begin() + 512);
  return save;
}

const std::vector<game_run::TamenuScreen>& dealer_walk_screens() {
  static const std::vector<game_run::TamenuScreen> walk = {
      {kPageTitle, kFirstHandler},
      {whole_game::kCareerPageId, kFirstHandler},
      {whole_game::kDealerPageId, kFirstHandler},
      {kSpecPageId, kSpecHandler},
      {kNoticePageId, kNoticeHandler},
      {whole_game::kDealerPageId, kSpecHandler},
      {whole_game::kDealerPageId, kFirstHandler},
      {kPageIdCardSave, kFirstHandler},
      {kPageIdCardSave, kCardHandler},
      {kPageIdCardLeft, kFirstHandler},
      {whole_game::kLicenceCentreId, kFirstHandler},
      {whole_game::kLicenceListId, kFirstHandler},
  };
  return walk;
}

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

Pad through_the_event(uint64_t f) {
  if (!resident_is("tamain")) return kIdle;
  namespace ts = tamain_screen;
  if (ts::standing(kBeforeRaceScreen)) {
    if (f % 12 >= 3) return kIdle;
    const uint32_t state = lbu(kPreraceState);
    if (state == kStateList) {
      return uint32_t(lb(arcade_disc::kPitList + kGenCursor)) < arcade_disc::kPitAskA ? kDown : kCross;
    }
    const uint32_t q = state == kStateA ? arcade_disc::kPitQuestionA
                       : state == kStateC ? arcade_disc::kPitQuestionC
                                          : arcade_disc::kPitQuestionB;
    return lb(q + kChoiceCounter) > 0 ? kIdle : lb(q + kChoiceSide) != 0 ? kLeft : kCross;
  }
  // The event's after-race menu: down to going on, then the confirm.
  if (ts::standing(arcade_disc::kAfterRaceScreen)) {
    if (f % 12 >= 3) return kIdle;
    return uint32_t(lb(arcade_disc::kAfterRaceMenu + kGenCursor)) < arcade_disc::kAfterRaceOn ? kDown : kCross;
  }
  // The prize screen's count of the prize into the credits, ended by
  // square (a press of cross only goes on from its prompt).
  constexpr uint32_t kPrizeCountStep = 130;
  if (ts::standing(kPrizeScreen) && lh(kResultWork + kRsPrizeTimer) == int16_t(kPrizeCountStep))
    return f % 12 < 3 ? kSquare : kIdle;
  // The record name entry: the name as offered, Start.
  constexpr uint32_t kNameEntryScreen = 0x80091a14;
  if (ts::standing(kNameEntryScreen)) return f % 12 < 3 ? kStart : kIdle;
  // The choice that closes a result (its first item the replay), the race
  // state whose result step the executable's table makes it: the second
  // item, to go on.
  constexpr uint32_t kResultSteps = 0x8008bb40, kFirstStepState = 6, kStepStates = 7, kChoiceStep = 0x80023210;
  const uint32_t step = uint32_t(int16_t(lhu(kRaceState))) - kFirstStepState;
  if (step < kStepStates && lw(kResultSteps + 4 * step) == kChoiceStep) {
    if (f % 12 >= 3) return kIdle;
    return lh(kChoiceCursor) == 0 ? kRight : kCross;
  }
  // Past the session's end, on the result pages and screens: the cross
  // tapped (the drive holds it for the throttle, and a held button is no
  // new press), which skips a page where the game lets a press skip it
  // and goes on from each screen's prompt.
  if (step <= kStateEndLast - kStateEndFirst) return f % 12 < 3 ? kCross : kIdle;
  return game_run::licence_drive(f);
}

}  // namespace career_walk
