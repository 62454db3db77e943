// The run time's hot paths: indirect calls through the function tables and
// inline guest memory access. A frame is 16.7 ms; the game makes a few
// thousand indirect calls and some hundred thousand loads and stores in one.
// Each `_plain` row is the least the same work can cost: a native call through
// an array indexed by the address.
#include "runtime/guest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kEntries = 1567;  // as many routines as the race executable has
constexpr uint32_t kFirst = 0x80010000, kStride = 64;
const uint8_t kSig[16] = {'B', 'E', 'N', 'C', 'H'};

void leaf(CPU* cpu) { cpu->r[R_V0] += 1; }

std::vector<FuncEntry> table;
std::vector<NativeFn> plain;       // one slot per word, as the plain twin indexes
std::vector<uint32_t> sequential;  // call targets in table order
std::vector<uint32_t> shuffled;    // the same targets in random order

void install() {
  if (!table.empty()) return;
  plain.assign(kEntries * kStride / 4, nullptr);
  for (uint32_t i = 0; i < kEntries; ++i) {
    table.push_back({kFirst + kStride * i, leaf});
    plain[kStride / 4 * i] = leaf;
    sequential.push_back(kFirst + kStride * i);
  }
  shuffled = sequential;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(46));
  // The bench module stands beside the five executables, as the resident one would.
  g_modules[g_module_count++] = {"bench", kFirst, 0x800B4000, 0x80011000, kSig, 16,
                                 table.data(), kEntries};
  std::memcpy(g_ram + 0x11000, kSig, 16);
  dispatch_select();
}

void run_calls(benchmark::State& state, const std::vector<uint32_t>& targets) {
  install();
  size_t i = 0;
  for (auto _ : state) {
    rt_call(&g_cpu, targets[i]);
    if (++i == targets.size()) i = 0;
  }
  benchmark::DoNotOptimize(g_cpu.r[R_V0]);
}

void run_plain(benchmark::State& state, const std::vector<uint32_t>& targets) {
  install();
  size_t i = 0;
  for (auto _ : state) {
    NativeFn fn = plain[(targets[i] - kFirst) >> 2];
    benchmark::DoNotOptimize(fn);
    fn(&g_cpu);
    if (++i == targets.size()) i = 0;
  }
  benchmark::DoNotOptimize(g_cpu.r[R_V0]);
}

void BM_RtCallSequential(benchmark::State& state) { run_calls(state, sequential); }
void BM_RtCallSequential_plain(benchmark::State& state) { run_plain(state, sequential); }
void BM_RtCallRandom(benchmark::State& state) { run_calls(state, shuffled); }
void BM_RtCallRandom_plain(benchmark::State& state) { run_plain(state, shuffled); }
BENCHMARK(BM_RtCallSequential);
BENCHMARK(BM_RtCallSequential_plain);
BENCHMARK(BM_RtCallRandom);
BENCHMARK(BM_RtCallRandom_plain);

void BM_DispatchLookupMiss(benchmark::State& state) {
  install();
  uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dispatch_lookup(kFirst + 4 + kStride * (i++ % kEntries), nullptr));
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
