// The whole game on its one synthetic disc as a benchmark (tests/game/
// game_disc_run.h), on the run time with the headless host and the program's
// own set-up (its services records, the default settings, the GPU renderer's
// composition over a device that keeps nothing), unpaced: every vertical
// blank comes as soon as the code before it has run; every press is made on
// what the game shows.
//
// BM_WholeGame follows the game as far as the kit's runs go: its legs, one
// after the other, each from power-on on a blank card, on the disc the build
// makes (target game_disc):
//   title_loop   boot, taos's start path and title into the career
//                executable, tamenu's title and idle pages, taos again into
//                tamenu: four switches;
//   arcade_race  boot, taos's title, the arcade menu's race against
//                opponents, its difficulty, maker, car and course screens,
//                the switch into tamain, the six cars' race set up from the
//                disc and driven from the go to the player's finish of its
//                two laps;
//   licence      the title loop, then tamenu on into the first licence test
//                (a new career saved on the card), tamain's start-up, the
//                test's car and course loaded, the briefing, the countdown
//                and the licence drive's lap to its result panel;
//   dealer       boot, taos's title into tamenu, a new career's walk from
//                the title page to MY HOME, the dealer, the catalogue car
//                bought, the card's save and the first licence test entered:
//                the switch into tamain;
//   event_and_ending  a career on the card with the championship's first
//                three events won: boot, taos's title into tamenu, the
//                career page's link to the last event, tamain's pit visits,
//                qualifying lap, six-car race won, results and prize, the
//                game's own switch into taend, the credits over the movie
//                and taend's switch on to tamenu.
// The legs are a list (kLegs): a chained run from power-on is one leg more,
// or the list's only one.
// BM_WholeGameLeg runs one leg alone.
//
// Measured is the host's time of every emulated frame: from one vertical
// blank to the next (the first blank of a leg starts its clock, so the
// kit's set-up before power-on is not counted). Counters: frames, emulated
// frames a second (fps), the multiple of real time at 60 frames a second
// (x_real_time), and the frames' distribution in milliseconds: the median
// (p50_ms), the 99th percentile (p99_ms) and the worst frame (worst_ms),
// where it falls (worst_leg, counting the legs from 1, and worst_frame, the
// frame of that leg since its power-on) and, in the label, the leg's name
// and the executable resident then, so that a stall on a switch or a load
// shows. The kit takes a few stages' pictures on the way (the arcade's
// choice); the frames they fall in are left out (counter pictures).
//
// With draw:1 the software renderer draws everything the game draws; with
// draw:0 its video memory takes the game's uploads, reads and copies but no
// primitive or fill is drawn, so the difference is the drawing's cost.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "runtime/renderer.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_walks.h"
#include "tests/kit/guest_kit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The software renderer's video memory without its drawing.
class TransfersOnly final : public Renderer {
 public:
  void triangle(const RVtx*, const RState&) override {}
  void rect(int, int, int, int, const RVtx&, const RState&, bool, bool) override {}
  void line(const RVtx&, const RVtx&, const RState&) override {}
  void fill(int, int, int, int, uint32_t) override {}
  void vram_write(int x, int y, int w, int h, const uint16_t* p, bool set_mask, bool check_mask) override {
    soft->vram_write(x, y, w, h, p, set_mask, check_mask);
  }
  void vram_read(int x, int y, int w, int h, uint16_t* out) override { soft->vram_read(x, y, w, h, out); }
  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask, bool check_mask) override {
    soft->vram_copy(sx, sy, dx, dy, w, h, set_mask, check_mask);
  }
  void present(const DisplayInfo& d) override { soft->present(d); }
  const uint16_t* vram() const override { return soft->vram(); }

  Renderer* soft = nullptr;
};

// One leg: a run from power-on; false, with `why`, where it did not get
// through.
struct BenchLeg {
  const char* name;
  bool (*run)(std::string& why);
};

const std::string& disc_cue() {
  static const std::string cue = std::string(TA_GAME_DISC) + "/disc.cue";
  return cue;
}

bool title_loop(std::string& why) {
  if (!game_run::begin(disc_cue())) {
    why = "the disc did not open (the build makes it: target game_disc)";
    return false;
  }
  return game_run::title_loop(why);
}

bool licence(std::string& why) {
  if (!game_run::begin(disc_cue())) {
    why = "the disc did not open (the build makes it: target game_disc)";
    return false;
  }
  return game_run::licence_run(why);
}

