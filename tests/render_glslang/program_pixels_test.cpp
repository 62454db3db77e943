// The device's own program run: the very HLSL text the Direct3D 11 device
// compiles, compiled by glslang and drawn on a Vulkan device (Mesa's CPU
// driver here), its pixels read back and held to the pixel rules. Wine's
// compiler refuses this program, so these are the only runs of vs_main,
// ps_main and fs_ps before a player's Windows. The expected values are the
// rules' arithmetic on small fixtures, shown beside each case; a value that
// is not a whole number of 8-bit steps may round either way (one step).
//
// What only Windows can still check: that the Direct3D compiler takes the
// program and means the same by it (optimisation level 3 may reorder float
// arithmetic within a step), its rasteriser's edge rule, and the blend states
// as the device makes them (the rig sets the same table up in Vulkan).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/d3d11_program.h"
#include "tests/render_glslang/vk_rig.h"

namespace {

// Flags of the vertex's tex word (bits 22 and up).
constexpr uint32_t kTextured = 1, kRaw = 2, kPassClear = 8, kPassSet = 16, kBlit = 32,
                   kBilinear = 64, kHdText = 128, kHdArt = 256, kClampBox = 512;
constexpr uint32_t kClearMarker = 0xFEC1EA00u;  // win of an untextured clear to transparent

// The tex word: page x / 64, page y / 256, depth, palette x / 16, palette y, flags.
uint32_t tex_word(int page_x, int page_y, int depth, int clut_x, int clut_y, uint32_t flags) {
  return uint32_t(page_x / 64) | uint32_t(page_y / 256) << 4 | uint32_t(depth) << 5 |
         uint32_t(clut_x / 16) << 7 | uint32_t(clut_y) << 13 | flags << 22;
}
// The texture window: masks and offsets in texels, multiples of 8.
uint32_t window_word(int mask_x, int mask_y, int off_x, int off_y) {
  return uint32_t(mask_x / 8) | uint32_t(mask_y / 8) << 5 | uint32_t(off_x / 8) << 10 |
         uint32_t(off_y / 8) << 15;
}
uint32_t box_word(int u0, int v0, int u1, int v1) {
  return uint32_t(u0) | uint32_t(v0) << 8 | uint32_t(u1) << 16 | uint32_t(v1) << 24;
}
constexpr uint32_t kWholeBox = 0xFFFF0000u;  // 0, 0 to 255, 255

uint16_t w15(int r, int g, int b, bool stp = false) {
  return uint16_t(r | g << 5 | b << 10 | (stp ? 0x8000 : 0));
}
uint32_t rgba(int r, int g, int b, int a = 255) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
// A 5-bit channel in 8 bits: c / 31 of full scale, rounded.
int c8(double c5) { return int(std::lround(c5 * 255.0 / 31.0)); }

// Two triangles over (x0, y0)-(x1, y1), u and v running linearly from the
// first corner's to the opposite one's; w 1.
std::vector<HwVtx> quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                        float v1, uint32_t colour, uint32_t tex, uint32_t win, uint32_t box) {
  auto at = [&](float x, float y, float u, float v) {
    return HwVtx{x, y, 1.0f, colour, u, v, tex, win, box};
  };
  HwVtx a = at(x0, y0, u0, v0), b = at(x1, y0, u1, v0), c = at(x0, y1, u0, v1),
        d = at(x1, y1, u1, v1);
  return {a, b, c, b, d, c};
}
// The one-pixel quad at (x, y) whose centre reads uv (cu, cv), with `du`
// texels a pixel across and `dv` down.
std::vector<HwVtx> pixel(int x, int y, float cu, float cv, float du, float dv, uint32_t colour,
                         uint32_t tex, uint32_t win = 0, uint32_t box = kWholeBox) {
  return quad(float(x), float(y), float(x + 1), float(y + 1), cu - du / 2, cv - dv / 2, cu + du / 2,
              cv + dv / 2, colour, tex, win, box);
}

struct Check {
  int x, y;
  uint32_t want;
  std::string what;
  int tolerance = 1;  // 8-bit steps per channel
};

struct CaseRun {
  bool drawn = false;
  std::string why;
  RigImage picture;
  std::vector<Check> checks;
};

