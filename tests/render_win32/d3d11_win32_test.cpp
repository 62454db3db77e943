// The Windows renderer on a real Direct3D 11 device: creation, the compiled
// shader program, and synthetic display lists drawn at scale 1 and 2 compared
// with the software renderer's picture of the same lists.
#include <windows.h>
#include <d3d11.h>
#include <dxgi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "settings/config.h"
#include "render/render_d3d11.h"
#include "render/soft_show.h"
#include "tests/kit/guest_kit.h"
#include "tests/render_win32/test_window.h"
#include "tests/render_win32/reduced_program.h"

namespace {

RVtx vtx(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t u = 0, uint8_t v = 0) {
  RVtx o = {};
  o.x = int16_t(x), o.y = int16_t(y), o.px = float(x), o.py = float(y), o.w = 1.0f;
  o.r = r, o.g = g, o.b = b, o.u = u, o.v = v;
  return o;
}

RState base() {
  RState s = {};
  s.area_left = 0, s.area_top = 0, s.area_right = 319, s.area_bottom = 239;
  s.uv_max_u = 255, s.uv_max_v = 255;
  return s;
}

RState tex_state(int depth) {
  RState s = base();
  s.textured = 1;
  s.depth = depth;
  s.page_x = depth == 0 ? 512 : depth == 1 ? 576 : 704;
  s.page_y = 0;
  s.clut_x = 0;
  s.clut_y = depth == 0 ? 480 : 481;
  s.uv_min_u = 0, s.uv_min_v = 0, s.uv_max_u = 63, s.uv_max_v = 63;
  return s;
}

// Texture pages of every depth, with palettes holding transparent (0x0000)
// entries and entries with bit 15 set.
void upload_textures(Renderer* r, bool transparent) {
  std::vector<uint16_t> clut4(16), clut8(256);
  for (int i = 0; i < 16; ++i)
    clut4[size_t(i)] = i == 0 && transparent ? 0 : uint16_t((i * 2) | (31 - i * 2) << 5 | (i & 3) << 12 | (i >= 12 ? 0x8000 : 0));
  for (int i = 0; i < 256; ++i)
    clut8[size_t(i)] = i % 17 == 0 && transparent ? 0 : uint16_t((i & 31) | ((i >> 3) & 31) << 5 | (31 - (i & 31)) << 10 | (i >= 200 ? 0x8000 : 0));
  r->vram_write(0, 480, 16, 1, clut4.data(), false, false);
  r->vram_write(0, 481, 256, 1, clut8.data(), false, false);
  std::vector<uint16_t> p4(16 * 64), p8(32 * 64), p15(64 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint16_t w = 0;
      for (int k = 0; k < 4; ++k) w |= uint16_t(((x * 4 + k + y / 4) & 15) << (4 * k));
      p4[size_t(y * 16 + x)] = w;
    }
    for (int x = 0; x < 32; ++x)
      p8[size_t(y * 32 + x)] = uint16_t(((x * 2 + y * 3) & 255) | ((x * 2 + 1 + y * 3) & 255) << 8);
    for (int x = 0; x < 64; ++x)
      p15[size_t(y * 64 + x)] = ((x + y) % 9 == 0 && transparent) ? 0 : uint16_t(x / 2 | (y / 2) << 5 | ((x ^ y) & 31) << 10 | ((x + y) % 7 == 0 ? 0x8000 : 0));
  }
  r->vram_write(512, 0, 16, 64, p4.data(), false, false);
  r->vram_write(576, 0, 32, 64, p8.data(), false, false);
  r->vram_write(704, 0, 64, 64, p15.data(), false, false);
}

