// The race's physics and frame: controls, curves and angles, the dynamics and
// contact of six cars, the simulation step, race start, the car loop, body
// attitude and a whole race frame's drawing, sound and bookkeeping.

#include "bench/game_kit.h"
#include "bench/synthetic_frame.h"

#include "game/tamain/car_record.h"

#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/tamain_data.h"

#include "tests/game/tamain/physics/suspension_fields.h"
#include "bench_game_race.routines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

using namespace game_kit;

// --- The race's controls of a frame: the controller read of the three
// control records (an analogue pad in the first port whose steering axis
// moves every frame, the second player's empty socket of a two-player race,
// the playback record not read), the player controls of the first player's
// recorded frame and of a frame played back from the second stream, against
// the 16.7 ms frame. The settings (a map reading the three axes) and the
// pedal curve are synthetic.
void race_controls(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
  g_cpu.a3() = a3;
  run(fn, a0, a1, a2);
}

void BM_RaceControlsFrame(benchmark::State& state) {
  constexpr uint32_t kDrive = 0x80130000, kRecvA = 0x800c0b20;
  start_pad_library();
  const uint8_t analogue[8] = {0x00, 0x73, 0xFF, 0xBF, 0x80, 0x40, 0xC0, 0x80};
  headless_set_pad(0, analogue, 8);
  for (int i = 0; i < 40; ++i) pad_blank();
  sb(kPadSettings1 + kPadSetFlag, 1);
  const uint8_t map[9] = {0, 1, 16 + 2, 16 + 1, 16 + 3, 12, 11, 10, 15};
  for (uint32_t i = 0; i < 9; ++i) sb(kPadSettings1 + kPadMap50 + i, map[i]);
  const uint8_t cal[4] = {0, 127, 128, 255};
  for (uint32_t i = 0; i < 4; ++i) sb(kPadSettings1 + kPadThrottle50 + i, cal[i]);
  const uint8_t steer_cal[3] = {128, 16, 112};
  for (uint32_t i = 0; i < 3; ++i) sb(kFixedSteerCal + i, steer_cal[i]);
  for (uint32_t i = 0; i < 16; ++i) sh(kPedalCurveTable + 2 * i, i * 4096 / 15);
  sb(kRaceKind, 2);
  run(tamain_80028a7c, 0, 0, 0);
  // The second stream: 20,000 frames of a moving axis, to be played.
  run(tamain_8002d38c, kStream2, 0, 0);
  sb(kControlB + kCrConnected, 1);
  sb(kControlB + kCrAnalogue, 7);
  for (uint32_t f = 0; f < 20000; ++f) {
    sb(kControlB + kCrSteer, (f / 5) & 0x7F);
    run(tamain_8002d69c, kStream2, kControlB, 0);
  }
  run(tamain_8002d7e4, kStream2, 0, 0);
  run(tamain_8002d38c, kStream2, 1, 0);
  run(tamain_8002d38c, kStream1, 0, 0);
  uint32_t frame = 0, restarts = 0;
  for (auto _ : state) {
    sb(kRecvA + 6, frame++ * 3);  // the left stick's x, read through the module's copy
    run(tamain_80029090, 0, 0, 0);
    race_controls(tamain_80020bdc, kDrive, kControlA, 1, kStream1);
    race_controls(tamain_80020bdc, kDrive, kControlC, 2, kStream2);
    if (lhu(kStream1 + kStreamEnded) != 0) run(tamain_8002d38c, kStream1, 0, 0), ++restarts;
    if (lhu(kStream2 + kStreamEnded) != 0) run(tamain_8002d38c, kStream2, 1, 0);
  }
  state.counters["analogue_flags"] = lbu(kControlA + kCrAnalogue);
  state.counters["recordings"] = restarts;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceControlsFrame)->Unit(benchmark::kMicrosecond);

// The model's oval (tests/game/tamain/course/gen_course.py) and the tables it needs.
namespace course_bench {
#include "tests/game/tamain/course/course_vectors.inc"
}  // namespace course_bench

// --- Car physics: curves and angles ---
// The physics' curve lookups and angle difference, per call. A car
// evaluates about 22 curves a frame, six cars some 130: a frame's curves
// cost about 130 times a curve row. Curves of 8 and 16 points, both flags
// clear, the argument stepping across the whole span and a little beyond;
// the points and the 64-bit division's bit-length table are synthetic.
constexpr uint32_t kBenchCurve = 0x80100000, kBenchCurvePoints = 0x80100100;

void bench_curve(uint32_t n, uint32_t width) {
  mem_init();
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
  const uint32_t ys = kBenchCurvePoints + 64;
  sh(kBenchCurve, n);
  sh(kBenchCurve + 2, 0);
  sw(kBenchCurve + 4, kBenchCurvePoints);
  sw(kBenchCurve + 8, ys);
  for (uint32_t i = 0; i < n; ++i) {
    int32_t x = -4096 + int32_t(8192 * i / (n - 1)), y = int32_t((i * i * 1237) % 8192) - 4096;
    if (width == 2) {
      sh(kBenchCurvePoints + 2 * i, uint32_t(x));
      sh(ys + 2 * i, uint32_t(y));
    } else {
      sw(kBenchCurvePoints + 4 * i, uint32_t(x * 64));
      sw(ys + 4 * i, uint32_t(y * 256));
    }
  }
}

void curve_bench(benchmark::State& state, NativeFn fn, uint32_t width, int32_t scale) {
  bench_curve(uint32_t(state.range(0)), width);
  int32_t x = -4200;
  for (auto _ : state) {
    run(fn, kBenchCurve, uint32_t(x * scale), 0);
    benchmark::DoNotOptimize(g_cpu.v0());
    x = x >= 4200 ? -4200 : x + 37;
  }
}

void BM_ShortCurve(benchmark::State& state) { curve_bench(state, tamain_80067d10, 2, 1); }
BENCHMARK(BM_ShortCurve)->Arg(8)->Arg(16);
void BM_LongCurve(benchmark::State& state) { curve_bench(state, tamain_80058bfc, 4, 64); }
BENCHMARK(BM_LongCurve)->Arg(8)->Arg(16);

