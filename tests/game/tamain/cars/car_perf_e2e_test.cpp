// The car screens' figures of a car from its car data, on the real run time:
// a synthetic car data file (the kit's builder) holds the car's set-up
// record, the player's garage record its gear ratios; the parameter
// assembly, through rt_call on planted tables of the executable
// (synthetic), builds the parameter block, and the full computation, through
// rt_call with the real curve lookup and 64-bit division, turns it into the
// figures. The block and every record must be the independent model's
// (tests/game/gen_perf.py).
#include "car_perf_e2e_test.routines.h"
#include "game/common/garage_car.h"
#include "tests/game/car_data_kit.h"
#include "tests/game/tamain/cars/perf_kit.h"

namespace {

using namespace car_data_test;

constexpr uint32_t kCarData = 0x800d700c;  // the load area the car data block is read to
constexpr uint32_t kAssemble = 0x8006bab4, kFullComputation = 0x80058b78;
constexpr uint32_t kEmptyList = 0x80150000;
constexpr uint32_t kSetupSection = 11, kWholeKind = 5, kGearingKind = 6;

class CarPerfE2E : public PhysicsTest {};

TEST_F(CarPerfE2E, TheFiguresOfACarFromItsCarData) {
  const PerfE2e car = perf_e2e();
  // The set-up record: the block's bytes, its gearing left to the garage.
  std::array<Section, kSections> sections;
  sections[kSetupSection].records_of(1, 400);
  for (uint32_t i = 0; i < kCarParamSize; ++i) {
    const bool gearing = i >= kCarParamGearOne && i < kCarParamGearOne + kGarageGearBytes;
    sections[kSetupSection].put8(0, i, gearing ? 0x77 : car.block[i]);
  }
  put_block(kCarData, build(sections));
  const uint32_t garage = kRaceGarageCopies;
  for (uint32_t i = 0; i < kGarageCarSize; ++i) sb(garage + i, 0);
  put_s16(garage + kGarageParts, {1, 1});  // record 1 for both entries
  put_bytes(garage + kGarageGearRatios, car.block.data() + kCarParamGearOne, kGarageGearBytes);
  plant_list(kEmptyList, {});
  plant_copy_cases(kTamainAssembly);
  plant_entries(kTamainAssembly, {{kWholeKind, kSetupSection, 0}, {kGearingKind, kSetupSection, kEmptyList}});
  plant_action_cases(kTamainAssembly, {{kWholeKind, kWholeRecordAt}, {kGearingKind, kGearingAt}});
  for (uint32_t i = 0; i < kCarParamSize; ++i) sb(kCarParamBlocks + i, 0xEE);
  guest_call_at(kAssemble, {kCarParamBlocks, garage, kCarData});
  ASSERT_EQ(get_bytes(kCarParamBlocks, kCarParamSize), car.block) << "the assembled block";

  // The car screens' call on the player's block.
  prepare_perf_memory();
  plant_perf_tables(kTamainPerf, car.a, car.b);
  StandIn print(TA_SLOT(tamain_8008b840));
  const int breaks = log_lines_with("break at");
  const uint32_t power = guest_call_at(kFullComputation, {kCarParamBlocks, kPerfTable, kPerfFigures}).v0;
  EXPECT_EQ(power, car.power);
  EXPECT_EQ(get_bytes(kCarParamBlocks, kCarParamSize), car.after.block) << "the rev limit filled in";
  EXPECT_EQ(get_bytes(kPerfCurve, kEngineCurveSize), car.after.curve);
  EXPECT_EQ(get_bytes(kPerfDrivetrain, kDrivetrainSize), car.after.drivetrain);
  EXPECT_EQ(get_bytes(kPerfFigures, kEngineFiguresSize), car.after.figures);
  EXPECT_EQ(get_bytes(kPerfTable, kGearSpeedTableSize), car.after.table);
  EXPECT_EQ(print.calls().size(), car.div_zero);
  EXPECT_EQ(uint32_t(log_lines_with("break at") - breaks), car.breaks);
  EXPECT_EQ(perf_fences_broken(), "");
  // the curve reads back through the lookup: its peak torque point
  EXPECT_EQ(guest_call_at(0x80058bfc, {kPerfCurve, 341333}).v0, 960u);
}

}  // namespace
