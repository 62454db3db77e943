// The career's car lists: the two CarLists of 24-byte CarListNodes the
// dealer, used-car and garage pages show and pick from, the fetched node
// copy the car's spec page keeps using, the used-car offer of each
// ten-day period (UsedCarTable, UsedCarEntry) and the trade buffer of a
// second card's save, whose garage the car trade lists.
#pragma once

#include <cstdint>

// CarList (16 bytes): the car list and a second list that is only cleared
// and freed with it.
constexpr uint32_t kCarList = 0x8007dae0;
constexpr uint32_t kCarList2 = 0x8007daf0;
constexpr uint32_t kCarListFirst = 0;  // first node, 0 when empty
constexpr uint32_t kCarListLast = 4;
constexpr uint32_t kCarListCount = 8;  // int32
constexpr uint32_t kCarListSpare = 12;  // cleared with the list
constexpr uint32_t kCarListBytes = 16;

// CarListNode (24 bytes from the heap, zero-filled).
constexpr uint32_t kCarNodePrev = 0;
constexpr uint32_t kCarNodeNext = 4;
constexpr uint32_t kCarNodeZero = 8;     // uint8, 0
constexpr uint32_t kCarNodeRowKind = kCarNodeZero;  // the list windows' row kind: 0 a car row
constexpr uint32_t kCarNodeKind = 9;     // uint8: the list kind below
constexpr uint32_t kCarNodeCar = 10;     // int16: catalogue index, or garage index in a garage list
constexpr uint32_t kCarNodeRecord = 12;  // its CarCatalogueRecord
constexpr uint32_t kCarNodePrice = 16;   // int32: a used car's price (credits x 100), else 0
constexpr uint32_t kCarNodeColour = 20;  // uint8: a used car's colour code character, else 0
constexpr uint32_t kCarNodeNoPrice = 21;  // uint8: 1 when the price field is 0
constexpr uint32_t kCarNodeBytes = 24;

// List kinds (node +9); a build of any other kind lists new cars under it.
constexpr uint32_t kCarListNew = 0, kCarListRace = 1, kCarListGarage = 2, kCarListUsed = 3;

// The fetched copy of one node, which outlives its list.
constexpr uint32_t kCarFetched = 0x8007db00;

// The cells of the car data block (tamenu's, car_data.h) and of the used-car
// table: entry 4 of the career data archive, whose address the screen-system
// set-up keeps; the table lies at the archive + the entry's offset word.
constexpr uint32_t kUsedCarTable = 0x800805fc;
constexpr uint32_t kCareerDataArchive = 0x800a7b44;
constexpr uint32_t kUsedCarEntryWord = 64;  // ArchiveFile entry 4's offset word

// UsedCarTable: a 16-byte header, then the offsets (from the table) of the
// 60 periods' blocks. A block is up to six sub-lists one after another, each
// an int32 count and that many UsedCarEntries.
constexpr uint32_t kUsedPeriodOffsets = 16;
constexpr uint32_t kUsedPeriods = 60;
constexpr uint32_t kUsedDaysPerPeriod = 10;
constexpr uint32_t kUsedCycleDays = kUsedPeriods * kUsedDaysPerPeriod;
constexpr uint32_t kUsedSubLists = 6;

// UsedCarEntry (4 bytes).
constexpr uint32_t kUsedEntryPrice = 0;  // uint16: thousands of the catalogue's price unit
constexpr uint32_t kUsedEntryCar = 2;    // uint16: catalogue index in bits 0-8, colour code above
constexpr uint32_t kUsedEntryBytes = 4;
constexpr uint32_t kUsedCarMask = 0x1ff;
constexpr uint32_t kUsedColourShift = 9;
constexpr uint32_t kUsedPriceUnit = 1000;

// The maker letters' table of sub-list cases in the executable's data: one
// word for each letter 'a' to 's'.
constexpr uint32_t kUsedLetterTable = 0x8004fc5c;
constexpr uint32_t kUsedLetters = 19;

// The trade buffer: a card file image loaded by the car trade, its career
// state at +512.
constexpr uint32_t kTradeBuffer = 0x80080670;  // cell: the buffer's address
constexpr uint32_t kTradeCareer = 512;

// The lightweight cars of the entry rules: up to 400 addresses of car codes
// (five letters and a zero byte), ended by a zero word.
constexpr uint32_t kLightweightList = 0x80058314;
constexpr uint32_t kLightweightListMax = 400;
