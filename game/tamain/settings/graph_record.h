// GraphRecord: a performance graph to draw (176 bytes, the caller's): the
// scales of the candidates drawn against it, then the curves and the gearing
// of the car drawn (EngineFigures and GearSpeedTable, game/common/cars/car_perf.h).
#pragma once

#include "game/common/cars/car_perf.h"

#include <cstdint>

constexpr uint32_t kGraphRpmScale = 0;     // int32: the largest top-gear end speed, at least 1
constexpr uint32_t kGraphPowerScale = 4;   // int16: the largest peak power, at least 1
constexpr uint32_t kGraphTorqueScale = 6;  // int16: the largest peak torque in tenths, at least 1
constexpr uint32_t kGraphCurves = 8;       // EngineFigures
constexpr uint32_t kGraphGearing = 116;    // GearSpeedTable
constexpr uint32_t kGraphRecordSize = 176;
static_assert(kGraphCurves + kEngineFiguresSize == kGraphGearing);
static_assert(kGraphGearing + kGearSpeedTableSize == kGraphRecordSize);