// Angles within three turns either way: the wrap's loop runs up to twice.
void BM_AngleDifference(benchmark::State& state) {
  mem_init();
  int32_t a = -12000, b = 7000;
  for (auto _ : state) {
    run(tamain_8005f1d0, uint32_t(a), uint32_t(b), 0);
    benchmark::DoNotOptimize(g_cpu.v0());
    a = a >= 12000 ? -12000 : a + 61;
    b = b <= -12000 ? 12000 : b - 97;
  }
}
BENCHMARK(BM_AngleDifference);

// --- Car dynamics body ---
// The dynamics body of six cars, per run: the drive train, both slip runs,
// the slip bytes, the four half steps of each car's axles and the load
// curves; a stage not translated yet is a routine that does nothing. Six
// rear-driven cars at 50 km/h in third gear, the clutch engaged, the rear
// wheels spinning a little; curves, tuning bytes and set-ups synthetic.
void dynamics_cars() {
  g_cpu = CPU{};
  mem_init();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  struct Stage {
    uint32_t address;
    NativeFn& slot;
  };
  const Stage later[] = {
      {0x8005b75c, TA_SLOT(tamain_8005b75c)}, {0x8005c624, TA_SLOT(tamain_8005c624)},
      {0x8005cd24, TA_SLOT(tamain_8005cd24)}, {0x8005bb1c, TA_SLOT(tamain_8005bb1c)},
      {0x8005b438, TA_SLOT(tamain_8005b438)}, {0x8005d0dc, TA_SLOT(tamain_8005d0dc)},
      {0x8005d440, TA_SLOT(tamain_8005d440)}, {0x8005d6e0, TA_SLOT(tamain_8005d6e0)},
  };
  for (const Stage& s : later)
    if (!dispatch_lookup(s.address, nullptr)) s.slot = no_work;
  for (uint32_t i = 0; i < 256; ++i) {  // the 64-bit division's bit lengths
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
  const uint8_t tuning[50] = {10, 5, 4, 0, 20, 60, 120, 0, 0, 0, 0, 50, 100, 150, 250};  // drag curve
  for (uint32_t k = 0; k < 50; ++k) sb(0x80093e28 + k, tuning[k]);
  for (uint32_t k = 0; k < 8; ++k) sb(0x80093e4b + k, 10);  // drag factors 1.0
  tamain_80058f60(&g_cpu);
  const uint32_t layouts[4] = {0x80059f8c, 0x8005a4ec, 0x8005a1f0, 0x8005a4ec};  // rear drive
  for (uint32_t t = 0; t < 4; ++t) sw(0x8008e018 + 24 * t, layouts[t]);
  sw(0x8008e078, 0x8005b558);  // the engine turns with the rear axle
  sw(0x8008e090, 0x80067b2c);  // and upshifts by the rear wheels' slip
  auto curve = [](uint32_t at, std::initializer_list<int> xs, std::initializer_list<int> ys) {
    const uint32_t n = uint32_t(xs.size()), px = at + 12, py = px + ((2 * n + 3) & ~3u);
    sh(at, n), sh(at + 2, 0), sw(at + 4, px), sw(at + 8, py);
    uint32_t k = 0;
    for (int x : xs) sh(px + 2 * k++, uint16_t(x));
    k = 0;
    for (int y : ys) sh(py + 2 * k++, uint16_t(y));
  };
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    for (uint32_t j = 0; j < 2; ++j) {
      curve(car + 940 + 64 * j, {-4096, -1024, -300, 0, 300, 1024, 4096},
            {2800, 3400, 4096, 0, 4096, 3400, 2800});
      curve(car + 1068 + 36 * j, {-4096, 4096}, {3000, 3000});
      sh(car + 1560 + 2 * j, 1229);   // wheel radius
      sh(car + 1580 + 2 * j, 40);     // axle inertia
      sh(car + 1616 + 2 * j, 60);     // axle mass
      sw(car + 1620 + 4 * j, 30000);  // brake gain
      sw(car + 1732 + 4 * j, j ? 61000 : 56900);  // axle speeds
    }
    sw(car + 444, 1200);  // body mass
    sb(car + 32, 3);      // third gear
    sw(car + 1496 + 12, 6144), sw(car + 1528 + 12, 12000), sw(car + 1584 + 12, 36);
    sb(car + 1691, 1), sb(0x1f8001fd + 4 * i, 1);  // the clutch engaged and held
    sh(car + 18, 3000), sh(car + 38, 4000), sh(car + 660, 7000);
    sw(car + 1680, 2500), sw(car + 1684, 300);
    sw(car + 1724, 56900), sw(car + 4, 2184);  // 50 km/h, a 30 Hz step
    for (uint32_t w = 0; w < 4; ++w) {
      sw(car + 132 + 68 * w + 20, 9000);   // contact weight
      sw(car + 132 + 68 * w + 24, 10000);  // wheel load
    }
  }
}

// Each run from the same speeds, gear and clutch, as the cars' speeds move.
void steady_cars() {
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    sw(car + 1724, 56900), sw(car + 1732, 56900), sw(car + 1736, 61000);
    sb(car + 32, 3), sb(car + 1691, 1);
  }
}

