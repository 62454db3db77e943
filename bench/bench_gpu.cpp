// The software renderer's fill rates at the console's own resolution, and one
// synthetic 320 x 240 frame of mixed primitives through the command processor.
// A frame is 16.7 ms; the software renderer runs under the Direct3D one as
// well, so it must take only a small part of that.
#include "runtime/gpu.h"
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

// Puts a 4-bit texture page at (640, 0) with its palette at (0, 480).
void put_texture(Renderer* r) {
  std::vector<uint16_t> page(64 * 256), clut(16);
  std::mt19937 rng(7);
  for (auto& p : page) p = uint16_t(rng());
  for (int i = 0; i < 16; ++i) clut[i] = uint16_t(i ? (i * 0x0421) : 0);
  r->vram_write(640, 0, 64, 256, page.data(), false, false);
  r->vram_write(0, 480, 16, 1, clut.data(), false, false);
}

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

uint32_t vw(int x, int y) { return (uint32_t(y) & 0x7FF) << 16 | (uint32_t(x) & 0x7FF); }

// One frame as the race draws it, sent word by word: a clear and 2,950
// primitives (textured gouraud scenery quads and triangles, shaded quads,
// sprites, semi-transparent boxes) of about 360,000 pixels besides the clear:
// the 320 x 240 picture covered nearly five times over.
void BM_SyntheticFrame(benchmark::State& state) {
  Renderer* saved = g_renderer;
  g_renderer = make_soft_renderer();
  put_texture(g_renderer);
  std::vector<uint32_t> words;
  std::mt19937 rng(99);
  auto rx = [&](int span) { return int(rng() % uint32_t(320 - span)); };
  auto ry = [&](int span) { return int(rng() % uint32_t(240 - span)); };
  words.insert(words.end(), {0xE3000000, 0xE4000000 | (239 << 10) | 319, 0xE5000000,
                             0xE1000000 | 10, 0x02000000, 0, (240 << 16) | 320});
  const uint32_t clut = (480 << 6) << 16;
  const uint32_t page = (10u | (0 << 7)) << 16;
  int prims = 0;
  for (int k = 0; k < 1200; ++k, ++prims) {  // scenery quads, 6 to 11 pixels wide
    int x = rx(14), y = ry(14), w = 6 + int(rng() % 6);
    words.insert(words.end(), {0x3C808080, vw(x, y), clut | 0x0000, 0x606060, vw(x + w, y),
                               page | 0x0010, 0x707070, vw(x, y + w), 0x1000, 0x808080,
                               vw(x + w, y + w), 0x1010});
  }
  for (int k = 0; k < 1000; ++k, ++prims) {  // scenery triangles
    int x = rx(20), y = ry(20);
    words.insert(words.end(), {0x34808080, vw(x, y), clut, 0x707070, vw(x + 12, y + 1),
                               page | 0x000C, 0x909090, vw(x + 1, y + 12), 0x0C01});
  }
  for (int k = 0; k < 300; ++k, ++prims) {  // shaded quads
    int x = rx(24), y = ry(24);
    words.insert(words.end(), {0x38FF0000, vw(x, y), 0x00FF00, vw(x + 12, y), 0x0000FF,
                               vw(x, y + 12), 0xFFFFFF, vw(x + 12, y + 12)});
  }
  for (int k = 0; k < 300; ++k, ++prims) {  // HUD and text sprites
    int x = rx(16), y = ry(16);
    words.insert(words.end(), {0x7C808080, vw(x, y), clut | 0x2020});
  }
  for (int k = 0; k < 150; ++k, ++prims) {  // semi-transparent boxes
    int x = rx(40), y = ry(20);
    words.insert(words.end(), {0x62202020, vw(x, y), (16 << 16) | 32});
  }
  for (auto _ : state) {
    for (uint32_t w : words) gpu_gp0(w);
    gpu_vblank();
  }
  state.SetLabel(std::to_string(prims) + " primitives; compare with the 16.7 ms frame");
  delete g_renderer;
  g_renderer = saved;
}
BENCHMARK(BM_SyntheticFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