// Where the arcade's run writes its disc (its kit opens a disc image from a
// folder of its own).
const char* const kArcadeDisc = "bench_whole_game_arcade_disc";

// The race against opponents on the race course, the automatic gearbox
// chosen, driven to the player's finish.
bool arcade_race(std::string& why) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  why = arcade_run::to_race(arcade_disc::shared_disc_image(), kArcadeDisc, choice);
  if (!why.empty()) return false;
  constexpr uint64_t kRaceFrames = 12000;
  static bool went;
  went = false;
  const game_run::Leg race = game_run::leg(
      [](uint64_t f) {
        // The cars' records hold a race once it has gone; the player's
        // finish time is set as it crosses the line the last time.
        went = went || (resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0);
        if (went && lw(kCars + kCarFinishTime) != 0xFFFFFFFFu) game_run::stop_leg();
        return arcade_run::race_course_drive(f);
      },
      kRaceFrames);
  if (race != game_run::Leg::kStopped) {
    why = "the player did not finish the arcade race";
    return false;
  }
  return true;
}

// From power-on into the career executable: boot, taos's title and its
// item 2; the card holding `save` when one is given, read from its file as
// at power-on.
bool to_the_career(std::string& why, const career_walk::Bytes* save = nullptr) {
  if (!game_run::begin(disc_cue())) {
    why = "the disc did not open (the build makes it: target game_disc)";
    return false;
  }
  career_walk::start();
  if (save) {
    if (!mc_host_write(kTaSaveName, save->data(), save->size())) {
      why = "the card took no save";
      return false;
    }
    mc_flush();
    mc_init(kCardPath);
  }
  if (const char* e = game_run::power_on()) {
    why = e;
    return false;
  }
  if (game_run::leg(nullptr, 3000) != game_run::Leg::kSwitched ||
      game_run::leg(game_run::title_item_two_when_ready(), 3000) != game_run::Leg::kSwitched ||
      game_run::resident() != "tamenu") {
    why = "the title did not switch into the career executable";
    return false;
  }
  return true;
}

// A new career buys the dealer's car, saves on the card and enters the
// first licence test.
bool dealer(std::string& why) {
  if (!to_the_career(why)) return false;
  if (game_run::leg(career_walk::buy_a_car_and_enter_the_licence_test, 4000) != game_run::Leg::kSwitched ||
      game_run::resident() != "tamain") {
    why = "the dealer walk did not enter the licence test";
    return false;
  }
  return true;
}

// The card's career (three events won) enters the championship's last
// event, wins it and switches into the ending, whose credits chain on to
// the career executable.
bool event_and_ending(std::string& why) {
  const career_walk::Bytes save = career_walk::career_save(3);
  if (!to_the_career(why, &save)) return false;
  if (game_run::leg(career_walk::enter_the_last_event, 3000) != game_run::Leg::kSwitched ||
      game_run::resident() != "tamain") {
    why = "the career page did not enter the last event";
    return false;
  }
  if (game_run::leg(career_walk::through_the_event, 20000) != game_run::Leg::kSwitched ||
      game_run::resident() != "taend") {
    why = "the event did not hand over to the ending";
    return false;
  }
  if (game_run::leg(nullptr, 3000) != game_run::Leg::kSwitched || game_run::resident() != "tamenu") {
    why = "the ending did not chain on to the career executable";
    return false;
  }
  return true;
}

const BenchLeg kLegs[] = {
    {"title_loop", title_loop},
    {"arcade_race", arcade_race},
    {"licence", licence},
    {"dealer", dealer},
    {"event_and_ending", event_and_ending},
};
constexpr int kLegCount = int(std::size(kLegs));

// The frames' clock: each frame's host time, and where it fell.
struct FrameTime {
  double ms;
  int leg;  // index into kLegs
  uint64_t frame;
  std::string resident;
};
struct Clock {
  std::vector<FrameTime> frames;
  std::chrono::steady_clock::time_point last;
  int leg = 0;
  // The stages the kit had taken at the frame before, and the frames left
  // out for taking one.
  size_t stages = 0;
  uint64_t pictures = 0;
  TransfersOnly* quiet = nullptr;  // draw:0's renderer, put in at each leg's first frame
};
Clock g_clock;