void BM_DynamicsBodySixCars(benchmark::State& state) {
  dynamics_cars();
  for (auto _ : state) {
    steady_cars();
    run(tamain_8005dc38_orig, 0x800b6880, 6, 0);
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_DynamicsBodySixCars)->Unit(benchmark::kMicrosecond);

// --- Car dynamics body: engine, gears, wall force, speed and wheel work ---
// The six cars of the body's row with every path of these stages at work:
// each scraping a wall at 45 degrees, its wheel work on (the totals mid-way
// up the range, the status latch open), its automatic gearbox past third's
// upshift rpm, shifting to fourth at the end of the run.
void working_cars() {
  dynamics_cars();
  const int32_t work[7] = {400000, 1200, 3500, -100000, 300, 150000, 400};  // from 0x80093e74
  for (uint32_t k = 0; k < 7; ++k) sw(0x80093e74 + 4 * k, uint32_t(work[k]));
  sw(0x800bf548, 30);  // the step rate
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    sb(car + 1, 20), sb(car + 1698, 1);          // scrape and the wall bit of step_mark
    sh(car + 72, 4096), sh(car + 82, 4096);      // heading along x, the side along z
    sh(car + 1972, 2896), sh(car + 1974, 2896);  // the wall's direction
    sw(car + 1644, 11760);                       // body weight
    sw(car + 1652, 3000);                        // sprung load
    for (uint32_t k = 0; k < 4; ++k) sh(car + 1668 + 2 * k, k < 2 ? 2048 : 4096);  // work gains
    sh(car + 38, 6600);                          // rpm
    for (uint32_t w = 0; w < 4; ++w) sb(car + 132 + 68 * w, 1);  // the wheels' contact flags
  }
}

void BM_DynamicsBodySixCarsWorking(benchmark::State& state) {
  working_cars();
  for (auto _ : state) {
    steady_cars();
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t car = 0x800b6880 + 3380 * i + 40;
      for (uint32_t w = 0; w < 4; ++w) sw(car + 132 + 68 * w + 36, 200000);  // wheel work
      sb(car + 58, 0);  // status
    }
    run(tamain_8005dc38_orig, 0x800b6880, 6, 0);
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_DynamicsBodySixCarsWorking)->Unit(benchmark::kMicrosecond);

// --- Simulation step ---
// The simulation step of six cars from the go, per frame: its own work with
// every stage of the other areas doing nothing (the per-car loop, contact,
// the wheel and body passes, the race order update, the per-car progress
// update and the gap text): six placements through the frame conversion,
// the angles and the GTE, the progress driver over four split points, the
// race clock and the order-neighbour pace pass of five pairs through the
// 64-bit division. The whole step, with the stages of the other areas, is
// a row to add as they land. Cars and settings synthetic.
std::vector<StageSlot> simstep_cars() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  std::vector<StageSlot> stages;
  for (NativeFn* slot : {&TA_SLOT(tamain_80052174), &TA_SLOT(tamain_80067330), &TA_SLOT(tamain_8005f6fc),
                         &TA_SLOT(tamain_8005fa64), &TA_SLOT(tamain_8005fafc), &TA_SLOT(tamain_8005284c),
                         &TA_SLOT(tamain_80065348), &TA_SLOT(tamain_80057bc0), &TA_SLOT(tamain_8002e080)}) {
    stages.push_back({*slot, *slot});
    *slot = no_work;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);  // the division's bit-length table
  }
  sh(kCarCount, 6);
  sh(kStartCount, 0);
  sw(kFrameStep, 2);
  sw(kCourseDataCell, 0x80120000);
  sw(0x80120000 + kCdLastSplit, 3);
  sw(kSectionTableCell, 0x80121000);
  sw(0x80121000 + kStLength, 1000000);
  sb(kRaceKind, 0);
  sw(0x8008df70, 0x80052dc4);  // race kind 0: the order-neighbour pairs
  const uint32_t pace[][2] = {{kPaceTrailGain, 1024}, {kPaceTrailGapHigh, 80000}, {kPaceLeadGain, 512},
                              {kPaceLeadGapHigh, 80000}, {kPaceBaseFactor, 4096}};
  for (const auto& p : pace) sw(kPaceSettings + p[0], p[1]);
  const uint8_t order[6] = {4, 2, 0, 5, 1, 3};  // the player third
  for (uint32_t k = 0; k < 6; ++k) {
    const uint32_t car = car_object(order[k]);
    sb(kRaceOrder + k, order[k]);
    sb(car + kObjRacePosition, k + 1);
    sw(car + kObjCourseProgress, 60000 - 7000 * k);  // inside the ramps
    sw(car + kObjPosition + 4, 60000 - 7000 * k);
    const int16_t axes[3][3] = {{0, 4096, 0}, {4096, 0, 0}, {0, 0, 4096}};
    for (uint32_t r = 0; r < 3; ++r)
      for (uint32_t c = 0; c < 3; ++c) {
        sh(car + kObjAxisLong + kObjAxisStride * r + 2 * c, uint16_t(axes[r][c]));
        sh(car + kObjGroundAxisLong + kObjAxisStride * r + 2 * c, uint16_t(axes[r][c]));
      }
    sw(car + kObjPlacementOffset, 100);
    for (uint32_t w = 0; w < 4; ++w) {
      const uint32_t point = car + kObjWheelPoint + kCarWheelStep * w;
      sh(point + kWheelLateral, w & 1 ? 700 : uint16_t(-700));
      sh(point + kWheelLongitudinal, w < 2 ? 1300 : uint16_t(-1100));
    }
  }
  return stages;
}

void BM_SimStepSixCars(benchmark::State& state) {
  const std::vector<StageSlot> stages = simstep_cars();
  for (auto _ : state) run(tamain_80052c10, 0, 0, 0);
  for (const StageSlot& s : stages) s.slot = s.saved;
  state.counters["race_clock"] = lw(kRaceClock);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_SimStepSixCars)->Unit(benchmark::kMicrosecond);

