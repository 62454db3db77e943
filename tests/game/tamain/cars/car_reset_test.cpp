// The car state reset and the wheel start values by hand: on a record filled
// with a mark exactly the listed fields change, and to the listed values;
// the pace start value by the preset's mode; the braking ratio at and
// around its limit and with a zero braking capacity; the wheels' values
// with and without a wheel curve.
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race_cells.h"
#include "car_reset_test.routines.h"
#include "tests/game/tamain/cars/start_kit.h"

#include <map>

namespace {

using namespace start_test;

constexpr uint32_t kRecord = kCars;

// A record's expected bytes: the mark, then fields written by value at
// record offsets (the listed layout, counted from the record's start).
struct Expected {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kCarSize, kMark);
  void put(uint32_t at, uint32_t width, uint32_t v) {
    for (uint32_t i = 0; i < width; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
  }
  void zero(std::initializer_list<uint32_t> at, uint32_t width) {
    for (uint32_t a : at) put(a, width, 0);
  }
};

class CarReset : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    fill_record(0);
    sw(kPaceSettings + kPaceRaceTimeFactor, 5120);
    sb(kPaceMode, 1);
    // braking capacity 2,048: q = 8,388,608 / 2,048 = 4,096; load term 1,024
    sw(kRecord + 1672, 2048);
    sw(kRecord + 1252, 1024);
  }
};

TEST_F(CarReset, ExactlyTheListedFieldsChange) {
  guest_call(tamain_800517c8, {kCar});
  Expected e;
  e.zero({1780, 1782, 1816, 1818}, 2);
  e.zero({1784, 1788, 1792, 1796, 1800, 1804, 1808, 1812}, 4);
  e.put(1742, 2, 5120);
  e.put(1744, 2, 4096);
  e.zero({54, 92, 94, 66, 1860, 1862}, 2);
  e.zero({1832, 1848}, 4);
  for (uint32_t k = 1852; k <= 1859; ++k) e.put(k, 1, 0);
  e.zero({1752, 1756, 1760}, 4);
  e.zero({56, 58, 60, 62, 64}, 2);
  e.zero({2006, 2007, 1747}, 1);
  e.put(1938, 2, 1024);  // 1,024 x 4,096 / 4,096
  e.put(90, 2, 0xFFFF);
  e.zero({1994, 1992, 1998, 1996, 88}, 2);
  e.zero({1720, 1724, 68}, 4);
  e.zero({2002, 73, 1730, 1822, 1823}, 1);
  e.zero({76, 78, 74, 82, 42}, 2);
  e.put(72, 1, 1);
  for (uint32_t w = 0; w < 4; ++w) {
    const uint32_t b = 172 + 68 * w;
    e.put(b + 0, 1, 1);
    e.zero({b + 1, b + 2, b + 3}, 1);
    e.zero({b + 6, b + 46, b + 48, b + 50, b + 52}, 2);
    e.put(b + 54, 2, 4096);
    e.zero({b + 56, b + 60, b + 64}, 4);
  }
  e.zero({1764, 1768, 1928, 1772, 1776, 1836, 1840, 1944, 1948}, 4);
  for (uint32_t at = 1964; at <= 1988; at += 4) e.put(at, 4, 0);
  e.zero({1731, 1824, 1825, 1734, 1738, 1739}, 1);
  e.zero({2012, 2014}, 2);
  e.zero({1746, 41}, 1);
  e.zero({2016, 2020}, 4);
  // the set-up words the ratio read stay as they were
  e.put(1672, 4, 2048);
  e.put(1252, 4, 1024);
  EXPECT_EQ(record_bytes(0), e.bytes);
  const auto diff = changed(e.bytes, record_bytes(0));
  EXPECT_TRUE(diff.empty()) << "first difference at record +" << (diff.empty() ? 0 : diff[0]);
}

TEST_F(CarReset, ThePaceStartValueFollowsThePresetsMode) {
  const std::map<uint32_t, uint32_t> expected = {{0, 0}, {1, 4096}, {2, 0}, {3, 0xAAAA}, {200, 0xAAAA}};
  for (const auto& [mode, value] : expected) {
    sh(kRecord + 1744, 0xAAAA);
    sb(kPaceMode, mode);
    guest_call(tamain_800517c8, {kCar});
    EXPECT_EQ(lhu(kRecord + 1744), value) << mode;
  }
}

