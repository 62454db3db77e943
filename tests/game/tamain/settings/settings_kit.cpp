#include "tests/game/tamain/settings/settings_kit.h"

#include "runtime/guest.h"

namespace settings_kit {

std::vector<uint32_t> texts_of(const StandIn& prints) {
  std::vector<uint32_t> t;
  for (const StandIn::Call& c : prints.calls()) t.push_back(c[0]);
  return t;
}

}  // namespace settings_kit

using namespace settings_kit;

void SettingsTest::SetUp() {
  TamainTest::SetUp();
  // Sections outside 17 to 35 get 0x5E, the last halfword of the 96-byte car, clear of the part
  // fields in bytes 2 to 39.
  for (uint32_t s = 0; s < 40; ++s) sb(kOffsets + s, s >= 17 && s <= 35 ? field_of(s) : 0x5E);
  sw(0x800bea90, kParams);
  sw(0x800bea94, kCar);
  sw(0x800bea98, kOwned);
  for (uint32_t i = 0; i < 96; ++i) sb(kCar + i, 0xA0 + i);
  // Must follow the fill, whose bytes would otherwise read as fitted parts.
  for (uint32_t s = 17; s <= 35; ++s) sh(kCar + field_of(s), 0);
  for (uint32_t i = 0; i < 386; ++i) sb(kParams + i, 0x30 + i);
}

void SettingsTest::TearDown() { TamainTest::TearDown(); }

void SettingsTest::fit(uint32_t s, uint32_t p) {
  sh(kCar + field_of(s), p);
  current(s);
}

void SettingsTest::current(uint32_t s) { sh(kSectionCell, s); }

std::vector<uint8_t> SettingsTest::car_bytes() const { return get_bytes(kCar, 96); }

void SettingsStandInTest::SetUp() {
  SettingsTest::SetUp();
  // For example, section 17 gives 0x80120000 + 0x4400 = 0x80124400.
  first_records_ = std::make_unique<StandIn>(TA_SLOT(tamain_8001eb94), [](CPU* cpu) {
    cpu->v0() = first_of(cpu->a0());
  });
  prints_ = std::make_unique<StandIn>(TA_SLOT(tamain_8008b840));
}

void SettingsStandInTest::TearDown() {
  prints_.reset();
  first_records_.reset();
  SettingsTest::TearDown();
}
