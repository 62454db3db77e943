// The pointer layer's cells: the two display fields' save areas in VRAM,
// the pointer positions recorded and saved per field, and the VRAM-to-VRAM
// copy packet that saves and restores the page pixels under the pointer.
#pragma once

#include "game/tamenu/tamenu_data.h"

#include <cstdint>

// int16 cells, field f at + 2f.
constexpr uint32_t kSaveAreaX = 0x800a7c08;    // from the executable's data
constexpr uint32_t kSaveAreaY = 0x800a7c0c;
constexpr uint32_t kRecordedX = 0x800a7c10;    // the position record's
constexpr uint32_t kRecordedY = 0x800a7c14;
constexpr uint32_t kSavedAtX = 0x80070c50;     // where field f's pixels were saved
constexpr uint32_t kSavedAtY = 0x80070c54;

// The pointer patch: 32 pixels wide, 17 lines of one field (or 32 lines in
// one copy for the whole frame).
constexpr uint32_t kPatchWidth = 32;
constexpr uint32_t kPatchFieldLines = 17;
constexpr uint32_t kPatchLines = 32;

// The GPU status word: bit 31 tells the field being shown.
constexpr uint32_t kGpuStatusPort = 0x1f801814;
constexpr uint32_t kGpuOddField = 0x80000000;

// VRAM copy packet (20 bytes from the prim buffer).
constexpr uint32_t kCopyCommand = 4;  // 0x80000000
constexpr uint32_t kCopySourceX = 8, kCopySourceY = 10;
constexpr uint32_t kCopyDestX = 12, kCopyDestY = 14;
constexpr uint32_t kCopyWidth = 16, kCopyHeight = 18;
constexpr uint32_t kCopyBytes = 20, kCopyWords = 4;
constexpr uint32_t kVramCopy = 0x80000000;
