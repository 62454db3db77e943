// The body geometry and the placement on the course by hand: the footprint
// of heading 0 and of a half turn (the halvings toward zero), the corner set
// written and the set copy, the wheel offsets of the flat body with a
// product cut toward zero, the ground attitude on level and sloped ground,
// and the placement's wheel over a gap, surface flag and reference frame.
// The course queries are stood in; the angle of a vector is the real one on
// the course kit's synthetic tables where a test needs true angles.
#include "game/tamain/course/lap_timing.h"
#include "body_geometry_test.routines.h"
#include "tests/game/tamain/cars/start_kit.h"
#include "tests/game/tamain/course/course_kit.h"

namespace {

using namespace start_test;

constexpr uint32_t kScratch = 0x80110000;

uint32_t corner(uint32_t set, uint32_t k) { return kCar + kObjBodyCorner + kObjCornerBankSize * set + 4 * k; }
std::vector<int32_t> corners(uint32_t set) {
  std::vector<int32_t> out;
  for (uint32_t k = 0; k < 8; ++k) out.push_back(s32_at(corner(set, k)));
  return out;
}
Mat rows(uint32_t at) {
  Mat m;
  for (uint32_t k = 0; k < 9; ++k) m[k] = int16_t(lhu(at + kObjAxisStride * (k / 3) + 2 * (k % 3)));
  return m;
}

class BodyGeometry : public course_test::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    fill_record(0);
    put_body(kCar, Body{});
    put_s32(kCar + kObjPosition, {1000, 2000, 300});
  }
  // The real rotation of (0, 0, heading) into rows at kScratch.
  static Mat flat_of(uint32_t heading) {
    guest_call(tamain_8005efc8, {kScratch, kScratch + 8, kScratch + 16, 0, 0, heading});
    return rows(kScratch);
  }
};

TEST_F(BodyGeometry, HeadingZeroGivesTheAxisAlignedFootprint) {
  sh(kCar + kObjBodyWidth, 7373);
  sh(kCar + kObjBodyYaw, 0);
  sb(kCar + kObjCornerBank, 0);
  guest_call(tamain_800613f0, {kCar});
  // e = 7,373 / 2 = 3,686 toward zero; L0 10,240 ahead, L4 9,216 behind
  EXPECT_EQ(corners(0), (std::vector<int32_t>{1000 - 3686, 2000 + 10240, 1000 + 3686, 2000 + 10240,
                                              1000 - 3686, 2000 - 9216, 1000 + 3686, 2000 - 9216}));
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lw(corner(1, k)), 0xAAAAAAAAu) << k;
}

TEST_F(BodyGeometry, AHalfTurnHalvesTowardZero) {
  sh(kCar + kObjBodyWidth, 7373);
  sh(kCar + kObjBodyYaw, 2048 + 4096);  // only the low 12 bits count
  sb(kCar + kObjCornerBank, 1);
  guest_call(tamain_800613f0, {kCar});
  // cosine -4,096: e = -7,373 / 2 = -3,686 (not -3,687); b = -10,240, d = -9,216
  EXPECT_EQ(corners(1), (std::vector<int32_t>{1000 + 3686, 2000 - 10240, 1000 - 3686, 2000 - 10240,
                                              1000 + 3686, 2000 + 9216, 1000 - 3686, 2000 + 9216}));
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lw(corner(0, k)), 0xAAAAAAAAu) << k;
}

TEST_F(BodyGeometry, TheSetCopyMakesBothSetsEqual) {
  for (uint32_t s : {0u, 1u}) {
    fill_record(0);
    for (uint32_t k = 0; k < 8; ++k) sw(corner(s, k), 100 * k + s);
    sb(kCar + kObjCornerBank, s);
    guest_call(tamain_8006158c, {kCar});
    EXPECT_EQ(corners(0), corners(1)) << s;
    EXPECT_EQ(corners(s)[3], int32_t(300 + s)) << s;
  }
}

TEST_F(BodyGeometry, WheelOffsetsOfTheFlatBody) {
  // forward along +z, sideways along +x
  put_s16(kCar + kObjAxisLong, {0, 4096, 0});
  put_s16(kCar + kObjAxisLat, {4096, 0, 0});
  guest_call(tamain_8005f504, {kCar});
  const Body b;
  const int16_t expected[4][3] = {{int16_t(-b.half_front), b.front_arm, 0},
                                  {b.half_front, b.front_arm, 0},
                                  {int16_t(-b.half_rear), int16_t(-b.rear_arm), 0},
                                  {b.half_rear, int16_t(-b.rear_arm), 0}};
  for (uint32_t w = 0; w < 4; ++w)
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(s16_at(obj_wheel(kCar, w) + kWbGroundOffsetA + 2 * k), expected[w][k]) << w << " " << k;
}

