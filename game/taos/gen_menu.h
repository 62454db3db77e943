// The menus' list records: GenMenu, the vertical list the generic menu
// drawer draws, and SelectList, the sideways list of the two-direction list
// input.
#pragma once

#include <cstdint>

// GenMenu.
constexpr uint32_t kGenCursor = 1;          // signed byte
constexpr uint32_t kGenStyle = 8;           // bit 0x20: the cursor row without highlight
constexpr uint32_t kGenPrevCursor = 12;
constexpr uint32_t kGenStyleNoHighlight = 0x20;

// SelectList.
constexpr uint32_t kSelCount = 0, kSelCursor = 1;  // signed bytes
constexpr uint32_t kSelItems = 8;           // 12-byte items; byte 0 bit 0x40: unreachable
constexpr uint32_t kSelMode = 12;           // bits 0-4 direction mode, bit 5 a page open
constexpr uint32_t kSelPrevCursor = 13, kSelFlash = 14, kSelFlashCount = 15;
constexpr uint32_t kSelModePageOpen = 0x20, kSelModeBits = 0x1F;

// MenuRowList (146 bytes): where the generic menu drawer drew each row, for
// the screens that add their own decorations beside the rows.
constexpr uint32_t kRowListBytes = 146;
constexpr uint32_t kRowItems = 2;   // item index of each drawn row, then kRowEnd
constexpr uint32_t kRowGrey = 26;   // grey level of each drawn row
constexpr uint32_t kRowX = 50;      // int16 x of each drawn row
constexpr uint32_t kRowY = 98;      // int16 y of each drawn row
constexpr uint32_t kRowEnd = 0xFF, kRowMax = 24;
