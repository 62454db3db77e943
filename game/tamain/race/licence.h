// Licence tests: the LicenceTarget of the drive being judged, the game's
// LicenceTestRecord table, the result cells the HUD, the race logic and the
// after-test screens read, the test's ranking in the career save, and the
// race cells the judging writes.
#pragma once

#include "game/tamain/race/event_record.h"
#include "game/tamain/race_cells.h"

#include <cstdint>

// LicenceTarget, 16 bytes.
constexpr uint32_t kLicenceTarget = 0x800bf550;
constexpr uint32_t kLtgKind = 0;     // uint16 LicenceKind
constexpr uint32_t kLtgState = 2;    // uint16 LicenceState
constexpr uint32_t kLtgTargetA = 4;  // int32 stop zone start (kind 1), laps to drive (3, 4)
constexpr uint32_t kLtgTargetB = 8;  // int32 stop zone end (kind 1)
constexpr uint32_t kLtgTime = 12;    // uint32 measured ms, kNoTime until measured
constexpr uint32_t kNoTime = 359999999;

// Test kinds and states.
constexpr uint32_t kLicFreeDrive = 0, kLicStopZone = 1, kLicCheckpoint = 2, kLicLaps = 3, kLicOval = 4;
constexpr uint32_t kLicNotStarted = 0, kLicRunning = 1, kLicPassed = 2, kLicFailed = 3;
// The judging step's codes.
constexpr uint32_t kJudgeRunning = 0, kJudgePassed = 1, kJudgePastZone = 3, kJudgeOffCourse = 4,
                   kJudgeContact = 5;

// LicenceTestRecord, 24 bytes: test t of class c at the address in the word
// kLicenceTests + 4 c, + 24 t.
constexpr uint32_t kLicenceTests = 0x8008fb1c;
constexpr uint32_t kLicenceTestBytes = 24;
constexpr uint32_t kLtrKind = 0;         // int32
constexpr uint32_t kLtrLimit = 4;        // uint32 ms for award 1
constexpr uint32_t kLtrCar = 8;          // the test car's code string
constexpr uint32_t kLtrCourse = 12;      // the course name
constexpr uint32_t kLtrBrief = 16;       // int32 briefing text before the drive
constexpr uint32_t kLtrSecondBrief = 20; // int32 the second briefing text

// The running test's class (0 .. 2) and test (0 .. 7): RaceSettings +4, +5.
constexpr uint32_t kLicenceClass = 0x800cb828;
constexpr uint32_t kLicenceTest = 0x800cb829;

// Results.
constexpr uint32_t kLicenceOutcome = 0x8008f8d7;  // int8 0 running, the code, -1 over the limit
constexpr uint32_t kLicenceAward = 0x8008f8d8;    // uint8 0 none .. 3 the best limit

// The test's ranking: eight RankingEntry records (event_record.h), best first.
constexpr uint32_t kLicenceRankings = 0x800c77dc;
constexpr uint32_t kRankingClassBytes = 1792, kRankingTestBytes = 224;
constexpr uint32_t kLicencePlaces = 8;

// Cells of the race the judging writes.
constexpr uint32_t kRaceStateDelay = kRaceStateTimer; // int16 frames before the race logic moves on
constexpr uint32_t kRaceStateJudged = 3;
// The lap-time table and its count: game/common/cars/race_entry.h.
constexpr uint32_t kCarResultTime = 32;           // CarRecord: int32 the race's time, -1 unset