bool close(uint32_t got, uint32_t want, int tolerance) {
  for (int c = 0; c < 4; ++c) {
    const int g = int(got >> (8 * c) & 255), w = int(want >> (8 * c) & 255);
    if (std::abs(g - w) > tolerance) return false;
  }
  return true;
}
std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}
// The checks that fail, one line each.
std::vector<std::string> failures(const CaseRun& r) {
  std::vector<std::string> out;
  for (const Check& c : r.checks) {
    const uint32_t got = r.picture.at(c.x, c.y);
    if (!close(got, c.want, c.tolerance))
      out.push_back(c.what + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                    "): got " + hex(got) + ", want " + hex(c.want));
  }
  return out;
}

constexpr uint32_t kClear = 0xFF302010u;  // what a discarded pixel leaves: (16, 32, 48)
constexpr uint32_t kGrey = 0xFF808080u;   // vertex colour 128: modulation leaves a texel as it is

std::vector<uint16_t> blank_vram() { return std::vector<uint16_t>(1024 * 512, 0); }
void put(std::vector<uint16_t>& vram, int x, int y, uint16_t w) {
  vram[size_t(y) * 1024 + size_t(x)] = w;
}

RigScene scene(int w, int h, const std::vector<uint16_t>& vram) {
  RigScene s;
  s.w = w, s.h = h;
  s.window[2] = float(w), s.window[3] = float(h);  // a target pixel a video-memory pixel
  s.clear = kClear;
  s.vram = &vram;
  return s;
}
void add(RigScene& s, std::vector<HwVtx> v, int kind = 0, float factor = 0.5f) {
  RigDraw d;
  d.verts = std::move(v);
  d.kind = kind, d.factor = factor;
  s.draws.push_back(std::move(d));
}

CaseRun drawn(const std::string& program, const RigScene& s) {
  CaseRun r;
  r.drawn = rig_draw(program, s, r.picture, r.why);
  return r;
}

// --- The cases ---

// Texel fetch at each depth through a texture window: mask 8, offset 8 in u
// (u' = u | 8) and mask 8, offset 0 in v (v' = v & ~8).
CaseRun texture_window(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  uint16_t pal4[16], pal8[256];
  for (int i = 0; i < 16; ++i) put(vram, i, 480, pal4[i] = w15(i * 2, 31 - i * 2, i));
  for (int i = 0; i < 256; ++i)
    put(vram, i, 481, pal8[i] = w15(i & 31, (i >> 3) & 31, 31 - (i & 31)));
  auto index4 = [](int u, int v) { return (u + v) & 15; };
  auto index8 = [](int u, int v) { return (u * 3 + v * 5) & 255; };
  auto texel15 = [](int u, int v) { return w15(u & 31, v & 31, 7); };
  for (int v = 0; v < 32; ++v) {
    for (int x = 0; x < 8; ++x) {
      uint16_t w = 0;
      for (int k = 0; k < 4; ++k) w |= uint16_t(index4(x * 4 + k, v) << (4 * k));
      put(vram, 512 + x, v, w);  // 4-bit page at (512, 0)
    }
    for (int x = 0; x < 16; ++x)
      put(vram, 576 + x, v,
          uint16_t(index8(x * 2, v) | index8(x * 2 + 1, v) << 8));      // 8-bit at (576, 0)
    for (int u = 0; u < 32; ++u) put(vram, 640 + u, v, texel15(u, v));  // 15-bit at (640, 0)
  }
  RigScene s = scene(48, 16, vram);
  const uint32_t win = window_word(8, 8, 8, 0), flags = kTextured | kRaw | kClampBox;
  add(s,
      quad(0, 0, 16, 16, 0, 0, 16, 16, kGrey, tex_word(512, 0, 0, 0, 480, flags), win, kWholeBox));
  add(s,
      quad(16, 0, 32, 16, 0, 0, 16, 16, kGrey, tex_word(576, 0, 1, 0, 481, flags), win, kWholeBox));
  add(s,
      quad(32, 0, 48, 16, 0, 0, 16, 16, kGrey, tex_word(640, 0, 2, 0, 0, flags), win, kWholeBox));
  CaseRun r = drawn(program, s);
  auto colour = [](uint16_t t) { return rgba(c8(t & 31), c8(t >> 5 & 31), c8(t >> 10 & 31)); };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int u = x | 8, v = y & ~8;  // pixel centre (x + 0.5, y + 0.5) reads texel (x, y)
      const std::string at = " texel (" + std::to_string(u) + ", " + std::to_string(v) + ")";
      r.checks.push_back({x, y, colour(pal4[index4(u, v)]), "4-bit" + at, 0});
      r.checks.push_back({16 + x, y, colour(pal8[index8(u, v)]), "8-bit" + at, 0});
      r.checks.push_back({32 + x, y, colour(texel15(u, v)), "15-bit" + at, 0});
    }
  // Pinned by hand: pixel (3, 9) reads (3 | 8, 9 & ~8) = (11, 1); index (11 + 1) & 15 = 12,
  // entry 12 = (24, 7, 12).
  r.checks.push_back({3, 9, rgba(c8(24), c8(7), c8(12)), "4-bit entry 12", 0});
  return r;
}

