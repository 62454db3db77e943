// The software back end's pixel rules, worked out from the GPU's tables.
#include "runtime/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Packs three 5-bit components with red lowest and bit 15 clear: (1, 2, 3) gives 1 + 64 + 3072 =
// 0x0C41. Nothing is masked, so a component above 31 would spill into its neighbour.
uint16_t rgb15(int r, int g, int b) { return uint16_t(r | (g << 5) | (b << 10)); }

// Baseline state for the tests. The area limits are inclusive, so 1023 and 511 leave the whole of
// VRAM open to drawing. Fields not set here keep their value-initialised defaults, and the tests
// count on those meaning flat, opaque and untextured.
RState open_state() {
  RState s{};
  s.area_right = 1023;
  s.area_bottom = 511;
  s.uv_max_u = s.uv_max_v = 255;
  return s;
}

// The integer and float positions are set alike, with w at 1. Colours come before u and v, so a
// textured vertex has to pass three colours first, even where raw texturing ignores them.
RVtx vx(int x, int y, int r = 255, int g = 255, int b = 255, int u = 0, int v = 0) {
  RVtx o{};
  o.x = int16_t(x), o.y = int16_t(y), o.px = float(x), o.py = float(y), o.w = 1;
  o.r = uint8_t(r), o.g = uint8_t(g), o.b = uint8_t(b), o.u = uint8_t(u), o.v = uint8_t(v);
  return o;
}

class SoftTest : public ::testing::Test {
 protected:
  // Each test gets its own renderer, and the tests expect its VRAM to start out as zero.
  void SetUp() override { r.reset(make_soft_renderer()); }
  // Reads VRAM directly with no wrapping, so x must stay below kVramW; a larger x would land in
  // the next row.
  uint16_t px(int x, int y) const { return r->vram()[y * kVramW + x]; }
  // With both mask flags off the word is stored exactly as given, whatever bit 15 of the old pixel
  // holds.
  void poke(int x, int y, uint16_t v) { r->vram_write(x, y, 1, 1, &v, false, false); }
  // Counts over a half-open box. A pixel painted with 0x0000 is not counted, so callers draw in a
  // colour that is not black.
  int count_nonzero(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += px(x, y) != 0;
    return n;
  }
  std::unique_ptr<Renderer> r;
};

TEST_F(SoftTest, CollinearTriangleDrawsNothing) {
  // The vertices are white, so a single stray pixel would show up in the count.
  RVtx v[3] = {vx(0, 0), vx(5, 5), vx(10, 10)};
  r->triangle(v, open_state());
  EXPECT_EQ(count_nonzero(0, 0, 32, 32), 0);
}

TEST_F(SoftTest, BoxEndsBeforeTheLargestColumnAndRow) {
  // The box spans columns 0 to 1 and rows 0 to 10. Leaving out the largest of each keeps column 0,
  // rows 0 to 9, all of which lie on the inclusive left edge.
  RVtx v[3] = {vx(0, 0), vx(0, 10), vx(1, 0)};
  r->triangle(v, open_state());
  for (int y = 0; y < 12; ++y) {
    EXPECT_EQ(px(1, y), 0) << y;
    EXPECT_EQ(px(0, y) != 0, y < 10) << y;
  }
}

TEST_F(SoftTest, TriangleIsClippedToTheDrawingArea) {
  RState s = open_state();
  // Both ends of the area are inclusive: columns 2 to 4 by rows 3 to 5 make the 9 pixels. They all
  // lie well inside the triangle, so clipping alone decides the count.
  s.area_left = 2, s.area_top = 3, s.area_right = 4, s.area_bottom = 5;
  RVtx v[3] = {vx(0, 0), vx(20, 0), vx(0, 20)};
  r->triangle(v, s);
  EXPECT_EQ(count_nonzero(0, 0, 32, 32), 9);
  EXPECT_NE(px(2, 3), 0);
  EXPECT_NE(px(4, 5), 0);
}

// Strictly inside triangle a, b, c (either winding).
int64_t cross(int ax, int ay, int bx, int by, int px, int py) {
  // Twice the signed area of a, b, p: zero on the line through a and b, with opposite signs on its
  // two sides. For a (0, 0), b (4, 0), p (0, 3) it is 12.
  return int64_t(bx - ax) * (py - ay) - int64_t(by - ay) * (px - ax);
}

