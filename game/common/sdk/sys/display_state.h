// DisplayState, an executable's double buffer (264 bytes): the screen mode,
// the two VRAM areas, the graphics library's display and drawing settings of
// each buffer, which buffer is being built and which drawn, the display
// switch and the frame period. The mode table it is filled from lies in the
// executable's data.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kDisplayModeIndex = 0;     // the mode-table entry in use
constexpr uint32_t kDisplayModeWord = 4;      // the entry's first half, zero-extended
constexpr uint32_t kDisplayAreas = 8;         // two areas: x, y, width, height, signed halves
constexpr uint32_t kDisplayAreaSize = 8;
constexpr uint32_t kDisplayRecords = 24;      // two 20-byte display settings records
constexpr uint32_t kDisplayRecordSize = 20;
constexpr uint32_t kDisplayDrawRecords = 64;  // two 92-byte drawing settings records
constexpr uint32_t kDisplayDrawRecordSize = 92;
constexpr uint32_t kDisplayWorkIndex = 248;   // the buffer the frame is built in, and shown
constexpr uint32_t kDisplayDrawnIndex = 252;  // the buffer the GPU draws into
constexpr uint32_t kDisplayOn = 256;          // the display switch's last value
constexpr uint32_t kDisplayFramePeriod = 260; // signed: vertical blanks per frame
constexpr uint32_t kDisplayStateSize = 264;

// Mode table: eight 20-byte entries of unsigned halves.
constexpr uint32_t kModeEntrySize = 20;
constexpr uint32_t kModeWord = 0;
constexpr uint32_t kModeWidth = 2;            // of both areas
constexpr uint32_t kModeHeight = 4;
constexpr uint32_t kModeX1 = 6;               // buffer 1's area
constexpr uint32_t kModeY1 = 8;

// The screen mode's bits above the entry.
constexpr uint32_t kModeEntryMask = 7;
constexpr uint32_t kModeInterlace = 0x08;
constexpr uint32_t kModeTrueColour = 0x10;
constexpr uint32_t kModeVideo1 = 0x20;        // video mode 1, picture lower on the screen
constexpr uint32_t kModeKeepBuffers = 0x40;   // the work and drawn buffers stay as they are

// The buffer a selector names: the work buffer for 0, the drawn one for any
// other value.
inline uint32_t selected_buffer(uint32_t display_state, uint32_t selector) {
  return lw(display_state + (selector == 0 ? kDisplayWorkIndex : kDisplayDrawnIndex));
}
