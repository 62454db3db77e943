// The cameras' aiming: the look-at orientation (worked by hand, and the
// model's seeded directions from the shortest to the full 32-bit range),
// the coarse length, and the projection set-up that reloads the GTE's
// screen offset and distance on every call.
#include "camera_aim_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/tamain/scene/camera_kit.h"

namespace {

using namespace camera_test;

constexpr uint32_t kDir = 0x80120000, kOut = 0x80120020;

class CameraAimTest : public CameraTest {};

Mat look_at(int32_t x, int32_t y, int32_t z) {
  put_vec(kDir, x, y, z);
  for (uint32_t i = 0; i < 20; i += 2) sh(kOut + i, 0x7777);
  guest_call(tamain_8001c870, {kOut, kDir});
  EXPECT_EQ(lhu(kOut + 18), 0x7777u);  // nine elements, nothing after them
  return get_mat(kOut);
}

TEST_F(CameraAimTest, LookAtByHand) {
  // (1, 0, 1) is scaled up to 16,384 a component: 45 degrees of yaw, the
  // root of 2 x 16,384^2 is 23,170 and 16,384 x 4,096 / 23,170 = 2,896.
  EXPECT_EQ(look_at(1, 0, 1), (Mat{2896, 0, 2896, 0, 4096, 0, -2896, 0, 2896}));
  // Straight up: no yaw, and the up axis becomes the direction.
  EXPECT_EQ(look_at(0, 5, 0), (Mat{4096, 0, 0, 0, 0, 4096, 0, -4096, 0}));
  EXPECT_EQ(look_at(0, -7, 0), (Mat{4096, 0, 0, 0, 0, -4096, 0, 4096, 0}));
  EXPECT_EQ(look_at(0, 0, 0), kIdentity);
  // Along +x: forward (column 2) is x, right (column 0) is -z.
  EXPECT_EQ(look_at(0x300000, 0, 0), (Mat{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}));
}

TEST_F(CameraAimTest, LookAtMatchesTheModel) {
  for (const LookAtCase& c : kLookAtCases) {
    SCOPED_TRACE(testing::Message() << c.d[0] << "," << c.d[1] << "," << c.d[2]);
    Mat want;
    for (int i = 0; i < 9; ++i) want[size_t(i)] = c.m[i];
    EXPECT_EQ(look_at(c.d[0], c.d[1], c.d[2]), want);
  }
}

TEST_F(CameraAimTest, CoarseLengthCountsInUnitsOf1024ShiftedArithmetically) {
  const struct {
    int32_t x, y, z;
    uint32_t want;
  } cases[] = {
      {1000, 0, 0, 0},     // 1,000 >> 10 is 0
      {-1, 0, 0, 1},       // -1 >> 10 is -1
      {3072, 4096, 0, 5},  // 3, 4, 0
      {-1024, -1, 2047, 1},  // -1, -1, 1: the root of 3
  };
  for (const auto& c : cases) {
    put_vec(kDir, c.x, c.y, c.z);
    EXPECT_EQ(guest_call(tamain_8001ccd4, {kDir}).v0, c.want) << c.x << "," << c.y << "," << c.z;
  }
  for (const LengthCase& c : kLengthCases) {
    put_vec(kDir, c.v[0], c.v[1], c.v[2]);
    EXPECT_EQ(guest_call(tamain_8001ccd4, {kDir}).v0, c.length) << c.v[0] << "," << c.v[1] << "," << c.v[2];
  }
}

TEST_F(CameraAimTest, ProjectionSetUpDerivesTheViewAndReloadsTheGteEveryCall) {
  put_s16(kCam + kCamX0, {0, 0, 320, 120, 160, 52});
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    gte_ctc2(&g_cpu, GTE_OFX, 0x11111111);
    gte_ctc2(&g_cpu, GTE_OFY, 0x22222222);
    gte_ctc2(&g_cpu, GTE_H, 0x3333);
    guest_call(tamain_8001df30, {kCam, 0x50000 + 300});  // the low 16 bits are the distance
    EXPECT_EQ(lhu(kCam + kCamH), 300u);
    EXPECT_EQ(lhu(kCam + kCamWidth), 320u);  // the view set-up ran on the new distance
    EXPECT_EQ(lhu(kCam + kCamNear), 151u);   // 300 / 2 + 1
    EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFX), 160u << 16);
    EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFY), 52u << 16);
    EXPECT_EQ(gte_cfc2(&g_cpu, GTE_H), 300u);
  }
}

}  // namespace
