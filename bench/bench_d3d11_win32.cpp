// Primitives per second through the GPU renderer's batching path on the
// Windows build: 3D triangles through the slot (software image, vertex build,
// batches, seam pass, draw) and through the pusher alone. Informative only
// under wine, which rasterises in software. Not run by the test suite.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "settings/config.h"
#include "render/render_d3d11.h"
#include "tests/render_win32/reduced_program.h"

namespace {

// Returns seconds as counter ticks over ticks per second, so only the difference between two calls
// carries meaning.
double now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) / double(f.QuadPart);
}

// The window is created without WS_VISIBLE and no message loop runs here. 1280 x 720 is its outer
// size, so the client area is a little smaller.
HWND bench_window() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "RenderBench";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "RenderBench", "render bench", WS_OVERLAPPEDWINDOW, 0, 0, 1280, 720,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

// A grid of small quads (two triangles each) in the 320 x 240 picture, as a course section is.
void grid(std::vector<RVtx>& tris) {
  // 60 rows of 80 quads make 4,800 quads, which is 9,600 triangles or 28,800 vertices.
  for (int y = 0; y < 240; y += 4)
    for (int x = 0; x < 320; x += 4) {
      RVtx a = {}, b = {}, c = {}, d = {};
      a.x = int16_t(x), a.y = int16_t(y);
      b.x = int16_t(x + 4), b.y = int16_t(y);
      c.x = int16_t(x), c.y = int16_t(y + 4);
      d.x = int16_t(x + 4), d.y = int16_t(y + 4);
      for (RVtx* v : {&a, &b, &c, &d}) {
        // w grows down the picture, from 100 at the top edge to 340 at y = 240, so the vertices of
        // one quad differ in depth.
        v->px = v->x, v->py = v->y, v->w = 100.0f + float(y), v->precise = 1;
        v->r = v->g = v->b = 128;
        v->u = uint8_t(v->x & 63), v->v = uint8_t(v->y & 63);
      }
      // The two triangles share the edge b-c and wind the same way round.
      tris.insert(tris.end(), {a, b, c, b, d, c});
    }
}

}  // namespace

int main() {
  g_cfg.render_width = 1280, g_cfg.render_height = 960;
  HWND hwnd = bench_window();
  Renderer* r = make_d3d11_renderer(hwnd, 1280, 720);
  ScaledRenderer* d = d3d11_renderer();
  const char* program = "the program it carries";
  // When the factory's result is not the Direct3D 11 renderer, a second attempt opens the device
  // with the reduced program. A mismatch after that ends the run with exit code 1.
  if (r != d) {
    int sx, sy;
    d3d11_scale(g_cfg.render_width, g_cfg.render_height, sx, sy);
    r = d3d11_renderer_create(d3d11_device_open_program(hwnd, 1280, 720, sx, sy, kReducedProgram),
                              hwnd, 1280, 720);
    d = d3d11_renderer();
    program = "a reduced program (this system's compiler refuses the full one)";
  }
  if (r != d) {
    std::printf("no Direct3D 11 device\n");
    return 1;
  }
  std::vector<RVtx> tris;
  grid(tris);
  const int per_frame = int(tris.size() / 3);
  RState s = {};
  s.textured = 1, s.precise = 1, s.perspective = 1;
  s.page_x = 512, s.clut_y = 480;
  s.area_right = 319, s.area_bottom = 239;
  s.uv_max_u = s.uv_max_v = 63;
  const DisplayInfo disp = {0, 0, 320, 240, 0, 1, 0};
  const int frames = 30;
  double t0 = now();
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < per_frame; ++i) d->triangle(&tris[size_t(i) * 3], s);
    // The present is inside the timed span, so the slot figure carries its cost. The pusher loop
    // below ends its frames with a flush alone.
    d->present(disp);
  }
  double slot = now() - t0;
  std::vector<HwVtx> hv(3);
  t0 = now();
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < per_frame; ++i) {
      for (int k = 0; k < 3; ++k) {
        const RVtx& v = tris[size_t(i) * 3 + size_t(k)];
        // The colour 0xFF808080 is the same mid grey that grid() puts in r, g and b as 128.
        hv[size_t(k)] = {v.px, v.py, v.w, 0xFF808080u, float(v.u), float(v.v), 0, 0, 0xFFFF0000u};
      }
      d->in_3d = 1;
      d->push_prim(hv.data(), 3, s);
      d->in_3d = 0;
    }
    // One flush follows the frame's 9,600 pushes, so work left pending in the batches is counted
    // in the time.
    d->flush();
  }
  double push = now() - t0;
  std::printf("GPU renderer, %s, target %dx%d\n", program, 1024 * d->scale_x, 512 * d->scale_y);
  // With 30 frames of 9,600 triangles, a slot time of 0.5 s would print 576,000 primitives/s and
  // 16.67 ms a frame.
  std::printf("  through the triangle slot: %.0f primitives/s (%d per frame, %.2f ms a frame)\n",
              frames * double(per_frame) / slot, per_frame, slot * 1000.0 / frames);
  std::printf("  through push_prim and flush: %.0f primitives/s (%.2f ms a frame)\n",
              frames * double(per_frame) / push, push * 1000.0 / frames);
  return 0;
}
