// The start intro and the orbit: the keyframe placement by hand (key 0
// for the countdown's last 120 blanks, the time doubled at 30 frames a
// second, durations of zero taking the divider's quotient), the intro
// handing over to the player's views, the model's placements over
// synthetic keyframe tables for every view choice, and the orbit's turn.
#include "intro_camera_test.routines.h"
#include "tests/game/tamain/scene/camera_kit.h"

namespace {

using namespace camera_test;

using Vec = std::array<int32_t, 3>;

// The keyframe tables of the views other than 1 and 2.
constexpr uint32_t kOffsets = 0x8008f294, kAngles = 0x8008f2dc, kDurations = 0x8008f30c;
constexpr Mat kQuarterTurn = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};  // yaw 1,024: forward is +x

class IntroCameraTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    sh(kCam + kCamOnCarH, 214);
    sb(kViewBefore, 0);
    sw(kFrameStep, 1);
    put_vec(kCar + kCarPlacement, 0x100000, 0x20000, -0x300000);
    sh(kCar + kCarCourseSection, 41);
    for (uint32_t b = kOffsets; b < kDurations + 12; b += 4) sw(b, 0);
  }
  static void offset_key(uint32_t i, int32_t x, int32_t y, int32_t z) { put_vec(kOffsets + 12 * i, x, y, z); }
  static void durations(int32_t a, int32_t b, int32_t c) { put_s32(kDurations, {a, b, c}); }
  static void intro(int16_t timer, int32_t step) {
    sh(kStartTimer, uint32_t(timer));
    sw(kFrameStep, uint32_t(step));
    guest_call(tamain_8001d654, {kCam});
  }
  static Vec from_car() {
    const Vec p = get_vec(kCam + kCamPos);
    return {p[0] - 0x100000, p[1] - 0x20000, p[2] + 0x300000};
  }
};

TEST_F(IntroCameraTest, LastBlanksOfTheCountdownRestAtKeyZeroWithTheCarsHeading) {
  offset_key(0, 0, 0, 0x10000);  // 1 m ahead in the camera's frame
  offset_key(1, 0, 0x50000, 0);
  durations(40, 60, 100);
  sh(kCar + kCarAngleHeading, 1024);
  for (int16_t timer : {0, 60, 120}) {
    SCOPED_TRACE(timer);
    intro(timer, 1);
    EXPECT_EQ(get_mat(kCam + kCamOrient), kQuarterTurn);
    EXPECT_EQ(from_car(), (Vec{0x10000, 0, 0}));
    EXPECT_EQ(lhu(kCam + kCamH), 214u);
    EXPECT_EQ(lhu(kCam + kCamSection), 41u);
  }
  intro(60, 2);  // 120 blanks
  EXPECT_EQ(from_car(), (Vec{0x10000, 0, 0}));
  intro(121, 1);  // one blank into the first stretch: 4,096 / 40 of the way
  // (0, 8,160, 63,904) in the camera's frame, turned a quarter: z onto x.
  EXPECT_EQ(from_car(), (Vec{0x10000 - 0x10000 * 102 / 4096, 0x50000 * 102 / 4096, 0}));
}

TEST_F(IntroCameraTest, TwoBlanksAFrameDoubleTheTimer) {
  offset_key(1, 0, 0, 0);
  offset_key(2, 0, 0, 6000);
  durations(40, 60, 100);
  // 80 blanks past the rest: 40 into the second stretch of 60, t = 2,730.
  intro(100, 2);
  const Vec doubled = from_car();
  EXPECT_EQ(doubled, (Vec{0, 0, 6000 * 2730 / 4096}));
  EXPECT_EQ(get_mat(kCam + kCamOrient), kIdentity);
  intro(200, 1);
  EXPECT_EQ(from_car(), doubled);
  intro(100, 1);
  EXPECT_EQ(from_car(), (Vec{0, 0, 0}));
}

TEST_F(IntroCameraTest, DurationsOfZeroTakeTheDividersQuotientWithoutATrap) {
  durations(0, 0, 0);
  offset_key(3, 1, 2, 3);
  offset_key(4, 1, 2, 3);
  intro(300, 1);  // past all three: keys 3 and 4, t = 180 x 4,096 / 0 = -1
  EXPECT_EQ(from_car(), (Vec{1, 2, 3}));
  EXPECT_EQ(get_mat(kCam + kCamOrient), kIdentity);
}

TEST_F(IntroCameraTest, IntroHandsOverOnceTheCountDropsBelowTwo) {
  StandIn keys(TA_SLOT(tamain_8001d654));
  const struct {
    int16_t count;
    uint32_t mode;
  } cases[] = {{3, 1}, {2, 1}, {1, 0}, {0, 0}, {-4, 0}};
  for (const auto& c : cases) {
    sb(kCam + kCamOnCarMode, 1);
    sh(kStartCount, uint32_t(c.count));
    guest_call(tamain_8001dd9c, {kCam});
    EXPECT_EQ(lbu(kCam + kCamOnCarMode), c.mode) << c.count;
  }
  EXPECT_EQ(keys.calls().size(), 5u);  // the keyframes run in every case
}

TEST_F(IntroCameraTest, KeyframePlacementsMatchTheModel) {
  for (uint32_t i = 0; i < sizeof kKeyWords / 4; ++i) sw(kKeysAt + 4 * i, kKeyWords[i]);
  for (const IntroCase& c : kIntroCases) {
    SCOPED_TRACE(testing::Message() << "view " << int(c.view) << " timer " << c.timer << " step " << c.frame_step);
    sb(kViewBefore, c.view);
    put_vec(kCar + kCarPlacement, c.car[0], c.car[1], c.car[2]);
    sh(kCar + kCarAngleHeading, uint32_t(c.heading));
    intro(c.timer, c.frame_step);
    Mat want;
    for (int i = 0; i < 9; ++i) want[size_t(i)] = c.m[i];
    EXPECT_EQ(get_mat(kCam + kCamOrient), want);
    EXPECT_EQ(get_vec(kCam + kCamPos), (Vec{c.p[0], c.p[1], c.p[2]}));
  }
}

TEST_F(IntroCameraTest, OrbitTurnsRoundTheCar) {
  sh(kCam + kCamOrbitYaw, 65528);
  guest_call(tamain_8001ddd0, {kCam});
  EXPECT_EQ(lhu(kCam + kCamOrbitYaw), 8u);  // wraps at 65,536
  EXPECT_EQ(s16_at(kCam + kCamOrbitPitch), -64);
  EXPECT_EQ(s32_at(kCam + kCamOrbitOffset), -360448);
  EXPECT_EQ(s32_at(kCam + kCamOrbitH), 214);
  EXPECT_EQ(lhu(kCam + kCamH), 214u);
  EXPECT_EQ(lhu(kCam + kCamSection), 41u);
  for (const OrbitCase& c : kOrbitCases) {
    SCOPED_TRACE(c.yaw);
    sh(kCam + kCamOrbitYaw, c.yaw);
    put_vec(kCar + kCarPlacement, c.car[0], c.car[1], c.car[2]);
    guest_call(tamain_8001ddd0, {kCam});
    EXPECT_EQ(lhu(kCam + kCamOrbitYaw), c.yaw_after);
    Mat want;
    for (int i = 0; i < 9; ++i) want[size_t(i)] = c.m[i];
    EXPECT_EQ(get_mat(kCam + kCamOrient), want);
    EXPECT_EQ(get_vec(kCam + kCamPos), (Vec{c.p[0], c.p[1], c.p[2]}));
  }
}

}  // namespace
