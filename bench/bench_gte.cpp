// The geometry coprocessor's hot paths: every 3D vertex of a frame goes
// through RTPT and the precise-vertex cache, every polygon through NCLIP. A
// race frame transforms some ten thousand vertices; the 16.7 ms frame leaves
// the GTE a small share of it.
#include "runtime/cpu.h"
#include "runtime/gte.h"
#include "runtime/pgxp.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

uint32_t pack(int lo, int hi) { return (uint32_t(uint16_t(hi)) << 16) | uint16_t(lo); }

void scene() {
  gte_reset();
  gte_ctc2(&g_cpu, 0, pack(4000, 300));
  gte_ctc2(&g_cpu, 1, pack(-200, -300));
  gte_ctc2(&g_cpu, 2, pack(4000, 100));
  gte_ctc2(&g_cpu, 3, pack(200, -100));
  gte_ctc2(&g_cpu, 4, 4000);
  gte_ctc2(&g_cpu, GTE_TRX, 120);
  gte_ctc2(&g_cpu, GTE_TRY, -80);
  gte_ctc2(&g_cpu, GTE_TRZ, 3000);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 300);
  gte_ctc2(&g_cpu, GTE_DQA, uint32_t(-100));
  gte_ctc2(&g_cpu, GTE_DQB, 0x01400000);
}

// RTPT of ever-changing triangles, with the precise records it makes.
void BM_Rtpt(benchmark::State& state) {
  scene();
  g_gte_far = state.range(0) != 0;
  if (g_gte_far) gte_ctc2(&g_cpu, GTE_TRZ, 40000);
  uint32_t i = 0;
  for (auto _ : state) {
    int x = int(i & 511) - 256, y = int((i >> 9) & 255) - 128;
    gte_mtc2(&g_cpu, GTE_VXY0, pack(x, y));
    gte_mtc2(&g_cpu, GTE_VXY1, pack(x + 40, y));
    gte_mtc2(&g_cpu, GTE_VXY2, pack(x, y + 40));
    benchmark::DoNotOptimize(gte_cmd(&g_cpu, 0x00080030));
    if ((++i & 0xFFFF) == 0) pgxp_new_frame();
  }
  g_gte_far = false;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rtpt)->Arg(0)->Arg(1)->ArgName("far");

void BM_Nclip(benchmark::State& state) {
  scene();
  gte_mtc2(&g_cpu, GTE_VXY0, pack(0, 0));
  gte_mtc2(&g_cpu, GTE_VXY1, pack(40, 0));
  gte_mtc2(&g_cpu, GTE_VXY2, pack(0, 40));
  gte_cmd(&g_cpu, 0x00080030);  // precise, tracked corners: the polygon is recorded too
  for (auto _ : state) benchmark::DoNotOptimize(gte_cmd(&g_cpu, 0x00000006));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Nclip);

// One record and one lookup with the position table filled to the given
// share (percent) of its entries in the current generation.
void BM_RecordLookup(benchmark::State& state) {
  pgxp_reset();
  uint32_t fill = uint32_t(uint64_t(kPgxpTableSize) * uint64_t(state.range(0)) / 100);
  std::vector<uint32_t> words(fill ? fill : 1);
  uint32_t k = 0x12345;
  PgxpVert v;
  v.valid = v.tracked = 1;
  for (uint32_t i = 0; i < fill; ++i) {
    k = k * 1664525u + 1013904223u;
    words[i] = k;
    v.x = float(int16_t(k)), v.y = float(int16_t(k >> 16));
    pgxp_record(int16_t(k), int16_t(k >> 16), v);
  }
  size_t i = 0;
  for (auto _ : state) {
    uint32_t w = words[i];
    v.x = float(int16_t(w)), v.y = float(int16_t(w >> 16));
    pgxp_record(int16_t(w), int16_t(w >> 16), v);  // same position: its own slot again
    benchmark::DoNotOptimize(pgxp_lookup_value(w ^ 0x00010000));
    if (++i == words.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordLookup)->Arg(0)->Arg(25)->Arg(50)->Arg(75)->Arg(95)->ArgName("fill%");

}  // namespace

BENCHMARK_MAIN();
