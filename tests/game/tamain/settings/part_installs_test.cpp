// The part installs: the fitted part's defaults into the car record (bytes
// 0xA0 + offset before), step positions by the checking mapping, nothing
// without a part. Part records are synthetic, at the stand-in's first
// records.
#include "part_installs_test.routines.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <vector>

namespace {

using namespace settings_kit;

class PartInstallsTest : public SettingsStandInTest {};

TEST_F(PartInstallsTest, NoPartFittedWritesNothing) {
  struct Case {
    NativeFn fn;
    uint32_t section;
  };
  const Case cases[] = {{tamain_80042120, 33}, {tamain_80042440, 31}, {tamain_80042560, 32}, {tamain_80042680, 17},
                        {tamain_80042804, 35}, {tamain_800428d8, 23}, {tamain_80042ad0, 30}};
  for (const Case& c : cases) {
    current(c.section);
    const std::vector<uint8_t> before = car_bytes();
    EXPECT_EQ(guest_call(c.fn).v0, 0xFFFFFFFFu) << c.section;
    EXPECT_EQ(car_bytes(), before) << c.section;
  }
}

// 25 on 10..40 in 4 steps is off the grid: position 1 (truncated), the raw
// 25 kept, and the checking mapping's report among the prints.
TEST_F(PartInstallsTest, Section31StoresATruncatedPositionForAnOffGridDefault) {
  const uint32_t r = record_of(31, 2, 20);
  sb(r + 0, 25), sb(r + 1, 4), sb(r + 2, 10), sb(r + 3, 40);
  fit(31, 2);
  EXPECT_EQ(guest_call(tamain_80042440).v0, 1u);
  EXPECT_EQ(lbu(kCar + 75), 1u);
  EXPECT_EQ(lbu(kCar + 66), 25u);
  EXPECT_EQ(texts_of(prints()), (std::vector<uint32_t>{0x8008d4b8, 0x8008d4fc, 0x8008d4b8, 0x8008d560, 0x8008d59c,
                                                       0x8008d714, 0x8008d73c}));
  EXPECT_EQ(prints().calls()[4][1], 31u);
  EXPECT_EQ(prints().calls()[4][2], 2u);
  EXPECT_EQ(prints().calls()[5][1], 25u);  // value, position + 1, steps
  EXPECT_EQ(prints().calls()[5][2], 2u);
  EXPECT_EQ(prints().calls()[5][3], 4u);
}

TEST_F(PartInstallsTest, Section32And17And35And30TakeTheirDefaults) {
  uint32_t r = record_of(32, 1, 20);
  sb(r + 0, 6), sb(r + 1, 3), sb(r + 2, 2), sb(r + 3, 10);  // 2 x 4 / 8 = 1
  fit(32, 1);
  EXPECT_EQ(guest_call(tamain_80042560).v0, 2u);
  EXPECT_EQ(lbu(kCar + 88), 1u);
  EXPECT_EQ(lbu(kCar + 79), 6u);

  r = record_of(17, 3, 28);
  sb(r + 0, 30), sb(r + 1, 7), sb(r + 2, 0), sb(r + 3, 60), sb(r + 4, 7), sb(r + 5, 1), sb(r + 6, 9), sb(r + 7, 5);
  fit(17, 3);
  EXPECT_EQ(guest_call(tamain_80042680).v0, 2u);
  EXPECT_EQ(lbu(kCar + 74), 3u);  // 6 x 30 / 60
  EXPECT_EQ(lbu(kCar + 64), 30u);
  EXPECT_EQ(lbu(kCar + 87), 3u);  // 4 x 6 / 8
  EXPECT_EQ(lbu(kCar + 77), 7u);

  sb(record_of(35, 2, 56) + 16, 12);
  fit(35, 2);
  EXPECT_EQ(guest_call(tamain_80042804).v0, 3u);
  EXPECT_EQ(lbu(kCar + 63), 12u);

  r = record_of(30, 1, 32);
  sb(r + 8, 44), sb(r + 9, 55);
  fit(30, 1);
  EXPECT_EQ(guest_call(tamain_80042ad0).v0, 5u);
  EXPECT_EQ(lbu(kCar + 65), 44u);
  EXPECT_EQ(lbu(kCar + 78), 55u);
}

// Section 17 prints its heading before its first write, each value's lines
// after it is set.
TEST_F(PartInstallsTest, Section17PrintsAsItGoes) {
  const uint32_t r = record_of(17, 1, 28);
  sb(r + 0, 2), sb(r + 2, 0), sb(r + 3, 6), sb(r + 4, 4), sb(r + 1, 5), sb(r + 5, 5), sb(r + 6, 5), sb(r + 7, 2);
  fit(17, 1);
  std::vector<uint8_t> at_heading;
  StandIn prints(TA_SLOT(tamain_8008b840), [&](CPU* cpu) {
    if (cpu->a0() == 0x8008d560) at_heading = car_bytes();
  });
  const std::vector<uint8_t> before = car_bytes();
  guest_call(tamain_80042680);
  EXPECT_EQ(at_heading, before);
  EXPECT_EQ(texts_of(prints),
            (std::vector<uint32_t>{0x8008d560, 0x8008d59c, 0x8008d788, 0x8008d73c, 0x8008d7a8, 0x8008d73c}));
  EXPECT_EQ(lbu(kCar + 87), 0u) << "an empty range: step 0";
}

TEST_F(PartInstallsTest, AFiveGearBoxCopiesAllSevenSlots) {
  const uint32_t r = record_of(23, 1, 68);
  const uint16_t ratios[7] = {3100, 2100, 1600, 1250, 1050, 950, 850};
  sb(r, 5);
  for (uint32_t i = 0; i < 7; ++i) sh(r + 2 + 2 * i, ratios[i]);
  sh(r + 16, 4300);
  fit(23, 1);
  EXPECT_EQ(guest_call(tamain_800428d8).v0, 4u);
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(lhu(kCar + 46 + 2 * i), ratios[i]) << i;
  EXPECT_EQ(lhu(kCar + 60), 4300u);
  EXPECT_EQ(lbu(kCar + 62), 5u);
  EXPECT_EQ(lbu(kCar + 63), 0xA0u + 63) << "the next byte kept";
  const std::vector<uint32_t> texts = texts_of(prints());
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(prints().calls()[2][1], 5u);
  EXPECT_EQ(prints().calls()[10][1], 4300u);
}

// Section 33: the six plain values, then the two positions (each mapping
// call sees the values before it written and nothing after), then the
// stepped values. Record: value j of the first group 10 + j, of the second
// 20 + j; ranges and step counts named by their offsets.
TEST_F(PartInstallsTest, Section33WritesInItsOrder) {
  const uint32_t r = record_of(33, 1, 72);
  for (uint32_t j = 0; j < 7; ++j) sb(r + 10 + j, 10 + j), sb(r + 17 + j, 20 + j);
  for (uint32_t k = 24; k < 54; ++k) sb(r + k, k);
  fit(33, 1);
  std::vector<std::vector<uint8_t>> seen;
  StandIn steps(TA_SLOT(tamain_80041774), [&](CPU* cpu) {
    seen.push_back(car_bytes());
    cpu->v0() = seen.size() == 1 ? 0x107 : 9;  // the positions' low byte is stored
  });
  const std::vector<uint8_t> before = car_bytes();
  EXPECT_EQ(guest_call(tamain_80042120).v0, 0u);
  ASSERT_EQ(steps.calls().size(), 2u);
  const uint32_t args[2][4] = {{30, 31, 13, 38}, {45, 46, 23, 53}};
  EXPECT_EQ(steps.calls()[0][0], args[0][0]);
  EXPECT_EQ(steps.calls()[0][1], args[0][1]);
  EXPECT_EQ(steps.calls()[0][2], 13u);  // the default of value 3
  EXPECT_EQ(steps.calls()[0][3], args[0][3]);
  EXPECT_EQ(steps.calls()[1][0], args[1][0]);
  EXPECT_EQ(steps.calls()[1][1], args[1][1]);
  EXPECT_EQ(steps.calls()[1][2], 23u);
  EXPECT_EQ(steps.calls()[1][3], args[1][3]);

  for (uint32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(seen[0][67 + j], 10 + j);
    EXPECT_EQ(seen[0][80 + j], 20 + j);
  }
  for (uint32_t k : {70u, 71u, 72u, 73u, 76u, 83u, 84u, 85u, 86u, 89u}) EXPECT_EQ(seen[0][k], before[k]) << k;
  EXPECT_EQ(seen[1][76], 7u);
  EXPECT_EQ(seen[1][89], before[89]);
  EXPECT_EQ(seen[1][70], before[70]);

  std::vector<uint8_t> want = before;
  for (uint32_t j = 0; j < 7; ++j) want[67 + j] = uint8_t(10 + j), want[80 + j] = uint8_t(20 + j);
  want[76] = 7;
  want[89] = 9;
  EXPECT_EQ(car_bytes(), want);
  EXPECT_EQ(texts_of(prints()).size(), 16u);
  EXPECT_EQ(prints().calls()[2][1], 10u);   // +67 first
  EXPECT_EQ(prints().calls()[15][1], 26u);  // +86 last
}

}  // namespace
