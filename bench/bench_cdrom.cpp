// XA-ADPCM: one sector decoded and resampled to 44,100 Hz, the work the
// drive does once per sector time. At single speed a sector comes every
// 13.3 ms (75 per second; at double speed 6.7 ms), so the figure to compare
// is the time per sector against that period: "per period" below says how
// many sectors one sector time would decode (at least 1 keeps up).
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"

#include <benchmark/benchmark.h>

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

}  // namespace

// Coding: 0 mono 37,800 Hz 4-bit; 1 stereo; 4 half rate; 5 stereo half
// rate; 0x10 8-bit mono.
BENCHMARK(BM_XaSector)->Arg(0x00)->Arg(0x01)->Arg(0x04)->Arg(0x05)->Arg(0x10)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
