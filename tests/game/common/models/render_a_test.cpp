// Renderer A and its subdivider on synthetic parts: packets, links, facing,
// depth sorting and splitting, against the kit's independent packet model.
#include "render_a_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/common/models/render_kit.h"

namespace {

using namespace rk;

class RenderATest : public RenderTest {
 protected:
  Table run(const Scene& s) { return run_and_compare(tamain_80072528, s, model_a); }
};

// A small square around the centre: screen (160 + x, 120 + y).
Scene square(int r = 10) {
  Scene s;
  s.verts = {{-r, -r, 0}, {r, -r, 0}, {r, r, 0}, {-r, r, 0}};
  s.normals = {{4096, 0, 0}, {0, 4096, 0}, {-4096, 0, 0}, {0, -4096, 0}};
  return s;
}

TEST_F(RenderATest, ModelPlacesPointsExactly) {
  View v;
  Screen p = project(v, {-10, 7, 0});
  EXPECT_EQ(p.x, 150);
  EXPECT_EQ(p.y, 127);
  EXPECT_EQ(p.z, 256u);
  EXPECT_FALSE(p.error);
}

TEST_F(RenderATest, EveryKindWritesItsPacket) {
  for (int kind = 0; kind < 8; ++kind) {
    SCOPED_TRACE(kind);
    Scene s = square();
    s.prims = {make_prim(kind, {0, 1, 2, 3})};
    Table t = run(s);
    ASSERT_EQ(count(t), 1u);
    const uint32_t sizes[8] = {20, 24, 28, 36, 32, 40, 40, 52};
    EXPECT_EQ(packet_end(), kPackets + sizes[kind]);
    EXPECT_EQ(lw(kPackets) >> 24, (sizes[kind] - 4) / 4);
    EXPECT_EQ(lw(kPw + kPwList), kPrims + uint32_t(s.prims[0].words.size() * 4));
  }
}

TEST_F(RenderATest, QuadrilateralsTakeTheGpuOrder) {
  Scene s = square();
  s.prims = {make_prim(1, {0, 1, 2, 3})};  // FlatQuad
  run(s);
  // corners 0, 1, 2, 3 at (150,110), (170,110), (170,130), (150,130); packet order 0, 1, 3, 2
  EXPECT_EQ(lw(kPackets + 4), s.prims[0].words[3]);
  EXPECT_EQ(lw(kPackets + 8), 150u | 110u << 16);
  EXPECT_EQ(lw(kPackets + 12), 170u | 110u << 16);
  EXPECT_EQ(lw(kPackets + 16), 150u | 130u << 16);
  EXPECT_EQ(lw(kPackets + 20), 170u | 130u << 16);

  s.prims = {make_prim(7, {0, 1, 2, 3})};  // ShadedTexQuad
  run(s);
  const auto& w = s.prims[0].words;
  const uint32_t expect[12] = {w[3], 150u | 110u << 16, w[4],  w[7], 170u | 110u << 16, w[5],
                               w[9], 150u | 130u << 16, w[6] >> 16, w[8], 170u | 130u << 16,
                               w[6] & 0xFFFF};
  for (uint32_t i = 0; i < 12; ++i) {
    uint32_t got = lw(kPackets + 4 + 4 * i);
    if (i == 8 || i == 11) got &= 0xFFFF;  // the GPU reads only uv there
    EXPECT_EQ(got, expect[i]) << "word " << i;
  }
}

TEST_F(RenderATest, PaletteOffsetIsAddedAsAWord) {
  Scene s = square();
  s.view.uv_offset = 0x00020000 | 0xF6;  // a carry out of u reaches v
  s.prims = {make_prim(4, {0, 1, 2})};
  run(s);
  EXPECT_EQ(lw(kPackets + 12), (0x7FC00000u | 10u | 20u << 8) + 0x000200F6u);
}

TEST_F(RenderATest, LinksKeepBothTopBytesAndTheOldHead) {
  Scene s = square();
  s.view.shift = 13;  // index = depth 256
  s.prims = {make_prim(0, {0, 1, 2})};
  plant(s);
  sw(kOt + 4 * 256, 0xAB000000u | 0x123456);
  sb(kPackets + 3, 0);
  guest_call(tamain_80072528, {kPart, kPw});
  EXPECT_EQ(lw(kOt + 4 * 256), 0xAB000000u | (kPackets & 0xFFFFFF));
  EXPECT_EQ(lw(kPackets), 0x04000000u | 0x123456);
}

TEST_F(RenderATest, EmptyPartWritesNothing) {
  Scene s = square();
  Table t = run(s);
  EXPECT_EQ(count(t), 0u);
  EXPECT_EQ(packet_end(), kPackets);
  EXPECT_EQ(lw(kPw + kPwList), kPrims);
  EXPECT_EQ(lw(kPackets), 0u);
}

TEST_F(RenderATest, ReadsTheCountsOfLaterKindsFromTheWorkRecord) {
  Scene s = square();
  s.prims = {make_prim(0, {0, 1, 2}), make_prim(1, {0, 1, 2, 3})};
  plant(s);
  constexpr uint32_t kOther = kPart + 0x100;  // the part at +936: no quadrilaterals
  for (uint32_t i = 0; i < 64; i += 4) sw(kOther + i, lw(kPart + i));
  sh(kOther + kMpCounts + 2, 0);
  sw(kPw + kPwPart, kOther);
  guest_call(tamain_80072528, {kPart, kPw});
  EXPECT_EQ(count(read_table()), 1u);
}

TEST_F(RenderATest, FacingOfOneSidedPrimitives) {
  struct Case {
    const char* what;
    std::vector<V3> verts;
    int kind, mirror;
    size_t drawn;
  } cases[] = {
      {"facing the eye (F < 0)", {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, 0, 0, 1},
      {"facing away (F > 0)", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, 0, 0, 0},
      {"collinear (F = 0)", {{0, 0, 0}, {5, 5, 0}, {10, 10, 0}}, 0, 0, 1},
      {"mirrored, F < 0", {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, 0, -1, 0},
      {"mirrored, F > 0", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, 0, -1, 1},
      // quadrilaterals: F = D(s0, s1, s2), G = D(s0, s2, s3)
      {"quad F > 0, G > 0", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1, 0, 0},
      {"quad F > 0, G = 0", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 5, 0}}, 1, 0, 1},
      {"quad F > 0, G < 0", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 0, 0}}, 1, 0, 1},
      {"quad F < 0, G > 0", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {20, 0, 0}}, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.verts = c.verts;
    s.normals = {{0, 0, 0}};
    s.view.mirror = c.mirror;
    s.prims = {make_prim(c.kind, {0, 1, 2, 3}, true)};
    EXPECT_EQ(count(run(s)), c.drawn);
  }
}

