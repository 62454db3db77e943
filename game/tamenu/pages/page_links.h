// A page's links and image maps: the PageLink nodes the screens act on, the
// ImageMaps named by the pictures and their MapAreas, the page's pointer
// targets.
#pragma once

#include <cstdint>

// PageLink (20 bytes): the list's first, last and current node.
constexpr uint32_t kLinkFirst = 0x80082000, kLinkLast = 0x80082004, kLinkCurrent = 0x80082008;
constexpr uint32_t kLinkRect = 0;    // int16 x, y
constexpr uint32_t kLinkSize = 4;    // int16 width, height
constexpr uint32_t kLinkValue = 8;   // resolved after the page's last record
constexpr uint32_t kLinkCode = 12;
constexpr uint32_t kLinkNext = 16;
constexpr uint32_t kLinkBytes = 20;
constexpr uint32_t kLinkOwnRecord = 3;  // first word of a record +8 names that goes with the link
constexpr uint32_t kLinkAreaOnly = 56;  // code of a link that is only an area

// The link codes the resolve and the frame's pass act on.
constexpr uint32_t kLinkCodeNone = 0;
constexpr uint32_t kLinkCodeListFirst = 1, kLinkCodeListLast = 9;  // a list window, picked at once
constexpr uint32_t kLinkCodeListDropped = 10;  // its window is made but not kept
constexpr uint32_t kLinkCodeGarageList = 11;   // the cursor starts on the current car
constexpr uint32_t kLinkCodeCarView = 12;      // the current car's turning view
constexpr uint32_t kLinkCodeCatalogueView = 13;
constexpr uint32_t kLinkCodePriceList = 14;    // a list window with prices, not picked
constexpr uint32_t kLinkCodeTradeList = 54;    // the trade's list window

// The special link-name table: 8-byte entries {name address, code}, ended
// by an entry whose name address is 0; that entry's code is every other
// name's.
constexpr uint32_t kLinkNameTable = 0x8005822c;
constexpr uint32_t kLinkNameEntryBytes = 8;
// The names two flags switch off, and the name a "cc" link must carry in
// mode 0 to be made.
constexpr uint32_t kLinkOffNameA = 0x80053ac0, kLinkOffNameB = 0x80053acc;
constexpr uint32_t kLinkCcName = 0x80053adc;

// The fixed area names of the link codes 1 to 10 and 14, and of code 11.
constexpr uint32_t kAreaNameA = 0x80054fc4;
constexpr uint32_t kAreaNameB = 0x80054fd0;

// ImageMap (48 bytes).
constexpr uint32_t kMapNext = 0;
constexpr uint32_t kMapOrigin = 4;  // int16 x, y
constexpr uint32_t kMapName = 8;    // 32 bytes
constexpr uint32_t kMapAreaFirst = 40, kMapAreaLast = 44;
constexpr uint32_t kMapBytes = 48;
constexpr uint32_t kNameRoom = 32;  // a name field with its zero

// MapArea (48 bytes).
constexpr uint32_t kAreaNext = 0;
constexpr uint32_t kAreaName = 4;
constexpr uint32_t kAreaShape = 36;   // 1 rectangle, 2 circle
constexpr uint32_t kAreaValues = 40;  // four int16
constexpr uint32_t kShapeRect = 1, kShapeCircle = 2;
