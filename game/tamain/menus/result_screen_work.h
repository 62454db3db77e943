// ResultScreenWork: what the race prize, championship and new-car screens
// after a paid result share, laid over the screen work area by the result
// loader; the screens' descriptors and the trophy's files.
#pragma once

#include "game/tamain/menus/race_event_work.h"

#include <cstdint>

constexpr uint32_t kResultWork = kRaceEventWork;  // the screen work area
constexpr uint32_t kRsFlags = 0x00;               // byte: kRsChampion, kRsPrizeCar
constexpr uint32_t kRsKind = 0x01;                // byte: 0 after a qualifying run
constexpr uint32_t kRsPlace = 0x02;               // signed byte: 0 first
constexpr uint32_t kRsPrize = 0x04;               // int32: still to be paid in
constexpr uint32_t kRsCredits = 0x08;             // int32: after the prize
constexpr uint32_t kRsBefore = 0x0c;              // int32: before the prize
constexpr uint32_t kRsPrizeWidth = 0x10;          // int16: the prize's width in size 3
constexpr uint32_t kRsCreditsWidth = 0x12;        // int16: the wider credit amount's
constexpr uint32_t kRsStep = 0x14;                // int32: credits paid in a frame
constexpr uint32_t kRsTick = 0x18;                // uint16: pay-in frames, 0 .. 10
constexpr uint32_t kRsNewCar = 0x1c;              // NewCarRecord of the new-car screen
constexpr uint32_t kRsChampTimer = 0x28;          // int16: championship frames
constexpr uint32_t kRsTrophy = 0x2c;              // TrophyMotion
constexpr uint32_t kRsChampPhase = 0x44;          // uint16: colour phase, 0 .. 3
constexpr uint32_t kRsPrizeTimer = 0x46;          // int16: race prize frames
constexpr uint32_t kRsPrizePhase = 0x48;          // byte: colour phase, 0 .. 3

constexpr uint32_t kRsChampion = 1, kRsPrizeCar = 2;

constexpr uint32_t kPrizeScreen = 0x80091a50, kChampionScreen = 0x80091a6c;

// The trophy's model and texture files, and the archive entries they load from.
constexpr uint32_t kTrophyModelFile = 0x8018500c, kTrophyTextureFile = 0x801d700c;
constexpr uint32_t kTrophyModelEntry = 6, kTrophyTextureEntry = 7;
