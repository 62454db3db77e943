// ListWindow: a rectangle of a career page tied to a car list, its current
// row and its own draw routine; the two slots the screen handlers work on
// and the list kind byte of the most recently created window.
#pragma once

#include <cstdint>

// ListWindow (24 bytes from the heap, zero-filled).
constexpr uint32_t kWindowTag = 0;    // 3 at creation
constexpr uint32_t kWindowRect = 4;   // int16 x0, y0, x1, y1
constexpr uint32_t kWindowDraw = 12;  // its own draw routine, 0 the standard list renderer
constexpr uint32_t kWindowList = 16;  // the CarList it shows
constexpr uint32_t kWindowRow = 20;   // int16: the current row
constexpr uint32_t kWindowTop = 22;   // int16: the rectangle's y0 at creation
constexpr uint32_t kWindowBytes = 24;
constexpr uint32_t kWindowTagValue = 3;

constexpr uint32_t kListSlot0 = 0x800584e0;
constexpr uint32_t kListSlot1 = 0x800584e4;
constexpr uint32_t kListKindByte = 0x800584e8;  // uint8; the trade's window uses 2
