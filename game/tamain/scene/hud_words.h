// The race executable's data that its HUD words, lap counter, race position
// and start countdown draw from: texts, formats, colours and boxes of its
// own, read at each use.
#pragma once

#include <cstdint>

constexpr uint32_t kMessageCases = 0x8008c820;  // 11 words: the race message's case by code - 1
constexpr uint32_t kLapCaption = 0x800bd93e;    // the text over the lap counter
constexpr uint32_t kLapFormat = 0x8008c84c;     // sprintf format of the lap and the laps
constexpr uint32_t kPlaceTexts = 0x800911d4;    // six text addresses by place - 1
constexpr uint32_t kPlaceBox = 0x800912f0;      // the race position's box: two point words
constexpr uint32_t kPlaceBoxUpper = 0x800912f8; // the boxes of the split screen's two views
constexpr uint32_t kPlaceBoxLower = 0x80091300;
constexpr uint32_t kBlinkPhase = 0x800912ec;    // signed byte: the replay title's blink, -3..6
constexpr uint32_t kCountColours = 0x80091308;  // two colour words the countdown alternates
constexpr uint32_t kCountCalls = 0x80091310;    // word: the countdown's calls, picking the colour
constexpr uint32_t kCountFormat = 0x8008c870;   // the formatted print's format of the count
