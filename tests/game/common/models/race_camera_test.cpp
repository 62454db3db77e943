// The race cameras: the set-up at race start for a full or a split screen,
// the view-mode setter, and the view tests against the active camera (which
// cars it sees from inside or from an on-car view, which it rides in, when
// the mirror shows and which cars it follows closely). Cameras and cars are
// synthetic; only the fields the tests read are set.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "race_camera_test.routines.h"
#include "tests/game/common/lib_kit.h"

namespace {

constexpr uint32_t kCamA = 0x80130000, kCamB = 0x80130200;
constexpr uint32_t kCar = kCars, kOther = kCars + kCarSize;
constexpr uint32_t kControl = 0x800bc1f0;

struct Camera {
  uint32_t target = kCar;
  uint16_t view_mode = 0;
  uint8_t on_car_mode = 0, in_car = 0, look_back = 0;
};

class RaceCameraTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    put(kCamA, {});
    put(kCamB, {});
    sw(kActiveCamera, kCamA);
    sb(kViewLayout, 0);
    sh(kCar + kCarKind, 1);
    sh(kOther + kCarKind, 1);
  }
  static void put(uint32_t cam, const Camera& c) {
    sw(cam + kCamTarget, c.target);
    sh(cam + kCamViewMode, c.view_mode);
    sb(cam + kCamOnCarMode, c.on_car_mode);
    sb(cam + kCamInCar, c.in_car);
    sb(cam + kCamLookBack, c.look_back);
  }
};

