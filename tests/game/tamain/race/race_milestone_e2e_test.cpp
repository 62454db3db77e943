// Six cars through every stage of the race's simulation step on the run
// time, for 5,400 frames (three minutes at the race's 30 steps a second):
// car 0 on a scripted control stream, cars 1 to 5 driven by the AI, on the
// course kit's oval (tests/game/gen_course.py), started by the race
// initialisation. Each frame is the race session's countdown step, then the
// simulation step entered through tamain's table, then a vertical blank.
//
// Real: the race initialisation (the race-wide set-up with the tuning
// conversion, each car's set-up with its engine and gearbox from the car's
// parameter block, the placement, the start tables and the race order) and
// every stage of the step: the per-car loop with the stream playback, the
// player controls and the AI drivers, the dynamics, contact with the
// course's walls and between the cars, the wheel ground and body passes,
// the race order, progress and pace. Stood in: the race parameter set-up
// and the start slots (the grid kit), the parameter derivation from the
// car model, the tachometer's point turn, the points print, the frame
// buffers, the countdown's sounds and the gap text of the HUD.
//
// The parameter blocks are synthetic: the car-performance kit's plausible
// engine and gearing, the set-up kit's typical body, suspension and tyres,
// and tuning curves of a car that drives. The AI's state setter finds its
// case table beside the race's other case tables, away from the AI profiles
// the race start writes.
#include "game/common/recording.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "race_milestone_e2e_test.routines.h"
#include "tests/game/car_builder.h"
#include "tests/game/tamain/cars/grid_kit.h"
#include "tests/game/tamain/cars/perf_kit.h"
#include "tests/game/tamain/cars/setup_kit.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain_kit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFrames = 5400;
constexpr uint32_t kCarsInRace = 6;
constexpr uint32_t kStepPasses = 0x8008df70, kPassNeighbours = 0x80052dc4;
constexpr uint32_t kSourceTable = 0x8008df38, kCasePlayback = 0x800525e4, kCaseNone = 0x80052620;
constexpr uint32_t kSetterTable = 0x8008dfc4;  // after the neighbouring lines' case tables
constexpr uint32_t kKitSetterTable = 0x80093cc8;
constexpr uint32_t kScript = 0x801c0000;       // the control record the script is recorded from
constexpr int32_t kSlotGap = 480000;           // line units: about 30,000 car units, two car lengths
constexpr int kScriptGo = 300;                 // car 0's throttle frames before it brakes
// How far a car's reference point may lie below the ground under it at the
// end of a frame (car units): a landing's compression.
constexpr int32_t kBelowGround = 512;

uint32_t record(uint32_t i) { return kCars + kCarSize * i; }

// Car 0's stream, recorded from the scripted control record: full throttle
// for kScriptGo frames, then full brake, one frame more than the run plays.
void script_stream(uint32_t stream, int frames) {
  for (uint32_t at = 0; at < kControlRecordSize; at += 4) sw(kScript + at, 0);
  guest_call(tamain_8002d38c, {stream, 0});
  sb(kScript + kCrConnected, 1);
  for (int f = 0; f < frames; ++f) {
    const bool go = f < kScriptGo;
    sb(kScript + kCrBits, go ? kCtlThrottle : kCtlBrake);
    sb(kScript + kCrThrottle, go ? 15 : 0);
    sb(kScript + kCrBrake, go ? 0 : 15);
    guest_call(tamain_8002d69c, {stream, kScript});
  }
  guest_call(tamain_8002d7e4, {stream});
  guest_call(tamain_8002d38c, {stream, 1});
}

// The car parameters of car n: the performance kit's block, the set-up
// kit's fields and curves over it, stiffer body inertias, a stronger engine
// than either kit's and a steering the AI can turn.
void put_block(uint32_t n, const std::vector<uint8_t>& perf) {
  const uint32_t b = kCarParamBlocks + kCarParamSize * n;
  put_bytes(b, perf.data(), kCarParamSize);
  put_typical_fields(b);
  put_drivable_curves(b);
  sb(b + kCarParamTorqueScale, 200);
  sb(b + kCarParamAngleC, 3);  // the AI's steering may change by 341 a frame
  for (uint32_t at : {kCarParamYawInertia, kCarParamPitchInertia, kCarParamRollInertia}) sb(b + at, 120);
}

// What a run leaves to compare: every car's record at the end and each
// car's progress, laps and place every 60 frames.
struct RaceRun {
  std::vector<uint8_t> records;
  std::vector<int32_t> trace;
  bool operator==(const RaceRun&) const = default;
};

