// The geometry coprocessor's hot paths: every 3D vertex of a frame goes
// through RTPT and the precise-vertex cache, every polygon through NCLIP. A
// race frame transforms some ten thousand vertices; the 16.7 ms frame leaves
// the GTE a small share of it.
#include "runtime/cpu.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/pgxp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Perspective transforms of ever-changing vertices with the precise records
// they make (cmd RTPT, three vertices a command, or RTPS, one), a new frame
// every `frame` commands; far plane on with the range's argument.
void transforms(benchmark::State& state, uint32_t cmd, uint32_t frame) {
  scene();
  g_gte_far = state.range(0) != 0;
  if (g_gte_far) gte_ctc2(&g_cpu, GTE_TRZ, 40000);
  const bool three = (cmd & 0x3F) == 0x30;
  uint32_t i = 0;
  for (auto _ : state) {
    int x = int(i & 511) - 256, y = int((i >> 9) & 255) - 128;
    gte_mtc2(&g_cpu, GTE_VXY0, pack(x, y));
    if (three) {
      gte_mtc2(&g_cpu, GTE_VXY1, pack(x + 40, y));
      gte_mtc2(&g_cpu, GTE_VXY2, pack(x, y + 40));
    }
    benchmark::DoNotOptimize(gte_cmd(&g_cpu, cmd));
    if ((++i % frame) == 0) pgxp_new_frame();
  }
  g_gte_far = false;
  state.SetItemsProcessed(state.iterations());
}

// RTPT of ever-changing triangles, with the precise records it makes; a new
// frame every 4,096 triangles, about the vertices of a race frame, so that
// the records' table is as full as a race keeps it.
void BM_Rtpt(benchmark::State& state) { transforms(state, 0x00080030, 4096); }
BENCHMARK(BM_Rtpt)->Arg(0)->Arg(1)->ArgName("far");

// RTPS of ever-changing vertices (a race pass's quads take a fourth corner
// each so), with their records; a new frame every 12,288 vertices.
void BM_Rtps(benchmark::State& state) { transforms(state, 0x00080001, 12288); }
BENCHMARK(BM_Rtps)->Arg(0)->Arg(1)->ArgName("far");

// The same triangles as a plain fixed-point loop: the rotation and
// translation, the depth, the perspective division by the reciprocal table
// and the screen position of each corner, with no flags, saturation
// bookkeeping, register file or precise record.
void BM_Rtpt_plain(benchmark::State& state) {
  const int32_t m[9] = {4000, 300, -200, -300, 4000, 100, 200, -100, 4000};
  const int64_t tr[3] = {120, -80, 3000};
  const int64_t h = 300, ofx = 160 << 16, ofy = 120 << 16;
  uint32_t i = 0;
  for (auto _ : state) {
    int x = int(i & 511) - 256, y = int((i >> 9) & 255) - 128;
    const int32_t v[3][3] = {{x, y, 0}, {x + 40, y, 0}, {x, y + 40, 0}};
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      int64_t s[3];
      for (int r = 0; r < 3; ++r)
        s[r] = (tr[r] << 12) + int64_t(m[3 * r]) * v[c][0] + int64_t(m[3 * r + 1]) * v[c][1] +
               int64_t(m[3 * r + 2]) * v[c][2];
      const int64_t ir1 = std::clamp<int64_t>(s[0] >> 12, -32768, 32767);
      const int64_t ir2 = std::clamp<int64_t>(s[1] >> 12, -32768, 32767);
      const uint32_t z = uint32_t(std::clamp<int64_t>(s[2] >> 12, 0, 65535));
      uint64_t q = 0x1FFFF;
      if (uint32_t(h) < 2 * z) {
        const int sh = __builtin_clz(z) - 16;
        const uint64_t d = uint64_t(z) << sh;
        const uint64_t u = uint64_t(kGteUnr[(d - 0x7FC0) >> 7]) + 0x101;
        const uint64_t u2 = (u * ((0x2000080 - d * u) >> 8) + 0x80) >> 8;
        q = std::min<uint64_t>(((uint64_t(h) << sh) * u2 + 0x8000) >> 16, 0x1FFFF);
      }
      const int64_t sx = std::clamp<int64_t>((int64_t(q) * ir1 + ofx) >> 16, -1024, 1023);
      const int64_t sy = std::clamp<int64_t>((int64_t(q) * ir2 + ofy) >> 16, -1024, 1023);
      out ^= (uint32_t(uint16_t(sy)) << 16 | uint16_t(sx)) + z;
    }
    benchmark::DoNotOptimize(out);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rtpt_plain);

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

// A car model frame by frame: a 20 x 12 mesh of shared vertices, turning a
// little every frame, its 209 quads transformed (RTPT, NCLIP, RTPS, AVSZ4)
// and their screen words stored to a primitive buffer, four words a quad.
constexpr int kMeshW = 20, kMeshH = 12, kMeshQuads = (kMeshW - 1) * (kMeshH - 1);
constexpr uint32_t kMeshPrims = 0x80180000;

