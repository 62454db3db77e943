// The car screens' figures of a car from its car data, on the real run time:
// a synthetic car data file (the kit's builder) holds the car's set-up
// record, the player's garage record its gear ratios; the parameter
// assembly, through rt_call on planted tables of the executable
// (synthetic), builds the parameter block, and the full computation, through
// rt_call with the real curve lookup and 64-bit division, turns it into the
// figures. The block and every record must be the independent model's
// (tests/game/tamain/cars/gen_perf.py).
#include "car_perf_e2e_test.routines.h"
#include "game/common/cars/garage_car.h"
#include "game/tamain/car_record.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/tamain/cars/perf_kit.h"
#include "tests/game/tamain/cars/setup_kit.h"

namespace {

using namespace car_data_test;

constexpr uint32_t kCarData = 0x800d700c;  // the load area the car data block is read to
constexpr uint32_t kAssemble = 0x8006bab4, kFullComputation = 0x80058b78, kCarSetup = 0x8004eff8;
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

// The race's car set-up runs stages one and two into the car's set-up
// block and takes the peak angle of its cornering curve: the same records
// as the stages give on a copy of the block, the curve pointing at its own
// rows there.
TEST_F(CarPerfE2E, TheRaceSetUpRunsTheStagesIntoTheCar) {
  const PerfE2e car = perf_e2e();
  put_typical_block(kSetupBlock);
  put_typical_cells();
  const struct {
    uint32_t at, n;
  } engine_rows[] = {{19, 1}, {24, 22}, {48, 20}, {81, 1}, {86, 1}, {93, 1}, {100, 8},
                     {138, 2}, {281, 1}, {318, 32}, {376, 6}};
  for (const auto& r : engine_rows) put_bytes(kSetupBlock + r.at, car.block.data() + r.at, r.n);
  // the cornering curve of the set-up's own end-to-end run: 28 degrees is its peak
  put_u8(kSetupBlock + kCarParamCornering, {4, 0, 40, 80, 160});
  put_u8(kSetupBlock + kCarParamCornering + 9, {0, 150, 200, 180});
  plant_perf_tables(kTamainPerf, car.a, car.b);
  put_bytes(kPerfBlock, get_bytes(kSetupBlock, kCarParamSize).data(), kCarParamSize);

  guest_call_at(kCarSetup, {kSetupObj + kObjSetup, kSetupBlock, kDriverKindPlayer, 1, 0});
  for (uint32_t i = 0; i < 0x300; ++i) sb(0x80121000 + i, 0);  // as the car record is cleared
  const uint32_t curve = 0x80121000, drive = 0x80121200;
  guest_call_at(0x8005e97c, {kPerfBlock, curve});
  guest_call_at(0x80057f9c, {kPerfBlock, drive, curve});

  const std::vector<uint8_t> want_curve = get_bytes(curve, kEngineCurveSize);
  const std::vector<uint8_t> got_curve = get_bytes(kSetupObj + kObjEngineCurve, kEngineCurveSize);
  EXPECT_EQ(lw(kSetupObj + kObjEngineCurve + kCurveXs), kSetupObj + kObjEngineCurve + kEcXs);
  EXPECT_EQ(lw(kSetupObj + kObjEngineCurve + kCurveYs), kSetupObj + kObjEngineCurve + kEcYs);
  for (uint32_t k = 0; k < kEngineCurveSize - 2; ++k) {
    if (k < kCurveXs || k >= kCurveSize) {
      ASSERT_EQ(got_curve[k], want_curve[k]) << "curve +" << k;
    }
  }
  const std::vector<uint8_t> want_drive = get_bytes(drive, kDrivetrainSize);
  const std::vector<uint8_t> got_drive = get_bytes(kSetupObj + kObjDrivetrain, kDrivetrainSize);
  for (uint32_t k = 0; k < kDrivetrainSize; ++k) {
    if (k != 1) {  // +1: the option byte
      ASSERT_EQ(got_drive[k], want_drive[k]) << "drivetrain +" << k;
    }
  }
  EXPECT_EQ(int16_t(lhu(kSetupObj + kObjPeakGripAngle)), 318);
}

}  // namespace
