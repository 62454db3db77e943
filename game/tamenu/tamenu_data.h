// Cells of tamenu's own data that its start-up, its exit and its sound share.
#pragma once

#include "game/common/handover.h"

#include <cstdint>

constexpr uint32_t kTamenuHandover = 0x8009b8b0;  // tamenu's HandoverRecord
constexpr uint32_t kTamenuCareer = kTamenuHandover + kHandoverCareer;

// The sound set-up's records: the vertical-blank handler that runs both
// halves of the driver's frame step, the music player, the sound record its
// effects fill, the current music (-1: none) and the music volume setting
// (16 bits).
constexpr uint32_t kTamenuSoundFrame = 0x8007db18;
constexpr uint32_t kTamenuMusicNow = 0x8007db28;
constexpr uint32_t kTamenuMusicVolume = 0x8007db2c;
constexpr uint32_t kTamenuSoundRecord = 0x8007db38;
constexpr uint32_t kTamenuMusicPlayer = 0x8007db48;
