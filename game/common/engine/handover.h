// HandoverRecord: the whole game state between executables, 46,016 bytes,
// kept at each executable's own place in RAM and parked in sound RAM while
// the next executable loads. The boot executable creates it from zeros and
// its defaults; every other executable reads it back at start and parks it
// again before its switch. Offsets are from the record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kHandoverTag = 0;          // the tag word
constexpr uint32_t kHandoverFirstRun = 60;    // byte: 1 once the first-run scene was shown
constexpr uint32_t kHandoverEntryMode = 61;   // byte: 6 = started from boot
constexpr uint32_t kHandoverDemoCount = 62;   // byte: last demo replay tried
constexpr uint32_t kHandoverArcadeMode = 63;  // byte: arcade branch entered
constexpr uint32_t kHandoverCareer = 64;      // CareerState: the part a card save holds
constexpr uint32_t kHandoverPlayTime = 64;    // seconds, first word of the career state
constexpr uint32_t kHandoverMoney = 68;       // signed word
constexpr uint32_t kHandoverDay = 72;         // signed word: career day, 0 none yet
constexpr uint32_t kHandoverCar = 88;         // signed 16 bits: current car
constexpr uint32_t kHandoverCarCount = 90;    // signed 16 bits: garage cars, at most 100
constexpr uint32_t kHandoverCarWords = 92;    // 100 words
constexpr uint32_t kHandoverGarage = 492;     // 100 GarageCarRecords of 96 bytes
constexpr uint32_t kHandoverGroups = 11156;   // three 8-byte groups
constexpr uint32_t kHandoverLists = 11180;    // RecordList [3][8]
constexpr uint32_t kHandoverByteTable = 16556;
// The race's own records before the course records: the time trials' course
// records (21 and 6 CourseRecordEntries of 56 bytes) and the machine tests'
// three rankings of 20 RankingEntries; the race keeps them, others show them.
constexpr uint32_t kHandoverTimeTrialRecords = 21956;
constexpr uint32_t kHandoverTimeTrialRecords60 = 23132;
constexpr uint32_t kHandoverMachineRankings = 23468;
// The nine option bytes a recording carries (the race copies them in).
constexpr uint32_t kHandoverRecordedOptions = 27500;
// The course records (best times of courses 0-7, 40-byte entries whose
// first two 20-byte slots the arcade cards show), the progress table and
// the licence byte with the arcade choices. Other executables read more
// into them; boot leaves them 0.
constexpr uint32_t kHandoverCourseTimes = 25148;     // 40-byte entries
constexpr uint32_t kHandoverCourseRecords = 25468;   // 180-byte entries
constexpr uint32_t kHandoverCourseRecords2 = 26908;  // 180-byte entries
// A time record (20 bytes): two slots of a course-times entry, the head of
// a course-records entry. The race-event screens write the name.
constexpr uint32_t kTimeRecordName = 0;  // three letters and the terminator
constexpr uint32_t kTimeRecordTime = 4;  // word: milliseconds
constexpr uint32_t kTimeRecordCar = 8;   // 16 bits: the car number
constexpr uint32_t kTimeRecordBytes = 20;
// CourseBestsEntry (180 bytes; the course records' CourseRecordEntry, named
// apart from the time trials' 56-byte one above; their BestTimeEntry is the
// time record): the lap record's car number and time, then the eight best
// race times as time records, fastest first, a time of 0 ending them (the
// ranking writes a record's car number at +0 as well as at +8, and the lap
// record's at +8 too). The first table has eight courses, the second three:
// it ends where the progress table begins.
constexpr uint32_t kCourseBestsBytes = 180;
constexpr uint32_t kCourseBestsLapCar = 0;  // 16 bits: the lap record's car number
constexpr uint32_t kCourseBestsLap = 4;     // word: the lap record, ms, 0 none
constexpr uint32_t kCourseBestsList = 20;   // eight time records
constexpr uint32_t kCourseBestsListCount = 8;
constexpr uint32_t kCourseBestsCount = (kHandoverCourseRecords2 - kHandoverCourseRecords) / kCourseBestsBytes;
constexpr uint32_t kHandoverProgress = 27448;        // 4-byte groups, one a course: three marks
constexpr uint32_t kCourseBests2Count = (kHandoverProgress - kHandoverCourseRecords2) / kCourseBestsBytes;
constexpr uint32_t kHandoverCamera = 27480;          // 16 bits
constexpr uint32_t kHandoverOptionWord = 27482;      // 16 bits
constexpr uint32_t kHandoverCameraByte = 27485;
constexpr uint32_t kHandoverOption27491 = 27491;
constexpr uint32_t kHandoverMusicVolume = 27495;     // 0 ... 255
constexpr uint32_t kHandoverEffectsVolume = 27496;   // 0 ... 255
constexpr uint32_t kHandoverOption27499 = 27499;
constexpr uint32_t kHandoverOption27501 = 27501;
constexpr uint32_t kHandoverOption27510 = 27510;
constexpr uint32_t kHandoverOption27513 = 27513;
constexpr uint32_t kHandoverPad1 = 27522;            // PadSettings of the first controller
constexpr uint32_t kHandoverPad2 = 27563;            // and of the second
constexpr uint32_t kHandoverCareerCheck = 27620;     // check value of +64 ... +27,619
constexpr uint32_t kHandoverRaceMode = 27636;        // byte: the race executable's mode, 1-4
constexpr uint32_t kHandoverRaceKind = 27637;        // byte: 2 = two-player split screen
constexpr uint32_t kHandoverLicence = 27640;         // byte range: licence class, then
constexpr uint32_t kHandoverArcadeChoices = 27641;   //   the arcade choices
// The arcade hand-over after the race mode and kind (for an arcade race the
// kind is the arcade mode 0, 1, 2 or 6), written by the course-pick branch.
// The licence byte holds the arcade course there: the race reads one or the
// other by its mode.
constexpr uint32_t kHandoverArcadeCourse = 27640;    // signed byte: course-name index, -1 none
constexpr uint32_t kHandoverDifficulty = 27641;
constexpr uint32_t kHandoverArcadeCar1 = 27642;      // signed 16 bits: car-name index, -1 none
constexpr uint32_t kHandoverColour1 = 27644;
constexpr uint32_t kHandoverGearbox1 = 27646;
constexpr uint32_t kHandoverStyle1 = 27647;          // 0 or 1
constexpr uint32_t kHandoverArcadeCar2 = 27648;      // player 2, as player 1
constexpr uint32_t kHandoverColour2 = 27650;
constexpr uint32_t kHandoverGearbox2 = 27652;
constexpr uint32_t kHandoverStyle2 = 27653;
// RaceSettings, the race executable's block from the mode byte: the 16-bit
// view of mode and kind (0x0402 is mode 2, kind 4: a licence test), and the
// fields a career race reads (the licence byte above holds the licence class,
// course index or event number there).
constexpr uint32_t kHandoverRaceModeKind = 27636;    // 16 bits: mode | kind << 8
constexpr uint32_t kHandoverRaceSubKind = 27638;     // byte: course index, test or race type
constexpr uint32_t kHandoverRaceNumber = 27641;      // byte: licence test 0-7, race of the event
constexpr uint32_t kHandoverRaceCar = 27642;         // 16 bits: the player's car number
constexpr uint32_t kHandoverRaceOptions = 27644;     // 4 option bytes
constexpr uint32_t kHandoverRaceRecorded = 27640;    // what a recording carries and playback
constexpr uint32_t kHandoverRaceRecordedBytes = 194; //   restores: +4 ... +197
constexpr uint32_t kHandoverOrderA = 27840;          // ShuffledOrder
constexpr uint32_t kHandoverOrderB = 27856;          // ShuffledOrder
constexpr uint32_t kHandoverRecording1 = 27872;      // 9,044-byte RecordingBuffer
constexpr uint32_t kHandoverRecording2 = 36916;      // 9,044-byte RecordingBuffer
constexpr uint32_t kHandoverCheck = 45976;           // check value over the bytes before it
constexpr uint32_t kHandoverSize = 46016;            // 719 blocks of 64 bytes

