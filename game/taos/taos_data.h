// Cells of taos's own data that its start-up, mode loop and launcher share.
#pragma once

#include "game/common/engine/handover.h"

#include <cstdint>

constexpr uint32_t kTaosHandover = 0x8007ac50;  // taos's HandoverRecord
constexpr uint32_t kTaosEntryMode = kTaosHandover + kHandoverEntryMode;
constexpr uint32_t kTaosArcadeMode = kTaosHandover + kHandoverArcadeMode;
constexpr uint32_t kTaosRaceMode = kTaosHandover + kHandoverRaceMode;
constexpr uint32_t kTaosDemoCount = kTaosHandover + kHandoverDemoCount;

// The load buffer of the next executable and of the demo save image.
constexpr uint32_t kTaosLoadBuffer = 0x8008d02c;

// Race mode bytes taos leaves for the race executable.
constexpr uint32_t kRaceModeCoursePick = 1;
constexpr uint32_t kRaceModeSecondBranch = 3;
constexpr uint32_t kRaceModeDemo = 4;

// Arcade mode bytes: the branch the player was in.
constexpr uint32_t kArcadeCoursePick = 1;
constexpr uint32_t kArcadeSecondBranch = 2;
