// Fixture for tamain's card library: tamain resident, its card cells by
// name, its data planted as synthetic (plausible, not the disc's) tables,
// and taos's card cells, whose copies share the bodies, filled with a
// pattern every test must leave as it found it.
#pragma once

#include "tests/game/common/lib_kit.h"

#include <filesystem>
#include <string>

namespace tmcard {

// CardStatus and the cells beside it.
constexpr uint32_t kFlags = 0x800b1a6c, kEvents = 0x800b1a70;
constexpr uint32_t kChannel = 0x800b1ad4, kState = 0x800b1ad6, kResult = 0x800b1ad8;
constexpr uint32_t kLoaded = 0x800b1ada, kLastFlags = 0x800b1adc;
constexpr uint32_t kFile = 0x800b5604, kDescriptors = 0x800c0a90, kIdleCell = 0x800c0ab0;
constexpr uint32_t kDevName = 0x800b6118, kDevKept = 0x800b6110;
constexpr uint32_t kDriverWord = 0x800b3928;

// The executable's data: the device path's format, the status step's
// handler table, the format start's name, the listing's pattern.
constexpr uint32_t kPathFormat = 0x8008e398, kStepTable = 0x8008e3a8;
constexpr uint32_t kFormatName = 0x8008e3d4, kListPattern = 0x8008e3d8;
// The status step's three handlers.
constexpr uint32_t kStepHigh = 0x8007abc8, kStepLow = 0x8007abd0, kStepIdle = 0x8007abe4;
// The first card event handler; handler k lies 32 x k bytes on.
constexpr uint32_t kHandler0 = 0x8007a464;
// The library's directory routine, which the first-file routine installs.
constexpr uint32_t kDirRoutine = 0x8008b1bc;

// The status step's table as the game's data would plausibly hold it: a
// card check in states 0, 4, 5 and 7 (erase and format answer inside their
// call), the file transfers on the second group, the rest on the first.
void plant_step_table();
void plant_step_table(const uint32_t (&handlers)[11]);

// The event table: rows 0-3 under the software class, 4-7 under the
// hardware class, each four with the specs of completion (0x0004), error
// (0x8000), no card (0x0100) and new card (0x2000); row k's handler is k.
void plant_event_table();

// tamain's card library started as the game starts it, over a fresh card
// folder cards/<folder> of the run's (its slot-1 image card1.mcd, or a
// folder of that name where no image can be written): the interrupt
// manager, the card service, its file system and its eight events, on the
// synthetic tables above. A test's idle routine and stand-ins go in place
// first. Gives the folder.
std::filesystem::path start_card_service(const std::string& folder, bool card_is_a_folder = false);

}  // namespace tmcard

class TamainCardTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The console as main hands it over (the run time's low RAM and a blank
  // card in slot 1), before the rest of SetUp.
  virtual bool as_main() const { return false; }
};
