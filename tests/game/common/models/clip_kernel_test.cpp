// The clip kernels on polygons planted in PolyWork: trivial accept and
// reject, new corners on the near and side planes, the packet strip and its
// link, and the GTE state they leave. View space is the model space here
// (identity rotation, no translation); the side planes are |x|, |y| <= z / 2.
#include "clip_kernel_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/common/models/render_kit.h"

#include <random>

namespace {

using namespace rk;

constexpr uint32_t kEntry = kOt + 4 * 100;
constexpr int kNear = 129;

struct Corner {
  int x, y, z;
  uint32_t colour = 0;
  int u = 0, v = 0;
};

class ClipKernelTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    view_.tz = 0;
    view_.near = kNear;
    Scene s;
    s.view = view_;
    plant(s);
    // the caller's far colour and depth cue, in the GTE and in PolyWork
    for (uint32_t i = 0; i < 3; ++i) {
      sw(kPw + kPwFarColour + 4 * i, 100 * (i + 1));
      gte_ctc2(nullptr, GTE_RFC + int(i), 100 * (i + 1));
    }
    sh(kPw + kPwDqa, 0x1234);
    sw(kPw + kPwDqb, 0x00456789);
    gte_ctc2(nullptr, GTE_DQA, 0x1234);
    gte_ctc2(nullptr, GTE_DQB, 0x00456789);
  }

  void polygon(std::initializer_list<Corner> cs, uint32_t cmd = 0x20405060) {
    uint32_t k = 0;
    for (const Corner& c : cs) {
      uint32_t s = kPw + kPwClipSlots + kCsSize * k++;
      put_s16(s, {c.x, c.y, c.z, 0x7777});
      sw(s + kCsColour, c.colour);
      sh(s + kCsU, uint32_t(c.u * 128 + 64));
      sh(s + kCsV, uint32_t(c.v * 128 + 64));
    }
    sh(kPw + kPwClipCount, k);
    sw(kPw + kPwCmd, cmd);
    sh(kPw + kPwPalette, 0x7FC0);
    sh(kPw + kPwPage, 0x0015);
    sw(kPw + kPwEntry, kEntry);
    sw(kPw + kPwChainFirst, kPackets);
    sw(kEntry, kEnd);
  }

  // The final outline: slot addresses.
  std::vector<uint32_t> outline() const {
    std::vector<uint32_t> l;
    uint32_t list = lw(kPw + kPwClipList);
    for (int i = 0; i < int16_t(lhu(kPw + kPwClipCount)); ++i) l.push_back(lw(list + 4 * uint32_t(i)));
    return l;
  }

  // Checks the chain against the strip rules: quadrilaterals (F, L[i], B,
  // L[j]) from both ends, a closing triangle when the count is odd; gives the
  // number of packets.
  size_t expect_strip(uint32_t quad_size, uint32_t tri_size, uint32_t xy_step, uint32_t old_head) {
    std::vector<uint32_t> l = outline();
    int m = int(l.size());
    std::vector<std::vector<uint32_t>> expect;
    uint32_t f = l[0], b = l[size_t(m - 1)];
    int i = 1, j = m - 2;
    for (; i < j; ++i, --j) {
      expect.push_back({f, l[size_t(i)], b, l[size_t(j)]});
      f = l[size_t(i)];
      b = l[size_t(j)];
    }
    if (i == j) expect.push_back({f, l[size_t(i)], b});
    uint32_t at = kPackets;
    EXPECT_EQ(lw(kEntry) & 0xFFFFFF, kPackets & 0xFFFFFF);
    for (size_t p = 0; p < expect.size(); ++p) {
      bool quad = expect[p].size() == 4;
      uint32_t size = quad ? quad_size : tri_size;
      uint32_t tag = lw(at);
      EXPECT_EQ(tag >> 24, (size - 4) / 4) << "packet " << p;
      uint32_t next = p + 1 < expect.size() ? (at + size) & 0xFFFFFF : old_head;
      EXPECT_EQ(tag & 0xFFFFFF, next) << "packet " << p;
      for (size_t k = 0; k < expect[p].size(); ++k)
        EXPECT_EQ(lw(at + 8 + xy_step * uint32_t(k)), lw(expect[p][k] + kCsScreen))
            << "packet " << p << " position " << k;
      at += size;
    }
    EXPECT_EQ(lw(kPw + kPwChainEnd), at);
    return expect.size();
  }

  View view_;
};

