// SmokeParticle: a puff of tyre smoke (32 bytes), thrown where a skidding
// wheel touches the road, risen, grown and faded once a frame until its
// intensity runs out; 128 of them in a pool with a 128-bit map of the ones
// in use (bit j of word k: particle 32 k + j). The scene draws them.
#pragma once

#include <cstdint>

constexpr uint32_t kSmokeMap = 0x800b3a04;  // four words
constexpr uint32_t kSmokePool = 0x800b3a14;
constexpr uint32_t kSmokeCount = 128;
constexpr uint32_t kSmokeMapWords = 4;
constexpr uint32_t kSmokeSize = 32;

constexpr uint32_t kSmokeSprite = 0;  // three words of the sprite the scene draws
constexpr uint32_t kSmokeX = 12;      // int32 x, y, z of its wheel point
constexpr uint32_t kSmokeY = 16;      //   y rises by kSmokeRise a frame
constexpr uint32_t kSmokeZ = 20;
constexpr uint32_t kSmokeScale = 24;      // int16 size, grown by kSmokeGrowth a frame
constexpr uint32_t kSmokeGrowth = 26;     // int16
constexpr uint32_t kSmokeFade = 28;       // int16 taken from the intensity a frame
constexpr uint32_t kSmokeIntensity = 30;  // int16: gone once negative

constexpr uint32_t kSmokeRise = 1092;

constexpr uint32_t smoke_particle(uint32_t i) { return kSmokePool + kSmokeSize * i; }