TEST_F(SoftTest, TrianglesSharingAnEdgePaintTheirUnionOnce) {
  // The fixed seed makes a failure repeatable, so the iteration number in the message is enough to
  // find the shape again.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> coord(0, 40);
  RState s = open_state();
  s.semi = 1, s.blend = 1;  // additive: each paint adds 1 to red
  int checked = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    int ax = coord(rng), ay = coord(rng), bx = coord(rng), by = coord(rng);
    int cx = coord(rng), cy = coord(rng), dx = coord(rng), dy = coord(rng);
    int64_t sc = cross(ax, ay, bx, by, cx, cy), sd = cross(ax, ay, bx, by, dx, dy);
    // Keeps pairs whose third corners lie strictly on opposite sides of a-b. On the same side the
    // triangles would overlap and rightly paint some pixels twice; a zero means a triangle without
    // area.
    if (sc == 0 || sd == 0 || (sc > 0) == (sd > 0)) continue;
    ++checked;
    // Clears past the largest coordinate, 40, so that paint outside the shapes is seen as well.
    r->fill(0, 0, 48, 48, 0);
    // Vary the vertex order so both windings and every edge direction occur.
    RVtx t1[3] = {vx(ax, ay, 8, 0, 0), vx(bx, by, 8, 0, 0), vx(cx, cy, 8, 0, 0)};
    RVtx t2[3] = {vx(bx, by, 8, 0, 0), vx(ax, ay, 8, 0, 0), vx(dx, dy, 8, 0, 0)};
    // Two independent bits of iter give four combinations of vertex order. Swapping two vertices
    // reverses the winding but leaves the shape as it was.
    if (iter & 1) std::swap(t1[0], t1[2]);
    if (iter & 2) std::swap(t2[1], t2[2]);
    r->triangle(t1, s);
    r->triangle(t2, s);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        // The vertex red of 8 becomes 1 in five bits and blending adds it, so the low five bits
        // count how often the pixel was painted.
        int n = px(x, y) & 31;
        ASSERT_LE(n, 1) << "painted twice at " << x << "," << y << " iter " << iter;
        int64_t e_ab = cross(ax, ay, bx, by, x, y);
        // The sign of side gives the winding of a, b, q, so a point strictly inside has all three
        // edge values of that same sign.
        auto inside = [&](int qx, int qy, int64_t side) {
          int64_t e1 = cross(bx, by, qx, qy, x, y), e2 = cross(qx, qy, ax, ay, x, y);
          return side > 0 ? (e_ab > 0 && e1 > 0 && e2 > 0) : (e_ab < 0 && e1 < 0 && e2 < 0);
        };
        // The same test with the edges and corners included. It bounds where paint may appear at
        // all.
        auto closed = [&](int qx, int qy, int64_t side) {
          int64_t e1 = cross(bx, by, qx, qy, x, y), e2 = cross(qx, qy, ax, ay, x, y);
          return side > 0 ? (e_ab >= 0 && e1 >= 0 && e2 >= 0) : (e_ab <= 0 && e1 <= 0 && e2 <= 0);
        };
        // Both dot products are positive just for points strictly between a and b. The end points
        // are left out because they are corners of the union, where the tie rule may give the
        // pixel to neither triangle.
        bool on_shared = e_ab == 0 && (int64_t(x - ax) * (bx - ax) + int64_t(y - ay) * (by - ay)) > 0 &&
                         (int64_t(x - bx) * (ax - bx) + int64_t(y - by) * (ay - by)) > 0;
        // A pixel in the union that is not interior lies on its outer boundary. It may be painted
        // or not, and is held only to the limit of one paint.
        bool interior = inside(cx, cy, sc) || inside(dx, dy, sd) || on_shared;
        bool in_union = closed(cx, cy, sc) || closed(dx, dy, sd);
        if (interior) {
          ASSERT_EQ(n, 1) << "gap at " << x << "," << y << " iter " << iter;
        }
        if (!in_union) {
          ASSERT_EQ(n, 0) << "outside at " << x << "," << y << " iter " << iter;
        }
      }
    }
  }
  // Guards against a pass in which nearly every pair was skipped and little was tested.
  EXPECT_GT(checked, 1000);
}

