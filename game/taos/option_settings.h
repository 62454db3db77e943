// OptionSettings: the arcade options block inside the hand-over record (so
// it travels between executables and into the card save), reached through
// the options cell. The controllers' blocks are in controller_setup.h.
#pragma once

#include "game/taos/taos_data.h"

#include <cstdint>

// The block lies in taos's hand-over record from the camera word on; the
// options menu points the cell at it.
constexpr uint32_t kTaosOptionSettings = kTaosHandover + kHandoverCamera;

constexpr uint32_t kOptionSettingsCell = 0x80079364;
constexpr uint32_t kOptThreeValue = 0;   // signed 16-bit: a value of the three-value table
constexpr uint32_t kOptPage1Row2 = 4, kOptPage1Row0 = 5, kOptPage1Row1 = 6;
constexpr uint32_t kOptPage0Row5 = 14;
constexpr uint32_t kOptVolumeA = 15, kOptVolumeB = 16;  // steps of 16
constexpr uint32_t kOptPage0Row0 = 19, kOptPage0Row2 = 21, kOptPage0Row1 = 28;
constexpr uint32_t kOptPage0Row0Copy = 30, kOptPage0Row2Copy = 33, kOptPage0Row1Copy = 40;
constexpr uint32_t kOptSetup1 = 42, kOptSetup2 = 83;
