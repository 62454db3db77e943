// EventMenuWork: the screen work record at 0x801f300c while the event menu
// runs between races (the menu, the option toggle, the card requests and
// the sub-screens it opens), with the menus, descriptors and action tables
// of the executable's data its openers and inits name. Offsets are from the
// record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kEventMenuWork = 0x801f300c;

constexpr uint32_t kEmPermission = 0x00;  // signed byte: non-zero lets the leave item leave
constexpr uint32_t kEmResult = 0x01;      // signed byte: -1, 0 or 1, what the opener returns
constexpr uint32_t kEmTurn = 0x02;        // 16 bits: the car view's angle, 0 .. 4095
constexpr uint32_t kEmMenu = 0x04;        // word: the screen's GenMenu
constexpr uint32_t kEmActions = 0x08;     // word: one signed action code a menu item
constexpr uint32_t kEmCarView = 0x0c;     // byte: 1 shows the player's car
constexpr uint32_t kEmEntryView = 0x0d;   // byte: 1 while the entry list's input is live this frame
constexpr uint32_t kEmSecondList = 0x0e;  // signed byte: the three-item menu shows its first list
constexpr uint32_t kEmKind = 0x0f;        // signed byte: the menu kind
constexpr uint32_t kEmCourse = 0x10;      // signed byte: the course the records screens start on

constexpr uint32_t kEmStartTurn = 0x0e00;

// The menu kinds the screens tell apart.
constexpr int32_t kEmKindCourseLine = 3;  // from this kind on, the header names the course
constexpr int32_t kEmKindNoBack = 6;      // back is refused
constexpr int32_t kEmKindSecondRecords = 7;
constexpr int32_t kEmKindThreeBestTimes = 8;
constexpr int32_t kEmKindThreeCourseBests = 9;

// The event menu's descriptors, menus and action tables.
constexpr uint32_t kEmMenuA = 0x80091bc0, kEmActionsA = 0x80091bb8, kEmScreenA = 0x80091bd0;
constexpr uint32_t kEmMenuB = 0x80091c64, kEmActionsB = 0x80091c60;
constexpr uint32_t kEmScreenB1 = 0x80091c74, kEmScreenB2 = 0x80091c90;
constexpr uint32_t kEmMenuC = 0x80091cec, kEmActionsC = 0x80091ce4;
constexpr uint32_t kEmScreenC1 = 0x80091cfc, kEmScreenC2 = 0x80091d18;
constexpr uint32_t kEmMenuD = 0x80091d90, kEmActionsD = 0x80091d8c, kEmScreenD = 0x80091da0;
constexpr uint32_t kEmMenuList = 0x80091dec, kEmActionsList = 0x80091de4;
constexpr uint32_t kEmScreenList = 0x80091dfc, kEmScreenRanking = 0x80091e18;
constexpr uint32_t kEmMenuThree = 0x80091e6c, kEmScreenThree = 0x80091e7c;
constexpr uint32_t kEmMenuRecords = 0x80091ec8, kEmActionsRecords = 0x80091ec0;
constexpr uint32_t kEmScreenRecords1 = 0x80091ed8, kEmScreenRecords2 = 0x80091ef4;

// The three-item menu's two item lists and their action tables.
constexpr uint32_t kEmThreeListA = 0x80091e34, kEmThreeActionsA = 0x80091e4c;
constexpr uint32_t kEmThreeListB = 0x80091e50, kEmThreeActionsB = 0x80091e68;
constexpr uint32_t kEmThreeRows = 3;

// The sub-screens the menu pushes.
constexpr uint32_t kEmEntryListScreen = 0x80091c2c;
constexpr uint32_t kEmBestTimesScreen = 0x80091d34, kEmCourseBestsScreen = 0x80091d50;
constexpr uint32_t kEmCardScreen = 0x800922b4;

// The entry list's menu of six rows.
constexpr uint32_t kEmEntryMenu = 0x80091c1c;
constexpr uint32_t kEmEntryRows = 6;
