// PadInput, the decoded pad record the game keeps in its control and menu
// records, and ButtonRepeat, one button's auto-repeat entry in it.
#pragma once

#include <cstdint>

constexpr uint32_t kPadEdgeMask = 0;   // 16-bit: 0xFFFF after valid data, 0 after none
constexpr uint32_t kPadHeld = 2;       // 16-bit, 1 = held
constexpr uint32_t kPadPressed = 4;    // 16-bit
constexpr uint32_t kPadReleased = 6;   // 16-bit
constexpr uint32_t kPadRepeat = 8;     // 16-bit: auto-repeat events
constexpr uint32_t kPadRepeats = 10;   // 16 ButtonRepeat entries, bit 0 first
constexpr uint32_t kPadInputSize = 74;
constexpr uint32_t kButtons = 16;

// ButtonRepeat (4 bytes).
constexpr uint32_t kRepeatSize = 4;
constexpr uint32_t kRepeatDelay = 0;   // byte: first delay F
constexpr uint32_t kRepeatPeriod = 1;  // byte: period P
constexpr uint32_t kRepeatCount = 2;   // 16-bit: frames held within the cycle
