// ListWindow: a rectangle of a career page tied to a car list, its current
// row and its own draw routine; the two slots the screen handlers work on
// and the list kind byte of the most recently created window.
#pragma once

#include <cstdint>

// ListWindow (24 bytes from the heap, zero-filled).
constexpr uint32_t kWindowTag = 0;    // 3 at creation
constexpr uint32_t kWindowRect = 4;   // int16 x, y (one word)
constexpr uint32_t kWindowSize = 8;   // int16 width, height (one word)
constexpr uint32_t kWindowDraw = 12;  // its own draw routine, 0 the standard list renderer
constexpr uint32_t kWindowList = 16;  // the CarList it shows
constexpr uint32_t kWindowRow = 20;   // int16: the current row
constexpr uint32_t kWindowTop = 22;   // int16: row 0's y; the rectangle's y at creation, moved by the scroll
constexpr uint32_t kWindowBytes = 24;
constexpr uint32_t kWindowTagValue = 3;

constexpr uint32_t kListSlot0 = 0x800584e0;
constexpr uint32_t kListSlot1 = 0x800584e4;
constexpr uint32_t kListKindByte = 0x800584e8;  // uint8: the value column, 0 none, 1 prices, 2 the trade save's values
constexpr uint32_t kListPickedRow = 0x800584ec;  // uint16: the row of the last confirmed pick

// Rows are 30 pixels high; a CarListNode's +8 is its row kind.
constexpr uint32_t kRowHeight = 30;
constexpr uint32_t kRowKindCar = 0, kRowKindNamed = 1;
