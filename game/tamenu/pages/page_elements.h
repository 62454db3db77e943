// The page's elements: the element list record and its nodes, the common
// header of every element, the element kinds, and the table cell with its
// own element list.
#pragma once

#include "game/tamenu/pages/page_context.h"
#include "runtime/guest.h"

#include <cstdint>

// Element list (8 bytes) and node (8 bytes), both from the heap.
constexpr uint32_t kListFirst = 0, kListLast = 4;
constexpr uint32_t kElementListBytes = 8;
constexpr uint32_t kNodeElement = 0, kNodeNext = 4;
constexpr uint32_t kNodeBytes = 8;

// PageElement: kind and flags; bit 31 of the flags is the drawn bit.
constexpr uint32_t kElemKind = 0, kElemFlags = 4;
constexpr uint32_t kElemDrawn = 0x80000000;

constexpr uint32_t kElemText = 0x8000;     // ElemText
constexpr uint32_t kElemPicture = 0x8001;  // ElemPicture
constexpr uint32_t kElemNamed = 0x8003;    // ElemNamed: the start of a link
constexpr uint32_t kElemTable = 0x8004;    // ElemTable
constexpr uint32_t kElemRule = 0x8005;     // ElemRule
constexpr uint32_t kElemChar = 0x8008;     // ElemChar: + the character or control code

// ElemText (20 bytes; the text follows in the same block).
constexpr uint32_t kTextAddress = 12, kTextLength = 16;
constexpr uint32_t kTextBytes = 20;
constexpr uint32_t kCharBytes = 8;
constexpr uint32_t kCharBreak = 14;     // the break record's control code
constexpr uint32_t kCharValue = 0x35;   // the signed-value record's code, its value at +4

// ElemNamed and ElemPicture (80 bytes): two 32-byte names.
constexpr uint32_t kNamedTarget = 12, kNamedLabel = 44, kNamedValue = 76;
constexpr uint32_t kPictureName = 12, kPictureMap = 44;
constexpr uint32_t kPictureWidth = 8, kPictureHeight = 10;  // int16, set by the TIM load
constexpr uint32_t kPictureFill = 76;                       // colour of a colour fill
// ElemPicture flags: what the picture is, and how text flows beside it
// (bits 0-15 go to the page flags).
constexpr uint32_t kPictureBackground = 0x1000000;
constexpr uint32_t kPictureColourFill = 0x2000000;
constexpr uint32_t kPictureCoded = 0x100000;
constexpr uint32_t kPictureTim = 0x10000;
constexpr uint32_t kPictureBesideMiddle = 0x08;
constexpr uint32_t kPictureBesideBottom = 0x20;
constexpr uint32_t kPictureFloatRight = 0x40;
constexpr uint32_t kPictureFlowRight = 0x80;
constexpr uint32_t kPictureAlignDefault = 32;

// ElemRule (12 bytes).
constexpr uint32_t kRuleWidth = 8, kRuleSize = 10;
constexpr uint32_t kRuleFlagBit0 = 0x1000000;

// ElemTable (120 bytes, zeroed).
constexpr uint32_t kTableBorder = 0x800, kTableCaptionBelow = 0x20;  // flags
constexpr uint32_t kTableCaption = 12;        // word: the caption's own heap block
constexpr uint32_t kTableCaptionLength = 16;  // int16
constexpr uint32_t kTableValues = 18;         // four int16
constexpr uint32_t kTableWidth = 8, kTableHeight = 10;  // int16, set by the measure
constexpr uint32_t kTableBorderSize = 18, kTablePadding = 20, kTableSpacing = 22;  // int16
constexpr uint32_t kTableColumnWidths = 32, kTableRowHeights = 34;  // uint16, 4 bytes apart
constexpr uint32_t kTableSizesRoom = 20;  // columns and rows the sizes have room for
constexpr uint32_t kTableMostCells = 26;      // int16
constexpr uint32_t kTableRows = 28;           // int16
constexpr uint32_t kTableCellFirst = 112, kTableCellLast = 116;

// TableCell (36 bytes, zeroed).
constexpr uint32_t kCellFlags = 4;
constexpr uint32_t kCellHeader = 0x8000;
constexpr uint32_t kCellHasColour = 0x10000;
constexpr uint32_t kCellContentW = 8, kCellContentH = 10;  // uint16, set by the measure
constexpr uint32_t kCellColour = 20;
constexpr uint32_t kCellElements = 24;  // its element list: first, last node
constexpr uint32_t kCellNext = 32;

namespace pages {

// The element list a flow element goes to: the current cell's while a table
// is open, else `list`; 0 while a table is open on a page that has no cell
// yet (the record is then skipped).
inline uint32_t flow_list(uint32_t list) {
  if ((lw(kPageContext + kPcFlags) & kPageTableOpen) == 0) return list;
  uint32_t cell = lw(kPageContext + kPcCell);
  return cell == 0 ? 0 : cell + kCellElements;
}

}  // namespace pages