// The triangle rules evaluated pixel by pixel, straight from their statement:
// coverage by the three edge values with the top-left tie rule inside the box,
// texel coordinates rounded and colours truncated from double weights.
TEST_F(SoftTest, TrianglesMatchTheRulesPixelByPixel) {
  // A 15-bit page at (512, 0) whose texel at (u, v) holds (u & 31) | (v & 31) << 5.
  for (int v = 0; v < 256; ++v) {
    uint16_t row[256];
    // Texel (0, 0) holds 0x0000, which is transparent. The pixel then keeps the 0 left by the
    // fill, so the comparison further down still holds.
    for (int u = 0; u < 256; ++u) row[u] = uint16_t((u & 31) | (v & 31) << 5);
    r->vram_write(512, v, 256, 1, row, false, false);
  }
  std::mt19937 rng(777);
  // Coordinates run past the 0 to 63 area on all four sides, so clipping is exercised along with
  // coverage.
  std::uniform_int_distribution<int> coord(-8, 72), byte(0, 255);
  int compared = 0;
  for (int iter = 0; iter < 400; ++iter) {
    RVtx t[3];
    // The order in which these arguments are evaluated is unspecified, so another compiler may
    // build other vertices from the same seed. The checks hold for any draw.
    for (RVtx& q : t) q = vx(coord(rng), coord(rng), byte(rng), byte(rng), byte(rng), byte(rng), byte(rng));
    // Odd iterations check texel coordinates and even ones colours. Raw texturing keeps the random
    // vertex colours out of the textured result.
    bool textured = iter & 1;
    RState s = open_state();
    s.area_left = 0, s.area_top = 0, s.area_right = 63, s.area_bottom = 63;
    s.gouraud = 1;
    s.textured = textured, s.raw = 1, s.depth = 2, s.page_x = 512;
    r->fill(0, 0, 64, 64, 0);
    r->triangle(t, s);
    // Reference.
    RVtx a = t[0], b = t[1], c = t[2];
    int64_t A = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(c.x - a.x) * (b.y - a.y);
    // After this swap the edge values are positive inside and add up to absA. For (0, 0), (4, 0),
    // (0, 4), A is 16, so b becomes (0, 4) and c (4, 0); pixel (1, 1) then has E0 8, E1 4, E2 4.
    // Swapping whole vertices keeps each colour and texel coordinate with its corner.
    if (A > 0) std::swap(b, c);
    int64_t absA = A < 0 ? -A : A;
    auto edge = [](const RVtx& p, const RVtx& q, int x, int y) {  // (p - q) x (pix - q)
      return int64_t(p.x - q.x) * (y - q.y) - int64_t(p.y - q.y) * (x - q.x);
    };
    // A pixel exactly on an edge has e = 0 and belongs to the triangle on a left or top edge but
    // not on the others. In the example above the edges x = 0 and y = 0 are included and the
    // slanted one is not.
    auto passes = [](const RVtx& p, const RVtx& q, int64_t e) {
      bool top_left = p.y < q.y || (p.y == q.y && p.x > q.x);
      return top_left ? e >= 0 : e >= 1;
    };
    // The -1 drops the largest column and row of the triangle before the box is clipped to the
    // area.
    int bx0 = std::max<int>(std::min({a.x, b.x, c.x}), 0), bx1 = std::min<int>(std::max({a.x, b.x, c.x}) - 1, 63);
    int by0 = std::max<int>(std::min({a.y, b.y, c.y}), 0), by1 = std::min<int>(std::max({a.y, b.y, c.y}) - 1, 63);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        int64_t E0 = edge(b, c, x, y), E1 = edge(c, a, x, y), E2 = edge(a, b, x, y);
        // A != 0 also protects the division by absA below, which is reached just for covered
        // pixels.
        bool in = A != 0 && x >= bx0 && x <= bx1 && y >= by0 && y <= by1 && passes(b, c, E0) &&
                  passes(c, a, E1) && passes(a, b, E2);
        uint16_t got = px(x, y);
        if (!in) {
          ASSERT_EQ(got, 0) << "iter " << iter << " at " << x << "," << y;
          continue;
        }
        // Each weight belongs to the vertex opposite its edge: E0, of edge b-c, goes with a.
        // Deriving W1 from the other two makes the weights add up to 1.
        double W0 = double(E0) / double(absA), W2 = double(E2) / double(absA), W1 = 1 - W0 - W2;
        if (textured) {
          // The added 0.5 followed by floor rounds to the nearest texel, halves upwards. Hence a
          // sum close to a whole number marks a halfway case.
          double fu = W0 * a.u + W1 * b.u + W2 * c.u + 0.5, fv = W0 * a.v + W1 * b.v + W2 * c.v + 0.5;
          // Exactly halfway cases may fall either side in double; the rest must agree.
          if (std::fabs(fu - std::round(fu)) < 1e-9 || std::fabs(fv - std::round(fv)) < 1e-9) continue;
          int u = int(std::floor(fu)), v = int(std::floor(fv));
          ASSERT_EQ(got, (u & 31) | (v & 31) << 5) << "iter " << iter << " at " << x << "," << y;
        } else {
          double fr = W0 * a.r + W1 * b.r + W2 * c.r, fg = W0 * a.g + W1 * b.g + W2 * c.g,
                 fb = W0 * a.b + W1 * b.b + W2 * c.b;
          // Truncation jumps at whole numbers, so a value within rounding error of one could come
          // out a step lower in double. This also skips channels that are constant over the
          // triangle.
          if (std::fabs(fr - std::round(fr)) < 1e-9 || std::fabs(fg - std::round(fg)) < 1e-9 ||
              std::fabs(fb - std::round(fb)) < 1e-9)
            continue;
          uint16_t want = rgb15(int(fr) >> 3, int(fg) >> 3, int(fb) >> 3);
          if (want == 0) continue;  // indistinguishable from unpainted
          ASSERT_EQ(got, want) << "iter " << iter << " at " << x << "," << y;
        }
        ++compared;
      }
    }
  }
  // Makes sure the skips above have not left the test with almost nothing to compare.
  EXPECT_GT(compared, 50000);
}

TEST_F(SoftTest, TexelCoordinatesFollowTheVertices) {
  // A 15-bit page at (512, 0) whose texel at (u, v) holds u + 32 v + 1.
  for (int v = 0; v < 32; ++v)
    for (int u = 0; u < 32; ++u) poke(512 + u, v, uint16_t(u + 32 * v + 1));
  RState s = open_state();
  s.textured = 1, s.raw = 1, s.depth = 2, s.page_x = 512;
  // u and v grow by one per pixel, so each pixel shows the texel of its own position: (3, 2) reads
  // 3 + 64 + 1 = 68.
  RVtx t[3] = {vx(0, 0, 0, 0, 0, 0, 0), vx(16, 0, 0, 0, 0, 16, 0), vx(0, 16, 0, 0, 0, 0, 16)};
  r->triangle(t, s);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x + y < 15; ++x) ASSERT_EQ(px(x, y), x + 32 * y + 1) << x << "," << y;
  // Halfway between two texels rounds up: u 0 .. 1 over two columns.
  RVtx h[3] = {vx(100, 0, 0, 0, 0, 0, 0), vx(102, 0, 0, 0, 0, 1, 0), vx(100, 2, 0, 0, 0, 0, 0)};
  r->triangle(h, s);
  EXPECT_EQ(px(100, 0), 1);  // texel (0, 0)
  EXPECT_EQ(px(101, 0), 2);  // u 0.5 -> texel (1, 0)
}

TEST_F(SoftTest, GouraudColoursAreInterpolatedAndTruncated) {
  RState s = open_state();
  s.gouraud = 1;
  RVtx t[3] = {vx(0, 0, 0, 0, 0), vx(8, 0, 255, 0, 0), vx(0, 8, 0, 0, 255)};
  r->triangle(t, s);
  // At (4, 0): red 127.5 -> 127 -> 15; at (0, 4): blue 15.
  EXPECT_EQ(px(4, 0), rgb15(15, 0, 0));
  EXPECT_EQ(px(0, 4), rgb15(0, 0, 15));
  // Vertex 0 is black, so this shows its colour and not whether the pixel was painted.
  EXPECT_EQ(px(0, 0), 0);
  // Flat: vertex 0's colour everywhere.
  s.gouraud = 0;
  // The other two vertices are black, so any interpolation would darken the result. 80, 160 and
  // 240 shift down by 3 to 10, 20 and 30.
  RVtx f[3] = {vx(20, 0, 80, 160, 240), vx(28, 0, 0, 0, 0), vx(20, 8, 0, 0, 0)};
  r->triangle(f, s);
  EXPECT_EQ(px(23, 2), rgb15(10, 20, 30));
}

