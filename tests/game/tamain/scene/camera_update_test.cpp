// A camera's frame: the movement's direction and speed worked by hand
// (scaled to 16 bits and back, a left scale undone by a shift of 32 + k),
// the view rotation through the display's matrix and its listener copy,
// the replay's camera cycle and its choice of the followed car, the on-car
// dispatch, the car by place, and the two-player layout and single view.
// The moves themselves stand in.
#include "camera_update_test.routines.h"
#include "tests/game/tamain/scene/camera_kit.h"

#include <vector>

namespace {

using namespace camera_test;

class CameraUpdateTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    put_mat(kViewMatrixCell, kIdentity);
    sh(kCarCount, 4);
  }
  // The car of index i.
  static uint32_t car(uint32_t i) { return kCars + kCarSize * i; }
  // Places and driver slots of the first cars.
  static void field(std::initializer_list<std::array<int, 2>> cars) {
    uint32_t i = 0;
    for (const auto& c : cars) {
      sb(car(i) + kCarPlace, uint32_t(c[0]));
      sh(car(i) + kCarKind, uint32_t(c[1]));
      ++i;
    }
  }
};

TEST_F(CameraUpdateTest, MovementDirectionAndSpeed) {
  const struct {
    int32_t dx, dy, dz;
    int16_t dir[3];
    int32_t speed;
  } cases[] = {
      {0x20000, 0, 0, {4096, 0, 0}, 8192},        // scaled by 5: 4,096 << 5 >> 4
      {-0x20000, 0, 0, {-4096, 0, 0}, 8192},
      {0x40000, 0, 0, {4096, 0, 0}, 0},           // 16,384 is past the limit
      {185664, 0, 0, {4096, 0, 0}, 11604},        // 5,802 << 5 >> 4
      {185696, 0, 0, {4096, 0, 0}, 0},            // 5,803 << 5 >> 4 = 11,606
      {0x3000, 0x4000, 0, {2457, 3276, 0}, 1280},  // (3,072, 4,096, 0) << 2: length 5,120
      {100, 0, 0, {4096, 0, 0}, 0},               // scaled left by 6: shifted right by 26
      {0, 0, 0, {0, 0, 0}, 0},
  };
  StandIn move(TA_SLOT(tamain_8001cb64), [](CPU*) {});
  sh(kCam + kCamViewMode, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz);
    put_vec(kCam + kCamPos, 0x1000000, -0x200000, 0x30000);
    move.act = [&](CPU*) { put_vec(kCam + kCamPos, 0x1000000 + c.dx, -0x200000 + c.dy, 0x30000 + c.dz); };
    guest_call(tamain_8001e07c, {kCam});
    EXPECT_EQ(get_vec(kCam + kCamPrevPos), (std::array<int32_t, 3>{0x1000000, -0x200000, 0x30000}));
    EXPECT_EQ(get_vec(kCam + kCamMovement), (std::array<int32_t, 3>{c.dx, c.dy, c.dz}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s16_at(kCam + kCamDirection + 2 * uint32_t(i)), c.dir[i]) << i;
    EXPECT_EQ(s32_at(kCam + kCamSpeed), c.speed);
  }
}

