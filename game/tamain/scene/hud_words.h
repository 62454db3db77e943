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

// The results screen's texts, formats and boxes, and the choice buttons'.
// A box is two point words, (x0, y0) then (x1, y1), signed 16-bit halves.
constexpr uint32_t kGapFormat = 0x8008ba3c;          // seconds, thousandths behind the leader
constexpr uint32_t kNoFinishText = 0x800bda2f;       // in place of a gap: no finish time
constexpr uint32_t kPointsRaceFormat = 0x8008ba48;   // the total, this race's points
constexpr uint32_t kPointsTotalFormat = 0x8008ba54;  // the total alone
constexpr uint32_t kResultChoiceText1 = 0x800bda1d;  // the replay label's text
constexpr uint32_t kResultChoiceText2 = 0x800bd9b9;
constexpr uint32_t kBannerBar = 0x80091314;          // under the heading, in the caller's colour
constexpr uint32_t kBannerShade = 0x8009131c;        // black
constexpr uint32_t kResultBox1 = 0x80091328, kResultBox2 = 0x80091330;
constexpr uint32_t kResultsBackdrop = 0x80091338;    // black, under the table
constexpr uint32_t kStartBox1 = 0x80091340, kStartBox2 = 0x80091348;  // the start's choice line
constexpr uint32_t kStartText1 = 0x800bd85b, kStartText2 = 0x800bd989;
