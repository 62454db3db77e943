// The software back end against a straightforward pixel-by-pixel model of the
// same rules (one division per attribute and pixel, no stepping, no special
// cases), over random primitives, states and video-memory contents.
#include "runtime/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kXM = kVramW - 1, kYM = kVramH - 1;

int64_t fdiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

struct Model {
  std::vector<uint16_t> vram = std::vector<uint16_t>(size_t(kVramW) * kVramH, 0);

  uint16_t& at(int x, int y) { return vram[(uint32_t(y) & kYM) * kVramW + (uint32_t(x) & kXM)]; }

  uint16_t texel(const RState& s, uint32_t u, uint32_t v) {
    u = ((u & 0xFF) & (~uint32_t(s.win_mask_x) & 0xFF)) | (uint32_t(s.win_off_x & s.win_mask_x) & 0xFF);
    v = ((v & 0xFF) & (~uint32_t(s.win_mask_y) & 0xFF)) | (uint32_t(s.win_off_y & s.win_mask_y) & 0xFF);
    int px = s.page_x, py = s.page_y + int(v);
    if (s.depth == 0) {
      uint32_t idx = (at(px + int(u / 4), py) >> (4 * (u & 3))) & 0xF;
      return at(s.clut_x + int(idx), s.clut_y);
    }
    if (s.depth == 1) {
      uint32_t idx = (at(px + int(u / 2), py) >> (8 * (u & 1))) & 0xFF;
      return at(s.clut_x + int(idx), s.clut_y);
    }
    return at(px + int(u), py);
  }

  void put(const RState& s, int x, int y, uint32_t r, uint32_t g, uint32_t b, uint32_t u, uint32_t v) {
    uint16_t& d = at(x, y);
    if (s.check_mask && (d & 0x8000)) return;
    uint16_t c;
    bool blend = s.semi;
    if (s.textured) {
      uint16_t t = texel(s, u, v);
      if (t == 0) return;
      blend = s.semi && (t & 0x8000);
      if (s.raw) {
        c = t;
      } else {
        auto m = [](uint32_t col, uint32_t k) { return uint32_t(std::min<uint32_t>(31, (k * col) >> 7)); };
        c = uint16_t(m(r, t & 31) | m(g, (t >> 5) & 31) << 5 | m(b, (t >> 10) & 31) << 10 | (t & 0x8000));
      }
    } else {
      c = uint16_t((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10);
    }
    if (blend) {
      uint32_t out = 0;
      for (int sh = 0; sh < 15; sh += 5) {
        int bc = (d >> sh) & 31, fc = (c >> sh) & 31, o;
        switch (s.blend & 3) {
          case 0: o = (bc + fc) >> 1; break;
          case 1: o = std::min(31, bc + fc); break;
          case 2: o = std::max(0, bc - fc); break;
          default: o = std::min(31, bc + (fc >> 2)); break;
        }
        out |= uint32_t(o) << sh;
      }
      c = uint16_t(out | (c & 0x8000));
    }
    if (s.set_mask) c |= 0x8000;
    d = c;
  }

  void triangle(const RVtx* t, const RState& s) {
    RVtx a = t[0], b = t[1], c = t[2];
    int64_t A = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(c.x - a.x) * (b.y - a.y);
    if (A == 0) return;
    if (A > 0) std::swap(b, c);
    int64_t absA = A < 0 ? -A : A;
    auto edge = [](const RVtx& p, const RVtx& q, int x, int y) {
      return int64_t(p.x - q.x) * (y - q.y) - int64_t(p.y - q.y) * (x - q.x);
    };
    auto passes = [](const RVtx& p, const RVtx& q, int64_t e) {
      bool top_left = p.y < q.y || (p.y == q.y && p.x > q.x);
      return e >= (top_left ? 0 : 1);
    };
    int x0 = std::max<int>(std::min({a.x, b.x, c.x}), s.area_left);
    int x1 = std::min<int>(std::max({a.x, b.x, c.x}) - 1, s.area_right);
    int y0 = std::max<int>(std::min({a.y, b.y, c.y}), s.area_top);
    int y1 = std::min<int>(std::max({a.y, b.y, c.y}) - 1, s.area_bottom);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        int64_t E0 = edge(b, c, x, y), E1 = edge(c, a, x, y), E2 = edge(a, b, x, y);
        if (!passes(b, c, E0) || !passes(c, a, E1) || !passes(a, b, E2)) continue;
        auto lerp = [&](int p0, int p1, int p2) { return E0 * p0 + E1 * p1 + E2 * p2; };
        uint32_t r = a.r, g = a.g, bl = a.b, u = 0, v = 0;
        if (s.gouraud) {
          r = uint32_t(fdiv(lerp(a.r, b.r, c.r), absA));
          g = uint32_t(fdiv(lerp(a.g, b.g, c.g), absA));
          bl = uint32_t(fdiv(lerp(a.b, b.b, c.b), absA));
        }
        if (s.textured) {
          u = uint32_t(fdiv(2 * lerp(a.u, b.u, c.u) + absA, 2 * absA));
          v = uint32_t(fdiv(2 * lerp(a.v, b.v, c.v) + absA, 2 * absA));
        }
        put(s, x, y, r, g, bl, u, v);
      }
  }

