// The milestone race as a benchmark: the test kits' six cars on the oval
// through every stage of the race's simulation step, car 0 on its scripted
// stream and five AI drivers, for the 5,400 frames (three minutes) the
// milestone test checks (tests/game/tamain/race/milestone_kit.h). Measured
// is the whole run after the race initialisation; the target is well under
// a second in a release build.
//
// Beside it the race enhancements' own share of a frame: the smart AI's
// step of the six cars in the thick of that race (the bodies left out), and
// the autosave's frames with one sample of the save block taken and
// compared; each well under 0.5 ms of the 16.7 ms frame.
#include "enhance/autosave.h"
#include "enhance/race_frame.h"
#include "enhance/ta_smart_ai.h"
#include "game/common/engine/handover.h"
#include "game/hooks/ai.h"
#include "game/tamain/car_object.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/tamain/race/milestone_kit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

// The kit's race outside a test program: set up and torn down by hand.
class MilestoneBench : public milestone_test::MilestoneRace {
 public:
  void TestBody() override {}
  void start() {
    SetUp();
    init_race();
  }
  void stop() { TearDown(); }
  using MilestoneRace::frame;
};

void BM_RaceMilestone5400Frames(benchmark::State& state) {
  int16_t fewest_laps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MilestoneBench race;
    race.start();
    state.ResumeTiming();
    for (int f = 0; f < milestone_test::kFrames; ++f) MilestoneBench::frame();
    state.PauseTiming();
    fewest_laps = INT16_MAX;
    for (uint32_t i = 1; i < milestone_test::kCarsInRace; ++i)
      fewest_laps = std::min(fewest_laps, int16_t(lhu(car_object(i) + kObjLapCount)));
    race.stop();
    state.ResumeTiming();
  }
  state.counters["frames"] = milestone_test::kFrames;
  state.counters["ai_fewest_laps"] = fewest_laps;
  state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_RaceMilestone5400Frames)->Unit(benchmark::kMillisecond);

void no_body(CPU*) {}

// The AI's target and driving step of each car, as the race takes them,
// with the cars where the milestone race has them after 40 seconds.
void BM_SmartAiStepSixCars(benchmark::State& state) {
  MilestoneBench race;
  race.start();
  g_original_game = 0;
  g_cfg.smart_ai = 1;
  for (int f = 0; f < 1200; ++f) MilestoneBench::frame();
  constexpr uint32_t kVector = 0x801f0000;
  for (auto _ : state) {
    for (uint32_t i = 0; i < milestone_test::kCarsInRace; ++i) {
      sw(kVector, 0), sw(kVector + 4, 20 * 4096);
      g_cpu.a0() = car_object(i), g_cpu.a2() = kVector, g_cpu.a3() = kVector + 4, g_cpu.v0() = 20 * 65536;
      hook_ai_target(&g_cpu, no_body);
      g_cpu.a0() = car_object(i);
      hook_ai_drive(&g_cpu, no_body);
    }
  }
  benchmark::DoNotOptimize(smart_ai_entry_for_tests(1).cur_lat);
  race.stop();
  state.counters["target_ms"] = 0.5;
}
BENCHMARK(BM_SmartAiStepSixCars)->Unit(benchmark::kMicrosecond);

// Five autosave frames, one of them sampling: the 27,560-byte save block
// read in its file form and compared with the last sample; a changed block
// also gets its check value. The block changes on every sample, or never.
void BM_AutosaveFiveFrames(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  guest_reset(KitReset::kAsMain);
  make_resident(tamain_sig);
  g_original_game = 0;
  g_cfg.autosave = 1;
  autosave_reset_for_tests();
  for (uint32_t i = 0; i < kCareerSize; ++i) sb(0x800c4c70 + i, i * 13 + 1);
  for (int f = 0; f < 90; ++f) autosave_tick();
  uint32_t money = 0;
  for (auto _ : state) {
    if (changing) sw(0x800c4c70 + kCareerMoney, ++money);  // never still: never written
    for (int f = 0; f < 5; ++f) autosave_tick();
  }
  autosave_reset_for_tests();
  state.SetLabel(changing ? "changed each sample" : "unchanged, handled once");
  state.counters["target_ms"] = 0.5;
}
BENCHMARK(BM_AutosaveFiveFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
