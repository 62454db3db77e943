// The software renderer's fill rates at the console's own resolution, and one
// synthetic 320 x 240 frame of mixed primitives through the command processor.
// A frame is 16.7 ms; the software renderer runs under the Direct3D one as
// well, so it must take only a small part of that.
#include "bench/synthetic_frame.h"
#include "runtime/gpu.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

RState base_state() {
  RState s{};
  s.area_right = 319;
  s.area_bottom = 239;
  s.uv_max_u = s.uv_max_v = 255;
  return s;
}

RVtx vx(int x, int y, int r, int g, int b, int u = 0, int v = 0) {
  RVtx o{};
  o.x = int16_t(x), o.y = int16_t(y), o.px = float(x), o.py = float(y), o.w = 1;
  o.r = uint8_t(r), o.g = uint8_t(g), o.b = uint8_t(b), o.u = uint8_t(u), o.v = uint8_t(v);
  return o;
}

using bench_frame::put_texture;

// Triangles of about 1,250 pixels (50 x 50 halves) spread over the picture.
void triangles(benchmark::State& state, bool gouraud, bool textured) {
  Renderer* r = make_soft_renderer();
  put_texture(r);
  RState s = base_state();
  s.gouraud = gouraud;
  s.textured = textured;
  s.depth = 0, s.page_x = 640, s.clut_y = 480;
  int64_t pixels = 0;
  int i = 0;
  for (auto _ : state) {
    int x = (i * 37) % 260, y = (i * 53) % 180;
    ++i;
    RVtx v[3] = {vx(x, y, 200, 100, 50, 0, 0), vx(x + 50, y, 50, 200, 100, 50, 0),
                 vx(x, y + 50, 100, 50, 200, 0, 50)};
    r->triangle(v, s);
    pixels += 1250;
  }
  state.SetItemsProcessed(pixels);
  state.SetLabel("items = pixels");
  delete r;
}

// The textured triangles' pixels as a plain scalar loop: the same 1,250 texel
// fetches from the 4-bit page, palette reads and modulations by an interpolated
// colour, into a picture of the same size, with no edges, walks or rules.
void BM_TexturedTriangles_plain(benchmark::State& state) {
  Renderer* r = make_soft_renderer();
  put_texture(r);
  const uint16_t* vram = r->vram();
  std::vector<uint16_t> picture(size_t(kVramW) * kVramH);
  uint8_t mod[256][32];
  for (int c = 0; c < 256; ++c)
    for (int k = 0; k < 32; ++k) mod[c][k] = uint8_t(std::min(31, (k * c) >> 7));
  const uint16_t* clut = vram + 480 * kVramW;
  int64_t pixels = 0;
  int i = 0;
  for (auto _ : state) {
    int x0 = (i * 37) % 260, y0 = (i * 53) % 180;
    ++i;
    for (int y = 0; y < 50; ++y) {
      uint16_t* row = picture.data() + size_t(y0 + y) * kVramW + x0;
      const uint16_t* tex = vram + size_t(y) * kVramW + 640;
      uint32_t cr = 200 << 8, cg = 100 << 8, cb = 50 << 8;
      for (int x = 0; x < 25; ++x) {
        uint32_t u = uint32_t(x);
        uint16_t t = clut[(tex[u / 4] >> (4 * (u & 3))) & 0xF];
        if (t) {
          row[x] = uint16_t(mod[cr >> 8][t & 31] | mod[cg >> 8][(t >> 5) & 31] << 5 |
                            mod[cb >> 8][(t >> 10) & 31] << 10 | (t & 0x8000));
        }
        cr -= 600, cg += 400, cb += 300;
      }
    }
    benchmark::DoNotOptimize(picture.data());
    pixels += 1250;
  }
  state.SetItemsProcessed(pixels);
  state.SetLabel("items = pixels");
  delete r;
}