void time_frame(uint64_t frames) {
  const auto now = std::chrono::steady_clock::now();
  // A frame in which the kit took a stage's picture (the composed frame
  // rasterised and written as a PNG) is the kit's time, not the game's.
  const size_t stages = game_run::stages().size();
  const bool pictured = frames > 1 && stages != g_clock.stages;
  g_clock.stages = stages;
  if (pictured) ++g_clock.pictures;
  if (frames > 1 && !pictured)
    g_clock.frames.push_back({std::chrono::duration<double, std::milli>(now - g_clock.last).count(), g_clock.leg,
                              frames - 1, game_run::resident()});
  // The run's renderer is made at each begin(): the drawing left out of
  // whichever renderer the leg began with.
  if (g_clock.quiet && g_renderer != g_clock.quiet) {
    g_clock.quiet->soft = g_renderer;
    g_renderer = g_clock.quiet;
  }
  g_clock.last = std::chrono::steady_clock::now();
}

// The legs [first, last) in turn, each iteration all of them; skipped on a
// leg that did not get through or a fault line in its log.
void whole_game(benchmark::State& state, int first, int last) {
  const bool draw = state.range(0) != 0;
  TransfersOnly quiet;
  g_clock = Clock{};
  g_clock.quiet = draw ? nullptr : &quiet;
  game_run::on_every_frame(time_frame);
  std::string failed;
  for (auto _ : state) {
    const size_t before = g_clock.frames.size();
    for (int k = first; k < last && failed.empty(); ++k) {
      // The run time's card, which every power-on opens, blank.
      std::remove(kCardPath);
      g_clock.leg = k;
      g_clock.stages = 0;
      std::string why;
      const bool ran = kLegs[k].run(why);
      const std::vector<std::string> faults = game_run::log_faults();
      if (ran && !faults.empty()) why = "the run's log says: " + faults.front();
      // The renderer the leg began with back in place before the kit lets it go.
      if (g_renderer == &quiet) g_renderer = quiet.soft;
      game_run::end();
      if (!ran || !faults.empty()) failed = std::string(kLegs[k].name) + ": " + why;
    }
    double seconds = 0;
    for (size_t i = before; i < g_clock.frames.size(); ++i) seconds += g_clock.frames[i].ms / 1000;
    state.SetIterationTime(seconds);
    if (!failed.empty()) break;
  }
  game_run::on_every_frame(nullptr);
  std::remove(kCardPath);
  std::error_code ec;
  std::filesystem::remove_all(kArcadeDisc, ec);
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  std::vector<FrameTime>& f = g_clock.frames;
  if (f.empty()) return;
  double total = 0;
  for (const FrameTime& t : f) total += t.ms;
  const auto worst = std::max_element(f.begin(), f.end(), [](const FrameTime& a, const FrameTime& b) { return a.ms < b.ms; });
  const FrameTime w = *worst;
  std::vector<double> ms;
  ms.reserve(f.size());
  for (const FrameTime& t : f) ms.push_back(t.ms);
  auto rank = [&ms](double q) {
    const size_t k = std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5));
    std::nth_element(ms.begin(), ms.begin() + long(k), ms.end());
    return ms[k];
  };
  const double n = double(f.size()), iterations = double(state.iterations());
  state.counters["frames"] = n / iterations;
  state.counters["fps"] = n * 1000 / total;
  state.counters["x_real_time"] = n * 1000 / total / 60;
  state.counters["p50_ms"] = rank(0.5);
  state.counters["p99_ms"] = rank(0.99);
  state.counters["worst_ms"] = w.ms;
  state.counters["worst_leg"] = w.leg + 1;
  state.counters["worst_frame"] = double(w.frame);
  state.counters["pictures"] = double(g_clock.pictures) / iterations;
  char label[160];
  std::snprintf(label, sizeof label, "worst frame: %s, %s, frame %llu", kLegs[w.leg].name, w.resident.c_str(),
                static_cast<unsigned long long>(w.frame));
  state.SetLabel(label);
}

// Every leg in turn.
void BM_WholeGame(benchmark::State& state) { whole_game(state, 0, kLegCount); }
BENCHMARK(BM_WholeGame)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One leg alone.
void BM_WholeGameLeg(benchmark::State& state) {
  const int k = int(state.range(1));
  whole_game(state, k, k + 1);
}
BENCHMARK(BM_WholeGameLeg)
    ->ArgNames({"draw", "leg"})
    ->ArgsProduct({{1, 0}, benchmark::CreateDenseRange(0, kLegCount - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