// The synthetic lists: flat, Gouraud, textured at each depth (modulated and
// raw), sprites, semi-transparency in every blend mode, masked writes, lines,
// and 3D triangles through the seam pass.
// `full`: with transparent texels and semi-transparent textures, which need
// the whole pixel program.
void draw_lists(Renderer* r, bool full) {
  upload_textures(r, full);
  r->fill(0, 0, 320, 240, 0x403020);
  RState flat = base();
  RVtx t0[3] = {vtx(10, 10, 200, 40, 40), vtx(90, 14, 0, 0, 0), vtx(30, 80, 0, 0, 0)};
  r->triangle(t0, flat);
  RState gour = base();
  gour.gouraud = 1;
  RVtx t1[3] = {vtx(100, 10, 255, 0, 0), vtx(180, 20, 0, 255, 0), vtx(120, 90, 0, 0, 255)};
  r->triangle(t1, gour);
  for (int d = 0; d < 3; ++d) {
    RState s = tex_state(d);
    RVtx a[3] = {vtx(190 + d * 40, 10, 128, 128, 128, 0, 0), vtx(250 + d * 40, 10, 128, 128, 128, 60, 0),
                 vtx(190 + d * 40, 70, 128, 128, 128, 0, 60)};
    r->triangle(a, s);
    RState raw = s;
    raw.raw = 1;
    RVtx b[3] = {vtx(10 + d * 50, 100, 90, 200, 60, 0, 0), vtx(60 + d * 50, 100, 90, 200, 60, 48, 0),
                 vtx(10 + d * 50, 150, 90, 200, 60, 0, 48)};
    r->triangle(b, d == 1 ? raw : s);
    RVtx spr = vtx(0, 0, 128, 128, 128, 4, 8);
    r->rect(170 + d * 24, 100, 20, 18, spr, s, false, false);
  }
  for (int m = 0; m < 4; ++m) {
    RState s = base();
    s.semi = 1;
    s.blend = m;
    RVtx a[3] = {vtx(10 + m * 40, 160, 250, 120, 30), vtx(60 + m * 40, 160, 0, 0, 0), vtx(20 + m * 40, 230, 0, 0, 0)};
    r->triangle(a, s);
    if (!full) continue;
    RState t = tex_state(m == 3 ? 2 : m % 2);
    t.semi = 1;
    t.blend = m;
    RVtx b[3] = {vtx(170 + m * 36, 150, 128, 128, 128, 0, 0), vtx(210 + m * 36, 150, 128, 128, 128, 40, 0),
                 vtx(170 + m * 36, 200, 128, 128, 128, 0, 50)};
    r->triangle(b, t);
  }
  RState masked = tex_state(0);
  masked.set_mask = 1;
  RVtx spr = vtx(0, 0, 128, 128, 128, 0, 0);
  if (full) r->rect(290, 200, 24, 24, spr, masked, false, false);
  RState ln = base();
  ln.gouraud = 1;
  r->line(vtx(5, 235, 255, 255, 255), vtx(150, 236, 0, 255, 255), ln);
  // A 3D quad and its neighbour, through the seam pass.
  RState p = base();
  p.precise = 1;
  p.gouraud = 1;
  RVtx q0[3] = {vtx(240, 200, 255, 255, 0), vtx(280, 200, 0, 255, 0), vtx(240, 236, 255, 0, 0)};
  RVtx q1[3] = {vtx(280, 200, 0, 255, 0), vtx(280, 236, 0, 0, 255), vtx(240, 236, 255, 0, 0)};
  r->triangle(q0, p);
  r->triangle(q1, p);
}

struct Agreement {
  double identical;  // share of pixels whose three 5-bit channels all agree
  double within1;       // share of pixels within one 5-bit step in every channel
  int largest;       // largest channel difference in 5-bit steps
};

