// The milestone race as a benchmark: the test kits' six cars on the oval
// through every stage of the race's simulation step, car 0 on its scripted
// stream and five AI drivers, for the 5,400 frames (three minutes) the
// milestone test checks (tests/game/tamain/race/milestone_kit.h). Measured
// is the whole run after the race initialisation; the target is well under
// a second in a release build.
#include "game/tamain/car_object.h"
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

}  // namespace

BENCHMARK_MAIN();
