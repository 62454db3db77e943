// The car-to-car contact tables. Each car i keeps five slots k for the other
// cars in index order (k = j for j < i, j - 1 for j > i). The corner pass
// puts every other car's four body corners into car i's body frame, in one
// of two banks: ContactBank names this frame's, the other holds the last
// frame's, so the crossing pass can follow each corner over the frame. The
// crossing pass leaves per (i, k) the time, corner and side of the first
// crossing into car i's box; the race start resets all of them.
#pragma once

#include "game/tamain/car_object.h"
#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kContactBank = 0x800bf570;      // s32 0 or 1: the bank of this frame
constexpr uint32_t kPairCornerTable = 0x800bf5c0;  // 2 banks x 6 cars x 5 slots x 4 corners x 8 bytes
constexpr uint32_t kPairCornerFlags = 0x800bfd40;  // the same a byte: nonzero, the entry is valid
constexpr uint32_t kPairHitTime = 0x800bfe30;      // 6 x 5 x s16 4.12 of the frame, 4,096 none
constexpr uint32_t kPairHitCorner = 0x800bf580;    // 6 x 5 bytes: the other car's corner, 0xff none
constexpr uint32_t kPairHitSide = 0x800bf5a0;      // 6 x 5 bytes: car i's side crossed, 0xff none

constexpr uint32_t kPairBanks = 2, kPairCars = 6, kPairSlots = 5, kPairCorners = 4;
constexpr uint32_t kPairs = kPairCars * kPairSlots;
constexpr uint32_t kPairCornerEntry = 8;  // s32 lateral at +0, s32 longitudinal at +4
constexpr uint32_t kPairFlagBankBytes = kPairs * kPairCorners;
constexpr int32_t kNoPairHitTime = 4096;
constexpr uint32_t kNoPairHit = 0xff;

// Corner c of car i's slot k in bank b, counted over both tables.
constexpr uint32_t pair_corner_index(uint32_t bank, uint32_t car, uint32_t slot, uint32_t corner) {
  return ((bank * kPairCars + car) * kPairSlots + slot) * kPairCorners + corner;
}
constexpr uint32_t pair_corner_entry(uint32_t bank, uint32_t car, uint32_t slot, uint32_t corner) {
  return kPairCornerTable + kPairCornerEntry * pair_corner_index(bank, car, slot, corner);
}
constexpr uint32_t pair_corner_flag(uint32_t bank, uint32_t car, uint32_t slot, uint32_t corner) {
  return kPairCornerFlags + pair_corner_index(bank, car, slot, corner);
}
// The pair (i, k) of the crossing results.
constexpr uint32_t pair_index(uint32_t car, uint32_t slot) { return kPairSlots * car + slot; }
// Car j's slot in car i's rows.
constexpr uint32_t pair_slot(uint32_t i, uint32_t j) { return j < i ? j : j - 1; }

// Whether car object `car` takes part in car-to-car contact: not set apart
// by the race start and not in the AI's mode that leaves it.
inline bool takes_part_in_contact(uint32_t car) {
  return lbu(car + kObjContactOff) == 0 && lbu(car + kObjDriveMode) != kDriveModeApart;
}

static_assert(pair_corner_entry(1, 0, 0, 0) == kPairCornerTable + 960);
static_assert(pair_corner_flag(1, 5, 4, 3) + 1 == kPairCornerFlags + 2 * kPairFlagBankBytes);
