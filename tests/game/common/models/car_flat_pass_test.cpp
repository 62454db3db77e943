// The second car pass: the flat model's box against the view, the fast path's
// black packets where rk::project puts the points, and the careful path's
// near limit, screen test, exact facing and kernel hand-over. The view is the
// kit's (H 256, centre (160, 120)); the model and records are synthetic.
#include "game/common/models/car_lib.h"
#include "game/common/maths/view_work.h"
#include "car_flat_pass_test.routines.h"
#include "tests/game/common/models/car_wheels_kit.h"

#include <utility>

namespace {

using namespace cwk;
using CarFlatPassTest = CarWheelsTest;

// A triangle that faces the view (anticlockwise on the screen).
constexpr Quad kTri = {{{-80, -80, 0, 0}, {0, 80, 0, 0}, {80, -80, 0, 0}}};
constexpr Pt kBoxMin = {-100, -100, -100, 0}, kBoxMax = {100, 100, 100, 0};

rk::Screen screen(int tz, const Pt& p, int div = 1) {
  return rk::project(view(tz), {p.x / div, p.y / div, p.z / div});
}

TEST_F(CarFlatPassTest, FastPathDrawsBlackPacketsWhereTheModelProjects) {
  // At (0, 0, 60,000) with exponent 12: top bit 15, F = 3 and G = 3, so the
  // model is an eighth at view depth 7,500: entry (7,500 << 3) >> 13 = 7.
  const Quad tri = kTri;
  const Quad back = {{{-80, -80, 0, 0}, {80, -80, 0, 0}, {0, 80, 0, 0}}};
  const Quad flat = {{{-80, 0, 0, 0}, {0, 0, 0, 0}, {80, 0, 0, 0}}};  // on a line: c = 0
  const Quad quad = {{{-80, -80, 0, 0}, {-80, 80, 0, 0}, {80, 80, 0, 0}, {80, -80, 0, 0}}};
  const Quad quad_back = {{{-80, -80, 0, 0}, {80, -80, 0, 0}, {80, 80, 0, 0}, {-80, 80, 0, 0}}};
  plant_flat(0, 0, 60000, 12, kBoxMin, kBoxMax, {tri, back, flat}, {quad, quad_back});
  guest_call(tamain_8006d668, {kPw, kFlat});
  EXPECT_EQ(s16_at(kPw + kPwDepthShift), 3);
  EXPECT_EQ(s16_at(kPw + kPwMatrixShift), 3);

  // Which way each faces, from the screen points: triangles on (p2, p1, p0),
  // quads on (p1, p2, p0) negated and (p2, p0, p3).
  auto s = [](const Quad& q, int k) { return screen(7500, q.p[k], 8); };
  ASSERT_GE(nclip(s(tri, 2), s(tri, 1), s(tri, 0)), 0);
  ASSERT_LT(nclip(s(back, 2), s(back, 1), s(back, 0)), 0);
  ASSERT_EQ(nclip(s(flat, 2), s(flat, 1), s(flat, 0)), 0);
  ASSERT_FALSE(-nclip(s(quad, 1), s(quad, 2), s(quad, 0)) < 0 && nclip(s(quad, 2), s(quad, 0), s(quad, 3)) < 0);
  ASSERT_TRUE(-nclip(s(quad_back, 1), s(quad_back, 2), s(quad_back, 0)) < 0 &&
              nclip(s(quad_back, 2), s(quad_back, 0), s(quad_back, 3)) < 0);

  // tri at kPk, flat at +20, quad at +40; all in entry 7, the last first.
  EXPECT_EQ(lw(kWriteCell), kPk + 64);
  EXPECT_EQ(lw(kPw + kPwPacket), kPk + 64);
  EXPECT_EQ(lw(rk::kOt + 4 * 7), (kPk + 40) & 0xFFFFFF);
  const uint32_t want_tri[5] = {0x04000000 | rk::kEnd, 0x20000000, rk::xy(s(tri, 0)), rk::xy(s(tri, 1)),
                                rk::xy(s(tri, 2))};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(lw(kPk + 4 * i), want_tri[i]) << "triangle word " << i;
  EXPECT_EQ(lw(kPk + 20), 0x04000000 | (kPk & 0xFFFFFF));
  const uint32_t want_quad[6] = {0x05000000 | ((kPk + 20) & 0xFFFFFF), 0x28000000, rk::xy(s(quad, 0)),
                                 rk::xy(s(quad, 1)), rk::xy(s(quad, 3)), rk::xy(s(quad, 2))};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(kPk + 40 + 4 * i), want_quad[i]) << "quad word " << i;
}

