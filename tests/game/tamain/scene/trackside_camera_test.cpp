// The trackside cameras on synthetic tables: the lookup's lap period and
// stretches across the line, the choice's progress, fallback and kinds
// (an unknown one recorded and said once), the four kinds, both path
// evaluators by hand and against the model, and a table and paths that run
// past the file.
#include "trackside_camera_test.routines.h"
#include "tests/game/tamain/scene/camera_kit.h"

#include <cstdio>

namespace {

using namespace camera_test;

constexpr uint32_t kPath = 0x80150000, kPos = 0x80150ff0;
constexpr uint32_t kModel = 0x80151000, kPart = 0x80151100;

using Vec = std::array<int32_t, 3>;

class TracksideCameraTest : public CameraTest {
 protected:
  // The lookup's answer for lap and distance.
  static uint32_t lookup(int32_t lap, int32_t d) { return guest_call(tamain_8002442c, {uint32_t(lap), uint32_t(d)}).v0; }
  // The position a path gives at a progress, from a poisoned start.
  static Vec path_at(uint32_t path, int32_t progress) {
    put_vec(kPos, 0x5a5a5a5a, 0x5a5a5a5a, 0x5a5a5a5a);
    sw(kProgress, uint32_t(progress));
    guest_call(tamain_8001d308, {kPos, path});
    return get_vec(kPos);
  }
};

TEST_F(TracksideCameraTest, LookupTakesLapsThroughThePeriod) {
  sh(kTable + kZoneLapPeriod, 2);
  const uint32_t one = add_entry({0, 1, 1, 0, 0, 1000, 0, 0});
  const uint32_t two = add_entry({0, 2, 2, 0, 0, 1000, 0, 0});
  const struct {
    int32_t lap;
    uint32_t want;
  } cases[] = {{1, one}, {2, two}, {3, one}, {4, two}, {7, one}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(lookup(c.lap, 500), c.want) << c.lap;
  EXPECT_EQ(lookup(0x10003, 500), one);  // the lap is 16 bits
  sh(kTable + kZoneLapPeriod, 0);
  EXPECT_EQ(lookup(3, 500), 0u);
}

TEST_F(TracksideCameraTest, LookupServesAStretchAcrossTheLineFromItsStartThenToItsEnd) {
  const uint32_t e = add_entry({0, 1, 3, 0, 900, 100, 0, 0});
  const struct {
    int32_t lap, d;
    uint32_t want;
  } cases[] = {{1, 950, e}, {1, 899, 0}, {1, 50, 0}, {2, 50, e}, {2, 950, 0}, {3, 99, e},
               {3, 100, 0}, {4, 50, 0}, {1, 1099, e}, {1, 1100, 0}};
  for (const auto& c : cases) EXPECT_EQ(lookup(c.lap, c.d), c.want) << c.lap << " " << c.d;
  // An entry is served past its first lap with the distance taken one
  // course length on: a stretch that does not cross the line, only on its
  // first lap.
  const uint32_t plain = add_entry({1, 1, 9, 0, 0, 1000, 0, 0});
  EXPECT_EQ(lookup(1, 500), plain);
  EXPECT_EQ(lookup(2, 500), 0u);
  // The first entry in table order that serves wins.
  const uint32_t later = add_entry({1, 2, 9, 0, 0, 1000, 0, 0});
  EXPECT_EQ(lookup(2, 50), e);
  EXPECT_EQ(lookup(2, 500), later);
  EXPECT_EQ(lookup(0xFFFF, 500), 0u);  // lap -1 is below every first lap
}

TEST_F(TracksideCameraTest, ChoiceWorksOutTheProgressAndRunsTheKind) {
  StandIn kinds[4] = {StandIn(TA_SLOT(tamain_8001d360)), StandIn(TA_SLOT(tamain_8001d438)),
                      StandIn(TA_SLOT(tamain_8001d4ac)), StandIn(TA_SLOT(tamain_8001d4dc))};
  StandIn on_car(TA_SLOT(tamain_8001deb4));
  const struct {
    uint16_t kind;
    int32_t start, end, lap, d, progress;
  } cases[] = {
      {0, 100, 300, 1, 150, 1024},  // 50 of 200
      {1, 900, 100, 2, 50, 3072},   // across the line: 1,050 - 900 of 200
      {2, 900, 100, 1, 950, 1024},
      {3, 0, 1000, 1, 999, 4091},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    sh(kTable + kZoneCount, 0);
    const uint32_t e = add_entry({c.kind, 1, 3, 0, c.start, c.end, 0, 0});
    sh(kCar + kCarLap, uint32_t(c.lap));
    sw(kCar + kCarCourseDistance, uint32_t(c.d));
    guest_call(tamain_8001cb64, {kCam});
    EXPECT_EQ(s32_at(kProgress), c.progress);
    EXPECT_EQ(lw(kInUse), e);
    ASSERT_EQ(kinds[c.kind].calls().size(), 1u);
    EXPECT_EQ(kinds[c.kind].calls()[0][0], kCam);
  }
  EXPECT_TRUE(on_car.calls().empty());

  // No entry: the on-car cameras, and the cells as they were.
  sw(kCar + kCarCourseDistance, 5000);
  guest_call(tamain_8001cb64, {kCam});
  ASSERT_EQ(on_car.calls().size(), 1u);
  EXPECT_EQ(on_car.calls()[0][0], kCam);
  EXPECT_EQ(s32_at(kProgress), 4091);
}

TEST_F(TracksideCameraTest, ChoiceOfAStretchOfNoLengthGivesProgressZero) {
  const uint32_t e = add_entry({1, 1, 1, 0, 100, 100, 0, 0});
  StandIn lookup(TA_SLOT(tamain_8002442c), e), fixed(TA_SLOT(tamain_8001d438));
  sw(kProgress, 77);
  sw(kCar + kCarCourseDistance, 100);
  guest_call(tamain_8001cb64, {kCam});
  EXPECT_EQ(s32_at(kProgress), 0);
  EXPECT_EQ(fixed.calls().size(), 1u);
}

TEST_F(TracksideCameraTest, ChoiceUsesTheCarFromBeforeTheReplaysChangeOfCar) {
  const uint32_t other = kCars + kCarSize;
  sh(kCar + kCarLap, 2);
  sw(kCar + kCarCourseDistance, 321);
  sh(kControl + kControlButtons, 0x0040);
  StandIn choice(TA_SLOT(tamain_8001c7f4), [&](CPU* cpu) { sw(cpu->a0() + kCamTarget, other); });
  StandIn lookup(TA_SLOT(tamain_8002442c)), on_car(TA_SLOT(tamain_8001deb4));
  guest_call(tamain_8001cb64, {kCam});
  ASSERT_EQ(choice.calls().size(), 1u);
  EXPECT_EQ(choice.calls()[0][0], kCam);
  EXPECT_EQ(choice.calls()[0][1], 0x40u);
  ASSERT_EQ(lookup.calls().size(), 1u);
  EXPECT_EQ(lookup.calls()[0][0], 2u);
  EXPECT_EQ(lookup.calls()[0][1], 321u);
  EXPECT_EQ(lw(kCam + kCamTarget), other);
}

TEST_F(TracksideCameraTest, KindFourAndUpIsRecordedTheCameraStaysAndItIsSaidOnce) {
  StandIn kinds[4] = {StandIn(TA_SLOT(tamain_8001d360)), StandIn(TA_SLOT(tamain_8001d438)),
                      StandIn(TA_SLOT(tamain_8001d4ac)), StandIn(TA_SLOT(tamain_8001d4dc))};
  const uint32_t e = add_entry({4, 1, 1, 0, 0, 1000, 0, 0});
  sh(kCar + kCarLap, 1);
  sw(kCar + kCarCourseDistance, 250);
  put_vec(kCam + kCamPos, 1, 2, 3);
  char said[64];
  std::snprintf(said, sizeof said, "trackside camera %08x", e);
  for (int frame = 0; frame < 3; ++frame) guest_call(tamain_8001cb64, {kCam});
  EXPECT_EQ(lw(kInUse), e);
  EXPECT_EQ(s32_at(kProgress), 1024);
  EXPECT_EQ(get_vec(kCam + kCamPos), (Vec{1, 2, 3}));
  for (auto& k : kinds) EXPECT_TRUE(k.calls().empty());
  EXPECT_EQ(log_count(said), 1);
}

// Kind 0 on a path of one point: the section walk from the entry's section,
// the look-at towards the car's aim point, the zoom across the stretch.
TEST_F(TracksideCameraTest, KindZeroRidesItsPathLooksAtTheCarAndZooms) {
  StandIn walk(TA_SLOT(tamain_80023d9c), 77);
  const uint32_t e = add_entry({0, 1, 1, 12, 0, 1000, 100, 300});
  put_line_path(e + kTcPath0, {{{0, 0x10000, 0x20000, 0x30000}}});
  // The car 4,096 along x and z from the camera once its aim is raised by 0xcccc.
  put_vec(kCar + kCarPlacement, 0x10000 + 4096, 0x20000 - 0xcccc, 0x30000 + 4096);
  sw(kInUse, e);
  sw(kProgress, 2048);
  guest_call(tamain_8001d360, {kCam});
  EXPECT_EQ(get_vec(kCam + kCamPos), (Vec{0x10000, 0x20000, 0x30000}));
  ASSERT_EQ(walk.calls().size(), 1u);
  EXPECT_EQ(walk.calls()[0][0], 12u);
  EXPECT_EQ(walk.calls()[0][1], kCam + kCamPos);
  EXPECT_EQ(lhu(kCam + kCamSection), 77u);
  EXPECT_EQ(get_mat(kCam + kCamOrient), (Mat{2896, 0, 2896, 0, 4096, 0, -2896, 0, 2896}));
  EXPECT_EQ(lhu(kCam + kCamH), 200u);  // 100 + 200 x 2,048 / 4,096

  for (const Zoom0Case& c : kZoom0Cases) {
    sh(e + kTcData, c.a);
    sh(e + kTcData2, c.b);
    sw(kProgress, uint32_t(c.progress));
    guest_call(tamain_8001d360, {kCam});
    EXPECT_EQ(lhu(kCam + kCamH), uint32_t(c.h) & 0xFFFF) << c.a << " " << c.b << " " << c.progress;
  }
}

TEST_F(TracksideCameraTest, KindOneStandsAtItsPlaceWithItsAnglesInEveryFrame) {
  StandIn walk(TA_SLOT(tamain_80023d9c), 31);
  const uint32_t e = add_entry({1, 1, 1, 9, 0, 1000, 250, 0xEEEE}, 40);
  put_s32(e + kTcPosition, {-70000, 80000, 90000});
  put_s16(e + kTcPitch, {0, 0, 0});
  sw(kInUse, e);
  for (int32_t progress : {0, 4000}) {
    sw(kProgress, uint32_t(progress));
    put_vec(kCar + kCarPlacement, progress, 2 * progress, 3);
    guest_call(tamain_8001d438, {kCam});
    EXPECT_EQ(get_vec(kCam + kCamPos), (Vec{-70000, 80000, 90000}));
    EXPECT_EQ(get_mat(kCam + kCamOrient), kIdentity);
    EXPECT_EQ(lhu(kCam + kCamH), 250u);
    EXPECT_EQ(lhu(kCam + kCamSection), 31u);
  }
  ASSERT_EQ(walk.calls().size(), 2u);
  EXPECT_EQ(walk.calls()[1][0], 9u);
  EXPECT_EQ(walk.calls()[1][1], kCam + kCamPos);
  // A quarter turn of yaw turns the forward axis onto x.
  put_s16(e + kTcPitch, {0, 1024, 0});
  guest_call(tamain_8001d438, {kCam});
  EXPECT_EQ(get_mat(kCam + kCamOrient), (Mat{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}));
}

TEST_F(TracksideCameraTest, KindTwoMountsOnTheCarWithTheEntrysMountAndZoom) {
  StandIn mount(TA_SLOT(tamain_8001db0c));
  const uint32_t e = add_entry({2, 1, 1, 0, 0, 1000, 0xFFF7, 321}, 20);
  sw(kInUse, e);
  guest_call(tamain_8001d4ac, {kCam});
  ASSERT_EQ(mount.calls().size(), 1u);
  EXPECT_EQ(mount.calls()[0][0], kCam);
  EXPECT_EQ(mount.calls()[0][1], 0xFFF7u);  // unsigned: the mount handling takes it as 6 and above
  EXPECT_EQ(mount.calls()[0][2], 321u);
}

// Kind 3's zoom: the coarse length of the direction to the car, x 41 << 8,
// by the car's scale shift and divisor, times the factor, within the limits.
TEST_F(TracksideCameraTest, KindThreeZoomsByTheDistanceToTheCar) {
  StandIn walk(TA_SLOT(tamain_80023d9c), 5);
  const uint32_t e = add_entry({3, 1, 1, 0, 0, 1000, 0, 0}, 28 + 4 + 16);
  put_line_path(e + kTcPath3, {{{0, 0x100000, 0x40000, -0x100000}}});
  sw(kInUse, e);
  sw(kCar + kCarModel, kModel);
  sw(kModel + 68, kPart);
  auto zoom = [&](Vec d, int16_t shift, int16_t divisor, uint16_t factor, uint16_t largest, uint16_t smallest) {
    put_vec(kCar + kCarPlacement, 0x100000 + d[0], 0x40000 - 0xcccc + d[1], -0x100000 + d[2]);
    sh(kPart + 76, uint32_t(shift));
    sh(kPart + 78, uint32_t(divisor));
    sh(e + kTcZoom, factor);
    sh(e + kTcData, largest);
    sh(e + kTcData2, smallest);
    guest_call(tamain_8001d4dc, {kCam});
    return lhu(kCam + kCamH);
  };
  // 102,400 is 100 in 1,024s: 100 x 41 << 8 = 1,049,600, by 4 is 262,400.
  EXPECT_EQ(zoom({0, 0, 102400}, 16, 4, 4096, 500, 100), 500u);
  EXPECT_EQ(zoom({0, 0, 102400}, 16, 0, 4096, 500, 100), 100u);   // a zero divisor gives -1
  EXPECT_EQ(zoom({0, 0, 102400}, 16, 4, 4096, 300, 400), 300u);   // the largest first
  EXPECT_EQ(zoom({0, 0, 1024}, 16, 4, 100, 300, 400), 400u);      // 10,496 / 4 x 100 / 4,096 = 64: the smallest
  EXPECT_EQ(zoom({0, 0, 102400}, 18, 8, 4096, 60000, 1), 32800u); // >> 2, / 8
  EXPECT_EQ(zoom({0, 0, 102400}, 15, 8, 512, 60000, 1), 32800u);  // << 1, / 8, x 1/8
  EXPECT_EQ(lhu(kCam + kCamSection), 5u);
  for (const Zoom3Case& c : kZoom3Cases) {
    SCOPED_TRACE(testing::Message() << c.d[0] << "," << c.d[1] << "," << c.d[2] << " " << c.shift << " " << c.divisor);
    EXPECT_EQ(zoom({c.d[0], c.d[1], c.d[2]}, c.shift, c.divisor, c.factor, c.largest, c.smallest),
              uint32_t(c.h) & 0xFFFF);
  }
}

TEST_F(TracksideCameraTest, StraightPathByHand) {
  put_line_path(kPath, {{{0, 0, 0, 0}}, {{100, 4096, 0, 0}}, {{100, 4096, 4096, 0}}});
  EXPECT_EQ(path_at(kPath, 3072), (Vec{4096, 2048, 0}));  // 150: half way along the second segment
  EXPECT_EQ(path_at(kPath, 4096), (Vec{4096, 4096, 0}));  // every segment used up: the last point
  EXPECT_EQ(path_at(kPath, 0), (Vec{0, 0, 0}));
  // Element 0's length only enlarges the total: the path is covered in the
  // first two thirds, and the camera rests at its end after.
  sw(kPath + kPathElements, 100);
  EXPECT_EQ(path_at(kPath, 2048), (Vec{4096, 2048, 0}));
  EXPECT_EQ(path_at(kPath, 3072), (Vec{4096, 4096, 0}));
  // One element, or lengths that add up to 0: element 0's point.
  put_line_path(kPath, {{{50, 7, 8, 9}}});
  EXPECT_EQ(path_at(kPath, 3000), (Vec{7, 8, 9}));
  put_line_path(kPath, {{{0, 7, 8, 9}}, {{5, 1, 1, 1}}, {{-5, 2, 2, 2}}});
  EXPECT_EQ(path_at(kPath, 3000), (Vec{7, 8, 9}));
  // Another path kind writes nothing.
  put_line_path(kPath, {{{0, 0, 0, 0}}, {{100, 4096, 0, 0}}}, 2);
  EXPECT_EQ(path_at(kPath, 2048), (Vec{0x5a5a5a5a, 0x5a5a5a5a, 0x5a5a5a5a}));
}

TEST_F(TracksideCameraTest, CubicPathWithoutCoefficientsStaysAtTheSegmentsStart) {
  sh(kPath + kPathKind, 1);
  sh(kPath + kPathCount, 2);
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t el = kPath + kPathElements + kCubicElementBytes * i;
    for (uint32_t b = 0; b < kCubicElementBytes; b += 4) sw(el + b, 0);
    put_s32(el, {1000, 100 + int32_t(i), 200, 300});
    sw(el + kCubicScale, 1u << 24);
  }
  EXPECT_EQ(path_at(kPath, 0), (Vec{100, 200, 300}));
  EXPECT_EQ(path_at(kPath, 2047), (Vec{100, 200, 300}));
  EXPECT_EQ(path_at(kPath, 2048), (Vec{101, 200, 300}));  // into the second element
  EXPECT_EQ(path_at(kPath, 4096), (Vec{101, 200, 300}));
  // c1 = 1 << 24 in x with scale 1: x moves by the fraction of 16,777,216.
  sw(kPath + kPathElements + kCubicCoefficients + 8, 1u << 24);
  EXPECT_EQ(path_at(kPath, 1024), (Vec{100 + 8388608, 200, 300}));
}

TEST_F(TracksideCameraTest, PathsMatchTheModel) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.at << " progress " << c.progress);
    sh(kPath + kPathKind, c.kind);
    sh(kPath + kPathCount, c.count);
    const uint32_t words = c.count * (c.kind == 0 ? kLineElementBytes : kCubicElementBytes) / 4;
    for (uint32_t i = 0; i < words; ++i) sw(kPath + kPathElements + 4 * i, kPathWords[c.at + i]);
    EXPECT_EQ(path_at(kPath, c.progress), (Vec{c.p[0], c.p[1], c.p[2]}));
  }
}

