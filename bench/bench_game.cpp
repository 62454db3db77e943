// The C library routines the game runs most over large data: the check value
// over the largest record it seals (46,016 bytes: the career save) and the
// fill and copy of a 64 KB buffer. A frame is 16.7 ms.
#include "runtime/guest.h"
#include "game/routines.h"

#include <benchmark/benchmark.h>


namespace {

void run(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2) {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = ~uint64_t{0};
  g_cpu.a0() = a0;
  g_cpu.a1() = a1;
  g_cpu.a2() = a2;
  fn(&g_cpu);
}

void BM_CheckValueSave(benchmark::State& state) {
  for (auto _ : state) {
    run(tamain_8007aa0c, 0x80100000, 46016, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 46016);
}
BENCHMARK(BM_CheckValueSave);

void BM_Fill64K(benchmark::State& state) {
  for (auto _ : state) run(tamain_8007bc90, 0x80100001, 0x5A, 65536);
  state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_Fill64K);

void BM_Copy64K(benchmark::State& state) {
  for (auto _ : state) run(tamain_8007bd34, 0x80100000, 0x80140003, 65536);
  state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_Copy64K);

}  // namespace

BENCHMARK_MAIN();
