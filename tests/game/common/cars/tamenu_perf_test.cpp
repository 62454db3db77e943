// tamenu's copy of the car-performance computation, with tamenu resident:
// its full computation through rt_call on every case of the model's vectors
// (tests/game/tamain/cars/gen_perf.py), on tamenu's own jump tables with its case
// addresses, must give the records tamain's gives, calling its own stages,
// curve lookup and 64-bit division. tamain's tables stay empty, so a copy
// that read them would end the run at address 0.
#include "tamenu_perf_test.routines.h"
#include "tests/game/tamain/cars/perf_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

namespace {

class TamenuPerf : public TamenuLibTest {};

TEST_F(TamenuPerf, EveryCaseGivesTamainsRecords) {
  // tamain's copies are never reached
  StandIn tamain_division(TA_SLOT(tamain_8001e4a8)), tamain_lookup(TA_SLOT(tamain_80058bfc));
  StandIn tamain_stage_one(TA_SLOT(tamain_8005e97c)), tamain_stage_two(TA_SLOT(tamain_80057f9c));
  auto div_zero = [] { return log_lines_with("64-bit division by zero"); };
  auto breaks = [] {
    return log_lines_with("break at 8005e97c (ignored)") + log_lines_with("break at 80057f9c (ignored)");
  };
  auto clamps = [] { return log_lines_with("points taken as 16") + log_lines_with("gears taken as 7"); };
  for (size_t i = 0; i < perf_case_count(); ++i) {
    const PerfExpect want = draw_perf_case(i, kTamenuPerf);
    const int zeros = div_zero(), traps = breaks(), clamped = clamps();
    const uint32_t power = run_full_computation(kTamenuPerf);
    ASSERT_EQ(perf_case_mismatch(i), "") << "case " << i;
    ASSERT_EQ(power, lhu(kPerfFigures + kEfPeakPower)) << "case " << i;
    ASSERT_EQ(perf_fences_broken(), "") << "case " << i;
    EXPECT_EQ(div_zero() - zeros, int(want.div_zero)) << "case " << i;
    EXPECT_EQ(breaks() - traps, int(want.breaks)) << "case " << i;
    EXPECT_EQ(clamps() - clamped, int(want.clamps)) << "case " << i;
  }
  EXPECT_TRUE(tamain_division.calls().empty());
  EXPECT_TRUE(tamain_lookup.calls().empty());
  EXPECT_TRUE(tamain_stage_one.calls().empty());
  EXPECT_TRUE(tamain_stage_two.calls().empty());
}

}  // namespace
