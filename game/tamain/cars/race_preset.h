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
// The race parameter set-up: the race parameter block before the preset,
// the copy the mode's initialisation saves, the game's presets and the
// class rules of the career's preset choice (all executable data but the
// saved copy).

constexpr uint32_t kRaceParameters = 0x80093c4c;
constexpr uint32_t kRaceParameterBytes = 69;
constexpr uint32_t kSavedRaceParameters = 0x800bc190;
constexpr uint32_t kRacePresetBytes = 32;
constexpr uint32_t kDefaultPreset = 0x8008f3b4;
constexpr uint32_t kPresets = 0x8008fc5c;  // preset p at + 32 p
constexpr uint32_t kParamTwoPlayer = 6;    // byte of the parameter block: a two-player race's setting
constexpr uint32_t kParamOptionA = 55;     // bytes: 1 when the hand-over's option byte is 0
constexpr uint32_t kParamOptionB = 66;
