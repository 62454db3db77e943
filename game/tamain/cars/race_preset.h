// The race preset in use (32 bytes of the race executable's data, the
// preset the race parameter set-up copies in for the race): its first eight
// bytes are two tables of four percentages by drive layout that scale the
// axle factors of a computer driver's car, front then rear.
#pragma once

#include <cstdint>

constexpr uint32_t kRacePreset = 0x80093c94;
constexpr uint32_t kPresetGripFront = kRacePreset + 0;
constexpr uint32_t kPresetGripRear = kRacePreset + 4;
