// PartChoiceSlot: what choosing an item of the part chooser fits (8 bytes
// a slot, slot k for item k), as the offer builder leaves it.
#pragma once

#include <cstdint>

constexpr uint32_t kPartChoiceSlots = 0x800b5354;  // the chooser's twelve slots
constexpr uint32_t kPartChoiceSlotSize = 8;
constexpr uint32_t kPartChoiceMax = 12;
constexpr uint32_t kPartChoiceRecord = 0;  // uint16: the 1-based record fitted, 0 none
constexpr uint32_t kPartChoiceText = 4;    // word: a text address
