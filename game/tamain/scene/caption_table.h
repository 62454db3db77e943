// CaptionTable: the race executable's centred HUD words of one font size,
// 8-byte entries ended by the first whose text address is 0; their places
// are measured once a race starts.
#pragma once

#include <cstdint>

#include "runtime/guest.h"

constexpr uint32_t kCaptionBytes = 8;
constexpr uint32_t kCaptionX = 0;      // int16: the text's left edge, centred on 320 pixels
constexpr uint32_t kCaptionWidth = 2;  // int16: its width in the table's size
constexpr uint32_t kCaptionText = 4;   // address of the zero-terminated text

// Size 2: entries 4-8 the race messages; size 3: the start word (0), the
// replay title's second line (2), the race titles (3-7) and the big words.
constexpr uint32_t kCaptions2 = 0x800911ec;
constexpr uint32_t kCaptions3 = 0x8009123c;

// Entry e of a table.
constexpr uint32_t caption(uint32_t table, uint32_t e) { return table + kCaptionBytes * e; }

// Draws the caption at `at` at its own x and at y into the entry, in the
// text state's size and colour, through the proportional string.
inline void draw_caption(CPU* cpu, uint32_t entry, uint32_t at, uint32_t y) {
  CALL_RA(tamain_8006c9f0, kCallRa, entry, lh(at + kCaptionX), y, lw(at + kCaptionText));
}