// Game-texture modulation: the texel times the vertex colour / 128, saturated;
// the raw flag leaves it unmodulated. Texel (16, 8, 31) = (131.6, 65.8, 255).
CaseRun modulation(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  put(vram, 640, 0, w15(16, 8, 31));
  RigScene s = scene(4, 1, vram);
  const uint32_t tex = tex_word(640, 0, 2, 0, 0, kTextured | kClampBox);
  add(s, pixel(0, 0, 0.5f, 0.5f, 0, 0, kGrey, tex));
  add(s, pixel(1, 0, 0.5f, 0.5f, 0, 0, rgba(64, 64, 64), tex));
  add(s, pixel(2, 0, 0.5f, 0.5f, 0, 0, rgba(255, 255, 255), tex));
  add(s, pixel(3, 0, 0.5f, 0.5f, 0, 0, rgba(64, 64, 64), tex | kRaw << 22));
  CaseRun r = drawn(program, s);
  r.checks = {
      {0, 0, rgba(132, 66, 255), "colour 128: the texel as it is"},
      {1, 0, rgba(66, 33, 128), "colour 64: half (65.8, 32.9, 127.5)"},
      {2, 0, rgba(255, 131, 255), "colour 255: x 1.99, saturated (262, 131.1, 508)"},
      {3, 0, rgba(132, 66, 255), "raw: no modulation"},
  };
  return r;
}

// HD art: the premultiplied image times colour x 255 / 128, each channel at
// most the image's alpha; k = 0.5 for win 1, 0.25 for win 4; an image texel
// of alpha 0 discards. Image 2 x 1: (0, 0, 0, 0) and c = (100, 60, 120, 128);
// each quad reads one texel's centre.
CaseRun hd_art(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  RigScene s = scene(5, 1, vram);
  s.hd.w = 2, s.hd.h = 1;
  s.hd.px = {0, rgba(100, 60, 120, 128)};
  const uint32_t art = tex_word(0, 0, 0, 0, 0, kHdArt);
  add(s, pixel(0, 0, 0.75f, 0.5f, 0, 0, rgba(128, 64, 255), art));
  add(s, pixel(1, 0, 0.75f, 0.5f, 0, 0, rgba(128, 64, 255), art | kRaw << 22));
  add(s, pixel(2, 0, 0.75f, 0.5f, 0, 0, kGrey, art, 1));
  add(s, pixel(3, 0, 0.75f, 0.5f, 0, 0, kGrey, art, 4));
  add(s, pixel(4, 0, 0.25f, 0.5f, 0, 0, kGrey, art));
  CaseRun r = drawn(program, s);
  r.checks = {
      // blue: 120 x 255 / 128 = 239, capped at alpha 128.
      {0, 0, rgba(100, 30, 128, 128), "modulated by (128, 64, 255), capped at alpha"},
      {1, 0, rgba(100, 60, 120, 128), "raw: the image as it is"},
      {2, 0, rgba(50, 30, 60, 64), "win 1: half"},
      {3, 0, rgba(25, 15, 30, 32), "win 4: a quarter"},
      {4, 0, kClear, "alpha 0: discarded"},
  };
  return r;
}

