// The part sections the car-settings screens tune: where a GarageCarRecord
// holds the part fitted in each section, the part-section table that names
// each section's menu-state and install routines, and the layouts of the
// part records those routines read. A fitted part p (1-based, 0 none) of
// section s is record p - 1 from the section's first record; the routines
// step by a fixed size per section, never by the section's own size field.
// Bytes are unsigned unless a field says otherwise.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

// Fitted-part offsets (game data): one byte per section, the offset in the
// GarageCarRecord of that section's uint16 fitted-part number.
constexpr uint32_t kFittedPartOffsets = 0x80094201;

// The uint16 field of section s in the car record `car`, and its number.
inline uint32_t fitted_field(uint32_t car, uint32_t s) { return car + lbu(kFittedPartOffsets + s); }
inline uint32_t fitted_part(uint32_t car, uint32_t s) { return lhu(fitted_field(car, s)); }

// PartSectionEntry (12 bytes, game data): ended by the first entry whose
// section is negative.
constexpr uint32_t kPartSectionTable = 0x80092948;
constexpr uint32_t kPartSectionEntrySize = 12;
constexpr uint32_t kPartSectionNumber = 0;    // int16
constexpr uint32_t kPartSectionMenuState = 4;  // word: the section's menu-state routine
constexpr uint32_t kPartSectionInstall = 8;    // word: its install routine

// Section 17: two stepped values, A and B.
constexpr uint32_t kPart17Section = 17, kPart17Size = 28;
constexpr uint32_t kPart17DefaultA = 0, kPart17DefaultB = 1;
constexpr uint32_t kPart17LowA = 2, kPart17HighA = 3, kPart17StepsA = 4;
constexpr uint32_t kPart17LowB = 5, kPart17HighB = 6, kPart17StepsB = 7;

// Section 23, the gearbox: uint16 ratios.
constexpr uint32_t kGearboxSection = 23, kGearboxSize = 68;
constexpr uint32_t kGearboxGears = 0;          // byte: forward gears, at most 7
constexpr uint32_t kGearboxRatios = 2;         // 7 x uint16 defaults
constexpr uint32_t kGearboxFinal = 16;         // uint16 default final ratio
constexpr uint32_t kGearboxRanges = 18;        // 7 x (uint16 lowest, uint16 highest)
constexpr uint32_t kGearboxRangeSize = 4;
constexpr uint32_t kGearboxFinalLow = 46, kGearboxFinalHigh = 48;
constexpr uint32_t kGearboxMaxGears = 7;

// Section 30: two values, A and B, on plain ranges.
constexpr uint32_t kPart30Section = 30, kPart30Size = 32;
constexpr uint32_t kPart30DefaultA = 8, kPart30DefaultB = 9;
constexpr uint32_t kPart30LowA = 10, kPart30HighA = 11, kPart30LowB = 12, kPart30HighB = 13;

// Sections 31 and 32: one stepped value each.
constexpr uint32_t kPart31Section = 31, kPart32Section = 32, kPart31Size = 20;
constexpr uint32_t kPart31Default = 0, kPart31Steps = 1, kPart31Low = 2, kPart31High = 3;

// Section 33: two groups of seven values; values 3 to 6 (from 0) of a group
// move together in steps, each on its own range. Its kind byte (0, 1 or 2,
// read through the part byte routine) says which of its rows open.
constexpr uint32_t kPart33Section = 33, kPart33Size = 72;
constexpr uint32_t kPart33Values = 7, kPart33FirstStepped = 3;
// Group g's (0 or 1) default of value j, its lowest (the highest follows),
// and the step count of its stepped values.
constexpr uint32_t part33_default(uint32_t g, uint32_t j) { return 10 + 7 * g + j; }
constexpr uint32_t part33_low(uint32_t g, uint32_t j) { return 24 + 15 * g + 2 * j; }
constexpr uint32_t part33_steps(uint32_t g) { return 38 + 15 * g; }
static_assert(part33_default(1, 6) == 23 && part33_low(1, 6) == 51 && part33_steps(1) == 53);

// Section 35: one value on a plain range.
constexpr uint32_t kPart35Section = 35, kPart35Size = 56;
constexpr uint32_t kPart35Default = 16, kPart35Low = 23, kPart35High = 24;

// Section 27, whose parts exclude section 35's, and section 34, whose
// choices the offer remaps.
constexpr uint32_t kPart27Section = 27, kPart34Section = 34;
