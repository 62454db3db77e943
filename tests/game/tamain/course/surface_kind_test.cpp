// The surface kind under a wheel, as the physics reads it (the position
// lookup it runs for each wheel), across the kit's synthetic courses
// (tests/game/tamain/course/gen_course.py), the expectations from the kit's layout
// rules: the oval's whole lane, from the inner wall to the outer one, is
// road (kind 1), and nothing lies beyond either wall; the open course keeps
// its kinds where the kit puts them. A lane that is road on its inner half
// only leaves a car that strays past the middle without grip.
#include "surface_kind_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_query.h"
#include "tests/game/tamain/course/course_kit.h"

#include <cmath>
#include <numbers>

using namespace course_test;

namespace {

constexpr uint32_t kPosition = 0x80100100, kPoint = 0x80100200;
constexpr uint32_t kNoSurface = 7, kNoValueA = 4;

// The kit's oval: an octagon round (kOvalCentre, kOvalCentre), its lane
// between the circles kOvalMid -+ kOvalHalf through the corners, which
// stand at 512 angle units (4,096 a turn) apart, section k's from corner k
// to corner k + 1, each on the 256-unit grid.
constexpr double kOvalCentre = 0x400000, kOvalMid = 2800000, kOvalHalf = 200000;
constexpr int kOvalSections = 8;
// The open course: straight along +z from kOpenZ0, its centre line at
// kOpenX0, 40,960 either side of it, three sections of 81,920.
constexpr int32_t kOpenX0 = 0x140000, kOpenZ0 = 0x110000, kOpenHalf = 40960, kOpenSection = 81920;

struct Ground {
  uint32_t kind, a, b, section;
  int32_t height;
};

class SurfaceKindTest : public CourseTest {
 protected:
  Ground under(uint32_t hint, int32_t x, int32_t z) {
    for (uint32_t i = 0; i < kCoursePositionBytes; i += 4) sw(kPosition + i, 0xA5A5A5A5);
    sh(kPosition + kPosSection, hint);
    sw(kPosition + kPosPoint, uint32_t(x));
    sw(kPosition + kPosPoint + 4, 0);
    sw(kPosition + kPosPoint + 8, uint32_t(z));
    guest_call(tamain_80025a2c, {kPosition});
    EXPECT_EQ(lbu(kPosition + 3), 0u);
    return {lbu(kPosition + kPosSurfaceKind), lbu(kPosition + kPosSurfaceA), lbu(kPosition + kPosSurfaceB),
            lhu(kPosition + kPosSection), int32_t(lw(kPosition + kPosHeight))};
  }
};

// A corner of the oval: radius r at corner k, on the 256 grid.
struct Point {
  double x, z;
};
Point corner(double r, int k) {
  const double t = 2 * std::numbers::pi * 512 * (k % kOvalSections) / 4096;
  return {kOvalCentre + std::round(r * std::cos(t) / 256) * 256, kOvalCentre + std::round(r * std::sin(t) / 256) * 256};
}

// Section k's lane at fraction `along` from corner k to corner k + 1 and
// `across` from the inner wall (0) to the outer one (1); outside 0 ... 1
// beyond the walls.
Point lane(int k, double along, double across) {
  const Point i0 = corner(kOvalMid - kOvalHalf, k), o0 = corner(kOvalMid + kOvalHalf, k);
  const Point i1 = corner(kOvalMid - kOvalHalf, k + 1), o1 = corner(kOvalMid + kOvalHalf, k + 1);
  const Point a = {i0.x + across * (o0.x - i0.x), i0.z + across * (o0.z - i0.z)};
  const Point b = {i1.x + across * (o1.x - i1.x), i1.z + across * (o1.z - i1.z)};
  return {a.x + along * (b.x - a.x), a.z + along * (b.z - a.z)};
}

TEST_F(SurfaceKindTest, TheOvalsWholeLaneIsRoadFromWallToWallAndNothingLiesBeyondTheWalls) {
  parse_course(kOvalCourse);
  for (int k = 0; k < kOvalSections; ++k) {
    for (double along : {0.05, 0.3, 0.5, 0.7, 0.95})
      for (int j = 0; j <= 20; ++j) {
        // From 1 % of the lane's width (4,000 units, 15 mesh units: well
        // clear of the grid's rounding) inside one wall to as much inside
        // the other.
        const double across = 0.01 + 0.98 * j / 20;
        const Point p = lane(k, along, across);
        SCOPED_TRACE(testing::Message() << "section " << k << " along " << along << " across " << across);
        const Ground g = under(uint32_t(k), int32_t(std::lround(p.x)), int32_t(std::lround(p.z)));
        EXPECT_EQ(g.kind, 1u);
        EXPECT_EQ(g.section, uint32_t(k));
        EXPECT_NE(g.height, int32_t(0x7FFFFFFF));
      }
    // 5 % of the width beyond either wall: neither the section nor its
    // neighbours have a surface there.
    for (double across : {-0.05, 1.05}) {
      const Point p = lane(k, 0.5, across);
      SCOPED_TRACE(testing::Message() << "section " << k << " beyond the wall at " << across);
      const Ground g = under(uint32_t(k), int32_t(std::lround(p.x)), int32_t(std::lround(p.z)));
      EXPECT_EQ(g.kind, kNoSurface);
      EXPECT_EQ(g.a, kNoValueA);
      EXPECT_EQ(g.b, 0u);
      EXPECT_EQ(g.height, int32_t(0x7FFFFFFF));
    }
  }
}

// The open course's kinds: section 0's left half (x below the centre line)
// kind 1 its whole length; its right half's first half-length two
// triangles split by the diagonal from the centre line's start, kind 2
// below it (further right than ahead) and kind 3 above; its right half's
// second half-length kind 4; section 1 kind 2 and section 2 (the ramp)
// kind 3 across the whole road; nothing beside the road.
TEST_F(SurfaceKindTest, TheOpenCourseKeepsItsKindsWhereTheyLie) {
  parse_course(kOpenCourse);
  struct Case {
    uint32_t section;
    int32_t dx, dz;  // from the centre line at the section's start
    uint32_t kind;
  };
  const Case cases[] = {
      {0, -30000, 5000, 1},  {0, -30000, 60000, 1}, {0, -2000, 40000, 1},   // left half
      {0, 30000, 5000, 2},   {0, 38000, 30000, 2},  {0, 12000, 4000, 2},    // right, below the diagonal
      {0, 5000, 30000, 3},   {0, 20000, 38000, 3},  {0, 3000, 8000, 3},     // right, above it
      {0, 30000, 50000, 4},  {0, 2000, 78000, 4},   {0, 39000, 42000, 4},   // right, second half
      {1, -39000, 3000, 2},  {1, 0, 40000, 2},      {1, 39000, 78000, 2},
      {2, -39000, 3000, 3},  {2, 0, 40000, 3},      {2, 39000, 78000, 3},
      {0, -50000, 40000, kNoSurface}, {1, 50000, 40000, kNoSurface}, {2, -45000, 60000, kNoSurface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "section " << c.section << " at " << c.dx << ", " << c.dz);
    const Ground g = under(c.section, kOpenX0 + c.dx, kOpenZ0 + kOpenSection * int32_t(c.section) + c.dz);
    EXPECT_EQ(g.kind, c.kind);
    EXPECT_EQ(g.section, c.section);
  }
  // Kind 5, the degenerate quadrilateral on the line from mesh point
  // (1,024, 656) two units ahead for each unit right, lies beyond section
  // 0's end, under section 1's road: the lookup there gives section 1's
  // kind, the search of section 0 alone finds it (a point on its line
  // counts as inside: every cross product is 0).
  const int32_t x = 0x100000 + 1025 * 256, z = 0x100000 + 658 * 256;
  EXPECT_EQ(under(1, x, z).kind, 2u);
  sw(kPoint, uint32_t(x));
  sw(kPoint + 4, 0);
  sw(kPoint + 8, uint32_t(z));
  const uint32_t s0 = lw(lw(kSectionTableCell) + kStSections);
  const uint32_t poly = guest_call(tamain_80024ec8, {s0, kPoint}).v0;
  ASSERT_NE(poly, 0u);
  EXPECT_EQ(lw(poly + 4) >> 28, 5u);
}

}  // namespace
