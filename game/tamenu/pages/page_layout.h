// The page layout's state beyond the page context's own record: the fields
// the renderers keep while the page is drawn (the current link, the sprite
// reference of the last TIM picture, the link under the pointer), the page
// flags of picture alignment, and the flags and fields of pictures, tables
// and cells that only the drawing reads.
#pragma once

#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"

#include <cstdint>

// PageContext fields while the page is drawn.
constexpr uint32_t kPcLinkNode = kPcDeferred;  // the same word: node of the current link
constexpr uint32_t kPcPictureRight = kPcPenArea;  // uint16: x just right of the last picture
constexpr uint32_t kPcPointedName = 0x8c;  // word: the name under the pointer's target, 0 none
constexpr uint32_t kPcSpriteAttr = 0x90;   // word: the last TIM's colour table | texture page << 16
constexpr uint32_t kPcSpriteU = 0x94;      // uint16
constexpr uint32_t kPcSpriteV = 0x96;      // uint16
constexpr uint32_t kPcAlignHeight = 0x9a;  // uint16: the height the picture alignments use

// Page flags: a picture's alignment still to apply at the next line break.
constexpr uint32_t kPageAlignPending = 0x38;
constexpr uint32_t kPageAlignBottom = 0x20;

// The default margins (int16), the text area's left and right.
constexpr uint32_t kDefaultLeft = kLayoutTextArea, kDefaultRight = kLayoutTextArea + 2;

// ElemPicture flags: a colour fill, and how text flows beside the picture
// (bits 0-15 go to the page flags).
constexpr uint32_t kPictureColourFill = 0x2000000;
constexpr uint32_t kPictureBesideMiddle = 0x08;
constexpr uint32_t kPictureBesideBottom = 0x20;
constexpr uint32_t kPictureFloatRight = 0x40;
constexpr uint32_t kPictureFlowRight = 0x80;

// ElemTable: the column widths and row heights have room for 20 each.
constexpr uint32_t kTableSizesRoom = 20;
constexpr uint32_t kTableColumnWidths = kTableSizes, kTableRowHeights = kTableSizes + 2;

// TableCell: a background colour, and the content size the measure stores.
constexpr uint32_t kCellHasColour = 0x10000;
constexpr uint32_t kCellContentW = 8, kCellContentH = 10;  // uint16
