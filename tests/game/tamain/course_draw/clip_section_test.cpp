// The clipping section renderer worked out by hand: the near test, the
// depth cap before the bias, the GPU's size limits, the screen edges, the
// cull bit with and without a failed projection, the triple product in
// both passes, the textured polygons' area triggers, what a kernel is
// handed and what it may scribble over, and the record address across an
// empty list. Identity rotation, translation (0, 0, 256), projection
// distance 256 and screen offset (160, 120): a vertex (x, y, 0) lands at
// (160 + x, 120 + y) with screen depth 256.
#include "clip_section_test.routines.h"
#include "game/common/maths/view_work.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cdk;

using ClipSectionTest = CourseDrawTest;

uint32_t xy(int x, int y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }

// A scene of one section polygon of kind 1..8 on the vertices `at`, drawn
// by the clipping renderer.
Scene one(int kind, std::vector<V3> at, bool one_sided = false, int bias = 0) {
  Scene s;
  s.clipping = true;
  s.verts = at;
  s.textures = {{0, {0x7FC01410, 0x00152A0D, 0x46323C21}, {0, 0, 0}}};
  const bool quad = kind % 2 == 0;
  s.polys = {section_poly(kind, sec_w0(0, 1, 2, bias, one_sided), sec_w1(quad ? 3 : 0))};
  return s;
}

// What became of a one-polygon scene: a packet, a kernel's hand-off, or
// nothing.
enum class Fate { kDropped, kPacket, kHanded };
Fate fate_of(const Table& t, size_t handed) {
  if (handed) return Fate::kHanded;
  return t.empty() ? Fate::kDropped : Fate::kPacket;
}

TEST_F(ClipSectionTest, PolygonWhollyNearerThanTheNearDistanceIsDropped) {
  // On screen, facing the camera, screen depths 280, 290 and 299 against a
  // near distance of 300; a corner at 300 keeps it.
  for (int far_z : {299, 300}) {
    SCOPED_TRACE(far_z);
    Scene s = one(1, {{0, 0, 280 - 256}, {20, 0, 290 - 256}, {0, 20, far_z - 256}});
    s.view.near = 300;
    const Table t = run_and_compare(s);
    EXPECT_EQ(fate_of(t, handoffs().size()), far_z == 300 ? Fate::kPacket : Fate::kDropped);
  }
}

TEST_F(ClipSectionTest, DepthIsCappedBeforeTheBias) {
  // Screen depth 60,000 is past 4,095: the entry is 4,095 + 16 x 3 from
  // the first one used, 16 entries into the table.
  Scene s = one(1, {{0, 0, 0}, {20000, 0, 0}, {0, 20000, 0}}, false, 3);
  s.view.tz = 60000;
  const Table t = run_and_compare(s);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.begin()->first, 16u + 4095 + 48);
}

TEST_F(ClipSectionTest, ExtentsUpToTheGpusLimitsAreOnePacket) {
  struct Case {
    std::vector<V3> at;
    const char* what;
    Fate fate;
  };
  const Case cases[] = {
      {{{-500, 0, 0}, {523, 0, 0}, {0, 20, 0}}, "1,023 wide", Fate::kPacket},
      {{{-500, 0, 0}, {524, 0, 0}, {0, 20, 0}}, "1,024 wide", Fate::kHanded},
      {{{0, -200, 0}, {20, 0, 0}, {0, 311, 0}}, "511 high", Fate::kPacket},
      {{{0, -200, 0}, {20, 0, 0}, {0, 312, 0}}, "512 high", Fate::kHanded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int kind : {1, 4, 7}) {
      SCOPED_TRACE(kind);
      std::vector<V3> at = c.at;
      if (kind % 2 == 0) at.push_back({-1, 30, 0});
      const Table t = run_and_compare(one(kind, at));
      EXPECT_EQ(fate_of(t, handoffs().size()), c.fate);
    }
  }
}

