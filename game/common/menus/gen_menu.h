// The menus' list records: GenMenu, the vertical list the generic menu
// drawer draws and the list input moves, with the GenMenuRowLayout the
// drawer fills and the MenuImage its image items name; SelectList, the
// one-item-at-a-time list of the two-direction list input, with the
// SlideLayout its drawer fills; and ChoiceRecord, the two-way choice.
#pragma once

#include <cstdint>

// GenMenu.
constexpr uint32_t kGenCount = 0;           // signed byte
constexpr uint32_t kGenCursor = 1;          // signed byte
constexpr uint32_t kGenRows = 2;            // byte, used signed: visible rows
constexpr uint32_t kGenExtraGap = 3;        // signed byte: added by the gap kinds
constexpr uint32_t kGenItems = 4;           // GenMenuItem array
constexpr uint32_t kGenStyle = 8;           // bits 0-4 alignment; bit 0x20: the cursor row without highlight
constexpr uint32_t kGenRowHeight = 9;       // signed byte
constexpr uint32_t kGenRowGap = 10;         // signed byte
constexpr uint32_t kGenWrap = 11;           // signed byte: non-zero lets the cursor wrap
constexpr uint32_t kGenPrevCursor = 12;     // signed byte
constexpr uint32_t kGenSlideDir = 13;       // signed byte: 0 still, 3 towards later items, 4 earlier
constexpr uint32_t kGenSlideStep = 14;      // byte: 8 when a slide starts, down by one a draw
constexpr uint32_t kGenStyleNoHighlight = 0x20, kGenAlignBits = 0x1F;
constexpr uint32_t kGenAlignCentre = 0, kGenAlignRight = 2;
constexpr uint32_t kGenSlideLater = 3, kGenSlideEarlier = 4;  // +13: the window's slide
constexpr int32_t kGenSlideFrames = 8;

// GenMenuItem (8 bytes).
constexpr uint32_t kGenItemSize = 8;
constexpr uint32_t kGenItemKind = 0;        // bits 0-5 kind; bit 0x40 not selectable
constexpr uint32_t kGenItemValue = 1;       // palette index, or scale in 1/128
constexpr uint32_t kGenItemLabel = 4;       // string, or a sprite descriptor
constexpr uint32_t kItemKindBits = 0x3F, kItemUnselectable = 0x40;

// GenMenuRowLayout (146 bytes, the caller's): where each drawn row went.
constexpr uint32_t kRowsShift = 0;  // signed 16 bits: the slide's shift minus a row pitch, 0 still
constexpr uint32_t kRowsIndex = 2;  // bytes: item of each drawn row, then 0xFF
constexpr uint32_t kRowsGrey = 26;  // bytes: each row's brightness, halved
constexpr uint32_t kRowsX = 50;     // signed 16 bits each
constexpr uint32_t kRowsY = 98;     // signed 16 bits each
constexpr uint32_t kRowsMax = 23;   // rows the layout holds with its terminator
constexpr uint32_t kRowsEnd = 0xFF;

// MenuImage (16 bytes): a picture of the menu graphics as a sprite.
constexpr uint32_t kImagePage = 0;     // 16 bits: the draw-mode packet's page bits
constexpr uint32_t kImageTexture = 4;  // u, v, then the palette position
constexpr uint32_t kImageWidth = 8, kImageHeight = 10;  // unsigned 16 bits
constexpr uint32_t kImageSize = 12;    // the sprite packet's size word

// SelectList.
constexpr uint32_t kSelCount = 0, kSelCursor = 1;  // signed bytes
constexpr uint32_t kSelWidth = 2, kSelHeight = 4;  // signed 16-bit item size
constexpr uint32_t kSelItems = 8;           // 12-byte items; byte 0 bit 0x40: unreachable
constexpr uint32_t kSelMode = 12;           // bits 0-4 direction mode (0 sideways, 1 up and down), bit 5 no arrows
constexpr uint32_t kSelPrevCursor = 13;     // signed byte: the item sliding out
constexpr uint32_t kSelFlash = 14;          // signed byte: the slide kind, 0 none
constexpr uint32_t kSelFlashCount = 15;     // signed byte: the slide's frame 0..11
constexpr uint32_t kSelModePageOpen = 0x20, kSelModeBits = 0x1F;
constexpr uint32_t kSelModeSideways = 0, kSelModeUpDown = 1;
constexpr int32_t kSelSlideFrames = 12;

// SelectList item (12 bytes).
constexpr uint32_t kSelItemSize = 12;
constexpr uint32_t kSelItemKind = 0;        // bits 0-5 kind, bit 0x40 unreachable
constexpr uint32_t kSelItemSprite = 4;      // sprite descriptor (16-bit width +8, height +10)
constexpr uint32_t kSelItemExtra = 8;       // kind 0: scale in 1/128; kind 2: a string

// SlideLayout (12 bytes), filled by the slide-list drawer.
constexpr uint32_t kSlideCurrent = 0;       // byte
constexpr uint32_t kSlideLeaving = 1;       // signed byte, -1: no slide
constexpr uint32_t kSlideCurX = 2, kSlideCurY = 4;     // signed 16-bit
constexpr uint32_t kSlideOldX = 6, kSlideOldY = 8;     // signed 16-bit
constexpr uint32_t kSlideCurLevel = 10, kSlideOldLevel = 11;  // bytes, before halving

// ChoiceRecord.
constexpr uint32_t kChoiceTitle = 0;        // heading string
constexpr uint32_t kChoiceLabel0 = 4, kChoiceLabel1 = 8;
constexpr uint32_t kChoiceSide = 12;        // signed byte: 0 left, 1 right
constexpr uint32_t kChoiceCounter = 13;     // signed byte: 12 after a reset, down to 0 as it slides in
constexpr uint32_t kChoiceSlideFrames = 12;

// The list inputs' results besides an index.
constexpr uint32_t kListBack = 0xFFFFFFFE, kListNothing = 0xFFFFFFFF, kListMoved = 0xFFFFFFFD;