// HD text: coverage from the font atlas at t2 times the colour's alpha,
// premultiplied, times k. Atlas 2 x 1: coverage 0 and 255; colour (200, 100,
// 50) with alpha 128, so a = 128 / 255.
CaseRun hd_text(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  RigScene s = scene(3, 1, vram);
  s.font_w = 2, s.font_h = 1;
  s.font = {0, 255};
  const uint32_t text = tex_word(0, 0, 0, 0, 0, kHdText), colour = rgba(200, 100, 50, 128);
  add(s, pixel(0, 0, 0.75f, 0.5f, 0, 0, colour, text));
  add(s, pixel(1, 0, 0.75f, 0.5f, 0, 0, colour, text, 1));
  add(s, pixel(2, 0, 0.25f, 0.5f, 0, 0, colour, text));
  CaseRun r = drawn(program, s);
  r.checks = {
      {0, 0, rgba(100, 50, 25, 128), "full coverage (100.4, 50.2, 25.1, 128)"},
      {1, 0, rgba(50, 25, 13, 64), "win 1: half (50.2, 25.1, 12.6, 64)"},
      {2, 0, rgba(0, 0, 0, 0), "no coverage: transparent, not discarded"},
  };
  return r;
}

// Untextured colour, the clear to transparent, and the raw 15-bit blit of
// the video-memory pixel at floor(u, v).
CaseRun untextured_and_blit(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  put(vram, 700, 3, w15(31, 16, 0));
  RigScene s = scene(3, 1, vram);
  add(s, pixel(0, 0, 0, 0, 0, 0, rgba(10, 20, 30), 0));
  add(s, pixel(1, 0, 0, 0, 0, 0, rgba(10, 20, 30), 0, kClearMarker));
  add(s, pixel(2, 0, 700.5f, 3.5f, 0, 0, kGrey, tex_word(0, 0, 0, 0, 0, kBlit)));
  CaseRun r = drawn(program, s);
  r.checks = {
      {0, 0, rgba(10, 20, 30), "untextured: the colour, opaque", 0},
      {1, 0, rgba(10, 20, 30, 0), "the clear marker: alpha 0", 0},
      {2, 0, rgba(255, c8(16), 0), "raw blit of (700, 3)", 0},
  };
  return r;
}

// Bilinear filtering over transparent texels: each pixel's centre reads
// uv = base + (1, 1.1), so p = uv - 0.5 has fraction (0.5, 0.6) and the four
// texels base + (0, 0), (1, 0), (0, 1), (1, 1) weigh 0.2, 0.2, 0.3, 0.3
// (no weight sum lands on the 0.5 threshold). Opaque texels A (8, 0, 0),
// B (0, 8, 0), C (0, 0, 8), D (4, 4, 4); a texel of 0 (or one the pass mode
// refuses) adds no weight; below half the weight the pixel is discarded.
CaseRun bilinear(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  const uint16_t A = w15(8, 0, 0), B = w15(0, 8, 0), C = w15(0, 0, 8), D = w15(4, 4, 4);
  auto block = [&](int k, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    put(vram, 640 + 4 * k, 0, a), put(vram, 641 + 4 * k, 0, b);
    put(vram, 640 + 4 * k, 1, c), put(vram, 641 + 4 * k, 1, d);
  };
  block(0, A, B, C, D);
  block(1, 0, B, C, D);
  block(2, 0, 0, C, D);
  block(3, 0, 0, 0, D);
  block(4, A, B, 0, 0);
  block(5, uint16_t(A | 0x8000), B, C, D);
  RigScene s = scene(9, 1, vram);
  const uint32_t flags = kTextured | kRaw | kBilinear | kClampBox;
  const uint32_t tex = tex_word(640, 0, 2, 0, 0, flags);
  for (int k = 0; k < 5; ++k) add(s, pixel(k, 0, 4.0f * k + 1, 1.1f, 1, 1, kGrey, tex));
  add(s, pixel(5, 0, 21, 1.1f, 1, 1, kGrey, tex | kPassClear << 22));  // A has bit 15: refused
  add(s, pixel(6, 0, 21, 1.1f, 1, 1, kGrey, tex | kPassSet << 22));    // A alone
  // A box of the one texel D: all four taps read D, flag 512 or not.
  add(s, pixel(7, 0, 1, 1.1f, 1, 1, kGrey, tex, 0, box_word(1, 1, 1, 1)));
  add(s, pixel(8, 0, 1, 1.1f, 1, 1, kGrey, tex & ~(kClampBox << 22), 0, box_word(1, 1, 1, 1)));
  CaseRun r = drawn(program, s);
  const uint32_t no_a = rgba(c8(1.2 / 0.8), c8(2.8 / 0.8), c8(3.6 / 0.8));
  r.checks = {
      // r 8 x 0.2 + 4 x 0.3, g the same, b 8 x 0.3 + 4 x 0.3.
      {0, 0, rgba(c8(2.8), c8(2.8), c8(3.6)), "four drawn"},
      {1, 0, no_a, "A transparent: B, C, D over their weight 0.8"},
      {2, 0, rgba(c8(2), c8(2), c8(6)), "C and D, weight 0.6: drawn, (C + D) / 2"},
      {3, 0, kClear, "D alone, weight 0.3: discarded"},
      {4, 0, kClear, "A and B, weight 0.4: discarded"},
      {5, 0, no_a, "pass mode 1 refuses A's bit 15"},
      {6, 0, kClear, "pass mode 2 takes A alone, weight 0.2: discarded"},
      {7, 0, rgba(c8(4), c8(4), c8(4)), "box of D"},
      {8, 0, rgba(c8(4), c8(4), c8(4)), "box of D without flag 512"},
  };
  return r;
}