TEST_F(ClipKernelTest, InsideTriangleIsOnePacket) {
  polygon({{-10, -10, 300}, {10, -10, 300}, {0, 10, 300}}, 0x28405060);
  EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
  EXPECT_EQ(lw(kPw + kPwChainEnd), kPackets + 20);
  EXPECT_EQ(lw(kPackets), 0x04000000u | kEnd);
  EXPECT_EQ(lw(kPackets + 4), 0x20405060u);  // the triangle's command
  EXPECT_EQ(lw(kPackets + 8), xy(project(view_, {-10, -10, 300})));
  EXPECT_EQ(lw(kPackets + 12), xy(project(view_, {10, -10, 300})));
  EXPECT_EQ(lw(kPackets + 16), xy(project(view_, {0, 10, 300})));
  EXPECT_EQ(lw(kEntry), kPackets & 0xFFFFFF);
  // the caller's GTE state is back
  EXPECT_EQ(gte_cfc2(nullptr, GTE_RT), 4096u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_RFC + 2), 300u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_DQB), 0x00456789u);
}

TEST_F(ClipKernelTest, InsideQuadrilateralTakesTheGpuOrder) {
  polygon({{-10, -10, 300}, {10, -10, 300}, {10, 10, 300}, {-10, 10, 300}});
  EXPECT_EQ(guest_call(tamain_8006921c, {kPw}).v0, 1u);
  EXPECT_EQ(lw(kPw + kPwChainEnd), kPackets + 36);
  EXPECT_EQ(lw(kPackets + 8), xy(project(view_, {-10, -10, 300})));
  EXPECT_EQ(lw(kPackets + 16), xy(project(view_, {10, -10, 300})));
  EXPECT_EQ(lw(kPackets + 24), xy(project(view_, {-10, 10, 300})));  // slot 3
  EXPECT_EQ(lw(kPackets + 32), xy(project(view_, {10, 10, 300})));   // slot 2
  EXPECT_EQ(lbu(kPackets + 7), 0x28u);  // shaded: the quadrilateral bit in the command byte
}

TEST_F(ClipKernelTest, AllBeyondOnePlaneDrawsNothingAndKeepsTheGte) {
  // the PolyWork copies differ from the GTE: nothing may be restored from them
  sw(kPw + kPwFarColour, 1);
  sw(kPw + kPwRotCopy, 1);
  gte_ctc2(nullptr, GTE_TRX, 55);
  polygon({{-400, 0, 300}, {-450, 10, 300}, {-420, -10, 300}});  // all left of x = -z / 2
  sw(kEntry, 0x12345678);
  EXPECT_EQ(guest_call(tamain_8006982c, {kPw}).v0, 0u);
  EXPECT_EQ(lw(kPw + kPwChainEnd), kPackets);
  EXPECT_EQ(lw(kEntry), 0x12345678u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_RT), 4096u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_TRX), 55u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_RFC), 100u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_H), 256u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_DQA) & 0xFFFF, 0x1234u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_LLM), lw(kPw + kPwHorizClip));  // the planes stay loaded
}

TEST_F(ClipKernelTest, NearPlaneCutsCorners) {
  // one corner nearer than the near plane: a quadrilateral, the new corners on z = zn
  polygon({{-20, 0, 300}, {20, 0, 300}, {0, 0, 50}});
  EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
  std::vector<uint32_t> l = outline();
  ASSERT_EQ(l.size(), 4u);
  int on_near = 0;
  for (uint32_t s : l) on_near += int16_t(lhu(s + 4)) == kNear;
  EXPECT_EQ(on_near, 2);
  EXPECT_EQ(expect_strip(24, 20, 4, kEnd), 1u);
  // both new corners lie on the edges from the removed corner (x of the same sign)
  bool overflow = false;
  int t = int(gte_divide(300 - kNear, 300 - 50, &overflow) >> 4);  // dI / (dI - dO) in 4.12
  EXPECT_EQ(int16_t(lhu(l[2])), (20 * (4096 - t)) >> 12);   // on the edge from corner 1
  EXPECT_EQ(int16_t(lhu(l[3])), (-20 * (4096 - t)) >> 12);  // on the edge to corner 0

  // two corners nearer: a triangle
  polygon({{-20, 0, 50}, {20, 0, 300}, {0, 0, 60}});
  EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
  EXPECT_EQ(outline().size(), 3u);
  EXPECT_EQ(expect_strip(24, 20, 4, kEnd), 1u);
}

