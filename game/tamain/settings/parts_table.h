// PartsTable: one table of the change-parts screens, as the table drawer
// and the HD pre-race screen read it: a title, two column headers, the
// table colour and a column of rows, each a PartsRow naming its kind and
// its row data. Texts are zero-terminated byte strings. Offsets are from
// the record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kPartsTableRows = 0;     // int8: row count
constexpr uint32_t kPartsTableCursor = 1;   // int8: cursor row, from 0
constexpr uint32_t kPartsTableRowArray = 4; // word: the PartsRow array
constexpr uint32_t kPartsTableTitle = 8;    // word: the title text
constexpr uint32_t kPartsTableHeader1 = 12; // word: the first column header
constexpr uint32_t kPartsTableHeader2 = 16; // word: the second column header
constexpr uint32_t kPartsTableRed = 21;     // bytes: the table colour's red, green, blue
constexpr uint32_t kPartsTableGreen = 22;
constexpr uint32_t kPartsTableBlue = 23;
constexpr uint32_t kPartsTableCursorRows = 20;  // int8: rows the parts menus' cursor moves through

// PartsRow, 8 bytes each in row order: the row byte, then the row data.
constexpr uint32_t kPartsRowSize = 8;
constexpr uint32_t kPartsRowByte = 0;  // uint8: the kind and the label's dimming
constexpr uint32_t kPartsRowData = 4;  // word: the row data
constexpr uint32_t kRowKindMask = 0x1F;
constexpr uint32_t kRowHalfGrey = 0x20;     // the label at half its grey; the parts menus refuse the row
constexpr uint32_t kRowQuarterGrey = 0x40;  // at a quarter (before the half)

// Row kinds: two figures, one figure, sub-lines, a text.
constexpr uint32_t kRowTwoFigures = 0, kRowFigure = 1, kRowSubLines = 2, kRowText = 3;

// Row data; +0 of every kind is the label text's address.
constexpr uint32_t kRowLabel = 0;
// Kind 0: two int16 values sharing int8 decimals and unit.
constexpr uint32_t kRowFirstValue = 4, kRowSecondValue = 6, kRowPairDecimals = 8, kRowPairUnit = 9;
// Kind 1: one int16 value, int8 decimals and unit.
constexpr uint32_t kRowValue = 4, kRowDecimals = 6, kRowUnit = 7;
// Kind 2: an int8 count of sub-lines, their texts' addresses, their int16
// values; room for 8.
constexpr uint32_t kRowSubCount = 4, kRowSubTexts = 8, kRowSubValues = 40, kRowSubLinesMost = 8;
// Kind 3: the value text's address.
constexpr uint32_t kRowValueText = 4;
