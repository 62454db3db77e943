// The whole game's chain as a benchmark: the legs of tests/game/
// whole_game_chain_test.cpp, run by the test framework in this program, in
// the order the file registers them (the order ctest runs them in), each
// leg from the state the one before it saved, with every check of the test
// made as in the test. A leg added to the chain's suite is a leg of the
// benchmark too. The run is the test's: the headless host and the
// program's own set-up (its services records, the default settings, the
// GPU renderer's composition over a device that keeps nothing), unpaced
// (every vertical blank comes as soon as the code before it has run), the
// disc the build makes (target game_disc), every press made on what the
// game shows.
//
// BM_WholeGameChain/draw:1 draws everything the game draws, as the program
// does; draw:0 gives the software renderer the game's uploads, reads and
// copies and the frames' presentation (so the composition and the HD
// screens' building still run), but no primitive or fill: the difference
// is the drawing's cost. Without drawing the stages' pictures show little,
// so their checks fail; draw:0 counts those (unchecked) instead of failing
// on them, and fails on anything else.
//
// Measured is the host's time of every emulated frame: from one vertical
// blank to the next while a leg runs (game_run::leg), a frame cut by a
// switch joined to the first of the leg after it; between legs the clock
// stops (the test's checks, the chain's state saved and resumed). The
// frames in which the test takes a stage's picture (rasterising the
// composed frame and writing its PNG) are left out (counter pictures).
// The run's time is the sum of its frames (manual time). Counters: frames,
// emulated frames a second (fps), the multiple of real time at the run
// time's own vertical blank rate (x_real_time), the frames' distribution in
// milliseconds (p50_ms, p99_ms, worst_ms), the same by the game thread's
// processor time (cpu_fps, cpu_x_real_time, cpu_p50_ms, cpu_p99_ms: on a
// shared machine the frames' own cost, without the waits and the other
// work's turns on the core) and where the worst falls
// (worst_leg counting from 1, worst_frame the chain's frame since
// power-on); the label and a table printed per leg name the worst frame's
// leg, executable, frames since its switch and what the card was doing (a
// file of it open, its image handed to its writer), so that a stall on a
// switch, a load or a save shows; the table's foot names the five worst.
#include "frontend/custom_race_cars.h"
#include "frontend/ta_garage.h"
#include "runtime/card_writer.h"
#include "runtime/memcard.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tests/game/game_disc_run.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

// The chain's legs: its enhanced suite, as the player gets the game.
constexpr char kChainLegs[] = "WholeGameChain.*";

// The software renderer's video memory without its drawing.
class TransfersOnly final : public Renderer {
 public:
  void triangle(const RVtx*, const RState&) override {}
  void rect(int, int, int, int, const RVtx&, const RState&, bool, bool) override {}
  void line(const RVtx&, const RVtx&, const RState&) override {}
  void fill(int, int, int, int, uint32_t) override {}
  void vram_write(int x, int y, int w, int h, const uint16_t* p, bool set_mask,
                  bool check_mask) override {
    soft->vram_write(x, y, w, h, p, set_mask, check_mask);
  }
  void vram_read(int x, int y, int w, int h, uint16_t* out) override {
    soft->vram_read(x, y, w, h, out);
  }
  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask,
                 bool check_mask) override {
    soft->vram_copy(sx, sy, dx, dy, w, h, set_mask, check_mask);
  }
  void present(const DisplayInfo& d) override { soft->present(d); }
  const uint16_t* vram() const override { return soft->vram(); }

  Renderer* soft = nullptr;
};

using Clock = std::chrono::steady_clock;
double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
// The game thread's processor time (ms): on a machine other work shares,
// the frames' own cost, where the wall's time also holds the waits (the
// disk's among them) and the other work's turns on the core.
double thread_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One emulated frame's host time and where it fell.
struct FrameTime {
  double ms;
  double cpu_ms;   // of it the game thread's processor time
  int leg;         // the leg's place in the chain, from 0
  uint64_t frame;  // the chain's frame since power-on
  std::string resident;
  uint64_t since_switch;  // frames since the last switch (0: the frame holds it)
  // The card: a file of it open (the game's request under way), its image
  // handed to the card's writer in the frame.
  bool card_open, card_written;
};

struct Run {
  std::vector<FrameTime> frames;
  std::vector<std::string> legs;  // the legs' names, as run
  bool in_leg = false;
  Clock::time_point since;  // the frame's start: the last blank, or the leg's start
  double since_cpu = 0;
  double carried = 0, carried_cpu = 0;  // the part of a frame before its leg ended
  bool carried_pictured = false;
  size_t stages = 0;
  bool card_pending = false;
  uint64_t pictures = 0;
  TransfersOnly* quiet = nullptr;  // draw:0's renderer, in place while a leg runs
  // The test's failures: those draw:0 leaves unchecked, and the first of
  // any other kind.
  uint64_t unchecked = 0;
  std::string failed;
};
Run g_run;

