// Cells and tables of the race executable's parts module: the categories
// of the change-parts screens, the availability mask of each, the name
// lists of their rows' parts, and the countdown of its handlers. The car,
// owned-parts and car-data cells are the parts data's (kTamainPartsLib).
#pragma once

#include <cstdint>

// Parts categories k = 0 to 3.
constexpr uint32_t kPartCategories = 4;
constexpr uint32_t kPartMasks = 0x800bea9c;          // byte k: bit i set, row i's section offers a part for the car
constexpr uint32_t kPartCategoryRows = 0x80093638;   // byte k: the category's row count
constexpr uint32_t kPartCategoryTable = 0x80093608;  // word k: its PartsRow array
constexpr uint32_t kPartCategoryNames = 0x80093618;  // word k: a word per row, the row's PartNameList
constexpr uint32_t kPartCategorySections = 0x80093628;  // word k: a byte per row, the row's section

// PartNameList: 8-byte entries, the text's address at +4. Entry 0 names a
// section with parts for the car but none fitted; entry g + 1 the part of
// name index g.
constexpr uint32_t kPartNameSize = 8;
constexpr uint32_t kPartNameText = 4;

// The text of a row whose section has no part for the car.
constexpr uint32_t kNoPartText = 0x8008de1c;

// The countdown handlers' flag (byte) and countdown (16 bits).
constexpr uint32_t kPartsCountdownFlag = 0x800beaa0;
constexpr uint32_t kPartsCountdown = 0x800b53fc;
