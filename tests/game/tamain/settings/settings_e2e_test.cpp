// The car-settings core on the real run time: a synthetic car data block at
// its load area (one part in each of sections 17, 23, 30 to 33 and 35, the
// directory as the first-record routine reads it), a part-section table
// naming the real menu-state and install routines and slider tables naming
// the real set-ups and stores, all reached through the call-through routine
// and rt_call. Fitting each part and running the install walk leaves the
// car record holding the part's defaults; the menu-state walk opens the
// rows; a set-up, a moved slider and its store give the bytes the rules
// give. The parameter block's assembly stands in (its calls counted).
#include "settings_e2e_test.routines.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace settings_kit;
using car_data_test::kSections;
using car_data_test::Section;

constexpr uint32_t kBlock = 0x800d700c;
constexpr uint32_t kKindOffset = 60;  // section 33's kind byte in its records (synthetic)

// The parts, and the setting bytes each leaves in the car record (offset,
// value), worked out from its defaults: positions by (n - 1)(v - lo) / (hi - lo).
void put8s(Section& s, std::initializer_list<std::pair<uint32_t, uint32_t>> bytes) {
  for (const auto& [off, v] : bytes) s.put8(0, off, v);
}

std::array<Section, kSections> parts() {
  std::array<Section, kSections> s;
  Section& p17 = s[17].records_of(1, 28);
  put8s(p17, {{0, 4}, {1, 15}, {2, 0}, {3, 8}, {4, 5}, {5, 10}, {6, 20}, {7, 3}});
  Section& box = s[23].records_of(1, 68);
  box.put8(0, 0, 6);
  const uint16_t ratios[7] = {3200, 2200, 1600, 1300, 1100, 950, 0};
  for (uint32_t i = 0; i < 7; ++i) {
    box.put16(0, 2 + 2 * i, ratios[i]);
    box.put16(0, 18 + 4 * i, 500), box.put16(0, 20 + 4 * i, 4000);
  }
  box.put16(0, 16, 4200), box.put16(0, 46, 2000), box.put16(0, 48, 6000);
  Section& p30 = s[30].records_of(1, 32);
  put8s(p30, {{8, 40}, {9, 60}, {10, 20}, {11, 80}, {12, 30}, {13, 90}});
  Section& p31 = s[31].records_of(1, 20);
  put8s(p31, {{0, 6}, {1, 4}, {2, 0}, {3, 9}});
  Section& p32 = s[32].records_of(1, 20);
  put8s(p32, {{0, 3}, {1, 3}, {2, 1}, {3, 5}});
  Section& p33 = s[33].records_of(1, 72);
  const uint8_t defaults[2][7] = {{11, 12, 13, 40, 5, 6, 7}, {21, 22, 23, 50, 8, 9, 10}};
  for (uint32_t g = 0; g < 2; ++g) {
    for (uint32_t j = 0; j < 7; ++j) {
      p33.put8(0, 10 + 7 * g + j, defaults[g][j]);
      p33.put8(0, 24 + 15 * g + 2 * j, 2 * j), p33.put8(0, 25 + 15 * g + 2 * j, 2 * j + 30);
    }
    p33.put8(0, 38 + 15 * g, 4);
  }
  p33.put8(0, 30, 30), p33.put8(0, 31, 60);  // group 1's stepped: 30, 40, 50, 60
  p33.put8(0, 45, 20), p33.put8(0, 46, 80);  // group 2's: 20, 40, 60, 80
  p33.put8(0, kKindOffset, 2);
  Section& p35 = s[35].records_of(1, 56);
  put8s(p35, {{16, 9}, {23, 4}, {24, 12}});
  return s;
}

constexpr uint32_t kMenuState[7] = {0x80041a30, 0x80041c48, 0x80041d10, 0x80041dbc,
                                    0x80041ec4, 0x80041f78, 0x80042094};
constexpr uint32_t kInstall[7] = {0x80042120, 0x80042440, 0x80042560, 0x80042680,
                                  0x80042804, 0x800428d8, 0x80042ad0};
constexpr uint32_t kSectionOf[7] = {33, 31, 32, 17, 35, 23, 30};

class SettingsE2eTest : public SettingsTest {
 protected:
  std::unique_ptr<StandIn> prints_;
  void TearDown() override {
    prints_.reset();
    SettingsTest::TearDown();
  }
  void SetUp() override {
    SettingsTest::SetUp();
    prints_ = std::make_unique<StandIn>(TA_SLOT(tamain_8008b840));  // the debug output
    car_data_test::put_block(kBlock, car_data_test::build(parts()));
    sb(0x800941d1 + 33, kKindOffset);
    for (uint32_t i = 0; i < 7; ++i) {
      const uint32_t e = 0x80092948 + 12 * i;
      sh(e, kSectionOf[i]);
      sw(e + 4, kMenuState[i]);
      sw(e + 8, kInstall[i]);
    }
    sh(0x80092948 + 12 * 7, 0xFFFF);
    for (uint32_t cell : {0x800bea90u, 0x800bea94u, 0x800bea98u}) sw(cell, 0);
    guest_call(tamain_80043938);
  }
};