// The footprint average: four texels across a pixel (|ddx(uv)| = 4 > 1.5)
// give nx = 4, ny = 1, the taps at u = centre + 4 x (-0.375, -0.125, 0.125,
// 0.375), texels base ... base + 3 of row 0; fewer than half drawn discards.
// Twenty texels a pixel still take four taps, at centre + 20 x the same
// offsets: base + 2, 7, 12, 17.
CaseRun footprint(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  const uint16_t A = w15(8, 0, 0), B = w15(0, 8, 0), C = w15(0, 0, 8), D = w15(4, 4, 4);
  auto row = [&](int base, std::initializer_list<uint16_t> t) {
    int u = base;
    for (uint16_t w : t) put(vram, 640 + u++, 0, w);
  };
  row(0, {A, B, C, D});
  row(8, {0, C, 0, D});
  row(16, {0, 0, D, 0});
  for (int u = 32; u < 52; ++u) put(vram, 640 + u, 0, w15(31, 31, 31));
  put(vram, 640 + 34, 0, w15(16, 0, 0)), put(vram, 640 + 39, 0, w15(0, 16, 0));
  put(vram, 640 + 44, 0, w15(0, 0, 16)), put(vram, 640 + 49, 0, w15(8, 8, 8));
  RigScene s = scene(4, 1, vram);
  const uint32_t tex = tex_word(640, 0, 2, 0, 0, kTextured | kRaw | kClampBox);
  add(s, pixel(0, 0, 2, 0.5f, 4, 1, kGrey, tex));
  add(s, pixel(1, 0, 10, 0.5f, 4, 1, kGrey, tex));
  add(s, pixel(2, 0, 18, 0.5f, 4, 1, kGrey, tex));
  add(s, pixel(3, 0, 42, 0.5f, 20, 1, kGrey, tex));
  CaseRun r = drawn(program, s);
  r.checks = {
      {0, 0, rgba(c8(3), c8(3), c8(3)), "four texels averaged"},
      {1, 0, rgba(c8(2), c8(2), c8(6)), "two of four drawn: (C + D) / 2"},
      {2, 0, kClear, "one of four: discarded"},
      {3, 0, rgba(c8(6), c8(6), c8(6)), "twenty texels, four taps: (24, 24, 24) / 4"},
  };
  return r;
}

