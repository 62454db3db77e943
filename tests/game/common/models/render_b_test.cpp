// Renderer B on synthetic parts: what it drops, where it sorts, what it
// writes itself (against the kit's model), and what it hands to the clip
// kernels and its subdivider.
#include "render_b_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/common/models/render_kit.h"

namespace {

using namespace rk;

class RenderBTest : public RenderTest {
 protected:
  Table run(const Scene& s) { return run_and_compare(tamain_800743a0, s, model_b); }
};

// Four indices and four normals are supplied even for a triangle, so a quadrilateral kind works
// too once v has a fourth corner.
Scene triangle(std::vector<V3> v, int kind = 0, bool one_sided = false) {
  Scene s;
  s.verts = std::move(v);
  s.normals = {{4096, 0, 0}, {0, 4096, 0}, {-4096, 0, 0}, {0, -4096, 0}};
  s.prims = {make_prim(kind, {0, 1, 2, 3}, one_sided)};
  return s;
}

// A kernel stand-in that takes the polygon and writes nothing.
void take_nothing(CPU*) { sw(kPw + kPwChainEnd, lw(kPw + kPwChainFirst)); }

TEST_F(RenderBTest, EmptyPartWritesNothing) {
  Scene s = triangle({{0, 0, 0}});
  s.prims.clear();
  EXPECT_EQ(count(run(s)), 0u);
  EXPECT_EQ(packet_end(), kPackets);
  EXPECT_EQ(lw(kPw + kPwList), kPrims);
}

TEST_F(RenderBTest, WindingOfOneSidedPrimitives) {
  struct Case {
    const char* what;
    std::vector<V3> v;
    int kind, mirror;
    size_t drawn;
  } cases[] = {
      // W is the winding of i2, i1, i0: D(s0, s1, s2) = 1 gives W = -1
      {"W = -1", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0, 0, 0},
      {"W = 0", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 0, 0, 1},
      {"W = 1", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 0, 0, 1},
      {"mirrored, W = -1", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0, -1, 1},
      {"mirrored, W = 1", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 0, -1, 0},
      {"quad, both say back", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1, 0, 0},
      {"quad, one says front", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 0, 0}}, 1, 0, 1},
  };
  // A quadrilateral is dropped only when both of its halves face away. In the last case the halves
  // give D = 100 and D = -100, so one front half keeps the whole.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s = triangle(c.v, c.kind, true);
    s.view.mirror = c.mirror;
    EXPECT_EQ(count(run(s)), c.drawn);
  }
  Scene two_sided = triangle({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(count(run(two_sided)), 1u);
}

TEST_F(RenderBTest, NearLimitOnTheFarthestCorner) {
  for (int tz : {129, 128}) {
    Scene s = triangle({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    s.view.tz = tz;  // every corner at screen depth tz; near limit 129
    EXPECT_EQ(count(run(s)), tz == 129 ? 1u : 0u) << tz;
  }
}

TEST_F(RenderBTest, KeyBeyondTheTableLandsInTheLastEntry) {
  Scene s = triangle({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  s.view.tz = 5000;
  s.view.shift = 13;  // key 5,000
  Table t = run(s);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.begin()->first, 4095u);
  s.view.shift = 19;  // (5,000 << 19) wraps negative: the first entry
  t = run(s);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.begin()->first, 0u);
}

// With H equal to the depth, screen x is 160 + x and screen y is 120 + y. A polygon needs a
// maximum above 0 and a minimum below the width or height; touching the edge from outside is not
// enough.
TEST_F(RenderBTest, ScreenBounds) {
  struct Case {
    const char* what;
    std::vector<V3> v;
    size_t drawn;
  } cases[] = {
      {"xmax = 0", {{-170, 0, 0}, {-160, 0, 0}, {-165, 10, 0}}, 0},
      {"xmax = 1", {{-170, 0, 0}, {-159, 0, 0}, {-165, 10, 0}}, 1},
      {"xmin = width", {{160, 0, 0}, {170, 0, 0}, {165, 10, 0}}, 0},
      {"xmin = width - 1", {{159, 0, 0}, {170, 0, 0}, {165, 10, 0}}, 1},
      {"ymax = 0", {{0, -130, 0}, {10, -120, 0}, {5, -125, 0}}, 0},
      {"ymin = height - 1", {{0, 119, 0}, {10, 125, 0}, {5, 130, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(count(run(triangle(c.v))), c.drawn);
  }
}

// The GPU refuses polygons spanning more than 1,023 pixels across or 511 down. In the four extent
// cases no corner saturates, which leaves the span as the only reason for the hand-off.
TEST_F(RenderBTest, WideOrFailedPolygonsGoToTheKernels) {
  struct Case {
    const char* what;
    std::vector<V3> v;
    bool handed;
  } cases[] = {
      {"x extent 1,023", {{-500, 0, 0}, {523, 0, 0}, {0, 10, 0}}, false},
      {"x extent 1,024", {{-500, 0, 0}, {524, 0, 0}, {0, 10, 0}}, true},
      {"y extent 511", {{0, -200, 0}, {10, 311, 0}, {5, 0, 0}}, false},
      {"y extent 512", {{0, -200, 0}, {10, 312, 0}, {5, 0, 0}}, true},
      {"a corner the GTE saturates", {{0, 0, 0}, {2000, 0, 0}, {0, 10, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandIn flat(TA_SLOT(tamain_80068c78), 1, take_nothing);
    Scene s = triangle(c.v);
    plant(s);
    guest_call(tamain_800743a0, {kPart, kPw});
    ASSERT_EQ(flat.calls().size(), c.handed ? 1u : 0u);
    EXPECT_EQ(count(read_table()), c.handed ? 0u : 1u);
    if (c.handed) {
      EXPECT_EQ(flat.calls()[0][0], kPw);
      EXPECT_EQ(lhu(kPw + kPwClipCount), 3u);
      EXPECT_EQ(lw(kPw + kPwCmd), s.prims[0].words[3]);
      EXPECT_EQ(lw(kPw + kPwChainFirst), kPackets);
      EXPECT_EQ(lw(kPw + kPwEntry), kOt + 4 * ((256u << 0) >> 13));
      for (uint32_t k = 0; k < 3; ++k) {  // the model vectors in outline order
        EXPECT_EQ(int16_t(lhu(kPw + kPwClipSlots + kCsSize * k)), c.v[k].x);
        EXPECT_EQ(int16_t(lhu(kPw + kPwClipSlots + kCsSize * k + 2)), c.v[k].y);
      }
    }
  }
}

TEST_F(RenderBTest, HandedOnShadedTexturedCornersCarryColourAndTexels) {
  StandIn kernel(TA_SLOT(tamain_8006982c), 1, take_nothing);
  Scene s = triangle({{-500, 0, 0}, {600, 0, 0}, {0, 10, 0}}, 6);
  // The offset adds 1 to the upper half-word, where the palette sits: 0x7FC0 becomes 0x7FC1, and
  // the texel coordinates in the lower half stay put.
  s.view.uv_offset = 0x00010000;
  plant(s);
  guest_call(tamain_800743a0, {kPart, kPw});
  ASSERT_EQ(kernel.calls().size(), 1u);
  const auto& w = s.prims[0].words;
  EXPECT_EQ(lw(kPw + kPwClipSlots + kCsColour), w[3]);
  EXPECT_EQ(lw(kPw + kPwClipSlots + kCsSize + kCsColour), w[7]);
  EXPECT_EQ(lw(kPw + kPwClipSlots + 2 * kCsSize + kCsColour), w[8]);
  // Clip slots hold texel coordinates in steps of 1/128 with half a texel added: u = 10 becomes 10
  // x 128 + 64 = 1,344.
  EXPECT_EQ(lhu(kPw + kPwClipSlots + kCsU), 10u * 128 + 64);
  EXPECT_EQ(lhu(kPw + kPwClipSlots + kCsV), 20u * 128 + 64);
  EXPECT_EQ(lhu(kPw + kPwClipSlots + kCsSize + kCsU), 13u * 128 + 64);
  EXPECT_EQ(lhu(kPw + kPwClipSlots + 2 * kCsSize + kCsV), 60u * 128 + 64);
  EXPECT_EQ(lhu(kPw + kPwPalette), 0x7FC1u);
  EXPECT_EQ(lhu(kPw + kPwPage), 0x0015u);
}

TEST_F(RenderBTest, OverlayThroughTheKernelDecidesForTheBase) {
  for (uint32_t drawn : {0u, 1u}) {
    SCOPED_TRACE(drawn);
    // drawn is what the textured kernel returns for the overlay. On 0 the base must not reach the
    // flat kernel; on 1 it must reach it once.
    StandIn tex(TA_SLOT(tamain_8006a67c), drawn, take_nothing);
    StandIn flat(TA_SLOT(tamain_80068c78), 1, take_nothing);
    Scene s = triangle({{-500, 0, 0}, {600, 0, 0}, {0, 10, 0}});
    s.prims = {make_prim(0, {0, 1, 2}, false, true)};
    s.view.overlay_mask = 0x10000000;
    plant(s);
    guest_call(tamain_800743a0, {kPart, kPw});
    ASSERT_EQ(tex.calls().size(), 1u);
    EXPECT_EQ(flat.calls().size(), drawn);
    // the GTE has the overlay matrix and uv centre back
    EXPECT_EQ(gte_cfc2(nullptr, GTE_LLM), lw(kPw + kPwOverlayMatrix));
    EXPECT_EQ(gte_cfc2(nullptr, GTE_RBK), 128u);
  }
}

// The doubled areas are 68 x 68 - 2 x 8 = 4,608 and 68 x 68 - 2 x 6 = 4,612. All coordinates are
// even, so the first midpoints are exact and no filler is needed. Renderer A already splits a
// piece of 1,152; here that size is still written.
TEST_F(RenderBTest, SubdividerSplitsOnlyBeyondTheThreshold) {
  // every piece a quarter of the doubled area: 4 x 1,152 are written, 4 x 1,153 split
  for (int d : {4, 3}) {
    SCOPED_TRACE(d);
    Scene s = triangle({{0, 0, 0}, {68, 2, 0}, {d * 2, 68, 0}}, 4);
    Table t = run(s);
    if (d == 4)
      EXPECT_EQ(count(t), 4u);
    else
      EXPECT_GE(count(t), 16u);
  }
}

TEST_F(RenderBTest, SubdividerDropsWhatLiesBeyondTheScreen) {
  // the right half lies beyond the right edge: its pieces are dropped unsplit
  Scene s = triangle({{0, -100, 0}, {400, -100, 0}, {0, 100, 0}}, 4);
  // Renderer A's packet count for the same scene is the yardstick, so no fixed number is needed.
  // The scene is planted again before A because both renderers write from kPackets.
  Table b = run(s);
  plant(s);
  guest_call(tamain_80072528, {kPart, kPw});
  Table a = read_table();
  EXPECT_LT(count(b), count(a));
  EXPECT_GT(count(b), 0u);
}

TEST_F(RenderBTest, ErrorCornerSplitsToTheLimitThenDrops) {
  Scene s = triangle({{0, 0, 0}, {60, 0, 0}, {0, 3000, 0}}, 4);  // corner 2 saturates
  Table t = run(s);
  EXPECT_GT(count(t), 20u);
}

TEST_F(RenderBTest, AllDroppedLeavesEntryAndPointer) {
  // a corner far behind the eye: the depth test of the subdivider draws nothing
  Scene s = triangle({{0, 0, 0}, {60, 0, 0}, {0, 10, -10256}}, 4);
  Table t = run(s);
  EXPECT_EQ(count(t), 0u);
  // The far corner's depth is 256 - 10,256 = -10,000. With no piece kept, the packet pointer must
  // stand where the primitive began.
  EXPECT_EQ(packet_end(), kPackets);
}

TEST_F(RenderBTest, ExactFacingTestForFailedProjections) {
  // one-sided, one corner saturated: the winding is not trusted; the triple
  // product with the eye at (0, 0, -256) decides
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip);
    std::vector<V3> v = {{0, 0, 0}, {3000, 0, 0}, {0, 40, 0}};
    // Swapping two corners changes the sign of the triple product, 30,720,000 in size either way,
    // so one pass expects the hand-off and the other expects none.
    if (flip) std::swap(v[1], v[2]);
    StandIn flat(TA_SLOT(tamain_80068c78), 1, take_nothing);
    Scene s = triangle(v, 0, true);
    plant(s);
    put_s16(kPw + kPwEyeModel, {0, 0, -256});
    guest_call(tamain_800743a0, {kPart, kPw});
    int64_t d[3][3];
    for (int k = 0; k < 3; ++k) d[k][0] = v[size_t(k)].x, d[k][1] = v[size_t(k)].y, d[k][2] = 256;
    int64_t n[3] = {d[1][1] * d[2][2] - d[1][2] * d[2][1], d[1][2] * d[2][0] - d[1][0] * d[2][2],
                    d[1][0] * d[2][1] - d[1][1] * d[2][0]};
    bool back = n[0] * d[0][0] + n[1] * d[0][1] + n[2] * d[0][2] < 0;
    EXPECT_EQ(flat.calls().size(), back ? 0u : 1u);
    // This register packs R22 in the low half and R23 in the high half, so 4096 means 1.0 and 0,
    // as in the unturned view.
    EXPECT_EQ(gte_cfc2(nullptr, GTE_RT + 2), 4096u);  // the rotation is back
  }
}

TEST_F(RenderBTest, MatchesRendererAInsideTheView) {
  Scene s;
  s.verts = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}, {0, 0, 20}};
  s.normals = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  // Only untextured kinds are used, since the two subdividers split and drop differently.
  for (int kind : {0, 1, 2, 3})
    for (int i = 0; i < 3; ++i)
      s.prims.push_back(make_prim(kind, {i, (i + 1) % 4, 4, (i + 3) % 4}, i == 1, false, i == 0));
  plant(s);
  guest_call(tamain_80072528, {kPart, kPw});
  // Copied before the second plant because both renderers write from kPackets; the equal start
  // also makes the link addresses comparable byte for byte.
  std::vector<uint8_t> a = get_bytes(kPackets, packet_end() - kPackets);
  Table ta = read_table();
  plant(s);
  guest_call(tamain_800743a0, {kPart, kPw});
  std::vector<uint8_t> b = get_bytes(kPackets, packet_end() - kPackets);
  EXPECT_EQ(a, b);
  std::string why;
  EXPECT_TRUE(same(read_table(), ta, &why)) << why;
  EXPECT_GT(count(ta), 6u);
}

TEST_F(RenderBTest, MixedPartMatchesTheModel) {
  Scene s;
  s.verts = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}, {0, 0, 40}, {200, 0, 0}};
  s.normals = {{4096, 0, 0}, {0, 4096, 0}, {-4096, 0, 0}, {0, -4096, 0}};
  s.view.overlay_mask = 0x10000000;
  // Depths 256 and 296 give 4,096 >> 13 and 4,736 >> 13, both 0, so corners inside the view sort
  // to the first entry and the link order decides what is drawn first.
  s.view.shift = 4;
  for (int kind = 0; kind < 8; ++kind)
    for (int i = 0; i < 3; ++i)
      s.prims.push_back(make_prim(kind, {i, (i + 1) % 4, i == 2 ? 5 : 4, (i + 3) % 4}, i == 1, i == 2,
                                  i == 0));
  // The comparison inside run is the whole check. Each kind appears three times: sorted by its
  // farthest corner, one-sided, and with an overlay. The overlay variant uses corner 5, at screen
  // x = 360, so it crosses the right edge.
  run(s);
}

}  // namespace
