// Fixtures for the sound driver: tamain's driver cells, synthetic pitch,
// pan and velocity tables, attribute records and a stand-in helper that
// answers each call from a list.
#pragma once

#include "tests/game/common/sdk/spu/spu_kit.h"

#include <cstdint>
#include <vector>

// tamain's driver cells.
constexpr uint32_t kDrvState = 0x800b560c;
constexpr uint32_t kDrvVoiceTable = 0x800b5614;
constexpr uint32_t kDrvStarted = 0x800b1c28;
constexpr uint32_t kPitchTable = 0x8008e5c8;
constexpr uint32_t kPanTable = 0x8008e9c8;
constexpr uint32_t kVelocityTable = 0x8008e8c8;
constexpr uint32_t kPresets = 0x800b1c5c;
constexpr uint32_t kWorkAreas = 0x800b1c48;
constexpr uint32_t kSeqStarted = 0x800b1c38;
constexpr uint32_t kSeqState = 0x800b59dc;
constexpr uint32_t kMaster = 0x8009958c;
constexpr uint32_t kEffectTablePtr = 0x800b4a48;
constexpr uint32_t kSineTable = 0x80094280;

inline uint32_t voice_at(uint32_t i) { return kDrvVoiceTable + 40 * i; }

// A VoiceAttributes record at `at`.
struct Attrs {
  uint16_t left = 0x1000, right = 0x1000, pitch = 0x1000, start = 0x200;
  uint16_t env1 = 0x000F, env2 = 0x0003, length = 0;
  uint8_t priority = 5, flags = 0;
};
void put_attrs(uint32_t at, const Attrs& a);

class SoundTest : public SpuTest {
 protected:
  void SetUp() override;
  // The driver as its start leaves it (without the library), started.
  void start_driver();
};

// Answers the n-th call made after this (from 0) with results[n], the last one after that.
StandIn::Action answer_with(std::vector<uint32_t> results, const StandIn* self);