TEST_F(CameraUpdateTest, StillCameraKeepsItsPlaceAndTakesTheViewFromItsOrientation) {
  const Mat orient = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};
  put_vec(kCam + kCamPos, 5, 6, 7);
  put_vec(kCam + kCamPrevPos, 1, 2, 3);
  sw(kCam + kCamSpeed, 99);
  put_mat(kCam + kCamOrient, orient);
  sb(kCam + kCamInCar, 1);
  sb(kCam + kCamLookBack, 1);
  StandIn trackside(TA_SLOT(tamain_8001cb64)), on_car(TA_SLOT(tamain_8001deb4));
  guest_call(tamain_8001e07c, {kCam});
  EXPECT_TRUE(trackside.calls().empty() && on_car.calls().empty());
  EXPECT_EQ(get_vec(kCam + kCamPos), (std::array<int32_t, 3>{5, 6, 7}));
  EXPECT_EQ(get_vec(kCam + kCamPrevPos), (std::array<int32_t, 3>{5, 6, 7}));
  EXPECT_EQ(get_vec(kCam + kCamMovement), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(s32_at(kCam + kCamSpeed), 0);
  EXPECT_EQ(lbu(kCam + kCamInCar), 0u);
  EXPECT_EQ(lbu(kCam + kCamLookBack), 0u);
  // The view is the display's matrix times the orientation's transpose.
  const Mat transposed = {0, 0, -4096, 0, 4096, 0, 4096, 0, 0};
  EXPECT_EQ(get_mat(kCam + kCamViewRot), transposed);
  const Mat half = {2048, 0, 0, 0, 4096, 0, 0, 0, 4096};
  put_mat(kViewMatrixCell, half);
  guest_call(tamain_8001e07c, {kCam});
  EXPECT_EQ(get_mat(kCam + kCamViewRot), (Mat{0, 0, -2048, 0, 4096, 0, 4096, 0, 0}));
  for (uint32_t i = 0; i < 20; i += 4) EXPECT_EQ(lw(kCam + kCamViewCopy + i), lw(kCam + kCamViewRot + i)) << i;
}

TEST_F(CameraUpdateTest, ReplayButtonsCycleTrackside_FullView_Trackside_OnCar) {
  StandIn trackside(TA_SLOT(tamain_8001cb64)), on_car(TA_SLOT(tamain_8001deb4));
  sw(kReplay, 1);
  sh(kControl + kControlButtons, 0x1000);
  sh(kCam + kCamViewMode, 1);
  sh(kCam + kCamFullView, 1);
  const struct {
    uint16_t mode, full;
  } cycle[] = {{1, 0}, {2, 0}, {1, 1}, {1, 0}};
  for (const auto& want : cycle) {
    guest_call(tamain_8001e07c, {kCam});
    EXPECT_EQ(lhu(kCam + kCamViewMode), want.mode);
    EXPECT_EQ(lhu(kCam + kCamFullView), want.full);
  }
  EXPECT_EQ(trackside.calls().size(), 3u);  // the mode after each step moves the camera
  EXPECT_EQ(on_car.calls().size(), 1u);

  // Only replay flag 1 and only the bits 0xf000; a still camera stays still.
  const struct {
    uint32_t flag;
    uint16_t buttons, mode;
  } quiet[] = {{2, 0xf000, 1}, {0xFFFFFFFF, 0x8000, 2}, {1, 0x0fff, 1}, {1, 0xf000, 0}, {0, 0xf000, 2}};
  for (const auto& q : quiet) {
    sw(kReplay, q.flag);
    sh(kControl + kControlButtons, q.buttons);
    sh(kCam + kCamViewMode, q.mode);
    sh(kCam + kCamFullView, 0);
    guest_call(tamain_8001e07c, {kCam});
    EXPECT_EQ(lhu(kCam + kCamViewMode), q.mode) << q.flag << " " << q.buttons;
    EXPECT_EQ(lhu(kCam + kCamFullView), 0u);
  }
}

TEST_F(CameraUpdateTest, OnCarDispatchByMode) {
  StandIn views(TA_SLOT(tamain_8001dcc8)), intro(TA_SLOT(tamain_8001dd9c)), orbit(TA_SLOT(tamain_8001ddd0));
  for (uint32_t mode : {0u, 1u, 2u, 3u, 0xFFu, 0x80u}) {
    sb(kCam + kCamOnCarMode, mode);
    guest_call(tamain_8001deb4, {kCam});
  }
  ASSERT_EQ(views.calls().size(), 1u);
  ASSERT_EQ(intro.calls().size(), 1u);
  ASSERT_EQ(orbit.calls().size(), 1u);
  EXPECT_EQ(views.calls()[0][0], kCam);
  EXPECT_EQ(orbit.calls()[0][0], kCam);
}