// Samples one texel through a 1 x 1 raw rectangle.
struct FetchCase {
  // 0 selects 4-bit texels, 1 selects 8-bit and 2 selects 15-bit.
  int depth;
  int u, v;
  uint16_t expect;
};

TEST_F(SoftTest, TexelFetchThroughTheWindowAtEachDepth) {
  // Page (640, 256); window: mask x 16, offset x 16; mask y 8, offset y 8.
  // So u 5 reads 21 and v 3 reads 11: row 267.
  const int page_x = 640, page_y = 256, row = 267;
  const int clut_x = 256, clut_y = 480;
  // Each palette entry carries its own index in the low byte, so a wrong result tells which index
  // was fetched.
  for (int i = 0; i < 256; ++i) poke(clut_x + i, clut_y, uint16_t(0x1000 + i));
  // Four texels share a word: 21 / 4 is word 5, remainder 1. The 3 in nibble 0 is there to expose
  // a wrong nibble. The three depths read different words of the row, so their data can lie there
  // together.
  poke(page_x + 5, row, 0x0000 | (9 << 4) | 3);  // 4-bit: texel 21 is nibble 1 of word 5
  poke(page_x + 10, row, uint16_t((200 << 8) | 7));  // 8-bit: texel 21 is byte 1 of word 10
  poke(page_x + 21, row, 0x7ABC);                  // 15-bit
  FetchCase cases[] = {{0, 5, 3, 0x1000 + 9}, {1, 5, 3, 0x1000 + 200}, {2, 5, 3, 0x7ABC}};
  for (const FetchCase& c : cases) {
    RState s = open_state();
    s.textured = 1, s.raw = 1, s.depth = c.depth;
    s.page_x = page_x, s.page_y = page_y, s.clut_x = clut_x, s.clut_y = clut_y;
    // The extra 8 in the x offset is outside the mask and must have no effect: (5 & ~16) | (24 &
    // 16) = 21. If it leaked through, the texel would be 29.
    s.win_mask_x = 16, s.win_off_x = 16 + 8, s.win_mask_y = 8, s.win_off_y = 8;
    // The depth doubles as the target column, so the three results do not overwrite each other.
    r->rect(c.depth, 0, 1, 1, vx(0, 0, 0, 0, 0, c.u, c.v), s, false, false);
    EXPECT_EQ(px(c.depth, 0), c.expect) << "depth " << c.depth;
  }
}

TEST_F(SoftTest, TransparentAndMaskedTexels) {
  const int clut_x = 0, clut_y = 500;
  poke(clut_x + 0, clut_y, 0x0000);
  poke(clut_x + 1, clut_y, 0x8000);
  poke(clut_x + 2, clut_y, uint16_t(0x8000 | rgb15(8, 8, 8)));
  // The lowest nibble is the leftmost texel, so 0x0210 reads from right to left.
  poke(512, 0, 0x0210);  // 4-bit texels 0, 1, 2, 0
  RState s = open_state();
  s.textured = 1, s.raw = 1, s.depth = 0, s.page_x = 512, s.clut_x = clut_x, s.clut_y = clut_y;
  // A known background tells a skipped texel from one drawn black.
  for (int x = 0; x < 4; ++x) poke(x, 10, rgb15(20, 20, 20));
  r->rect(0, 10, 4, 1, vx(0, 0), s, false, false);
  EXPECT_EQ(px(0, 10), rgb15(20, 20, 20));  // 0x0000 is transparent
  EXPECT_EQ(px(1, 10), 0x8000);             // black with the mask bit is drawn
  EXPECT_EQ(px(2, 10), 0x8000 | rgb15(8, 8, 8));
  EXPECT_EQ(px(3, 10), rgb15(20, 20, 20));
  // Semi-transparent: only texels with bit 15 blend.
  s.semi = 1, s.blend = 0;
  poke(512, 1, 0x0021);  // texels 1, 2
  poke(clut_x + 3, clut_y, rgb15(8, 8, 8));
  poke(512, 2, 0x0003);  // texel 3: opaque, bit 15 clear
  for (int x = 0; x < 2; ++x) poke(x, 11, rgb15(20, 20, 20));
  r->rect(0, 11, 2, 1, vx(0, 0, 0, 0, 0, 0, 1), s, false, false);
  EXPECT_EQ(px(0, 11), 0x8000 | rgb15(10, 10, 10));  // (20 + 0) / 2 with bit 15 kept
  EXPECT_EQ(px(1, 11), 0x8000 | rgb15(14, 14, 14));  // (20 + 8) / 2
  poke(0, 12, rgb15(20, 20, 20));
  r->rect(0, 12, 1, 1, vx(0, 0, 0, 0, 0, 0, 2), s, false, false);
  EXPECT_EQ(px(0, 12), rgb15(8, 8, 8));  // not blended
}