TEST_F(CarFlatPassTest, DepthIndexStaysInsideTheTable) {
  // Exponent 29 at the camera: F = 17 and G = 0, the triangle at view depth
  // 20,000: 20,000 << 17 is past bit 31, entry 0 rather than below the table;
  // exponent 28 (F = 16): 20,000 << 16 >> 13 = 160,000, entry 4,095.
  const Quad tri = {{{-800, -800, 20000, 0}, {0, 800, 20000, 0}, {800, -800, 20000, 0}}};
  for (auto [exponent, entry] : {std::pair{29, 0u}, std::pair{28, 4095u}}) {
    plant_flat(0, 0, 0, exponent, {-1000, -1000, 19000, 0}, {1000, 1000, 21000, 0}, {tri}, {});
    guest_call(tamain_8006d668, {kPw, kFlat});
    ASSERT_EQ(lw(kWriteCell), kPk + 20) << exponent;
    EXPECT_EQ(lw(rk::kOt + 4 * entry), kPk & 0xFFFFFF) << exponent;
  }
}

TEST_F(CarFlatPassTest, EmptyModelRewritesTheWritePointerWithItsOwnValue) {
  plant_flat(0, 0, 1000, 12, kBoxMin, kBoxMax, {}, {});
  sw(kPw + kPwPacket, 0xDEAD0000);
  guest_call(tamain_8006d668, {kPw, kFlat});
  EXPECT_EQ(lw(kPw + kPwPacket), kPk);
  EXPECT_EQ(lw(kWriteCell), kPk);
}

TEST_F(CarFlatPassTest, BoxBeyondOnePlaneDrawsNothingAndLeavesTheWritePointerAlone) {
  // x 5,000 at depth 1,000: every corner beyond the right plane (-x + z / 2 < 0).
  const Quad tri = kTri;
  plant_flat(5000, 0, 1000, 12, kBoxMin, kBoxMax, {tri}, {});
  sw(kPw + kPwPacket, 0xDEAD0000);
  guest_call(tamain_8006d668, {kPw, kFlat});
  EXPECT_EQ(lw(kPw + kPwPacket), 0xDEAD0000u);
  EXPECT_EQ(lw(kWriteCell), kPk);
  EXPECT_EQ(lw(kPk), 0u);
}

TEST_F(CarFlatPassTest, AtTheCameraWithExponent12BothShiftsAreZero) {
  plant_flat(0, 0, 0, 12, kBoxMin, kBoxMax, {}, {});
  sh(kPw + kPwDepthShift, 9);
  sh(kPw + kPwMatrixShift, 9);
  guest_call(tamain_8006d668, {kPw, kFlat});
  EXPECT_EQ(s16_at(kPw + kPwDepthShift), 0);
  EXPECT_EQ(s16_at(kPw + kPwMatrixShift), 0);
}

TEST_F(CarFlatPassTest, CarefulPathKeepsTheNearDepthItselfAndDropsOneLess) {
  // Near depth 1,000 puts the box's front corners (z 900) behind it: the
  // careful path. The triangle's depth is 1,000.
  const Quad tri = kTri;
  for (auto [near, drawn] : {std::pair{1000, true}, std::pair{1001, false}}) {
    plant_flat(0, 0, 1000, 12, kBoxMin, kBoxMax, {tri}, {});
    sh(kPw + kPwNear, uint32_t(near));
    guest_call(tamain_8006d668, {kPw, kFlat});
    EXPECT_EQ(lw(kWriteCell), drawn ? kPk + 20 : kPk) << near;
    if (drawn) {
      EXPECT_EQ(lw(kPk + 8), rk::xy(screen(1000, tri.p[0])));
    }
  }
}

