// Test kit of the race executable: tamain resident with the data of its
// executable image that the race code reads, built at the addresses the code
// reads them from. Everything here is synthetic and plausible, not the
// disc's. Each race area adds its builders in a block of its own.
#pragma once

#include "tests/game/lib_kit.h"
#include "tests/game/math_kit.h"

#include <cstdint>

namespace tamain_kit {

// ---------------------------------------------------------------------------
// Start-up, mode dispatch, car loading and race initialisation.

// The file names of the executable's data.
inline constexpr const char* kArcadeExeName = "\\TAOS.EXE";
inline constexpr const char* kCareerExeName = "\\TAMENU.EXE";
inline constexpr const char* kWinExeName = "\\TAEND.EXE";  // both win files
inline constexpr const char* kResidentName = "\\RES.ARC";
inline constexpr const char* kGameDataName = "\\GAME.DAT";
void plant_file_names();

// The texts of the mode set-up's heap report, and the 20 bytes of the view
// record's defaults (0xB0 + i).
void plant_mode_setup_data();

// The race tables: driver kinds by driving style (kDriverKindOf), the pedal
// curve (16 entries rising from 0 to 4,096), points by race position
// (kPointsOf) and the countdown switch (on).
inline constexpr int16_t kDriverKindOf[4] = {0, 1, 5, 7};
inline constexpr int8_t kPointsOf[6] = {10, 6, 4, 3, 2, 1};
constexpr uint32_t kPedalCurve = 0x8008f3f0;
void plant_race_tables();

// The licence tables: each class's result block (0, 8 and 16 bytes into the
// results), its test count (kTestsOf) and value (kClassValueOf).
inline constexpr uint8_t kTestsOf[3] = {8, 8, 6};
inline constexpr uint32_t kClassValueOf[3] = {1000, 2500, 6000};
void plant_licence_tables();

}  // namespace tamain_kit

// tamain resident with its sine table and the tables above planted.
class TamainTest : public LibTest {
 protected:
  void SetUp() override;
};