  void rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool fx, bool fy) {
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        int px = x + j, py = y + i;
        if (px < s.area_left || px > s.area_right || py < s.area_top || py > s.area_bottom) continue;
        put(s, px, py, v.r, v.g, v.b, uint32_t(v.u + (fx ? -j : j)), uint32_t(v.v + (fy ? -i : i)));
      }
  }
};

struct Case {
  std::mt19937 rng;
  explicit Case(uint32_t seed) : rng(seed) {}
  int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  RState state() {
    RState s{};
    s.textured = uint8_t(in(0, 1));
    s.raw = uint8_t(in(0, 3) == 0);
    s.semi = uint8_t(in(0, 1));
    s.gouraud = uint8_t(in(0, 1));
    s.blend = in(0, 3);
    s.depth = in(0, 2);
    s.page_x = 64 * in(0, 15);
    s.page_y = 256 * in(0, 1);
    s.clut_x = 16 * in(0, 63);
    s.clut_y = in(0, 511);
    s.set_mask = uint8_t(in(0, 3) == 0);
    s.check_mask = uint8_t(in(0, 3) == 0);
    s.area_left = in(0, 40), s.area_top = in(0, 40);
    s.area_right = in(60, 140), s.area_bottom = in(60, 140);
    if (in(0, 2) == 0) {
      s.win_mask_x = 8 * in(0, 31), s.win_mask_y = 8 * in(0, 31);
      s.win_off_x = 8 * in(0, 31), s.win_off_y = 8 * in(0, 31);
    }
    s.uv_max_u = s.uv_max_v = 255;
    return s;
  }

  RVtx vertex(int lo, int hi) {
    RVtx o{};
    o.x = int16_t(in(lo, hi)), o.y = int16_t(in(lo, hi));
    o.px = o.x, o.py = o.y, o.w = 1;
    o.r = uint8_t(in(0, 255)), o.g = uint8_t(in(0, 255)), o.b = uint8_t(in(0, 255));
    o.u = uint8_t(in(0, 255)), o.v = uint8_t(in(0, 255));
    return o;
  }
};

class SoftReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r.reset(make_soft_renderer());
    std::mt19937 rng(4242);
    for (uint16_t& p : m.vram) {
      uint32_t k = rng();
      p = (k & 7) == 0 ? 0 : uint16_t(k >> 8);  // a share of transparent texels
    }
    r->vram_write(0, 0, kVramW, kVramH, m.vram.data(), false, false);
  }
  // The same primitive through the renderer and the model.
  void draw_triangle(const RVtx* t, const RState& s) {
    r->triangle(t, s);
    m.triangle(t, s);
  }
  void draw_rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool fx, bool fy) {
    r->rect(x, y, w, h, v, s, fx, fy);
    m.rect(x, y, w, h, v, s, fx, fy);
  }
  void expect_same(int iter) {
    const uint16_t* got = r->vram();
    for (size_t i = 0; i < m.vram.size(); ++i)
      ASSERT_EQ(got[i], m.vram[i]) << "case " << iter << " at " << i % kVramW << "," << i / kVramW;
  }
  // A random series of primitives drawn once with the 4-bit palette's byte
  // shuffles and once without, each on fresh video memory from its own
  // seed, all of it compared after each; the setting is restored after.
  template <class Series>
  void with_and_without_shuffles(uint32_t seed_with, uint32_t seed_without, Series series) {
    const bool before = soft_use_shuffles(true);
    for (bool shuffles : {true, false}) {
      soft_use_shuffles(shuffles);
      SetUp();
      Case c(shuffles ? seed_with : seed_without);
      series(c);
      expect_same(shuffles ? -1 : -2);
      if (HasFatalFailure()) break;
    }
    soft_use_shuffles(before);
  }
  std::unique_ptr<Renderer> r;
  Model m;
};

TEST_F(SoftReferenceTest, TrianglesMatchTheModel) {
  Case c(2024);
  for (int iter = 0; iter < 3000; ++iter) {
    RState s = c.state();
    int span = c.in(0, 3) == 0 ? 160 : 24;  // mostly small, as the game draws them
    int base = c.in(-10, 80);
    RVtx t[3] = {c.vertex(base, base + span), c.vertex(base, base + span), c.vertex(base, base + span)};
    draw_triangle(t, s);
    if (iter % 100 == 99) expect_same(iter);
  }
  expect_same(-1);
}

