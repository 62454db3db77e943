// PartsCompareWork: the part chooser's comparison of its choices, in the
// screens' shared work area while the chooser is up: which choice to try
// next, which to try, the chart maxima and curve, and the two performance
// results of each tried choice and of the car as fitted. Offsets from the
// record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kCompareWork = 0x801d300c;
constexpr uint32_t kCompareNext = 0;      // int16: the next choice to try, -1 none
constexpr uint32_t kCompareCount = 2;     // int16: the chooser's choices
constexpr uint32_t kCompareFlags = 4;     // byte per choice: 1 to try it
constexpr uint32_t kCompareMaxima = 12;   // the chart's record: int32, uint16, uint16, then the curve
constexpr uint32_t kCompareMaxFirst = 12;   // int32: from the first results
constexpr uint32_t kCompareMaxSecondA = 16;  // uint16: from word +0 of the second results
constexpr uint32_t kCompareMaxSecondB = 18;  // uint16: from word +4
constexpr uint32_t kCompareCurve = 20;       // 96 bytes: the curve being drawn
constexpr uint32_t kCompareSecond = 188;     // 108 bytes a choice
constexpr uint32_t kCompareFirst = 1052;     // 60 bytes a choice
constexpr uint32_t kCompareFittedSecond = 1532;
constexpr uint32_t kCompareFittedFirst = 1640;

constexpr uint32_t kCompareSecondSize = 108, kCompareFirstSize = 60, kCompareCurveSize = 96;
// The areas hold eight choices: flags +4 to +11, results of choices 0 to 7.
constexpr int32_t kCompareChoices = 8;

// The maxima record's fields, from its start (kCompareMaxima).
constexpr uint32_t kMaximaFirst = 0, kMaximaSecondA = 4, kMaximaSecondB = 6;
// The performance results' fields the maxima read: the first area's word
// +0 names the point whose uint16 at +16 + 2 n is taken; the second's
// uint16 +0 and +4.
constexpr uint32_t kPerfPointCount = 0, kPerfPoints = 16;
constexpr uint32_t kPerfSecondA = 0, kPerfSecondB = 4;
