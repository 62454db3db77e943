// The parts-settings menu's state from the car: rows locked and opened by
// the fitted parts (a row byte 0xC3 locked is 0xE3, opened 0x03: the kind
// kept, bits 6 and 7 dropped), values from the parameter block (bytes
// 0x30 + offset unless set), positions from 1 on the part's steps.
// Part records are synthetic, at the stand-in's first records.
#include "menu_state_test.routines.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <string>

namespace {

using namespace settings_kit;

constexpr uint32_t kRows33[4] = {0x80092820, 0x80092828, 0x80092830, 0x80092838};
constexpr uint32_t kRow31 = 0x80092840, kRow17 = 0x80092848, kRow35 = 0x800928dc, kRowGears = 0x800928e4,
                   kRow30 = 0x80092918;
constexpr uint8_t kClosed = 0xE3, kOpen = 0x03, kReclosed = 0x23;  // locked again after an opening

class MenuStateTest : public SettingsStandInTest {
 protected:
  void SetUp() override {
    SettingsStandInTest::SetUp();
    for (uint32_t row : {kRows33[0], kRows33[1], kRows33[2], kRows33[3], kRow31, kRow17, kRow35, kRowGears, kRow30})
      sb(row, 0xC3);
    for (uint32_t a = 0x800927d8; a < 0x80092820; a += 2) sh(a, 0x5555);
  }
};

// Section 33, part 1: stepped ranges 10..40 (first group) and 0..30
// (second) in 4 steps; the car's stepped values 25 (step 1) and 30 (step 3).
void put_section33(uint32_t p) {
  const uint32_t r = record_of(33, p, 72);
  sb(r + 30, 10), sb(r + 31, 40), sb(r + 38, 4);
  sb(r + 45, 0), sb(r + 46, 30), sb(r + 53, 4);
  sb(kParams + 115, 25);
  sb(kParams + 127, 30);
}

TEST_F(MenuStateTest, Section33WithNoPartKeepsItsRowsLockedAndStillCopiesTheValues) {
  put_section33(1);
  current(33);  // no part fitted
  guest_call(tamain_80041a30);
  for (uint32_t row : kRows33) EXPECT_EQ(lbu(row), kClosed) << std::hex << row;
  EXPECT_EQ(lhu(0x800927f4), 0u);
  EXPECT_EQ(lhu(0x800927f6), 0u);
  EXPECT_EQ(lhu(0x800927dc), 0x30u + 110);
  EXPECT_EQ(lhu(0x800927de), 0x30u + 122);
  EXPECT_EQ(lhu(0x800927e8), 0x30u + 278 - 256);  // bytes: 0x30 + offset, low byte
  EXPECT_EQ(lhu(0x800927ea), 0x30u + 279 - 256);
  EXPECT_EQ(lhu(0x80092800), 0x30u + 108);
  EXPECT_EQ(lhu(0x80092802), 0x30u + 109);
}

TEST_F(MenuStateTest, Section33OpensItsRowsByThePartsKind) {
  put_section33(2);
  struct Case {
    int32_t kind;
    bool open[4];
  };
  const Case cases[] = {{2, {true, true, true, true}},
                        {1, {false, true, true, true}},
                        {0, {false, false, true, true}},
                        {3, {false, false, false, false}},
                        {-1, {false, false, false, false}}};
  for (const Case& c : cases) {
    StandIn kind(TA_SLOT(tamain_8006c098), uint32_t(c.kind));
    for (uint32_t row : kRows33) sb(row, 0xC3);
    fit(33, 2);
    guest_call(tamain_80041a30);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lbu(kRows33[i]), c.open[i] ? kOpen : kClosed) << c.kind << " " << i;
    ASSERT_EQ(kind.calls().size(), 1u);
    EXPECT_EQ(kind.calls()[0][0], 33u);
    EXPECT_EQ(kind.calls()[0][1], 2u);
    EXPECT_EQ(kind.calls()[0][2], 0x800d700cu);
    EXPECT_EQ(lhu(0x800927f4), 2u) << "25 on 10..40 in 4: step 1, position 2";
    EXPECT_EQ(lhu(0x800927f6), 4u) << "30 on 0..30 in 4: step 3, position 4";
  }
}

// Sections 31 and 32 share a row: the routine run last decides, but section
// 32 never locks it. Section 32's part 2: 0..8 in 5 steps, the car's value 4
// (step 2, position 3).
TEST_F(MenuStateTest, TheSharedRowFollowsTheLastOfSections31And32) {
  const uint32_t r = record_of(32, 2, 20);
  sb(r + 1, 5), sb(r + 2, 0), sb(r + 3, 8);
  sb(kParams + 123, 4);
  sh(kCar + field_of(32), 2);

  current(31);
  guest_call(tamain_80041c48);
  current(32);
  guest_call(tamain_80041d10);
  EXPECT_EQ(lbu(kRow31), kOpen) << "32 ran last";
  EXPECT_EQ(lhu(0x8009280c), 0u);
  EXPECT_EQ(lhu(0x8009280e), 3u);

  guest_call(tamain_80041d10);
  current(31);
  guest_call(tamain_80041c48);
  EXPECT_EQ(lbu(kRow31), kReclosed) << "31 ran last";

  sh(kCar + field_of(32), 0);
  sb(kRow31, 0xC3);
  current(32);
  EXPECT_EQ(guest_call(tamain_80041d10).v0, 1u);
  EXPECT_EQ(lbu(kRow31), 0xC3) << "32 with no part leaves the row";
  EXPECT_EQ(lhu(0x8009280e), 0u);
}

