// The clipping course-object renderer worked out by hand: the near test on
// the farthest corner, facing with and without a failed projection (the
// object-space triple product, quads by A, B and C alone), the GPU's size
// limits, the screen edges, its own area triggers, the depth index by the
// shift and by the cap, a kernel that writes nothing, and the record and
// packet pointers and result around the lists. Identity rotation,
// translation (0, 0, 256), projection distance 256 and screen offset (160,
// 120): a vertex (x, y, 0) lands at (160 + x, 120 + y), screen depth 256.
#include "clip_object_test.routines.h"
#include "game/common/maths/view_work.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cdk;

using ClipObjectTest = CourseDrawTest;

// A scene of one course-object polygon of kind 1..8 on the vertices `at`,
// drawn by the clipping renderer.
Scene one(int kind, std::vector<V3> at, bool one_sided = false, bool far = false) {
  Scene s;
  s.family = Family::kObject;
  s.clipping = true;
  s.verts = at;
  const bool quad = kind % 2 == 0;
  s.polys = {object_poly(kind, obj_w0(0, 1, 2, far, one_sided), obj_w1(quad ? 3 : 0))};
  return s;
}

enum class Fate { kDropped, kPacket, kHanded, kSplit };
Fate fate_of(const Table& t, size_t handed) {
  if (handed) return Fate::kHanded;
  if (t.empty()) return Fate::kDropped;
  return t.begin()->second.size() > 1 ? Fate::kSplit : Fate::kPacket;
}

TEST_F(ClipObjectTest, FarthestCornerAtTheNearDistanceKeepsThePolygon) {
  // Screen depths 200 and 250, the third at the near distance 300 or one
  // less.
  for (int far_z : {299, 300}) {
    SCOPED_TRACE(far_z);
    Scene s = one(1, {{0, 0, 200 - 256}, {0, 20, 250 - 256}, {20, 0, far_z - 256}});
    s.view.near = 300;
    const Table t = run_and_compare(s);
    EXPECT_EQ(fate_of(t, handoffs().size()), far_z == 300 ? Fate::kPacket : Fate::kDropped);
  }
}

TEST_F(ClipObjectTest, OneSidedWithZeroAreaIsDrawn) {
  const Table t = run_and_compare(one(1, {{0, 0, 0}, {10, 10, 0}, {20, 20, 0}}, true));
  EXPECT_EQ(fate_of(t, handoffs().size()), Fate::kPacket);
}

// Corner a for an object-space triple product (B - V) x (C - V) . (A - V)
// of `target`, B = (1001, 0, 0) (beyond the screen's range: the projection
// fails), C = (0, 1, 0), V = (0, 0, -256): the product is -256 a1 -
// 256,256 a2 + 1,001 a3 for a = A - V.
V3 corner_a(int64_t target) {
  for (int a2 = -80; a2 <= 80; ++a2)
    for (int a3 = 100; a3 < 3000; ++a3) {
      const int64_t rest = -256256LL * a2 + 1001LL * a3 - target;
      if (rest % 256 == 0 && std::abs(rest / 256) < 3000) return {int(rest / 256), a2, a3 - 256};
    }
  ADD_FAILURE() << "no corner for " << target;
  return {0, 0, 0};
}

TEST_F(ClipObjectTest, FailedProjectionsFacing) {
  // Without the one-sided flag the polygon stays whatever its product; with
  // it, it is dropped exactly when the product is negative. Quads are
  // judged by A, B and C alone: D lies on either side.
  for (int64_t product : {-1LL, 0LL, (1LL << 24)}) {
    SCOPED_TRACE(product);
    const V3 a = corner_a(product);
    ASSERT_EQ(-256LL * a.x - 256256LL * a.y + 1001LL * (a.z + 256), product);
    for (bool one_sided : {false, true}) {
      for (int d_side : {0, -1, 1}) {
        std::vector<V3> at = {a, {1001, 0, 0}, {0, 1, 0}};
        if (d_side) at.push_back({d_side * 300, -40, 0});
        const Table t = run_and_compare(one(d_side ? 2 : 1, at, one_sided));
        const bool kept = !one_sided || product >= 0;
        EXPECT_EQ(fate_of(t, handoffs().size()), kept ? Fate::kHanded : Fate::kDropped)
            << one_sided << " " << d_side;
      }
    }
  }
}

TEST_F(ClipObjectTest, QuadTurnedAwayOnlyWhenBothHalvesAre) {
  // Quads go in as B, C, A, then D: the first winding over B, C, A, the
  // second over C, A, D.
  struct Case {
    std::vector<V3> at;
    const char* what;
    bool drawn;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, "both halves away", false},
      {{{0, 0, 0}, {0, 20, 0}, {20, 20, 0}, {20, 0, 0}}, "facing", true},
      {{{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}}, "a bow-tie", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int kind : {2, 4, 6, 8}) {
      const Table t = run_and_compare(one(kind, c.at, true));
      EXPECT_EQ(fate_of(t, handoffs().size()), c.drawn ? Fate::kPacket : Fate::kDropped) << kind;
    }
  }
}

TEST_F(ClipObjectTest, ExtentsUpToTheGpusLimitsAreOnePacket) {
  struct Case {
    std::vector<V3> at;
    const char* what;
    bool whole;
  };
  const Case cases[] = {
      // Thin, so that the textured triangle stays below its area trigger.
      {{{-500, 0, 0}, {523, 1, 0}, {0, 0, 0}}, "1,023 wide", true},
      {{{-500, 0, 0}, {524, 1, 0}, {0, 0, 0}}, "1,024 wide", false},
      {{{0, -200, 0}, {1, 311, 0}, {0, 0, 0}}, "511 high", true},
      {{{0, -200, 0}, {1, 312, 0}, {0, 0, 0}}, "512 high", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int kind : {1, 3, 5, 7}) {
      SCOPED_TRACE(kind);
      const Table t = run_and_compare(one(kind, c.at));
      const Fate handed = kind == 5 ? Fate::kSplit : Fate::kHanded;
      EXPECT_EQ(fate_of(t, handoffs().size()), c.whole ? Fate::kPacket : handed);
    }
  }
}

