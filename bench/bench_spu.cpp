// The sound mix and the motion decoder. A frame is 16.7 ms: the mix of 24
// voices must take a small part of it, and the decoder must keep up with a
// 320 x 240 movie at 30 frames per second (300 macroblocks a frame, 9,000 a
// second). Each `_plain` row does the same work as a plain loop, the least it
// can cost, for the ratio.
#include "runtime/mdec.h"
#include "runtime/spu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// The same 24 voices as a plain loop, voice by voice over a frame's 736
// samples: block decoding, interpolation, the pitch step and the volume mix,
// with a fixed envelope level in place of the envelope's phases and no noise
// or modulation: the least the frame's mix can cost.
void BM_SpuTickFrame24Voices_plain(benchmark::State& state) {
  setup_voices();
  constexpr int kFrames = 736;
  static const int kF0[5] = {0, 60, 115, 98, 122}, kF1[5] = {0, 0, -52, -55, -60};
  const uint8_t* ram = spu_ram();
  struct Voice {
    uint32_t addr = 0x1000, pos = 0;
    int32_t s1 = 0, s2 = 0;
    int16_t block[28];
  } voices[kSpuVoices];
  auto decode = [&](Voice& x) {
    const uint8_t* b = ram + x.addr;
    int shift = std::min(b[0] & 15, 12), filter = std::min((b[0] >> 4) & 7, 4);
    for (int i = 0; i < 28; ++i) {
      int32_t smp = int16_t(uint16_t(((b[2 + i / 2] >> ((i & 1) * 4)) & 15) << 12)) >> shift;
      smp += (kF0[filter] * x.s1 + kF1[filter] * x.s2 + 32) >> 6;
      smp = std::clamp(smp, -0x8000, 0x7FFF);
      x.s2 = x.s1, x.s1 = smp;
      x.block[i] = int16_t(smp);
    }
  };
  for (Voice& x : voices) decode(x);
  std::vector<int32_t> ls(kFrames), rs(kFrames);
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    std::fill(ls.begin(), ls.end(), 0);
    std::fill(rs.begin(), rs.end(), 0);
    for (int n = 0; n < kSpuVoices; ++n) {
      Voice& x = voices[n];
      const uint32_t pitch = 0x0800 + 0x0100 * uint32_t(n);
      for (int t = 0; t < kFrames; ++t) {
        uint32_t i = x.pos >> 12, frac = x.pos & 0xFFF;
        int32_t here = x.block[std::min(i, 27u)], next = i < 27 ? x.block[i + 1] : here;
        int32_t value = (((next - here) * int32_t(frac)) >> 12) + here;
        x.pos += std::min(pitch, 0x4000u);
        while (x.pos >= 0x1C000) {
          x.addr = x.addr + 16 >= 0x1400 ? 0x1000 : x.addr + 16;
          decode(x);
          x.pos -= 0x1C000;
        }
        int16_t o = int16_t((0x4000 * value) >> 15);
        ls[size_t(t)] += (o * 0x1800) >> 14;
        rs[size_t(t)] += (o * 0x1800) >> 14;
      }
    }
    for (int t = 0; t < kFrames; ++t) {
      out[2 * size_t(t)] = int16_t(std::clamp((std::clamp(ls[size_t(t)], -0x8000, 0x7FFF) * 0x3FFF) >> 14, -0x8000, 0x7FFF));
      out[2 * size_t(t) + 1] = int16_t(std::clamp((std::clamp(rs[size_t(t)], -0x8000, 0x7FFF) * 0x3FFF) >> 14, -0x8000, 0x7FFF));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SpuTickFrame24Voices_plain)->Unit(benchmark::kMicrosecond);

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
  std::vector<uint32_t> frame(300 * 128);
  for (auto _ : state) {
    mdec_write(0, 0x38000000u | uint32_t(w.size()));
    for (uint32_t x : w) mdec_dma_in(x);
    const uint32_t n = mdec_out_words();  // channel 1 takes a frame's words in one piece
    mdec_dma_out_block(frame.data(), std::min<uint32_t>(n, uint32_t(frame.size())));
    sink += frame[n / 2];
  }
  benchmark::DoNotOptimize(sink);
  state.counters["macroblocks/s"] =
      benchmark::Counter(300.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdecMovieFrame)->Unit(benchmark::kMillisecond);

// The same frame as a plain loop: the halfwords straight to 15-bit words in
// an array, with the decoder's arithmetic (dequantisation, the separable
// float IDCT skipping zero rows, colour conversion, rounding) and none of its
// command handling or queue.
void BM_MdecMovieFrame_plain(benchmark::State& state) {
  std::vector<uint32_t> w = movie_frame();
  std::vector<uint16_t> h;
  for (uint32_t x : w) h.push_back(uint16_t(x)), h.push_back(uint16_t(x >> 16));
  static const uint8_t zz[64] = {
      0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
      41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
      30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  uint8_t qts[2][64];  // as the command above loads them: luma, then chroma
  for (int i = 0; i < 128; ++i) qts[i / 64][i % 64] = uint8_t(i % 4 ? 2 : 2 + i / 4);
  float cs[8][8];  // [u][x]
  for (int x = 0; x < 8; ++x)
    for (int u = 0; u < 8; ++u)
      cs[u][x] = float((u == 0 ? 1.0 / std::sqrt(2.0) : 1.0) * 0.5 *
                       std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16.0));
  auto pixel = [](float f) {
    int32_t i = int32_t(f);
    float frac = f - float(i);
    i += (frac >= 0.5f) - (frac <= -0.5f);
    return std::clamp(i, -128, 127);
  };
  std::vector<uint32_t> out(300 * 128);
  for (auto _ : state) {
    size_t at = 0, o = 0;
    for (int mb = 0; mb < 300; ++mb) {
      float blk[6][64];
      for (int b = 0; b < 6; ++b) {
        const uint8_t* qt = qts[b < 2 ? 1 : 0];
        int32_t coef[64] = {};
        uint16_t dc = h[at++];
        int32_t q = dc >> 10;
        coef[0] = (int32_t(uint32_t(dc) << 22) >> 22) * qt[0];
        for (int pos = 0; h[at] != 0xFE00; ++at) {
          pos += (h[at] >> 10) + 1;
          if (pos < 64) coef[zz[pos]] = (q * (int32_t(uint32_t(h[at]) << 22) >> 22) * qt[pos] + 4) / 8;
        }
        ++at;
        float tmp[64];
        uint32_t live = 0;
        for (int v = 0; v < 8; ++v) {
          float acc[8] = {};
          for (int u = 0; u < 8; ++u) {
            if (!coef[v * 8 + u]) continue;
            live |= 1u << v;
            for (int x = 0; x < 8; ++x) acc[x] += cs[u][x] * float(coef[v * 8 + u]);
          }
          std::memcpy(tmp + v * 8, acc, sizeof acc);
        }
        for (int y = 0; y < 8; ++y) {
          float acc[8] = {};
          for (int v = 0; v < 8; ++v) {
            if (!(live & (1u << v))) continue;
            for (int x = 0; x < 8; ++x) acc[x] += cs[v][y] * tmp[v * 8 + x];
          }
          std::memcpy(blk[b] + y * 8, acc, sizeof acc);
        }
      }
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; x += 2) {
          uint32_t word = 0;
          for (int k = 0; k < 2; ++k) {
            int xx = x + k;
            float Y = blk[2 + (y >= 8) * 2 + (xx >= 8)][(y & 7) * 8 + (xx & 7)];
            float cr = blk[0][(y / 2) * 8 + xx / 2], cb = blk[1][(y / 2) * 8 + xx / 2];
            int32_t r = pixel(Y + 1.402f * cr), g = pixel(Y - 0.3437f * cb - 0.7143f * cr),
                    bl = pixel(Y + 1.772f * cb);
            uint32_t p = ((r >> 3) & 31) | (((g >> 3) & 31) << 5) | (((bl >> 3) & 31) << 10);
            word |= (p ^ 0x4210) << (16 * k);
          }
          out[o++] = word;
        }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["macroblocks/s"] =
      benchmark::Counter(300.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdecMovieFrame_plain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