TEST_F(SettingsE2eTest, FittingEachPartInstallsItsDefaults) {
  std::vector<uint8_t> want = car_bytes();
  auto put = [&](uint32_t off, uint32_t v) { want[off] = uint8_t(v); };
  for (uint32_t s : kSectionOf) put(field_of(s), 1), put(field_of(s) + 1, 0);
  put(64, 4), put(74, 2);    // 17 A: 4 x 4 / 8
  put(77, 15), put(87, 1);   // 17 B: 2 x 5 / 10
  put(62, 6);
  const uint16_t ratios[8] = {3200, 2200, 1600, 1300, 1100, 950, 0, 4200};
  for (uint32_t i = 0; i < 8; ++i) put(46 + 2 * i, ratios[i] & 0xFF), put(47 + 2 * i, ratios[i] >> 8);
  put(65, 40), put(78, 60);
  put(66, 6), put(75, 2);    // 3 x 6 / 9
  put(79, 3), put(88, 1);    // 2 x 2 / 4
  const uint8_t d1[7] = {11, 12, 13, 40, 5, 6, 7}, d2[7] = {21, 22, 23, 50, 8, 9, 10};
  for (uint32_t j = 0; j < 7; ++j) put(67 + j, d1[j]), put(80 + j, d2[j]);
  put(76, 1), put(89, 1);    // 3 x 10 / 30, 3 x 30 / 60
  put(63, 9);

  for (uint32_t s : kSectionOf) {
    guest_call(tamain_8004aaf8, {s, 1});
    guest_call(tamain_80042c10, {s});
  }
  EXPECT_EQ(car_bytes(), want);
}

TEST_F(SettingsE2eTest, TheMenuStateWalkOpensTheFittedRows) {
  for (uint32_t s : kSectionOf) sh(kCar + field_of(s), 1);
  sb(kParams + 42, 6);
  const uint32_t rows[9] = {0x80092820, 0x80092828, 0x80092830, 0x80092838, 0x80092840,
                            0x80092848, 0x800928dc, 0x800928e4, 0x80092918};
  for (uint32_t row : rows) sb(row, 0xE2);
  guest_call(tamain_80042bc0);
  for (uint32_t row : rows) EXPECT_EQ(lbu(row), 0x02u) << std::hex << row;
  EXPECT_EQ(lbu(0x800928a8), 7u) << "six gears and the final ratio";
  EXPECT_EQ(lhu(0x800928cc + 12), lhu(kParams + 40));
  EXPECT_EQ(lhu(kSectionCell), 30u) << "the last entry's section";

  for (uint32_t s : kSectionOf) sh(kCar + field_of(s), 0);
  guest_call(tamain_80042bc0);
  for (uint32_t row : rows) EXPECT_EQ(lbu(row), 0x22u) << std::hex << row;
}

// Set-up, a slider moved, store: section 17 (category 0) and the gearbox
// (category 1), each store followed by a recompute.
TEST_F(SettingsE2eTest, ASliderMovedAndStored) {
  StandIn assembly(TA_SLOT(tamain_8006bab4));
  sw(0x80092bb0, 0x80042fe8), sw(0x80092bb4, 0x800436a0);
  sw(0x80092be0, 0x80043108), sw(0x80092be4, 0x80043790);
  for (uint32_t s : kSectionOf) {
    guest_call(tamain_8004aaf8, {s, 1});
    guest_call(tamain_80042c10, {s});
  }
  std::vector<uint8_t> want = car_bytes();

  guest_call(tamain_80043838, {0, 0});
  EXPECT_EQ(lhu(0x80092a48 + 8), 3u);  // position 2, from 1
  EXPECT_EQ(lhu(0x80092a48 + 6), 5u);
  sh(0x80092a48 + 8, 5);               // the top of 5 steps
  guest_call(tamain_800438b4, {0, 0});
  want[74] = 4;
  want[64] = 8;                        // 0 + 8 x 4 / 4
  EXPECT_EQ(car_bytes(), want);

  guest_call(tamain_80043838, {1, 0});
  EXPECT_EQ(lbu(0x80092b4c), 7u);
  EXPECT_EQ(lhu(0x80092a78 + 16 * 6 + 8), 4200u) << "the final ratio after gear 6";
  sh(0x80092a78 + 16 * 2 + 8, 1700);
  guest_call(tamain_800438b4, {1, 0});
  want[50] = 1700 & 0xFF, want[51] = 1700 >> 8;
  EXPECT_EQ(car_bytes(), want);
  ASSERT_EQ(assembly.calls().size(), 2u);
  EXPECT_EQ(assembly.calls()[0][0], kParams);
  EXPECT_EQ(assembly.calls()[0][1], kCar);
  EXPECT_EQ(assembly.calls()[0][2], kBlock);
}

}  // namespace