// Shapes whose row starts move in unusual ways: tall and thin (many rows,
// starts moving by under a column), flat and wide (starts jumping many columns
// at once), slopes both ways, attributes changing fast across few pixels, and
// vertices out at the coordinate limits.
TEST_F(SoftReferenceTest, AwkwardTrianglesMatchTheModel) {
  Case c(31337);
  for (int iter = 0; iter < 900; ++iter) {
    RState s = c.state();
    s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
    RVtx t[3];
    int kind = iter % 6;
    if (kind == 5 && iter % 30 != 5) kind = iter % 5;  // few of the costly huge ones
    for (RVtx& q : t) {
      q = c.vertex(0, 0);
      int x = 0, y = 0;
      switch (kind) {
        case 0: x = 300 + c.in(0, 3), y = c.in(-20, 530); break;  // tall, thin
        case 1: x = 500 + c.in(0, 2), y = 10 + c.in(0, 120); break;
        case 2: x = c.in(-20, 900), y = 200 + c.in(0, 3); break;  // flat, wide
        case 3: x = 40 + c.in(0, 40), y = 40 + c.in(0, 300); break;
        case 4: x = 700 + c.in(0, 5), y = 300 + c.in(0, 5); break;  // tiny
        default: x = c.in(-1024, 1023), y = c.in(-1024, 1023); break;
      }
      q.x = int16_t(x), q.y = int16_t(y), q.px = float(x), q.py = float(y);
    }
    draw_triangle(t, s);
    if (iter % 50 == 49) expect_same(iter);
  }
  expect_same(-1);
}

// Triangles as wide and as large as a drawing area allows, whose attributes
// land exactly on whole values at regular columns (a gradient of 255 over
// 1,020 columns is whole every fourth column): there the row walks have no
// room for error. Some lie beyond the drawing area, so their denominators pass
// the point where rows are walked exactly rather than in fixed point.
TEST_F(SoftReferenceTest, WideGradientTrianglesMatchTheModel) {
  Case c(8128);
  RState base{};
  base.area_right = kVramW - 1, base.area_bottom = kVramH - 1;
  base.uv_max_u = base.uv_max_v = 255;
  auto corner = [](int x, int y, uint8_t a) {
    RVtx o{};
    o.x = int16_t(x), o.y = int16_t(y), o.px = float(x), o.py = float(y), o.w = 1;
    o.r = o.g = o.b = o.u = o.v = a;
    return o;
  };
  struct Shape {
    int x0, y0, x1, y1, x2, y2;
  } shapes[] = {
      {0, 0, 1020, 0, 0, 510},        {1020, 0, 0, 0, 1020, 510},     {0, 0, 1020, 3, 2, 500},
      {3, 2, 1023, 0, 0, 511},        {-1000, 0, 1020, 0, 0, 1020},   {-1024, -1024, 1023, 0, 0, 1023},
      {0, 500, 1020, 0, 1020, 511},   {10, 10, 1000, 200, 500, 511},
  };
  int iter = 0;
  for (const Shape& sh : shapes)
    for (int look = 0; look < 4; ++look, ++iter) {
      RState s = base;
      s.gouraud = 1;
      s.textured = uint8_t(look >= 2);
      s.depth = look & 1 ? 2 : 0;
      s.clut_y = 500;
      RVtx t[3] = {corner(sh.x0, sh.y0, 0), corner(sh.x1, sh.y1, 255), corner(sh.x2, sh.y2, look & 1 ? 255 : 0)};
      draw_triangle(t, s);
      expect_same(iter);
      if (HasFatalFailure()) return;
    }
  // Large random ones, about half of them beyond the fixed-point limit.
  for (int k = 0; k < 16; ++k, ++iter) {
    RState s = base;
    s.gouraud = 1, s.textured = uint8_t(k & 1), s.depth = 2;
    RVtx t[3] = {c.vertex(-1024, 1023), c.vertex(-1024, 1023), c.vertex(-1024, 1023)};
    draw_triangle(t, s);
    expect_same(iter);
    if (HasFatalFailure()) return;
  }
}

TEST_F(SoftReferenceTest, RectanglesMatchTheModel) {
  Case c(77);
  for (int iter = 0; iter < 3000; ++iter) {
    RState s = c.state();
    RVtx v = c.vertex(-20, 130);
    int w = c.in(0, 3) == 0 ? c.in(0, 64) : 16, h = c.in(0, 3) == 0 ? c.in(0, 64) : 16;
    bool fx = c.in(0, 1), fy = c.in(0, 1);
    draw_rect(v.x, v.y, w, h, v, s, fx, fy);
    if (iter % 100 == 99) expect_same(iter);
  }
  expect_same(-1);
}