TEST_F(SoftTest, Modulation) {
  poke(512, 0, rgb15(10, 20, 31) | 0x8000);
  struct Case {
    int r, g, b;
    uint16_t expect;
  } cases[] = {
      {128, 128, 128, uint16_t(rgb15(10, 20, 31) | 0x8000)},
      {255, 255, 255, uint16_t(rgb15(19, 31, 31) | 0x8000)},  // 10*255>>7 = 19, capped at 31
      {64, 32, 0, uint16_t(rgb15(5, 5, 0) | 0x8000)},
  };
  int x = 0;
  for (const Case& c : cases) {
    RState s = open_state();
    s.textured = 1, s.depth = 2, s.page_x = 512;
    // Each component becomes texel * colour >> 7, so 128 leaves it unchanged; 20 * 32 >> 7 gives
    // the 5 of the third case. Bit 15 of the texel passes through untouched.
    r->rect(x, 100, 1, 1, vx(0, 0, c.r, c.g, c.b, 0, 0), s, false, false);
    EXPECT_EQ(px(x, 100), c.expect) << c.r;
    ++x;
  }
  RState s = open_state();
  s.textured = 1, s.raw = 1, s.depth = 2, s.page_x = 512;
  // With raw set the white vertex colour has no effect; modulating would have brightened the texel
  // to (19, 31, 31).
  r->rect(9, 100, 1, 1, vx(0, 0, 255, 255, 255, 0, 0), s, false, false);
  EXPECT_EQ(px(9, 100), rgb15(10, 20, 31) | 0x8000);
}

TEST_F(SoftTest, BlendModes) {
  // B = (20, 10, 31), F = (8, 30, 4).
  struct Case {
    // The modes give (B + F) / 2, B + F, B - F and B + F / 4, held to 0 to 31. For green, 10 with
    // 30, that is 20, 40 capped to 31, -20 raised to 0, and 10 + 7 = 17.
    int mode;
    uint16_t expect;
  } cases[] = {
      {0, rgb15(14, 20, 17)},
      {1, rgb15(28, 31, 31)},
      {2, rgb15(12, 0, 27)},
      {3, rgb15(22, 17, 31)},
  };
  for (const Case& c : cases) {
    poke(c.mode, 200, rgb15(20, 10, 31));
    RState s = open_state();
    s.semi = 1, s.blend = c.mode;
    // Vertex colours have eight bits, so the 5-bit F is scaled by 8 to come out exact after the
    // shift down.
    r->rect(c.mode, 200, 1, 1, vx(0, 0, 8 * 8, 30 * 8, 4 * 8), s, false, false);
    EXPECT_EQ(px(c.mode, 200), c.expect) << "mode " << c.mode;
  }
  // Opaque untextured ignores the destination and has bit 15 clear.
  poke(10, 200, 0xFFFF);
  r->rect(10, 200, 1, 1, vx(0, 0, 8 * 8, 30 * 8, 4 * 8), open_state(), false, false);
  EXPECT_EQ(px(10, 200), rgb15(8, 30, 4));
}

TEST_F(SoftTest, MaskSetAndCheck) {
  RState s = open_state();
  // The first triangle marks its pixels with bit 15, and the check then protects them from the
  // second.
  s.set_mask = 1, s.check_mask = 1;
  RVtx a[3] = {vx(0, 0, 255, 0, 0), vx(10, 0, 255, 0, 0), vx(0, 10, 255, 0, 0)};
  r->triangle(a, s);
  EXPECT_EQ(px(1, 1), 0x8000 | rgb15(31, 0, 0));
  RVtx b[3] = {vx(0, 0, 0, 255, 0), vx(20, 0, 0, 255, 0), vx(0, 20, 0, 255, 0)};
  r->triangle(b, s);
  EXPECT_EQ(px(1, 1), 0x8000 | rgb15(31, 0, 0));  // untouched
  // (12, 1) lies beyond the first triangle's slanted edge, so it had no mask bit and takes the
  // second colour.
  EXPECT_EQ(px(12, 1), 0x8000 | rgb15(0, 31, 0));
  // Uploads obey the same bits.
  uint16_t p[2] = {0x0001, 0x0002};
  // The last two arguments are set-mask and check-mask, in that order. Here the check leaves the
  // marked pixel alone; the next call sets bit 15, turning 0x0001 into 0x8001.
  r->vram_write(0, 1, 2, 1, p, false, true);
  EXPECT_EQ(px(0, 1), 0x8000 | rgb15(31, 0, 0));
  r->vram_write(30, 1, 2, 1, p, true, false);
  EXPECT_EQ(px(30, 1), 0x8001);
  // Fill ignores the mask altogether.
  r->fill(0, 0, 16, 2, 0x0000FF);
  EXPECT_EQ(px(1, 1), rgb15(31, 0, 0));
}

TEST_F(SoftTest, OverlappingCopyIsSimultaneous) {
  uint16_t row[4] = {1, 2, 3, 4};
  r->vram_write(100, 50, 4, 1, row, false, false);
  // Source and target overlap by three pixels. Copying word by word from the left would reread
  // what it had just written and spread the 1 over the whole row.
  r->vram_copy(100, 50, 101, 50, 4, 1, false, false);
  EXPECT_EQ(px(100, 50), 1);
  EXPECT_EQ(px(101, 50), 1);
  EXPECT_EQ(px(102, 50), 2);
  EXPECT_EQ(px(103, 50), 3);
  EXPECT_EQ(px(104, 50), 4);
  // The other direction catches a copy that runs from the right, which would spread the 4 instead.
  r->vram_copy(101, 50, 100, 50, 4, 1, false, false);  // and to the left
  EXPECT_EQ(px(100, 50), 1);
  EXPECT_EQ(px(101, 50), 2);
  EXPECT_EQ(px(103, 50), 4);
}

