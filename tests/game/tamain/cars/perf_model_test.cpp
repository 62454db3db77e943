// The car-performance computation against the independent model's goldens
// (tests/game/tamain/cars/gen_perf.py): 1,000 plausible parameter blocks (1 to 16 curve
// points, 1 to 7 gears, every drive layout and four-wheel kind, no boost,
// one stage or two, rev limits of 0 and below the curve), blocks of random
// bytes and one of all 0xFF bytes, each on its own drawn jump tables, run
// through rt_call as the car screens call the full computation. The block,
// the two work records its frame leaves and the caller's two records must
// match the model's digests, a few cases byte by byte; and the peak angle
// search over the model's cornering curves.
#include "perf_model_test.routines.h"
#include "tests/game/tamain/cars/perf_kit.h"

namespace {

constexpr uint32_t kCornering = car_object(0) + kObjCorneringCurveFront;
constexpr uint32_t kCorneringPoints = car_object(0) + kObjCorneringCurveFront + kCurveSize;

int break_lines() {
  return log_lines_with("break at 8005e97c (ignored)") + log_lines_with("break at 80057f9c (ignored)");
}
int clamp_lines() { return log_lines_with("points taken as 16") + log_lines_with("gears taken as 7"); }

class PerfModel : public PhysicsTest {
 protected:
  StandIn print_{TA_SLOT(tamain_8008b840)};  // the 64-bit division's diagnostic
};

TEST_F(PerfModel, EveryCaseMatchesTheModel) {
  size_t plausible = 0;
  for (size_t i = 0; i < perf_case_count(); ++i) {
    const PerfExpect want = draw_perf_case(i, kTamainPerf);
    const size_t prints = print_.calls().size();
    const int breaks = break_lines(), clamps = clamp_lines();
    const uint32_t power = run_full_computation();
    ASSERT_EQ(perf_case_mismatch(i), "") << "case " << i << ": python3 tests/game/tamain/cars/gen_perf.py --dump " << i;
    ASSERT_EQ(power, lhu(kPerfFigures + kEfPeakPower)) << "case " << i;
    ASSERT_EQ(perf_fences_broken(), "") << "case " << i;
    EXPECT_EQ(print_.calls().size() - prints, want.div_zero) << "case " << i;
    EXPECT_EQ(break_lines() - breaks, int(want.breaks)) << "case " << i;
    EXPECT_EQ(clamp_lines() - clamps, int(want.clamps)) << "case " << i;
    plausible += want.plausible;
  }
  EXPECT_EQ(plausible, 1000u);
}

TEST_F(PerfModel, WholeCasesByteByByte) {
  for (size_t i : perf_full_cases()) {
    draw_perf_case(i, kTamainPerf);
    run_full_computation();
    EXPECT_EQ(perf_full_mismatch(i), "") << "case " << i;
  }
}

// The short entry's table is the full one's, for every case.
TEST_F(PerfModel, TheShortEntryGivesTheSameTable) {
  for (size_t i = 0; i < perf_case_count(); i += 7) {
    draw_perf_case(i, kTamainPerf);
    run_full_computation();
    const std::vector<uint8_t> table = get_bytes(kPerfTable, kGearSpeedTableSize);
    draw_perf_case(i, kTamainPerf);
    // its 368-byte frame holds the drivetrain record 8 bytes further up
    const uint32_t kind = lbu(kPerfDrivetrain + kDtKind);
    for (uint32_t k = 0; k < 368; ++k) sb(kKitSp - 368 + k, kPerfMark);
    sb(kKitSp - 368 + kPerfFrameDrivetrain + kDtKind, kind);
    guest_call_at(0x80058b10, {kPerfBlock, kPerfTable});
    ASSERT_EQ(get_bytes(kPerfTable, kGearSpeedTableSize), table) << "case " << i;
    // and the figures are not touched
    ASSERT_EQ(get_bytes(kPerfFigures, kEngineFiguresSize), std::vector<uint8_t>(kEngineFiguresSize, kPerfMark));
  }
}

TEST_F(PerfModel, PeakAngleOfEveryCorneringCurve) {
  for (const PeakVector& v : peak_vectors()) {
    put_short_curve(kCornering, kCorneringPoints, v.curve);
    EXPECT_EQ(int32_t(guest_call_at(0x8005bf1c, {car_object(0) + kObjSetup}).v0), v.angle);
  }
}

}  // namespace
