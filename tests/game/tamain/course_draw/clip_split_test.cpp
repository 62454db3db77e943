// The clipping renderers' subdivision of textured triangles and quads
// worked out by hand: the pre-test over the corners' view depths, pieces
// split only beyond the threshold, pieces beyond one side dropped, points
// the GTE could not project, and what a polygon that leaves nothing
// touches. Identity rotation, translation (0, 0, tz), projection distance
// 256 and screen offset (160, 120): with tz = 256 a vertex (x, y, 0) lands
// at (160 + x, 120 + y).
#include "clip_split_test.routines.h"
#include "game/common/maths/view_work.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace cdk;

using ClipSplitTest = CourseDrawTest;

uint32_t xy(int x, int y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }
constexpr uint32_t kPalette = 0x7FC0, kPage = 0x0015;

// One two-sided textured triangle (kind 5) or quad (kind 6) of a section
// on the vertices `at`, drawn by the clipping renderer, its u,v small.
Scene textured(std::vector<V3> at) {
  Scene s;
  s.clipping = true;
  s.verts = at;
  const bool quad = at.size() == 4;
  s.textures = {{0, {0x0201 | kPalette << 16, 0x0403 | kPage << 16, 0x0605 | 0x0807u << 16},
                 {0, 0, 0}}};
  s.polys = {section_poly(quad ? 6 : 5, sec_w0(0, 1, 2), sec_w1(quad ? 3 : 0))};
  return s;
}

std::vector<Packet> chain(const Table& t) {
  EXPECT_LE(t.size(), 1u);
  return t.empty() ? std::vector<Packet>{} : t.begin()->second;
}

TEST_F(ClipSplitTest, PreTestTakesTheSmallestDepthFromZero) {
  // View depths 640, 100 and 200: the largest is 640, the smallest taken is
  // 0 (the minimum starts there), so the value tested is 640 - (640 >> 6)
  // = 630. The screen depth 640 passes the renderer's own near test in
  // both cases, and the area (over 800) hands the triangle on.
  for (int near : {631, 630}) {
    SCOPED_TRACE(near);
    Scene s = textured({{0, 0, 640}, {-40, 0, 100}, {0, 40, 200}});
    s.view.tz = 0;
    s.view.near = near;
    plant(s);
    draw(s);
    const Table t = read_table();
    if (near == 631) {
      EXPECT_TRUE(t.empty());
      EXPECT_EQ(packet_end(s), kPackets);  // the entry and the pointer untouched
    } else {
      EXPECT_FALSE(chain(t).empty());
      std::string why;
      EXPECT_TRUE(rk::same(t, model(s), &why)) << why;
    }
  }
}

TEST_F(ClipSplitTest, PiecesOfExactlyTheThresholdAreDrawnWhole) {
  // A triangle of doubled area 4,608 splits into four pieces of 1,152, the
  // threshold: not split again (the inside renderers would), and every
  // midpoint exact, so no filler.
  Scene s = textured({{0, 0, 0}, {96, 0, 0}, {0, 48, 0}});
  const std::vector<Packet> got = chain(run_and_compare(s));
  ASSERT_EQ(got.size(), 4u);
  // The centre piece first: M1, M0, M2.
  EXPECT_EQ(got[0].words[1], xy(160 + 48, 120 + 24));
  EXPECT_EQ(got[0].words[3], xy(160 + 48, 120));
  EXPECT_EQ(got[0].words[5], xy(160, 120 + 24));
  s.clipping = false;
  EXPECT_EQ(chain(run_and_compare(s)).size(), 16u);
}

TEST_F(ClipSplitTest, QuadPiecesOfExactlyTheThresholdAreDrawnWhole) {
  // A 64 x 64 quad: doubled area 8,192 (two halves of 4,096), handed on
  // from 1,568; its quarters of 2,048 are not split again.
  Scene s = textured({{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}});
  const std::vector<Packet> got = chain(run_and_compare(s));
  ASSERT_EQ(got.size(), 4u);
  for (const Packet& p : got) EXPECT_EQ(p.words.size(), 9u);
}