TEST_F(SoftTest, UploadsReadsAndCopiesWrap) {
  uint16_t p[4] = {1, 2, 3, 4};
  // The 2 x 2 block starts in the last column of the last row, so its four words land in the four
  // corners of VRAM.
  r->vram_write(1023, 511, 2, 2, p, false, false);
  EXPECT_EQ(px(1023, 511), 1);
  EXPECT_EQ(px(0, 511), 2);
  EXPECT_EQ(px(1023, 0), 3);
  EXPECT_EQ(px(0, 0), 4);
  uint16_t out[4] = {};
  r->vram_read(1023, 511, 2, 2, out);
  EXPECT_EQ(out[3], 4);
  r->vram_copy(1023, 511, 10, 10, 2, 2, false, false);
  EXPECT_EQ(px(11, 11), 4);
  // Columns 1016 to 1031 wrap to 0 to 7, and the second row wraps to row 0. Column 7 is thus the
  // last one filled and column 8 must stay clear.
  r->fill(1016, 511, 16, 2, 0xFFFFFF);
  EXPECT_EQ(px(7, 0), 0x7FFF);
  EXPECT_EQ(px(8, 0), 0);
  r->fill(0, 300, 0, 1, 0xFFFFFF);  // width 0: nothing
  EXPECT_EQ(px(0, 300), 0);
}

TEST_F(SoftTest, RectangleFlipsWalkTexelsBackwards) {
  for (int u = 0; u < 256; ++u) poke(256 + u, 0, uint16_t(u + 1));
  RState s = open_state();
  s.textured = 1, s.raw = 1, s.depth = 2, s.page_x = 256;
  // Flipped in x, the walk starts at the given u and steps down, wrapping from 0 to 255. Texel u
  // holds u + 1, hence 1, 256, 255.
  r->rect(0, 300, 3, 1, vx(0, 0, 0, 0, 0, 0, 0), s, true, false);
  EXPECT_EQ(px(0, 300), 1);    // u 0
  EXPECT_EQ(px(1, 300), 256);  // u 255
  EXPECT_EQ(px(2, 300), 255);  // u 254
  r->rect(0, 310, 3, 1, vx(0, 0, 0, 0, 0, 5, 0), s, false, false);
  EXPECT_EQ(px(2, 310), 8);  // u 7
}

TEST_F(SoftTest, RectangleIsClippedToTheArea) {
  RState s = open_state();
  s.area_left = 5, s.area_top = 5, s.area_right = 6, s.area_bottom = 7;
  r->rect(0, 0, 16, 16, vx(0, 0), s, false, false);
  // Two columns by three rows, both ends included.
  EXPECT_EQ(count_nonzero(0, 0, 20, 20), 6);
  // A width of 0 draws nothing even with the area fully open, so the count stays at 6.
  r->rect(0, 0, 0, 5, vx(0, 0), open_state(), false, false);
  EXPECT_EQ(count_nonzero(0, 0, 20, 20), 6);
}

TEST_F(SoftTest, Lines) {
  RState s = open_state();
  // A line spanning 1024 columns is dropped whole. Were it merely clipped, columns 0 to 1023 would
  // still be painted.
  r->line(vx(0, 0), vx(1024, 0), s);
  EXPECT_EQ(count_nonzero(0, 0, 1024, 2), 0);
  // (0,0) to (4,2): y = round(k / 2) with halves away from zero.
  r->line(vx(0, 10), vx(4, 12), s);
  // One pixel per column with both end points drawn: k = 1 gives 0.5, rounded to 1, and k = 3
  // gives 1.5, rounded to 2.
  int expect_y[5] = {10, 11, 11, 12, 12};
  for (int x = 0; x < 5; ++x)
    for (int y = 9; y < 14; ++y) EXPECT_EQ(px(x, y) != 0, y == expect_y[x]) << x << "," << y;
  // A single point.
  r->line(vx(50, 50), vx(50, 50), s);
  EXPECT_NE(px(50, 50), 0);
  // Gouraud: red 0 -> 255 over 4 steps: 0, 63, 127, 191, 255.
  s.gouraud = 1;
  r->line(vx(0, 20, 0, 0, 0), vx(4, 20, 255, 0, 0), s);
  int red[5] = {0, 63 >> 3, 127 >> 3, 191 >> 3, 31};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(px(x, 20), rgb15(red[x], 0, 0)) << x;
  // Never textured.
  s.textured = 1, s.gouraud = 0;
  r->line(vx(0, 30, 255, 255, 255), vx(3, 30, 255, 255, 255), s);
  EXPECT_EQ(px(2, 30), 0x7FFF);
}

// A file that cannot be opened gives an empty vector, which the dump tests take to mean that no
// file was written.
std::vector<uint8_t> read_all(const std::string& path) {
  std::vector<uint8_t> d;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return d;
  // Has to be int: in a narrower type a 0xFF byte could be mistaken for EOF and end the read
  // early.
  int c;
  while ((c = std::fgetc(f)) != EOF) d.push_back(uint8_t(c));
  std::fclose(f);
  return d;
}

// The caller makes sure that at + 3 is inside the data. The top byte is widened to unsigned before
// its shift, because 24 places could overflow a signed int.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

class BmpTest : public SoftTest {
 protected:
  void SetUp() override {
    // Must run first, as it creates the renderer whose pointer goes into g_renderer below.
    SoftTest::SetUp();
    saved_r = g_renderer;
    saved_d = g_last_display;
    g_renderer = r.get();
    // In this run's own folder: another test program may be writing its dump too.
    path = (std::filesystem::current_path() / "ta_soft_dump_test.bmp").string();
    // A file left by an earlier run could otherwise pass for this test's output.
    std::remove(path.c_str());
  }
  void TearDown() override {
    // The global merely borrows the fixture's renderer, so it is put back before r is destroyed.
    g_renderer = saved_r;
    g_last_display = saved_d;
    std::remove(path.c_str());
  }
  Renderer* saved_r;
  DisplayInfo saved_d;
  std::string path;
};

