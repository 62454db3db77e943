// The career's and the arcade's race series: the game's EventRecords, the
// records and rankings the race keeps in the hand-over record (RankingEntry,
// EventRaceRecord, CourseRecordEntry, ArcadeCourseRecord), and the cells the
// mode runners, the event and the awards share.
#pragma once

#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"

#include <cstdint>

// RankingEntry (28 bytes): one place of a record or ranking; the name the
// record screens type fills the bytes before the value.
constexpr uint32_t kRankingEntryBytes = 28;
constexpr uint32_t kReTime = 12;  // uint32 a time, or a top speed; 0 an empty place
constexpr uint32_t kReCar = 16;   // int16 the car's number

// EventRecord (24 bytes, the executable's data), one an event 0 .. 21.
constexpr uint32_t kEventRecords = 0x8008f544, kEventRecordBytes = 24;
constexpr uint32_t kEventCount = 22;
constexpr uint32_t kErCourses = 0;     // address of the course names, one a race, 0 ends
constexpr uint32_t kErPrizes = 4;      // address of the prize words (below)
constexpr uint32_t kErRaceValues = 8;  // address of a word a race
constexpr uint32_t kErOpponents = 12;  // address of the opponents' candidate list
constexpr uint32_t kErPrizeCars = 16;  // address of the prize cars' code texts, 0 ends
constexpr uint32_t kErLaps = 20;       // int16 laps of each race
// The prize words: the pole prize, the race's places 1 to 6, the event's bonus.
constexpr uint32_t kPrizePole = 0, kPrizeBonus = 7;

// EventRaceRecord (84 bytes): three RankingEntries of one race of an event.
constexpr uint32_t kEventRaceRecordBytes = 84;
constexpr uint32_t kErrLap = 0;          // the fastest lap
constexpr uint32_t kErrQualifying = 28;  // the best qualifying run
constexpr uint32_t kErrRace = 56;        // the best race total

// CourseRecordEntry (56 bytes): a time trial's records of one course.
constexpr uint32_t kCourseRecordEntryBytes = 56;
constexpr uint32_t kCreLap = 0;    // RankingEntry: the fastest lap
constexpr uint32_t kCreTotal = 28; // RankingEntry: the best total
constexpr uint32_t kTimeTrialRecords = kTamainHandover + kHandoverTimeTrialRecords;      // 21 courses
constexpr uint32_t kTimeTrialRecords60 = kTamainHandover + kHandoverTimeTrialRecords60;  // 6 courses
constexpr uint32_t kTimeTrialCourses = 21, kTimeTrialCourses60 = 6;

// ArcadeCourseRecord (40 bytes, kHandoverCourseTimes): two 20-byte halves,
// the fastest lap's and the best race total's, a time and its car each.
constexpr uint32_t kArcadeCourseRecords = kTamainHandover + kHandoverCourseTimes;
constexpr uint32_t kArcadeCourseRecordBytes = 40;
constexpr uint32_t kAcrLapTime = 4;    // uint32
constexpr uint32_t kAcrLapCar = 8;     // int16
constexpr uint32_t kAcrRaceHalf = 20;  // the second half, the race total's
constexpr uint32_t kAcrRaceTime = 24;  // uint32
constexpr uint32_t kAcrRaceCar = 28;   // int16
constexpr uint32_t kArcadeCourseSlots = 8;

// The arcade's win marks (kHandoverProgress): a 4-byte group a course, a
// byte a class 0 .. 2, bit d for a win at difficulty d.
constexpr uint32_t kWinMarks = kTamainHandover + kHandoverProgress;

// The machine tests' rankings: 20 RankingEntries a test, 0 and 1 the
// standing-start times (lower is better), 2 the top speed (higher).
constexpr uint32_t kMachineRankings = kTamainHandover + kHandoverMachineRankings;
constexpr uint32_t kMachineRankingPlaces = 20;
constexpr uint32_t kMachineRankingBytes = kMachineRankingPlaces * kRankingEntryBytes;
constexpr uint32_t kMachineTestCount = 3, kTopSpeedTest = 2;

// The career's best place of each event (place + 1, 0 never finished), and
// the events' race records after them.
constexpr uint32_t kEventBestPlaces = kTamainHandover + kHandoverByteTable;
constexpr uint32_t kCareerMoneyCell = kTamainHandover + kHandoverMoney;  // int32
constexpr uint32_t kCareerDayCell = kTamainHandover + kHandoverDay;      // int32 +1 a race, a licence attempt
constexpr int32_t kMoneyCap = 2000000000;

// The licence awards: a byte a test in the class's block, at the class's
// offset (a byte a class, the executable's data) from the first.
constexpr uint32_t kLicenceAwards = kTamainHandover + kHandoverGroups;
constexpr uint32_t kLicenceClassOffsets = 0x8008fb78;
constexpr uint32_t kLicenceClasses = 3, kLicenceTestsInClass = 8, kBestAward = 3;

// Cells of the mode runners.
constexpr uint32_t kSecondPlayerRace = 0x800b6403;      // byte: 1 in the career's two-player race
constexpr uint32_t kEventStarted = 0x800b6310;          // byte: cleared as an event starts
constexpr uint32_t kArcadeClass = 0x800b634c;           // byte: the player car's arcade class
constexpr uint32_t kArcadeClassWord = 0x800bc1e4;       // word: the class's word of the course
constexpr uint32_t kDirtCounter = 0x800b6378;           // int32 the player car's dirt at the race's end
constexpr uint32_t kGarageDirt = kGarageCopies + kGarageDirtLevel;  // int16 0 clean .. 4,096
constexpr int32_t kDirtFull = 4096, kDirtCounterFull = 600000;
constexpr uint32_t kPlayerEntryCar = kRaceEntries + kEntryModel;  // int16 the player's car number
constexpr uint32_t kRecordedTime = kTamainRecording1 + kRecordingTime;  // the run just recorded
constexpr uint32_t kRecordingOptionsSource = kTamainHandover + kHandoverRecordedOptions;  // 9 bytes a recording carries
constexpr uint32_t kTwoPlayerLaps = 0x8008f7f0;         // byte by the laps option (executable data)

// Cells of the event.
constexpr uint32_t kQualified = 0x800b3954;  // byte: 1 for an event of one race, whose results go straight to the standings
constexpr uint32_t kEventPointsBytes = 12;
// Race types (RaceSettings +2 in an event).
constexpr uint32_t kRaceQualifying = 0, kRaceProper = 1, kRacePractice = 2;
