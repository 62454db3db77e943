// PulseState (4 bytes): a pulsing highlight's step, level 0 ... 100 and
// direction; a step of 0 marks a state not yet started.
#pragma once

#include <cstdint>

constexpr uint32_t kPulseStateStep = 0;       // uint8
constexpr uint32_t kPulseStateLevel = 1;      // uint8: 0 ... 100
constexpr uint32_t kPulseStateDirection = 2;  // int16: +1 or -1
constexpr uint32_t kPulseStateBytes = 4;

constexpr uint32_t kPulseDefaultStep = 3;
constexpr uint32_t kPulseTop = 100;

// The state the pulsing box uses when it is given none.
constexpr uint32_t kDefaultPulseState = 0x80082020;
