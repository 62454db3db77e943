// The career save file as the card screens build it in their save buffer:
// CardTitleFrame, the card format's 512-byte title frame (magic, icon flag,
// block count, the title in Shift-JIS, the icon's palette and three frames),
// then the CareerState in its saved form with its check value last, then
// zeros to the end of the five blocks.
#pragma once

#include <cstdint>

constexpr uint32_t kTitleMagic = 0;     // 16 bits: "VQ"
constexpr uint32_t kTitleIconFlag = 2;  // byte
constexpr uint32_t kTitleBlocks = 3;    // byte
constexpr uint32_t kTitleText = 4;      // 64 bytes: two a character, zero after the text
constexpr uint32_t kTitleIcon = 96;     // palette (32 bytes), then three 128-byte frames
constexpr uint32_t kTitleFrameBytes = 512;
constexpr uint32_t kTitleTextBytes = 64;
constexpr uint32_t kTitleIconBytes = 416;

constexpr uint32_t kTitleMagicWord = 0x5156;
constexpr uint32_t kTitleThreeFrames = 0x13;

// The saved career follows the title frame.
constexpr uint32_t kSaveCareer = kTitleFrameBytes;

// The title's text and the packed icon in the executable's data.
constexpr uint32_t kSaveTitleText = 0x800551b4;
constexpr uint32_t kSavePackedIcon = 0x80073a94;
