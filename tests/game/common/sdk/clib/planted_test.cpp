// Routines planted by the kit while an executable of the game is resident.
#include "planted_test.routines.h"
#include "tests/game/common/lib_kit.h"

#include <gtest/gtest-spi.h>

namespace {

void answer_seven(CPU* cpu) { cpu->v0() = 7; }

TEST_F(LibTest, PlantedCaseAddressInsideAResidentRoutineIsReached) {
  // Inside tamain's text, where its table lists no routine: a jump table's
  // case, or a callback the test supplies.
  plant(0x8007bc94, answer_seven);
  EXPECT_EQ(guest_call_at(0x8007bc94).v0, 7u);
}

TEST_F(LibTest, ARoutineTheResidentExecutableListsCannotBePlantedOver) {
  EXPECT_NONFATAL_FAILURE(plant(0x8007bc90, answer_seven), "tamain's routine there");
  EXPECT_EQ(dispatch_lookup(0x8007bc90, nullptr), &tamain_8007bc90);
}

}  // namespace
