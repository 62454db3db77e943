// CarDataBlock: the game's car and parts data file as loaded and prepared in
// guest RAM. A 16-byte header, a directory of 39 sections, and the sections:
// each a header, its records back to back and a text trailer. The loader
// writes the address words (a section's end of records, the trailer's group
// addresses), so a prepared block is valid only where it was loaded.
// Offsets are from the block's, the section's or the record's start.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kCarDataLoadArea = 0x800d700c;  // tamain's: the course data file's area too
constexpr uint32_t kTamenuCarDataBlock = 0x800805f8;  // tamenu's copy of the block
constexpr uint32_t kCarDataSectionCount = 39;         // fixed: the block does not give it

// Directory: one 12-byte entry per section from +16.
constexpr uint32_t kCarDataDirectory = 16;
constexpr uint32_t kCarDataDirEntrySize = 12;
constexpr uint32_t kCarDataDirOffset = 0;  // word: the section's offset from the block

// Sections by the role their records play.
constexpr uint32_t kCarSectionDefaultSetups = 0;  // CarConfigRecords: each car's default set-up
// CarCatalogueRecords: record n is car number n of the career's working
// form (its garage while its screens run); a saved or handed-over car
// number, as the race and the shown car's record keep it, is one higher.
constexpr uint32_t kCarSectionCatalogue = 13;
constexpr uint32_t kCarSectionSubRecordsA = 36;   // sub-records part records select, 1-based
constexpr uint32_t kCarSectionSubRecordsB = 37;

// CarDataSection.
constexpr uint32_t kCarSectionCount = 14;       // uint16: records n
constexpr uint32_t kCarSectionEnd = 16;         // word: section + 24 + n x size (written by the load)
constexpr uint32_t kCarSectionRecordSize = 20;  // signed word: bytes per record
constexpr uint32_t kCarSectionRecords = 24;     // record i (from 0) at +24 + i x size
constexpr uint32_t kCarSectionHeaderSize = 24;

// Text trailer, at the section's end of records: a signed group count N (0
// or less: none), N group addresses (written by the load), then the groups.
constexpr uint32_t kCarTrailerGroups = 0;
constexpr uint32_t kCarTrailerGroupAt = 4;  // word g: address of group g
// Text group, at an even address: a uint16 text count, then the texts, each
// a length byte L, L characters and a zero byte.
constexpr uint32_t kCarGroupTexts = 0;
constexpr uint32_t kCarGroupFirstText = 2;
constexpr uint32_t kCarTextOverhead = 2;  // the length byte and the zero byte

// CarTextRef: a word of a record naming a text of its own section: the
// group in the upper half, the text within the group in the lower.
constexpr uint32_t kCarTextRefGroupShift = 16;
constexpr uint32_t kCarTextRefTextMask = 0xFFFF;

// CarCatalogueRecord (section 13).
constexpr uint32_t kCatalogueSize = 424;
constexpr uint32_t kCatalogueCode = 0;        // five letters and a zero byte: the maker's letter first
constexpr uint32_t kCatalogueFifthLetter = 4;  // 'n' a new car, 'r' a race car in the dealer lists
constexpr uint32_t kCatalogueWeight = 90;     // uint16 kg
constexpr uint32_t kCatalogueDrive = 138;     // byte: 0 front engine rear drive, 1 front drive, 2 four-wheel
constexpr uint32_t kCataloguePrice = 388;     // word: the price in credits x 100
constexpr uint32_t kCatalogueName = 392;      // CarTextRef of the name
constexpr uint32_t kCatalogueSubtitle = 396;  // CarTextRef of the line under the name
constexpr uint32_t kCataloguePower = 408;     // uint16 metric horsepower
constexpr uint32_t kCatalogueListed = 416;    // byte: '0' for a car the dealers list
constexpr uint32_t kCatalogueFlag = 417;      // byte: non-zero a race car (event filters, dealer lists)

// CarConfigRecord: a GarageCarRecord (game/common/cars/garage_car.h) and 12 bytes
// more. The record search steps by this size in every section it is given.
constexpr uint32_t kCarConfigSize = 108;

// The address of section k of the block, and of record n (from 1) of a
// section, as the game computes them: no range is checked.
inline uint32_t car_section(uint32_t block, uint32_t k) {
  return block + lw(block + kCarDataDirectory + kCarDataDirEntrySize * k + kCarDataDirOffset);
}
inline uint32_t car_record(uint32_t section, uint32_t n) {
  return section + kCarSectionRecords + (n - 1) * lw(section + kCarSectionRecordSize);
}
