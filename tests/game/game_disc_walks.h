// The career's walks on the whole game's synthetic disc (tests/game/
// game_disc_run.h), free of the test framework, so that the tests and the
// benchmark walk them alike: the pad scripted by the screen tamenu or tamain
// shows, as a player presses it.
//   The dealer walk: from tamenu's title page the career page, its dealer,
//   the catalogue car bought, the card's save and the first licence test.
//   The ending's walk: a career on the card that has won the championship's
//   first three events, its last event entered from the career page and
//   driven through (the pit visits, the qualifying lap, the race, the
//   results and the prize) to the game's own switch into taend.
#pragma once

#include "game/tamenu/program/screens.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_run.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <vector>

namespace game_run {

// The screen tamenu shows: its page id and screen handler.
struct TamenuScreen {
  uint32_t page = 0, handler = 0;
  bool operator==(const TamenuScreen&) const = default;
};
// The screens tamenu showed, noted each frame while it is resident: in
// turn, the one shown now and the frame it came at.
struct TamenuScreens {
  TamenuScreen now;
  uint64_t since = 0;
  std::vector<TamenuScreen> screens;
  void note() {
    if (!resident_is("tamenu")) return;
    const TamenuScreen s = {lhu(kPageId), lw(kScreenRecord + kScreenHandler)};
    if (s.page != 0 && (screens.empty() || !(screens.back() == s))) {
      screens.push_back(s);
      since = log().frames;
    }
    now = s;
  }
  // Frames since the screen shown came.
  uint64_t on_screen() const { return log().frames - since; }
};

}  // namespace game_run

namespace career_walk {

using Bytes = std::vector<uint8_t>;

// A walk's screens forgotten, as a new run starts one.
void start();

// The dealer walk's presses, by the screen shown: every 60 frames on a
// screen, from its 30th, a move where the screen needs one, then the confirm
// (the car view, once the car is bought, is left by triangle). On the career
// page and, once the car is bought, the dealer's, down first: their second
// link. The card screens' overwrite question is answered yes.
game_run::Pad buy_a_car_and_enter_the_licence_test(uint64_t f);
// The screens the dealer walk shows, in turn: the title page, MY HOME, the
// dealer page, the car view over "TOYOTA-NEW-INFO", the notice (its
// "BUY-CONFIRM" and, once bought, "BUY"), the car view again under the id of
// the page it was opened from (triangle leaves it for that page), the
// dealer page again, the card screens and the page they leave to, the
// licence centre it links to and the first licence list.
const std::vector<game_run::TamenuScreen>& dealer_walk_screens();

// The career the ending's walk starts from: well on, with money, one car
// (the disc maker's car 0, in use), every licence held, and `won` of the
// championship's first three events won (each best place stored as
// place + 1); its save as the card screens write it (a title frame of 512
// bytes, then the career state in its saved form with its check value last).
constexpr uint32_t kPlayTime = 36000, kMoney = 250000, kDay = 120;
constexpr uint8_t kVolume = 0x80;
Bytes career_save(uint32_t won);

// The career's presses into the championship's last event: every 60 frames
// on a page, from its 30th, the confirm; on the career page, down at its
// 30th frame and again at its 60th (past the card's and the dealer's links
// to the championship's), the confirm at its 90th. The title page and the
// career page leave the pictures career_title and career_page_championship.
game_run::Pad enter_the_last_event(uint64_t f);

// The race executable's presses through the event: on the pit screen
// (every 12 frames a press of 3 while it stands still and takes input) the
// practice's and the pre-race visit each go on (question A, then B, their
// first sides); the qualifying lap and the race driven as the licence
// drive drives the oval; from each session's end the cross tapped, square
// while a prize is counted in.
game_run::Pad through_the_event(uint64_t f);

}  // namespace career_walk
