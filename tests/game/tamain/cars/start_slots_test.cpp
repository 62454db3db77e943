// Start slots: a car on its slot facing the start heading, moved back by
// its model's front length; the length's exponents; the parameter block's
// lengths in thousandths; the course's start section, slot and heading;
// the single-car set-up's order, clear and race-object arguments. Course
// data and model size headers are synthetic; the sine table is the kit's.
#include "game/tamain/car_record.h"
#include "start_slots_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCourse = 0x80150000, kModel = 0x80152000, kHeader = 0x80152100;
constexpr uint32_t kParams = 0x800bb880, kCar0 = 0x800b6880;

int16_t sine(uint32_t a) { return int16_t(lhu(0x80094280 + 2 * (a & 0xfff))); }

class TamainStartSlotsTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    sw(0x800bc1e0, kCourse);
    sw(kCourse + 64, 111), sw(kCourse + 68, 222), sw(kCourse + 72, 333);
    for (uint32_t k = 0; k < 6; ++k) {
      sw(kCourse + 80 + 12 * k, 100000 + 1000 * k);
      sw(kCourse + 84 + 12 * k, uint32_t(-50 - int32_t(k)));
      sw(kCourse + 88 + 12 * k, 200000 - 7000 * k);
    }
    sw(kModel + 68, kHeader);
  }
  static void header(int16_t rear, int16_t front, int16_t exponent) {
    sh(kHeader + 64, uint16_t(rear));
    sh(kHeader + 72, uint16_t(front));
    sh(kHeader + 76, uint16_t(exponent));
  }
  // Places car record r (model m) on slot k facing `heading`; the walk
  // answers 33 and records its arguments.
  std::array<uint32_t, 4> place(uint32_t r, uint32_t m, uint32_t k, int16_t heading) {
    sh(kCourse + 76, uint16_t(heading));
    sw(r + kCarModel, m);
    StandIn walk(TA_SLOT(tamain_80023d9c), 33);
    guest_call(tamain_8001fd1c, {r, k, 17});
    EXPECT_EQ(walk.calls().size(), 1u);
    const auto& c = walk.calls()[0];
    return {c[0], c[1], lw(r + kCarSection), 0};
  }
  static int32_t x(uint32_t r) { return int32_t(lw(r + kCarPlacement)); }
  static int32_t y(uint32_t r) { return int32_t(lw(r + kCarPlacement + 4)); }
  static int32_t z(uint32_t r) { return int32_t(lw(r + kCarPlacement + 8)); }
};

// No model: exactly on the slot, the heading set, the other angles 0, the
// section from the walk starting at the given section.
TEST_F(TamainStartSlotsTest, ACarWithoutAModelStandsOnItsSlot) {
  const uint32_t r = kCar0 + kCarSize * 2;
  sh(r + kCarAngles, 0x1111), sh(r + kCarAngles + 4, 0x2222);
  const auto walk = place(r, 0, 3, 700);
  EXPECT_EQ(x(r), 103000);
  EXPECT_EQ(y(r), -53);
  EXPECT_EQ(z(r), 179000);
  EXPECT_EQ(lhu(r + kCarAngles), 0u);
  EXPECT_EQ(lhu(r + kCarHeading), 700u);
  EXPECT_EQ(lhu(r + kCarAngles + 4), 0u);
  EXPECT_EQ(walk[0], 17u);
  EXPECT_EQ(walk[1], r + kCarPlacement);
  EXPECT_EQ(walk[2], 33u);
}

// Front length d = 4,000 (exponent 12): heading 0 moves z back by d,
// 1,024 moves x back, 512 both by d x 2,896 / 4,096 (floored: 2,828.1).
TEST_F(TamainStartSlotsTest, TheModelsFrontLengthMovesTheCarBackAlongTheHeading) {
  header(-3000, 4000, 12);
  struct Case {
    int16_t heading;
    int32_t dx, dz;
  };
  const Case cases[] = {{0, 0, -4000}, {1024, -4000, 0}, {-3072, -4000, 0}, {2048, 0, 4000},
                        {512, -2828, -2828}};
  for (const Case& c : cases) {
    place(kCar0, kModel, 0, c.heading);
    EXPECT_EQ(x(kCar0), 100000 + c.dx) << c.heading;
    EXPECT_EQ(y(kCar0), -50) << c.heading;
    EXPECT_EQ(z(kCar0), 200000 + c.dz) << c.heading;
  }
  EXPECT_EQ(sine(512), 2896);
}

// Exponent 12 gives the length, 14 four times it, 10 a quarter floored;
// the shift takes its low five bits (44: 12 + 32, as 12).
TEST_F(TamainStartSlotsTest, TheExponentScalesTheFrontLength) {
  struct Case {
    int16_t front, exponent;
    uint32_t length;
  };
  const Case cases[] = {{1001, 12, 1001}, {1001, 14, 4004},           {1001, 10, 250},
                        {-1001, 10, uint32_t(-251)}, {1001, 44, 1001}, {-1001, 12, uint32_t(-1001)}};
  for (const Case& c : cases) {
    header(0, c.front, c.exponent);
    EXPECT_EQ(guest_call(tamain_8001fc6c, {kModel}).v0, c.length) << c.front << " at " << c.exponent;
  }
}

