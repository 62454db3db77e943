// RaceEventWork: the screen work area as the race-event loader lays it out
// for the lap-time, two-car, ranking and record name-entry screens, with
// the screens' descriptors and the cells and tables they share. Offsets are
// from the record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kRaceEventWork = 0x801d300c;

constexpr uint32_t kEvTimeCountdown = 0x00;  // signed 16: the time row's slide, -1 hidden
constexpr uint32_t kEvLapCountdown = 0x02;   // signed 16: the newest lap row's slide, -1 hidden
constexpr uint32_t kEvThirdCountdown = 0x04; // signed 16: set to 6 by one step, never lowered
constexpr uint32_t kEvRowsShown = 0x06;      // signed 16: lap rows revealed
constexpr uint32_t kEvStep = 0x08;           // signed 16: the screens' step counter
constexpr uint32_t kEvTurn = 0x0c;           // 16 bits: the car's turn angle, below 4096
constexpr uint32_t kEvCycle = 0x0e;          // byte: 0 .. 3, one a frame
constexpr uint32_t kEvBonus = 0x0f;          // byte: the name entry goes on to the new-car screen
constexpr uint32_t kEvKind = 0x10;           // signed byte: the event kind 0 .. 8
constexpr uint32_t kEvFlags = 0x11;          // byte: bit 0 record A beaten, bit 1 record B; the winner (two-car)
constexpr uint32_t kEvRank = 0x12;           // signed 16: place in the ranking table, -1 none
constexpr uint32_t kEvRecordA = 0x14;        // word: record A, or the 20-entry ranking table
constexpr uint32_t kEvRecordB = 0x18;        // word: record B, or the eight-entry table
constexpr uint32_t kEvLaps = 0x1c;           // word: the lap-time list, one word a lap
constexpr uint32_t kEvValue = 0x20;          // word: the race time, or a count
constexpr uint32_t kEvLapCount = 0x24;       // signed 16
constexpr uint32_t kEvLine1 = 0x28;          // word: the first information line (a car name)
constexpr uint32_t kEvLine2 = 0x2c;          // word: the second (a course name)
constexpr uint32_t kEvName = 0x30;           // the name entry's buffer
constexpr uint32_t kEvNewCar = 0x130;        // NewCarRecord of the new-car screen
constexpr uint32_t kEvValueText = 0x13c;     // 16 bytes
constexpr uint32_t kEvLapTexts = 0x14c;      // 16 bytes a lap
constexpr uint32_t kEvHighlights = 0x78c;    // one byte a lap: 1 equals the beaten best lap
constexpr uint32_t kEvItems = 0x7f0;         // the lap list's GenMenuItems
constexpr uint32_t kEvMenu = 0xb10;          // the lap list's GenMenu
constexpr uint32_t kEvMostLaps = 100;
constexpr uint32_t kEvTextBytes = 16;

// The event kinds the openers store.
constexpr int32_t kEvKindRanked = 3;  // a count ranked in a table
constexpr int32_t kEvKindTimeTable = 4;
constexpr int32_t kEvKindPair = 5;    // two 28-byte records, no name entry after
constexpr int32_t kEvKindShort7 = 7, kEvKindShort8 = 8;  // the lap-time screen's short layout
constexpr int32_t kEvKinds = 9;

// The screens' descriptors: the three result screens, the record name
// entry, the new-car screen and the follow-on screen that closes an event.
constexpr uint32_t kLapTimeScreen = 0x800919c0;
constexpr uint32_t kTwoCarScreen = 0x800919dc;
constexpr uint32_t kRankingScreen = 0x800919f8;
constexpr uint32_t kNameEntryScreen = 0x80091a14;
constexpr uint32_t kFollowOnScreen = 0x800921b4;

// The name entry's keyboard, and the last long name entered, offered as
// the next one's start.
constexpr uint32_t kEventKeyboard = 0x800919b0;
constexpr uint32_t kLastEventName = 0x800cffb8;