// A course file whose camera table claims 32,767 entries and whose entries
// and paths lie past its end, in the scratchpad's mirror, the expansion
// area and round the end of main RAM: every read is a guest read.
TEST_F(TracksideCameraTest, TableAndPathsPastTheFileStayInGuestMemory) {
  StandIn walk(TA_SLOT(tamain_80023d9c)), on_car(TA_SLOT(tamain_8001deb4));
  const uint32_t table = 0x801FFF00;
  sw(kCourse + kCdTrackCameras, table);
  sh(table + kZoneCount, 0x7FFF);
  const uint32_t far[] = {0x9F000000, 0x1F800400, 0xBFC7FFFE, 0x801FFFFE, 0xFFFFFFF0};
  for (uint32_t i = 0; i < 60; ++i) sw(table + kZoneRecords + 4 * i, far[i % 5]);
  // Past the 4 + 60 words the table runs over the end of RAM into its mirror.
  sh(kCar + kCarLap, 1);
  sw(kCar + kCarCourseDistance, 10);
  guest_call(tamain_8001cb64, {kCam});

  // A kind-0 and a kind-3 entry at the end of RAM whose paths claim 65,535
  // elements, straight and cubic.
  for (uint16_t kind : {0, 3}) {
    for (uint16_t path_kind : {0, 1}) {
      const uint32_t e = 0x801FFFC0;
      sw(kCourse + kCdTrackCameras, kTable);
      sh(kTable + kZoneCount, 1);
      sw(kTable + kZoneRecords, e);
      put_s16(e, {kind, 1, 1, 0});
      put_s32(e + kTcStart, {0, 1000});
      const uint32_t path = e + (kind == 0 ? kTcPath0 : kTcPath3);
      sh(path + kPathKind, path_kind);
      sh(path + kPathCount, 0xFFFF);
      sw(path + kPathElements, 1);
      sw(kCar + kCarModel, 0xBF000000);
      guest_call(tamain_8001cb64, {kCam});
      EXPECT_EQ(lw(kInUse), e);
    }
  }
}

}  // namespace
