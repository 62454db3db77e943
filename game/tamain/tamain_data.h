// Cells of the race executable's own data that its start-up, mode runners
// and race share. Each block is one area's; add an area in a block of its own.
#pragma once

#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/common/maths/sine_tables.h"  // the maths tables of its data

#include <cstdint>

// ---------------------------------------------------------------------------
// Start-up, mode dispatch and exit.

constexpr uint32_t kTamainHandover = 0x800c4c30;  // HandoverRecord, up to 0x800cffef
constexpr uint32_t kTamainEntryMode = kTamainHandover + kHandoverEntryMode;  // byte: picks the resident data
// RaceSettings: mode, kind and the career race's fields.
constexpr uint32_t kTamainRaceMode = kTamainHandover + kHandoverRaceMode;          // byte
constexpr uint32_t kTamainRaceModeKind = kTamainHandover + kHandoverRaceModeKind;  // 16 bits
constexpr uint32_t kTamainRaceSubKind = kTamainHandover + kHandoverRaceSubKind;    // byte
constexpr uint32_t kTamainRaceClass = kTamainHandover + kHandoverLicence;          // byte: licence class, course or event
constexpr uint32_t kTamainRaceNumber = kTamainHandover + kHandoverRaceNumber;      // byte: licence test or race of the event
constexpr uint32_t kTamainRecording1 = kTamainHandover + kHandoverRecording1;      // the race being run
constexpr uint32_t kTamainRecording2 = kTamainHandover + kHandoverRecording2;      // the ghost's best run

// The race executable's modes (RaceSettings +0).
constexpr uint32_t kModeArcade = 1;
constexpr uint32_t kModeCareer = 2;
constexpr uint32_t kModePlayback = 3;     // a recording the arcade's menu provided
constexpr uint32_t kModeOwnPlayback = 4;  // a recording the arcade's title loaded
constexpr uint32_t kLicenceTestModeKind = 0x0402;  // mode 2, race kind 4

// The next executable: the cell naming its file, and the load area that
// receives it on exit (elsewhere the course data and the car data block).
constexpr uint32_t kNextExeName = 0x800b63c0;  // word: address of the file name
constexpr uint32_t kLoadArea = 0x800d700c;

// File names in the executable's data.
constexpr uint32_t kArcadeExeFile = 0x8008bea8;  // after modes 1, 3 and 4
constexpr uint32_t kCareerExeFile = 0x8008beb4;  // after mode 2
constexpr uint32_t kArcadeWinFile = 0x8008bc34;  // an arcade win that completes every course
constexpr uint32_t kEventWinFile = 0x8008bb30;   // event 3 won after events 0 to 2
constexpr uint32_t kResidentArchiveFile = 0x8008c05c;
constexpr uint32_t kGameDataFileName = 0x8008b8b0;

// The game data file, and the resident data's entries: entry v, v + 6 and,
// for a licence test, v + 18 of the archive, v the entry-mode byte.
constexpr uint32_t kTamainGameData = 0x800c0c20;
constexpr uint32_t kTamainGameDataBytes = 0x4000;
constexpr uint32_t kMessageTexts = 0x800bd820;  // the race executable's messages
constexpr uint32_t kMenuTexts = 0x800bc330;     // the pause menu's and card screens' texts
constexpr uint32_t kLicenceData = 0x8019d00c;   // read by the licence briefing
constexpr uint32_t kMenuTextsEntry = 6, kLicenceDataEntry = 18;  // added to v
constexpr uint32_t kLoadingMessage = 0x800bd974;  // inside the message texts

// ---------------------------------------------------------------------------
// Race entries: the career garage as the race executable reaches it.

constexpr uint32_t kTamainGarage = kTamainHandover + kHandoverGarage;          // 100 GarageCarRecords
constexpr uint32_t kTamainGarageCar = kTamainHandover + kHandoverCar;          // int16 the current slot
constexpr uint32_t kTamainGarageCount = kTamainHandover + kHandoverCarCount;   // int16 cars in it
constexpr uint32_t kTamainGarageValues = kTamainHandover + kHandoverCarWords;  // word per slot

// ---------------------------------------------------------------------------
// Car settings and parts: the car the settings screens work on, set to the
// player car before any of them runs, and the part section the per-section
// routines work on.

constexpr uint32_t kSettingsSection = 0x800bea50;  // int16: the CarDataBlock section
constexpr uint32_t kSettingsParams = 0x800bea90;   // word: address of the CarParameterBlock
// kSettingsCar and kSettingsOwned (0x800bea94, 0x800bea98):
// game/common/cars/garage_car.h, which the shared code reads them from.
constexpr uint32_t kOwnedParts = kTamainHandover + kHandoverCareer + kCareerOwnedParts;  // the career state's
static_assert(kOwnedParts == 0x800c739c);

// The category the parts-settings list hands the car-settings page it opens
// (the apply routine's first argument; the setting, page kind, caption and
// change-parts section are game/tamain/settings/parts_menu_state.h's).
constexpr uint32_t kSettingsCategory = 0x800927d1;  // signed byte
