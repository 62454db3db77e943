// XA-ADPCM: one sector decoded and resampled to 44,100 Hz, the work the
// drive does once per sector time. At single speed a sector comes every
// 13.3 ms (75 per second; at double speed 6.7 ms), so the figure to compare
// is the time per sector against that period: "per period" below says how
// many sectors one sector time would decode (at least 1 keeps up).
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr double kSectorPeriodNs = 1e9 / 75;

// A sector of varied sound units: every filter and shift, random codes.
std::vector<uint8_t> xa_sector(uint8_t coding) {
  std::vector<uint8_t> s(kCdRaw, 0);
  s[15] = 2;
  s[16] = s[20] = 1;
  s[18] = s[22] = 0x64;
  s[19] = s[23] = coding;
  uint32_t seed = 2024;
  for (int g = 0; g < 18; ++g) {
    uint8_t* grp = &s[24 + 128 * g];
    for (int u = 0; u < 16; ++u) grp[u] = uint8_t(((g + u) % 4) << 4 | ((g * 3 + u) % 13));
    for (int i = 16; i < 128; ++i) {
      seed = seed * 1103515245 + 12345;
      grp[i] = uint8_t(seed >> 16);
    }
  }
  return s;
}

void BM_XaSector(benchmark::State& state) {
  cdrom_init();
  const std::vector<uint8_t> sector = xa_sector(uint8_t(state.range(0)));
  std::vector<int16_t> out(2 * 9410);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    cdrom_xa_decode(sector.data());
    // Keep the queue short, as the SPU's frames do.
    size_t frames = cdrom_audio_queued() / 2;
    cdrom_audio_mix(out.data(), int(frames));
    benchmark::DoNotOptimize(out.data());
  }
  double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now() - start).count());
  if (state.iterations() > 0 && ns > 0)
    state.counters["per period"] = kSectorPeriodNs / (ns / double(state.iterations()));
}

// The same sector as a plain loop: decoded and resampled into an array, with
// no queue, for the ratio.
void BM_XaSector_plain(benchmark::State& state) {
  const uint8_t coding = uint8_t(state.range(0));
  const std::vector<uint8_t> sector = xa_sector(coding);
  const bool stereo = coding & 1, half = coding & 4, eight = coding & 0x10;
  static const int k0[4] = {0, 60, 115, 98}, k1[4] = {0, 0, -52, -55};
  std::vector<int16_t> pcm[2] = {std::vector<int16_t>(4032), std::vector<int16_t>(4032)};
  std::vector<int16_t> out(2 * 9410);
  int32_t old[2] = {}, older[2] = {};
  int16_t last[2] = {};
  uint32_t phase = 0;
  for (auto _ : state) {
    size_t count[2] = {0, 0};
    const int units = eight ? 4 : 8;
    for (int g = 0; g < 18; ++g) {
      const uint8_t* grp = sector.data() + 24 + 128 * g;
      for (int u = 0; u < units; ++u) {
        int shift = grp[4 + u] & 15, f = (grp[4 + u] >> 4) & 3, side = stereo ? (u & 1) : 0;
        if (shift > 12) shift = 9;
        for (int j = 0; j < 28; ++j) {
          const uint8_t* row = grp + 16 + 4 * j;
          uint32_t top = eight ? uint32_t(row[u]) << 8
                               : uint32_t((u & 1) ? row[u / 2] >> 4 : row[u / 2] & 15) << 12;
          int32_t v = (int32_t(int16_t(uint16_t(top))) >> shift) +
                      ((old[side] * k0[f] + older[side] * k1[f] + 32) >> 6);
          v = std::clamp(v, -32768, 32767);
          older[side] = old[side], old[side] = v;
          pcm[side][count[side]++] = int16_t(v);
        }
      }
    }
    if (!stereo) std::copy(pcm[0].begin(), pcm[0].begin() + std::ptrdiff_t(count[0]), pcm[1].begin()), count[1] = count[0];
    const uint32_t n = uint32_t(std::min(count[0], count[1])), step = half ? 3 : 6;
    size_t o = 0;
    for (; phase < 7 * n; phase += step) {
      uint32_t at = phase / 7;
      int32_t k = int32_t(phase % 7);
      for (int c = 0; c < 2; ++c) {
        int32_t prev = at ? pcm[c][at - 1] : last[c];
        out[o++] = int16_t((7 * prev + (pcm[c][at] - prev) * k) / 7);
      }
    }
    phase -= 7 * n;
    last[0] = pcm[0][n - 1], last[1] = pcm[1][n - 1];
    // The mix's volume matrix at its start-up setting.
    for (size_t i = 0; i < o; i += 2) {
      int32_t l = out[i], r = out[i + 1];
      out[i] = int16_t(std::clamp((l * 0x80) >> 7, -32768, 32767));
      out[i + 1] = int16_t(std::clamp((r * 0x80) >> 7, -32768, 32767));
    }
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

// Coding: 0 mono 37,800 Hz 4-bit; 1 stereo; 4 half rate; 5 stereo half
// rate; 0x10 8-bit mono.
BENCHMARK(BM_XaSector)->Arg(0x00)->Arg(0x01)->Arg(0x04)->Arg(0x05)->Arg(0x10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XaSector_plain)->Arg(0x00)->Arg(0x01)->Arg(0x04)->Arg(0x05)->Arg(0x10)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