// Compares the target over the drawn area with the software image; at scale
// s a pixel agrees when any pixel of its s x s block agrees.
Agreement compare(ScaledRenderer* d, int x0, int y0, int x1, int y1) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(d->dev->read_target(px, w, h));
  EXPECT_EQ(w, 1024 * d->scale_x);
  EXPECT_EQ(h, 512 * d->scale_y);
  const uint16_t* vram = d->vram();
  // TA_DUMP=file writes both pictures (target above, software image below) as a PPM.
  if (const char* dump = std::getenv("TA_DUMP")) {
    FILE* f = std::fopen(dump, "wb");
    std::fprintf(f, "P6 %d %d 255\n", 1024, 1024);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 1024; ++x) {
        uint32_t c = px[size_t(y * d->scale_y * w + x * d->scale_x)];
        unsigned char b[3] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
        std::fwrite(b, 1, 3, f);
      }
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 1024; ++x) {
        uint16_t s = vram[y * 1024 + x];
        unsigned char b[3] = {uint8_t((s & 31) << 3), uint8_t((s >> 5 & 31) << 3), uint8_t((s >> 10 & 31) << 3)};
        std::fwrite(b, 1, 3, f);
      }
    std::fclose(f);
  }
  long same = 0, close = 0, total = 0;
  int largest = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint16_t s = vram[y * 1024 + x];
      int best = 99;
      for (int by = 0; by < d->scale_y; ++by)
        for (int bx = 0; bx < d->scale_x; ++bx) {
          uint32_t c = px[size_t((y * d->scale_y + by) * w + x * d->scale_x + bx)];
          int diff = 0;
          for (int ch = 0; ch < 3; ++ch)
            diff = std::max(diff, std::abs(int((c >> (8 * ch + 3)) & 31) - int((s >> (5 * ch)) & 31)));
          best = std::min(best, diff);
        }
      ++total;
      if (best == 0) ++same;
      if (best <= 1) ++close;
      largest = std::max(largest, best);
    }
  return {double(same) / double(total), double(close) / double(total), largest};
}


void set_scale(int rw, int rh) {
  g_cfg.render_width = rw, g_cfg.render_height = rh;
  g_cfg.texture_filter = 0;
  g_cfg.pgxp = 1;
}