// The six blend kinds over an opaque background Bg = (100, 80, 60). A
// semi-transparent textured primitive is drawn twice over the same vertices:
// pass mode 1 with kind 0 (texels with bit 15 clear, opaque), then pass mode
// 2 with kind blend + 1 (texels with bit 15 set, blended), factor 0.25 for
// kind 4, else 0.5. Row m - 1 holds kind m; its texels: S = (16, 8, 4) with
// bit 15 (131.6, 65.8, 32.9), O = (4, 8, 16) without, 0x8000 (black, bit 15)
// and 0x0000 (transparent); column 4 an untextured primitive U = (60, 120,
// 200) of the kind. Row 4: HD art c = (100, 60, 120, 128) premultiplied over
// Bg (kind 5) and O opaque (kind 0).
CaseRun semi_transparency(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  put(vram, 640, 0, w15(16, 8, 4, true));
  put(vram, 641, 0, w15(4, 8, 16));
  put(vram, 642, 0, 0x8000);
  put(vram, 643, 0, 0x0000);
  RigScene s = scene(5, 5, vram);
  s.hd.w = 1, s.hd.h = 1;
  s.hd.px = {rgba(100, 60, 120, 128)};
  add(s, quad(0, 0, 5, 5, 0, 0, 0, 0, rgba(100, 80, 60), 0, 0, 0));
  const uint32_t tex = tex_word(640, 0, 2, 0, 0, kTextured | kRaw | kClampBox);
  for (int m = 1; m <= 4; ++m) {
    const float y = float(m - 1), factor = m == 4 ? 0.25f : 0.5f;
    const std::vector<HwVtx> v = quad(0, y, 4, y + 1, 0, 0.5f, 4, 0.5f, kGrey, 0, 0, kWholeBox);
    std::vector<HwVtx> opaque = v, blended = v;
    for (HwVtx& p : opaque) p.tex = tex | kPassClear << 22;
    for (HwVtx& p : blended) p.tex = tex | kPassSet << 22;
    add(s, opaque, 0);
    add(s, blended, m, factor);
    add(s, pixel(4, m - 1, 0, 0, 0, 0, rgba(60, 120, 200), 0), m, factor);
  }
  add(s, pixel(0, 4, 0.5f, 0.5f, 0, 0, kGrey, tex_word(0, 0, 0, 0, 0, kHdArt | kRaw)), 5);
  add(s, pixel(1, 4, 1.5f, 0.5f, 0, 0, kGrey, tex), 0);
  CaseRun r = drawn(program, s);
  const uint32_t bg = rgba(100, 80, 60), o = rgba(c8(4), c8(8), c8(16));
  r.checks = {
      {0, 0, rgba(116, 73, 46), "kind 1: (S + Bg) / 2 = (115.8, 72.9, 46.5)"},
      {1, 0, o, "kind 1: O opaque"},
      {2, 0, rgba(50, 40, 30), "kind 1: black with bit 15 halves Bg"},
      {3, 0, bg, "kind 1: transparent"},
      {4, 0, rgba(80, 100, 130), "kind 1: (U + Bg) / 2"},
      {0, 1, rgba(232, 146, 93), "kind 2: S + Bg = (231.6, 145.8, 92.9)"},
      {1, 1, o, "kind 2: O opaque"},
      {2, 1, bg, "kind 2: black adds nothing"},
      {3, 1, bg, "kind 2: transparent"},
      {4, 1, rgba(160, 200, 255), "kind 2: U + Bg, saturated"},
      {0, 2, rgba(0, 14, 27), "kind 3: Bg - S = (<0, 14.2, 27.1)"},
      {1, 2, o, "kind 3: O opaque"},
      {2, 2, bg, "kind 3: black takes nothing"},
      {3, 2, bg, "kind 3: transparent"},
      {4, 2, rgba(40, 0, 0), "kind 3: Bg - U"},
      {0, 3, rgba(133, 96, 68), "kind 4: Bg + S / 4 = (132.9, 96.5, 68.2)"},
      {1, 3, o, "kind 4: O opaque"},
      {2, 3, bg, "kind 4: black adds nothing"},
      {3, 3, bg, "kind 4: transparent"},
      {4, 3, rgba(115, 110, 110), "kind 4: Bg + U / 4"},
      // 100 + 100 x 127 / 255, 60 + 80 x 127 / 255, 120 + 60 x 127 / 255; alpha the source's.
      {0, 4, rgba(150, 100, 150, 128), "kind 5: c over Bg (149.8, 99.8, 149.9)"},
      {1, 4, o, "kind 0: O over Bg"},
      {2, 4, bg, "Bg itself"},
  };
  return r;
}