void car_mesh_frame(uint32_t frame) {
  int turn = int(frame % 64) - 32;
  auto vertex = [&](int i, int j, int reg) {
    int x = (i - kMeshW / 2) * 40 + turn * (j - kMeshH / 2) / 4, y = (j - kMeshH / 2) * 30 + turn;
    gte_mtc2(&g_cpu, reg, pack(x, y));
    gte_mtc2(&g_cpu, reg + 1, uint32_t(200 + 8 * i + turn));
  };
  for (int q = 0; q < kMeshQuads; ++q) {
    int i = q % (kMeshW - 1), j = q / (kMeshW - 1);
    uint32_t at = kMeshPrims + 16 * uint32_t(q);
    vertex(i, j, GTE_VXY0);
    vertex(i + 1, j, GTE_VXY1);
    vertex(i, j + 1, GTE_VXY2);
    gte_cmd(&g_cpu, 0x00080030);  // RTPT
    gte_cmd(&g_cpu, 0x00000006);  // NCLIP
    for (int k = 0; k < 3; ++k) gte_swc2(&g_cpu, GTE_SXY0 + k, at + 4 * k);
    vertex(i + 1, j + 1, GTE_VXY0);
    gte_cmd(&g_cpu, 0x00080001);  // RTPS
    gte_cmd(&g_cpu, 0x0000002E);  // AVSZ4
    gte_swc2(&g_cpu, GTE_SXY2, at + 12);
  }
}

// The car model's quads found again as the GPU finds them: by address, as a
// polygon, and by word. The hit rates are the share of corners each way
// finds.
void BM_CarModel(benchmark::State& state) {
  scene();
  pgxp_reset();
  uint64_t corners = 0, by_addr = 0, by_poly = 0, by_word = 0;
  uint32_t frame = 0;
  auto run_frame = [&] {
    car_mesh_frame(frame);
    for (int q = 0; q < kMeshQuads; ++q) {
      uint32_t at = kMeshPrims + 16 * uint32_t(q);
      uint32_t words[4], addrs[4];
      for (int k = 0; k < 4; ++k) addrs[k] = at + 4 * k, words[k] = lw(addrs[k]);
      PgxpVert rec[4];
      bool found[4];
      for (int k = 0; k < 4; ++k) by_addr += pgxp_addr_lookup(addrs[k], words[k], &rec[k]);
      pgxp_poly_lookup(words, 4, rec, found);
      for (int k = 0; k < 4; ++k) by_poly += found[k];
      for (int k = 0; k < 4; ++k) by_word += pgxp_lookup_value(words[k]).valid;
      corners += 4;
    }
    pgxp_new_frame();
    ++frame;
  };
  // The frames repeat every 64: one round first, so that the figure is of a
  // race under way, not of the cache's first touch of its tables.
  for (int f = 0; f < 64; ++f) run_frame();
  corners = by_addr = by_poly = by_word = 0;
  for (auto _ : state) run_frame();
  state.counters["addr_hit%"] = 100.0 * double(by_addr) / double(corners);
  state.counters["poly_hit%"] = 100.0 * double(by_poly) / double(corners);
  state.counters["word_hit%"] = 100.0 * double(by_word) / double(corners);
  state.SetItemsProcessed(state.iterations() * kMeshQuads);
}
BENCHMARK(BM_CarModel)->Unit(benchmark::kMicrosecond);

// The car model's quads sent to the command processor as the list walk
// sends them, each vertex word with the address it was stored at, into a
// drawing area that holds no pixel: the figure (the GTE's frame outside it)
// is the packets' decode, their corners' precise look-ups (address hits,
// snapped to the word's records) and the hand-over to the renderer.
void BM_CarModelSent(benchmark::State& state) {
  scene();
  pgxp_reset();
  gpu_init();
  gpu_gp0(0xE3000000 | (511 << 10) | 1023);  // area from (1023, 511) to (0, 0)
  gpu_gp0(0xE4000000);
  uint32_t frame = 0;
  auto send = [] {
    for (int q = 0; q < kMeshQuads; ++q) {
      const uint32_t at = kMeshPrims + 16 * uint32_t(q);
      gpu_gp0(0x28808080);  // flat quad
      for (uint32_t k = 0; k < 4; ++k) {
        g_dma_word_addr = at + 4 * k;
        gpu_gp0(lw(at + 4 * k));
      }
      g_dma_word_addr = 0;
    }
  };
  for (int f = 0; f < 64; ++f) car_mesh_frame(frame++), send(), pgxp_new_frame();
  for (auto _ : state) {
    state.PauseTiming();
    car_mesh_frame(frame++);
    state.ResumeTiming();
    send();
    state.PauseTiming();
    pgxp_new_frame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMeshQuads);
}
BENCHMARK(BM_CarModelSent)->Unit(benchmark::kMicrosecond);

// The start-up cost of the cache: its tables made empty again.
void BM_PgxpReset(benchmark::State& state) {
  for (auto _ : state) pgxp_reset();
}
BENCHMARK(BM_PgxpReset)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