constexpr uint32_t kHandoverTagWord = 0x54416F73;  // bytes "soAT"
constexpr uint32_t kHandoverSpuAddress = 8192;     // byte address in sound RAM
constexpr uint32_t kHandoverFromBoot = 6;          // the entry mode boot leaves

// PadSettings (41 bytes, unaligned in the record): a set flag, then three
// groups of defaults.
constexpr uint32_t kPadSetFlag = 0;
constexpr uint32_t kPadGroup1 = 1;   // 9 bytes
constexpr uint32_t kPadGroup2 = 10;  // 16 bytes
constexpr uint32_t kPadGroup3 = 26;  // 15 bytes
constexpr uint32_t kPadGroup1Bytes = 9, kPadGroup2Bytes = 16, kPadGroup3Bytes = 15;
constexpr uint32_t kPadSettingsBytes = 41;

// RecordList (224 bytes): eight 28-byte rows of a name and a value.
constexpr uint32_t kListRowBytes = 28;
constexpr uint32_t kListRows = 8;
constexpr uint32_t kListRowName = 0;    // up to 11 letters and the terminator
constexpr uint32_t kListRowValue = 12;  // word, written after the name
constexpr uint32_t kListRowCar = 16;    // 16 bits: the car number
constexpr uint32_t kListBytes = 224;
constexpr uint32_t kListGroupBytes = 1792;  // eight lists
constexpr uint32_t kListGroups = 3;

