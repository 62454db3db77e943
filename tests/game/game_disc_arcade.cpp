/*
 * Plays the arcade menus by scripted pad presses that wait on menu state in guest memory.
 * arcade_choice turns a Choice into an ordered list of presses, each with its own condition, and
 * PressScript hands out one pad report a call. to_race feeds those reports to the run and returns
 * a message for the first stage that goes wrong. The conditions read taos's own addresses, so the
 * script starts only once the boot leg has ended with taos resident.
 */
#include "tests/game/game_disc_arcade.h"

#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/course_choice.h"
#include "game/taos/showroom.h"
#include "game/taos/taos_data.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>

namespace arcade_run {

namespace {

using arcade_disc::kArcadeList;
using arcade_disc::kArcadeMenu;

constexpr uint32_t kMakerList = 0x8004e204;
// The title's frames left without a press: 1,800 as it starts, counting down.
constexpr uint32_t kTitleIdleLeft = 0x8004dad0, kTitleIdleFrames = 1800;

// The stack holds 4-byte screen addresses and its top index is a signed byte: 2 reads the word at
// +8, 0xFF the word just before the stack.
uint32_t top_screen() {
  return lw(kTaosMenuWork + kMenuStack + 4 * uint32_t(int8_t(lbu(kTaosMenuWork + kMenuTop))));
}
// Being on top is not enough: the menu must also be taking input and not be sliding, or a press
// could be lost.
bool live_on(uint32_t screen) {
  return top_screen() == screen && lbu(kTaosMenuWork + kMenuInputLive) != 0 &&
         lbu(kTaosMenuWork + kMenuSlide) == kSlideNone;
}
// Sign-extends, so a stored 0xFF compares as -1, not 255.
int32_t sbyte_at(uint32_t a) { return int8_t(lbu(a)); }
bool car_shown(uint32_t car) {
  return lbu(kShowMakerData) == 2 && lbu(kShowCarShown) == car && lbu(kShowState) == kShownState;
}

}  // namespace

// The report's button bytes are active low, low byte first: kCross (0x4000) gives 0xFF, 0xBF, and
// no buttons give 0xFF, 0xFF.
game_run::Pad pad_of(uint16_t buttons) {
  return {{0x00, 0x41, uint8_t(~buttons & 0xFF), uint8_t(~(buttons >> 8) & 0xFF)}};
}

std::vector<Press> arcade_choice(uint32_t mode) { return arcade_choice(Choice{mode}); }

std::vector<Press> arcade_choice(const Choice& choice) {
  const uint32_t mode = choice.mode;
  // The title's press waits until the countdown is below 1,790, so over ten frames have run; zero
  // is refused too.
  std::vector<Press> p = {
      {"title: item 0", [] { return lw(kTitleIdleLeft) > 0 && lw(kTitleIdleLeft) < kTitleIdleFrames - 10; }, kCross,
       "taos_title"},
  };
  // The arcade menu's cursor starts on mode 0.
  for (uint32_t m = 0; m < mode; ++m)
    p.push_back({"arcade menu: down",
                 [m] { return live_on(kArcadeMenu) && sbyte_at(kArcadeList + kGenCursor) == int32_t(m); }, kDown,
                 m == 0 ? "arcade_menu" : nullptr});
  // Mode 1 gives one down at cursor 0, then the cross at cursor 1. Mode 0 has no down, so this
  // press takes the menu's picture instead.
  p.push_back({"arcade menu: the mode",
               [mode] { return live_on(kArcadeMenu) && sbyte_at(kArcadeList + kGenCursor) == int32_t(mode); },
               kCross, mode == 0 ? "arcade_menu" : nullptr});
  if (mode == 0)
    p.push_back({"difficulty screen: item 1", [] { return live_on(arcade_disc::kDifficultyScreen); }, kCross,
                 "difficulty_screen"});
  // Most entries wait for the value the press before them brings about, so a press that was not
  // taken stalls the script there instead of choosing something else.
  const std::vector<Press> rest = {
      {"maker screen: down", [] { return live_on(kMakerScreen); }, kDown, "maker_screen"},
      {"maker screen: down", [] { return live_on(kMakerScreen) && sbyte_at(kMakerList + kGenCursor) == 1; }, kDown},
      {"maker screen: maker 2", [] { return live_on(kMakerScreen) && sbyte_at(kMakerList + kGenCursor) == 2; }, kCross},
      {"car screen: car 1", [] { return live_on(kCarScreen) && sbyte_at(kShowPhase) == kPhaseCar; }, kRight},
      {"car screen: colour up",
       [] { return live_on(kCarScreen) && car_shown(kCar) && lbu(kCarList + kSelFlash) == 0; }, kUp, "car_screen"},
      {"car screen: car and colour", [] { return sbyte_at(kShowColour) == int32_t(kColour); }, kCross},
      {"car screen: style right",
       [] { return sbyte_at(kShowPhase) == kPhaseStyle && sbyte_at(kStyleChoice + kChoiceCounter) == 0; }, kRight},
      {"car screen: style", [] { return sbyte_at(kStyleChoice + kChoiceSide) == 1; }, kCross},
  };
  p.insert(p.end(), rest.begin(), rest.end());
  if (choice.manual) {
    p.push_back({"car screen: gearbox right",
                 [] { return sbyte_at(kShowPhase) == kPhaseGearbox && sbyte_at(kGearboxChoice + kChoiceCounter) == 0; },
                 kRight});
    p.push_back({"car screen: gearbox", [] { return sbyte_at(kGearboxChoice + kChoiceSide) == 1; }, kCross});
  } else {
    // The left side is already selected when the gearbox phase opens, so one cross is enough; side
    // 0 is still checked first.
    p.push_back({"car screen: gearbox left",
                 [] { return sbyte_at(kShowPhase) == kPhaseGearbox && sbyte_at(kGearboxChoice + kChoiceCounter) == 0 &&
                             sbyte_at(kGearboxChoice + kChoiceSide) == 0; },
                 kCross});
  }
  // The course screen's cursor starts on course 0.
  const bool standard = choice.course == kCourse;
  for (uint32_t c = 0; c < choice.course; ++c)
    p.push_back({"course screen: right",
                 [c] {
                   // The first right needs only a live screen; later ones wait for the cursor to
                   // reach c and its flash to end.
                   return live_on(kCourseScreen) &&
                          (c == 0 || (sbyte_at(kCourses.list + kSelCursor) == int32_t(c) &&
                                      lbu(kCourses.list + kSelFlash) == 0));
                 },
                 kRight, c == 0 ? "course_screen" : nullptr});
  // Copied for the lambda to capture by value: the conditions run after this function has
  // returned, when `choice` may be gone.
  const uint32_t course = choice.course;
  p.push_back({standard ? "course screen: course 2" : "course screen: the course",
               [course] {
                 return live_on(kCourseScreen) && sbyte_at(kCourses.list + kSelCursor) == int32_t(course) &&
                        lbu(kCourses.list + kSelFlash) == 0;
               },
               kCross, standard ? "course_two" : "course_chosen"});
  return p;
}

// A press made on call 1 is reported on calls 1 and 2 and released on call 3; the next condition
// is tried on call 7 at the earliest.
game_run::Pad PressScript::step() {
  if (hold_ > 0) {
    if (--hold_ == 0) held_ = 0, rest_ = 3;
  } else if (rest_ > 0) {
    --rest_;
  } else if (next_ < presses_.size() && presses_[next_].when()) {
    const Press& p = presses_[next_++];
    // Taken before the button reaches the pad, so the picture shows the screen as the press found
    // it.
    if (p.picture) game_run::capture(p.picture);
    held_ = p.buttons;
    hold_ = 2;
  }
  return pad_of(held_);
}

const char* PressScript::next_what() const {
  // Once every press is made the index stays on the last one, so a message can still name it.
  return presses_.empty() ? "" : presses_[std::min(next_, presses_.size() - 1)].what;
}

void PressScript::then(std::vector<Press> more) { presses_.insert(presses_.end(), more.begin(), more.end()); }

std::string to_race(const game_run::Bytes& image, const std::string& dir, uint32_t mode) {
  return to_race(image, dir, Choice{mode});
}

std::string to_race(const game_run::Bytes& image, const std::string& dir, const Choice& choice) {
  if (!game_run::begin(image, dir, choice.original_game)) return "the disc did not open";
  if (const char* why = game_run::power_on()) return why;
  if (game_run::leg(nullptr, 3000) != game_run::Leg::kSwitched || game_run::resident() != "taos")
    return "boot did not switch into taos";
  PressScript script(arcade_choice(choice));
  // The script is captured by reference, so its count of presses made can be read after the leg.
  const game_run::Leg taos = game_run::leg([&script](uint64_t) { return script.step(); }, 3000);
  if (taos != game_run::Leg::kSwitched) return std::string("taos stopped before ") + script.next_what();
  // A switch alone does not prove the choice: taos could leave with presses still waiting.
  if (script.made() != script.count()) return std::string("taos switched before ") + script.next_what();
  if (game_run::resident() != "tamain") return "taos switched into " + game_run::resident();
  return {};
}

}  // namespace arcade_run
