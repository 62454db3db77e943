// Cells of the race executable's data that the car set-up reads and other
// areas fill: the dynamics parameter set-up's air factor, rolling-drag
// factors and rolling-drag curve, and the race preset's grip tables.
#pragma once

#include <cstdint>

constexpr uint32_t kAirFactor = 0x80093dc0;         // s32 4.12: twice the air term of the drag
constexpr uint32_t kRollingDragFactors = 0x80093ea0;  // 8 x s32 4.12, by surface class
constexpr uint32_t kRollingDragCurve = 0x800bf560;  // LongCurve over speed, points in the cells above it

// The race preset in use (32 bytes); its first eight bytes are two tables of
// four percentages by drive layout that scale the axle factors of a
// computer driver's car, front then rear.
constexpr uint32_t kRacePreset = 0x80093c94;
constexpr uint32_t kPresetGripFront = kRacePreset + 0;
constexpr uint32_t kPresetGripRear = kRacePreset + 4;