TEST_F(ClipSectionTest, ScreenEdges) {
  // Width 320, height 240: screen x of the corners from x0 to x0 + 40.
  struct Case {
    int x0, y0;
    const char* what;
    bool drawn;
  };
  const Case cases[] = {
      {-200, 0, "maxX 0", false},  {-199, 0, "maxX 1", true},  {160, 0, "minX 320", false},
      {159, 0, "minX 319", true},  {0, -160, "maxY 0", false}, {0, -159, "maxY 1", true},
      {0, 120, "minY 240", false}, {0, 119, "minY 239", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Table t = run_and_compare(
        one(1, {{c.x0, c.y0, 0}, {c.x0 + 40, c.y0, 0}, {c.x0, c.y0 + 40, 0}}));
    EXPECT_EQ(fate_of(t, handoffs().size()), c.drawn ? Fate::kPacket : Fate::kDropped);
  }
}

TEST_F(ClipSectionTest, WithoutTheCullBitNothingIsCulled) {
  // Turned away on screen (section triangles go in as b, a, c), with and
  // without a failed projection (corner a beyond the screen's range).
  for (bool error : {false, true}) {
    SCOPED_TRACE(error);
    const int ax = error ? 1000 : 0;
    // One-sided ones are culled when turned away on screen; with a failed
    // projection the triple product decides them (below).
    const Table t = run_and_compare(one(1, {{ax, 0, 0}, {20, 0, 0}, {0, 20, 0}}, false));
    EXPECT_EQ(fate_of(t, handoffs().size()), error ? Fate::kHanded : Fate::kPacket);
    if (!error) {
      const Table culled = run_and_compare(one(1, {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}}, true));
      EXPECT_EQ(fate_of(culled, handoffs().size()), Fate::kDropped);
    }
  }
}

// Corner b for a triple product (A - E) x (C - E) . (B - E) of `target`,
// A = (1001, 0, 0) (beyond the screen's range: the projection fails) and
// C = (0, 1, 0), E = (0, 0, -256): with a = (1001, 0, 256), c = (0, 1, 256)
// the product is -256 b1 - 256,256 b2 + 1,001 b3 for b = B - E.
V3 corner_b(int64_t target) {
  for (int b2 = -80; b2 <= 80; ++b2)
    for (int b3 = 100; b3 < 3000; ++b3) {
      const int64_t rest = -256256LL * b2 + 1001LL * b3 - target;
      if (rest % 256 == 0 && std::abs(rest / 256) < 3000)
        return {int(rest / 256), b2, b3 - 256};
    }
  ADD_FAILURE() << "no corner for " << target;
  return {0, 0, 0};
}

TEST_F(ClipSectionTest, TripleProductDecidesAFailedProjectionInBothPasses) {
  struct Case {
    int64_t product;
    bool main, mirror;  // kept
  };
  const Case cases[] = {{-1, false, true},
                        {0, true, true},
                        {(1 << 24) - 1, true, true},
                        {1 << 24, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    const V3 b = corner_b(c.product);
    const int64_t check =
        -256LL * b.x - 256256LL * b.y + 1001LL * (b.z + 256);  // the product as formed
    ASSERT_EQ(check, c.product);
    for (int pass : {0, 1}) {
      Scene s = one(1, {{1001, 0, 0}, b, {0, 1, 0}}, true);
      s.pass = pass;
      const Table t = run_and_compare(s);
      EXPECT_EQ(handoffs().size(), (pass ? c.mirror : c.main) ? 1u : 0u) << pass;
      EXPECT_TRUE(t.empty() || !handoffs().empty());
    }
  }
}

TEST_F(ClipSectionTest, TexturedAreaTriggers) {
  struct Case {
    int kind;
    std::vector<V3> at;
    size_t packets;
  };
  const Case cases[] = {
      {5, {{0, 0, 0}, {17, 0, 0}, {0, 47, 0}}, 1},                // 799: one packet
      {5, {{0, 0, 0}, {20, 0, 0}, {0, 40, 0}}, 4},                // 800: four pieces
      {6, {{0, 0, 0}, {30, 0, 0}, {29, 30, 0}, {0, 23, 0}}, 1},   // 900 + 667
      {6, {{0, 0, 0}, {28, 0, 0}, {28, 28, 0}, {0, 28, 0}}, 4},   // 1,568: quarters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packets);
    const Table t = run_and_compare(one(c.kind, c.at));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.begin()->second.size(), c.packets);
  }
}