// The renderer with the program it carries (the portable one where this
// system's compiler refuses the full one); null (after checking the fall-back
// rules) when the compiler takes neither.
ScaledRenderer* open_full(int rw, int rh) {
  set_scale(rw, rh);
  HWND hwnd = test_window(640, 480);
  EXPECT_NE(hwnd, nullptr);
  Renderer* r = make_d3d11_renderer(hwnd, 640, 480);
  ScaledRenderer* d = d3d11_renderer();
  EXPECT_NE(d, nullptr);
  if (d && r == d) return d;
  EXPECT_EQ(r, d->soft);
  std::string log = read_file("tarecomp.log");
  size_t at = log.rfind("shader ");
  EXPECT_NE(at, std::string::npos) << "only the shader compiler may refuse here:\n" << log;
  EXPECT_NE(log.rfind("falling back to software renderer"), std::string::npos);
  // Creation stops at the first entry point that does not compile.
  EXPECT_EQ(log.find("shader ps_main"), std::string::npos);
  int w = 0, h = 0;
  ui_output_size(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_FLOAT_EQ(ui_text_width("abc", 20), 36.0f);
  if (at != std::string::npos)
    std::printf("this system's shader compiler refuses the program: %s\n",
                log.substr(at, log.find('\n', at) - at).c_str());
  return nullptr;
}

// The renderer on a device whose program is the given one (the reduced one
// unless told).
ScaledRenderer* open_reduced(int rw, int rh, const char* program = kReducedProgram,
                             ShaderKind kind = ShaderKind::kFull) {
  set_scale(rw, rh);
  int sx, sy;
  d3d11_scale(rw, rh, sx, sy);
  HWND hwnd = test_window(640, 480);
  DrawDevice* dev = d3d11_device_open_program(hwnd, 640, 480, sx, sy, program, kind);
  EXPECT_NE(dev, nullptr) << read_file("tarecomp.log");
  if (!dev) return nullptr;
  Renderer* r = d3d11_renderer_create(dev, hwnd, 640, 480);
  EXPECT_EQ(r, d3d11_renderer());
  return d3d11_renderer();
}

void check_picture(ScaledRenderer* d, bool full, const char* what) {
  draw_lists(d, full);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  Agreement a = compare(d, 0, 0, 320, 240);
  std::printf("%s, scale %dx%d: %.3f%% of pixels identical%s, %.3f%% within one 5-bit step, "
              "largest channel difference %d of 31\n",
              what, d->scale_x, d->scale_y, a.identical * 100.0,
              d->scale_x > 1 ? " (best of their block)" : "", a.within1 * 100.0, a.largest);
  // Gouraud shading and modulation round differently by a step; edges part
  // where the coverage rules do; textures scaled other than 1:1 are sampled
  // at pixel centres on the GPU, so a row or column of texels may shift.
  EXPECT_GE(a.identical, 0.85);
  EXPECT_GE(a.within1, 0.98);
  // Texture pages and palettes reach the target through the upload blit exactly.
  Agreement pages = compare(d, 512, 0, 768, 64);
  EXPECT_EQ(pages.identical, 1.0);
  EXPECT_EQ(pages.largest, 0);
}

TEST(D3D11Win32, CreatesTheDeviceOrFallsBackOnlyForTheCompiler) {
  ScaledRenderer* d = open_full(320, 240);
  if (!d) return;
  EXPECT_EQ(d->ok, 1);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.find("D3D11 renderer: VRAM target 1024x512 (scale 1x1), output 640x480"),
            std::string::npos);
  // A refusal of the full program is logged, and the portable program said to draw.
  const size_t portable = log.find("D3D11: drawing with the portable shader program");
  const size_t refused = log.find("shader ");
  if (portable == std::string::npos)
    EXPECT_EQ(refused, std::string::npos);
  else
    EXPECT_LT(refused, portable);
  int w = 0, h = 0;
  d3d11_resize(800, 600);
  ui_output_size(w, h);
  EXPECT_EQ(w, 800);
}

TEST(D3D11Win32, FullProgramPictureAgreesWithTheSoftwareRenderer) {
  for (int k = 1; k <= 2; ++k) {
    ScaledRenderer* d = open_full(320 * k, 240 * k);
    if (!d) GTEST_SKIP() << "the shader compiler of this system cannot take the program";
    check_picture(d, true, "full program");
  }
}

// The portable program (what compilers that take less draw with) on every
// list, transparent texels and semi-transparent textures included.
TEST(D3D11Win32, PortableProgramPictureAgreesWithTheSoftwareRenderer) {
  for (int k = 1; k <= 2; ++k) {
    ScaledRenderer* d =
        open_reduced(320 * k, 240 * k, kPortableShader.c_str(), ShaderKind::kPortable);
    ASSERT_NE(d, nullptr);
    check_picture(d, true, "portable program");
  }
}

