// Test kit of the car-settings routines: tamain resident, the settings cells
// naming the player car, a fitted-part offset table of its own (synthetic:
// section s's part number at 2 (s - 16), sections 17 to 35), and, for the
// tests that stand in for the car data, first records of each section at
// fixed places and a recorder of the debug prints. Everything is synthetic.
#pragma once

#include "tests/game/tamain/tamain_kit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace settings_kit {

constexpr uint32_t kCar = 0x800bb7c0, kParams = 0x800bb880, kOwned = 0x800c739c;
constexpr uint32_t kSectionCell = 0x800bea50;
constexpr uint32_t kOffsets = 0x80094201;

// Section s's fitted-part field in the car record.
constexpr uint32_t field_of(uint32_t s) { return 2 * (s - 16); }

// The first records the stand-in for the first-record routine gives: 0x400
// bytes a section.
constexpr uint32_t kRecords = 0x80120000;
constexpr uint32_t first_of(uint32_t s) { return kRecords + 0x400 * s; }
constexpr uint32_t record_of(uint32_t s, uint32_t p, uint32_t size) { return first_of(s) + (p - 1) * size; }

// The debug print routine's texts in call order.
std::vector<uint32_t> texts_of(const StandIn& prints);

}  // namespace settings_kit

// The cells set, the offsets planted, the car record filled with 0xA0 + i
// (parts none), the parameter block with 0x30 + i.
class SettingsTest : public TamainTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Fits part p of section s, and names s the current section.
  void fit(uint32_t s, uint32_t p);
  void current(uint32_t s);
  std::vector<uint8_t> car_bytes() const;
};

// As SettingsTest, with the first-record routine standing in (first_of)
// and the prints recorded.
class SettingsStandInTest : public SettingsTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<StandIn> first_records_, prints_;
  const StandIn& prints() const { return *prints_; }
};