// Plain 4-bit boxes drawn left to right, as the HUD's sprites are: every
// first texel column modulo four, texel rows past 255 and a window down the
// page, boxes ending at the page's last texel column and at video memory's
// last column, raw and modulated texels.
TEST_F(SoftReferenceTest, PlainFourBitBoxesMatchTheModel) {
  Case c(4096);
  for (int iter = 0; iter < 3000; ++iter) {
    RState s = c.state();
    s.textured = 1, s.depth = 0, s.semi = 0, s.check_mask = 0;
    s.win_mask_x = s.win_off_x = 0;
    s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
    RVtx v = c.vertex(0, 0);
    const int w = c.in(0, 2) == 0 ? c.in(1, 64) : c.in(1, 17), h = c.in(1, 20);
    if (c.in(0, 3) == 0) v.u = uint8_t(256 - w);  // the last column is texel 255
    v.x = int16_t(c.in(0, 3) == 0 ? kVramW - w : c.in(-8, 900));
    v.y = int16_t(c.in(0, kVramH - 1));
    draw_rect(v.x, v.y, w, h, v, s, false, c.in(0, 3) == 0);
    if (iter % 100 == 99) expect_same(iter);
    if (HasFatalFailure()) return;
  }
  expect_same(-1);
}

// Plain 4-bit boxes whose texel rows include video memory's last row, read
// up to the page's last columns there: the row's words are taken four at a
// time only where video memory goes on that far.
TEST_F(SoftReferenceTest, PlainFourBitBoxesReadingVideoMemorysLastWords) {
  Case c(511);
  for (int iter = 0; iter < 600; ++iter) {
    RState s = c.state();
    s.textured = 1, s.depth = 0, s.semi = 0, s.check_mask = 0;
    s.win_mask_x = s.win_off_x = s.win_mask_y = s.win_off_y = 0;
    s.page_x = 64 * c.in(13, 15), s.page_y = 256;
    s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
    RVtx v = c.vertex(0, 0);
    const int w = c.in(1, 17), h = c.in(1, 8);
    v.u = uint8_t(256 - w - c.in(0, 5));
    v.v = uint8_t(255 - c.in(0, h - 1));  // a row of the box reads texel row 255
    v.x = int16_t(c.in(0, 900)), v.y = int16_t(c.in(0, 200));
    draw_rect(v.x, v.y, w, h, v, s, false, false);
    if (iter % 100 == 99) expect_same(iter);
    if (HasFatalFailure()) return;
  }
  expect_same(-1);
}

TEST_F(SoftReferenceTest, FourBitPrimitivesDrawingOverTheirOwnPalette) {
  Case c(5);
  for (int iter = 0; iter < 400; ++iter) {
    RState s = c.state();
    s.textured = 1, s.depth = 0, s.check_mask = 0;
    s.clut_x = 16 * c.in(0, 4), s.clut_y = c.in(0, 100);  // under the drawing
    s.page_x = 0, s.page_y = 0;
    if (iter & 1) {
      RVtx t[3] = {c.vertex(0, 110), c.vertex(0, 110), c.vertex(0, 110)};
      draw_triangle(t, s);
    } else {
      RVtx v = c.vertex(0, 80);
      int w = c.in(1, 64), h = c.in(1, 64);
      draw_rect(v.x, v.y, w, h, v, s, false, false);
    }
  }
  expect_same(-1);
}

// Opaque primitives whose texture page (or 8-bit palette) lies under what they
// draw, so that a pixel can read as its texel one written a column or a row
// earlier by the same primitive: the model's pixel-by-pixel order must hold.
TEST_F(SoftReferenceTest, PrimitivesReadingWhatTheyDraw) {
  Case c(606);
  for (int iter = 0; iter < 1200; ++iter) {
    RState s = c.state();
    s.textured = 1, s.semi = 0, s.check_mask = 0;
    s.page_x = 64 * c.in(0, 1), s.page_y = 0;
    s.clut_x = 16 * c.in(0, 6), s.clut_y = c.in(0, 120);
    if (iter & 1) {
      RVtx t[3] = {c.vertex(0, 120), c.vertex(0, 120), c.vertex(0, 120)};
      draw_triangle(t, s);
    } else {
      RVtx v = c.vertex(0, 90);
      // Texel coordinates a column or a row behind the pixel: the smear
      // only the pixel order gives.
      v.u = uint8_t(v.x - s.page_x - c.in(0, 2)), v.v = uint8_t(v.y - c.in(0, 1));
      int w = c.in(1, 40), h = c.in(1, 40);
      draw_rect(v.x, v.y, w, h, v, s, false, false);
    }
    if (iter % 100 == 99) expect_same(iter);
  }
  expect_same(-1);
}

