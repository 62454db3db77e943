// The maths library's per-frame work: the eight-corner visibility test of
// every model part, the full-precision transform of positions and the
// rotation from angles of every camera and object. Tables are synthetic.
#include "bench_math.routines.h"
#include "runtime/gte.h"
#include "runtime/guest.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The stack pointer and arguments are set afresh on each call, because g_cpu is shared and a
// routine may leave them changed.
void run(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3 = 0) {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = ~uint64_t{0};
  g_cpu.a0() = a0;
  g_cpu.a1() = a1;
  g_cpu.a2() = a2;
  g_cpu.a3() = a3;
  fn(&g_cpu);
}

// Negative values keep their low 16 bits: -200 is 0xFFFFFF38 and is stored as 0xFF38.
void put_s16(uint32_t at, std::initializer_list<int> v) {
  for (int x : v) sh(at, uint32_t(x)), at += 2;
}

void BM_VisibilityEightCorners(benchmark::State& state) {
  gte_reset();
  constexpr uint32_t kPw = 0x1F800000, kBox = 0x80130000;
  // Each control register packs two matrix entries, so 0x1000 (1.0 in 4.12) in registers 0, 2 and
  // 4 lands on the diagonal: the identity rotation.
  for (int i = 0; i < 5; ++i) gte_ctc2(&g_cpu, GTE_RT + i, (i & 1) ? 0 : 0x1000);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 104u << 16);
  gte_ctc2(&g_cpu, GTE_H, 164);
  put_s16(kPw + 4, {320, 240, 83});
  put_s16(kPw + 116, {2536, 0, 3216, -2536, 0, 3216, 0, 0, 4096, 0});
  put_s16(kPw + 136, {0, 3153, 2614, 0, -2861, 2931, 0, 0, -4096, 0});
  run(tamain_8006eb3c, kPw, 0, 0);
  // Bits 0, 1 and 2 of i pick the x, y and z side: i = 5 puts (200, -150, 1400) at kBox + 40.
  for (int i = 0; i < 8; ++i)
    put_s16(kBox + 8 * uint32_t(i),
            {(i & 1) ? 200 : -200, (i & 2) ? 150 : -150, (i & 4) ? 1400 : 1000, 0});
  for (auto _ : state) {
    run(tamain_8006eb94, kPw, kBox, 8);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
}
BENCHMARK(BM_VisibilityEightCorners);

void BM_FullPrecisionTransform(benchmark::State& state) {
  gte_reset();
  put_s16(0x80100000, {4000, -300, 512, 300, 4000, -100, -512, 100, 4000});
  sw(0x80100020, 0x12345678);
  sw(0x80100024, 0xFEDCBA98);
  sw(0x80100028, 0x00ABCDEF);
  for (auto _ : state) {
    run(tamain_8006b2ac, 0x80100040, 0x80100000, 0x80100020);
    benchmark::DoNotOptimize(lw(0x80100040));
  }
}
BENCHMARK(BM_FullPrecisionTransform);

void BM_RotationFromAngles(benchmark::State& state) {
  gte_reset();
  // One turn of 4,096 steps plus a quarter, so a cosine can be read at index + 1024 without
  // wrapping: 4095 + 1024 = 5119.
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i,
       uint32_t(int32_t(std::lround(4096 * std::sin(i * 6.283185307179586 / 4096)))));
  uint32_t a = 0;
  for (auto _ : state) {
    run(tamain_8006b114, 0x80100040, a, a * 3, a * 7);
    // An odd step takes the angle modulo 4096 through every value before one repeats.
    a += 17;
    benchmark::DoNotOptimize(lw(0x80100040));
  }
}
BENCHMARK(BM_RotationFromAngles);

}  // namespace

BENCHMARK_MAIN();
