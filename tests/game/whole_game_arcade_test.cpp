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
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/whole_game_hd_checks.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The race executable's six race entries (game/common/cars/race_entry.h,
// whose names the showroom's header takes too): the first one's car
// number.
constexpr uint32_t kRaceEntries = 0x800b66a0, kRaceEntryCar = 0;

// The run's choices: mode 1, maker 2's car 1 in colour 2, the right-hand
// style and gearbox, course 2.
constexpr uint32_t kMode = 1, kMaker = arcade_disc::kMaker;
using arcade_run::kCar;
using arcade_run::kColour;
using arcade_run::kCourse;

class WholeGameArcade : public game_run::GameDiscTest {
 protected:
  // From power-on to the switch into the race executable with the choice
  // made, on the disc as it is.
  void to_race() {
    const std::string why = arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_arcade_disc", kMode);
    write_log();
    ASSERT_EQ(why, "");
    ASSERT_EQ(game_run::log().switches.size(), 2u);
  }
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

  // With every setting at its default the HD front end stands in for the
  // arcade's menus: each stage's composed frame has the HD screens' header
  // and footer where they belong, and the arcade menu, the maker, car and
  // course screens their cards and marks where their layouts place them.
  for (const std::string& f : whole_game_hd::arcade_stage_faults(false)) ADD_FAILURE() << f;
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

// The death tests' child runs its test again from the top, so the whole run
// to the race start is the statement that is to die, not a lead-in the
// parent runs too. A lead-in that goes wrong says why and returns: the
// child did not die, and the test fails. Nothing before the race
// executable reads the car data file or parses a course, so a message
// matched comes from the race start itself.
class WholeGameArcadeDeathTest : public WholeGameArcade {
 protected:
  void SetUp() override {
    WholeGameArcade::SetUp();
    // Forked, not started afresh: the run time has no thread of its own,
    // so the test program is one thread when the child is made.
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  static void race_start(const arcade_disc::Bad& bad) {
    const std::string why = arcade_run::to_race(arcade_disc::disc_image(bad), "whole_game_arcade_disc", kMode);
    write_log();
    if (!why.empty() || game_run::log().switches.size() != 2 || game_run::resident() != "tamain") {
      std::fprintf(stderr, "the race executable was not reached: %s\n", why.c_str());
      return;
    }
    game_run::leg(nullptr, 3000);
  }
};

// A car data file whose last section runs past its end: the race
// executable's load of it ends the program naming the file and the section.
TEST_F(WholeGameArcadeDeathTest, ACarDataSectionPastTheFilesEndEndsTheRaceStartNamingIt) {
  arcade_disc::Bad bad;
  bad.car_section_past_end = true;
  EXPECT_EXIT(race_start(bad), ::testing::ExitedWithCode(1), "CARS.DAT: section 38 lies past its");
}

// The chosen course's file cut in half: its parse ends the program naming
// the course and what runs past the end. The oval's file is 9,448 bytes;
// its middle (4,724) falls in section 4's mirror mesh (bytes 4,512 to
// 4,740, gen_course.py's layout), the first record the walk finds cut.
TEST_F(WholeGameArcadeDeathTest, ACourseFileCutInHalfEndsTheRaceStartNamingTheCourse) {
  arcade_disc::Bad bad;
  bad.course_cut_in_half = true;
  EXPECT_EXIT(race_start(bad), ::testing::ExitedWithCode(1),
              "course 3: a section mesh at 800d81ac runs past the end of its file");
}

}  // namespace
