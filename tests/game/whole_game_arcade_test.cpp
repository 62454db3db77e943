// The arcade side of the whole game on its synthetic disc (tests/game/
// game_disc_race.h) through the real run time and devices (tests/game/
// game_disc_run.h): from power-on, boot into taos; taos's start path and
// title, its item 0 into the course-pick branch, the arcade menu, the
// maker, car and course screens chosen with a pad script that waits for
// what each press needs (the cars read from the disc's car archive while
// the car screen runs), then the switch into the race executable with the
// choice in the hand-over record parked in sound RAM. Nothing stands in.
//
// Each stage leaves a PNG of the displayed picture and a line in
// stages_<test>.txt in the test's folder (kept where TA_TEST_DIR names it).
#include "game/common/engine/handover.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/course/course_data.h"
#include "game/taos/course_choice.h"
#include "game/taos/showroom.h"
#include "game/taos/taos_data.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu_kit.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using arcade_disc::kArcadeList;
using arcade_disc::kArcadeMenu;

constexpr uint16_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kCross = 0x4000;
constexpr uint32_t kMakerList = 0x8004e204;
// The race executable's six race entries (game/common/cars/race_entry.h,
// whose names the showroom's header takes too): the first one's car
// number.
constexpr uint32_t kRaceEntries = 0x800b66a0, kRaceEntryCar = 0;
// The title's frames left without a press: 1,800 as it starts, counting down.
constexpr uint32_t kTitleIdleLeft = 0x8004dad0, kTitleIdleFrames = 1800;

// The run's choices: mode 1, maker 2's car 1 in colour 2, the right-hand
// style and gearbox, course 2.
constexpr uint32_t kMode = 1, kMaker = arcade_disc::kMaker, kCar = 1, kColour = 2, kCourse = 2;

game_run::Pad pad_of(uint16_t buttons) {
  return {{0x00, 0x41, uint8_t(~buttons & 0xFF), uint8_t(~(buttons >> 8) & 0xFF)}};
}

uint32_t top_screen() {
  return lw(kTaosMenuWork + kMenuStack + 4 * uint32_t(int8_t(lbu(kTaosMenuWork + kMenuTop))));
}
bool live_on(uint32_t screen) {
  return top_screen() == screen && lbu(kTaosMenuWork + kMenuInputLive) != 0 &&
         lbu(kTaosMenuWork + kMenuSlide) == kSlideNone;
}
int32_t sbyte_at(uint32_t a) { return int8_t(lbu(a)); }
bool car_shown(uint32_t car) {
  return lbu(kShowMakerData) == 2 && lbu(kShowCarShown) == car && lbu(kShowState) == kShownState;
}

// One press: made once `when` holds, held for two frames, then three
// frames of rest; `picture` names the stage whose picture is taken as the
// press is made.
struct Press {
  const char* what;
  std::function<bool()> when;
  uint16_t buttons;
  const char* picture = nullptr;
};

std::vector<Press> arcade_choice() {
  return {
      {"title: item 0", [] { return lw(kTitleIdleLeft) > 0 && lw(kTitleIdleLeft) < kTitleIdleFrames - 10; }, kCross,
       "taos_title"},
      {"arcade menu: down to mode 1", [] { return live_on(kArcadeMenu); }, kDown, "arcade_menu"},
      {"arcade menu: mode 1", [] { return live_on(kArcadeMenu) && sbyte_at(kArcadeList + kGenCursor) == 1; }, kCross},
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
      {"car screen: gearbox right",
       [] { return sbyte_at(kShowPhase) == kPhaseGearbox && sbyte_at(kGearboxChoice + kChoiceCounter) == 0; }, kRight},
      {"car screen: gearbox", [] { return sbyte_at(kGearboxChoice + kChoiceSide) == 1; }, kCross},
      {"course screen: right", [] { return live_on(kCourseScreen); }, kRight, "course_screen"},
      {"course screen: right",
       [] { return live_on(kCourseScreen) && sbyte_at(kCourses.list + kSelCursor) == 1 && lbu(kCourses.list + kSelFlash) == 0; },
       kRight},
      {"course screen: course 2",
       [] { return live_on(kCourseScreen) && sbyte_at(kCourses.list + kSelCursor) == 2 && lbu(kCourses.list + kSelFlash) == 0; },
       kCross, "course_two"},
  };
}