class RaceMilestone : public course_test::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    grid_test::plant_grid_race();
    grid_test::g_slots = {};
    grid_test::g_slots.gap = kSlotGap;
    tamain_kit::plant_pad_defaults();
    for (uint32_t k = 0; k < kSetterCaseCount; ++k) {
      sw(kSetterTable + 4 * k, lw(kKitSetterTable + 4 * k));
      sw(kKitSetterTable + 4 * k, 0);
    }
    plant_drive_layouts();
    plant_gearbox_tables();
    const PerfE2e perf = perf_e2e();
    plant_perf_tables(kTamainPerf, perf.a, perf.b);
    for (uint32_t n = 0; n < kCarsInRace; ++n) put_block(n, perf.block);
    put_typical_cells();
    // The dynamics' tuning bytes: air 1.2, three rolling-drag points, smooth
    // surfaces of full grip and drag factor 1.
    put_u8(kTuneScale, {12, 5, 3});
    put_u8(kTuneDragXs, {1, 10, 40});
    put_u8(kTuneDragYs, {15, 12, 10});
    put_u8(kTuneTableA, {0, 0, 0, 0, 0, 0, 0, 0});
    put_u8(kTuneTableB, {100, 100, 100, 100, 100, 100, 100, 100});
    put_u8(kTuneDragFactors, {10, 10, 10, 10, 10, 10, 10, 10});
    put_u8(kTuneCells, {50, 5, 25, 99, 1, 2, 3});
    sb(kFollowYawIndex, 0);
    sw(kFollowYawStiffness, 6000);
    sw(kFollowYawDamping, 800);
    sw(kStepPasses, kPassNeighbours);
    sw(kSourceTable + 4 * kSourceNone, kCaseNone);
    sw(kSourceTable + 4 * kSourceStored, kCasePlayback);
  }

  void init_race() {
    StandIn params(TA_SLOT(tamain_8001f930), grid_test::race_parameters);
    StandIn derive(TA_SLOT(tamain_8001fca0)), slot(TA_SLOT(tamain_8001fd1c), grid_test::start_slot);
    StandIn turn(TA_SLOT(tamain_8002bf4c)), print(TA_SLOT(tamain_80020610));
    StandIn buffers(TA_SLOT(tamain_8006c3f0));
    guest_call_at(0x8001fe20);
    script_stream(kStream1, kFrames + 1);
    sh(record(0) + kCarControlSource, kSourceStored);
    sw(record(0) + kCarStream, kStream1);
  }

  static void frame() {
    guest_call(tamain_8002b0a4);
    guest_call_at(0x80052c10);
    run_vblanks(1);
  }

  RaceRun race() {
    init_race();
    RaceRun r;
    const bool failed_before = HasFailure();
    for (int f = 1; f <= kFrames; ++f) {
      frame();
      std::vector<uint32_t> places;
      for (uint32_t i = 0; i < kCarsInRace; ++i) {
        const uint32_t car = car_object(i);
        places.push_back(lbu(car + kObjRacePosition));
        const int32_t above = int32_t(lw(car + kObjPosition + 8)) - int32_t(lw(car + kObjGroundPoint + 8));
        EXPECT_GE(above, -kBelowGround) << "car " << i << " frame " << f;
        if (f % 60 == 0) {
          r.trace.push_back(int32_t(lw(car + kObjCourseProgress)));
          r.trace.push_back(int16_t(lhu(car + kObjLapCount)));
          r.trace.push_back(int32_t(places.back()));
        }
      }
      std::sort(places.begin(), places.end());
      for (uint32_t p = 0; p < kCarsInRace; ++p) {
        EXPECT_EQ(places[p], p + 1) << "frame " << f;
        EXPECT_EQ(lbu(car_object(lbu(kRaceOrder + p)) + kObjRacePosition), p + 1) << "frame " << f;
      }
      if (!failed_before && HasFailure()) break;
    }
    for (uint32_t at = 0; at < kCarSize * kCarsInRace; ++at) r.records.push_back(uint8_t(lbu(kCars + at)));
    return r;
  }

  course_test::StartSection start_;
  StandIn sound_{TA_SLOT(tamain_8003136c)};
  StandIn gap_text_{TA_SLOT(tamain_8002e080)};
};

TEST_F(RaceMilestone, SixCarsRunEveryStageOfTheStepForThreeMinutesAndAgainAlike) {
  const RaceRun first = race();
  ASSERT_FALSE(HasFailure());
  // Every AI car left the grid and crossed the line ahead of it.
  for (uint32_t i = 1; i < kCarsInRace; ++i) EXPECT_GE(int16_t(lhu(car_object(i) + kObjLapCount)), 1) << i;
  // Car 0's stream played every frame: only its last recorded frame is left.
  EXPECT_EQ(lw(kStream1 + kStreamLeft), 1u);

  TearDown();
  SetUp();
  const RaceRun again = race();
  EXPECT_TRUE(again.trace == first.trace);
  EXPECT_TRUE(again.records == first.records);
}

}  // namespace
