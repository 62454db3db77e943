// GraphRecord: a performance graph to draw (176 bytes, the caller's): the
// scales of the candidates drawn against it, then the curves and the gearing
// of the car drawn (EngineFigures and GearSpeedTable, game/common/car_perf.h).
// PartsCompareWork: the change-parts page's comparison of the listed parts.
#pragma once

#include "game/common/car_perf.h"

#include <cstdint>

constexpr uint32_t kGraphRpmScale = 0;     // int32: the largest top-gear end speed, at least 1
constexpr uint32_t kGraphPowerScale = 4;   // int16: the largest peak power, at least 1
constexpr uint32_t kGraphTorqueScale = 6;  // int16: the largest peak torque in tenths, at least 1
constexpr uint32_t kGraphCurves = 8;       // EngineFigures
constexpr uint32_t kGraphGearing = 116;    // GearSpeedTable
constexpr uint32_t kGraphRecordSize = 176;
static_assert(kGraphCurves + kEngineFiguresSize == kGraphGearing);
static_assert(kGraphGearing + kGearSpeedTableSize == kGraphRecordSize);

// PartsCompareWork (1,700 bytes in the race executable's work area): room for
// eight listed parts.
constexpr uint32_t kPartsCompare = 0x801d300c;
constexpr uint32_t kCompareNext = 0;        // int16: the next item to compute, -1 none
constexpr uint32_t kCompareCount = 2;       // int16: the list's items
constexpr uint32_t kCompareFlags = 4;       // byte an item: 1 selectable and still to compute
constexpr uint32_t kCompareGraph = 12;      // GraphRecord: its head the common scale
constexpr uint32_t kCompareCurves = 188;    // EngineFigures an item, 108 bytes apart
constexpr uint32_t kCompareGearing = 1052;  // GearSpeedTable an item, 60 bytes apart
constexpr uint32_t kComparePresentCurves = 1532;
constexpr uint32_t kComparePresentGearing = 1640;
constexpr uint32_t kCompareItems = 8;
constexpr uint32_t kPartsCompareSize = 1700;
static_assert(kCompareFlags + kCompareItems == kCompareGraph);
static_assert(kCompareCurves + kEngineFiguresSize * kCompareItems == kCompareGearing);
static_assert(kCompareGearing + kGearSpeedTableSize * kCompareItems == kComparePresentCurves);
static_assert(kComparePresentGearing + kGearSpeedTableSize == kPartsCompareSize);
