// The course's racing lines: a RacingLineTable of up to seven RacingLines,
// each a counted chain of 40-byte LinePoints joined by straight segments and
// arcs, as the line set-up leaves them; the race cells beside it. Line units
// are 16 course units; a point's height is the course height >> 4.
#pragma once

#include "game/tamain/race_cells.h"

#include <cstdint>

// Cells.
constexpr uint32_t kLineTableCell = 0x800bf54c;  // the RacingLineTable

// RacingLineTable.
constexpr uint32_t kLtState = 0;   // int32: positive while the entries are offsets
constexpr uint32_t kLtCount = 4;   // int32 lines the run time's sampler takes
constexpr uint32_t kLtLines = 8;   // line k at +8 + 4k: 0 none, else its offset or address
constexpr uint32_t kLineSlots = 7;
constexpr uint32_t kLineCrossingStart = 4;  // the line whose distances run on past the start

// RacingLine: int32 point count, then the points.
constexpr uint32_t kLinePoints = 4;

// LinePoint, 40 bytes.
constexpr uint32_t kLinePointBytes = 40;
constexpr uint32_t kLpKind = 0;      // int32: 0 straight to the next point, else an arc
constexpr uint32_t kLpX = 4;         // int32 line units
constexpr uint32_t kLpZ = 8;
constexpr uint32_t kLpHeight = 12;   // int32 surface height >> 4, 0 when the probe failed
constexpr uint32_t kLpDistance = 20; // int32 course distance
constexpr uint32_t kLpRadius = 24;   // int32 line units, signed by the centre's side
constexpr uint32_t kLpSlope = 28;    // int32 angle of the road along the line
constexpr uint32_t kLpBank = 32;     // int32 angle of the road across it
constexpr uint32_t kLpHeading = 36;  // int32 angle: the line leaves along (-sin, cos)

// AiDriveParams: a car's AI parameters, which its car object addresses.
constexpr uint32_t kAiBrakeDivisor = 0;      // int16: braking distances are divided by it (4.12)
constexpr uint32_t kAiCornerScale = 2;       // int16 4.12
constexpr uint32_t kAiCornerOffset = 4;      // int32
constexpr uint32_t kAiSteerGain = 8;         // int16 4.12
constexpr uint32_t kAiOverloadThrottle = 10; // int16 4.12: throttle cut per unit of steering overload
constexpr uint32_t kAiOverloadBrake = 12;    // int16 4.12: brake added per unit of it
constexpr uint32_t kAiLookRate = 14;         // int16 4.12 per speed unit
constexpr uint32_t kAiLookAtRest = 16;       // int32 look-ahead at speed 0
constexpr uint32_t kAiLookFull = 20;         // int32 look-ahead at the full rate

