/*
 * Sets up a six-car race in guest memory and steps it one frame at a time. SetUp plants the grid,
 * the pad defaults, the jump tables and one parameter block per car; init_race then runs the race
 * initialisation and puts car 0 on its control stream, and frame advances the race. The calls must
 * come in that order, since the initialisation and the step read what SetUp planted.
 */
#include "tests/game/tamain/race/milestone_kit.h"

#include "game/common/cards/recording.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "milestone_kit.routines.h"
#include "tests/game/tamain/car_builder.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/tamain/cars/grid_kit.h"
#include "tests/game/tamain/cars/perf_kit.h"
#include "tests/game/tamain/cars/setup_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <vector>

namespace milestone_test {

namespace {

constexpr uint32_t kStepPasses = 0x8008df70, kPassNeighbours = 0x80052dc4;
constexpr uint32_t kSourceTable = 0x8008df38, kCasePlayback = 0x800525e4, kCaseNone = 0x80052620;
constexpr uint32_t kSetterTable = 0x8008dfc4;  // after the neighbouring lines' case tables
constexpr uint32_t kKitSetterTable = 0x80093cc8;
constexpr uint32_t kScript = 0x801c0000;  // the control record the script is recorded from
constexpr int32_t kSlotGap = 480000;      // line units: about 30,000 car units, two car lengths

// Car 0's stream, recorded from the scripted control record: full throttle
// for kScriptGo frames, then full brake, one frame more than the run plays.
void script_stream(uint32_t stream, int frames) {
  // Clears the record first, so that fields the loop leaves alone are recorded as zero.
  for (uint32_t at = 0; at < kControlRecordSize; at += 4) sw(kScript + at, 0);
  guest_call(tamain_8002d38c, {stream, 0});
  sb(kScript + kCrConnected, 1);
  for (int f = 0; f < frames; ++f) {
    // Frames 0 to 299 hold the throttle; with 5401 frames recorded, the other 5101 hold the brake.
    const bool go = f < kScriptGo;
    sb(kScript + kCrBits, go ? kCtlThrottle : kCtlBrake);
    sb(kScript + kCrThrottle, go ? 15 : 0);
    sb(kScript + kCrBrake, go ? 0 : 15);
    guest_call(tamain_8002d69c, {stream, kScript});
  }
  guest_call(tamain_8002d7e4, {stream});
  guest_call(tamain_8002d38c, {stream, 1});
}

}  // namespace

void put_driving_block(uint32_t b) {
  const std::vector<uint8_t> perf = perf_e2e().block;
  // This copy fills the whole block, so it must come first: run later, it would wipe out the
  // fields and curves written below.
  put_bytes(b, perf.data(), kCarParamSize);
  put_typical_fields(b);
  put_drivable_curves(b);
  sb(b + kCarParamTorqueScale, 200);
  sb(b + kCarParamAngleC, 3);  // the AI's steering may change by 341 a frame
  for (uint32_t at : {kCarParamYawInertia, kCarParamPitchInertia, kCarParamRollInertia}) sb(b + at, 120);
}

void move_setter_cases() {
  // Each entry is moved and its old place zeroed, so a second call without planting the table
  // again would copy zeros over the moved entries.
  for (uint32_t k = 0; k < kSetterCaseCount; ++k) {
    sw(kSetterTable + 4 * k, lw(kKitSetterTable + 4 * k));
    sw(kKitSetterTable + 4 * k, 0);
  }
}

void plant_driving_tables() {
  plant_drive_layouts();
  plant_gearbox_tables();
  const PerfE2e perf = perf_e2e();
  plant_perf_tables(kTamainPerf, perf.a, perf.b);
  // The dynamics' tuning bytes: air 1.2, three rolling-drag points, smooth
  // surfaces of full grip and drag factor 1.
  put_u8(kTuneScale, {12, 5, 3});
  put_u8(kTuneDragXs, {1, 10, 40});
  put_u8(kTuneDragYs, {15, 12, 10});
  put_u8(kTuneTableA, {0, 0, 0, 0, 0, 0, 0, 0});
  put_u8(kTuneTableB, {100, 100, 100, 100, 100, 100, 100, 100});
  put_u8(kTuneDragFactors, {10, 10, 10, 10, 10, 10, 10, 10});
  put_u8(kTuneCells, {50, 5, 25, 99, 1, 2, 3});
}

void MilestoneRace::SetUp() {
  CourseTest::SetUp();
  sound_ = std::make_unique<StandIn>(TA_SLOT(tamain_8003136c));
  gap_text_ = std::make_unique<StandIn>(TA_SLOT(tamain_8002e080));
  grid_test::plant_grid_race();
  // The slots are shared globals; clearing them keeps values of an earlier test out of this one.
  grid_test::g_slots = {};
  grid_test::g_slots.gap = kSlotGap;
  tamain_kit::plant_pad_defaults();
  // Has to be done before init_race, because the race start writes over the table's first place.
  move_setter_cases();
  plant_driving_tables();
  for (uint32_t n = 0; n < kCarsInRace; ++n) put_driving_block(kCarParamBlocks + kCarParamSize * n);
  put_typical_cells();
  sb(kFollowYawIndex, 0);
  sw(kFollowYawStiffness, 6000);
  sw(kFollowYawDamping, 800);
  sw(kStepPasses, kPassNeighbours);
  // The table is indexed by control source, four bytes an entry; init_race gives car 0
  // kSourceStored, so that entry must lead to playback.
  sw(kSourceTable + 4 * kSourceNone, kCaseNone);
  sw(kSourceTable + 4 * kSourceStored, kCasePlayback);
}

void MilestoneRace::TearDown() {
  gap_text_.reset();
  sound_.reset();
  CourseTest::TearDown();
}

void MilestoneRace::init_race() {
  StandIn params(TA_SLOT(tamain_8001f930), grid_test::race_parameters);
  StandIn derive(TA_SLOT(tamain_8001fca0)), slot(TA_SLOT(tamain_8001fd1c), grid_test::start_slot);
  StandIn turn(TA_SLOT(tamain_8002bf4c)), print(TA_SLOT(tamain_80020610));
  StandIn buffers(TA_SLOT(tamain_8006c3f0));
  guest_call_at(0x8001fe20);
  script_stream(kStream1, kFrames + 1);
  // Car 0's record starts at kCars itself, so no car offset is added.
  sh(kCars + kCarControlSource, kSourceStored);
  sw(kCars + kCarStream, kStream1);
}

void MilestoneRace::frame() {
  guest_call(tamain_8002b0a4);
  guest_call_at(0x80052c10);
  run_vblanks(1);
}

}  // namespace milestone_test