TEST_F(RenderATest, OrderingIndexFromTheDepth) {
  struct Case {
    int tz, shift;
    uint32_t entry;
  } cases[] = {
      {65535, 0, 7},     // 65,535 >> 13
      {8189, 12, 4094},  // (8,189 << 12) >> 13
      {8190, 12, 4095},  // 4,095 and beyond: the last entry
      {16000, 12, 4095},
      {8190, 20, 0},     // shifted beyond 31 bits: negative, kept at the first entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    Scene s = square();
    s.view.tz = c.tz;
    s.view.shift = c.shift;
    s.prims = {make_prim(0, {0, 1, 2})};
    Table t = run(s);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.begin()->first, c.entry);
  }
}

TEST_F(RenderATest, FarthestOrNearestCorner) {
  for (bool farthest : {true, false}) {
    Scene s;
    s.view.tz = 0;
    s.view.h = 64;
    s.view.shift = 13;  // index = depth
    s.verts = {{0, 0, 100}, {10, 0, 300}, {0, 10, 200}};
    s.normals = {{0, 0, 0}};
    s.prims = {make_prim(0, {0, 1, 2}, false, false, farthest)};
    Table t = run(s);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.begin()->first, farthest ? 300u : 100u);
  }
}

TEST_F(RenderATest, OverlayIsLinkedFirstAndDrawnOverTheBase) {
  Scene s = square();
  s.view.overlay_mask = 0x10000000;
  s.prims = {make_prim(2, {0, 1, 2}, false, true), make_prim(3, {0, 1, 2, 3}, false, true)};
  Table t = run(s);
  ASSERT_EQ(count(t), 4u);
  const auto& list = t.begin()->second;  // all at depth 256, one entry
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].words[0] >> 24, 0x38u);  // the quadrilateral's base first ...
  EXPECT_EQ(list[1].words[0], s.view.overlay_quad);  // ... then its overlay
  EXPECT_EQ(list[2].words[0] >> 24, 0x30u);
  EXPECT_EQ(list[3].words[0], s.view.overlay_tri);
  // the overlay uv of corner 0: normal (4096, 0, 0) x 0.5 + 128 -> u = 128 + 2048 = 0x880 -> 0x80
  EXPECT_EQ(list[3].words[2], (0x7Cu << 16) | (0x80u) | (0x80u << 8));

  s.view.overlay_mask = 0;  // overlays forbidden
  EXPECT_EQ(count(run(s)), 2u);
}