// --- Car dynamics body with the lateral stages ---
// The working cars of the row before, cornering: each steered a little, at
// 50 km/h with a side speed and a yaw rate, its curves of the side forces
// in place; per run the per-car loop's side stages (grip weights, then side
// speeds and travel angles) of the six cars, then the body with every stage
// translated. The sine and arc-tangent tables and the surface grip factors
// are synthetic.
void cornering_cars() {
  working_cars();
  for (uint32_t i = 0; i < 5120; ++i)  // sine, 4,096 a turn
    sh(0x80094280 + 2 * i, uint32_t(std::lround(4096 * std::sin(i * 2 * M_PI / 4096))));
  for (uint32_t r = 0; r <= 4096; ++r)  // arc tangent of r / 4,096
    sh(0x800af9fc + 2 * r, uint32_t(std::lround(std::atan(r / 4096.0) * 4096 / (2 * M_PI))));
  const int16_t base[8] = {0, 1025, 2049, 1024, 4096, 3072, 2048, 3073};
  const int8_t mask[8] = {0, -1, -1, 0, -1, 0, 0, -1};
  for (uint32_t o = 0; o < 8; ++o) sh(0x800999cc + 2 * o, uint32_t(base[o])), sb(0x800999c4 + o, uint32_t(mask[o]));
  for (uint32_t k = 0; k < 8; ++k) sh(0x80093e90 + 2 * k, 4096);  // surface grip 1.0
  auto curve = [](uint32_t at, uint32_t points, std::initializer_list<int> xs, std::initializer_list<int> ys,
                  uint32_t width) {
    const uint32_t n = uint32_t(xs.size()), py = points + ((width * n + 3) & ~3u);
    sh(at, n), sh(at + 2, 0), sw(at + 4, points), sw(at + 8, py);
    uint32_t k = 0;
    for (int x : xs) width == 2 ? sh(points + 2 * k++, uint32_t(x)) : sw(points + 4 * k++, uint32_t(x));
    k = 0;
    for (int y : ys) width == 2 ? sh(py + 2 * k++, uint32_t(y)) : sw(py + 4 * k++, uint32_t(y));
  };
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    const uint32_t points = 0x80120000 + 0x200 * i;
    for (uint32_t j = 0; j < 2; ++j) {
      curve(car + 852 + 44 * j, points + 0x00 + 0x20 * j, {0, 200, 1024}, {0, 4000, 3000}, 2);  // cornering
      curve(car + 1140 + 36 * j, points + 0x40 + 0x20 * j, {-4096, 0, 4096}, {3000, 4096, 3000}, 2);  // side load
      curve(car + 1220 + 44 * j, points + 0x80 + 0x20 * j, {0, 1000, 8000}, {0, 3000, 4000}, 2);  // side slip
      curve(car + 1308 + 44 * j, points + 0xc0 + 0x20 * j, {0, 10000, 40000}, {0, 9000, 30000}, 4);  // grip load
      curve(car + 1396 + 28 * j, points + 0x100 + 0x20 * j, {0, 600}, {4096, 3000}, 2);  // camber
    }
    sh(car + 416, 4915), sh(car + 418, 5734);  // axle arms
    sw(car + 448, 3), sw(car + 500, 2);        // side inverse mass, inverse yaw inertia
    sh(car + 1456, 30), sh(car + 1458, 20);    // camber
  }
}

// Each run from the same cornering state.
void steady_cornering() {
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    for (uint32_t w = 0; w < 4; ++w) sw(car + 132 + 68 * w + 36, 200000);  // wheel work
    sb(car + 58, 0);                          // status
    sh(car + 14, 120), sh(car + 1788, 40);    // steer angle, body roll
    sw(car + 1728, 3000), sw(car + 1792, 60);  // side speed, yaw rate
    sw(car + 1712, 56900), sw(car + 1716, 0);  // velocity
  }
}

