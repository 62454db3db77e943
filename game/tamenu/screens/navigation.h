// Cells of the page navigation: the two flags that
// switch off two link names, the list-pick opener's cells and the page-id
// cases the switch and the handlers know.
#pragma once

#include <cstdint>

constexpr uint32_t kLinkFlagA = 0x80058224;  // byte
constexpr uint32_t kLinkFlagB = 0x80058225;  // byte: 1 after every page switch

// The list-active byte: non-zero while a list of the career screens has the
// input (the list pick, the trade, the race entry and the versus screen set
// it, the pointer and the list draw read it).
constexpr uint32_t kListActive = 0x800584e9;

// The list-pick screen: the handler it restores, its mode byte, its handler.
constexpr uint32_t kListPickReturn = 0x8008201c;
constexpr uint32_t kListPickMode = 0x800584ea;
constexpr uint32_t kListPickHandler = 0x8001a488;

// PageConfig name slot 5: the page the title opens after its idle time.
constexpr uint32_t kTitleIdlePageName = 0x800a771c;
