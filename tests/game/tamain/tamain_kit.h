// Test kit of the race executable: tamain resident with the data of its
// executable image that the race code reads, built at the addresses the code
// reads them from. Everything here is synthetic and plausible, not the
// disc's. Each race area adds its builders in a block of its own.
#pragma once

#include "tests/game/common/lib_kit.h"
#include "tests/game/common/maths/math_kit.h"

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
// The licence result panel's texts, each an x and a text's address: the
// title "RESULT" at 40, "PRESS A BUTTON" at -8, "Pass" at 120, "Fail" at
// 124, the texts from kResultTexts on, 32 bytes apart.
constexpr uint32_t kResultTexts = 0x80136000;
void plant_result_texts();

// ---------------------------------------------------------------------------
// Controls and pause.

// The default PadSettings of the executable's data (the pad defaults copy
// them in) and its fixed calibrations. The maps share the digital buttons:
// throttle 0x4000, brake 0x2000, 0x0010 from 0x1000, gear up 0x0800, down
// 0x0400, 0x0080 from 0x8000, 0x0100 from 0x0001, 0x0200 from 0x0002; type
// 0x40 steers with the direction buttons, type 0x20 with analogue byte 5,
// types 0x50 and 0x70 with byte 6, their pedals both on byte 5 (throttle
// over 0 ... 127, counted from the top, brake over 128 ... 255).
inline constexpr uint8_t kMap40[9] = {0, 1, 0, 14, 13, 12, 11, 10, 15};
inline constexpr uint8_t kMap20[9] = {0, 1, 16 + 1, 16 + 2, 16 + 3, 12, 11, 10, 15};
inline constexpr uint8_t kMap50[9] = {0, 1, 16 + 2, 16 + 1, 16 + 1, 12, 11, 10, 15};
inline constexpr uint8_t kSteer20[3] = {128, 8, 100}, kThrottle20[2] = {20, 200}, kBrake20[2] = {30, 220};
inline constexpr uint8_t kThrottle50[2] = {0, 127}, kBrake50[2] = {128, 255};
inline constexpr uint8_t kFixedSteer[3] = {128, 16, 112}, kFixedPedal[2] = {0, 255};
// The three default groups of the controller settings (the maps of pad
// types 4, 2 and 5 with their calibrations) at an executable's addresses.
void plant_pad_default_groups(uint32_t group1, uint32_t group2, uint32_t group3);
void plant_pad_defaults();

// The pause menu's data: the default list (codes 1 and 4, room for no more
// before the pause's own cells), a text for each code 0-8 (kPauseTextOf)
// and the actions of codes 1-7 (kPauseActionOf; code 2 the pit, as the
// restart entry needs).
inline constexpr uint8_t kDefaultPauseList[3] = {1, 4, 0};
inline constexpr const char* kPauseTextOf[9] = {"", "Continue", "Pit", "Retire", "Quit",
                                                "Skip", "Option", "Back", "Restart"};
inline constexpr uint32_t kPauseActionOf[7] = {0x8002d100, 0x8002d138, 0x8002d124, 0x8002d110,
                                               0x8002d14c, 0x8002d160, 0x8002d100};
void plant_pause_menu();

}  // namespace tamain_kit

// tamain resident with its sine table and the tables above planted.
class TamainTest : public LibTest {
 protected:
  void SetUp() override;
};
