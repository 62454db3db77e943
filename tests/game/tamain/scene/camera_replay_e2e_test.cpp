// A replay's camera through the run time: camera 0 in the trackside view
// on a synthetic course whose table holds a fixed camera and, after it, a
// camera on a straight path; the followed car drives through both stretches
// in 120 frames, its distance and position advancing each frame, with a
// vertical blank between frames. The update runs on the real maths (the
// synthetic sine and bit-length tables); only the course's section walk
// stands in. In every frame, the change of stretch among them, the
// camera's position, orientation and speed and the entry and progress
// cells are the model's (gen_camera_vectors.py).
#include "camera_replay_e2e_test.routines.h"
#include "tests/game/tamain/scene/camera_kit.h"

namespace {

using namespace camera_test;

class CameraReplayE2eTest : public CameraTest {};

TEST_F(CameraReplayE2eTest, ReplayFollowsTheCarFromTheFixedCameraOntoThePath) {
  sw(kSections + kStLength, uint32_t(kReplayLength));
  const uint32_t fixed = add_entry({1, 1, 3, kFixedSection, kFixedStretch[0], kFixedStretch[1], kFixedH, 0}, 40);
  put_s32(fixed + kTcPosition, {kFixedPosition[0], kFixedPosition[1], kFixedPosition[2]});
  put_s16(fixed + kTcPitch, {kFixedAngles[0], kFixedAngles[1], kFixedAngles[2]});
  const uint32_t n = sizeof kReplayPath / sizeof kReplayPath[0];
  const uint32_t on_path =
      add_entry({0, 1, 3, kPathSection, kPathStretch[0], kPathStretch[1], kPathH[0], kPathH[1]}, 28 + 16 * n);
  sh(on_path + kTcPath0 + kPathKind, 0);
  sh(on_path + kTcPath0 + kPathCount, n);
  for (uint32_t i = 0; i < n; ++i)
    put_s32(on_path + kTcPath0 + kPathElements + kLineElementBytes * i,
            {kReplayPath[i][0], kReplayPath[i][1], kReplayPath[i][2], kReplayPath[i][3]});
  const uint32_t entries[2] = {fixed, on_path};

  // A replay of a one-player race, the camera trackside, no button held.
  sw(kReplay, 1);
  sb(kRaceKind, 0);
  sh(kCam + kCamViewMode, 1);
  sh(kControl + kControlButtons, 0);
  sh(kCar + kCarLap, 1);
  put_mat(kViewMatrixCell, kIdentity);
  StandIn walk(TA_SLOT(tamain_80023d9c), [](CPU* cpu) { cpu->v0() = cpu->a0() + 100; });

  uint32_t changes = 0;
  for (int f = 0; f < kReplayFrames; ++f) {
    const ReplayFrame& want = kReplayFrameCases[f];
    SCOPED_TRACE(f);
    sw(kCar + kCarCourseDistance, uint32_t(want.distance));
    put_vec(kCar + kCarPlacement, want.car[0], want.car[1], want.car[2]);
    guest_call(tamain_8001e07c, {kCam});
    EXPECT_EQ(get_vec(kCam + kCamPos), (std::array<int32_t, 3>{want.p[0], want.p[1], want.p[2]}));
    Mat m;
    for (int i = 0; i < 9; ++i) m[size_t(i)] = want.m[i];
    EXPECT_EQ(get_mat(kCam + kCamOrient), m);
    EXPECT_EQ(s32_at(kCam + kCamSpeed), want.speed);
    EXPECT_EQ(lw(kInUse), entries[want.entry]);
    EXPECT_EQ(s32_at(kProgress), want.progress);
    EXPECT_EQ(lhu(kCam + kCamSection), (want.entry == 0 ? kFixedSection : kPathSection) + 100u);
    if (f > 0 && want.entry != kReplayFrameCases[f - 1].entry) ++changes;
    run_vblanks(1);
  }
  EXPECT_EQ(changes, 1u);  // the run crosses from one stretch into the other
  EXPECT_EQ(lw(kCam + kCamTarget), kCar);
}

}  // namespace
