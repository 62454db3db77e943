// The cells the list pick fills for the car spec page: which car
// from which list, its colour and colour names, its GarageCarRecord in the
// saved form, its parameter block and performance figures; the pick's table
// in the executable's data and the page it opens.
#pragma once

#include "game/tamenu/cars/car_view.h"

#include <cstdint>

constexpr uint32_t kSpecFromPage = 0x80058200;  // int16: the list page's id
constexpr uint32_t kSpecNode = 0x80058204;      // the chosen car's CarListNode
constexpr uint32_t kSpecPageKind = 0x800581fc;  // uint8: the page-kind test's answer
constexpr uint32_t kSpecOpen = 0x800581fd;      // uint8: 1
constexpr uint32_t kSpecSource = 0x800581fe;    // uint8: 1 dealer list, 2 garage
constexpr uint32_t kSpecColour = kViewColour;   // int16: the colour index shown
constexpr uint32_t kSpecDirt = kViewShade;       // int32: handed to the 3D car view
constexpr uint32_t kSpecGarageNode = 0x800807a0;  // CarListNode of a garage car: +8, +10, +12 only
constexpr uint32_t kSpecDealerArea = 0x800807b8;  // cleared when a dealer car opens
constexpr uint32_t kSpecDealerAreaBytes = 128;
constexpr uint32_t kSpecColourNames = 0x80080838;  // one zero-terminated name per colour
constexpr uint32_t kSpecColourNameRoom = 64;
constexpr uint32_t kSpecMostColours = 16;  // a 4-bit colour field: 16 names reach the record
constexpr uint32_t kSpecRecord = 0x80080c38;  // GarageCarRecord, saved form
constexpr uint32_t kSpecViewWordA = 0x80080c98, kSpecViewWordB = 0x80080c9c;
constexpr uint32_t kSpecParams = 0x800a78d0;   // CarParameterBlock
constexpr uint32_t kSpecFigures = 0x800a7860;  // PerformanceCurves

constexpr uint32_t kSpecHandler = 0x800167dc;  // the car's spec page's screen handler
constexpr uint32_t kSpecPageId = 661;
constexpr uint32_t kGarageSpecPageName = 0x800538c8;  // the garage car's spec page
constexpr uint32_t kPickEffect = 5;                   // the confirmation sound

// The pick table: one word for each list page id 53 to 110; page 110 is the
// garage's list.
constexpr uint32_t kPickTable = 0x8004f9f8;
constexpr uint32_t kPickFirstPage = 53, kPickPages = 58;
constexpr uint32_t kGarageListPage = 110;

// The catalogue car screen: its own CarListNode of the car shown (+8 0, +10
// the car word, +12 the catalogue record, +16 a price to pay or 0 for the
// catalogue's, +21 1 when the catalogue price is 0), the car's spec page's angle
// step (executable data), and the mode byte's values.
constexpr uint32_t kShownCar = 0x80080788;
constexpr uint32_t kSpecTurnStep = 0x80058208;  // int16
constexpr uint32_t kSpecModeCatalogue = 0, kSpecModeDealer = 1, kSpecModeGarage = 2;

// The car picture: the code of the car whose picture was loaded last, the
// set in use (1: the second), the car's entry in that set's table (-1:
// none), the banner's brightness; the two tables of 8-byte entries (+0 the
// address of a four-letter name, 0 ends the table; +4 int16 sprite number,
// +6 int16 x offset).
constexpr uint32_t kPictureCode = 0x8008e9a0;
constexpr uint32_t kPictureSecondSet = 0x80058978;
constexpr uint32_t kPictureIndex = 0x80058970;
constexpr uint32_t kBannerLevel = 0x80058974;
constexpr uint32_t kPictureTable = 0x80058758, kPictureTable2 = 0x80058918;
constexpr uint32_t kPictureEntryName = 0, kPictureSprite = 4, kPictureOffset = 6, kPictureEntryBytes = 8;