TEST_F(CameraUpdateTest, CarByPlaceWrapsAndSkipsDriverSlot3) {
  field({{2, 1}, {4, 0}, {1, 0}, {3, 3}});
  const struct {
    int32_t wanted;
    uint32_t want;
  } cases[] = {{2, car(0)}, {1, car(2)}, {4, car(1)}, {0, car(1)}, {-3, car(1)}, {5, car(2)},
               {3, 0}};  // the car in third place is driver slot 3
  for (const auto& c : cases) EXPECT_EQ(guest_call(tamain_80021f80, {uint32_t(c.wanted)}).v0, c.want) << c.wanted;
  field({{1, 0}, {1, 0}});
  sh(kCarCount, 2);
  EXPECT_EQ(guest_call(tamain_80021f80, {1}).v0, car(0));  // the first that holds it
  sh(kCarCount, 0);
  EXPECT_EQ(guest_call(tamain_80021f80, {1}).v0, 0u);
}

TEST_F(CameraUpdateTest, ReplayChoiceStepsThePlaceOfTheFollowedCar) {
  field({{2, 1}, {4, 0}, {1, 0}, {3, 3}});
  const struct {
    uint32_t from, buttons, want;
    uint8_t kind;
  } cases[] = {
      {car(0), 0x10, car(2), 0},   // second to first
      {car(0), 0x40, car(0), 0},   // third place is slot 3: no change
      {car(0), 0x50, car(0), 0},   // both: no step
      {car(1), 0x40, car(2), 0},   // last wraps to first
      {car(2), 0x10, car(1), 0},   // first wraps to last
      {car(0), 0x10, car(0), 2},   // not in the split screen
      {car(0), 0x0FAF, car(0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.from << " " << c.buttons);
    sb(kRaceKind, c.kind);
    sw(kCam + kCamTarget, c.from);
    guest_call(tamain_8001c7f4, {kCam, c.buttons});
    EXPECT_EQ(lw(kCam + kCamTarget), c.want);
  }
}

TEST_F(CameraUpdateTest, SplitLayoutFollowsBothFullViewsAndRewritesViewportsOnChange) {
  StandIn derive(TA_SLOT(tamain_8006b3c0));
  sb(kViewLayout, 1);
  auto set = [](uint32_t cam, uint16_t mode, uint16_t full) {
    sh(cam + kCamViewMode, mode);
    sh(cam + kCamFullView, full);
  };
  auto frame = [&](uint32_t want_layout, size_t want_derives) {
    guest_call(tamain_8001e218);
    EXPECT_EQ(lbu(kViewLayout), want_layout);
    EXPECT_EQ(derive.calls().size(), want_derives);
  };
  set(kCamera0, 1, 1);
  set(kCamera1, 2, 1);
  frame(1, 0);  // one camera on the car: still split, nothing rewritten
  set(kCamera1, 1, 1);
  frame(2, 2);
  EXPECT_EQ(derive.calls()[0][0], kCamera0);
  EXPECT_EQ(derive.calls()[1][0], kCamera1);
  for (uint32_t cam : {kCamera0, kCamera1}) {
    EXPECT_EQ(lhu(cam + kCamY1), 240u);
    EXPECT_EQ(lhu(cam + kCamCy), 104u);
  }
  frame(2, 2);  // not again
  set(kCamera0, 1, 0);
  frame(1, 4);
  for (uint32_t cam : {kCamera0, kCamera1}) {
    EXPECT_EQ(lhu(cam + kCamY1), 120u);
    EXPECT_EQ(lhu(cam + kCamCy), 52u);
  }
}

TEST_F(CameraUpdateTest, SingleViewShowsTheCameraOfTheBetterPlacedCar) {
  sw(kCamera0 + kCamTarget, car(0));
  sw(kCamera1 + kCamTarget, car(1));
  const struct {
    uint8_t kind;
    int8_t place0, place1;
    uint32_t want;
  } cases[] = {{2, 1, 2, kCamera0}, {2, 2, 1, kCamera1}, {2, 3, 3, kCamera1}, {2, -1, 1, kCamera0},
               {0, 2, 1, kCamera0}, {1, 3, 3, kCamera0}};
  for (const auto& c : cases) {
    sb(kRaceKind, c.kind);
    sb(car(0) + kCarPlace, uint32_t(c.place0));
    sb(car(1) + kCarPlace, uint32_t(c.place1));
    EXPECT_EQ(guest_call(tamain_8001e2d4).v0, c.want) << int(c.kind) << " " << int(c.place0) << " " << int(c.place1);
  }
}

}  // namespace