// Texels the game leaves out (colour 0, and in each pass of a semi-transparent
// texture those of the other kind) leave the target as it was under the
// portable program, which drops them by depth: a texture page of stripes, one
// column in three transparent and one with bit 15, drawn as an opaque sprite,
// then as a semi-transparent one in its two passes, over a filled background.
TEST(D3D11Win32, PortableProgramLeavesTheTargetUnderDroppedTexels) {
  for (int k = 1; k <= 2; ++k) {
    ScaledRenderer* d =
        open_reduced(320 * k, 240 * k, kPortableShader.c_str(), ShaderKind::kPortable);
    ASSERT_NE(d, nullptr);
    std::vector<uint16_t> page(64 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        page[size_t(y * 64 + x)] = x % 3 == 0 ? 0 : uint16_t(31 << 5 | (x % 3 == 2 ? 0x8000 : 0));
    d->vram_write(704, 0, 64, 32, page.data(), false, false);
    d->fill(0, 0, 320, 240, 0x0000F8);  // red
    RState s = tex_state(2);
    RVtx spr = vtx(0, 0, 128, 128, 128, 0, 0);
    d->rect(20, 20, 60, 30, spr, s, false, false);
    s.semi = 1;
    s.blend = 1;  // background plus texel
    d->rect(20, 80, 60, 30, spr, s, false, false);
    d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
    // The software picture's transparent columns are red; the device's must be too.
    Agreement a = compare(d, 0, 0, 320, 240);
    EXPECT_EQ(a.largest, 0) << "scale " << k;
    EXPECT_EQ(a.identical, 1.0) << "scale " << k;
    const uint16_t* vram = d->vram();
    EXPECT_EQ(vram[30 * 1024 + 20] & 0x7FFF, 31);            // dropped: red kept
    EXPECT_EQ(vram[30 * 1024 + 21] & 0x7FFF, 31 << 5);       // opaque green
    EXPECT_EQ(vram[90 * 1024 + 21] & 0x7FFF, 31 << 5);       // no bit 15: opaque in its pass
    EXPECT_EQ(vram[90 * 1024 + 22] & 0x7FFF, 31 | 31 << 5);  // bit 15: added to the red
  }
}

TEST(D3D11Win32, DeviceDrawsOpaqueListsLikeTheSoftwareRenderer) {
  for (int k = 1; k <= 2; ++k) {
    ScaledRenderer* d = open_reduced(320 * k, 240 * k);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->scale_x, k);
    check_picture(d, false, "reduced program");
    d3d11_resize(800, 600);
    d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  }
}

// Devices opened again after a loss, with the reduced program; null while
// `g_refuse_reopen` holds.
int g_reopens = 0;
bool g_refuse_reopen = false;
DrawDevice* reopen_reduced(void* hwnd, int w, int h, int sx, int sy) {
  ++g_reopens;
  return g_refuse_reopen ? nullptr : d3d11_device_open_program(hwnd, w, h, sx, sy, kReducedProgram);
}

// A driver reset seen at Present, then at ResizeBuffers: the renderer opens
// the device again, its target holds the game's picture at once (video
// memory drawn into it whole) and frames go on; with no device to be had the
// software picture takes over.
TEST(D3D11Win32, ALostDeviceIsOpenedAgainAndTheGameGoesOnDrawing) {
  ScaledRenderer* d = open_reduced(320, 240);
  ASSERT_NE(d, nullptr);
  g_reopens = 0;
  g_refuse_reopen = false;
  d->reopen = reopen_reduced;
  draw_lists(d, false);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});

  d3d11_device_fail_next_for_tests(int32_t(DXGI_ERROR_DEVICE_REMOVED), 0);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  EXPECT_EQ(g_reopens, 1);  // (the new device may lie where the old one did: no address compared)
  EXPECT_EQ(d->ok, 1);
  EXPECT_NE(read_file("tarecomp.log").find("D3D11: Present reports the device lost 887a0005"), std::string::npos);
  // Without a primitive drawn again, the new target shows video memory exactly.
  Agreement kept = compare(d, 0, 0, 320, 240);
  EXPECT_EQ(kept.identical, 1.0);
  // And the game draws on.
  check_picture(d, false, "after a lost device");

  d3d11_device_fail_next_for_tests(0, int32_t(DXGI_ERROR_DEVICE_RESET));
  d3d11_resize(800, 600);
  EXPECT_EQ(g_reopens, 2);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  std::vector<uint32_t> out;
  int ow = 0, oh = 0;
  ASSERT_TRUE(d->dev->read_output(out, ow, oh));
  EXPECT_EQ(ow, 800);
  EXPECT_EQ(oh, 600);

  g_refuse_reopen = true;
  d3d11_device_fail_next_for_tests(int32_t(DXGI_ERROR_DEVICE_REMOVED), 0);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  EXPECT_EQ(g_reopens, 3);
  EXPECT_EQ(d->ok, 0);
  EXPECT_TRUE(soft_show_active());
  draw_lists(d, false);  // the software renderer goes on alone
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
}