void BM_DynamicsBodySixCarsCornering(benchmark::State& state) {
  cornering_cars();
  for (auto _ : state) {
    steady_cars();
    steady_cornering();
    for (uint32_t i = 0; i < 6; ++i) run(tamain_8005c088, 0x800b6880 + 3380 * i + 40, 0, 0);
    for (uint32_t i = 0; i < 6; ++i) run(tamain_8005c4dc, 0x800b6880 + 3380 * i + 40, 0, 0);
    run(tamain_8005dc38_orig, 0x800b6880, 6, 0);
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_DynamicsBodySixCarsCornering)->Unit(benchmark::kMicrosecond);

// --- Car contact driver ---
// The contact driver of six cars on the model's oval (tests/game/tamain/course/gen_course.py,
// parsed in the load area), per call: each car's reset and wall-tested move,
// the five pair passes and the 15 pairs' proximity. The six run along
// section 0's outer wall, about 2,200 units apart (every pair within the
// neighbour distance), each turned 10.5 degrees into it at 12,000 so that its
// front corner crosses it this frame: the sweep through the course's wall
// test, the scrape, the wall response and the second move run for all six.
// The pair passes and the body corners run as written; both corner banks
// start as the tests' box turned through a synthetic sine table (a pass
// with no translation would do nothing, the corners would take that box).
// The cars are put back each call (a 20 KB copy, part of the figure).
namespace contact_bench {

constexpr uint32_t kCarsBytes = 6 * kCarSize;

// The body corners as the tests' stand-in gives them, into the current
// bank only: the cars' starting corners, and the routine's place should its
// address have no translation.
void body_corners(CPU* cpu) {
  const uint32_t car = cpu->a0(), a = lhu(car + kObjBodyYaw) & 4095;
  const int64_t s = int16_t(lhu(0x80094280 + 2 * a)), c = int16_t(lhu(0x80094280 + 2 * (a + 1024)));
  const int64_t half = int16_t(lhu(car + kObjBodyWidth)) >> 1;
  const int64_t front = int32_t(lw(car + kObjBodyFront)), rear = -int64_t(int32_t(lw(car + kObjBodyRear)));
  const int64_t box[4][2] = {{front, -half}, {front, half}, {rear, -half}, {rear, half}};
  const uint32_t bank = car + kObjBodyCorner + kObjCornerBankSize * lbu(car + kObjCornerBank);
  auto q = [](int64_t p) { return (p < 0 ? p + 4095 : p) >> 12; };
  for (uint32_t k = 0; k < 4; ++k) {
    const int64_t l = box[k][0], t = box[k][1];
    sw(bank + 8 * k, lw(car + kObjPosition) + uint32_t(q(c * t) - q(s * l)));
    sw(bank + 8 * k + 4, lw(car + kObjPosition + 4) + uint32_t(q(s * t) + q(c * l)));
  }
}

struct Slot {
  uint32_t address;
  NativeFn& slot;
  NativeFn saved;
};

}  // namespace contact_bench

void BM_ContactDriverSixCars(benchmark::State& state) {
  using namespace contact_bench;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  Slot slots[] = {{0x800613f0, TA_SLOT(tamain_800613f0), nullptr}, {0x800621fc, TA_SLOT(tamain_800621fc), nullptr},
                  {0x80062b4c, TA_SLOT(tamain_80062b4c), nullptr}, {0x80062ce0, TA_SLOT(tamain_80062ce0), nullptr},
                  {0x800644ec, TA_SLOT(tamain_800644ec), nullptr}, {0x8006496c, TA_SLOT(tamain_8006496c), nullptr}};
  for (Slot& s : slots) {
    s.saved = s.slot;
    if (!dispatch_lookup(s.address, nullptr)) s.slot = s.address == 0x800613f0 ? body_corners : no_work;
  }
  sh(0x800b640e, 0);  // the start countdown over
  sw(0x800bf548, 30);  // FrameRate
  // Section 0's outer wall, from angle 0 to 45 degrees at 3,000,000 from the
  // oval's centre, on the 256 grid; its normal outward at 22.5 degrees.
  const double pi = 3.141592653589793, r = 3000000, centre = 0x400000;
  const double x0 = centre + 256 * std::lround(r / 256), z0 = centre;
  const double x1 = centre + 256 * std::lround(r * std::cos(pi / 4) / 256), z1 = centre + 256 * std::lround(r * std::sin(pi / 4) / 256);
  const double nx = std::cos(pi / 8), nz = std::sin(pi / 8);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t record = kCars + kCarSize * i, car = record + kCarObject;
    for (uint32_t at = 0; at < kCarSize; at += 4) sw(record + at, 0);
    const double f = 0.05 + 0.04 * i;
    sw(car + kObjPosition, uint32_t(int32_t((x0 + (x1 - x0) * f) / 16 - 950 * nx)));
    sw(car + kObjPosition + 4, uint32_t(int32_t((z0 + (z1 - z0) * f) / 16 - 950 * nz)));
    const int32_t yaw = 256 - 120;
    sh(car + kObjBodyYaw, uint32_t(yaw));
    sw(car + kObjVelocity, uint32_t(int32_t(-12000 * std::sin(2 * pi * yaw / 4096))));
    sw(car + kObjVelocity + 4, uint32_t(int32_t(12000 * std::cos(2 * pi * yaw / 4096))));
    sw(car + kObjBodyFront, 1300), sw(car + kObjBodyRear, 1100), sh(car + kObjBodyWidth, 1400);
    sb(car + kObjDriverKind, 3);
    sw(car + kObjStepTime, 2184);
    const double lx = std::cos(2 * pi * yaw / 4096), lz = std::sin(2 * pi * yaw / 4096);
    sh(car + kObjAxisLong, uint32_t(int16_t(-4096 * lz))), sh(car + kObjAxisLong + 2, uint32_t(int16_t(4096 * lx)));
    sh(car + kObjAxisLat, uint32_t(int16_t(4096 * lx))), sh(car + kObjAxisLat + 2, uint32_t(int16_t(4096 * lz)));
    sw(car + kObjForwardSpeed, 12000);
    sb(car + kObjAiMode, i == 0 ? 0 : 1);
    for (uint32_t b : {1u, 0u}) {
      sb(car + kObjCornerBank, b);
      g_cpu.a0() = car;
      body_corners(&g_cpu);
    }
    for (uint32_t k = 0; k < 3; ++k)  // the per-car loop's step of the frame
      sw(step_vector(i) + 4 * k, uint32_t(int64_t(int32_t(lw(car + kObjVelocity + 4 * k))) * 2184 / 65536));
  }
  std::vector<uint8_t> cars(g_ram + (kCars & 0x1FFFFF), g_ram + (kCars & 0x1FFFFF) + kCarsBytes);
  std::vector<uint8_t> steps(16 * 6);
  std::memcpy(steps.data(), g_scratch + (kStepVectors & 0x3FF), steps.size());
  uint32_t hits = 0;
  for (auto _ : state) {
    std::memcpy(g_ram + (kCars & 0x1FFFFF), cars.data(), kCarsBytes);
    std::memcpy(g_scratch + (kStepVectors & 0x3FF), steps.data(), steps.size());
    run(tamain_80067330, kCars, 6, 0);
    hits = 0;
    for (uint32_t i = 0; i < 6; ++i) hits += lbu(car_object(i) + kObjWallHit) != 0;
  }
  for (Slot& s : slots) s.slot = s.saved;
  state.counters["wall_hits"] = hits;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_ContactDriverSixCars)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Race start's per-frame routines: for each of six cars the time step, the
// wheel offsets, the footprint corners and the pedal level byte (the player
// car's from its control values, the others' from their amounts), then the
// race order update with the race comparison over cars that overtake each
// other in turn. Cars, sine table and settings synthetic.

constexpr uint32_t kBenchControls = 0x80110000;

void start_frame_cars() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  sh(kCarCount, 6);
  sw(kStepRate, 30);
  sw(kStepTime, 2184);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = car_object(i);
    sh(car + kObjTimeFactor, 4096 + 100 * i);
    sh(car + kObjBodyYaw, 300 * i);
    for (uint32_t k = 0; k < 3; ++k) {
      sh(car + kObjAxisLong + 2 * k, uint16_t(int16_t(k == 1 ? 4000 : 300)));
      sh(car + kObjAxisLat + 2 * k, uint16_t(int16_t(k == 0 ? 4000 : -300)));
    }
    sw(car + kObjBodyFront, 10240);
    sw(car + kObjBodyRear, 9216);
    sh(car + kObjBodyWidth, 7372);
    sh(car + kObjFrontAxleArm, 4915);
    sh(car + kObjRearAxleArm, 5325);
    sh(car + kObjFrontHalfTrack, 3072);
    sh(car + kObjRearHalfTrack, 3112);
    sh(car + kObjThrottleRequest, 2048);
    sh(car + kObjLapCount, 1);
    sw(car + kObjCourseProgress, 10000 * i);
    sb(kRaceOrder + i, i);
  }
  sh(kBenchControls + kDiAnalogue, kAnThrottle | kAnBrake);
  sh(kBenchControls + kDiThrottle, 0x0A00);
}