TEST_F(ClipObjectTest, ScreenEdges) {
  struct Case {
    int x0, y0;
    const char* what;
    bool drawn;
  };
  const Case cases[] = {
      {-200, 0, "Xmax 0", false},  {-199, 0, "Xmax 1", true},  {160, 0, "Xmin 320", false},
      {159, 0, "Xmin 319", true},  {0, -160, "Ymax 0", false}, {0, -159, "Ymax 1", true},
      {0, 120, "Ymin 240", false}, {0, 119, "Ymin 239", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Table t = run_and_compare(
        one(1, {{c.x0, c.y0, 0}, {c.x0 + 40, c.y0, 0}, {c.x0, c.y0 + 40, 0}}));
    EXPECT_EQ(fate_of(t, handoffs().size()), c.drawn ? Fate::kPacket : Fate::kDropped);
  }
}

TEST_F(ClipObjectTest, TexturedAreaTriggersAreItsOwn) {
  struct Case {
    int kind;
    std::vector<V3> at;
    const char* what;
    size_t packets;
  };
  const Case cases[] = {
      {5, {{0, 0, 0}, {17, 0, 0}, {0, 47, 0}}, "triangle of 799", 1},
      {5, {{0, 0, 0}, {20, 0, 0}, {0, 40, 0}}, "triangle of 800", 4},
      {6, {{0, 0, 0}, {28, 0, 0}, {28, 28, 0}, {0, 28, 0}}, "quad of 784 + 784", 1},
      {6, {{0, 0, 0}, {30, 0, 0}, {30, 37, 0}, {-1, 30, 0}}, "quad of 1,110 + 937", 1},
      {6, {{0, 0, 0}, {32, 0, 0}, {32, 32, 0}, {0, 32, 0}}, "quad of 1,024 + 1,024", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Table t = run_and_compare(one(c.kind, c.at));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.begin()->second.size(), c.packets);
  }
}

TEST_F(ClipObjectTest, DepthIndexByTheShiftAndByTheCap) {
  struct Case {
    int sz, shift, dz;  // screen depths sz, sz + dz, sz + 2 dz
    bool far;
    uint32_t entry;
  };
  const Case cases[] = {
      {65535, 9, 0, false, 4095},     // 0x1fffe00 >> 13
      {32768, 10, 0, false, 4095},    // 0x2000000: the cap
      {32768, 11, 0, false, 4095},    // 0x4000000: the cap, not 8,191
      {1000, 13, 10, false, 1000},    // the nearest corner
      {1000, 13, 10, true, 1020 + 96},  // far-sorted: the farthest, 96 on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sz);
    Scene s = one(1, {{0, 0, 0}, {2000, 0, c.dz}, {0, 2000, 2 * c.dz}}, false, c.far);
    s.view.tz = c.sz;
    s.view.shift = c.shift;
    const Table t = run_and_compare(s);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.begin()->first, c.entry);
    EXPECT_TRUE(handoffs().empty());
  }
}

TEST_F(ClipObjectTest, KernelThatWritesNothingLeavesThePointer) {
  // A flat triangle 1,200 pixels wide goes to the flat kernel, which writes
  // nothing (+180 = +172); the next triangle's packet takes the same place.
  StandIn empty(TA_SLOT(tamain_80068c78), [](CPU* cpu) {
    sw(cpu->a0() + kPwChainEnd, lw(cpu->a0() + kPwChainFirst));
    ret(cpu, 0);
  });
  Scene s = one(1, {{-600, 0, 0}, {600, 0, 0}, {0, 10, 0}});
  s.verts.push_back({0, 0, 0});
  s.verts.push_back({0, 20, 0});
  s.verts.push_back({20, 0, 0});
  s.polys.push_back(object_poly(1, obj_w0(3, 4, 5), obj_w1(0)));
  plant(s);
  draw(s);
  ASSERT_EQ(empty.calls().size(), 1u);
  const Table t = read_table();
  ASSERT_EQ(rk::count(t), 1u);
  EXPECT_EQ(lw(kOt + 4 * t.begin()->first) & 0xFFFFFF, kPackets & 0xFFFFFF);
  EXPECT_EQ(packet_end(s), kPackets + 20);
}

TEST_F(ClipObjectTest, PointersAndResultAroundTheLists) {
  // Kinds 1 and 3 drawn (12 and 20 bytes of records), the others empty:
  // +932 after both, +928 after both packets, v0 the model.
  Scene s = one(1, {{0, 0, 0}, {0, 20, 0}, {20, 0, 0}});
  s.polys.push_back(object_poly(3, obj_w0(0, 1, 2), obj_w1(0)));
  plant(s);
  EXPECT_EQ(draw(s).v0, kObjectModel);
  EXPECT_EQ(lw(kPw + kPwObjRecord), kRecords + 12 + 20);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets + 20 + 28);
  // No records at all: both pointers as they were.
  Scene none = one(1, {});
  none.polys.clear();
  plant(none);
  EXPECT_EQ(draw(none).v0, kObjectModel);
  EXPECT_EQ(lw(kPw + kPwObjRecord), kRecords);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets);
}

}  // namespace
