// LicenceResultWork: the screen work record at 0x801f300c while the
// licence after-race screens run (prize, licence complete, record name
// entry, post-test menu, records), with the screens' descriptors and the
// menu records of the executable's data they work on. Offsets are from the
// record's start. The records' rows are the hand-over record's RecordList
// rows (handover.h), found at kLicenceRankings (race/licence.h).
#pragma once

#include "game/tamain/menus/record_list_work.h"

#include <cstdint>

constexpr uint32_t kLicenceWork = 0x801f300c;

constexpr uint32_t kLwAwardText = 0x00;   // word: the prize screen's award text
constexpr uint32_t kLwAward = 0x04;       // signed byte: 0 none, 1-3, -1 after a replay
constexpr uint32_t kLwRecordRow = 0x05;   // signed byte: the new record's row 0-7, -1 none
constexpr uint32_t kLwClass = 0x06;       // signed byte: the licence class as the test ran
constexpr uint32_t kLwTest = 0x07;        // signed byte: the licence test as the test ran
constexpr uint32_t kLwResult = 0x08;      // signed byte: what the loader returns
constexpr uint32_t kLwModel = 0x09;       // signed byte: 0 the trophy, 1 the licence model
constexpr uint32_t kLwFlags = 0x0a;       // byte: kLwFirst... below
constexpr uint32_t kLwChosen = 0x0b;      // signed byte: the test chosen on the post-test menu
constexpr uint32_t kLwSelectable = 0x0c;  // signed byte: tests that can be chosen
constexpr uint32_t kLwTests = 0x0d;       // signed byte: tests of the class
constexpr uint32_t kLwName = 0x0e;        // 24 bytes: the name entry's buffer
constexpr uint32_t kLwPrizeFrame = 0x26;  // 16 bits: the prize screen's frame 0-90
constexpr uint32_t kLwDoneFrame = 0x28;   // 16 bits: the licence-complete screen's frame 0-90
constexpr uint32_t kLwBlink = 0x2c;       // byte: the blink phase 0 or 1
constexpr uint32_t kLwSlide = 0x2e;       // signed 16 bits: the award text's slide 8 .. 0
constexpr uint32_t kLwNewCar = 0x30;      // NewCarRecord of the new-car screen
constexpr uint32_t kLwMotion = 0x3c;      // TrophyMotion of the award screens' model
constexpr uint32_t kLwTestItems = 0x54;   // eight SlideList items of the records' test list
constexpr uint32_t kLwRowItems = 0xb4;    // eight GenMenuItems of the records' row menu
constexpr uint32_t kLwRecords = 0xf4;     // word: the class's block of record tables

constexpr uint32_t kLwFirstAllPassed = 1;  // the class's tests all passed for the first time
constexpr uint32_t kLwFirstAllGold = 2;
constexpr uint32_t kLwPrizeCar = 4;        // the class's prize car went into the garage

// The screens' descriptors, and those they push.
constexpr uint32_t kLicencePostTestScreen = 0x800920e0;
constexpr uint32_t kLicencePrizeScreen = 0x800920fc;
constexpr uint32_t kLicenceCompleteScreen = 0x80092118;
constexpr uint32_t kLicenceNameScreen = 0x80092134;
constexpr uint32_t kLicenceRecordsScreen = 0x80092150;
constexpr uint32_t kLicenceCardScreen = 0x800922b4;  // the card screen after a save request

// Menu records of the executable's data.
constexpr uint32_t kLicencePostTestMenu = 0x800920c0;  // GenMenu
constexpr uint32_t kLicenceKeyboard = 0x800920d0;      // NameKeyboard
constexpr uint32_t kLicenceRowMenu = kRecordRowMenu;     // GenMenu of the records' rows
constexpr uint32_t kLicenceTestList = kRecordCourseList;  // SlideList of the records' tests

// The medal images, one MenuImage an award 0-3.
constexpr uint32_t kMedalImages = 0x80092050, kMenuImageBytes = 16;