// Textured primitives by doubled screen area: one packet below the
// threshold, a subdivided chain from it on.
TEST_F(RenderATest, SubdivisionThresholds) {
  struct Case {
    const char* what;
    std::vector<V3> verts;
    int kind;
    bool split;
  } cases[] = {
      {"triangle 799 = 17 x 47", {{0, 0, 0}, {0, 47, 0}, {17, 0, 0}}, 4, false},
      {"triangle 800 = 20 x 40", {{0, 0, 0}, {0, 40, 0}, {20, 0, 0}}, 4, true},
      // F = D(s0, s1, s2) = 840, G = D(s0, s2, s3) = 40 x 25 - 21 x 13 = 727
      {"quad 1,567", {{0, 0, 0}, {40, 0, 0}, {40, 21, 0}, {13, 25, 0}}, 5, false},
      {"quad 1,568 = 2 x 28 x 28", {{0, 0, 0}, {28, 0, 0}, {28, 28, 0}, {0, 28, 0}}, 5, true},
      {"shaded textured are never split", {{0, 0, 0}, {0, 60, 0}, {60, 0, 0}}, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.verts = c.verts;
    s.normals = {{0, 0, 0}};
    s.prims = {make_prim(c.kind, {0, 1, 2, 3})};
    Table t = run(s);
    EXPECT_EQ(count(t) > 1, c.split);
  }
}

TEST_F(RenderATest, AreaOneThousandSplitsOnce) {
  Scene s;
  // doubled area 40 x 25 = 1,000; midpoints (20, 0), (20, 12), (0, 12): only
  // the one of the long edge leaves its edge, so one filler
  s.verts = {{0, 0, 0}, {40, 0, 0}, {0, 25, 0}};
  s.normals = {{0, 0, 0}};
  s.prims = {make_prim(4, {0, 1, 2})};
  Table t = run(s);
  ASSERT_EQ(count(t), 5u);
  const auto& list = t.begin()->second;
  // the filler (P2, N1, P1) comes first in the chain
  EXPECT_EQ(list[0].words[1], 160u | 145u << 16);
  EXPECT_EQ(list[0].words[3], 180u | 132u << 16);
  EXPECT_EQ(list[0].words[5], 200u | 120u << 16);
  // uv midpoint of corners 1 (13, 40) and 2 (33, 60): (23, 50); of 0 and 1: (11, 30)
  EXPECT_EQ(list[0].words[4] & 0xFFFF, 23u | 50u << 8);
  EXPECT_EQ(list[1].words[4] & 0xFFFF, 11u | 30u << 8);  // centre piece (N1, N0, N2)
  EXPECT_EQ(packet_end(), kPackets + 5 * 32);
}

TEST_F(RenderATest, SubdividedChainIsLinkedAsOneUnit) {
  Scene s;
  s.verts = {{0, 0, 0}, {40, 0, 0}, {0, 25, 0}};
  s.normals = {{0, 0, 0}};
  s.view.shift = 13;  // entry 256
  s.prims = {make_prim(4, {0, 1, 2})};
  plant(s);
  sw(kOt + 4 * 256, 0xCD000000u | 0x0ABCDE);
  guest_call(tamain_80072528, {kPart, kPw});
  EXPECT_EQ(lw(kOt + 4 * 256), 0xCD000000u | (kPackets & 0xFFFFFF));
  for (uint32_t i = 0; i < 4; ++i)  // each packet links to the next one written
    EXPECT_EQ(lw(kPackets + 32 * i), 0x07000000u | ((kPackets + 32 * (i + 1)) & 0xFFFFFF));
  EXPECT_EQ(lw(kPackets + 32 * 4), 0x07000000u | 0x0ABCDE);
  EXPECT_EQ(lw(kPw + kPwChainEnd), kPackets + 5 * 32);
}

TEST_F(RenderATest, PiecesAtTheThresholdSplitAgain) {
  // doubled area 4 x 1,152 and 4 x 1,151, all midpoints exact: every piece
  // is a quarter of it
  for (int cd : {4, 5}) {
    Scene s;
    s.verts = {{0, 0, 0}, {68, 2, 0}, {2 * cd, 68, 0}};
    s.normals = {{0, 0, 0}};
    s.prims = {make_prim(4, {0, 1, 2})};
    Table t = run(s);
    if (cd == 4)
      EXPECT_GE(count(t), 16u);
    else
      EXPECT_EQ(count(t), 4u);
  }
  // quadrilaterals: pieces of 2,048 split again, 2,047 do not
  for (int side : {64, 63}) {
    Scene s;
    s.verts = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    s.normals = {{0, 0, 0}};
    s.prims = {make_prim(5, {0, 1, 2, 3})};
    Table t = run(s);
    if (side == 64)
      EXPECT_GE(count(t), 16u);  // pieces 32 x 32 = 1,024 doubled 2,048
    else
      EXPECT_LT(count(t), 16u);
  }
}

TEST_F(RenderATest, DeepestSplitIsBounded) {
  Scene s;
  s.verts = {{-1000, -1000, 0}, {1000, -1000, 0}, {-1000, 1000, 0}};
  s.normals = {{0, 0, 0}};
  s.prims = {make_prim(4, {0, 1, 2})};
  Table t = run(s);
  EXPECT_GE(count(t), 4096u);  // 4^6 pieces at the depth limit, and fillers
  EXPECT_EQ(packet_end(), kPackets + 32 * uint32_t(count(t)));
  s.prims = {make_prim(5, {0, 1, 2, 3})};
  s.verts.push_back({1000, 1000, 0});
  s.prims[0].words[1] = w1_of(3, 0, 1);
  s.prims[0].words[0] = w0_of(0, 1, 3);
  t = run(s);
  EXPECT_GE(count(t), 4096u);
}

TEST_F(RenderATest, MixedPartMatchesTheModel) {
  Scene s = square(30);
  s.verts.push_back({0, 0, 40});
  s.view.overlay_mask = 0x10000000;
  s.view.shift = 4;
  for (int kind = 0; kind < 8; ++kind)
    for (int i = 0; i < 3; ++i)
      s.prims.push_back(make_prim(kind, {i, (i + 1) % 4, 4, (i + 3) % 4}, i == 1, i == 2, i == 0));
  run(s);
}

}  // namespace
