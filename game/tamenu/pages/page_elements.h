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
constexpr uint32_t kElemTextBytes = 20;
constexpr uint32_t kCharBytes = 8;
constexpr uint32_t kCharBreak = 14;     // the break record's control code
constexpr uint32_t kCharValue = 0x35;   // the signed-value record's code, its value at +4

// The inline end records' actions: the 74 words (opcodes 1 to 74) of the
// executable's table name the inline renderer's case labels. The labels are
// the renderer's own addresses (these are the port's placeholders until the
// executable's are known); a word that is none of them goes on to the run
// time's jump, which stops naming it.
constexpr uint32_t kInlineEndTable = 0x8005551c;
constexpr uint32_t kInlineEndOpcodes = 74;
enum : uint32_t {
  kInlineEndLink = 0x80029e4c,       // clears page flag 0x100
  kInlineEndMap = 0x80029e60,        // clears 0x1000
  kInlineEndStyleA = 0x80029e74,     // clears 0x10000
  kInlineEndSlant = 0x80029e88,      // clears 0x20000
  kInlineEndStyleB = 0x80029e9c,     // clears 0x40000
  kInlineEndTableOpen = 0x80029eb0,  // clears 0x200
  kInlineEndLine = 0x80029ec4,       // clears 0x1 and ends the line
  kInlineEndCharSize = 0x80029f24,   // the character size back
  kInlineEndNothing = 0x8002a120,
};

// ElemNamed and ElemPicture (80 bytes): two 32-byte names.
constexpr uint32_t kNamedTarget = 12, kNamedLabel = 44, kNamedValue = 76;
constexpr uint32_t kPictureName = 12, kPictureMap = 44;
constexpr uint32_t kPictureAlignDefault = 32;
constexpr uint32_t kNamedBytes = 80, kPictureBytes = 80;
constexpr uint32_t kPictureWidth = 8, kPictureHeight = 10;  // int16
constexpr uint32_t kPictureColour = 76;                     // a colour background's colour

// ElemPicture flags: the page picture, the plain-colour background, and the
// classes its name puts it in.
constexpr uint32_t kPicturePage = 0x1000000;
constexpr uint32_t kPictureColourPage = 0x3000000;
constexpr uint32_t kClassFullHeight = 0x100000;  // in the page list at once, 480 high
constexpr uint32_t kClassFullScreen = 0x10000;   // no element: loaded straight to the screen
constexpr uint32_t kFullHeight = 480;

// ElemRule (12 bytes).
constexpr uint32_t kRuleWidth = 8, kRuleSize = 10;
constexpr uint32_t kRuleBytes = 12;
constexpr uint32_t kRuleFlagBit0 = 0x1000000;

// ElemTable (120 bytes, zeroed).
constexpr uint32_t kTableBorder = 0x800, kTableCaptionBelow = 0x20;  // flags
constexpr uint32_t kTableCaption = 12;        // word: the caption's own heap block
constexpr uint32_t kTableCaptionLength = 16;  // int16
constexpr uint32_t kTableValues = 18;         // four int16
constexpr uint32_t kTableMostCells = 26;      // int16
constexpr uint32_t kTableRows = 28;           // int16
constexpr uint32_t kTableCellFirst = 112, kTableCellLast = 116;
constexpr uint32_t kTableBytes = 120;
constexpr uint32_t kTableWidth = 8, kTableHeight = 10;  // int16, from the layout
constexpr uint32_t kTableFrame = kTableValues;          // uint16: the border's width
constexpr uint32_t kTableInset = 20;                    // uint16: the frame's inset from the origin
constexpr uint32_t kTableBar = 22;                      // uint16: the grid bars' width
constexpr uint32_t kTableColumns = kTableMostCells;
constexpr uint32_t kTableSizes = 32;  // twenty pairs: uint16 column width, uint16 row height
constexpr uint32_t kTableSizeStep = 4;

// TableCell (36 bytes, zeroed).
constexpr uint32_t kCellFlags = 4;
constexpr uint32_t kCellHeader = 0x8000;
constexpr uint32_t kCellValueA = 12, kCellValueB = 14, kCellValueC = 16;  // uint16
constexpr uint32_t kCellColour = 20;
constexpr uint32_t kCellBytes = 36;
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