TEST_F(CarFlatPassTest, CarefulPathHandsA1024WideQuadToTheKernel) {
  // The right edges that make a quad from x -2,000 come out 1,023 and 1,024
  // pixels wide.
  int w1023 = 0, w1024 = 0;
  const int left = screen(1000, {-2000, 0, 0, 0}).x;
  for (int x = 1980; x < 2020; ++x) {
    const int w = screen(1000, {x, 0, 0, 0}).x - left;
    if (w == 1023) w1023 = x;
    if (w == 1024 && !w1024) w1024 = x;
  }
  ASSERT_TRUE(w1023 && w1024);
  auto quad = [](int x) { return Quad{{{-2000, -40, 0, 0}, {-2000, 40, 0, 0}, {x, 40, 0, 0}, {x, -40, 0, 0}}}; };
  const Quad narrow = quad(w1023), wide = quad(w1024);
  plant_flat(0, 0, 1000, 12, kBoxMin, kBoxMax, {}, {narrow, wide});
  sh(kPw + kPwNear, 1000);  // the box's front behind it: the careful path
  struct Seen {
    uint32_t cmd, entry, first, count, slot_pos[4][2], slot_xy[4];
  } seen{};
  StandIn kernel(TA_SLOT(tamain_80068c78), [&](CPU* cpu) {
    const uint32_t r = cpu->a0();
    seen = {lw(r + kPwCmd), lw(r + kPwEntry), lw(r + kPwChainFirst), lhu(r + kPwClipCount), {}, {}};
    for (uint32_t k = 0; k < 4; ++k) {
      const uint32_t slot = r + kPwClipSlots + kCsSize * k;
      seen.slot_pos[k][0] = lw(slot);
      seen.slot_pos[k][1] = lw(slot + 4);
      seen.slot_xy[k] = lw(slot + kCsScreen);
    }
    sw(r + kPwChainEnd, lw(r + kPwChainFirst) + 100);
  });
  guest_call(tamain_8006d668, {kPw, kFlat});
  ASSERT_EQ(kernel.calls().size(), 1u);
  EXPECT_EQ(kernel.calls()[0][0], kPw);
  EXPECT_EQ(seen.cmd, 0x28000000u);
  EXPECT_EQ(seen.entry, rk::kOt);   // depth 1,000 >> 13 = 0
  EXPECT_EQ(seen.first, kPk + 24);  // after the 1,023-wide quad, written as it is
  EXPECT_EQ(seen.count, 4u);
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(seen.slot_pos[k][0], (uint32_t(wide.p[k].x) & 0xFFFF) | uint32_t(wide.p[k].y) << 16) << k;
    EXPECT_EQ(seen.slot_pos[k][1], 0x55550000u) << k;
    EXPECT_EQ(seen.slot_xy[k], rk::xy(screen(1000, wide.p[k]))) << k;
  }
  EXPECT_EQ(lw(kWriteCell), kPk + 124);
  EXPECT_EQ(lw(kPk + 4), 0x28000000u);
  EXPECT_EQ(lw(kPk + 8), rk::xy(screen(1000, narrow.p[0])));
}

TEST_F(CarFlatPassTest, CarefulPathJudgesAPolygonTheGteCannotProjectInModelSpace) {
  // p2 lies behind the eye (view depth 1,000 - 1,500): the GTE flags an
  // error, so the facing is the triple product about the eye (0, 0, -1,000)
  // in model space, and a kept triangle goes to the kernel.
  const Quad a = {{{-50, -50, 0, 0}, {50, -50, 0, 0}, {0, 0, -1500, 0}}};
  const Quad b = {{{-50, -50, 0, 0}, {0, 0, -1500, 0}, {50, -50, 0, 0}}};
  auto facing = [](const Quad& t) {
    const int64_t e[3] = {0, 0, -1000};
    int64_t d[3][3];
    for (int k = 0; k < 3; ++k) {
      d[k][0] = t.p[k].x - e[0];
      d[k][1] = t.p[k].y - e[1];
      d[k][2] = t.p[k].z - e[2];
    }
    const int64_t n[3] = {d[1][1] * d[2][2] - d[1][2] * d[2][1], d[1][2] * d[2][0] - d[1][0] * d[2][2],
                          d[1][0] * d[2][1] - d[1][1] * d[2][0]};
    return n[0] * d[0][0] + n[1] * d[0][1] + n[2] * d[0][2];
  };
  ASSERT_NE(facing(a) < 0, facing(b) < 0);
  for (const Quad& t : {a, b}) {
    plant_flat(0, 0, 1000, 12, {-100, -100, -1500, 0}, kBoxMax, {t}, {});
    StandIn kernel(TA_SLOT(tamain_80068c78), [](CPU* cpu) {
      sw(cpu->a0() + kPwChainEnd, lw(cpu->a0() + kPwChainFirst));
    });
    guest_call(tamain_8006d668, {kPw, kFlat});
    EXPECT_EQ(int32_t(lw(kPw + kPwEyeModel + 4)), -1000);
    EXPECT_EQ(kernel.calls().size(), facing(t) >= 0 ? 1u : 0u) << facing(t);
    EXPECT_EQ(lw(kPk), 0u);  // nothing written straight
  }
}

TEST_F(CarFlatPassTest, TaosPassUsesItsOwnWritePointer) {
  make_resident(taos_sig);
  const Quad tri = kTri;
  plant_flat(0, 0, 1000, 12, kBoxMin, kBoxMax, {tri}, {});
  sw(0x8007a0d4, kPk + 0x200);
  guest_call(taos_8002d940, {kPw, kFlat});
  EXPECT_EQ(lw(0x8007a0d4), kPk + 0x214);
  EXPECT_EQ(lw(kWriteCell), kPk);
  EXPECT_EQ(lw(kPk + 0x208), rk::xy(screen(1000, tri.p[0])));
}

}  // namespace
