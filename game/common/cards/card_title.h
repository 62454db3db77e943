// CardTitleFrame (512 bytes): the head of every card file the game writes,
// as the console's card browser reads it: magic, icon flag, size in blocks,
// the title in two-byte characters, the icon's palette and pixels.
#pragma once

#include "game/common/cards/card_work.h"

#include <cstdint>

constexpr uint32_t kTitleFrameBytes = 512;
constexpr uint32_t kTitleMagic = 0;        // 16 bits, "VQ" in memory order
constexpr uint32_t kTitleIconFlag = 2;     // byte
constexpr uint32_t kTitleBlocks = 3;       // byte
constexpr uint32_t kTitleText = 4;         // two bytes a character, high byte first
constexpr uint32_t kTitleIcon = 96;        // 416 bytes: palette, then the pixel frames
constexpr uint32_t kTitleIconBytes = 416;

constexpr uint32_t kTitleMagicWord = 0x5156;
constexpr uint32_t kTitleIconShown = 0x11;
constexpr uint32_t kTitleChars = (kTitleIcon - kTitleText) / 2;  // 46

// The card file kinds (CardWork +8): the icon and what follows the frame.
constexpr int32_t kCardKindMain = 0, kCardKindIndex = 1, kCardKindSettings = 2;

constexpr uint32_t kCardDataBytes = 0x1F000;  // the data buffer's size
