// RaceEntry: one car of a race's list (76 bytes), as the model loader and the
// car drawing read and fill it.
#pragma once

#include <cstdint>

constexpr uint32_t kRaceEntrySize = 76;
constexpr uint32_t kEntryModel = 0;      // int16 model (car) number
constexpr uint32_t kEntryVariant = 2;    // byte colour variant
constexpr uint32_t kEntryClutSlot = 4;   // uint16 position in the list, then its colour-table slot
constexpr uint32_t kEntryPageSlot = 6;   // uint16 model place, then its texture-page slot
constexpr uint32_t kEntryModelFile = 8;  // address of the model's relocated ModelFile
constexpr uint32_t kEntryCarData = 12;   // 64 bytes from the model's picture file