void BM_RaceStartFrameSixCars(benchmark::State& state) {
  start_frame_cars();
  uint32_t frame = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t car = car_object(i);
      run(tamain_80061f40, car, 0, 0);
      run(tamain_8005f504, car, 0, 0);
      run(tamain_800613f0, car, 0, 0);
      if (i == 0) run(tamain_8005205c, car, kBenchControls, 0);
      else run(tamain_8005212c, car, 0, 0);
      // the cars move at their own pace: the order changes from frame to frame
      sw(car + kObjCourseProgress, lw(car + kObjCourseProgress) + 50 * ((i + frame) % 6));
    }
    run(tamain_80065348, kCars, 6, 0);
    ++frame;
  }
  state.counters["leader"] = lbu(kRaceOrder);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceStartFrameSixCars)->Unit(benchmark::kMicrosecond);

// --- Per-car loop ---
// One call of the per-car loop over the cornering cars of the row before:
// timers and time step, the speed-squared values, the engine curve, the
// side stages (translated), then car 0 driven as a player from a cleared
// input (the player drive and its shaping: limit curve, digital steering,
// the pedal ramps) and cars 1 to 5 through the AI's drive preparation, and
// the step vectors. The dynamics body, the AI's driving step, the time step
// and the input-level setters do nothing (their own rows, or not built).
// Curves, gains, pedal rates and the control-source table synthetic.
void BM_CarLoopSixCars(benchmark::State& state) {
  cornering_cars();
  NativeFn* idle[] = {&TA_SLOT(tamain_8005dc38), &TA_SLOT(tamain_80055d18), &TA_SLOT(tamain_80061f40),
                      &TA_SLOT(tamain_8005205c), &TA_SLOT(tamain_8005212c)};
  NativeFn saved[std::size(idle)];
  for (size_t k = 0; k < std::size(idle); ++k) saved[k] = *idle[k], *idle[k] = no_work;
  const uint32_t sources[7] = {0x80052514, 0x80052620, 0x80052620, 0x80052620,
                               0x80052620, 0x80052620, 0x80052620};
  for (uint32_t s = 0; s < 7; ++s) sw(0x8008df38 + 4 * s, sources[s]);
  sw(0x80093e1c, 409600), sw(0x80093e20, 49152), sw(0x80093e24, 122880);  // steering gains
  for (uint32_t k = 0; k < 12; ++k) sh(0x80093f4c + 2 * k, 300);           // pedal rates
  sh(0x800b640e, 0);
  sw(0x80093dc4, 2867);  // slipstream drag
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t rec = 0x800b6880 + 3380 * i, car = rec + 40;
    const uint32_t points = 0x80121000 + 0x40 * i;
    sh(car + 520, 3), sh(car + 522, 0), sw(car + 524, points), sw(car + 528, points + 12);  // engine
    const int32_t torque[6] = {0, 120000, 280000, 50000, 140000, 100000};
    for (uint32_t k = 0; k < 6; ++k) sw(points + 4 * k, uint32_t(torque[k]));
    sh(car + 460, 2), sh(car + 462, 0), sw(car + 464, points + 24), sw(car + 468, points + 28);  // limit
    sh(points + 24, 0), sh(points + 26, 32767), sh(points + 28, 600), sh(points + 30, 200);
    sw(car + 1888, 150000), sw(car + 664, 40);  // engine speed, drag
    sw(car + 1656, 3000), sw(car + 1660, 800), sw(car + 1664, 1200);  // air drag and loads
    sh(rec + 24, i == 0 ? 0 : 1);  // control source
    sb(car + 1689, i == 0 ? 0 : 2);  // player, then computer drivers
  }
  for (auto _ : state) {
    steady_cars();
    steady_cornering();
    sh(0x800b68a8 + 14, 0), sh(0x800b68a8 + 26, 0);  // car 0's steering from the centre
    run(tamain_80052174, 0x800b6880, 6, 0);
  }
  for (size_t k = 0; k < std::size(idle); ++k) *idle[k] = saved[k];
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CarLoopSixCars)->Unit(benchmark::kMicrosecond);

