// The page pointer: the PagePointer cells that the career executable and
// the run time's HD page screens both read and write, the glide flag, the
// page's selectable items (PageItem, PageItemList), the direction tables the
// d-pad is read through, the map input's cells and the pointer sprite.
#pragma once

#include "game/tamenu/program/screens.h"

#include <cstdint>

// PagePointer, seven words from 0x800a75ec; the pointer's x and y, the item
// count and the item address are named with the screen step's cells.
constexpr uint32_t kPagePointer = 0x800a75ec;
constexpr uint32_t kPointerTargetY = 0x800a75ec;  // int32
constexpr uint32_t kPointerCurrent = 0x800a75fc;  // int32: current item index
constexpr uint32_t kPointerTargetX = 0x800a7604;  // int32
static_assert(kPointerX == kPagePointer + 4 && kPointerItemCount == kPagePointer + 8 &&
              kPointerY == kPagePointer + 12 && kPointerItems == kPagePointer + 20);

// 1 while the pointer is on its way to its target.
constexpr uint32_t kPointerGlide = 0x80056794;

// PageItem (8 bytes): the rectangle of a selectable item in page pixels.
constexpr uint32_t kItemX = 0, kItemY = 2, kItemW = 4, kItemH = 6;
constexpr uint32_t kItemBytes = 8;

// PageItemList: a count word, then the items. The page's own list, the word
// naming the list in force, and the room of the page's list before the
// page-archive cell that follows it.
constexpr uint32_t kItemListCount = 0, kItemListItems = 4;
constexpr uint32_t kPageItems = 0x800992e8;
constexpr uint32_t kPageItemsInForce = 0x800992e4;
constexpr uint32_t kPageItemsRoom = 51;

// Direction codes by a 4-bit button combination (table A; its code 5 sends
// the lookup on to table B) and the unit vectors of the codes (int16 dx, dy,
// 4,096 = 1.0), all from the executable's data.
constexpr uint32_t kDirectionCodesA = 0x80058ba8;
constexpr uint32_t kDirectionCodesB = 0x80058bb8;
constexpr uint32_t kDirectionVectors = 0x80056798;
constexpr uint32_t kDirectionFurther = 5;

// The map input's lock-out byte (frames without any effect).
constexpr uint32_t kMapLockOut = 0x80070c4c;

// The pointer sprite: entry 0 of the menu sprite tables (4-byte entries),
// and its pulsing green level (0 ... 255) with the pulse's direction.
constexpr uint32_t kPointerPaletteX = 0x80058c14;  // uint16
constexpr uint32_t kPointerPaletteY = 0x80058c16;  // uint16
constexpr uint32_t kPointerTextureX = 0x80058c7c;  // int16
constexpr uint32_t kPointerTextureY = 0x80058c7e;  // uint8
constexpr uint32_t kPointerWidth = 0x80058ce4;     // uint16
constexpr uint32_t kPointerHeight = 0x80058ce6;    // uint16
constexpr uint32_t kPulseDirection = 0x80058d04;   // int32, +1 or -1
constexpr uint32_t kPulseLevel = 0x80058d08;       // int32