void BM_FlatTriangles(benchmark::State& state) { triangles(state, false, false); }
void BM_GouraudTriangles(benchmark::State& state) { triangles(state, true, false); }
void BM_TexturedTriangles(benchmark::State& state) { triangles(state, true, true); }
BENCHMARK(BM_FlatTriangles);
BENCHMARK(BM_GouraudTriangles);
BENCHMARK(BM_TexturedTriangles);
BENCHMARK(BM_TexturedTriangles_plain);

void BM_Sprites(benchmark::State& state) {
  Renderer* r = make_soft_renderer();
  put_texture(r);
  RState s = base_state();
  s.textured = 1, s.depth = 0, s.page_x = 640, s.clut_y = 480;
  int64_t pixels = 0;
  int i = 0;
  for (auto _ : state) {
    int x = (i * 37) % 300, y = (i * 53) % 220;
    ++i;
    r->rect(x, y, 16, 16, vx(0, 0, 128, 128, 128, 16, 16), s, false, false);
    pixels += 256;
  }
  state.SetItemsProcessed(pixels);
  state.SetLabel("16 x 16, items = pixels");
  delete r;
}
BENCHMARK(BM_Sprites);

// One frame as the race draws it, sent word by word (bench/synthetic_frame.h).
void BM_SyntheticFrame(benchmark::State& state) {
  Renderer* saved = g_renderer;
  g_renderer = make_soft_renderer();
  put_texture(g_renderer);
  int prims = 0;
  const std::vector<uint32_t> words = bench_frame::race_frame_words(&prims);
  for (auto _ : state) {
    for (uint32_t w : words) gpu_gp0(w);
    gpu_vblank();
  }
  state.SetLabel(std::to_string(prims) + " primitives; compare with the 16.7 ms frame");
  delete g_renderer;
  g_renderer = saved;
}
BENCHMARK(BM_SyntheticFrame)->Unit(benchmark::kMillisecond);

// The same frame with a drawing area that holds no pixel (its left edge right
// of its right one, its top below its bottom): every primitive is decoded and
// handed over and draws nothing, which leaves the command processor's and
// the renderer's per-primitive set-up. Only the clear, which ignores the
// area, writes pixels.
void BM_SyntheticFrameUndrawn(benchmark::State& state) {
  Renderer* saved = g_renderer;
  g_renderer = make_soft_renderer();
  put_texture(g_renderer);
  int prims = 0;
  std::vector<uint32_t> words = bench_frame::race_frame_words(&prims);
  words[0] = 0xE3000000 | (511 << 10) | 1023;  // area from (1023, 511) to (0, 0)
  words[1] = 0xE4000000;
  for (auto _ : state) {
    for (uint32_t w : words) gpu_gp0(w);
    gpu_vblank();
  }
  state.counters["primitives"] = prims;
  delete g_renderer;
  g_renderer = saved;
}
BENCHMARK(BM_SyntheticFrameUndrawn)->Unit(benchmark::kMicrosecond);

// A 256 x 256 image from main RAM to video memory by block DMA, as the
// start-ups upload their pictures: the upload command and 32,768 words.
void BM_DmaImageUpload(benchmark::State& state) {
  Renderer* saved = g_renderer;
  g_renderer = make_soft_renderer();
  mem_init();
  constexpr uint32_t kAt = 0x80100000, kWords = 3 + 256 * 256 / 2;
  sw(kAt, 0xA0000000);
  sw(kAt + 4, 0);
  sw(kAt + 8, (256u << 16) | 256);
  for (uint32_t i = 3; i < kWords; ++i) sw(kAt + 4 * i, i * 0x00010001u);
  for (auto _ : state) {
    sw(0x1F8010A0, kAt & 0xFFFFFF);
    sw(0x1F8010A4, (1u << 16) | kWords);
    sw(0x1F8010A8, 0x01000201);  // to the GPU, request mode, started
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 4 * kWords);
  benchmark::DoNotOptimize(g_renderer->vram()[255 * kVramW + 255]);
  delete g_renderer;
  g_renderer = saved;
}
BENCHMARK(BM_DmaImageUpload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
