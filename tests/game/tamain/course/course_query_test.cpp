// The course queries over the model's open course and oval
// (tests/game/tamain/course/gen_course.py): the walk over the start planes, the nearest
// section, the course distance, the surface polygon search and its height,
// the position lookup with its neighbours, the height in sixteenths, and
// the wheel contact's edge crossings.
#include "course_query_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_query.h"
#include "tests/game/tamain/course/course_kit.h"

using namespace course_test;

namespace {

// Guest addresses the tests write their inputs to. The contact records must fit in the 0x200 bytes
// below the hint word.
constexpr uint32_t kPoint = 0x80100000, kPosition = 0x80100100, kContacts = 0x80100200;
constexpr uint32_t kHintWord = 0x80100400;

// Sign-extends the low half, since lhu gives 0 to 65,535: 0xFFFF comes back as -1.
int32_t s16(uint32_t v) { return int16_t(v); }

class CourseQueryTest : public CourseTest {
 protected:
  // Parses only when the course changes, so a table that stays on one course is parsed once.
  // Whatever a test writes into the parsed course therefore stays until it asks for another
  // course.
  void course(uint32_t c) {
    if (c != parsed_) parse_course(c);
    parsed_ = c;
  }
  // There is a single point in guest memory: a second call overwrites the first, whose returned
  // address then names the new point.
  uint32_t point(int32_t x, int32_t y, int32_t z) {
    sw(kPoint, uint32_t(x));
    sw(kPoint + 4, uint32_t(y));
    sw(kPoint + 8, uint32_t(z));
    return kPoint;
  }
  // Gives the section's guest address, not its index, through the table the parser left in its
  // cell. The index is not checked against the count.
  uint32_t section(uint32_t i) { return lw(lw(kSectionTableCell) + kStSections + 4 * i); }
  // 0 stands for no course parsed yet; gtest builds a new fixture for each test, so each starts
  // from there.
  uint32_t parsed_ = 0;
};

// The kit's vector angle tables are the model's, and fold to the angles of
// the quarter directions: sine : cosine = x : y, 4,096 a turn; a vector just
// left of straight ahead has a small negative angle.
TEST_F(CourseTest, TheArcTangentTablesAreTheModelsAndGiveTheQuarterAngles) {
  // 4,097 entries, because the ratio runs from 0 to 4,096 inclusive: equal sides, as in (100,
  // 100), need the last one.
  for (uint32_t r = 0; r < 4097; ++r) ASSERT_EQ(int16_t(lhu(0x800af9fc + 2 * r)), kAtanTable[r]) << r;
  for (uint32_t o = 0; o < 8; ++o) {
    EXPECT_EQ(int8_t(lbu(0x800999c4 + o)), kOctantMask[o]) << o;
    EXPECT_EQ(int16_t(lhu(0x800999cc + 2 * o)), kOctantBase[o]) << o;
  }
  const struct {
    int32_t x, y, angle;
  } cases[] = {
      {0, 100, 0},      {100, 0, 1024},  {0, -100, 2048}, {-100, 0, 3072},
      {100, 100, 512},  {-100, 100, -512},  // atan(1) = 512: octant 4 gives -512, not 3,584
      {-1, 1000, -1},   // ratio 4: atan(4 / 4,096) x 4,096 / 2 pi = 0.64 -> 1, negated
      {-100, -100, 2560}, {100, -100, 1536}, {-100, 99, 3581},  // 3,072 + atan(0.99) = 3,072 + 509
  };
  // Compared as signed numbers, not modulo a turn: -512 and 3,584 are the same direction, but only
  // the first is accepted for (-100, 100).
  for (const auto& c : cases)
    EXPECT_EQ(int32_t(guest_call(tamain_80072328, {uint32_t(c.x), uint32_t(c.y)}).v0), c.angle)
        << c.x << ", " << c.y;
}

TEST_F(CourseQueryTest, TheWalkStepsBackAndOnOverTheStartPlanes) {
  for (const WalkCase& w : kWalkCases) {
    course(w.course);
    SCOPED_TRACE(testing::Message() << w.course << " from " << w.hint << " at " << w.x << ", " << w.z);
    // The first argument is the section the walk starts from, the second the point's address; the
    // result is a section index.
    EXPECT_EQ(guest_call(tamain_80023d9c, {w.hint, point(w.x, w.y, w.z)}).v0, w.result);
  }
}

TEST_F(CourseQueryTest, APointThatPassedEveryPlaneOfTheOvalStopsTheWalkOnceRound) {
  course(kOvalCourse);
  // The oval's centre lies on every start plane (each plane value 0).
  EXPECT_EQ(guest_call(tamain_80023d9c, {6, point(0x400000, 0, 0x400000)}).v0, 6u);
}

TEST_F(CourseQueryTest, TheNearestSectionIsWalkedOnToTheOneThatHoldsThePoint) {
  for (const NearCase& n : kNearCases) {
    course(n.course);
    SCOPED_TRACE(testing::Message() << n.course << " at " << n.x << ", " << n.z);
    EXPECT_EQ(guest_call(tamain_80023cb8, {point(n.x, n.y, n.z)}).v0, uint32_t(n.result));
  }
}

TEST_F(CourseQueryTest, OfTwoSectionsAtTheSameDistanceTheLowerIndexIsTaken) {
  // The tie has to stay the last row of kNearCases; a row added after it would be taken in its
  // place.
  const NearCase& tie = kNearCases[std::size(kNearCases) - 1];
  course(tie.course);
  uint32_t d[2] = {};
  for (int k = 0; k < 2; ++k) {
    uint32_t s = section(uint32_t(k == 0 ? kTieFirst : kTieSecond));
    const int32_t p[3] = {tie.x, tie.y, tie.z};
    for (int a = 0; a < 3; ++a) {
      // The shift comes before the squaring so that the sum fits: a part is at most 32,768 in
      // size, its square 2^30, and three of them stay below 2^32. A difference of 0x30000 counts
      // as 3 and adds 9.
      int32_t v = (int32_t(lw(s + kSecCentre + 4 * a)) - p[a]) >> 16;
      d[k] += uint32_t(v * v);
    }
  }
  // Without a true tie the check below would say nothing about which index wins, so the test stops
  // here.
  ASSERT_EQ(d[0], d[1]);
  uint32_t p = point(tie.x, tie.y, tie.z);
  // The search walks on from the section it picked, so the expected value is the walk from the
  // first of the two, not that index itself.
  EXPECT_EQ(guest_call(tamain_80023cb8, {p}).v0, guest_call(tamain_80023d9c, {uint32_t(kTieFirst), p}).v0);
}

TEST_F(CourseQueryTest, ACourseWithoutSectionsHasNoNearestSection) {
  course(kOpenCourse);
  // Only the count is cleared; the section pointers stay in the table, so -1 must come from the
  // count alone.
  sh(lw(kSectionTableCell) + kStCount, 0);
  EXPECT_EQ(guest_call(tamain_80023cb8, {point(0x140000, 0, 0x110000)}).v0, 0xFFFFFFFFu);
}

TEST_F(CourseQueryTest, TheCourseDistanceSharesTheSpanByTheWeightedPlaneDistances) {
  for (const DistanceCase& d : kDistanceCases) {
    course(d.course);
    SCOPED_TRACE(testing::Message() << d.course << " from " << d.hint << " at " << d.x << ", " << d.z);
    int32_t got = int32_t(guest_call(tamain_80023f74, {d.hint, point(d.x, d.y, d.z)}).v0);
    EXPECT_EQ(got, d.result);
    EXPECT_GE(got, 0);
    // Both ends are allowed: a distance equal to the course's whole length passes.
    EXPECT_LE(got, d.course == kOvalCourse ? kOvalLength : kOpenLength);
  }
}

TEST_F(CourseQueryTest, TheSearchFindsTheFirstPolygonOfTheCellThatHoldsThePointAndItsHeight) {
  for (const SearchCase& c : kSearchCases) {
    course(c.course);
    SCOPED_TRACE(testing::Message() << c.course << " section " << c.section << " at " << c.x << ", " << c.z);
    // The point's height is 0 in each case, so the expected height has to come from the polygon.
    uint32_t s = section(c.section), p = point(c.x, 0, c.z);
    uint32_t poly = guest_call(tamain_80024ec8, {s, p}).v0;
    EXPECT_EQ(poly, c.polygon);
    // The search gives 0 when no polygon holds the point, and there is then nothing to ask a
    // height of.
    if (poly != 0) {
      EXPECT_EQ(int32_t(guest_call(tamain_80025654, {s, poly, p}).v0), c.height);
    }
  }
}

TEST_F(CourseQueryTest, AQuadrilateralsHeightTakesThePairOfVerticesByThePointsSideMask) {
  course(kOpenCourse);
  for (const MaskCase& m : kMaskCases) {
    SCOPED_TRACE(testing::Message() << std::hex << m.polygon << std::dec << " at " << m.x << ", " << m.z << " mask "
                                    << m.mask);
    // The polygon is given directly, without the search, so each point can be put on a chosen side
    // of it. The mask appears only in the trace; the height is what is checked.
    EXPECT_EQ(int32_t(guest_call(tamain_80025654, {section(0), m.polygon, point(m.x, 0, m.z)}).v0), m.height);
  }
}

TEST_F(CourseQueryTest, TheLookupFillsThePositionFromItsSectionOrANeighbour) {
  for (const LookupCase& l : kLookupCases) {
    course(l.course);
    SCOPED_TRACE(testing::Message() << l.course << " from " << l.hint << " at " << l.x << ", " << l.z);
    // The fill goes in before the inputs, which it would otherwise overwrite, and marks each byte
    // the lookup leaves alone.
    for (uint32_t i = 0; i < kCoursePositionBytes; i += 4) sw(kPosition + i, 0xA5A5A5A5);
    sh(kPosition + kPosSection, l.hint);
    sw(kPosition + kPosPoint, uint32_t(l.x));
    sw(kPosition + kPosPoint + 4, uint32_t(l.y));
    sw(kPosition + kPosPoint + 8, uint32_t(l.z));
    guest_call(tamain_80025a2c, {kPosition});
    EXPECT_EQ(lbu(kPosition + kPosSurfaceKind), l.kind);
    EXPECT_EQ(lbu(kPosition + kPosSurfaceA), l.a);
    EXPECT_EQ(lbu(kPosition + kPosSurfaceB), l.b);
    // Byte 3 held 0xA5, so the lookup itself must clear it, while bytes 6 and 7 must keep their
    // fill.
    EXPECT_EQ(lbu(kPosition + 3), 0u);
    EXPECT_EQ(lhu(kPosition + kPosSection), l.section);
    EXPECT_EQ(lhu(kPosition + 6), 0xA5A5u);
    EXPECT_EQ(int32_t(lw(kPosition + kPosHeight)), l.height);
    EXPECT_EQ(int32_t(lw(kPosition + kPosPoint)), l.x);
    EXPECT_EQ(int32_t(lw(kPosition + kPosPoint + 8)), l.z);
  }
}

TEST_F(CourseQueryTest, TheHeightInSixteenthsTakesAndGivesBackItsSectionHint) {
  for (const Height16Case& h : kHeight16Cases) {
    course(h.course);
    SCOPED_TRACE(testing::Message() << h.course << " at " << h.x << ", " << h.z);
    // Junk in the upper half shows that only the low half is read as the hint. The whole word is
    // compared afterwards, so the junk must be gone from it.
    sw(kHintWord, 0xA5A50000 | h.hint);
    // The height is the third argument here, after x and z, unlike the x, y, z order of a point in
    // memory.
    EXPECT_EQ(int32_t(guest_call(tamain_800210ec, {uint32_t(h.x), uint32_t(h.z), uint32_t(h.y), kHintWord}).v0),
              h.result);
    EXPECT_EQ(lw(kHintWord), h.section);
  }
}

TEST_F(CourseQueryTest, TheWheelContactLowersEachMovementToItsFirstEdgeCrossing) {
  // The cases are read in groups of one call's contacts; an incomplete last group would read past
  // the table.
  static_assert(std::size(kContactCases) % kWheelContacts == 0);
  for (size_t g = 0; g < std::size(kContactCases); g += kWheelContacts) {
    const ContactCase* group = &kContactCases[g];
    course(group[0].course);
    SCOPED_TRACE(testing::Message() << "group " << g / kWheelContacts);
    for (uint32_t k = 0; k < kWheelContacts; ++k) {
      uint32_t w = kContacts + kWheelContactBytes * k;
      // Filled first, so that a result field the query does not write still reads as kUntouched.
      for (uint32_t i = 0; i < kWheelContactBytes; i += 2) sh(w + i, uint16_t(kUntouched));
      sw(w + kWcStart, uint32_t(group[k].start[0]));
      sw(w + kWcStart + 4, uint32_t(group[k].start[1]));
      sw(w + kWcEnd, uint32_t(group[k].end[0]));
      sw(w + kWcEnd + 4, uint32_t(group[k].end[1]));
    }
    // One call handles the whole group, with the course and section of its first case, so a
    // group's cases must share both.
    guest_call(tamain_80023f00, {group[0].section, kContacts});
    for (uint32_t k = 0; k < kWheelContacts; ++k) {
      const ContactCase& c = group[k];
      SCOPED_TRACE(k);
      uint32_t w = kContacts + kWheelContactBytes * k;
      EXPECT_EQ(int32_t(lw(w + kWcFraction)), c.fraction);
      EXPECT_EQ(s16(lhu(w + kWcTangent)), c.tangent[0]);
      EXPECT_EQ(s16(lhu(w + kWcTangent + 2)), c.tangent[1]);
      for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(s16(lhu(w + kWcStartMesh + 2 * i)), c.mesh[i]) << i;
      EXPECT_EQ(s16(lhu(w + kWcNormal)), c.normal[0]);
      EXPECT_EQ(s16(lhu(w + kWcNormal + 2)), c.normal[1]);
      EXPECT_EQ(int32_t(lw(w + kWcStart)), c.start[0]);
      EXPECT_EQ(int32_t(lw(w + kWcEnd + 4)), c.end[1]);
      EXPECT_EQ(lw(w + 8), 0x77777777u) << "the movement's third words are not the query's";
    }
  }
}

TEST_F(CourseQueryTest, ACrossingTestOnASectionWithoutEdgesLeavesTheMovementsAlone) {
  course(kOpenCourse);
  uint32_t s = section(0), edges = lw(s + kSecEdges);
  // Zeroes the first word of the section's edge list in guest memory, leaving it without edges.
  sw(edges, 0);
  for (uint32_t i = 0; i < kWheelContacts * kWheelContactBytes; i += 4) sw(kContacts + i, 0x5A5A5A5A);
  const std::vector<uint8_t> before = get_bytes(kContacts, kWheelContacts * kWheelContactBytes);
  // Called directly with the contacts first and the section's address second; the records hold
  // only the fill, so any write by the routine shows.
  guest_call(tamain_800241ac, {kContacts, s});
  EXPECT_EQ(get_bytes(kContacts, kWheelContacts * kWheelContactBytes), before);
}

}  // namespace