// Opaque textured triangles about as large as eight columns at a time still
// walk exactly (128 columns by 250 rows), and some just past that size,
// walked the slower way; their colours land on whole values at many columns,
// where a walk a unit short would show.
TEST_F(SoftReferenceTest, TextureWalksAtTheirLimitMatchTheModel) {
  RState base{};
  base.area_right = kVramW - 1, base.area_bottom = kVramH - 1;
  base.uv_max_u = base.uv_max_v = 255;
  base.textured = 1, base.page_x = 768, base.clut_y = 511;
  auto corner = [](int x, int y, uint8_t c, uint8_t u, uint8_t v) {
    RVtx o{};
    o.x = int16_t(x), o.y = int16_t(y), o.px = float(x), o.py = float(y), o.w = 1;
    o.r = o.g = o.b = c, o.u = u, o.v = v;
    return o;
  };
  struct Shape {
    int w, h;
  } shapes[] = {{128, 250}, {128, 255}, {127, 252}, {64, 255},
                {255, 64},  {100, 200}, {16, 255},  {200, 160}};
  int iter = 0;
  for (const Shape& sh : shapes)
    for (int look = 0; look < 6; ++look, ++iter) {
      RState s = base;
      s.gouraud = uint8_t(look & 1);
      s.raw = uint8_t(look == 4);
      s.depth = look / 2 % 3;
      s.set_mask = uint8_t(look == 5);
      const int x = 10 + 37 * look, y = 3 * look;
      const uint8_t du = uint8_t(std::min(sh.w, 255)), dv = uint8_t(std::min(sh.h / 2, 255));
      RVtx t[3] = {corner(x, y, 0, 0, 0), corner(x + sh.w, y, 255, du, 0),
                   corner(x, y + sh.h, 128, 0, dv)};
      if (look & 2) std::swap(t[1], t[2]);
      draw_triangle(t, s);
      RVtx q[3] = {corner(x + sh.w, y + sh.h, 255, du, dv), t[1], t[2]};
      draw_triangle(q, s);
      expect_same(iter);
      if (HasFatalFailure()) return;
    }
}


// Triangles at most sixteen columns wide, drawn eight columns at a time from
// their box's first column with the edge rule tested in each column: every
// width and slope, rows lit only on the left or only on the right of a
// group of eight, boxes that end at video memory's last column and row.
TEST_F(SoftReferenceTest, NarrowTrianglesMatchTheModel) {
  Case c(1606);
  for (int iter = 0; iter < 4000; ++iter) {
    RState s = c.state();
    s.semi = uint8_t(c.in(0, 3) == 0);  // mostly plain, as the eight-column rows need
    s.check_mask = 0;
    s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
    const int w = c.in(1, 17), h = c.in(1, 40);
    const bool corner = c.in(0, 3) == 0;  // the box's last column or row at 1023 or 511
    const int x = corner ? kVramW - w + c.in(0, 1) : c.in(0, 600);
    const int y = corner ? kVramH - h + c.in(0, 1) : c.in(0, kVramH - 1 - h);
    RVtx t[3];
    for (RVtx& q : t) {
      q = c.vertex(0, 0);
      q.x = int16_t(x + c.in(0, w)), q.y = int16_t(y + c.in(0, h));
      q.px = q.x, q.py = q.y;
    }
    if (corner) t[0].x = int16_t(x + w), t[0].y = int16_t(y + h);
    draw_triangle(t, s);
    if (iter % 200 == 199) expect_same(iter);
    if (HasFatalFailure()) return;
  }
  expect_same(-1);
}