TEST_F(BmpTest, HeaderAndRows) {
  poke(10, 20, rgb15(31, 1, 2));       // top-left of the area
  poke(10, 22, rgb15(0, 16, 31));      // bottom-left
  // The fields begin with x, y, width and height; the fifth selects 24-bit pixels and the sixth
  // turns the display on. A 320-pixel row takes 960 bytes, already a multiple of four, so no
  // padding is involved.
  g_last_display = {10, 20, 320, 3, 0, 1, 0};
  soft_dump_bmp(path.c_str(), false);
  std::vector<uint8_t> d = read_all(path);
  ASSERT_EQ(d.size(), 54u + 960 * 3);
  EXPECT_EQ(d[0], 'B');
  EXPECT_EQ(d[1], 'M');
  EXPECT_EQ(le32(d, 2), 54u + 960 * 3);
  EXPECT_EQ(le32(d, 6), 0u);
  EXPECT_EQ(le32(d, 10), 54u);
  EXPECT_EQ(le32(d, 14), 40u);
  EXPECT_EQ(le32(d, 18), 320u);
  // A positive height means that BMP rows are stored from the bottom up, which the pixel checks
  // below rely on.
  EXPECT_EQ(le32(d, 22), 3u);
  EXPECT_EQ(d[26] | d[27] << 8, 1);
  EXPECT_EQ(d[28] | d[29] << 8, 24);
  for (size_t at = 30; at < 54; ++at) EXPECT_EQ(d[at], 0) << at;
  // Bottom row first, blue green red, components shifted by 3.
  EXPECT_EQ(d[54 + 0], 31 << 3);
  EXPECT_EQ(d[54 + 1], 16 << 3);
  EXPECT_EQ(d[54 + 2], 0);
  size_t top = 54 + 2 * 960;
  EXPECT_EQ(d[top + 0], 2 << 3);
  EXPECT_EQ(d[top + 1], 1 << 3);
  EXPECT_EQ(d[top + 2], 31 << 3);
}

TEST_F(BmpTest, NarrowRowsArePadded) {
  poke(0, 0, rgb15(1, 2, 3));
  g_last_display = {0, 0, 1, 2, 0, 1, 0};
  soft_dump_bmp(path.c_str(), false);
  std::vector<uint8_t> d = read_all(path);
  // One pixel takes 3 bytes, and BMP rows are padded to a multiple of 4. The top row is stored
  // second, so it starts at 54 + 4.
  ASSERT_EQ(d.size(), 54u + 4 * 2);
  EXPECT_EQ(d[54 + 4 + 0], 3 << 3);
  EXPECT_EQ(d[54 + 4 + 3], 0);  // padding
}

TEST_F(BmpTest, TwentyFourBitRowsTakeBytesAsTheyLie) {
  // x 2: the row's bytes from offset 4 are red, green, blue of pixel 0.
  poke(2, 0, 0x2211);
  poke(3, 0, 0x4433);
  poke(4, 0, 0x6655);
  g_last_display = {2, 0, 2, 1, 1, 1, 0};
  soft_dump_bmp(path.c_str(), false);
  std::vector<uint8_t> d = read_all(path);
  // Two pixels make 6 bytes, padded to 8. The file stores blue first, so each pixel's three bytes
  // come out reversed.
  ASSERT_EQ(d.size(), 54u + 8);
  EXPECT_EQ(d[54], 0x33);  // blue
  EXPECT_EQ(d[55], 0x22);  // green
  EXPECT_EQ(d[56], 0x11);  // red
  EXPECT_EQ(d[57], 0x66);
  EXPECT_EQ(d[58], 0x55);
  EXPECT_EQ(d[59], 0x44);
}

TEST_F(BmpTest, WholeDumpAndNothingToDump) {
  g_last_display = {0, 0, 0, 240, 1, 1, 0};
  soft_dump_bmp(path.c_str(), false);  // width 0: no file
  EXPECT_TRUE(read_all(path).empty());
  // The whole-VRAM dump ignores the empty display area: 1024 pixels of 3 bytes in each of 512
  // rows.
  soft_dump_bmp(path.c_str(), true);
  std::vector<uint8_t> d = read_all(path);
  EXPECT_EQ(d.size(), 54u + 3072 * 512);
  // The earlier dump has to go first, or the empty read below would prove nothing about the call
  // without a renderer.
  std::remove(path.c_str());
  g_renderer = nullptr;
  soft_dump_bmp(path.c_str(), true);
  EXPECT_TRUE(read_all(path).empty());
}

TEST_F(BmpTest, ReplacesAnEarlierFileWhole) {
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // This text is 62 bytes and the new dump 58, so writing over it without truncating would leave
    // 4 old bytes and fail the size check.
    std::fputs("an earlier, longer file that the dump must not leave a tail of", f);
    std::fclose(f);
  }
  poke(0, 0, rgb15(31, 0, 0));
  g_last_display = {0, 0, 1, 1, 0, 1, 0};
  EXPECT_TRUE(soft_dump_bmp(path.c_str(), false));
  std::vector<uint8_t> d = read_all(path);
  ASSERT_EQ(d.size(), 54u + 4);
  EXPECT_EQ(d[56], 31 << 3);
  // No temporary file may remain beside the finished dump.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // A folder that does not exist makes the dump return false, and the dump must not create it.
  EXPECT_FALSE(soft_dump_bmp("no_such_folder/ta_000.bmp", false));
  EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
}

