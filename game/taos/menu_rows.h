// What the list drawers read of the menus' list records beyond the input's
// fields (game/taos/gen_menu.h): a GenMenu's window, rows and scroll, its
// 8-byte items, the MenuRowList a screen asks the generic drawer to fill, a
// SelectList's 12-byte items and the width and height of the frame and
// sprite descriptors they name.
#pragma once

#include <cstdint>

// GenMenu.
constexpr uint32_t kGenCount = 0;       // signed byte
constexpr uint32_t kGenRows = 2;        // signed byte: visible rows
constexpr uint32_t kGenGap = 3;         // signed byte: added above a gap kind's row
constexpr uint32_t kGenItems = 4;       // word: the GenMenuItem array
constexpr uint32_t kGenRowHeight = 9;   // signed byte
constexpr uint32_t kGenRowGap = 10;     // signed byte; a row step is height + gap
constexpr uint32_t kGenScroll = 13;     // 0 still, 3 to a later window, 4 to an earlier one
constexpr uint32_t kGenScrollTimer = 14;
constexpr uint32_t kGenAlignBits = 0x1F;  // in the style byte: 0 centred, 2 right, else left
constexpr uint32_t kAlignCentre = 0, kAlignRight = 2;
constexpr uint32_t kScrollLater = 3, kScrollEarlier = 4;
constexpr int32_t kScrollFrames = 8;

// GenMenuItem (8 bytes).
constexpr uint32_t kGenItemBytes = 8;
constexpr uint32_t kItemKind = 0;       // bits 0-5 the kind, bit 6 not selectable
constexpr uint32_t kItemValue = 1;      // underline palette index, or a frame's scale
constexpr uint32_t kItemLabel = 4;      // word: string or descriptor
constexpr uint32_t kItemKindBits = 0x3F, kItemOff = 0x40;

// MenuRowList (146 bytes): where each drawn row went.
constexpr uint32_t kRowsShift = 0;      // signed 16 bits: scroll shift minus a row step, 0 still
constexpr uint32_t kRowsIndex = 2;      // bytes: item of each drawn row, then 0xFF
constexpr uint32_t kRowsGrey = 26;      // bytes
constexpr uint32_t kRowsX = 50;         // signed 16 bits each
constexpr uint32_t kRowsY = 98;         // signed 16 bits each
constexpr uint32_t kRowsMax = 23;       // rows the list holds with its terminator
constexpr uint32_t kRowsEnd = 0xFF;

// SelectList item (12 bytes).
constexpr uint32_t kSelItemBytes = 12;
constexpr uint32_t kSelItemKind = 0;    // bits 0-5: 0 frame, 1 sprite, 2 sprite and label
constexpr uint32_t kSelItemGraphic = 4; // word: the descriptor
constexpr uint32_t kSelItemExtra = 8;   // word: a frame's scale, or the label

// Frame and sprite descriptors.
constexpr uint32_t kDescWidth = 8, kDescHeight = 10;  // unsigned 16 bits
constexpr uint32_t kNaturalScale = 128;
