// NewCarRecord: the new-car screen's state, kept in the work record of the
// screen that leads to it; the cell naming the record in use and the
// screen's descriptor.
#pragma once

#include <cstdint>

constexpr uint32_t kNewCarTimer = 0;     // signed byte: frames counted, stops at 60
constexpr uint32_t kNewCarStopMusic = 1; // signed byte: leaving also stops the menu music
constexpr uint32_t kNewCarNext = 4;      // word: the ScreenDescriptor pushed on leaving
constexpr uint32_t kNewCarPhase = 8;     // byte: the first line's colour, 0 or 1
constexpr uint32_t kNewCarKind = 9;      // signed byte: 1 a bonus item, else a prize car
constexpr int32_t kNewCarFrames = 60;
constexpr int32_t kNewCarBonusItem = 1;

constexpr uint32_t kNewCarCell = 0x800b533c;    // word: the NewCarRecord in use
constexpr uint32_t kNewCarScreen = 0x8009228c;  // its ScreenDescriptor
