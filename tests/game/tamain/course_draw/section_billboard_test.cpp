// The section billboards worked out by hand. The GTE looks along the
// ground's second axis with the height up the screen: a vertex (x, z, y)
// lands at (160 + x, 120 - y) scaled by 256 / (256 + z), screen depth
// 256 + z.
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "runtime/gte.h"
#include "section_billboard_test.routines.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

namespace {

using namespace cdk;

using SectionBillboardTest = CourseDrawTest;

uint32_t xy(int x, int y) { return uint32_t(160 + x) | uint32_t(120 + y) << 16; }

constexpr uint32_t kNear[2] = {0x7FC01F00, 0x00151F3F};
constexpr uint32_t kColour = 0x2C405060;

// The section's billboards with the GTE upright; the heading's half sine
// and cosine as given.
Scene upright(std::vector<Billboard> b, int half_sin = 0, int half_cos = 2048) {
  Scene s;
  s.textures = {{0, {0, 0, 0}, {0, 0, 0}}, {0, {kNear[0], kNear[1], 0x3F3F1F00}, {1, 2, 3}}};
  s.billboards = std::move(b);
  s.half_sin = half_sin;
  s.half_cos = half_cos;
  return s;
}

// Plants the scene, turns the GTE upright and draws its billboards.
CallResult draw_billboards(const Scene& s) {
  plant(s);
  const uint32_t rot[5] = {4096, 0, 0xF0000000, 0x10000000, 0};  // rows (1 0 0) (0 0 -1) (0 1 0)
  for (int i = 0; i < 5; ++i) gte_ctc2(nullptr, GTE_RT + i, rot[i]);
  return guest_call(tamain_80026564, {kPw, kRecords, uint32_t(s.billboards.size())});
}

int16_t cell(uint32_t corner, uint32_t i) {
  return int16_t(lhu(kPw + kPwBillboardCorners + 8 * corner + 2 * i));
}

TEST_F(SectionBillboardTest, NoBillboardsTouchesNothing) {
  Scene s = upright({});
  plant(s);
  uint32_t light[5];
  for (int i = 0; i < 5; ++i) {
    gte_ctc2(nullptr, GTE_LLM + i, 0x11111111u * uint32_t(i + 1));
    light[i] = gte_cfc2(nullptr, GTE_LLM + i);
  }
  EXPECT_EQ(guest_call(tamain_80026564, {kPw, 0x80123450, 0}).v0, 0x80123450u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gte_cfc2(nullptr, GTE_LLM + i), light[i]);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets);
  EXPECT_EQ(lw(kPackets), 0u);
  EXPECT_EQ(lw(kPw + kPwBillboardCorners), 0u);
  EXPECT_TRUE(read_table().empty());
}

TEST_F(SectionBillboardTest, HeadingZeroSpansTheFirstAxis) {
  // width 40: half of it, 20, along x; none along z (the half sine is 0)
  Scene s = upright({{10, 0, 0, 1, 40, 30, kColour}});
  EXPECT_EQ(draw_billboards(s).v0, kRecords + 16);
  const int16_t want[4][3] = {{-10, 0, 30}, {30, 0, 30}, {-10, 0, 0}, {30, 0, 0}};
  for (uint32_t c = 0; c < 4; ++c)
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(cell(c, i), want[c][i]) << c << " " << i;
  Table t = read_table();
  ASSERT_EQ(t.count(16 + 256), 1u);  // the mean depth, 256
  ASSERT_EQ(t[16 + 256].size(), 1u);
  EXPECT_EQ(t[16 + 256][0].words,
            (std::vector<uint32_t>{kColour, xy(-10, -30), kNear[0], xy(30, -30), kNear[1],
                                   xy(-10, 0), 0x3F3F1F00, xy(30, 0), 0x3F3F}));
  EXPECT_EQ(lw(kPackets) >> 24, 9u);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + 40);
}