// The small triangles of a race's scenery, drawn a chunk of eight columns
// at a time: rows of one pixel, slivers, flat tops and bottoms, rows lit on
// both sides of the eighth column, drawing areas cutting any side; texture
// pages whose reads wrap or not, windows or none, every depth, raw,
// shaded and one-colour texels, the palette by byte shuffles and without.
TEST_F(SoftReferenceTest, SmallTrianglesMatchTheModelInEveryShape) {
  with_and_without_shuffles(119, 911, [&](Case& c) {
    for (int iter = 0; iter < 4000; ++iter) {
      RState s = c.state();
      s.semi = uint8_t(c.in(0, 5) == 0), s.check_mask = uint8_t(c.in(0, 5) == 0);
      if (c.in(0, 1)) s.win_mask_x = s.win_off_x = s.win_mask_y = s.win_off_y = 0;
      if (c.in(0, 3) == 0) s.page_x = 64 * c.in(12, 15);  // 8- and 15-bit reads wrap here
      const int x = c.in(0, 1000), y = c.in(0, 490), w = c.in(1, 16), h = c.in(1, 20);
      RVtx t[3];
      for (RVtx& q : t) q = c.vertex(0, 0);
      auto at = [&](RVtx& q, int qx, int qy) {
        q.x = int16_t(qx), q.y = int16_t(qy), q.px = float(qx), q.py = float(qy);
      };
      switch (c.in(0, 5)) {
        case 0:  // flat top
          at(t[0], x, y), at(t[1], x + w, y), at(t[2], x + c.in(0, w), y + h);
          break;
        case 1:  // flat bottom
          at(t[0], x + c.in(0, w), y), at(t[1], x, y + h), at(t[2], x + w, y + h);
          break;
        case 2: {  // a sliver: one corner a column off the line through the others
          const int ex = c.in(-w, w), ey = c.in(1, h);
          at(t[0], x + 8, y), at(t[1], x + 8 + ex, y + ey);
          at(t[2], x + 8 + ex / 2 + c.in(-1, 1), y + ey / 2);
          break;
        }
        case 3:  // rows of a pixel or two
          at(t[0], x, y), at(t[1], x + w, y + c.in(0, 2));
          at(t[2], x + c.in(0, w), y + c.in(1, 2));
          break;
        case 4:  // lit across the eighth column of the box
          at(t[0], x, y), at(t[1], x + c.in(7, 10), y + c.in(0, h));
          at(t[2], x + c.in(9, 16), y + h);
          break;
        default:
          for (RVtx& q : t) at(q, x + c.in(0, w), y + c.in(0, h));
          break;
      }
      if (c.in(0, 2) == 0) {  // one colour, or neutral
        const int k = c.in(0, 1) ? 128 : c.in(0, 255);
        for (RVtx& q : t) q.r = q.g = q.b = uint8_t(k);
      }
      s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
      if (c.in(0, 2) == 0) {  // a drawing area edge through the triangle's box
        const int side = c.in(0, 3);
        if (side == 0) s.area_left = x + c.in(0, w);
        if (side == 1) s.area_right = x + c.in(0, w);
        if (side == 2) s.area_top = y + c.in(0, h);
        if (side == 3) s.area_bottom = y + c.in(0, h);
      }
      draw_triangle(t, s);
      if (iter % 200 == 199) expect_same(iter);
      if (HasFatalFailure()) return;
    }
  });
}

// Primitives whose colours leave nothing to shade or modulate: three equal
// corner colours (every pixel of the triangle takes that colour, the weights
// summing to the area) and the neutral 128, 128, 128 (a texel modulated by it
// is the texel), beside random ones; every kind and state, dithering flags,
// texture windows, drawing areas cutting through the primitives, and tiny,
// thin and degenerate (collinear, coincident) triangles.
TEST_F(SoftReferenceTest, OneColourAndNeutralPrimitivesMatchTheModel) {
  Case c(9119);
  for (int iter = 0; iter < 4000; ++iter) {
    RState s = c.state();
    s.dither = uint8_t(c.in(0, 1));
    // Neutral, one random colour, one colour but for one component of one
    // corner (or neutral but for one), each corner its own.
    const int look = c.in(0, 4);
    uint8_t one[3] = {uint8_t(c.in(0, 255)), uint8_t(c.in(0, 255)), uint8_t(c.in(0, 255))};
    if (look == 0 || look == 3) one[0] = one[1] = one[2] = 128;
    const int odd = c.in(0, 2), part = c.in(0, 2), by = c.in(0, 1) ? 1 : -1;
    int corner = 0;
    auto paint = [&](RVtx& q) {
      if (look == 4) return;
      q.r = one[0], q.g = one[1], q.b = one[2];
      uint8_t* p[3] = {&q.r, &q.g, &q.b};
      if (look >= 2 && corner == odd) *p[part] = uint8_t(*p[part] + by);
      ++corner;
    };
    if (iter % 4 == 3) {
      RVtx v = c.vertex(-20, 150);
      corner = odd;  // a box has one colour: the odd one when there is one
      paint(v);
      const int w = c.in(0, 40), h = c.in(0, 40);
      draw_rect(v.x, v.y, w, h, v, s, c.in(0, 1), c.in(0, 1));
    } else {
      const int shape = c.in(0, 3), base = c.in(-10, 120);
      RVtx t[3];
      for (RVtx& q : t) {
        q = c.vertex(base, base + (shape == 0 ? 3 : shape == 1 ? 16 : 60));
        paint(q);
      }
      if (shape == 3) {  // degenerate: a corner on the line through the others, or on another
        const int k = c.in(0, 2);
        t[2].x = int16_t(k == 0 ? t[0].x : 2 * t[1].x - t[0].x);
        t[2].y = int16_t(k == 0 ? t[0].y : 2 * t[1].y - t[0].y);
        if (k == 2) t[2].x = int16_t(t[2].x + 1);  // nearly collinear: a sliver
      }
      draw_triangle(t, s);
    }
    if (iter % 100 == 99) expect_same(iter);
    if (HasFatalFailure()) return;
  }
  expect_same(-1);
}

}  // namespace