void on_blank(uint64_t frames) {
  const Clock::time_point now = Clock::now();
  const double cpu = thread_ms();
  Run& r = g_run;
  if (!r.in_leg) return;
  // A frame in which the test took a stage's picture is the test's time.
  const size_t stages = game_run::stages().size();
  const bool pictured = stages != r.stages || r.carried_pictured;
  r.stages = stages;
  // The switch came after the blank it is logged at: the frame holding it
  // ends at the blank after.
  const std::vector<game_run::Switch>& sw = game_run::log().switches;
  const uint64_t since_switch = sw.empty() ? frames : frames - 1 - sw.back().frame;
  // The card's changes no longer waiting: handed to its writer.
  const bool pending = mc_pending(), written = r.card_pending && !pending;
  r.card_pending = pending;
  if (pictured) {
    ++r.pictures;
  } else {
    r.frames.push_back({r.carried + ms_between(r.since, now), r.carried_cpu + cpu - r.since_cpu,
                        int(r.legs.size()) - 1, frames, game_run::resident(), since_switch,
                        mc_host_busy(), written});
  }
  r.carried = r.carried_cpu = 0, r.carried_pictured = false;
  r.since_cpu = thread_ms();
  r.since = Clock::now();
}

void on_leg_edge(bool starts) {
  const Clock::time_point now = Clock::now();
  const double cpu = thread_ms();
  Run& r = g_run;
  if (starts) {
    r.in_leg = true;
    // The pictures a test took between legs are not a frame's.
    r.stages = game_run::stages().size();
    r.card_pending = mc_pending();
    if (r.quiet && g_renderer != r.quiet) {
      r.quiet->soft = g_renderer;
      g_renderer = r.quiet;
    }
    r.since_cpu = thread_ms();
    r.since = Clock::now();
    return;
  }
  r.in_leg = false;
  r.carried += ms_between(r.since, now);
  r.carried_cpu += cpu - r.since_cpu;
  r.carried_pictured = r.carried_pictured || game_run::stages().size() != r.stages;
  // The run's own renderer back for whatever the test does between legs
  // (its run's end lets it go).
  if (r.quiet && g_renderer == r.quiet) g_renderer = r.quiet->soft;
}

// The test framework's word on each leg: its name, and its failures.
class LegWatch final : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& t) override {
    g_run.legs.push_back(t.name());
    g_run.carried_pictured = false;
  }
  void OnTestPartResult(const testing::TestPartResult& p) override {
    if (!p.failed()) return;
    const std::string what = p.summary() ? p.summary() : "";
    // Without drawing a stage's picture holds little; the chain's progress
    // (a leg that did not get through) and the log's fault lines are
    // checked all the same.
    const bool picture_check =
        g_run.quiet && p.nonfatally_failed() && what.find("the run's log") == std::string::npos;
    if (picture_check) {
      ++g_run.unchecked;
      return;
    }
    if (g_run.failed.empty()) {
      const std::string leg = g_run.legs.empty() ? "?" : g_run.legs.back();
      g_run.failed = leg + ": " + what.substr(0, what.find('\n')) + " (" +
                     (p.file_name() ? p.file_name() : "?") + ":" + std::to_string(p.line_number()) +
                     ")";
    }
  }
};

double rank(std::vector<double>& ms, double q) {
  const size_t k = std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5));
  std::nth_element(ms.begin(), ms.begin() + long(k), ms.end());
  return ms[k];
}

const FrameTime& worst_of(const std::vector<FrameTime>& f, size_t from, size_t to) {
  return *std::max_element(f.begin() + long(from), f.begin() + long(to),
                           [](const FrameTime& a, const FrameTime& b) { return a.ms < b.ms; });
}

std::string where(const FrameTime& w, const std::vector<std::string>& legs) {
  std::string text = legs[size_t(w.leg)] + ", frame " + std::to_string(w.frame) + ", " + w.resident;
  if (w.since_switch == 0) {
    text += " at its switch";
  } else {
    text += ", ";
    text += std::to_string(w.since_switch);
    text += " frames after its switch";
  }
  if (w.card_open) text += ", a card file open";
  if (w.card_written) text += ", the card's image handed to its writer";
  return text;
}

