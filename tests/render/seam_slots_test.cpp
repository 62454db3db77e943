// The seam pass and the drawing slots on a recording device.
#include <cmath>
#include <vector>

#include "recording_device.h"

namespace {

using SeamTest = RendererTest;

void push3d(ScaledRenderer* d, HwVtx a, HwVtx b, HwVtx c) {
  HwVtx t[3] = {a, b, c};
  d->in_3d = 1;
  d->push(t, 3, 0, d->whole_target(), nullptr);
  d->in_3d = 0;
}

const std::vector<HwVtx>& drawn(RecordingDevice* dev) { return dev->draws.back().verts; }

TEST_F(SeamTest, TJunctionSplitsWithPerspectiveCorrectAttributes) {
  HwVtx a = hv(0, 0, 1.0f, 0, 0, 0xFF0000C8u);   // red 200
  HwVtx b = hv(20, 0, 3.0f, 40, 0, 0xFF000000u);  // red 0
  HwVtx c = hv(0, 20, 1.0f, 0, 40, 0xFF000000u);
  push3d(d, a, b, c);
  // Two smaller triangles along the long edge meet it at (10, 0).
  push3d(d, hv(0, 0), hv(10, 0), hv(5, -10));
  push3d(d, hv(10, 0), hv(20, 0), hv(15, -10));
  d->flush();
  const auto& v = drawn(dev);
  ASSERT_EQ(v.size(), 12u);
  // The last piece split off comes out first: (m, b, c), then (a, m, c).
  const HwVtx& m = v[0];
  EXPECT_EQ(m.x, 10.0f);
  EXPECT_EQ(m.y, 0.0f);
  // q = 1 + (1/3 - 1) / 2 = 2/3: w 1.5, weights 3/4 and 1/4.
  EXPECT_NEAR(m.w, 1.5f, 1e-5);
  EXPECT_NEAR(m.u, 10.0f, 1e-4);
  EXPECT_EQ(m.colour & 0xFF, 150u);
  EXPECT_EQ(v[1].x, 20.0f);
  EXPECT_EQ(v[2].y, 20.0f);
  EXPECT_EQ(v[3].x, 0.0f);
  EXPECT_EQ(v[4].x, 10.0f);
  EXPECT_EQ(v[5].y, 20.0f);
  ASSERT_EQ(dev->draws.back().calls.size(), 1u);
  EXPECT_EQ(dev->draws.back().calls[0].count, 12);
}

TEST_F(SeamTest, SharedEdgeIsNeverSplit) {
  push3d(d, hv(0, 0), hv(20, 0), hv(0, 20));
  push3d(d, hv(20, 0), hv(0, 0), hv(10, -20));
  push3d(d, hv(0, 0), hv(10, 0), hv(5, -3));
  d->flush();
  EXPECT_EQ(drawn(dev).size(), 9u);
}

TEST_F(SeamTest, SplitPointsMustLieInsideAndNearTheEdge) {
  struct Case {
    float px, py;
    size_t verts;
  } cases[] = {
      {10.0f, 0.05f, 9},   // within f = 0.1 pixels of the edge: split
      {10.0f, 0.5f, 6},    // farther than f from the edge line
      {0.08f, 0.0f, 6},    // within the first f / L of the edge
      {19.95f, 0.0f, 6},   // within the last f / L
  };
  for (const Case& k : cases) {
    push3d(d, hv(0, 0), hv(20, 0), hv(0, 20));
    push3d(d, hv(0, 0), hv(k.px, k.py), hv(5, -10));
    d->flush();
    EXPECT_EQ(drawn(dev).size(), k.verts) << k.px << "," << k.py;
  }
}

TEST_F(SeamTest, DistantTrianglesTakeNoPart) {
  push3d(d, hv(0, 0, 20000), hv(20, 0, 20000), hv(0, 20, 20000));
  push3d(d, hv(0, 0), hv(10, 0), hv(5, -10));
  d->flush();
  EXPECT_EQ(drawn(dev).size(), 6u);
}

TEST_F(SeamTest, AtMostNinePiecesFromOneTriangle) {
  push3d(d, hv(0, 0), hv(20, 0), hv(0, 20));
  // A strip of ten small triangles along the long edge: nine points on it.
  for (int k = 0; k < 10; ++k)
    push3d(d, hv(2.0f * k, 0), hv(2.0f * (k + 1), 0), hv(2.0f * k + 1, -3));
  d->flush();
  EXPECT_EQ(drawn(dev).size(), 9u * 3 + 10u * 3);
}

TEST_F(SeamTest, AResultBeyondTheVertexBufferIsDrawnAsPushed) {
  // A T-junction (9 vertices, 12 after the split) behind filler of another
  // kind: 262,131 + 12 = 262,143 fits the buffer, 262,134 + 12 = 262,146 does not.
  struct Case {
    int filler;
    int junction;  // vertices drawn for the three 3D triangles
  } cases[] = {{262131, 12}, {262134, 9}};
  for (const Case& c : cases) {
    std::vector<HwVtx> filler(size_t(c.filler), hv(0, 0));
    d->push(filler.data(), c.filler, 1, d->whole_target(), nullptr);
    push3d(d, hv(0, 0), hv(20, 0), hv(0, 20));
    push3d(d, hv(0, 0), hv(10, 0), hv(5, -10));
    push3d(d, hv(10, 0), hv(20, 0), hv(15, -10));
    ASSERT_EQ(d->verts.size(), size_t(c.filler + 9));  // no flush on the way
    const size_t draws = dev->draws.size();
    d->flush();
    ASSERT_EQ(dev->draws.size(), draws + 1) << c.filler;
    const RecordedDraw& r = dev->draws.back();
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].count, c.filler);
    EXPECT_EQ(r.calls[1].first, c.filler);
    EXPECT_EQ(r.calls[1].count, c.junction) << c.filler;
    ASSERT_EQ(r.verts.size(), size_t(c.filler + c.junction));
    // Split, the piece (m, b, c) comes first; unsplit, the triangle as it went in.
    EXPECT_EQ(r.verts[size_t(c.filler)].x, c.junction == 12 ? 10.0f : 0.0f);
    dev->draws.clear();  // 9 MB a draw
  }
}