TEST_F(SectionBillboardTest, TurnedToTheHeading) {
  struct Case {
    int half_sin, half_cos, width, dx, dz;
  };
  const Case cases[] = {
      {1024, 1773, 40, 17, 10},    // 40 x 1,773 >> 12 = 17 (17.3), 40 x 1,024 >> 12 = 10
      {-1024, 1773, 41, 17, -11},  // -41,984 >> 12 rounds down: -11
      {2048, 0, 40, 0, 20},        // a quarter turn: all along z
  };
  for (const Case& c : cases) {
    Scene s = upright({{0, 0, 0, 1, c.width, 10, kColour}}, c.half_sin, c.half_cos);
    draw_billboards(s);
    const int16_t want[4][3] = {{int16_t(-c.dx), int16_t(c.dz), 10},
                                {int16_t(c.dx), int16_t(-c.dz), 10},
                                {int16_t(-c.dx), int16_t(c.dz), 0},
                                {int16_t(c.dx), int16_t(-c.dz), 0}};
    for (uint32_t k = 0; k < 4; ++k)
      for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(cell(k, i), want[k][i]) << c.half_sin << " " << k;
    // the corners at depths 256 + dz and 256 - dz: the mean is 256
    EXPECT_EQ(read_table().count(16 + 256), 1u);
  }
}

TEST_F(SectionBillboardTest, DepthIsTheMeanShiftedAndCapped) {
  struct Case {
    int z, shift;
    uint32_t depth;
  };
  for (const Case& c : {Case{100, 2, 89}, Case{100, 0, 356}, Case{20000, 0, 4095}}) {
    Scene s = upright({{0, c.z, 0, 1, 40, 30, kColour}});
    s.view.shift = c.shift;
    s.far[1] = 0xFF0;
    s.cue[c.depth] = 4096;  // all the way to green, at that depth only
    draw_billboards(s);
    Table t = read_table();
    ASSERT_EQ(t.count(16 + c.depth), 1u) << c.z;
    EXPECT_EQ(t[16 + c.depth][0].words[0], 0x2C00FF00u);
  }
}

TEST_F(SectionBillboardTest, OnlyTheLeftAndTopSidesDrop) {
  struct Case {
    int x, y, height;
    bool drawn;
  };
  const Case cases[] = {
      {400, 0, 30, true},    // wholly right of the screen
      {0, -200, 30, true},   // wholly below it
      {-300, 0, 30, false},  // wholly left
      {-170, 0, 30, true},   // its right corners at x = 10
      {0, 200, 10, false},   // wholly above
      {0, 110, 20, true},    // its foot at y = 10
  };
  for (const Case& c : cases) {
    Scene s = upright({{c.x, 0, c.y, 1, 40, c.height, kColour}});
    EXPECT_EQ(draw_billboards(s).v0, kRecords + 16);
    EXPECT_EQ(rk::count(read_table()), c.drawn ? 1u : 0u) << c.x << " " << c.y;
    EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + (c.drawn ? 40 : 0));
  }
}

TEST_F(SectionBillboardTest, ProjectionErrorsDrop) {
  // Behind the eye: the first corner's RTPS fails. Turned a quarter, the
  // far corners in front and the near ones behind: the RTPT fails, and what
  // was written before stays beyond the write pointer.
  Scene behind = upright({{0, -300, 0, 1, 40, 30, kColour}});
  draw_billboards(behind);
  EXPECT_TRUE(read_table().empty());
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets);

  Scene half = upright({{0, -100, 0, 1, 400, 30, kColour}}, 2048, 0);  // z from 100 to -300
  draw_billboards(half);
  EXPECT_TRUE(read_table().empty());
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets);
  EXPECT_EQ(lw(kPackets + 12), kNear[0]);
}

TEST_F(SectionBillboardTest, DrawnOnesFollowEachOtherAndMatchTheModel) {
  Scene s = upright({{0, 0, 0, 1, 40, 30, kColour},
                     {-300, 0, 0, 1, 40, 30, kColour},  // dropped
                     {20, 50, 5, 1, 24, 60, kColour | 0x00010101}});
  EXPECT_EQ(draw_billboards(s).v0, kRecords + 48);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + 80);
  EXPECT_EQ(rk::count(read_table()), 2u);
  // The kit's model looks with the identity instead: the same records there.
  s.half_sin = 700;
  s.half_cos = -1900;
  run_and_compare(s);
}

}  // namespace