// Plain 4-bit primitives, the palette looked up both ways the renderer has
// (byte shuffles where the processor has them, and without): narrow and wide
// triangles, flat, shaded and raw, left-to-right boxes, every palette column
// and row, windows, transparent colours (a share of video memory's words are
// 0, palettes included), rows lit only in one half of a group of eight.
TEST_F(SoftReferenceTest, FourBitPrimitivesMatchTheModelWithAndWithoutByteShuffles) {
  with_and_without_shuffles(3344, 4433, [&](Case& c) {
    for (int iter = 0; iter < 3000; ++iter) {
      RState s = c.state();
      s.textured = 1, s.depth = 0, s.semi = 0, s.check_mask = 0;
      if (c.in(0, 3) == 0) s.clut_x = 1008;  // the last palette column
      if (c.in(0, 1)) s.win_mask_x = s.win_off_x = s.win_mask_y = s.win_off_y = 0;
      s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
      const int kind = c.in(0, 3);
      if (kind == 3) {
        RVtx v = c.vertex(0, 0);
        const int w = c.in(1, 40), h = c.in(1, 12);
        v.x = int16_t(c.in(0, kVramW - w)), v.y = int16_t(c.in(0, kVramH - h));
        if (c.in(0, 1)) v.u = uint8_t(c.in(0, 255 - w + 1));
        draw_rect(v.x, v.y, w, h, v, s, c.in(0, 7) == 0, c.in(0, 3) == 0);
      } else {
        const int w = kind == 0 ? c.in(1, 8) : kind == 1 ? c.in(9, 17) : c.in(18, 90);
        const int h = c.in(1, 50);
        const int x = c.in(0, kVramW - 1 - w), y = c.in(0, kVramH - 1 - h);
        RVtx t[3];
        for (RVtx& q : t) {
          q = c.vertex(0, 0);
          q.x = int16_t(x + c.in(0, w)), q.y = int16_t(y + c.in(0, h));
          q.px = q.x, q.py = q.y;
        }
        draw_triangle(t, s);
      }
      if (iter % 200 == 199) expect_same(iter);
      if (HasFatalFailure()) return;
    }
  });
}

// Semi-transparent 4-bit boxes drawn left to right, as boot's cross-fade
// draws them: every blend mode, the mask bit tested and set, raw and
// modulated texels, texels with and without bit 15 and transparent ones,
// odd widths, boxes ending at the page's last texel column and at video
// memory's last column, drawn with and without the byte shuffles.
TEST_F(SoftReferenceTest, SemiTransparentFourBitBoxesMatchTheModel) {
  with_and_without_shuffles(9001, 1009, [&](Case& c) {
    for (int iter = 0; iter < 3000; ++iter) {
      RState s = c.state();
      s.textured = 1, s.depth = 0, s.semi = 1;
      s.win_mask_x = s.win_off_x = 0;
      if (c.in(0, 3) == 0) s.clut_x = 1008;
      s.area_left = 0, s.area_top = 0, s.area_right = kVramW - 1, s.area_bottom = kVramH - 1;
      if (c.in(0, 4) == 0)  // a drawing area cutting the box
        s.area_left = c.in(0, 600), s.area_right = s.area_left + c.in(0, 300);
      RVtx v = c.vertex(0, 0);
      if (c.in(0, 2) == 0) v.r = v.g = v.b = 128;  // neutral: the texels raw
      const int w = c.in(0, 2) == 0 ? c.in(1, 256) : c.in(1, 23), h = c.in(1, 12);
      if (c.in(0, 3) == 0) v.u = uint8_t(256 - w);  // the last column is texel 255
      v.x = int16_t(c.in(0, 3) == 0 ? kVramW - w : c.in(-8, 900));
      v.y = int16_t(c.in(0, kVramH - 1));
      draw_rect(v.x, v.y, w, h, v, s, false, c.in(0, 3) == 0);
      if (iter % 100 == 99) expect_same(iter);
      if (HasFatalFailure()) return;
    }
  });
}