TEST_F(SeamTest, TwoDimensionalTrianglesAndLinesStayOut) {
  RVtx v[3] = {rv(0, 0), rv(20, 0), rv(0, 20)};
  d->triangle(v, area_state());  // not precise: the 2D path
  push3d(d, hv(0, 0), hv(10, 0), hv(5, -10));
  EXPECT_EQ(d->tri_starts.size(), 1u);
  RState p = area_state();
  p.precise = 1;
  d->line(rv(0, 0), rv(10, 10), p);
  EXPECT_EQ(d->tri_starts.size(), 1u);
  EXPECT_EQ(d->gte_prims, 0);
}

using SlotTest = RendererTest;

TEST_F(SlotTest, PreciseTriangleWithoutGeometryCorrectionUsesIntegerPositions) {
  RState s = area_state();
  s.precise = 1, s.perspective = 1;
  RVtx v[3] = {rv(10, 10), rv(30, 10), rv(10, 30)};
  for (RVtx& x : v) x.px += 0.25f, x.precise = 1, x.w = 4.0f;
  g_cfg.pgxp = 0;
  d->triangle(v, s);
  EXPECT_EQ(d->verts[0].x, 10.0f);
  EXPECT_EQ(d->verts[0].w, 1.0f);
  EXPECT_EQ(d->tri_starts.size(), 1u);
  EXPECT_EQ(d->gte_prims, 1);
  g_cfg.pgxp = 1;
  v[1].w = 0.5f;
  d->triangle(v, s);
  EXPECT_EQ(d->verts[3].x, 10.25f);
  EXPECT_EQ(d->verts[3].w, 4.0f);
  EXPECT_EQ(d->verts[4].w, 1.0f);  // a depth below 1 is drawn affine
}

TEST_F(SlotTest, ColoursFlatOrGouraudAndTheAreaScissor) {
  g_cfg.render_width = 640, g_cfg.render_height = 480;
  make();
  RState s = area_state(8, 4, 99, 49);
  RVtx v[3] = {rv(10, 10, 10, 20, 30), rv(30, 10, 40, 50, 60), rv(10, 30, 70, 80, 90)};
  d->triangle(v, s);
  EXPECT_EQ(d->verts[1].colour, 0xFF1E140Au);
  s.gouraud = 1;
  d->triangle(v, s);
  EXPECT_EQ(d->verts[4].colour, 0xFF3C3228u);
  EXPECT_EQ(d->batches[0].scissor, (Scissor{16, 8, 200, 100}));
  EXPECT_EQ(d->dirty.back(), (Rect{8, 4, 100, 50}));
}

TEST_F(SlotTest, FlippedRectangleRunsItsTexelsBackwards) {
  RState s = area_state();
  s.textured = 1;
  RVtx o = rv(0, 0, 128, 128, 128, 10, 20);
  d->rect(50, 60, 16, 8, o, s, true, false);
  ASSERT_EQ(d->verts.size(), 6u);
  const HwVtx& tl = d->verts[0];
  const HwVtx& tr = d->verts[1];
  const HwVtx& br = d->verts[4];
  EXPECT_EQ(tl.u, 11.0f);
  EXPECT_EQ(tr.u, -5.0f);
  EXPECT_EQ(tl.v, 20.0f);
  EXPECT_EQ(br.v, 28.0f);
  EXPECT_EQ(tr.x, 66.0f);
  EXPECT_EQ(br.y, 68.0f);
  // Box: u 0 (the -5 end clamped) .. 10, v 20 .. 28.
  EXPECT_EQ(tl.box, 0u | 20u << 8 | 10u << 16 | 28u << 24);
}

TEST_F(SlotTest, LineIsAOnePixelQuadAndAPointCoversNothing) {
  RState s = area_state();
  s.gouraud = 1;
  d->line(rv(0, 0, 255, 0, 0), rv(10, 0, 0, 0, 255), s);
  ASSERT_EQ(d->verts.size(), 6u);
  EXPECT_FLOAT_EQ(d->verts[0].y, 1.0f);  // (0.5, 0.5) + (0, 0.5)
  EXPECT_FLOAT_EQ(d->verts[2].y, 0.0f);
  EXPECT_FLOAT_EQ(d->verts[1].x, 10.5f);
  EXPECT_EQ(d->verts[0].colour, 0xFF0000FFu);
  EXPECT_EQ(d->verts[1].colour, 0xFFFF0000u);
  EXPECT_EQ(d->verts[0].tex >> 22, 0u);
  d->line(rv(5, 5), rv(5, 5), s);
  for (int i = 6; i < 12; ++i) EXPECT_FLOAT_EQ(d->verts[size_t(i)].x, 5.5f);
}

TEST_F(SlotTest, TextureWindowAndBoxReachTheVertices) {
  RState s = area_state();
  s.textured = 1;
  s.win_mask_x = 0x18, s.win_off_x = 0x08;
  s.uv_min_u = 1, s.uv_min_v = 2, s.uv_max_u = 3, s.uv_max_v = 4;
  RVtx v[3] = {rv(0, 0), rv(10, 0), rv(0, 10)};
  d->triangle(v, s);
  EXPECT_EQ(d->verts[0].win, 3u | 1u << 10);
  EXPECT_EQ(d->verts[0].box, 0x04030201u);
}

}  // namespace