// The displayed area as 0x00RRGGBB rows, top-down.
using DisplayPixelsTest = SoftTest;

TEST_F(DisplayPixelsTest, FifteenBitComponentsAreShiftedUpByThree) {
  poke(100, 50, rgb15(31, 0, 0));
  poke(101, 50, rgb15(1, 2, 3));
  poke(100, 51, rgb15(0, 16, 31));
  poke(101, 51, 0x8000 | rgb15(31, 31, 31));  // the mask bit is not colour
  std::vector<uint32_t> out;
  ASSERT_TRUE(soft_display_pixels(r->vram(), {100, 50, 2, 2, 0, 1, 0}, out));
  // Five-bit components become the top bits of each byte, so 31 gives 0xF8 and not 0xFF, and (1,
  // 2, 3) gives 0x081018.
  EXPECT_EQ(out, (std::vector<uint32_t>{0xF80000, 0x081018, 0x0080F8, 0xF8F8F8}));
}

TEST_F(DisplayPixelsTest, TwentyFourBitPixelsAreTheRowsBytesAsTheyLie) {
  // From x 4 (byte 8): red, green, blue of pixel 0, then pixel 1 from byte 11.
  poke(4, 10, 0x2211);
  poke(5, 10, 0x4433);
  poke(6, 10, 0x6655);
  poke(4, 11, 0xCCBB);  // second row, first pixel only: bytes BB CC DD
  poke(5, 11, 0x00DD);
  std::vector<uint32_t> out;
  ASSERT_TRUE(soft_display_pixels(r->vram(), {4, 10, 2, 2, 1, 1, 0}, out));
  // The second row's second pixel comes from words never written, hence black.
  EXPECT_EQ(out, (std::vector<uint32_t>{0x112233, 0x445566, 0xBBCCDD, 0x000000}));
}

TEST_F(DisplayPixelsTest, AnAreaPastTheRightEdgeWrapsWithinItsRow) {
  // 15-bit: columns 1023 then 0 of the same row; rows wrap from 511 to 0.
  poke(1023, 511, rgb15(31, 0, 0));
  poke(0, 511, rgb15(0, 31, 0));
  poke(1023, 0, rgb15(0, 0, 31));
  poke(0, 1, rgb15(31, 31, 0));  // where an unwrapped column of row 0 would land
  std::vector<uint32_t> out;
  ASSERT_TRUE(soft_display_pixels(r->vram(), {1023, 511, 2, 2, 0, 1, 0}, out));
  EXPECT_EQ(out, (std::vector<uint32_t>{0xF80000, 0x00F800, 0x0000F8, 0}));

  // 24-bit from x 1022 (byte 2044): pixel 0 is bytes 2044-2046, pixel 1 is
  // byte 2047 then bytes 0 and 1 of the same row.
  poke(1022, 20, 0xA2A1);
  poke(1023, 20, 0xB1A3);
  poke(0, 20, 0xB3B2);
  // This word follows column 1023 of row 20 in memory. Without the wrap its 0xFF bytes would
  // appear in pixel 1.
  poke(0, 21, 0xFFFF);
  ASSERT_TRUE(soft_display_pixels(r->vram(), {1022, 20, 2, 1, 1, 1, 0}, out));
  EXPECT_EQ(out, (std::vector<uint32_t>{0xA1A2A3, 0xB1B2B3}));
}

TEST_F(DisplayPixelsTest, AnOffDisplayIsBlackAndAnEmptyOneIsNothing) {
  poke(0, 0, 0x7FFF);
  // Old contents must be replaced, not added to: the result is exactly 3 x 2 black pixels,
  // although VRAM holds white at the origin.
  std::vector<uint32_t> out = {1, 2, 3};
  ASSERT_TRUE(soft_display_pixels(r->vram(), {0, 0, 3, 2, 0, 0, 0}, out));
  EXPECT_EQ(out, std::vector<uint32_t>(6, 0));
  // Zero width, zero height and a negative width are all refused, even with the display on, and
  // the output is emptied.
  const DisplayInfo empty[] = {{0, 0, 0, 240, 0, 1, 0}, {0, 0, 320, 0, 1, 1, 0}, {0, 0, -4, 2, 0, 1, 0}};
  for (const DisplayInfo& d : empty) {
    out = {1};
    EXPECT_FALSE(soft_display_pixels(r->vram(), d, out)) << d.w << "x" << d.h;
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(BmpTest, DumpHasTheDisplayedPixels) {
  // The dump and the window's picture come from one decode: the same colours.
  for (int i = 0; i < 5; ++i) poke(7 + i, 3, uint16_t(0x1234 * (i + 1)));
  for (uint8_t packed : {0, 1}) {
    g_last_display = {7, 3, 3, 1, packed, 1, 0};
    std::vector<uint32_t> px;
    ASSERT_TRUE(soft_display_pixels(r->vram(), g_last_display, px));
    ASSERT_TRUE(soft_dump_bmp(path.c_str(), false));
    std::vector<uint8_t> d = read_all(path);
    ASSERT_EQ(d.size(), 54u + 12);
    // Blue comes first in the file, so joining the bytes from the lowest up gives the same
    // 0x00RRGGBB value as the decoded pixel.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(uint32_t(d[54 + 3 * i]) | d[55 + 3 * i] << 8 | d[56 + 3 * i] << 16, px[i])
          << int(packed) << " " << i;
  }
}

}  // namespace