// Another failure of ResizeBuffers leaves no back buffer for a while: frames
// clear and draw nothing rather than a null view, and the buffers are asked
// for again at the next frame.
TEST(D3D11Win32, AFailedResizeIsTriedAgainAtTheNextFrame) {
  ScaledRenderer* d = open_reduced(320, 240);
  ASSERT_NE(d, nullptr);
  d3d11_device_fail_next_for_tests(0, int32_t(E_OUTOFMEMORY));
  d3d11_resize(700, 500);
  EXPECT_EQ(d->ok, 1);
  EXPECT_NE(read_file("tarecomp.log").find("D3D11: ResizeBuffers failed 8007000e"), std::string::npos);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  std::vector<uint32_t> out;
  int ow = 0, oh = 0;
  ASSERT_TRUE(d->dev->read_output(out, ow, oh));
  EXPECT_EQ(ow, 700);
  EXPECT_EQ(oh, 500);
}

// The HD text atlas handed with a draw is the view the pixel stage reads at
// t2 (the program's `font`), beside the video-memory copy at t0.
TEST(D3D11Win32, DrawBindsTheTextAtlasAtT2) {
  config_reset_for_tests();
  HWND hwnd = test_window(640, 480);
  DrawDevice* dev = d3d11_device_open_program(hwnd, 640, 480, 1, 1, kReducedProgram);
  ASSERT_NE(dev, nullptr) << read_file("tarecomp.log");
  HdImage atlas = dev->overlay_atlas(64, 64);
  ASSERT_NE(atlas, nullptr);
  HwVtx v[3] = {};
  const float corners[3][2] = {{10, 10}, {40, 10}, {10, 40}};
  for (int i = 0; i < 3; ++i) {
    v[i].x = corners[i][0], v[i].y = corners[i][1], v[i].w = 1.0f;
    v[i].colour = 0xFFFFFFFFu;
    v[i].tex = kTexGlyph << 22;
  }
  const std::vector<HwVtx> verts(v, v + 3);
  const std::vector<DrawCall> calls = {{0, 3, 5, 0.5f, Scissor{0, 0, 1024, 512}, nullptr}};
  dev->draw(verts, calls, false, atlas);
  auto* ctx = static_cast<ID3D11DeviceContext*>(dev->native_context());
  ID3D11ShaderResourceView* bound[4] = {};
  ctx->PSGetShaderResources(0, 4, bound);
  EXPECT_NE(bound[0], nullptr);  // the video-memory copy
  EXPECT_EQ(bound[2], static_cast<ID3D11ShaderResourceView*>(atlas));
  EXPECT_EQ(bound[3], nullptr);  // no batch image is left behind
  for (ID3D11ShaderResourceView* b : bound)
    if (b) b->Release();
  delete dev;
  DestroyWindow(hwnd);
}

// A news picture's view is the device's: it goes when the device goes.
TEST(D3D11Win32, NewsPicturesGoWithTheDevice) {
  config_reset_for_tests();
  HWND hwnd = test_window(640, 480);
  DrawDevice* dev = d3d11_device_open_program(hwnd, 640, 480, 1, 1, kReducedProgram);
  ASSERT_NE(dev, nullptr) << read_file("tarecomp.log");
  const std::vector<uint8_t> rgba(4 * 4 * 4, 0xFF);
  auto* view = static_cast<ID3D11ShaderResourceView*>(dev->make_mipped_image(4, 4, rgba.data()));
  ASSERT_NE(view, nullptr);
  view->AddRef();  // the test's own hold
  delete dev;
  EXPECT_EQ(view->Release(), 0u);  // the device let go of its own
  DestroyWindow(hwnd);
}

}  // namespace