TEST_F(ClipSectionTest, WhatAKernelIsHanded) {
  // A Gouraud-textured quad 1,200 pixels wide at depth 256, bias 1, its
  // colours depth-cued by factor 2,048 towards a far colour of 0: each
  // colour byte halved, the first colour's command byte on all four.
  Scene s = one(8, {{-600, 0, 0}, {600, 0, 0}, {600, 30, 0}, {-600, 30, 0}}, false, 1);
  s.cue[256] = 2048;
  s.polys[0].words = {sec_w0(0, 1, 2, 1), sec_w1(3), 0x3C204060, 0x5A406080, 0x5A6080A0,
                      0x5A80A0C0};
  plant(s);
  draw(s);
  ASSERT_EQ(handoffs().size(), 1u);
  const Handoff& h = handoffs()[0];
  EXPECT_EQ(h.kernel, 3);
  EXPECT_EQ(h.count, 4u);
  EXPECT_EQ(h.colour, 0x3C102030u);
  EXPECT_EQ(h.entry, kOt + 4 * (16 + 256 + 16));
  EXPECT_EQ(h.packet, kPackets);
  const uint32_t pos[4] = {xy(-600, 0), xy(600, 0), xy(600, 30), xy(-600, 30)};
  const uint32_t colours[4] = {0x3C102030, 0x3C203040, 0x3C304050, 0x3C405060};
  // Texel bytes a (0x10, 0x14), b (0x0D, 0x2A), c (0x21, 0x3C), d (0x32,
  // 0x46), each as value x 128 + 64.
  const uint32_t uv[4] = {(0x10 * 128 + 64) | (0x14 * 128 + 64) << 16,
                          (0x0D * 128 + 64) | (0x2A * 128 + 64) << 16,
                          (0x21 * 128 + 64) | (0x3C * 128 + 64) << 16,
                          (0x32 * 128 + 64) | (0x46 * 128 + 64) << 16};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(h.pos[c][0], pos[c]);
    EXPECT_EQ(h.pos[c][1] & 0xFFFF, 0u);
    EXPECT_EQ(h.colours[c], colours[c]);
    EXPECT_EQ(h.uv[c], uv[c]);
  }
  EXPECT_EQ(h.modes, 0x7FC0u | 0x0015u << 16);  // palette low, page high
  // After it, the write pointer from +180: past the kernel's marker.
  EXPECT_EQ(packet_end(s), kPackets + 8);
}

TEST_F(ClipSectionTest, WhatAKernelScribblesOverChangesNothingLater) {
  // A handed flat quad first, then a polygon of every kind: the kernel
  // stand-in scribbles over +156..+911 but +180 and over the GTE state the
  // view record does not keep.
  Scene s;
  s.clipping = true;
  s.verts = {{-600, -40, 0}, {600, -40, 0}, {600, -20, 0}, {-600, -20, 0}};
  s.textures = {{0, {0x7FC01410, 0x00152A0D, 0x46323C21}, {0, 0, 0}}};
  s.polys = {section_poly(2, sec_w0(0, 1, 2), sec_w1(3))};
  for (int kind = 1; kind <= 8; ++kind) {
    const int base = int(s.verts.size()), x = -150 + 36 * kind;
    s.verts.push_back({x, 0, 0});
    s.verts.push_back({x + 20, 0, 10});
    s.verts.push_back({x + 20, 20, 20});
    s.verts.push_back({x, 20, 30});
    for (int copy = 0; copy < 2; ++copy)
      s.polys.push_back(section_poly(kind, sec_w0(base, base + 1, base + 2), sec_w1(base + 3)));
  }
  s.polys.push_back(section_poly(2, sec_w0(0, 1, 2), sec_w1(3)));
  for (uint16_t& f : s.cue) f = 1000;
  s.far[0] = 4000;
  const Table t = run_and_compare(s);
  EXPECT_EQ(handoffs().size(), 2u);
  EXPECT_EQ(rk::count(t), 2u + 16);
}

TEST_F(ClipSectionTest, EmptyListsLeaveTheRecordAddress) {
  // Kinds 1 and 3, none of kind 2: the Gouraud triangle's record follows
  // the flat one's, and the billboards start after both (12 + 20 bytes).
  Scene s;
  s.clipping = true;
  s.verts = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}};
  s.polys = {section_poly(1, sec_w0(0, 1, 2), 0), section_poly(3, sec_w0(0, 1, 2), 0)};
  s.lamps = 1;
  const Table t = run_and_compare(s);
  EXPECT_EQ(rk::count(t), 2u);
  EXPECT_EQ(lw(kPw + kPwSecRecord), kRecords + 32);
  ASSERT_EQ(lamps().calls().size(), 1u);
  EXPECT_EQ(lamps().calls()[0][1], kRecords + 32);  // no billboards: the lamps follow
  EXPECT_EQ(packet_end(s), kPackets + 20 + 28);
}

}  // namespace