// --- Race frame callbacks ---
// One frame of the race scene's callbacks as the frame-loop runner makes it
// (frame start, logic, exit test, draw, frame end) with six cars, per run:
// the controller read, the pause input, the sound as the pause stands, the
// music, the end-of-race checks, the frame's progress over the cars (pad
// motors, the skidding wheels' smoke), the lap timing and the smoke's frame
// over the pool. Stood in by routines that do nothing: the simulation step,
// the scene and the HUD (each a row of its own), the cameras, the
// controller library and the pad motors, the sound and CD audio, the time
// texts, the drawing sync and the graphics calls. A race of three laps, one
// view, three cars skidding on their rear wheels (level 160), which keeps
// most of the 128 puffs in use; cars synthetic.
void race_frame_cars() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  for (NativeFn* slot :
       {&TA_SLOT(tamain_80052c10), &TA_SLOT(tamain_8002b8a0), &TA_SLOT(tamain_8002b5e8), &TA_SLOT(tamain_80029090),
        &TA_SLOT(tamain_8001e07c), &TA_SLOT(tamain_8001e218), &TA_SLOT(tamain_8001e2d4), &TA_SLOT(tamain_8007a730),
        &TA_SLOT(tamain_8003136c), &TA_SLOT(tamain_80031630), &TA_SLOT(tamain_800316d8), &TA_SLOT(tamain_80031ca0),
        &TA_SLOT(tamain_800701c4), &TA_SLOT(tamain_80070200), &TA_SLOT(tamain_8006ffd8), &TA_SLOT(tamain_80070004),
        &TA_SLOT(tamain_80070034), &TA_SLOT(tamain_800700f8), &TA_SLOT(tamain_8006ca30), &TA_SLOT(tamain_80086b5c),
        &TA_SLOT(tamain_8006f778), &TA_SLOT(tamain_80070220), &TA_SLOT(tamain_8007029c), &TA_SLOT(tamain_800702d8),
        &TA_SLOT(tamain_80030bec)})
    *slot = no_work;
  sh(kCarCount, 6);
  sh(kLoadedSlots, 6);
  sw(kFrameStep, 2);
  sb(kRaceKind, 0);
  sh(kRaceLaps, 3);
  sh(kRaceState, 0);
  sb(kPauseState, 0);
  sw(kReplay, 0);
  sb(kViewLayout, 0);
  sb(kSessionResult, 0);
  sw(kRaceClock, 90000);
  sw(kRaceScene, 0x80120000);
  for (uint32_t n = 0; n < 6; ++n) {
    const uint32_t car = kCars + kCarSize * n;
    sw(car + kCarFlags, kCarDriven);
    sh(car + kCarLap, 2);
    sh(car + kCarPlayerSlot, n == 0 ? kSlotPlayer1 : 0);
    sh(car + kCarControlSource, n == 0 ? kSourcePad1 : kSourceNone);
    for (uint32_t w = 2; w < 4 && n % 2 == 0; ++w) sb(obj_wheel(car + kCarObject, w) + kWbWheelEffect, 160);
  }
}

void race_frame() {
  for (NativeFn fn : {tamain_8002b56c, tamain_8002b2f0, tamain_8002b414, tamain_8002ba28, tamain_8002b5a0})
    run(fn, 0, 0, 0);
}

void BM_RaceFrameCallbacksSixCars(benchmark::State& state) {
  race_frame_cars();
  for (int i = 0; i < 60; ++i) race_frame();  // the smoke pool settled
  for (auto _ : state) race_frame();
  uint32_t puffs = 0;
  for (uint32_t k = 0; k < kSmokeMapWords; ++k) puffs += uint32_t(__builtin_popcount(lw(kSmokeMap + 4 * k)));
  state.counters["puffs_in_use"] = puffs;
  state.counters["session_result"] = lb(kSessionResult);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceFrameCallbacksSixCars)->Unit(benchmark::kMicrosecond);

}  // namespace
namespace body_bench {
#include "tests/game/tamain/physics/body_drop.inc"
}  // namespace body_bench

namespace {

void body_cars() {
  using namespace body_bench;
  using course_bench::kAtanTable;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kSineTable + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  for (uint32_t i = 0; i < 4097; ++i) sh(0x800af9fc + 2 * i, uint32_t(kAtanTable[i]));
  for (uint32_t i = 0; i < 8; ++i) {
    sb(0x800999c4 + i, uint32_t(course_bench::kOctantMask[i]));
    sh(0x800999cc + 2 * i, uint32_t(course_bench::kOctantBase[i]));
  }
  TA_SLOT(tamain_8005f504) = no_work;
  sh(kStartCount, 0);
  sw(kStepRate, 30);
  for (uint32_t j = 0; j < 2; ++j) {
    sw(kFollowYawStiffness + 4 * j, uint32_t(kFollowStiffness[j]));
    sw(kFollowYawDamping + 4 * j, uint32_t(kFollowDamping[j]));
  }
  const DropBody& b = kDropBody;
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = car_object(i);
    for (uint32_t at = 0; at < kCarSize; at += 4) sw(kCars + kCarSize * i + at, 0);
    sb(car + kObjDriverKind, 3);
    sw(car + kObjStepTime, uint32_t(kDropPaceStep));
    sw(car + kObjStepInverse, uint32_t(kDropFrameRate << 12));
    sh(car + kObjIdleRpm, 800);
    sh(car + kObjFrontAxleArm, uint32_t(b.front_axle_arm));
    sh(car + kObjRearAxleArm, uint32_t(b.rear_axle_arm));
    sh(car + kObjWheelbase, uint32_t(b.wheelbase));
    sh(car + kObjTrackWidth, uint32_t(b.track_width));
    sh(car + kObjCgFraction, uint32_t(b.cg_fraction));
    sh(car + kObjFrontHalfTrack, uint32_t(b.front_half_track));
    sh(car + kObjRearHalfTrack, uint32_t(b.rear_half_track));
    sw(car + kObjHeaveGain, uint32_t(b.heave_gain));
    const int32_t radius[2] = {1229, 1270}, inverse[2] = {13332, 12900};
    for (uint32_t j = 0; j < 2; ++j) {
      sw(car + kObjPitchGain + 4 * j, uint32_t(b.pitch_gain[j]));
      sw(car + kObjRollGain + 4 * j, uint32_t(b.roll_gain[j]));
      sh(car + kObjWheelRadius + 2 * j, uint32_t(radius[j]));
      sh(car + kObjWheelRadiusInverse + 2 * j, uint32_t(inverse[j]));
      put_suspension(car + kObjSuspension + kAxleSuspensionSize * j, [j](uint32_t k) { return kDropSusp[j].v[k]; });
    }
    sw(car + kObjPosition, uint32_t(kDropX));
    sw(car + kObjPosition + 4, uint32_t(kDropY + 8000 * int32_t(i)));
    sw(car + kObjPosition + 8, uint32_t(kRideHeight));
    for (uint32_t row : {kObjAxisLong, kObjGroundAxisLong}) {
      sh(row + car + 2, 4096);                        // along the course
      sh(row + car + kObjAxisStride, 4096);           // lateral
      sh(row + car + 2 * kObjAxisStride + 4, 4096);   // up
    }
    for (uint32_t w = 0; w < 4; ++w) {
      sb(obj_wheel(car, w) + kWbContact, 1);
      sh(obj_wheel(car, w) + kWbSuspExtension, uint32_t(kStaticDeflection));
      sh(obj_wheel(car, w) + kWbHeightOffset, 0);
    }
  }
}