// ShuffledOrder (16 bytes): position, count, then the permutation.
constexpr uint32_t kOrderPosition = 0;
constexpr uint32_t kOrderCount = 1;
constexpr uint32_t kOrderValues = 2;
constexpr uint32_t kOrderBytes = 16;

// CareerState: the career save from kHandoverCareer on (27,560 bytes),
// offsets from its own start, as the career executable reaches it and a card
// save holds it. Its working form has each garage car's number as the
// catalogue index; the saved form (handed over, written to the card) has it
// one higher and the check value last.
constexpr uint32_t kCareerPlayTime = kHandoverPlayTime - kHandoverCareer;  // seconds
constexpr uint32_t kCareerMoney = kHandoverMoney - kHandoverCareer;        // signed, credits
constexpr uint32_t kCareerDay = kHandoverDay - kHandoverCareer;            // 0: no career yet
constexpr uint32_t kCareerCar = kHandoverCar - kHandoverCareer;            // garage index, -1 none
constexpr uint32_t kCareerCarCount = kHandoverCarCount - kHandoverCareer;
constexpr uint32_t kCareerPurchases = kHandoverCarWords - kHandoverCareer;  // 100 words: price paid
constexpr uint32_t kCareerGarage = kHandoverGarage - kHandoverCareer;       // 100 GarageCarRecords
constexpr uint32_t kCareerOwnedParts = 10028;                               // bit sets
constexpr uint32_t kCareerOwnedPartsBytes = 1061;
constexpr uint32_t kCareerLicences = kHandoverGroups - kHandoverCareer;  // 3 x 8 award bytes
constexpr uint32_t kCareerLicenceBytes = 8;     // tests 1 ... 7, then the final test
constexpr uint32_t kCareerLicenceFinal = 7;     // non-zero: the licence is held
constexpr uint32_t kCareerLicenceClasses = 3;
constexpr uint32_t kCareerTestRecords = kHandoverLists - kHandoverCareer;  // kept by the race
constexpr uint32_t kCareerFlags = kHandoverByteTable - kHandoverCareer;    // one byte a flag
constexpr uint32_t kCareerMusicVolume = kHandoverMusicVolume - kHandoverCareer;
constexpr uint32_t kCareerEffectsVolume = kHandoverEffectsVolume - kHandoverCareer;
constexpr uint32_t kCareerCheck = kHandoverCareerCheck - kHandoverCareer;  // saved form only
constexpr uint32_t kCareerSize = 27560;
constexpr uint32_t kCareerMaxCars = 100;

// After the career state: the career executable's resume marker (any of the
// bits kResumeMarkerBits set: it has run before) and the code of the page it
// opens first on its next entry.
constexpr uint32_t kHandoverResumeMarker = 27624;
constexpr uint32_t kHandoverResumeCode = 27628;  // 16 bits
constexpr uint32_t kResumeMarkerBits = 0x10c40037;