TEST_F(BodyGeometry, ANegativeProductCutsTowardZero) {
  put_s16(kCar + kObjAxisLong, {-1, 1, -4096});
  put_s16(kCar + kObjAxisLat, {0, 0, 0});
  sh(kCar + kObjFrontAxleArm, 1);
  sh(kCar + kObjRearAxleArm, 1);
  guest_call(tamain_8005f504, {kCar});
  // -1 x 1 / 4,096 is 0, not -1; -4,096 x 1 / 4,096 is -1
  EXPECT_EQ(s16_at(obj_wheel(kCar, 0) + kWbGroundOffsetA), 0);
  EXPECT_EQ(s16_at(obj_wheel(kCar, 2) + kWbGroundOffsetA), 0);
  EXPECT_EQ(s16_at(obj_wheel(kCar, 0) + kWbHeightOffset), -1);
  EXPECT_EQ(s16_at(obj_wheel(kCar, 2) + kWbHeightOffset), 1);
}

TEST_F(BodyGeometry, LevelGroundHasNoPitchOrRoll) {
  for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(kCar, w) + kWbGroundHeight, 5000);
  sh(kCar + kObjBodyYaw, 700);
  guest_call(tamain_80052728, {kCar});
  EXPECT_EQ(s16_at(kCar + kObjGroundPitch), 0);
  EXPECT_EQ(s16_at(kCar + kObjGroundRoll), 0);
  EXPECT_EQ(s32_at(kCar + kObjGroundPoint), 1000);
  EXPECT_EQ(s32_at(kCar + kObjGroundPoint + 4), 2000);
  EXPECT_EQ(s32_at(kCar + kObjGroundPoint + 8), 5000);
  EXPECT_EQ(rows(kCar + kObjGroundAxisLong), flat_of(700));
}

TEST_F(BodyGeometry, SlopedGroundAsksTheAngleOfItsRises) {
  PlacementStandIns q;
  q.angles = {-40, 25};
  struct Row {
    int32_t h[4], ref, pitch_rise, roll_rise;
  } rows_[] = {
      // left 100 + 1,024 x 200 / 4,096 = 150, right 200 + 75 = 275; (300 - 800) / 2
      {{100, 200, 300, 500}, 212, -250, -125},
      // -425 / 2 = -212 toward zero; (-300 + 800) / 2
      {{-100, -200, -300, -500}, -212, 250, 125},
  };
  sh(kCar + kObjCgFraction, 1024);
  for (const Row& r : rows_) {
    q.angle_asked.clear();
    for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(kCar, w) + kWbGroundHeight, uint32_t(r.h[w]));
    guest_call(tamain_80052728, {kCar});
    EXPECT_EQ(s32_at(kCar + kObjGroundPoint + 8), r.ref);
    ASSERT_EQ(q.angle_asked.size(), 2u);
    EXPECT_EQ(q.angle_asked[0], (std::array<int32_t, 2>{r.pitch_rise, 4915 + 5325}));
    EXPECT_EQ(q.angle_asked[1], (std::array<int32_t, 2>{r.roll_rise, 3072 + 3112}));
    EXPECT_EQ(s16_at(kCar + kObjGroundPitch), -40);
    EXPECT_EQ(s16_at(kCar + kObjGroundRoll), 25);
  }
}

// The placement on its stand-in queries: level ground under the start slot.
class StartPlacement : public BodyGeometry {
 protected:
  void SetUp() override {
    BodyGeometry::SetUp();
    q_.start_height = 4000;
    q_.found_section = 23;
    q_.distance = 123456;
    for (auto& w : q_.wheels) w = {false, 4000 << 4, 3, 1, 0};
    sb(kCar + kObjDriverKind, 0);
    sb(kCar + kObjStatusFlags, 0);
    for (uint32_t k = 0; k < 12; ++k) sb(kOvalCentre + k, kMark);
    for (uint32_t k = 0; k < 6; ++k) sb(kOvalAcross + k, kMark), sb(kOvalAlong + k, kMark);
  }
  // car 0 on section 20 at (5,000, -3,000) heading 300 (its sine and cosine)
  void place() {
    const uint32_t s = lh(0x80094280 + 2 * 300), c = lh(0x80094280 + 2 * (300 + 1024));
    guest_call(tamain_80051460, {kCar, 20, 5000, uint32_t(-3000), s, c});
  }
  PlacementStandIns q_{true};
};

