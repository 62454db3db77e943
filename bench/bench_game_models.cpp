// The model renderers and the cars' models: renderers A and B, the car-model
// driver and the race's first car pass, the deepest subdivision, the clip
// kernels, a car's wheels and its second pass.

#include "bench/game_kit.h"
#include "bench_game_models.routines.h"

#include <benchmark/benchmark.h>

namespace {

using namespace game_kit;

// The model renderers: renderers A and B over a synthetic 1,000-primitive
// part (125 of each kind, small polygons inside the view), the worst
// subdivision (a textured triangle split 4^6 times) and each clip kernel on a
// triangle that crosses the near and the left plane.
void render_bench(benchmark::State& state, NativeFn fn) {
  render_part();
  uint64_t packets = 0;
  for (auto _ : state) {
    sw(kRPw + 932, kRPackets);
    g_cpu.a0() = kRPart;
    g_cpu.a1() = kRPw;
    fn(&g_cpu);
    for (uint32_t p = kRPackets; p < lw(kRPw + 932); p += 4 + 4 * (lw(p) >> 24)) ++packets;
  }
  state.counters["packets_per_ms"] = benchmark::Counter(double(packets) / 1000.0, benchmark::Counter::kIsRate);
}
void BM_RendererA(benchmark::State& state) { render_bench(state, tamain_80072528); }
BENCHMARK(BM_RendererA)->Unit(benchmark::kMicrosecond);
void BM_RendererB(benchmark::State& state) { render_bench(state, tamain_800743a0); }
BENCHMARK(BM_RendererB)->Unit(benchmark::kMicrosecond);

// The car-model driver on the same 1,000-primitive part as one car's body:
// drawn in front of the camera, or culled behind it; and the race's first car
// pass over six such cars. The camera tests are empty stand-ins until they
// are translated, and so are the palette exchange, the wheels and the second
// pass here (their own section measures them); the overlay is on.
void BM_CarModelDriver(benchmark::State& state) {
  const EmptySlots stand_ins = car_body_view();
  sw(kRPw + 872, state.range(0) ? uint32_t(-512) : 512u);  // in front, or behind the camera
  for (auto _ : state) {
    sw(0x800bfe7c, kRPackets);
    run(tamain_8006cb7c, kRPw, kCModel + 60, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.SetLabel(state.range(0) ? "culled" : "drawn");
}
BENCHMARK(BM_CarModelDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The race's six cars on the car-body view, each drawn by the first car pass.
// With geometry correction on and off (taken at a frame's start): off, the
// records are still made but no precise translation is looked up.
void BM_RaceCarPassSixCars(benchmark::State& state) {
  const EmptySlots stand_ins = six_car_view();
  pgxp_set_precise(state.range(0) != 0);
  pgxp_new_frame();
  for (auto _ : state) {
    sw(0x800bfe7c, kRPackets);
    run(tamain_80021da8, kRPw, 0, 0);
  }
  pgxp_set_precise(true);
  pgxp_new_frame();
}
BENCHMARK(BM_RaceCarPassSixCars)->Arg(1)->Arg(0)->ArgName("precise")->Unit(benchmark::kMicrosecond);

// One textured triangle of doubled screen area 2,000 x 2,000: 4^6 pieces.
void BM_DeepestSubdivision(benchmark::State& state) {
  render_view();
  gte_ctc2(&g_cpu, GTE_TRZ, 256);                       // one pixel per unit
  sh(kRVerts + 0, 0xFC18), sh(kRVerts + 2, 0xFC18);    // (-1000, -1000)
  sh(kRVerts + 8, 1000), sh(kRVerts + 10, 0xFC18);     // (1000, -1000)
  sh(kRVerts + 16, 0xFC18), sh(kRVerts + 18, 1000);    // (-1000, 1000)
  sw(kRPrims, 0u | 1u << 9 | 2u << 18);
  for (uint32_t w = 1; w < 7; ++w) sw(kRPrims + 4 * w, w == 3 ? 0x24808080u : 0);
  sh(kRPart + 52, 1);
  sw(kRPart + 8, kRPrims);
  for (auto _ : state) {
    sw(kRPw + 932, kRPackets);
    g_cpu.a0() = kRPart;
    g_cpu.a1() = kRPw;
    tamain_80072528(&g_cpu);
  }
  state.counters["packets"] = double(lw(kRPw + 932) - kRPackets) / 32;
}
BENCHMARK(BM_DeepestSubdivision)->Unit(benchmark::kMicrosecond);

// A triangle with a corner behind the near plane and one left of the left
// plane: two planes clipped, five corners, two packets.
void kernel_bench(benchmark::State& state, NativeFn fn) {
  render_view();
  gte_ctc2(&g_cpu, GTE_TRZ, 0);
  sw(kRPw + 92, 0);
  const int16_t corners[3][3] = {{-10, 0, 300}, {-400, 20, 300}, {30, 40, 60}};
  for (auto _ : state) {
    for (uint32_t k = 0; k < 3; ++k) {
      uint32_t slot = kRPw + 324 + 32 * k;
      for (uint32_t c = 0; c < 3; ++c) sh(slot + 2 * c, uint16_t(corners[k][c]));
      sw(slot + 12, 0x20402040u + k);
      sw(slot + 16, 0x00804020u << k);
    }
    sh(kRPw + 184, 3);
    sw(kRPw + 156, 0x20808080);
    sw(kRPw + 168, kROt);
    sw(kRPw + 172, kRPackets);
    g_cpu.a0() = kRPw;
    fn(&g_cpu);
  }
  state.counters["drawn"] = g_cpu.v0();
}
void BM_ClipFlat(benchmark::State& state) { kernel_bench(state, tamain_80068c78); }
BENCHMARK(BM_ClipFlat)->Unit(benchmark::kMicrosecond);
void BM_ClipShaded(benchmark::State& state) { kernel_bench(state, tamain_8006921c); }
BENCHMARK(BM_ClipShaded)->Unit(benchmark::kMicrosecond);
void BM_ClipShadedTextured(benchmark::State& state) { kernel_bench(state, tamain_8006982c); }
BENCHMARK(BM_ClipShadedTextured)->Unit(benchmark::kMicrosecond);
void BM_ClipTextured(benchmark::State& state) { kernel_bench(state, tamain_8006a67c); }
BENCHMARK(BM_ClipTextured)->Unit(benchmark::kMicrosecond);

// A car's wheels and its second pass, on the renderers' view: the car at
// (0, 0, 3,000), a synthetic sine table, a 24-quad wheel (12 tread and 12
// side quads) for every level, and a flat model of 40 triangles and 60 quads
// under the body. Six cars of a frame draw these six times.
void BM_CarWheels(benchmark::State& state) {
  car_view();
  uint64_t packets = 0;
  for (auto _ : state) {
    sw(kWWrite, kWPackets);
    car_wheels();
    packets += (lw(kWWrite) - kWPackets) / 40;
  }
  if (packets == 0) state.SkipWithError("the wheels drew nothing");
  state.counters["quads"] = double(packets) / double(state.iterations());
}
BENCHMARK(BM_CarWheels)->Unit(benchmark::kMicrosecond);

// Arg 0: the box inside the view (fast path); 1: the near depth through the
// box (careful path).
void BM_CarSecondPass(benchmark::State& state) {
  car_view();
  if (state.range(0)) sh(kRPw + 8, 3000);
  uint64_t packets = 0;
  for (auto _ : state) {
    sw(kWWrite, kWPackets);
    car_second_pass();
    packets += lw(kWWrite) - kWPackets;
  }
  state.counters["packet_bytes"] = double(packets) / double(state.iterations());
}
BENCHMARK(BM_CarSecondPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