// 24-bit pictures decoded from video memory: display (3, 10), 4 x 2, so
// pixel px of row py reads the byte stream of row 10 + py from byte 6 + 3 px
// (even and odd bytes in turn), a word holding its even byte low.
CaseRun depth24(const std::string& program) {
  std::vector<uint16_t> vram = blank_vram();
  auto byte = [](int row, int k) { return (k * 37 + row * 11 + 5) & 255; };
  for (int row = 10; row < 12; ++row)
    for (int x = 0; x < 16; ++x)
      put(vram, x, row, uint16_t(byte(row, 2 * x) | byte(row, 2 * x + 1) << 8));
  RigPicture p;
  p.w = 4, p.h = 2;
  p.vram = &vram;
  p.consts.src_rect[2] = p.consts.src_rect[3] = 1;
  p.consts.disp[0] = 3, p.consts.disp[1] = 10, p.consts.disp[2] = 4, p.consts.disp[3] = 2;
  p.consts.scale[0] = p.consts.scale[1] = 1, p.consts.scale[2] = 1;
  CaseRun r;
  r.drawn = rig_picture(program, p, r.picture, r.why);
  for (int py = 0; py < 2; ++py)
    for (int px = 0; px < 4; ++px) {
      const int b = 6 + 3 * px, row = 10 + py;
      r.checks.push_back({px, py, rgba(byte(row, b), byte(row, b + 1), byte(row, b + 2)),
                          "bytes from " + std::to_string(b), 0});
    }
  return r;
}

// An 8 x 8 source picture, premultiplied, distinct in every channel.
RigImage source8() {
  RigImage img;
  img.w = img.h = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      img.px.push_back(rgba(30 * x + 3 * y, 200 - 20 * y, (x * y * 7) & 255, 255 - 10 * x - 5 * y));
  return img;
}
// The mean of a block of the source, per channel.
uint32_t block_mean(const RigImage& img, int x0, int y0, int w, int h, bool opaque) {
  double sum[4] = {0, 0, 0, 0};
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      for (int c = 0; c < 4; ++c) sum[c] += double(img.at(x, y) >> (8 * c) & 255);
  int m[4];
  for (int c = 0; c < 4; ++c) m[c] = int(std::lround(sum[c] / (w * h)));
  return rgba(m[0], m[1], m[2], opaque ? 255 : m[3]);
}

// The picture of the target: one bilinear sample at uv' = src_rect's
// mapping of uv, alpha 1. 8 x 8 into 4 x 4: pixel px's centre lands on texel
// coordinate 2 px + 1, between texels 2 px and 2 px + 1, so it reads their
// 2 x 2 mean. A src_rect of the lower right quarter into 2 x 2: 0.5 + 0.5 x
// (px + 0.5) / 2 = 0.625 of 8 is 5 for px 0, between texels 4 and 5.
CaseRun picture(const std::string& program) {
  RigPicture p;
  p.w = 4, p.h = 4;
  p.source = source8();
  p.consts.src_rect[2] = p.consts.src_rect[3] = 1;
  p.consts.scale[0] = p.consts.scale[1] = 1;
  CaseRun r;
  r.drawn = rig_picture(program, p, r.picture, r.why);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      r.checks.push_back({x, y, block_mean(p.source, 2 * x, 2 * y, 2, 2, true), "2 x 2 mean"});
  p.w = p.h = 2;
  p.consts.src_rect[0] = p.consts.src_rect[1] = 0.5f;
  RigImage quarter;
  std::string why;
  if (!rig_picture(program, p, quarter, why)) {
    r.drawn = false, r.why = why;
    return r;
  }
  // Kept beside the first picture: its pixels go to a second row of checks.
  RigImage both;
  both.w = 4, both.h = 6;
  both.px = r.picture.px;
  both.px.resize(24, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) both.px[size_t(16 + y * 4 + x)] = quarter.at(x, y);
  r.picture = both;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      r.checks.push_back({x, 4 + y, block_mean(p.source, 4 + 2 * x, 4 + 2 * y, 2, 2, true),
                          "the lower right quarter"});
  return r;
}

// The supersampled layer's resolve (scale.w = 1): 8 x 8 into 2 x 2, uv'
// moves 0.5 a pixel, so f = (0.5, 0.5), 4 texels: nx = ny = 4, the taps at
// the pixel's centre + 0.5 x ((a + 0.5) / 4 - 0.5), texel coordinates 0.5,
// 1.5, 2.5, 3.5 (+ 4 for the second pixel): the centres of a 4 x 4 block,
// whose mean the pixel is, alpha included.
CaseRun layer_resolve(const std::string& program) {
  RigPicture p;
  p.w = p.h = 2;
  p.source = source8();
  p.consts.src_rect[2] = p.consts.src_rect[3] = 1;
  p.consts.scale[0] = p.consts.scale[1] = 1, p.consts.scale[3] = 1;
  CaseRun r;
  r.drawn = rig_picture(program, p, r.picture, r.why);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      r.checks.push_back({x, y, block_mean(p.source, 4 * x, 4 * y, 4, 4, false), "4 x 4 mean"});
  return r;
}