// 4.12 lengths to thousandths: 4,096 at 16 is 1,000 at +8; rear -2,048 is
// 500 at +10; exponent 18 doubles both first; no model writes nothing.
TEST_F(TamainStartSlotsTest, TheParameterBlockTakesTheLengthsInThousandths) {
  struct Case {
    int16_t rear, front, exponent;
    uint32_t front_out, rear_out;
  };
  const Case cases[] = {{-2048, 4096, 16, 1000, 500},
                        {-2048, 4096, 18, 4000, 2000},
                        {-2048, 4096, 14, 250, 125},  // 1,024 and -512
                        {-1, 1, 16, 0, 0}};           // 125 >> 9
  for (const Case& c : cases) {
    header(c.rear, c.front, c.exponent);
    guest_call(tamain_8001fca0, {kModel, kParams});
    EXPECT_EQ(lhu(kParams + 8), c.front_out) << c.exponent;
    EXPECT_EQ(lhu(kParams + 10), c.rear_out) << c.exponent;
  }
  sh(kParams + 8, 0x1234);
  guest_call(tamain_8001fca0, {0, kParams});
  EXPECT_EQ(lhu(kParams + 8), 0x1234u);
}

TEST_F(TamainStartSlotsTest, TheCoursesStartSectionSlotAndHeading) {
  StandIn nearest(TA_SLOT(tamain_80023cb8), 9);
  EXPECT_EQ(guest_call(tamain_80023c14).v0, 9u);
  ASSERT_EQ(nearest.calls().size(), 1u);
  EXPECT_EQ(nearest.calls()[0][0], kCourse + 64);
  EXPECT_EQ(guest_call(tamain_80023c3c, {4}).v0, kCourse + 80 + 48);
  sh(kCourse + 76, uint16_t(-100));
  EXPECT_EQ(guest_call(tamain_80023c6c).v0, uint32_t(-100));
}

// The single-car set-up: lengths, start section, slot, the clear of the
// car object's first 1,984 bytes (the placement beyond them kept), the
// race-object set-up with its seven stack words, the race's set-up.
TEST_F(TamainStartSlotsTest, TheSingleCarSetUpPlacesAndPreparesThePlayersCar) {
  header(-2048, 4096, 16);
  sw(kCar0 + kCarModel, kModel);
  sb(0x800b66a3, 4);  // entry 0's start slot
  sh(kCourse + 76, 512);
  sb(0x800bb81c, 3), sb(0x800bb81d, 1), sb(0x800bb81e, 9);  // the copy's driver kind, gearbox, option
  for (uint32_t i = 0; i < 1984; ++i) sb(kCar0 + 40 + i, 0xCC);
  sw(kCourse + 80 + 48, uint32_t(-100001));  // slot 4 at x -100,001, z 172,000
  SlotLog s;
  s.add(TA_SLOT(tamain_8001fca0), "lengths");
  s.add(TA_SLOT(tamain_80023c14), "start", 17);
  s.add(TA_SLOT(tamain_80023d9c), "walk", 21);
  s.add(TA_SLOT(tamain_80051a48), "object", 0, [](CPU*) {
    EXPECT_EQ(get_bytes(kCar0 + 40, 1984), std::vector<uint8_t>(1984, 0));
  });
  s.add(TA_SLOT(tamain_80051cf8), "race");
  guest_call(tamain_8001ecdc);
  EXPECT_EQ(s.log, (std::vector<std::string>{"lengths", "start", "walk", "object", "race"}));
  EXPECT_EQ(s.first("lengths")[0], kModel);
  EXPECT_EQ(s.first("lengths")[1], kParams);
  EXPECT_EQ(s.first("walk")[0], 17u);
  // Front length 4,096 << 4 = 65,536 in course units (exponent 16); moved
  // back along 512 by 65,536 x 2,896 / 4,096 = 46,336.
  const int32_t px = -100001 - 46336, pz = 172000 - 46336;
  EXPECT_EQ(x(kCar0), px);
  EXPECT_EQ(z(kCar0), pz);
  const auto a = s.first("object");
  EXPECT_EQ(a[0], kCar0 + 40);
  EXPECT_EQ(a[1], kParams);
  EXPECT_EQ(a[2], 21u);
  EXPECT_EQ(a[3], uint32_t(-9147));  // -146,337 / 16 = -9,146.06, floored
  const auto w = s.first_stack("object");
  const uint32_t want[7] = {125664 / 16, 2896, 2896, 3, 1, 0, 9};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(w[i], want[i]) << "stack word " << i;
}

}  // namespace
