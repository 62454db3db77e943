// GameDataFile: the game data file as each executable loads it, its counts,
// then the array addresses the load writes. Offsets from the file's start.
#pragma once

#include <cstdint>

constexpr uint32_t kGdCourses = 12;      // signed 16 bits
constexpr uint32_t kGdCars = 14;         // signed 16 bits
constexpr uint32_t kGdTableC = 16;       // signed 16 bits
constexpr uint32_t kGdMusic = 18;        // signed 16 bits
constexpr uint32_t kGdTableE = 20;       // signed 16 bits
constexpr uint32_t kGdCourseNames = 24;  // the array addresses, one word each
constexpr uint32_t kGdCourseRecords = 28;
constexpr uint32_t kGdLongNames = 32;
constexpr uint32_t kGdCarCodes = 36;
constexpr uint32_t kGdCarColours = 40;  // CarColourLists: a count n, then n byte pairs
constexpr uint32_t kGdCarNames = 44;
constexpr uint32_t kGdTableCAt = 48;
constexpr uint32_t kGdMusicNames = 52;
constexpr uint32_t kGdMusicClips = 56;
constexpr uint32_t kGdMusicNames2 = 60;
constexpr uint32_t kGdTableEAt = 64;
constexpr uint32_t kGdSettings = 68;
constexpr uint32_t kGdData = 72;
