// The whole game on its one synthetic disc as a benchmark (tests/game/
// game_disc_run.h), on the run time with the headless host, unpaced: every
// vertical blank comes as soon as the code before it has run; every press
// is made on what the game shows. Two runs from power-on:
//   BM_WholeGameLicenceRun, the longest the disc makes today: boot, taos's
//   start path and title into the career executable, tamenu's title and
//   idle pages, taos again into tamenu, a new career saved on the card and
//   the first licence test entered, tamain's start-up, the test's cars and
//   course loaded from the disc, the briefing, the countdown and the
//   licence drive's lap to its result panel;
//   BM_WholeGameTitleLoop, its first four switches alone.
// Measured is each whole run from the boot file's load; the disc is the one
// the build makes (target game_disc), opened afresh, on a blank card, for
// each run. Figures: emulated
// frames a second, and the run's emulated time over its real time (the
// multiple of real time; the run time's frame is 16.71 ms).
//
// With draw:1 the software renderer draws everything the game draws; with
// draw:0 its video memory takes the game's uploads, reads and copies but no
// primitive or fill is drawn, so the difference is the drawing's cost.
#include "runtime/memcard.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tests/game/game_disc_run.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The software renderer's video memory without its drawing.
class TransfersOnly final : public Renderer {
 public:
  explicit TransfersOnly(Renderer* soft) : soft_(soft) {}
  void triangle(const RVtx*, const RState&) override {}
  void rect(int, int, int, int, const RVtx&, const RState&, bool, bool) override {}
  void line(const RVtx&, const RVtx&, const RState&) override {}
  void fill(int, int, int, int, uint32_t) override {}
  void vram_write(int x, int y, int w, int h, const uint16_t* p, bool set_mask, bool check_mask) override {
    soft_->vram_write(x, y, w, h, p, set_mask, check_mask);
  }
  void vram_read(int x, int y, int w, int h, uint16_t* out) override { soft_->vram_read(x, y, w, h, out); }
  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask, bool check_mask) override {
    soft_->vram_copy(sx, sy, dx, dy, w, h, set_mask, check_mask);
  }
  void present(const DisplayInfo& d) override { soft_->present(d); }
  const uint16_t* vram() const override { return soft_->vram(); }

 private:
  Renderer* soft_;
};

// Each iteration one whole run, `run` from power-on.
void whole_run(benchmark::State& state, bool (*run)(std::string&)) {
  const bool draw = state.range(0) != 0;
  const char* card = "bench_whole_game_card.mcd";
  uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(card);
    mc_init(card);
    if (!game_run::begin(std::string(TA_GAME_DISC) + "/disc.cue")) {
      state.SkipWithError("the disc did not open (the build makes it: target game_disc)");
      break;
    }
    Renderer* soft = g_renderer;
    std::unique_ptr<TransfersOnly> quiet;
    if (!draw) g_renderer = (quiet = std::make_unique<TransfersOnly>(soft)).get();
    std::string why;
    state.ResumeTiming();
    const bool ran = run(why);
    state.PauseTiming();
    frames += game_run::log().frames;
    // A run that met a break or went on without something of the disc is
    // not the run measured.
    const std::vector<std::string> faults = game_run::log_faults();
    if (ran && !faults.empty()) why = "the run's log says: " + faults.front();
    g_renderer = soft;
    game_run::end();
    state.ResumeTiming();
    if (!ran || !faults.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  std::remove(card);
  const double frame_seconds = double(kFrameCycles) / double(kCyclesPerSecond);
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
  state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(double(frames) * frame_seconds, benchmark::Counter::kIsRate);
}

void BM_WholeGameLicenceRun(benchmark::State& state) { whole_run(state, game_run::licence_run); }
BENCHMARK(BM_WholeGameLicenceRun)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeGameTitleLoop(benchmark::State& state) { whole_run(state, game_run::title_loop); }
BENCHMARK(BM_WholeGameTitleLoop)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
