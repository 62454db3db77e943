// The run time's hot paths: indirect calls through the function tables and
// inline guest memory access. A frame is 16.7 ms; the game makes a few
// thousand indirect calls and some hundred thousand loads and stores in one.
#include "runtime/guest.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kEntries = 1567;  // as many routines as the race executable has
const uint8_t kSig[16] = {'B', 'E', 'N', 'C', 'H'};

void leaf(CPU* cpu) { cpu->r[R_V0] += 1; }

std::vector<FuncEntry> table;

void install() {
  if (!table.empty()) return;
  for (uint32_t i = 0; i < kEntries; ++i) table.push_back({0x80010000 + 64 * i, leaf});
  // The bench module stands in front of the five executables, as the resident one would.
  g_modules[g_module_count++] = {"bench", 0x80010000, 0x800B4000, 0x80011000, kSig, 16,
                                 table.data(), kEntries};
  std::memcpy(g_ram + 0x11000, kSig, 16);
}

void BM_RtCallHit(benchmark::State& state) {
  install();
  uint32_t i = 0;
  for (auto _ : state) {
    rt_call(&g_cpu, 0x80010000 + 64 * (i++ % kEntries));
  }
  benchmark::DoNotOptimize(g_cpu.r[R_V0]);
}
BENCHMARK(BM_RtCallHit);

void BM_DispatchLookupMiss(benchmark::State& state) {
  install();
  uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dispatch_lookup(0x80010004 + 64 * (i++ % kEntries), nullptr));
  }
}
BENCHMARK(BM_DispatchLookupMiss);

NativeFn ta_slot_bench_leaf = leaf;

void BM_SlotCall(benchmark::State& state) {
  for (auto _ : state) {
    ta_slot_bench_leaf(&g_cpu);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SlotCall);

void BM_InlineLoads(benchmark::State& state) {
  uint32_t sum = 0;
  for (auto _ : state) {
    for (uint32_t a = 0x80100000; a < 0x80100000 + 4096; a += 4) sum += lw(a);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_InlineLoads);

void BM_InlineStores(benchmark::State& state) {
  uint32_t v = 0;
  for (auto _ : state) {
    for (uint32_t a = 0x80100000; a < 0x80100000 + 4096; a += 4) sw(a, v++);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_InlineStores);

}  // namespace

BENCHMARK_MAIN();