TEST_F(CarReset, TheBrakingRatioAtItsLimitAndWithoutACapacity) {
  struct Row {
    int32_t capacity, load;
    uint16_t ratio;
  } rows[] = {
      {2048, 4096, 4096},    // load = q: 1.0
      {2048, 4095, 4095},    // just below: 4,095 x 4,096 / 4,096
      {2048, 100000, 4096},  // above: 1.0
      {3000, 1000, 1464},    // q = 2,796; 4,096,000 / 2,796 = 1,464.9
      {0, 0, 4096},          // q = 0 (the division's answer): 0 is not below it
      {0, 5, 4096},
      {0, -1, 0},            // below 0: -4,096 / 0 gives the division's 0
      {-2048, -8192, 8192},  // q = -4,096; -8,192 < q: -33,554,432 / -4,096, not capped
  };
  for (const Row& r : rows) {
    sw(kRecord + 1672, uint32_t(r.capacity));
    sw(kRecord + 1252, uint32_t(r.load));
    guest_call(tamain_800517c8, {kCar});
    EXPECT_EQ(lhu(kRecord + 1938), r.ratio) << r.capacity << " " << r.load;
  }
}

TEST_F(CarReset, AResetKeepsPositionAnglesDistanceAndSetUp) {
  put_s32(kCar + kObjPosition, {111, 222, 333});
  sh(kCar + kObjBodyYaw, 1234);
  sw(kCar + kObjCourseProgress, 98765);
  sw(kCar + kObjTopSpeed, 4242);
  guest_call(tamain_800517c8, {kCar});
  EXPECT_EQ(s32_at(kCar + kObjPosition + 8), 333);
  EXPECT_EQ(s16_at(kCar + kObjBodyYaw), 1234);
  EXPECT_EQ(s32_at(kCar + kObjCourseProgress), 98765);
  EXPECT_EQ(s32_at(kCar + kObjTopSpeed), 4242);
}

TEST_F(CarReset, WheelValuesFollowTheWheelCurve) {
  struct Row {
    int32_t limit, low;
    uint32_t loss;
    int32_t work;
    uint8_t level;
    uint16_t scale;
  } rows[] = {
      {350000, -50000, 409, -50000, 0xC1, 3687},  // 4,096 - 409
      {350000, 20000, 409, 20000, 0, 3687},
      {0, -50000, 409, 0, 0, 4096},
      {1, 0, 0xF000, 0, 0, 0x2000},               // 4,096 - 61,440 kept as 16 bits
  };
  for (const Row& r : rows) {
    fill_record(0);
    sw(kWorkLimit, uint32_t(r.limit));
    sw(kWorkLowLimit, uint32_t(r.low));
    sw(kWorkLossAtLow, r.loss);
    const auto before = record_bytes(0);
    guest_call(tamain_80051360, {kCar});
    for (uint32_t w = 0; w < 4; ++w) {
      const uint32_t b = obj_wheel(kCar, w);
      EXPECT_EQ(s32_at(b + kWbWheelWork), r.work) << r.limit << " wheel " << w;
      EXPECT_EQ(lbu(b + kWbWorkLevel), r.level) << w;
      EXPECT_EQ(lhu(b + kWbLoadScale), r.scale) << w;
      EXPECT_EQ(lbu(b + kWbWorkStep), 0u) << w;
      EXPECT_EQ(lhu(b + kWbSlipMagnitude), 0u) << w;
      EXPECT_EQ(lhu(b + kWbLatForceAbs), 0u) << w;
    }
    // wheel +32 .. +43 of the four wheels, nothing else
    for (uint32_t at : changed(before, record_bytes(0))) {
      const uint32_t in_wheel = (at - 172) % 68;
      EXPECT_TRUE(at >= 172 && at < 172 + 4 * 68 && in_wheel >= 32 && in_wheel < 44) << at;
    }
  }
}

}  // namespace