// Transfers against the model's pixel-by-pixel rules: a copy reads its whole
// source before writing (overlaps take the source as it was), both wrap at
// video memory's edges, a set mask bit goes on every written pixel and a
// tested one keeps the pixel. Odd widths, overlaps either way, rectangles
// across the right and bottom edges, and a larger copy after smaller ones.
TEST_F(SoftReferenceTest, TransfersMatchTheModel) {
  Case c(1717);
  auto model_copy = [&](int sx, int sy, int dx, int dy, int w, int h, bool set, bool test) {
    std::vector<uint16_t> src(size_t(w) * h);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) src[size_t(i) * w + j] = m.at(sx + j, sy + i);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        uint16_t& d = m.at(dx + j, dy + i);
        if (test && (d & 0x8000)) continue;
        d = uint16_t(src[size_t(i) * w + j] | (set ? 0x8000 : 0));
      }
  };
  auto place = [&](int w, int lim) {  // near an edge now and then
    return c.in(0, 2) == 0 ? lim - c.in(0, w) : c.in(0, lim - 1);
  };
  for (int iter = 0; iter < 2000; ++iter) {
    const int w = c.in(0, 4) == 0 ? c.in(1, 300) : c.in(1, 33), h = c.in(1, 24);
    const bool set = c.in(0, 2) == 0, test = c.in(0, 2) == 0;
    const int sx = place(w, kVramW), sy = place(h, kVramH);
    int dx = place(w, kVramW), dy = place(h, kVramH);
    if (c.in(0, 2) == 0) dx = sx + c.in(-3, 3), dy = sy + c.in(-2, 2);  // overlapping
    if (iter % 3 == 0) {
      std::vector<uint16_t> px(size_t(w) * h);
      for (uint16_t& p : px) p = uint16_t(c.rng());
      r->vram_write(dx, dy, w, h, px.data(), set, test);
      for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
          uint16_t& d = m.at(dx + j, dy + i);
          if (!(test && (d & 0x8000))) d = uint16_t(px[size_t(i) * w + j] | (set ? 0x8000 : 0));
        }
    } else {
      r->vram_copy(sx, sy, dx, dy, w, h, set, test);
      model_copy(sx, sy, dx, dy, w, h, set, test);
    }
    if (iter % 7 == 0) {
      std::vector<uint16_t> got(size_t(w) * h);
      r->vram_read(sx, sy, w, h, got.data());
      for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
          ASSERT_EQ(got[size_t(i) * w + j], m.at(sx + j, sy + i)) << "case " << iter;
    }
    if (iter % 50 == 49) expect_same(iter);
    if (HasFatalFailure()) return;
  }
  expect_same(-1);
}

// Lines against the model's rule: point k of n (the longer side) at the
// start plus std::round(k / n x the side) each way, in doubles, the colour
// the start's plus the difference times k / n, truncated. Every length up
// to the longest drawn (1,023), both directions, slopes landing on halves.
TEST_F(SoftReferenceTest, LinesMatchTheModel) {
  Case c(1023);
  auto model_line = [&](const RVtx& a, const RVtx& b, RState s) {
    const int dx = b.x - a.x, dy = b.y - a.y, n = std::max(std::abs(dx), std::abs(dy));
    if (n > 1023) return;
    s.textured = 0;
    for (int k = 0; k <= n; ++k) {
      const double t = n ? double(k) / n : 0.0;
      const int x = a.x + int(std::round(t * dx)), y = a.y + int(std::round(t * dy));
      if (x < s.area_left || x > s.area_right || y < s.area_top || y > s.area_bottom) continue;
      uint32_t r = a.r, g = a.g, bl = a.b;
      if (s.gouraud) {
        r = uint32_t(int(a.r + (b.r - a.r) * t));
        g = uint32_t(int(a.g + (b.g - a.g) * t));
        bl = uint32_t(int(a.b + (b.b - a.b) * t));
      }
      m.put(s, x, y, r, g, bl, 0, 0);
    }
  };
  for (int iter = 0; iter < 4000; ++iter) {
    RState s = c.state();
    s.area_left = c.in(0, 100), s.area_top = c.in(0, 100);
    s.area_right = c.in(900, kVramW - 1), s.area_bottom = c.in(400, kVramH - 1);
    RVtx a = c.vertex(0, 0), b = c.vertex(0, 0);
    const int n = iter < 1024 ? iter : c.in(0, 1100);  // every length, then any
    a.x = int16_t(c.in(-50, 1000)), a.y = int16_t(c.in(-50, 500));
    const int along = c.in(0, 1) ? n : -n, across = c.in(-n, n);
    if (c.in(0, 1))
      b.x = int16_t(a.x + along), b.y = int16_t(a.y + across);
    else
      b.x = int16_t(a.x + across), b.y = int16_t(a.y + along);
    if (c.in(0, 3) == 0) b.y = int16_t(a.y + (b.x - a.x) / 2);  // halves at every other point
    r->line(a, b, s);
    model_line(a, b, s);
    if (iter % 100 == 99) expect_same(iter);
    if (HasFatalFailure()) return;
  }
  expect_same(-1);
}