void BM_BodyAttitudeSixCars(benchmark::State& state) {
  body_cars();
  for (auto _ : state) run(tamain_8005284c, kCars, 6, 0);
  state.counters["height"] = double(int32_t(lw(car_object(0) + kObjPosition + 8)));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_BodyAttitudeSixCars)->Unit(benchmark::kMicrosecond);

// --- Car-to-car contact ---------------------------------------------------------
// The contact driver for six cars bunched at the start, two columns
// overlapping side by side, each row 1,544 behind the next and closing on
// it by 2,000 in the frame: resets, moves, the five pair passes (the rows'
// crossings resolved, the columns' overlaps pushed), the pairs' proximity
// and the clamp.
// The start countdown is left running so that the moves skip the course's
// wall test (no course is loaded here); the pair passes all run.
void bunch_cars() {
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = car_object(i);
    sh(car + kObjBodyYaw, 20 * i);
    sw(car + kObjPosition, 5000 * (i % 2));
    sw(car + kObjPosition + 4, 21000 * (i / 2) + 2000 * (i % 2));
    sw(car + kObjPosition + 8, 0);
    for (uint32_t k = 0; k < 3; ++k) sw(car + kObjVelocity + 4 * k, k == 1 ? 120000 - 60000 * (i / 2) : 0);
    for (uint32_t b = 0; b < 2; ++b) {
      sb(car + kObjCornerBank, b);
      run(tamain_800613f0, car, 0, 0);
    }
    const uint32_t step = step_vector(i);
    sw(step + kSvPosition, 0);
    sw(step + kSvPosition + 4, 4000 - 2000 * (i / 2));
    sw(step + kSvPosition + 8, 0);
    sw(step + kSvYaw, 0);
  }
}

void BM_ContactDriverSixCarsBunched(benchmark::State& state) {
  start_frame_cars();
  sh(kStartCount, 1);
  run(tamain_80061fd4, 0, 0, 0);
  uint32_t touching = 0, pushed = 0;
  for (auto _ : state) {
    // the frame before: the cars at their places, the pair rows of that
    // frame in the bank the driver's corner pass turns into the last one
    state.PauseTiming();
    bunch_cars();
    run(tamain_800621fc, kCars, 6, 0);
    state.ResumeTiming();
    run(tamain_80067330, kCars, 6, 0);
    touching = pushed = 0;
    for (uint32_t i = 0; i < 6; ++i) {
      touching += lhu(car_object(i) + kObjContactLevel) != 0;
      pushed += lw(car_object(i) + kObjOverlapPush) != 0;
    }
  }
  state.counters["cars_touching"] = touching;
  state.counters["cars_pushed"] = pushed;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_ContactDriverSixCarsBunched)->Unit(benchmark::kMicrosecond);

// A race frame's drawing, sound and bookkeeping, with precise vertices on:
// the six cars' first pass, their wheels and second passes, the sound
// driver's tick and the sound chip's mix of a frame, the frame engine's
// bookkeeping, and the command processor's synthetic frame of 2,950
// primitives (bench/synthetic_frame.h) with its vertical blank. Each part is
// timed after its own set-up (outside the time: the parts plant different
// cells), so the figure is their sum with the caches as each set-up leaves
// them; the label's frame share is that sum over the 16.7 ms frame. The parts
// are timed on the thread's own processor clock.

void BM_RaceFrame(benchmark::State& state) {
  int prims = 0;
  const std::vector<uint32_t> gpu_words = bench_frame::race_frame_words(&prims);
  Renderer* const saved = g_renderer;
  Renderer* const soft = make_soft_renderer();
  bench_frame::put_texture(soft);
  constexpr int kParts = 5;
  static const char* const kNames[kParts] = {"cars_us", "wheels_and_second_pass_us", "sound_us",
                                             "frame_engine_us", "gpu_frame_us"};
  double part_s[kParts] = {};
  uint32_t pan = 0;
  uint64_t car_bytes = 0, wheel_bytes = 0;
  for (auto _ : state) {
    double frame_s = 0.0;
    auto timed = [&](int part, auto&& work) {
      const double t0 = thread_seconds();
      work();
      const double s = thread_seconds() - t0;
      part_s[part] += s;
      frame_s += s;
    };
    {
      const EmptySlots stand_ins = six_car_view();
      timed(0, [] {
        sw(0x800bfe7c, kRPackets);
        run(tamain_80021da8, kRPw, 0, 0);
      });
      car_bytes += lw(0x800bfe7c) - kRPackets;
    }
    car_view();
    timed(1, [] {
      sw(kWWrite, kWPackets);
      for (int car = 0; car < 6; ++car) car_wheels(), car_second_pass();
    });
    wheel_bytes += lw(kWWrite) - kWPackets;
    sound_ticks_view();
    timed(2, [&] {
      sound_ticks(&pan);
      spu_tick_frame();
    });
    start_frame_engine();
    timed(3, [] {
      run(tamain_8006f8e0, 0, 0, 0);
      run(tamain_80078ab8, 3, 0, 0);
      run(tamain_80078b40, 1, 0, 0);
      run(tamain_80086b5c, 0, 0, 0);
    });
    g_renderer = soft;
    timed(4, [&] {
      for (uint32_t w : gpu_words) gpu_gp0(w);
      gpu_vblank();
    });
    g_renderer = saved;
    state.SetIterationTime(frame_s);
  }
  if (car_bytes == 0 || wheel_bytes == 0) state.SkipWithError("a part drew nothing");
  const double n = double(std::max<int64_t>(1, int64_t(state.iterations())));
  double frame_s = 0.0;
  for (int k = 0; k < kParts; ++k) {
    state.counters[kNames[k]] = 1e6 * part_s[k] / n;
    frame_s += part_s[k];
  }
  frame_share(state, frame_s);
  delete soft;
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
