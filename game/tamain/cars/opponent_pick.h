// OpponentPickList: the computer cars of the next race, six 16-bit entries,
// entry k for car slot k + 1, and the seed the pick that wrote them started
// from, from which a replay draws the same field again.
#pragma once

#include <cstdint>

constexpr uint32_t kOpponentPicks = 0x800b6680;
constexpr uint32_t kOpponentPickCount = 6;
constexpr uint32_t kOpponentPickBytes = 2 * kOpponentPickCount;
constexpr uint32_t kPickCarMask = 0x1ff;  // bits 0-8: car code table index
constexpr uint32_t kPickColourShift = 9;  // bits 9-15: colour index
constexpr uint32_t kPickSeed = 0x800b6670;  // word