// Each leg's frames, their time and distribution, and its worst frame.
void print_legs(const Run& r, bool draw) {
  std::printf("\nwhole-game chain, draw:%d: %zu legs\n", draw ? 1 : 0, r.legs.size());
  std::printf("%-4s %7s %9s %8s %8s %8s %9s %9s %8s  %s\n", "leg", "frames", "host_ms", "fps",
              "p50_ms", "p99_ms", "worst_ms", "cpu_ms", "cpu_p99", "worst frame");
  size_t at = 0;
  for (int leg = 0; leg < int(r.legs.size()); ++leg) {
    const size_t from = at;
    while (at < r.frames.size() && r.frames[at].leg == leg) ++at;
    if (at == from) continue;
    std::vector<double> ms, cpu;
    double total = 0, total_cpu = 0;
    for (size_t i = from; i < at; ++i) {
      ms.push_back(r.frames[i].ms), total += r.frames[i].ms;
      cpu.push_back(r.frames[i].cpu_ms), total_cpu += r.frames[i].cpu_ms;
    }
    const FrameTime& w = worst_of(r.frames, from, at);
    std::printf("%-4d %7zu %9.1f %8.0f %8.3f %8.3f %9.2f %9.1f %8.3f  %s\n", leg + 1, at - from,
                total, double(at - from) * 1000 / total, rank(ms, 0.5), rank(ms, 0.99), w.ms,
                total_cpu, rank(cpu, 0.99), where(w, r.legs).c_str());
  }
  std::vector<const FrameTime*> worst;
  for (const FrameTime& f : r.frames) worst.push_back(&f);
  const size_t n = std::min<size_t>(5, worst.size());
  std::partial_sort(worst.begin(), worst.begin() + long(n), worst.end(),
                    [](const FrameTime* a, const FrameTime* b) { return a->ms > b->ms; });
  for (size_t i = 0; i < n; ++i)
    std::printf("  worst %zu: %.2f ms (processor %.2f ms), %s\n", i + 1, worst[i]->ms,
                worst[i]->cpu_ms, where(*worst[i], r.legs).c_str());
  std::fflush(stdout);
}

void BM_WholeGameChain(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  TransfersOnly quiet;
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  // The benchmark's table in place of the framework's lines; its failures
  // through the watch.
  delete listeners.Release(listeners.default_result_printer());
  LegWatch* watch = new LegWatch;
  listeners.Append(watch);
  testing::GTEST_FLAG(filter) = kChainLegs;
  game_run::on_every_frame(on_blank);
  game_run::on_leg_edges(on_leg_edge);
  std::vector<FrameTime> all;
  std::vector<std::string> legs;
  uint64_t pictures = 0, unchecked = 0;
  std::string failed;
  for (auto _ : state) {
    g_run = Run{};
    g_run.quiet = draw ? nullptr : &quiet;
    const int rc = RUN_ALL_TESTS();
    if (g_run.failed.empty() && rc != 0 && !g_run.quiet) g_run.failed = "the chain's tests failed";
    if (g_run.legs.empty()) g_run.failed = std::string("no leg of the chain matched ") + kChainLegs;
    double seconds = 0;
    for (const FrameTime& f : g_run.frames) seconds += f.ms / 1000;
    state.SetIterationTime(seconds);
    if (!g_run.failed.empty()) {
      failed = g_run.failed;
      break;
    }
    all.insert(all.end(), g_run.frames.begin(), g_run.frames.end());
    legs = g_run.legs;
    pictures += g_run.pictures, unchecked += g_run.unchecked;
    print_legs(g_run, draw);
  }
  game_run::on_every_frame(nullptr);
  game_run::on_leg_edges(nullptr);
  delete listeners.Release(watch);
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  if (all.empty()) return;
  double total = 0, total_cpu = 0;
  std::vector<double> ms, cpu;
  ms.reserve(all.size()), cpu.reserve(all.size());
  for (const FrameTime& t : all)
    total += t.ms, ms.push_back(t.ms), total_cpu += t.cpu_ms, cpu.push_back(t.cpu_ms);
  const FrameTime& w = worst_of(all, 0, all.size());
  const double n = double(all.size()), iterations = double(state.iterations());
  const double vblanks_a_second = double(kCyclesPerSecond) / double(kFrameCycles);
  state.counters["frames"] = n / iterations;
  state.counters["fps"] = n * 1000 / total;
  state.counters["x_real_time"] = n * 1000 / total / vblanks_a_second;
  state.counters["p50_ms"] = rank(ms, 0.5);
  state.counters["p99_ms"] = rank(ms, 0.99);
  state.counters["worst_ms"] = w.ms;
  state.counters["cpu_fps"] = n * 1000 / total_cpu;
  state.counters["cpu_x_real_time"] = n * 1000 / total_cpu / vblanks_a_second;
  state.counters["cpu_p50_ms"] = rank(cpu, 0.5);
  state.counters["cpu_p99_ms"] = rank(cpu, 0.99);
  state.counters["worst_leg"] = w.leg + 1;
  state.counters["worst_frame"] = double(w.frame);
  state.counters["pictures"] = double(pictures) / iterations;
  state.counters["unchecked"] = double(unchecked) / iterations;
  state.SetLabel("worst: " + where(w, legs));
}
BENCHMARK(BM_WholeGameChain)
    ->ArgName("draw")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

// The chain's tests run in a scratch folder of their own, as the test
// program's (its states, card, settings, log and pictures), removed after.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  testing::InitGoogleTest(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string id = std::to_string(getpid());
  const fs::path scratch = fs::temp_directory_path(ec) / ("bench_whole_game-" + id);
  fs::create_directories(scratch / "saves", ec);
  const fs::path was = fs::current_path(ec);
  fs::current_path(scratch, ec);
  if (ec) {
    std::fprintf(stderr, "no scratch folder at %s\n", scratch.string().c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The files written behind the game have landed before their folder goes.
  mc_wait_writer_for_tests();
  car_table_wait_written();
  ta_garage::recent_wait_written();
  fs::current_path(was, ec);
  fs::remove_all(scratch, ec);
  return 0;
}