TEST_F(RaceCameraTest, SetUpClearsTheRecordAndGivesTheFullOrTheHalfScreen) {
  const struct {
    uint8_t kind;
    uint32_t bottom, centre_y;
  } cases[] = {{0, 240, 104}, {1, 240, 104}, {2, 120, 52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    for (uint32_t b = 0; b < kCamRecordSize + 8; ++b) sb(kCamB + b, 0xCC);
    sb(kRaceKind, c.kind);
    sb(kViewBefore, 2);
    guest_call(tamain_8001df84, {kCamB, kOther, kControl});
    const struct {
      uint32_t at, value;
    } fields[] = {{kCamX0, 0},      {kCamY0, 0},          {kCamX1, 320},        {kCamY1, c.bottom},
                  {kCamCx, 160},    {kCamCy, c.centre_y}, {kCamH, 164},         {kCamMarginX, 48},
                  {kCamMarginY, 32}, {kCamWidth, 320},    {kCamHeight, c.bottom},  // the view set-up ran
                  {kCamOnCarH, 214}, {kCamViewChosen, 2}, {kCamViewInUse, 2},   {kCamViewMode, 0}};
    for (const auto& f : fields) EXPECT_EQ(lhu(kCamB + f.at), f.value) << f.at;
    EXPECT_EQ(lw(kCamB + kCamTarget), kOther);
    EXPECT_EQ(lw(kCamB + kCamControl), kControl);
    // what the set-up does not name is cleared, and nothing past the record is touched
    for (uint32_t b : {120u, 140u, 179u, 188u, 244u, 253u, 254u, 255u, 264u, 275u}) EXPECT_EQ(lbu(kCamB + b), 0u) << b;
    for (uint32_t b = kCamRecordSize; b < kCamRecordSize + 8; ++b) EXPECT_EQ(lbu(kCamB + b), 0xCCu) << b;
  }
}

TEST_F(RaceCameraTest, ViewModeSetterTakesChoicesZeroToThreeOnly) {
  const struct {
    uint32_t choice;
    uint16_t start_count;
    uint32_t mode, on_car;
  } cases[] = {
      {0, 0, 0, 5},        // still: the on-car mode as it was
      {1, 3, 1, 0},        // trackside
      {2, 2, 2, 1},        // on-car: the start intro while the count is 2 or more
      {2, 1, 2, 0},
      {2, 0x8002, 2, 0},   // the count is signed
      {3, 3, 2, 2},        // the orbit
      {4, 3, 7, 5},        // any other choice changes nothing
      {0xFFFFFFFF, 3, 7, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    sh(kCamB + kCamViewMode, 7);
    sb(kCamB + kCamOnCarMode, 5);
    sh(kStartCount, c.start_count);
    guest_call(tamain_8001e324, {kCamA, kCamB, c.choice});  // a0 is not the camera
    EXPECT_EQ(lhu(kCamB + kCamViewMode), c.mode);
    EXPECT_EQ(lbu(kCamB + kCamOnCarMode), c.on_car);
    EXPECT_EQ(lhu(kCamA + kCamViewMode), 0u);
  }
}

TEST_F(RaceCameraTest, ViewTestSeesThePlayersCarsFromInsideOrOnCar) {
  struct Case {
    const char* what;
    uint16_t kind;
    uint32_t car;  // kCar is the camera's target
    uint8_t layout, in_car;
    uint16_t view_mode;
    uint32_t want;
  } cases[] = {
      {"own car, on-car view", 1, kCar, 0, 0, 2, 1},
      {"own car from inside wins over the view mode", 2, kCar, 0, 1, 2, 2},
      {"in-car flag read as a byte: 0xFF is set", 1, kCar, 0, 0xFF, 0, 2},
      {"own car, trackside view", 1, kCar, 0, 0, 1, 0},
      {"view mode 0x0102 is not 2", 1, kCar, 0, 0, 0x0102, 0},
      {"kind 3 is no player's car", 3, kCar, 0, 1, 2, 0},
      {"kind 0", 0, kCar, 0, 1, 2, 0},
      {"kind 0x0101 is not 1", 0x0101, kCar, 0, 1, 2, 0},
      {"another car, one view", 1, kOther, 0, 1, 2, 0},
      {"another car, split screen", 2, kOther, 1, 1, 0, 2},
      {"another car, full-view replay", 1, kOther, 2, 0, 2, 1},
      {"layout byte 0x80 is non-zero", 1, kOther, 0x80, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh(c.car + kCarKind, c.kind);
    sb(kViewLayout, c.layout);
    Camera cam;
    cam.in_car = c.in_car;
    cam.view_mode = c.view_mode;
    put(kCamA, cam);
    EXPECT_EQ(guest_call(tamain_8001e39c, {c.car}).v0, c.want);
  }
}

TEST_F(RaceCameraTest, RidingTestGivesTheSignedInCarFlagOfTheFollowedCarOnly) {
  struct Case {
    uint32_t car;
    uint8_t in_car;
    uint32_t want;
  } cases[] = {{kCar, 1, 1}, {kCar, 0, 0}, {kCar, 0xFF, 0xFFFFFFFF}, {kCar, 0x7F, 0x7F}, {kOther, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_car);
    Camera cam;
    cam.in_car = c.in_car;
    put(kCamA, cam);
    EXPECT_EQ(guest_call(tamain_8001e410, {c.car}).v0, c.want);
  }
}

TEST_F(RaceCameraTest, MirrorShowsFromInsideUnlessLookingBack) {
  struct Case {
    uint8_t in_car, look_back;
    uint32_t want;
  } cases[] = {{1, 0, 1}, {0x80, 0, 1}, {1, 1, 0}, {1, 0xFF, 0}, {0, 0, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.in_car) * 256 + c.look_back);
    Camera cam;
    cam.target = 0;  // the mirror test names no car
    cam.in_car = c.in_car;
    cam.look_back = c.look_back;
    put(kCamA, cam);
    EXPECT_EQ(guest_call(tamain_8001e438).v0, c.want);
  }
}

TEST_F(RaceCameraTest, CloseFollowingIsThePlayersViewsAndTheIntroOfTheFollowedCar) {
  struct Case {
    uint8_t mode;
    uint32_t car, want;
  } cases[] = {{0, kCar, 1}, {1, kCar, 1}, {2, kCar, 0}, {0xFF, kCar, 0}, {0x81, kCar, 0}, {1, kOther, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Camera cam;
    cam.on_car_mode = c.mode;
    put(kCamA, cam);
    EXPECT_EQ(guest_call(tamain_8001e468, {c.car}).v0, c.want);
  }
}

TEST_F(RaceCameraTest, EachTestReadsTheActiveCameraOnly) {
  // Camera B rides in and follows the other car in the player's views; A,
  // trackside, follows nothing the tests are asked about.
  Camera a;
  a.target = 0x80131000;
  a.on_car_mode = 2;
  put(kCamA, a);
  Camera b;
  b.target = kOther;
  b.in_car = 1;
  b.view_mode = 2;
  put(kCamB, b);
  const uint32_t want_a[] = {0, 0, 0, 0}, want_b[] = {2, 1, 1, 1};
  const uint32_t* wants[] = {want_a, want_b};
  const uint32_t cams[] = {kCamA, kCamB};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    sw(kActiveCamera, cams[i]);
    EXPECT_EQ(guest_call(tamain_8001e39c, {kOther}).v0, wants[i][0]);
    EXPECT_EQ(guest_call(tamain_8001e410, {kOther}).v0, wants[i][1]);
    EXPECT_EQ(guest_call(tamain_8001e438).v0, wants[i][2]);
    EXPECT_EQ(guest_call(tamain_8001e468, {kOther}).v0, wants[i][3]);
  }
}

}  // namespace