// Section 17's part 1: A 0..6 in 4 steps, B 10..20 in 3; values beyond the
// range clamp to positions 1 and the step count.
TEST_F(MenuStateTest, Section17PositionsClampToTheSteps) {
  const uint32_t r = record_of(17, 1, 28);
  sb(r + 2, 0), sb(r + 3, 6), sb(r + 4, 4), sb(r + 5, 10), sb(r + 6, 20), sb(r + 7, 3);
  fit(17, 1);
  const uint8_t a_values[3] = {4, 0, 9}, b_values[3] = {200, 5, 15};
  const uint16_t a_pos[3] = {3, 1, 4}, b_pos[3] = {3, 1, 2};  // 3 x 4 / 6 = 2; 2 x 5 / 10 = 1
  for (uint32_t i = 0; i < 3; ++i) {
    sb(kParams + 46, a_values[i]);
    sb(kParams + 47, b_values[i]);
    EXPECT_EQ(guest_call(tamain_80041dbc).v0, 2u);
    EXPECT_EQ(lhu(0x80092818), a_pos[i]) << i;
    EXPECT_EQ(lhu(0x8009281a), b_pos[i]) << i;
    EXPECT_EQ(lbu(kRow17), kOpen);
  }
  fit(17, 0);
  guest_call(tamain_80041dbc);
  EXPECT_EQ(lhu(0x80092818), 0u);
  EXPECT_EQ(lhu(0x8009281a), 0u);
  EXPECT_EQ(lbu(kRow17), kReclosed);
}

// Section 35 takes its own part whatever the current section: the car's
// value counted from the part's lowest (5), from 1.
TEST_F(MenuStateTest, Section35CountsFromItsLowest) {
  sb(record_of(35, 1, 56) + 23, 5);
  sh(kCar + field_of(35), 1);
  current(23);  // no part there
  const uint8_t values[3] = {5, 9, 3};
  const uint16_t stored[3] = {1, 5, 0xFFFF};  // 3 - 5 + 1 = -1, stored as it comes
  for (uint32_t i = 0; i < 3; ++i) {
    sb(kCar + 63, values[i]);
    EXPECT_EQ(guest_call(tamain_80041ec4).v0, 2u);
    EXPECT_EQ(lhu(0x80092884), stored[i]) << int(values[i]);
    EXPECT_EQ(lbu(kRow35), kOpen);
  }
  sh(kCar + field_of(35), 0);
  current(35);
  guest_call(tamain_80041ec4);
  EXPECT_EQ(lhu(0x80092884), 0u);
  EXPECT_EQ(lbu(kRow35), kReclosed);
}

// The gear list: label words at 0x80092888 (synthetic 0xA000000i), ratios
// from the parameter block, the final ratio in the row after the last gear.
class GearListTest : public MenuStateTest {
 protected:
  void SetUp() override {
    MenuStateTest::SetUp();
    for (uint32_t i = 0; i < 7; ++i) {
      sw(0x80092888 + 4 * i, 0xA0000000 + i);
      sh(kParams + 26 + 2 * i, 3000 - 300 * i);
    }
    sh(kParams + 40, 4100);
    for (uint32_t a = 0x800928a4; a < 0x800928dc; ++a) sb(a, 0x99);
  }
};

TEST_F(GearListTest, FiveGearsThenTheFinalRatio) {
  sb(kParams + 42, 5);
  fit(23, 1);
  EXPECT_EQ(guest_call(tamain_80041f78).v0, 3u);
  EXPECT_EQ(lbu(0x800928a8), 6u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lw(0x800928ac + 4 * i), 0xA0000000 + i);
    EXPECT_EQ(lhu(0x800928cc + 2 * i), 3000 - 300 * i);
  }
  EXPECT_EQ(lw(0x800928ac + 4 * 5), 0x800bd2ccu);
  EXPECT_EQ(lhu(0x800928cc + 2 * 5), 4100u);
  EXPECT_EQ(lw(0x800928ac + 4 * 6), 0x99999999u);
  EXPECT_EQ(lbu(kRowGears), kOpen);
  fit(23, 0);
  guest_call(tamain_80041f78);
  EXPECT_EQ(lbu(kRowGears), kReclosed);
}

// More than seven gears (bad data) is listed as seven: the final ratio in
// row 7, the row byte after the list untouched.
TEST_F(GearListTest, MoreThanSevenGearsAreListedAsSeven) {
  fit(23, 1);
  for (uint32_t gears : {8u, 0xFFu}) {
    sb(kParams + 42, gears);
    sb(kRow35, 0xC3);
    const std::vector<uint8_t> after = get_bytes(0x800928dc, 8);  // up to the gears' own row
    guest_call(tamain_80041f78);
    EXPECT_EQ(lbu(0x800928a8), 8u) << gears;
    EXPECT_EQ(lw(0x800928ac + 4 * 6), 0xA0000006u);
    EXPECT_EQ(lw(0x800928ac + 4 * 7), 0x800bd2ccu);
    EXPECT_EQ(lhu(0x800928cc + 2 * 7), 4100u);
    EXPECT_EQ(get_bytes(0x800928dc, 8), after) << "the row after the list";
    EXPECT_EQ(last_log_line(), "gear list: the car has " + std::to_string(gears) + " gears; 7 listed");
  }
}

TEST_F(MenuStateTest, Section30CopiesItsTwoValues) {
  sb(kParams + 136, 7);
  sb(kParams + 137, 9);
  fit(30, 3);
  EXPECT_EQ(guest_call(tamain_80042094).v0, 4u);
  EXPECT_EQ(lhu(0x80092910), 7u);
  EXPECT_EQ(lhu(0x80092912), 9u);
  EXPECT_EQ(lbu(kRow30), kOpen);
  fit(30, 0);
  guest_call(tamain_80042094);
  EXPECT_EQ(lbu(kRow30), kReclosed);
  EXPECT_EQ(lhu(0x80092910), 7u);
}

}  // namespace
