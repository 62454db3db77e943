// The maths library's sine tables in each executable's data (MathLib's
// sine_table and test_table), named once for the records and for the
// executables' own routines that read them.
#pragma once

#include <cstdint>

// The race executable's sine table: int16 4.12 by angle, 4,096 a turn, the
// cosine the same table 1,024 entries on. Its facing sines: int16 per ratio
// 0 ... 4,096, the sine of the angle whose cosine the ratio is (4.12); the
// game uses the one table for two things, the billboards' and lamps' facing
// and the angle extraction's test (its 0 at 4,096 marks the degenerate angle).
constexpr uint32_t kSineTable = 0x80094280;
constexpr uint32_t kCosineTable = kSineTable + 2 * 1024;
constexpr uint32_t kFacingSine = 0x800974cc;

// tamenu's sine table, of the same form.
constexpr uint32_t kTamenuSineTable = 0x80071274;
constexpr uint32_t kTamenuCosineTable = kTamenuSineTable + 2 * 1024;