class WholeGameArcade : public game_run::GameDiscTest {
 protected:
  // From power-on to the switch into the race executable with the choice
  // made, on the disc with `bad`.
  void to_race(const arcade_disc::Bad& bad = {}) {
    ASSERT_TRUE(game_run::begin(arcade_disc::disc_image(bad), "whole_game_arcade_disc"));
    ASSERT_EQ(game_run::power_on(), nullptr);
    ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kSwitched) << "boot";
    ASSERT_EQ(game_run::log().switches.back().resident, "taos");
    // taos: the start path, the title once it runs, then the script to the
    // course.
    presses_ = arcade_choice();
    const game_run::Leg taos = game_run::leg([this](uint64_t f) { return step(f); }, 3000);
    write_log();
    ASSERT_EQ(taos, game_run::Leg::kSwitched)
        << "taos stopped before " << presses_[std::min(next_, presses_.size() - 1)].what;
    EXPECT_EQ(next_, presses_.size());
    ASSERT_EQ(game_run::log().switches.size(), 2u);
    ASSERT_EQ(game_run::log().switches.back().resident, "tamain");
  }

  // The pad of the script: the presses in turn.
  game_run::Pad step(uint64_t) {
    if (hold_ > 0) {
      if (--hold_ == 0) held_ = 0, rest_ = 3;
    } else if (rest_ > 0) {
      --rest_;
    } else if (next_ < presses_.size() && presses_[next_].when()) {
      const Press& p = presses_[next_++];
      if (p.picture) game_run::capture(p.picture);
      held_ = p.buttons;
      hold_ = 2;
    }
    return pad_of(held_);
  }

  std::vector<Press> presses_;
  size_t next_ = 0;
  int hold_ = 0, rest_ = 0;
  uint16_t held_ = 0;
};

using game_run::parked_byte;
using game_run::parked_half;
using game_run::parked_word;

// The run time's log so far.
std::string run_log() {
  std::ifstream in("tarecomp.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(WholeGameArcade, TheArcadeChoiceFromTheTitleIsHandedOverToTheRaceExecutable) {
  to_race();
  if (HasFatalFailure()) return;

  // The record: tagged, its check value over its bytes, the arcade choice
  // in the fields the race executable reads, the course and cars as the
  // game data's indices of their names.
  const std::vector<uint8_t> record = game_run::parked();
  EXPECT_EQ(parked_word(kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(record.data(), kHandoverCheck));
  EXPECT_EQ(parked_byte(kHandoverRaceKind), kMode);
  EXPECT_EQ(parked_byte(kHandoverArcadeCourse), arcade_disc::course_index(kCourse));
  EXPECT_EQ(parked_half(kHandoverArcadeCar1), arcade_disc::car_index(kMaker, kCar));
  EXPECT_EQ(parked_byte(kHandoverColour1), kColour);
  EXPECT_EQ(parked_byte(kHandoverStyle1), 1u);
  EXPECT_EQ(parked_byte(kHandoverGearbox1), 1u);

  EXPECT_EQ(run_log().find("break at"), std::string::npos) << "the run time met a break";
  expect_pictures();
}

// The race executable from its entry takes the choice on: its start-up,
// the car data file read and prepared, the course the chosen one, loaded
// from the disc's course archive and parsed, the player's race entry the
// chosen car, whose model is being read from the car archive. The run
// stops there: what follows (the pre-race menus' screens, the opponents'
// list, the race's parameter blocks) the disc does not hold yet.
TEST_F(WholeGameArcade, TheRaceExecutableLoadsTheChosenCourseAndCarFromTheDisc) {
  to_race();
  if (HasFatalFailure()) return;
  static uint64_t loaded_at;
  loaded_at = 0;
  game_run::on_frame([](uint64_t f) {
    if (lw(kLoadedCourse) == arcade_disc::kOvalCourse && lhu(kRaceEntries + kRaceEntryCar) != 0) {
      loaded_at = f;
      game_run::stop_leg();
    }
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped);
  EXPECT_GT(loaded_at, 0u);
  EXPECT_EQ(lhu(kRaceEntries + kRaceEntryCar), arcade_disc::car_index(kMaker, kCar));
  EXPECT_EQ(lw(kLoadedCourse), arcade_disc::course_index(kCourse));
  EXPECT_EQ(run_log().find("break at"), std::string::npos) << "the run time met a break";
}

using WholeGameArcadeDeathTest = WholeGameArcade;

// A car data file whose last section runs past its end: the race
// executable's load of it ends the program naming the file and the section.
TEST_F(WholeGameArcadeDeathTest, ACarDataSectionPastTheFilesEndEndsTheRaceStartNamingIt) {
  arcade_disc::Bad bad;
  bad.car_section_past_end = true;
  to_race(bad);
  if (HasFatalFailure()) return;
  EXPECT_EXIT(game_run::leg(nullptr, 3000), ::testing::ExitedWithCode(1), "CARS.DAT: section 38 lies past its");
}

// The chosen course's file cut in half: its parse ends the program naming
// the course and what runs past the end.
TEST_F(WholeGameArcadeDeathTest, ACourseFileCutInHalfEndsTheRaceStartNamingTheCourse) {
  arcade_disc::Bad bad;
  bad.course_cut_in_half = true;
  to_race(bad);
  if (HasFatalFailure()) return;
  EXPECT_EXIT(game_run::leg(nullptr, 3000), ::testing::ExitedWithCode(1),
              "course 3: a surface grid at .* runs past the end of its file");
}

}  // namespace
