// The race preset in use (32 bytes of the race executable's data, the
// preset the race parameter set-up copies in for the race): its first eight
// bytes are two tables of four percentages by drive layout that scale the
// axle factors of a computer driver's car, front then rear.
#pragma once

#include <cstdint>

constexpr uint32_t kRacePreset = 0x80093c94;
constexpr uint32_t kPresetGripFront = kRacePreset + 0;
constexpr uint32_t kPresetGripRear = kRacePreset + 4;

// ---------------------------------------------------------------------------
// The race parameter set-up: the copy of the race parameter block
// (kRaceParameters, game/tamain/race_cells.h) the mode's initialisation
// saves, the game's presets and the class rules of the career's preset
// choice (all executable data but the saved copy).
constexpr uint32_t kSavedRaceParameters = 0x800bc190;
constexpr uint32_t kRacePresetBytes = 32;
constexpr uint32_t kDefaultPreset = 0x8008f3b4;
constexpr uint32_t kPresets = 0x8008fc5c;  // preset p at + 32 p
constexpr uint32_t kParamTwoPlayer = 6;    // byte of the parameter block: a two-player race's setting
constexpr uint32_t kParamOptionA = 55;     // bytes: 1 when the hand-over's option byte is 0
constexpr uint32_t kParamOptionB = 66;

// The preset's bytes the race-wide set-up reads, from kRacePreset.
constexpr uint32_t kPresetProfileScale = 8;    // 4 bytes: m, percent, a drive kind's profile
constexpr uint32_t kPresetProfileBrake = 12;   // 4 bytes: n, percent
constexpr uint32_t kPresetDefaultFactor = 16;  // percent of the race time factor
constexpr uint32_t kPresetProfileMode = 17;    // 0 m scales the corner speed, else offsets it
constexpr uint32_t kPresetStartPace = 18;      // 1: every car's pace_adjust starts at 4,096
constexpr uint32_t kPresetRamp2 = 19;          // 3 bytes: percentage, start, full distance in tens
constexpr uint32_t kPresetRamp3 = 22;          // 3 bytes, as ramp 2
constexpr uint32_t kPresetWheelCurve = 25;     // 7 bytes W0 .. W6
constexpr uint32_t kPresetWheelCurveBytes = 7;
