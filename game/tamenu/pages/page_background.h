// The page background picture's descriptor (20 bytes at 0x800a7be0): the
// palette id and texture-page word its six tiles are drawn with, and whether
// the page drawing draws it, for how many frames more when timed.
#pragma once

#include "game/tamenu/pages/page_context.h"

#include <cstdint>

constexpr uint32_t kBackground = 0x800a7be0;
constexpr uint32_t kBackgroundBytes = 20;
constexpr uint32_t kBgPalette = 0;    // uint16: (palette x / 16) | palette y << 6
constexpr uint32_t kBgPage = 2;       // uint16: texture-page word; bits 0-4 per tile
constexpr uint32_t kBgMode = 4;       // word: colour depth, bit 3 set by the load
constexpr uint32_t kBgTimed = 16;     // byte: 1 counts +18 down
constexpr uint32_t kBgShown = 17;     // byte
constexpr uint32_t kBgFramesLeft = 18;  // int16
static_assert(kBackground + kBgTimed == kBackgroundTimed && kBackground + kBgShown == kBackgroundShown);

// The ordering-table entry the picture is drawn into (the word at this cell).
constexpr uint32_t kBackgroundEntry = 0x80082494;

// The six parts' offsets and sizes (int16 pairs, by part number - 1), from
// the executable's data.
constexpr uint32_t kBackgroundOffsets = 0x80070e08;
constexpr uint32_t kBackgroundSizes = 0x80070e20;
constexpr uint32_t kBackgroundParts = 6;

// The unpack buffer of one part, on the guest stack.
constexpr uint32_t kPartBufferBytes = 32768;