TEST_F(ClipKernelTest, NewCornerAQuarterOfTheWay) {
  // dI = 229 - 129 = 100, dO = -171 - 129 = -300: t = 100 x 65,536 / 400 >> 4 = 1,024
  polygon({{0, 0, 229, 0x000000, 10, 20}, {40, -80, -171, 0x2864C8, 90, 100}, {0, 40, 229, 0, 0, 0}});
  EXPECT_EQ(guest_call(tamain_8006982c, {kPw}).v0, 1u);
  uint32_t n = kPw + kPwClipSlots + 3 * kCsSize;  // the first new corner
  EXPECT_EQ(int16_t(lhu(n + 0)), 10);   // 40 / 4
  EXPECT_EQ(int16_t(lhu(n + 2)), -20);  // -80 / 4
  EXPECT_EQ(int16_t(lhu(n + 4)), kNear);
  EXPECT_EQ(lhu(n + kCsU), (10u * 128 + 64) * 3 / 4 + (90u * 128 + 64) / 4);  // 3,904: texel 30
  EXPECT_EQ(lhu(n + kCsV), (20u * 128 + 64) * 3 / 4 + (100u * 128 + 64) / 4);
  EXPECT_EQ(lw(n + kCsColour) & 0xFFFFFF, 0x0A1932u);  // a quarter of (200, 100, 40)
}

TEST_F(ClipKernelTest, CornerOnThePlaneStaysAndMakesNoNewCorner) {
  // corner 0 has left distance exactly 0: inside, and no new corner beside it
  polygon({{-150, 0, 300}, {-200, 20, 300}, {0, 40, 300}});
  EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
  std::vector<uint32_t> l = outline();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], kPw + kPwClipSlots);
}

TEST_F(ClipKernelTest, StripsOfEveryCount) {
  struct Case {
    const char* what;
    std::vector<Corner> c;
    size_t m;
  } cases[] = {
      {"beyond left and right", {{-200, 0, 300}, {200, 0, 300}, {0, 40, 300}}, 5},
      {"quad beyond left and right", {{-200, -20, 300}, {0, -40, 300}, {200, 20, 300}, {0, 40, 300}}, 6},
      {"diamond beyond all four sides", {{-250, 0, 300}, {0, -250, 300}, {250, 0, 300}, {0, 250, 300}}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    polygon({c.c[0], c.c[1], c.c[2], c.c.size() > 3 ? c.c[3] : c.c[0]});
    sh(kPw + kPwClipCount, uint32_t(c.c.size()));
    EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
    EXPECT_EQ(outline().size(), c.m);
    EXPECT_EQ(expect_strip(24, 20, 4, kEnd), (c.m - 2) / 2 + (c.m & 1));
  }
}

TEST_F(ClipKernelTest, ChainLinkKeepsTopBytes) {
  polygon({{-200, 0, 300}, {200, 0, 300}, {0, 40, 300}});  // two packets
  sw(kEntry, 0xAB000000u | 0x123456);
  EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
  EXPECT_EQ(lw(kEntry), 0xAB000000u | (kPackets & 0xFFFFFF));
  EXPECT_EQ(lw(kPackets), 0x05000000u | ((kPackets + 24) & 0xFFFFFF));
  EXPECT_EQ(lw(kPackets + 24), 0x04000000u | 0x123456);
}

TEST_F(ClipKernelTest, CommandBitFollowsTheShape) {
  for (uint32_t cmd : {0x20405060u, 0x28405060u}) {
    polygon({{-200, 0, 300}, {200, 0, 300}, {0, 40, 300}}, cmd);  // five corners
    EXPECT_EQ(guest_call(tamain_80068c78, {kPw}).v0, 1u);
    ASSERT_EQ(outline().size(), 5u);
    EXPECT_EQ(lw(kPackets + 4), 0x28405060u);
    EXPECT_EQ(lw(kPackets + 24 + 4), 0x20405060u);
  }
}

// The largest outline, nine corners, in the shaded textured kernel: three
// quadrilaterals and a triangle, 196 bytes.
TEST_F(ClipKernelTest, NineCornersAtMost196Bytes) {
  std::mt19937 rng(7);
  bool found = false;
  for (int tries = 0; tries < 20000 && !found; ++tries) {
    auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    polygon({{r(-300, 300), r(-300, 300), r(20, 400), 0x102030, 1, 2},
             {r(-300, 300), r(-300, 300), r(20, 400), 0x405060, 3, 4},
             {r(-300, 300), r(-300, 300), r(20, 400), 0x708090, 5, 6},
             {r(-300, 300), r(-300, 300), r(20, 400), 0xA0B0C0, 7, 8}},
            0x3C808080);
    for (uint32_t a = kPackets; a < kPackets + 256; a += 4) sw(a, 0xEEEEEEEE);
    sw(kEntry, kEnd);
    if (guest_call(tamain_8006982c, {kPw}).v0 == 1 && outline().size() == 9) {
      found = true;
      EXPECT_EQ(expect_strip(52, 40, 12, kEnd), 4u);
      EXPECT_EQ(lw(kPw + kPwChainEnd), kPackets + 196);
      EXPECT_EQ(lw(kPackets + 196), 0xEEEEEEEEu);
    }
    EXPECT_LE(lw(kPw + kPwChainEnd), kPackets + 196);
  }
  EXPECT_TRUE(found);
}

}  // namespace
