// The sound mix and the motion decoder. A frame is 16.7 ms: the mix of 24
// voices must take a small part of it, and the decoder must keep up with a
// 320 x 240 movie at 30 frames per second (300 macroblocks a frame, 9,000 a
// second).
#include "runtime/mdec.h"
#include "runtime/spu.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// 24 voices looping over 64 blocks of varied ADPCM data, at varied pitches,
// with noise on two and pitch modulation on four.
void setup_voices() {
  spu_init();
  uint8_t* ram = spu_ram();
  uint32_t seed = 12345;
  for (uint32_t b = 0; b < 64; ++b) {
    uint8_t* p = ram + 0x1000 + 16 * b;
    p[0] = uint8_t((b % 5) << 4 | (b % 12));
    p[1] = b == 0 ? 4 : b == 63 ? 3 : 0;
    for (int i = 2; i < 16; ++i) {
      seed = seed * 1103515245 + 12345;
      p[i] = uint8_t(seed >> 16);
    }
  }
  spu_write16(0x1AA, 0xC000 | (12u << 10));
  spu_write16(0x180, 0x3FFF);
  spu_write16(0x182, 0x3FFF);
  for (int n = 0; n < kSpuVoices; ++n) {
    uint32_t base = uint32_t(n) * 16;
    spu_write16(base + 0, 0x1800);
    spu_write16(base + 2, 0x1800);
    spu_write16(base + 4, 0x0800 + 0x0100 * uint32_t(n));
    spu_write16(base + 6, 0x1000 / 8);
    spu_write16(base + 8, 0x1A3F);  // attack, decay, sustain level
    spu_write16(base + 10, 0x4C8A);  // slow sustain, release
  }
  spu_write16(0x190, 0x5500);
  spu_write16(0x194, 0x0003);
  spu_write16(0x188, 0xFFFF);
  spu_write16(0x18A, 0x00FF);
}

void BM_SpuTickFrame24Voices(benchmark::State& state) {
  setup_voices();
  for (auto _ : state) spu_tick_frame();
  int frames = 0;
  benchmark::DoNotOptimize(spu_last_frame(&frames));
  state.counters["samples"] = frames;
}
BENCHMARK(BM_SpuTickFrame24Voices)->Unit(benchmark::kMicrosecond);

// One movie frame of 300 colour macroblocks with a few coefficients per block,
// decoded to 15 bits and drained as DMA channel 1 would.
std::vector<uint32_t> movie_frame() {
  std::vector<uint16_t> h;
  uint32_t seed = 99;
  for (int mb = 0; mb < 300; ++mb)
    for (int b = 0; b < 6; ++b) {
      seed = seed * 1103515245 + 12345;
      h.push_back(uint16_t((2 << 10) | ((seed >> 16) & 0x1FF)));
      for (int k = 0; k < 10; ++k) {
        seed = seed * 1103515245 + 12345;
        h.push_back(uint16_t((((seed >> 20) & 3) << 10) | ((seed >> 8) & 0x3F)));
      }
      h.push_back(0xFE00);
    }
  if (h.size() & 1) h.push_back(0xFE00);
  std::vector<uint32_t> w;
  for (size_t i = 0; i < h.size(); i += 2) w.push_back(h[i] | (uint32_t(h[i + 1]) << 16));
  return w;
}

void BM_MdecMovieFrame(benchmark::State& state) {
  mdec_init();
  mdec_write(0, 0x40000001);
  for (int i = 0; i < 32; ++i) mdec_write(0, 0x02020202u + uint32_t(i));
  std::vector<uint32_t> w = movie_frame();
  uint32_t sink = 0;
  for (auto _ : state) {
    mdec_write(0, 0x38000000u | uint32_t(w.size()));
    for (uint32_t x : w) mdec_dma_in(x);
    while (mdec_out_words()) sink += mdec_dma_out();
  }
  benchmark::DoNotOptimize(sink);
  state.counters["macroblocks/s"] =
      benchmark::Counter(300.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdecMovieFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
