// The 20 part fields of a GarageCarRecord in the order every career routine
// visits them, each with its car-data section and, for the parts value, the
// record size and value offset the code fixes for that section (the part
// number p's value word lies at section + size x p + value). Offset +12 is
// not a part field.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

struct GaragePartField {
  uint16_t field;    // offset in the GarageCarRecord: uint16 part number, 0 none
  uint16_t section;  // 13 + field / 2
  uint16_t size;
  uint16_t value;
};

constexpr GaragePartField kGaragePartFields[] = {
    {34, 30, 32, 8},   // the racing modification first
    {4, 15, 32, 12},  {6, 16, 24, 8},   {8, 17, 28, 12},  {10, 18, 24, 12}, {14, 20, 32, 12},
    {16, 21, 32, 12}, {18, 22, 20, 12}, {20, 23, 68, 12}, {22, 24, 32, 12}, {24, 25, 20, 8},
    {26, 26, 36, 12}, {28, 27, 36, 8},  {30, 28, 32, 12}, {32, 29, 20, 12}, {44, 35, 56, 12},
    {36, 31, 20, 12}, {38, 32, 20, 12}, {40, 33, 72, 12}, {42, 34, 20, 12},
};
constexpr uint32_t kGaragePartFieldCount = sizeof kGaragePartFields / sizeof kGaragePartFields[0];
static_assert(kGaragePartFieldCount == 20);

// The owned-parts marking of a bought car leaves this field's section out.
constexpr uint16_t kUnmarkedPartField = 8;

namespace career_cars {

// Marks part number `part` (from 1; 0 marks nothing) of the car-data section
// as owned: its bit in the section's bit set inside the career state's
// owned-parts area, found through the section offset look-up. A part number
// whose bit would lie outside the area (a damaged garage record) is logged
// and left out.
void mark_owned_part(CPU* cpu, uint32_t section, uint32_t part);

}  // namespace career_cars
