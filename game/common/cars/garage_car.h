// GarageCarRecord: one car the player owns (96 bytes), as the career state
// keeps a hundred of them and the race copies the player's: its installed
// parts, one 16-bit part number per entry of the parameter assembly table,
// its gearing and the player's settings. Offsets are from the record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kGarageCarSize = 96;
constexpr uint32_t kRaceGarageCopies = 0x800bb7c0;  // the race's copies, the player's first

// Part numbers: uint16 i for assembly entry i, 1-based records of the entry's
// section, 0 no part. Word 0 also holds the car: its number in bits 0-11
// (one above its catalogue record's index as saved and raced, 0 an empty
// record; the catalogue index itself in the career's garage while its
// screens run) and the colour in bits 12-15.
constexpr uint32_t kGarageParts = 0;
constexpr uint32_t kGarageCarNumberMask = 0xFFF;
constexpr uint32_t kGarageColourShift = 12;
constexpr uint32_t kGarageVariantPart = 34;  // uint16 non-zero: the car races its variant model
constexpr uint32_t kGarageRetryMark = kGarageVariantPart;  // the retry search takes only a record with it set

// Gearing: the ratios x 1,000 of gear entries 1 to 7, then the final drive.
constexpr uint32_t kGarageGearRatios = 46;
constexpr uint32_t kGarageFinalDrive = 60;
constexpr uint32_t kGarageGearBytes = 16;  // the seven ratios and the final drive

// The player's settings: the boost, then ten settings of two values each,
// the first from +64 and the second 13 bytes on.
constexpr uint32_t kGarageMaxBoost = 63;  // tenths, 0 no boost
constexpr uint32_t kGarageSettings = 64;
constexpr uint32_t kGarageSettingsSecond = 77;

// The settings screens' map of those bytes: the gear count, the ten
// settings by the part section whose part gives them, and the step
// positions (0-based) of the settings that move in steps; each second value
// lies kGarageSecondValue bytes after its first. Section 35's value is the
// boost above.
constexpr uint32_t kGarageDirtLevel = 90;  // int16: 0 clean .. 4,096
constexpr uint32_t kGarageGearCount = 62;  // byte: forward gears, at most 7
constexpr uint32_t kGarageSecondValue = kGarageSettingsSecond - kGarageSettings;
constexpr uint32_t kGarageSetting17 = kGarageSettings + 0;  // section 17's values A, B
constexpr uint32_t kGarageSetting30 = kGarageSettings + 1;  // section 30's values A, B
constexpr uint32_t kGarageSetting31 = kGarageSettings + 2;  // section 31's value; the second is section 32's
constexpr uint32_t kGarageSetting33 = kGarageSettings + 3;  // section 33's values 1 to 3 of each group
constexpr uint32_t kGarageSetting33Stepped = kGarageSettings + 6;  // its four stepped values of each group
constexpr uint32_t kGaragePosition17 = 74;  // of kGarageSetting17
constexpr uint32_t kGaragePosition31 = 75;  // of kGarageSetting31
constexpr uint32_t kGaragePosition33 = 76;  // of the stepped group
static_assert(kGaragePosition33 + kGarageSecondValue == 89);

// The race-object set-up's settings of the car.
constexpr uint32_t kGarageDriverKind = 92;   // byte: the car object's driver kind
constexpr uint32_t kGarageGearboxMode = 93;  // byte: 0 automatic, 1 manual
constexpr uint32_t kGarageSetupOption = 94;  // byte: an arcade car's is non-zero when section 2 gave it

// The parts screens' flag: non-zero, the stored-part check passes every
// section but one, and the part chooser refuses "no part".
constexpr uint32_t kGaragePartsExempt = 95;  // byte

// ---------------------------------------------------------------------------
// The race executable's two copies: the first player car's, then the second
// player car's or the stored second car's.

constexpr uint32_t kRaceGarageCopy1 = kRaceGarageCopies;
constexpr uint32_t kRaceGarageCopy2 = kRaceGarageCopies + kGarageCarSize;

// The race executable's cell naming the record the car settings and parts
// screens work on (set to the player car before any of them runs), which
// the card's settings pages and the stored-part check read too, and the one
// naming the owned-parts bits that check reads.
constexpr uint32_t kSettingsCar = 0x800bea94;    // word: address of the GarageCarRecord
constexpr uint32_t kSettingsOwned = 0x800bea98;  // word: address of the owned-parts bit arrays

// ---------------------------------------------------------------------------
// The figure bars of the career's car screens: after each settings group's
// ten values, three levels (0 .. levels - 1) that the part figures work out.
constexpr uint32_t kGarageFigureLevels = kGarageSettings + 10;         // +74 .. +76
constexpr uint32_t kGarageFigureLevelsSecond = kGarageSettingsSecond + 10;  // +87 .. +89