TEST_F(StartPlacement, OnLevelGroundTheBodyStaysFlat) {
  place();
  const uint32_t heading = lhu(kCar + kObjBodyYaw);
  // the angle of (-sine, cosine) of the slot's 300: -300 (just left of
  // straight ahead, a small negative angle), within the table's rounding
  EXPECT_NEAR(int(int16_t(heading)), -300, 1);
  EXPECT_EQ(s16_at(kCar + kObjGroundPitch), 0);
  EXPECT_EQ(s16_at(kCar + kObjGroundRoll), 0);
  EXPECT_EQ(s16_at(kCar + kObjBodyPitch), 0);
  EXPECT_EQ(s16_at(kCar + kObjBodyRoll), 0);
  EXPECT_EQ(rows(kCar + kObjAxisLong), flat_of(heading));
  EXPECT_EQ(s32_at(kCar + kObjGroundPoint + 8), 4000);
  EXPECT_EQ(s32_at(kCar + kObjPosition + 8), 4000 + 1200);  // the height plus set-up +34
  EXPECT_EQ(lw(kCar + kObjSectionIndex), 23u);
  EXPECT_EQ(s32_at(kCar + kObjCourseProgress), 123456);
  EXPECT_EQ(corners(0), corners(1));
  EXPECT_EQ(lbu(kCar + kObjCornerBank), 1u);
  // every wheel asked from section 23 at the flat body's wheel point
  ASSERT_EQ(q_.wheel_asked.size(), 4u);
  for (uint32_t w = 0; w < 4; ++w) {
    EXPECT_EQ(q_.wheel_asked[w].hint, 23u) << w;
    EXPECT_EQ(s32_at(obj_wheel(kCar, w) + kWbGroundHeight), 4000) << w;
    EXPECT_EQ(lbu(obj_wheel(kCar, w) + kWbDragClass), 3u) << w;
    EXPECT_EQ(lbu(obj_wheel(kCar, w) + kWbSurfaceByte), 1u) << w;
  }
  // the axles' start loads: 5,000 + 40,000 / 2 and 6,000 + 36,001 / 2
  EXPECT_EQ(s32_at(obj_wheel(kCar, 1) + kWbWheelLoad), 25000);
  EXPECT_EQ(s32_at(obj_wheel(kCar, 3) + kWbSideWeight), 24000);
  EXPECT_EQ(lhu(obj_wheel(kCar, 2) + kWbPointHeight), 110u);
  EXPECT_EQ(lhu(obj_wheel(kCar, 0) + kWbSuspExtension), 0xFF38u);
}

TEST_F(StartPlacement, AWheelOverAGapKeepsTheStartHeight) {
  q_.wheels[2].miss = true;
  q_.wheels[0].b = 2;  // the other wheels' surface has the flag, so only the gap is tested here
  place();
  const uint32_t wb = obj_wheel(kCar, 2);
  // its own height offset on the flat body (0) plus the start height
  EXPECT_EQ(s32_at(wb + kWbGroundHeight), 4000);
  EXPECT_EQ(lbu(wb + kWbDragClass), 0u);
  EXPECT_EQ(lbu(wb + kWbSurfaceByte), 0u);
  EXPECT_EQ(lbu(kCar + kObjStatusFlags), 0x10u);
}

TEST_F(StartPlacement, TheSurfaceFlagIsSetOrClearedAndTheOtherBitsKept) {
  struct Row {
    uint8_t before, b[4], after;
  } rows_[] = {
      {0xFF, {0, 0, 0, 0}, 0xEF}, {0xFF, {1, 1, 1, 1}, 0xEF}, {0x00, {0, 0, 2, 0}, 0x10},
      {0x43, {3, 0, 0, 0}, 0x53},
  };
  for (const Row& r : rows_) {
    sb(kCar + kObjStatusFlags, r.before);
    for (uint32_t w = 0; w < 4; ++w) q_.wheels[w].b = r.b[w];
    place();
    EXPECT_EQ(lbu(kCar + kObjStatusFlags), r.after) << int(r.before);
  }
}

TEST_F(StartPlacement, OnlyDriverKindFourSetsTheReferenceFrame) {
  for (uint32_t kind : {0u, 2u, 1u}) {
    sb(kCar + kObjDriverKind, kind);
    place();
    for (uint32_t k = 0; k < 12; ++k) EXPECT_EQ(lbu(kOvalCentre + k), kMark) << kind;
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(lbu(kOvalAlong + k), kMark) << kind;
  }
  sb(kCar + kObjDriverKind, 4);
  place();
  EXPECT_EQ(s32_at(kOvalCentre), 5000);
  EXPECT_EQ(s32_at(kOvalCentre + 4), -3000);
  EXPECT_EQ(s32_at(kOvalCentre + 8), 5200);
  // the flat body's forward and sideways rows (level ground: the body's own)
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(s16_at(kOvalAcross + 2 * k), s16_at(kCar + kObjAxisLong + 2 * k)) << k;
    EXPECT_EQ(s16_at(kOvalAlong + 2 * k), s16_at(kCar + kObjAxisLat + 2 * k)) << k;
  }
}

}  // namespace