// Twice the area a packet covers: its triangle, or a quad's two.
int64_t covered(const Packet& p) {
  auto at = [&](size_t i, bool y) {
    return int64_t(int16_t(y ? p.words[1 + 2 * i] >> 16 : p.words[1 + 2 * i]));
  };
  auto tri = [&](size_t a, size_t b, size_t c) {
    return std::abs((at(b, 0) - at(a, 0)) * (at(c, 1) - at(a, 1)) -
                    (at(c, 0) - at(a, 0)) * (at(b, 1) - at(a, 1)));
  };
  return tri(0, 1, 2) + (p.words.size() == 9 ? tri(1, 2, 3) : 0);
}

TEST_F(ClipSplitTest, PieceWhollyLeftOfTheScreenIsDroppedItsSiblingsDrawn) {
  // A at screen x -440; the midpoints of A-B and A-C at -120: the corner
  // piece at A (M0, A, M2) lies wholly left of the screen and is dropped,
  // while the rest of the triangle is drawn, split on by its area.
  Scene s = textured({{-600, 0, 0}, {40, 0, 0}, {40, 60, 0}});
  const std::vector<Packet> got = chain(run_and_compare(s));
  ASSERT_FALSE(got.empty());
  int64_t area = 0;
  for (const Packet& p : got) {
    bool all_left = true;
    for (size_t w = 1; w < p.words.size(); w += 2) all_left &= int16_t(p.words[w]) < 0;
    EXPECT_FALSE(all_left);
    area += covered(p);
  }
  // The whole triangle is 38,400 (doubled), the dropped quarter 9,600; the
  // part on screen (x from -160 on) 20,250 must all be covered.
  EXPECT_GE(area, 20250);
  EXPECT_LE(area, 28800);
}

TEST_F(ClipSplitTest, PointsTheGteCannotProjectLeaveAHoleAtTheLastLevel) {
  // Corner A behind the eye (view depth -44): every piece holding it is
  // split to the fifth level and dropped there, and no packet carries A's
  // position (160, 120), the only point of the triangle with x = y = 0.
  Scene s = textured({{0, 0, -300}, {-200, 100, 144}, {200, 100, 144}});
  const std::vector<Packet> got = chain(run_and_compare(s));
  ASSERT_FALSE(got.empty());
  for (const Packet& p : got)
    for (size_t w = 1; w < p.words.size(); w += 2) EXPECT_NE(p.words[w], xy(160, 120));
}

TEST_F(ClipSplitTest, HandOverFieldsOfTheSubdivision) {
  // What the renderer leaves for the subdivision outlives it: the level
  // limit, the piece threshold, the colour, palette and page, the entry.
  for (bool quad : {false, true}) {
    SCOPED_TRACE(quad);
    Scene s = quad ? textured({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}})
                   : textured({{0, 0, 0}, {40, 0, 0}, {0, 40, 0}});
    plant(s);
    draw(s);
    EXPECT_EQ(lhu(kPw + kPwSplitLimit), 5u);
    EXPECT_EQ(lw(kPw + kPwSplitArea), quad ? 2048u : 1152u);
    const uint32_t colour = s.polys[0].words[2];  // no depth cue: factor 0
    EXPECT_EQ(lw(kPw + kPwCmd), colour);
    if (quad) {
      EXPECT_EQ(lw(kPw + kPwCmdTri), colour & ~0x08000000u);
    }
    EXPECT_EQ(lw(kPw + kPwPalette), kPalette | kPage << 16);
    EXPECT_EQ(lw(kPw + kPwEntry), kOt + 4 * (16 + 256));  // depth 256, no bias
    EXPECT_EQ(lw(kPw + kPwChainFirst), kPackets);
    EXPECT_EQ(lw(kPw + kPwChainEnd), packet_end(s));
  }
}

}  // namespace
