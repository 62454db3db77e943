// TrophyMotion: a menu model's angles and position, started for a fly-in
// and stepped once a frame (22 bytes).
#pragma once

#include <cstdint>

constexpr uint32_t kTrophyAngleX = 0;  // uint16, 4,096 a turn
constexpr uint32_t kTrophyAngleY = 2;  // uint16
constexpr uint32_t kTrophyAngleZ = 4;  // uint16
constexpr uint32_t kTrophyPos = 8;     // three int32: x, y, z
constexpr uint32_t kTrophyFlyIn = 20;  // int16: fly-in frames left
constexpr uint32_t kTrophyMotionSize = 22;

constexpr int32_t kTrophyFlyInFrames = 120;