struct Case {
  const char* name;
  CaseRun (*run)(const std::string& program);
};
constexpr Case kCases[] = {
    {"texture window", texture_window},
    {"modulation", modulation},
    {"HD art", hd_art},
    {"HD text", hd_text},
    {"untextured and blit", untextured_and_blit},
    {"bilinear", bilinear},
    {"footprint", footprint},
    {"semi-transparency", semi_transparency},
    {"24-bit", depth24},
    {"picture", picture},
    {"layer resolve", layer_resolve},
};

class ProgramPixels : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string why;
    if (!rig_available(why)) GTEST_SKIP() << "no Vulkan device to run the program on: " << why;
  }
};

TEST_P(ProgramPixels, FollowTheRules) {
  const CaseRun r = GetParam().run(kShader);
  ASSERT_TRUE(r.drawn) << r.why;
  ASSERT_FALSE(r.checks.empty());
  for (const std::string& f : failures(r)) ADD_FAILURE() << GetParam().name << ": " << f;
}

INSTANTIATE_TEST_SUITE_P(DeviceProgram, ProgramPixels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n;
                           for (const char* c = i.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
                           return n;
                         });

// A mistake planted in one pixel rule of a copy of the program changes a
// pixel of that rule's case: the cases can fail.
TEST(ProgramPixelsPlanted, AnAlteredRuleChangesItsPixels) {
  std::string why;
  if (!rig_available(why)) GTEST_SKIP() << "no Vulkan device to run the program on: " << why;
  struct Plant {
    const char* rule;
    const char* at;
    const char* planted;
    CaseRun (*run)(const std::string& program);
  };
  const Plant plants[] = {
      {"the window ignores its offset", "fu = (fu & ~mx) | (ox & mx);", "fu = (fu & ~mx);",
       texture_window},
      {"modulation by colour / 64", "rgb = saturate(rgb * col.rgb * 255.0 / 128.0);",
       "rgb = saturate(rgb * col.rgb * 255.0 / 64.0);", modulation},
      {"HD art not capped at alpha", "c.rgb = min(c.rgb * col.rgb * 255.0 / 128.0, c.a);",
       "c.rgb = c.rgb * col.rgb * 255.0 / 128.0;", hd_art},
      {"HD text's half for win 1", "float k = i.win == 1 ? 0.5", "float k = i.win == 1 ? 0.75",
       hd_text},
      {"the clear marker kept opaque", "i.win == 0xFEC1EA00 ? 0 : 1", "1", untextured_and_blit},
      {"bilinear keeps a quarter's weight", "if (wsum < 0.5) discard;", "if (wsum < 0.25) discard;",
       bilinear},
      {"the footprint keeps one of four", "if (cnt * 2 < nx * ny) discard;",
       "if (cnt * 4 < nx * ny) discard;", footprint},
      {"pass mode 1 takes bit 15 too", "!((mode) == 1 && ((t) & 0x8000) != 0)", "true",
       semi_transparency},
      {"24-bit odd bytes read from the low byte", "float3(w0 >> 8, w1 & 255, w1 >> 8)",
       "float3(w0 & 255, w1 & 255, w1 >> 8)", depth24},
      {"the picture keeps the source's alpha", "return float4(rt.SampleLevel(lin, uv, 0).rgb, 1);",
       "return rt.SampleLevel(lin, uv, 0);", picture},
      {"the resolve divides by one more", "return acc / (nx * ny);", "return acc / (nx * ny + 1);",
       layer_resolve},
  };
  for (const Plant& p : plants) {
    const size_t at = kShader.find(p.at);
    ASSERT_NE(at, std::string::npos) << "the program no longer holds: " << p.at;
    const std::string altered =
        kShader.substr(0, at) + p.planted + kShader.substr(at + std::strlen(p.at));
    const CaseRun r = p.run(altered);
    ASSERT_TRUE(r.drawn) << p.rule << ": " << r.why;
    EXPECT_FALSE(failures(r).empty()) << p.rule << ": every pixel still follows the rules";
  }
}

}  // namespace
